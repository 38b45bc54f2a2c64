#pragma once
// What the battle world asks of the parts of the game around it: the match in progress, the own
// character, the characters on the field, the localised texts and the console.
// Each link has a default that works without the other part (a free-for-all match with no own
// character, texts from the root's localisation manager when there is one); the match,
// character and input code set the links when they come up. Tests set them to fakes.
#include <functional>
#include <optional>
#include <string>

#include "game/seams/SeamRegistry.h"
#include "game/types/RoomTypes.h"
#include "protocol/PData_Localization.h"

namespace eng {
class GameObject;
}
class GameCharacter;

struct BattleLinks {
  // `Zarq_NetworkManager.JoinRoomType`; free-for-all when unset.
  std::function<RoomTypes::RoomType()> joinRoomType;
  // Whether the multiplayer client reports itself connected; not connected when unset.
  std::function<bool()> isConnected;

  // The own character of the match (`GamePlay.gameCharacterManager.gameCharacter`): whether it
  // exists, its nickname, its gold level and its team. Unset: no own character.
  std::function<bool()> hasOwnCharacter;
  std::function<std::string()> ownNickName;
  std::function<int()> ownGoldLevel;
  std::function<RoomTypes::Team()> ownTeam;
  // Reads the character carried by an object: its team and its team star points. False when the
  // object carries no character. Unset: no object carries one.
  std::function<bool(eng::GameObject&, RoomTypes::Team& team, int& teamStarPoint)> characterTeamStars;

  // The localisation item of a key in the current language; the root's localisation manager when
  // unset.
  std::function<std::optional<PData_LocalizationItem>(const std::string& key)> localize;
  // The 10 vs 10 teams (`Team10vs10Manager.WhereMyTeam` and `SetMyPostion`) and the player count
  // display (`UIPlayers.SetPlayerCount`), which come with the online match. Unset: no team, the
  // character stays where it is, nothing is shown.
  std::function<RoomTypes::Team(GameCharacter&)> whereMyTeam;
  std::function<void(GameCharacter&)> setMyPosition;
  std::function<void()> refreshPlayerCount;

  // Receives the 10 vs 10 clock label (`Team10vs10Manager.Time_Team10vs10`) when a battle display
  // is switched on.
  std::function<void(class TextLabel*)> setTeam10vs10ClockLabel;

  // What the upgrade page's status summary answers about the equipped spinner and aura
  // (`Main_UpGrade_UserInfo.GetMySpinnerGrade`, `GetMySpinnerLevel`, `GetMyCharacterLevel`), set
  // when the page is built. Unset: the same rule (OwnedItemLevel) over the local store.
  std::function<int()> mySpinnerGrade;
  std::function<int()> mySpinnerLevel;
  std::function<int()> myCharacterLevel;

  // Reads through the links with their defaults.
  RoomTypes::RoomType JoinRoomType() const;
  bool IsConnected() const;
  bool HasOwnCharacter() const;
  std::string OwnNickName() const;
  int OwnGoldLevel() const;
  RoomTypes::Team OwnTeam() const;
  RoomTypes::Team WhereMyTeam(GameCharacter& gc) const;
  void SetMyPosition(GameCharacter& gc) const;
  void RefreshPlayerCount() const;
  std::optional<PData_LocalizationItem> Localize(const std::string& key) const;
};

// The links of the running game: Seam<BattleLinks>() (one set per process; ResetSeams puts the defaults back).

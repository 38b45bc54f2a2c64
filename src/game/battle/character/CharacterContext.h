#pragma once
// What the characters of one game ask of the game around them: the room client, the battle root's
// containers and managers, the balance and progress data, and a few parts of the match and social
// code. The default answers go through the root objects (GameStart::Instance(),
// GamePlay::Instance()); a test, or a process that runs more than one game, gives each game a
// context of its own.
#include <functional>
#include <optional>
#include <string>

#include "game/app/GameBalanceData.h"
#include "game/app/LocalDataManager.h"
#include "game/match/RoomTypes.h"

namespace eng {
class GameObject;
class SphereCollider;
}  // namespace eng
namespace rt {
class RoomClient;
}
class GameBalanceManager;
class GameCharacter;

// What the own client reads about its player when it builds its character data.
struct MyCharacterProfile {
  std::string nickName;
  std::string clanName;
  int level = 0;
  int ladderScore = 0;
  // Out-game upgrade levels 0 to 9 (1 when never bought).
  int upgradeLevels[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  LocalData_SelectdSpinner spinner{"Spinner_80000", 0};
  LocalData_SelectdSpinner aura{"NoData", 0};
  int spinnerGrade = 0;
  int spinnerLevel = 1;
  int auraLevel = 1;
};

class CharacterContext {
 public:
  virtual ~CharacterContext() = default;

  // The room client the characters of this game are created, mirrored and removed through.
  rt::RoomClient* room = nullptr;
  bool IsConnected() const;
  int PingMs() const;

  // ---- the match ----
  // `Zarq_NetworkManager.JoinRoomType`.
  virtual RoomTypes::RoomType JoinRoomType();
  // `Team10vs10Manager.WhereMyTeam`; None while unset.
  std::function<RoomTypes::Team(GameCharacter&)> whereMyTeam;
  virtual RoomTypes::Team WhereMyTeam(GameCharacter& gc);
  // `Team10vs10Manager.SetMyPostion`; the character stays where it is while unset.
  std::function<void(GameCharacter&)> setMyPosition;
  virtual void SetMyPosition(GameCharacter& gc);
  // `UIPlayers.SetPlayerCount`.
  std::function<void()> refreshPlayerCount;
  virtual void RefreshPlayerCount();
  // The orthographic size of the battle camera (`GameStartManager.Camera_1`).
  std::function<void(float)> setBattleCameraSize;
  virtual void SetBattleCameraSize(float orthographicSize);
  // `FriendHistoryManager.AddData`.
  std::function<void(const std::string& nickName, const std::string& level, const std::string& clanName)>
      addFriendHistory;
  virtual void AddFriendHistory(const std::string& nickName, const std::string& level,
                                const std::string& clanName);

  // ---- the battle root ----
  virtual eng::GameObject* CharacterPos();
  virtual eng::GameObject* OtherPlayerPos();
  virtual eng::GameObject* AIPlayerPos();
  virtual eng::GameObject* CharacterDummy();
  virtual eng::GameObject* AuraPartsDummy();
  // Appends to `GamePlayManager.gameCharacterPoolList`.
  virtual void RegisterCollider(eng::SphereCollider* collider);
  // `GameScoreManager.LadderScore`.
  virtual void SetMatchLadderScore(int ladderScore);
  // The battle message line (`InGameMsg.Show`).
  virtual void ShowBattleMessage(const std::string& text);
  // The leaderboard (`GamePlayRank.SetText`), for every copy or for one joined player.
  virtual void SetRankText(const std::string& name, const std::string& score);
  virtual void SetRankTextFor(int actor, const std::string& name, const std::string& score);
  // `InGameUI_TeamBattle.SetTeamStarPoint`.
  virtual void RefreshTeamStarTotals();

  // ---- data ----
  virtual GameBalanceManager* Balance();
  // A balance value as stored.
  virtual std::optional<std::string> BalanceText(const std::string& key);
  // `GameBalanceManager.GetData_Spinner`; throws BalanceDataError.
  virtual GameBalanceData_Spinner SpinnerRow(const std::string& id);
  // The localised text of a key in the current language.
  virtual std::optional<std::string> Localize(const std::string& key);
  virtual MyCharacterProfile ReadMyProfile();

  // ---- failures ----
  // A failure of character code, reported under the error title GameCharacter.
  virtual void Report(const std::string& message);
  // A warning that is always written (refused remote calls, refused character data).
  virtual void Warn(const std::string& line);
};

// The context of the running game: the root objects, and the room client the match code sets.
CharacterContext& DefaultCharacterContext();

// The level (item [3]) of the owned entry in a user-data category (a JSON list of owned items)
// whose id and grade equal the equipped item's; 1 when the category is absent, unreadable or has
// no such entry.
int OwnedItemLevel(const std::optional<std::string>& categoryJson, const LocalData_SelectdSpinner& equipped);

#pragma once
// What the characters of one game ask of the game around them: the room client, the battle root's
// containers and managers, the balance and progress data, and a few parts of the match and social
// code. The default answers go through the root objects (GameStart::Instance(),
// GamePlay::Instance()); a test, or a process that runs more than one game, gives each game a
// context of its own.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "game/app/GameBalanceData.h"
#include "game/app/LocalDataManager.h"
#include "game/seams/SeamRegistry.h"
#include "game/types/RoomTypes.h"

namespace eng {
class Camera;
class GameObject;
class SphereCollider;
}  // namespace eng
namespace rt {
class RoomClient;
class Value;
}  // namespace rt
class Button_Action;
class CameraFollow;
class GameBalanceManager;
class GameCharacter;
class TeamBattleContext;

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
  // The team battle this game's characters read the match clock of; the running game's when null.
  TeamBattleContext* teamBattle = nullptr;
  bool IsConnected() const;
  int PingMs() const;

  // ---- the match ----
  // `Zarq_NetworkManager.JoinRoomType`.
  virtual RoomTypes::RoomType JoinRoomType();
  // `Team10vs10Manager.WhereMyTeam`: the battle links' (None while the match has not set them).
  virtual RoomTypes::Team WhereMyTeam(GameCharacter& gc);
  // `Team10vs10Manager.SetMyPostion`: the battle links' (the character stays where it is while unset).
  virtual void SetMyPosition(GameCharacter& gc);
  // `UIPlayers.SetPlayerCount`: the battle links'.
  virtual void RefreshPlayerCount();
  // The orthographic size of the battle camera (`GameStartManager.Camera_1`).
  virtual void SetBattleCameraSize(float orthographicSize);
  // `FriendHistoryManager.AddData` of the battle root.
  virtual void AddFriendHistory(const std::string& nickName, const std::string& level, const std::string& clanName);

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

  // ---- the room ----
  bool IsMasterClient() const;
  int LocalActor() const;
  // A room property; nothing when the room does not have it.
  std::optional<rt::Value> RoomProperty(const std::string& key) const;
  // The character of this game whose object has the name (characters are named by their view).
  virtual GameCharacter* FindCharacter(const std::string& objectName);

  // ---- steering and the battle screen ----
  // The on-screen stick (`GameController.touchStickControl`); the input layer's stick when the
  // battle root has none.
  virtual eng::StickState ReadStick();
  // The dash button (`GameController.button_Action`) and the camera rig (`GamePlay.cameraFollow`).
  virtual Button_Action* DashButton();
  virtual CameraFollow* CameraRig();
  // The battle camera (`GameStartManager.Camera_1`; a camera under the rig when the battle root
  // has no match start component).
  virtual eng::Camera* BattleCamera();
  // `GameStartManager.CheckPositionArea` for a character's step: the movement limit of
  // PositionRules.h, which does not see the moving character itself nor the characters of
  // another game.
  virtual eng::Vector3 CheckPositionArea(GameCharacter& gc, eng::Vector3 src, eng::Vector3 dir);
  // Hides (sliding in) or shows again (landed) the overhead statuses of the breakable objects and
  // of the other players, and the chests on the ground.
  virtual void ShowFieldStatuses(bool shown);
  // Removes the scene's sky box.
  virtual void RemoveSkyBox();

  // The guard volumes of a map remove a ground item that comes into them: `DestroyObject` of the
  // first of a star point, a jewel, a heal kit or a chest that the object carries.
  virtual void SweepGroundItem(eng::GameObject& item);

  // ---- sounds ----
  enum class Sound { Crash, Wind, ScreamMan, Explosion };
  virtual void PlaySound(Sound sound);

  // ---- the match around a death ----
  // `GameClearManager.GameOver` of the battle root, asked for the own player. Only warned about
  // while the root has no match end.
  virtual void GameOver();
  // `GamePlayRank.DeleteText`.
  virtual void DeleteRankText(const std::string& name);
  // `GameScoreManager.AddKillCount`.
  virtual void AddKillCount();
  // `GroundItemManager.Make_StarPoint` and `GroundItemManager.Make_Jewel`, the drops of a death
  // (the battle root's spawner).
  virtual void MakeStarPoint(eng::Vector3 pos);
  virtual void MakeJewel(int kind, eng::Vector3 pos);
  // The golem: the transformation when a character lands while the room has "GolemTime", and
  // whether a character is transformed: the golem rules of CharacterPickups.h.
  virtual void TransformGolem(GameCharacter& gc);
  virtual bool IsGolem(GameCharacter& gc);
  // The 3 vs 3 match clock's mode (`Text_EndTime.CurrentMode`: Normal 0, Boost 1, Overtime 2);
  // the clock of the team battle context (teamBattle, or the running game's).
  virtual int TeamBattleClockMode();
  // `GameCharacter.TeamBattle_PlayerDead`, the 3 vs 3 death of the own player (the team battle
  // part of the character).
  virtual void TeamBattlePlayerDead(GameCharacter& gc);

  // ---- failures ----
  // Console lines shown when logging is on (`StaticSet.IsLog`).
  virtual void Log(const std::string& line);
  // A failure of character code, reported under the error title GameCharacter.
  virtual void Report(const std::string& message);
  // A warning that is always written (refused remote calls, refused character data).
  virtual void Warn(const std::string& line);

 private:
  std::vector<eng::Ref<eng::GameObject>> hiddenForSliding_;
};

// The context of the running game: the root objects, and the room client the match code sets: Seam<CharacterContext>().

// The level (item [3]) of the owned entry in a user-data category (a JSON list of owned items)
// whose id and grade equal the equipped item's; 1 when the category is absent, unreadable or has
// no such entry.
int OwnedItemLevel(const std::optional<std::string>& categoryJson, const LocalData_SelectdSpinner& equipped);

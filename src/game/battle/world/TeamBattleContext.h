#pragma once
// What the 3 vs 3 team battle of one game asks of the game around it: the room client, the balance
// values, the parts on the battle root (crown display, clock, team manager, map), the own player,
// the characters of the room, and the few operations of other parts of the game that the race
// calls (stopping the own character, game over, the victory panel, the match start and return).
//
// Every answer has a default through the root objects (GameStart::Instance(),
// GamePlay::Instance(), Main::Instance()) and the character context's room client: game over
// through the battle root's game-over manager, the victory panel through the crown display, the
// match reset through the match start, the controller stop and the pad boost through the
// character. A test, or a process running more than one game, gives each game a context of its own.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/seams/SeamRegistry.h"
#include "game/types/RoomTypes.h"
#include "realtime/Protocol.h"
#include "realtime/Value.h"

namespace eng {
class GameObject;
}
namespace rt {
class NetObject;
class RoomClient;
}  // namespace rt
class CrownUI;
class GameBalanceManager;
class GameCharacter;
class GameMessageText;
class GameStartManager;
class Main_SearchingForPlayers;
class Main_SearchingForPlayers_Not;
class Map_TeamBattle3vs3;
class TeamBattleManager;
class Text_EndTime;

class TeamBattleContext {
 public:
  enum class Sound { Star, Heal, Click };

  virtual ~TeamBattleContext() = default;

  // ---- the room ----
  // The room client of this game; the character context's when unset.
  rt::RoomClient* room = nullptr;
  rt::RoomClient* Room() const;
  bool InRoom() const;
  bool IsConnected() const;
  bool IsMasterClient() const;
  int LocalActor() const;
  int MasterActor() const;
  // A call on one of the team battle's scene views; false when it could not be sent.
  bool Send(int viewId, const std::string& method, rt::RpcTarget target, rt::ValueArray args);
  // A room-owned networked object at (2000, 0, 0) with identity rotation in group 0 (master only).
  rt::NetObject* CreateRoomObject(const std::string& templateName, rt::ValueArray data);
  // A room property as text; empty when absent or not text.
  std::string RoomPropertyText(const std::string& key) const;

  // ---- values ----
  // The balance cache with its scene values (its construction values when there is no root).
  virtual const GameBalanceManager& Balance();
  // A uniform pick of an index 0 .. n-1 (the shared generator).
  virtual int PickIndex(int n);
  // A uniform float in [a, b] (the shared generator).
  virtual float PickFloat(float a, float b);

  // ---- the battle root ----
  virtual CrownUI* Crowns();
  virtual Text_EndTime* Clock();
  virtual TeamBattleManager* Manager();
  // The 3 vs 3 map (`TeamBattleManager.map_TeamBattle3vs3`).
  virtual Map_TeamBattle3vs3* Map();
  virtual GameMessageText* Messages();
  // The battle root's object (where pooled leftovers go) and its destroy buffer.
  virtual eng::GameObject* BattleRoot();
  virtual eng::GameObject* DestroyBufferPos();
  virtual void PlaySound(Sound sound);
  // Starts the rise (and later sink) of a pooled star point or jewel just placed on a point; a
  // jewel also gets its type and value.
  virtual void ShowStar(eng::GameObject& star);
  virtual void ShowJewel(eng::GameObject& jewel, int type, int value);

  // ---- characters ----
  // The own character of the match (`GameCharacterManager.gameCharacter` of the battle root).
  virtual GameCharacter* OwnCharacter();
  // The own team (`TeamBattleManager.CurrentTeam`).
  virtual RoomTypes::Team OwnTeam();
  // Every character copy of the room on this client.
  virtual std::vector<GameCharacter*> Characters();

  // ---- operations of other parts ----
  // The match start this team battle was linked to (LinkTeamBattle3vs3); none: the battle root's
  // for the match reset, and no start after the match users.
  eng::Ref<GameStartManager> matchStart;
  // `GameCharacter.StopController` of the character.
  virtual void StopController(GameCharacter& gc);
  // `GameClearManager.GameOver` (3 s) of the battle root.
  virtual void GameOver();
  // `Result_TeamBattle_Panel.Show` (pays the victory reward): the crown display's panel.
  virtual void ShowVictoryPanel();
  // `GameCharacter.Map_SpeedUp` of the character.
  virtual void MapSpeedUp(GameCharacter& gc);
  // `GameStartManager.ResetGame` of the linked match start, else of the battle root.
  virtual void ResetGame();
  // `GameStartManager.GameStart_AfterMatchUsers_TeamBattle3vs3` of the linked match start; true
  // when it took over. False without one: this copy waits for the room's "State" to read
  // "GameStart" and starts the match (TeamBattleManager::StartMatch).
  virtual bool AfterMatchUsers();
  // `GameLocalDataManager.GetUpgradeLevel` of the root's game save store.
  virtual int UpgradeLevel(int index);
  // The searching popups (`Main.main_SearchingForPlayers`, `Main.main_SearchingForPlayers_Not`).
  virtual Main_SearchingForPlayers* SearchingPopup();
  virtual Main_SearchingForPlayers_Not* NoMatchPopup();

  // ---- failures ----
  // Refused calls, malformed data, missing scene parts: always written.
  virtual void Warn(const std::string& line);
  // Console lines shown when logging is on (`StaticSet.IsLog`).
  virtual void Log(const std::string& line);
  virtual bool LogOn();
};

// The context of the running game: Seam<TeamBattleContext>().

// The scene views of the team battle: networked components that are part of the scene on every
// copy, reached by remote calls under these fixed view ids (the team manager's is the match
// network's team battle view; the crown display's follows it).
namespace TeamBattleViews {
inline constexpr int kTeamBattleManager = 4;
inline constexpr int kCrownUI = 5;
}  // namespace TeamBattleViews

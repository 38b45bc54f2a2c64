#pragma once
// Match start and return, on the battle root (`GamePlay.gameStartManager`).
//
// CallGameStart starts a free-for-all or 10 vs 10 match of the current game mode: online it first
// fetches the ghost nicknames that the bots will carry and then hands over to the connection;
// offline (no internet, or the offline switch) it enters the room service's local offline room.
// Once the room is joined, GameStart_AfterJoinRoom switches the scene from menu to battle, places
// the own character, points the camera at it, starts the mode's display and invites the friends
// over chat. ResetGame switches back to the menu after a match; it neither leaves the room nor
// disconnects (game over does that).
//
// The component also carries the two position operations of the running match: the movement
// limit of a step (CheckPositionArea) and the spawn position of a ground item (GetRandomPosition).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/types/ChatRecords.h"
#include "game/types/RoomTypes.h"
#include "protocol/DefineType.h"
#include "protocol/ProtocolRecords.h"

class GameCharacter;
class TextLabel;
class GamePlay;

class GameStartManager : public eng::Component {
 public:
  enum class GameStartType { Online = 0, Offline = 1 };
  // The chat message types the match sends.
  static constexpr int kPrivateMessageJoinRoom = static_cast<int>(ChatTypes::PrivateMessageType::JoinRoom);
  static constexpr int kPrivateMessageOutRoom = static_cast<int>(ChatTypes::PrivateMessageType::OutRoom);
  static constexpr const char* kMapFFA = "Map_FFA_0";
  static constexpr const char* kMap3vs3 = "Map_TeamBattle3vs3_0";
  static constexpr int kGhostCount = 30;
  // The texts read once at every start, so that they are in memory before play.
  static const std::vector<std::string>& PreloadedTexts();

  // ---- the record, in declared order ----
  RES_GetGhostPlay ghostData;
  eng::Ref<TextLabel> WaitPlayerText;
  eng::Ref<eng::GameObject> WaitGuideText;
  eng::Ref<eng::GameObject> main_UI;
  eng::Ref<eng::GameObject> main_Panel;
  eng::Ref<eng::GameObject> gamePlay_2D;
  eng::Ref<eng::GameObject> PlayerPos;
  eng::Ref<eng::GameObject> gamePlay_3D;
  eng::Ref<eng::GameObject> Camera_1;
  eng::Ref<eng::GameObject> Camera_2;
  eng::Ref<eng::GameObject> GamePanCube;
  GameStartType CurrentGameStartType = GameStartType::Online;
  eng::Ref<eng::GameObject> MapPos;
  eng::Ref<eng::GameObject> DummyMap;
  eng::Ref<eng::GameObject> DummyMapPos;
  std::string loadMapName;
  eng::Subscription GameStart_AfterMatchUsers_TeamBattle3vs3Timer;

  // ---- what comes with other parts of the battle ----
  // The camera block: the rig at the own character, the battle camera under the rig, the rig's
  // target the own character. Unset: the battle camera is only shown.
  std::function<void(GameCharacter& own)> attachBattleCamera;
  // The camera rig back at its local origin (the pose reset).
  std::function<void()> resetCameraRig;
  // Hides the battle pause panel (`GamePlay.gamePauseUI`).
  std::function<void()> hidePauseUI;
  // `Team10vs10Manager.CallGameStart` and `GameStop`.
  std::function<void()> team10vs10Start;
  std::function<void()> team10vs10Stop;
  // The 3 vs 3 map and registry resets of the return (`Map_TeamBattle3vs3.GameStop`,
  // `PoolingDelete`, `TeamBattleManager.Reset`, `CrownUI.Reset`, `Text_EndTime.TimeStop`).
  std::function<void()> team3vs3Stop;
  // Runs a routine of the 3 vs 3 map by name ("AsynchronousMapLoad_TeamBattle3vs3",
  // "AsynchronousMapUnLoad"); the game has none of its own.
  std::function<void(const std::string& routine)> team3vs3Routine;
  // The 3 vs 3 steps of the registry after joining (`ScanUsers`, `SetMyLevelProperty`), and those
  // of the game start (`TeamBattleManager.SetMyPostion`, `Map_TeamBattle3vs3.GameStart`,
  // `Text_EndTime.TimeStart`, `CrownUI.Reset`, the searching popup hidden).
  std::function<void()> team3vs3AfterJoin;
  std::function<void()> team3vs3Begin;

  // ---- match start ----
  void CallGameStart();
  // The score counters reset and the coins at this start noted for the result panel's gain; every
  // start path (free-for-all, 10 vs 10, 3 vs 3) runs it.
  void ResetScoreAndRecordStartCoins(GamePlay& root);
  void GetNickName();
  void Protocol_GetGhostPlay_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  void GameStart_AfterJoinRoom();

  // ---- return ----
  void ResetGame();
  void FirstSetting();

  // ---- positions of the running match ----
  // The step the own character may make from src instead of dir: slid along the first wall,
  // other player or monster the ray meets, or stopped in a corner.
  eng::Vector3 CheckPositionArea(eng::Vector3 src, eng::Vector3 dir);
  // A spawn position for a ground item of the type, by game mode and map.
  eng::Vector3 GetRandomPosition(GroundItemManager::GroundItemType itemType);

  // ---- 3 vs 3 ----
  void GameStart_TeamBattle3vs3();
  void GameStart_AfterJoinRoom_TeamBattle3vs3();
  void GameStart_AfterMatchUsers_TeamBattle3vs3();

  // Sends the room invite to every stored friend (when chat can be used).
  void SendRoomInvites();

 private:
  void SetCharacter();
  void CommonOpening();
  void CameraBlock(GameCharacter* own);
  void MenuRestore();
  void ItemSweep();
  void PoseReset();
  static void Show(const eng::Ref<eng::GameObject>& obj, bool on);
};

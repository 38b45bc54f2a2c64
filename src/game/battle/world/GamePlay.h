#pragma once
// The battle root, on the object "GamePlay" of the main scene. It holds one reference to every
// battle manager, the three containers the characters of a match stand under, the battle display
// and some result panels; every other part of the game reaches the battle managers through
// GamePlay::Instance(). The references are set when the scene is built; none is created by code.
//
// Three references are re-pointed at every match start by the battle display that is switched on:
// gamePlayRank, time_Team10vs10 and inGameMsg.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GamePlayManager;
class GameEffectManager;
class GameCameraEffectManager;
class GameClearManager;
class GameController;
class GamePauseUI;
class TutorialManager;
class Zarq_NetworkManager;
class GameCharacterManager;
class CameraFollow;
class GroundItemManager;
class MasterClientManager;
class GamePlayRank;
class AIManager;
class GameMessageText;
class UIPlayers;
class Result_TheLastSurvivor_Panel;
class TeamBattleManager;
class Text_EndTime;
class CrownUI;
class InGameMsg;
class MapLoadPosition;
class Time_Team10vs10;
class Team10vs10Manager;
class Map_TeamBattle10vs10;
class ChestBoxManager;
class BackButtonManager;
class GameScoreManager;
class GameTimelineManager;
class CharacterBalanceDataManager;
class GameStartManager;
class InGameUI_FreeForAll;
class InGameUI_TeamBattle;
class FriendHistoryManager;
class ComboUI;
class GuideTalkUI;

class GamePlay : public eng::Component {
 public:
  static constexpr int kExecutionOrder = -500;
  int executionOrder() const override { return kExecutionOrder; }

  // The root, or null before it has been created. Recorded once and never replaced while it lives.
  static GamePlay* Instance() { return _instance.get(); }

  eng::Ref<eng::GameObject> Transform_3D;
  eng::Ref<eng::GameObject> Transform_2D;
  eng::Ref<GamePlayManager> gamePlayManager;
  eng::Ref<GameEffectManager> gameEffectManager;
  eng::Ref<GameCameraEffectManager> gameCameraEffectManager;
  eng::Ref<GameClearManager> gameClearManager;
  eng::Ref<GameController> gameController;
  eng::Ref<eng::GameObject> HoneyPos;
  eng::Ref<GamePauseUI> gamePauseUI;
  eng::Ref<TutorialManager> tutorialManager;
  eng::Ref<Zarq_NetworkManager> zarq_NetworkManager;
  eng::Ref<GameCharacterManager> gameCharacterManager;
  eng::Ref<CameraFollow> cameraFollow;
  eng::Ref<GroundItemManager> groundItemManager;
  eng::Ref<MasterClientManager> masterClientManager;
  eng::Ref<eng::GameObject> DestroyBufferPos;
  eng::Ref<GamePlayRank> gamePlayRank;
  eng::Ref<AIManager> aiManager;
  eng::Ref<eng::GameObject> CharacterPos;
  eng::Ref<eng::GameObject> AIPlayerPos;
  eng::Ref<eng::GameObject> OtherPlayerPos;
  eng::Ref<GameMessageText> gameMessageText;
  eng::Ref<eng::GameObject> MapPos;
  eng::Ref<UIPlayers> uiPlayers;
  eng::Ref<Result_TheLastSurvivor_Panel> result_TheLastSurvivor_Panel;
  eng::Ref<eng::GameObject> Joystick;
  eng::Ref<eng::GameObject> CharacterDummy;
  eng::Ref<eng::GameObject> AuraPartsDummy;
  eng::Ref<TeamBattleManager> teamBattleManager;
  eng::Ref<Text_EndTime> text_EndTime;
  eng::Ref<CrownUI> crownUI;
  eng::Ref<eng::GameObject> Button_Action;
  eng::Ref<InGameMsg> inGameMsg;
  eng::Ref<MapLoadPosition> mapLoadPosition;
  eng::Ref<Time_Team10vs10> time_Team10vs10;
  eng::Ref<Team10vs10Manager> team10vs10Manager;
  eng::Ref<Map_TeamBattle10vs10> map_TeamBattle10vs10;
  eng::Ref<ChestBoxManager> chestBoxManager;
  eng::Ref<BackButtonManager> backButtonManager;
  eng::Ref<GameScoreManager> gameScoreManager;
  eng::Ref<GameTimelineManager> gameTimelineManager;
  eng::Ref<CharacterBalanceDataManager> characterBalanceDataManager;
  eng::Ref<GameStartManager> gameStartManager;
  eng::Ref<InGameUI_FreeForAll> inGameUI_FreeForAll;
  eng::Ref<InGameUI_TeamBattle> inGameUI_TeamBattle;
  eng::Ref<FriendHistoryManager> friendHistoryManager;
  eng::Ref<eng::GameObject> mainMenuMap;
  eng::Ref<eng::GameObject> inGameDirectionalLight;
  eng::Ref<ComboUI> comboUI;
  eng::Ref<GuideTalkUI> guideTalkUI;
  // The sky material put back when a free-for-all match is left (a material name).
  std::string SkyBoxMat;

  // Records the instance (the component of the object named "GamePlay") when none is recorded,
  // then shows the 3D and 2D roots and hides the dash button and the stick.
  void Awake() override;

 private:
  static inline eng::Ref<GamePlay> _instance;
};

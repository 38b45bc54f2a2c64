#pragma once
// The root of the main menu, on the object "Main" of the main scene. It is the one access point to
// every menu panel and menu manager (Main::Instance()-><field>), runs the menu's start-up in a
// fixed order once the scene loader has loaded the main scene, and offers the common menu refresh
// that other screens call after a match, a reward or an upgrade.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

class Result_SetNickName_Panel;
class Main_Panel;
class Text_Best;
class Button_Rank;
class Main_Settings_Panel;
class Result_Panel;
class Main_Rank_Panel;
class Main_Stage_Panel;
class AdsTickManager;
class Game_Pause;
class Text_Diamond;
class Result_Comment_1_Panel;
class Result_Comment_2_Panel;
class Share_PanelPopUp;
class ScreenShot;
class Main_RewardGold;
class Text_Gold;
class Main_Help_Panel;
class Button_Start_Online;
class Main_Character_Panel;
class Main_Bottom_Panel;
class Button_OnOffLineMode;
class GameOutManager;
class Main_SetNickName;
class UserExp;
class Main_SocialClanJoining_Panel;
class Main_SocialClanNotJoining_Panel;
class Zarq_ChatManager;
class Main_SearchingForPlayers;
class Main_SearchingForPlayers_Not;
class UIPopUpManager;
class GameModeUI;
class LoginRewardManager;
class MainMenuEffectManager;
class FreeBoxManager;
class MainMenuSlotManager;
class PicturePickerManager;
class IdleGameManager;
class DailyRewardManager;

class Main : public eng::Component {
 public:
  static Main* Instance() { return _instance.get(); }

  // References into the main scene, set when the scene is built.
  eng::Ref<Result_SetNickName_Panel> result_SetNickName_Panel;
  eng::Ref<eng::GameObject> Main_UI;
  eng::Ref<::Main_Panel> Main_Panel;
  eng::Ref<Text_Best> text_Best;
  eng::Ref<Button_Rank> button_Rank;
  eng::Ref<Main_Settings_Panel> main_Settings_Panel;
  eng::Ref<Result_Panel> result_Panel;
  eng::Ref<Main_Rank_Panel> main_Rank_Panel;
  eng::Ref<Main_Stage_Panel> main_Stage_Panel;
  eng::Ref<AdsTickManager> adsTickManager;
  eng::Ref<Game_Pause> game_Pause;
  eng::Ref<Text_Diamond> text_Diamond;
  eng::Ref<Result_Comment_1_Panel> result_Comment_1_Panel;
  eng::Ref<Result_Comment_2_Panel> result_Comment_2_Panel;
  eng::Ref<Share_PanelPopUp> share_PanelPopUp;
  eng::Ref<ScreenShot> screenShot;
  eng::Ref<Main_RewardGold> main_RewardGold;
  eng::Ref<Main_RewardGold> main_RewardGold_OffLine;
  eng::Ref<Text_Gold> text_Gold;
  eng::Ref<Main_Help_Panel> main_Help_Panel;
  eng::Ref<Button_Start_Online> button_Start_Online;
  eng::Ref<Main_Character_Panel> main_Character_Panel;
  eng::Ref<eng::GameObject> BackPanel;
  eng::Ref<eng::GameObject> Main_Tutorial_Panel;
  eng::Ref<eng::Label> Text_Stage;
  eng::Ref<Main_Bottom_Panel> main_Bottom_Panel;
  eng::Ref<Button_OnOffLineMode> button_OnOffLineMode;
  eng::Ref<GameOutManager> gameOutManager;
  eng::Ref<Main_SetNickName> main_SetNickName;
  eng::Ref<UserExp> userExp;
  eng::Ref<Main_SocialClanJoining_Panel> main_SocialClanJoining_Panel;
  eng::Ref<Main_SocialClanNotJoining_Panel> main_SocialClanNotJoining_Panel;
  eng::Ref<Zarq_ChatManager> zarq_ChatManager;
  eng::Ref<eng::Label> Text_Version;
  eng::Ref<Main_SearchingForPlayers> main_SearchingForPlayers;
  eng::Ref<Main_SearchingForPlayers_Not> main_SearchingForPlayers_Not;
  eng::Ref<UIPopUpManager> uiPopUpManager;
  eng::Ref<eng::GameObject> Button_Mail;
  eng::Ref<GameModeUI> gameModeUI;
  eng::Ref<LoginRewardManager> loginRewardManager;
  eng::Ref<MainMenuEffectManager> mainMenuEffectManager;
  eng::Ref<FreeBoxManager> freeBoxManager;
  eng::Ref<MainMenuSlotManager> mainMenuSlotManager;
  eng::Ref<PicturePickerManager> picturePickerManager;
  eng::Ref<IdleGameManager> idleGameManager;
  eng::Ref<DailyRewardManager> dailyRewardManager;

  // Binds the instance to the active object "Main" unless a live instance is stored.
  void Awake() override;

  // Puts the match side onto the battle root and the start controls onto the menu; the scene
  // sets it, ManagedStart runs it first (every instance is bound by then).
  std::function<void(Main&)> installBattleSide;

  // The menu's start-up, called once by the scene loader when the main scene has loaded.
  void ManagedStart();
  // The common menu refresh.
  void ForceOnEnable();

  // True once ManagedStart has run.
  bool Started() const { return managedStarted_; }

 private:
  // ManagedStart, in order.
  void ResetScore();
  void ShowCrossPromotion();
  void SetAdsTickData();
  void LoadBalanceCache();
  void LoadLocalDataCache();
  void FirstSetting();
  void ClaimOfflineGold();
  void SetGameMode();
  void SetMainMenuSlotItems();
  void LoginFirstCheck();
  // ForceOnEnable, in order.
  void ShowStage();
  void RefreshUpgradeStatus();
  void SetOnOffLineButton();
  void SetDummyCharacter();
  void SetUserExpView();
  void ShowVersion();
  void CheckLoginReward();
  void CheckFreeBox();
  void ConnectChat();

  static inline eng::Ref<Main> _instance;
  bool managedStarted_ = false;
};

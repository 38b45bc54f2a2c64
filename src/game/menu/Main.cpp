/*
 * Brings the main menu up in a fixed order of steps and refreshes what it displays. ManagedStart
 * is the full start; ForceOnEnable is the refresh inside it and can also run alone. Each step
 * looks up its manager when it runs and writes a numbered trace line, so an absent part leaves a
 * gap in function but not in the numbering. The order matters: local data is loaded before the
 * refresh reads the level from it.
 */
#include "game/menu/Main.h"

#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/StartupTrace.h"
#include "game/app/StaticSet.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/CrossPromotion.h"
#include "game/backend/LoginManager.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/match/GameStartManager.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/SocialLinks.h"
#include "game/menu/StartControls.h"
#include "game/menu/ads/AdsTickManager.h"
#include "game/menu/panels/UserExp.h"
#include "game/menu/rewards/FreeBox.h"
#include "game/menu/rewards/GameOutManager.h"
#include "game/menu/rewards/LoginReward.h"

namespace {
// Gives lines such as "Main.ManagedStart 1/11 GameScoreManager.ResetScore". Number and total are
// literals at each call, so adding a step means changing the total in its whole phase.
void step(const char* phase, int n, int of, const std::string& what) {
  StartupTrace::Step(std::string(phase) + " " + std::to_string(n) + "/" + std::to_string(of) + " " + what);
}
// A step whose operation comes with a later part of the game: recorded, nothing else.
void notYet(const char* phase, int n, int of, const std::string& what) {
  step(phase, n, of, what + " (not built yet)");
}
constexpr const char* kStart = "Main.ManagedStart";
constexpr const char* kRefresh = "Main.ForceOnEnable";
}  // namespace

// Registers the component found on the object named "Main", which need not be this one. The first
// registration stays; if no such object exists, the instance remains unset and a later Awake tries
// again.
void Main::Awake() {
  if (_instance) return;
  eng::GameObject* obj = eng::GameObject::Find("Main");
  if (obj) _instance = obj->GetComponent<Main>();
}

void Main::ManagedStart() {
  StartupTrace::Step("Main.ManagedStart");
  // Runs ahead of ResetScore, the first step that looks for the battle root.
  if (installBattleSide) installBattleSide(*this);
  ResetScore();
  ShowCrossPromotion();
  SetAdsTickData();
  LoadBalanceCache();
  LoadLocalDataCache();
  FirstSetting();
  ClaimOfflineGold();
  // Step 8 is traced here because ForceOnEnable numbers its own steps: the trace reads 8/11, then
  // 1/9 to 9/9, then 9/11.
  step(kStart, 8, 11, "Main.ForceOnEnable");
  ForceOnEnable();
  SetGameMode();
  SetMainMenuSlotItems();
  LoginFirstCheck();
  // Set only after all the steps have run, so it stays unchanged while the start is still under
  // way.
  managedStarted_ = true;
  StartupTrace::Step("main menu up");
}

void Main::ForceOnEnable() {
  ShowStage();
  RefreshUpgradeStatus();
  SetOnOffLineButton();
  SetDummyCharacter();
  SetUserExpView();
  ShowVersion();
  CheckLoginReward();
  CheckFreeBox();
  ConnectChat();
}

// ---- start-up steps ------------------------------------------------------------------------------

void Main::ResetScore() {
  // notYet returns void, so returning its call records the gap and leaves the step in one
  // statement. The other steps use the same form.
  GamePlay* battle = GamePlay::Instance();
  if (!battle || !battle->gameScoreManager) return notYet(kStart, 1, 11, "GameScoreManager.ResetScore");
  step(kStart, 1, 11, "GameScoreManager.ResetScore");
  battle->gameScoreManager->ResetScore();
}
void Main::ShowCrossPromotion() {
  GameStart* root = GameStart::Instance();
  if (!root || !root->crosspromotionManager) return notYet(kStart, 2, 11, "CrosspromotionManager.Show");
  step(kStart, 2, 11, "CrosspromotionManager.Show");
  root->crosspromotionManager->Show();
}
void Main::SetAdsTickData() {
  if (!adsTickManager) return notYet(kStart, 3, 11, "AdsTickManager.SetData");
  step(kStart, 3, 11, "AdsTickManager.SetData");
  adsTickManager->SetData();
}
// This step and the next are traced in the same words whether or not their manager exists, so
// their trace lines do not prove that anything was loaded.
void Main::LoadBalanceCache() {
  step(kStart, 4, 11, "GameBalanceManager.LoadData");
  if (GameStart* root = GameStart::Instance(); root && root->gameBalanceManager) root->gameBalanceManager->LoadData();
}

void Main::LoadLocalDataCache() {
  step(kStart, 5, 11, "GameLocalDataManager.LoadLocalData");
  if (GameStart* root = GameStart::Instance(); root && root->gameLocalDataManager)
    root->gameLocalDataManager->LoadLocalData();
}
void Main::FirstSetting() {
  GamePlay* battle = GamePlay::Instance();
  if (!battle || !battle->gameStartManager) return notYet(kStart, 6, 11, "GameStartManager.FirstSetting");
  step(kStart, 6, 11, "GameStartManager.FirstSetting");
  battle->gameStartManager->FirstSetting();
}
// Comes after the local data has been loaded and before the refresh, so the views are set once the
// claim has been called.
void Main::ClaimOfflineGold() {
  if (!gameOutManager) return notYet(kStart, 7, 11, "GameOutManager.GetGold");
  step(kStart, 7, 11, "GameOutManager.GetGold");
  gameOutManager->GetGold();
}
void Main::SetGameMode() {
  if (!gameModeUI) return notYet(kStart, 9, 11, "GameModeUI.SetMode");
  step(kStart, 9, 11, "GameModeUI.SetMode");
  gameModeUI->SetMode();
}
// The chest slots come with the chests, which set their link when the main scene is built.
void Main::SetMainMenuSlotItems() {
  // The link is tested before the call so that the trace can tell a missing slot manager from one
  // that ran.
  auto& links = Seam<AccountLinks>();
  if (!links.setMainMenuSlotItems) return notYet(kStart, 10, 11, "MainMenuSlotManager.SetMainMenuSlotItems");
  step(kStart, 10, 11, "MainMenuSlotManager.SetMainMenuSlotItems");
  links.SetMainMenuSlotItems();
}
// Login step: the account managers' LoginManager when the root holds it (AccountSetup::Install).
void Main::LoginFirstCheck() {
  GameStart* root = GameStart::Instance();
  if (!root || !root->loginManager) {
    notYet(kStart, 11, 11, "LoginManager.FirstCheck");
    return;
  }
  step(kStart, 11, 11, "LoginManager.FirstCheck");
  root->loginManager->FirstCheck();
}

// ---- refresh steps -------------------------------------------------------------------------------

void Main::ShowStage() {
  GameStart* root = GameStart::Instance();
  // Level 1 stands in when there is no local data manager. The text is traced even without a label
  // to show it.
  int level = root && root->gameLocalDataManager ? root->gameLocalDataManager->CurrentLevel.value() : 1;
  std::string text = "Level: " + std::to_string(level);
  if (Text_Stage) Text_Stage->setText(text);
  step(kRefresh, 1, 9, "Text_Stage \"" + text + "\"");
}
void Main::RefreshUpgradeStatus() {
  auto& refresh = Seam<MenuLinks>().upgradeStatusRefresh;
  // The link's result counts too: a refresh that returns false is traced as not built. The call is
  // made inside this test, so the work is already done when the step below is recorded.
  if (!refresh || !refresh()) return notYet(kRefresh, 2, 9, "Main_Upgrade_Status");
  step(kRefresh, 2, 9, "Main_Upgrade_Status.SetCoin, SetSelectItem, CheckBuyPossible");
}
void Main::SetOnOffLineButton() {
  if (!button_OnOffLineMode) return notYet(kRefresh, 3, 9, "Button_OnOffLineMode.SetButton");
  step(kRefresh, 3, 9, "Button_OnOffLineMode.SetButton");
  button_OnOffLineMode->SetButton();
}
void Main::SetDummyCharacter() {
  GamePlay* battle = GamePlay::Instance();
  if (!battle || !battle->gameCharacterManager) return notYet(kRefresh, 4, 9, "GameCharacterManager.SetDummyCharacter");
  step(kRefresh, 4, 9, "GameCharacterManager.SetDummyCharacter");
  battle->gameCharacterManager->SetDummyCharacter();
}
void Main::SetUserExpView() {
  if (!userExp) return notYet(kRefresh, 5, 9, "UserExp.SetView");
  // Runs before the trace line, unlike most steps, because that line quotes the level text the
  // view shows afterwards.
  userExp->SetView();
  step(kRefresh, 5, 9, "UserExp.SetView \"" + (userExp->LevelText ? userExp->LevelText->text() : std::string()) + "\"");
}

void Main::ShowVersion() {
  GameStart* root = GameStart::Instance();
  // Without the static set the version is empty, which also clears the label.
  std::string version = root && root->staticSet ? root->staticSet->AppVersion.value() : std::string();
  if (Text_Version) Text_Version->setText(version);
  step(kRefresh, 6, 9, "Text_Version \"" + version + "\"");
}

void Main::CheckLoginReward() {
  if (!loginRewardManager) return notYet(kRefresh, 7, 9, "LoginRewardManager.CheckLoginReward");
  step(kRefresh, 7, 9, "LoginRewardManager.CheckLoginReward");
  loginRewardManager->CheckLoginReward();
}
void Main::CheckFreeBox() {
  if (!freeBoxManager) return notYet(kRefresh, 8, 9, "FreeBoxManager.CheckFreeBox");
  step(kRefresh, 8, 9, "FreeBoxManager.CheckFreeBox");
  freeBoxManager->CheckFreeBox();
}
void Main::ConnectChat() {
  // An unset link is only traced, and the rest of the menu comes up without chat.
  if (!Seam<SocialLinks>().connect) return notYet(kRefresh, 9, 9, "Zarq_ChatManager.Connect");
  step(kRefresh, 9, 9, "Zarq_ChatManager.Connect");
  Seam<SocialLinks>().Connect();
}

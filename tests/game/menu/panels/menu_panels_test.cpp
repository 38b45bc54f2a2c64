// The main page's panels in the game's own main scene, booted offline: the level bar, the nickname
// popup and field, the rankings with their caches, the settings page and counters, the stage list
// and the character carousel.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/audio/AudioCues.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameSettingManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/LocalizationItem.h"
#include "game/app/StaticSet.h"
#include "game/app/startup/StartupFixture.h"
#include "game/backend/RankingManager.h"
#include "game/backend/UserDatasManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/match/GameStartManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuCounters.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/panels/Main_Character_Panel.h"
#include "game/menu/panels/Main_Rank_Panel.h"
#include "game/menu/panels/Main_Stage_Panel.h"
#include "game/menu/panels/MenuSettings.h"
#include "game/menu/panels/NickNameEntry.h"
#include "game/menu/panels/UserExp.h"
#include "platform/shell/Shell.h"

namespace {

using RC = DefineType::ResponseCode;

// The pure rules first: the level curve and the two nickname rules.
TEST(LevelCurve, LevelsAndTheirPointsFollowTheTriangle) {
  struct Case {
    int64_t xp;
    int level;  // 0-based
    int64_t remain;
  };
  // With a unit of 100, level n takes 100 x (n + 1) points and begins above 100 x n(n + 1) / 2. A
  // full level still counts as the lower one: 300 is level 1 with 200 points, and 301 is level 2
  // with 1. In the last case the level is 100 but the points are still counted from 495000, which
  // gives 10001.
  const Case cases[] = {{0, 0, 0},
                        {1, 0, 1},
                        {100, 0, 100},
                        {101, 1, 1},
                        {300, 1, 200},
                        {301, 2, 1},
                        {600, 2, 300},
                        {5050 * 100, 99, 10000},
                        {5050 * 100 + 1, 100, 5050 * 100 + 1 - 4950 * 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(UserExpCurve::CalcLevel(c.xp, 100), c.level) << c.xp;
    EXPECT_EQ(UserExpCurve::CalcRemainExp(c.xp, 100), c.remain) << c.xp;
  }
  // The sprites are numbered 0 to 17, and a higher level such as 40 takes the last one.
  EXPECT_EQ(UserExpCurve::RankSprites().size(), 18u);
  EXPECT_EQ(UserExpCurve::RankSprite(3), "ClassesImage/Rank_3");
  EXPECT_EQ(UserExpCurve::RankSprite(40), "ClassesImage/Rank_17");
}

TEST(NickNameRules, ThePopupKeepsItsSetAndTheFieldOnlyLettersAndDigits) {
  struct Case {
    const char* input;
    const char* popup;
    const char* settings;
  };
  // The popup rule drops what it does not accept and keeps the rest, while the settings rule
  // refuses the whole text for one wrong character. Both cut at 9 characters. The underscore and
  // Hangul pass in the popup only, so "ann_1" stays whole there and becomes empty in the field.
  const Case cases[] = {
      {"Ann", "Ann", "Ann"},  {"Ann 한글!", "Ann한글", ""},  // a space and a mark dropped; the field refuses it
      {"!!! ?", "", ""},      {"Abcdefghijk", "Abcdefghi", "Abcdefghi"},  // 11 letters: 9 are kept
      {"ann_1", "ann_1", ""}, {"한", "한", ""},
      {"ab\xff", "ab", ""},  // a broken byte is no character of either set
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NickNameRules::PopupName(c.input), c.popup) << c.input;
    EXPECT_EQ(NickNameRules::SettingsName(c.input), c.settings) << c.input;
  }
  // A placeholder is "Guest" or "User_" followed by the player's own id. With id 7, "User_8"
  // counts as a chosen name.
  EXPECT_TRUE(NickNameRules::IsPlaceholder("Guest", 7));
  EXPECT_TRUE(NickNameRules::IsPlaceholder("User_7", 7));
  EXPECT_FALSE(NickNameRules::IsPlaceholder("User_8", 7));
  EXPECT_FALSE(NickNameRules::IsPlaceholder("Ann", 7));
}

TEST(ShortDate, EachLanguageHasItsOrder) {
  // The flag selects the year-first form. Either a space or a T may separate date and time,
  // leading zeros are dropped, and text that is no date comes back unchanged.
  EXPECT_EQ(ShortDate("2025-03-05 10:20:30", false), "3/5/2025");
  EXPECT_EQ(ShortDate("2025-03-05T10:20:30", true), "2025. 3. 5.");
  EXPECT_EQ(ShortDate("soon", false), "soon");
}

// Boots the game offline up to a started menu and hands the tests its main page and root. Both
// pointers are borrowed from the running game and are set only once the menu has started; a failed
// assertion in SetUp keeps the test body from running with them null.
class MenuPanels : public startup_test::StartupRun {
 protected:
  void SetUp() override {
    StartupRun::SetUp();
    // Has to come before Boot, so that startup already takes the offline path.
    eng::Settings::instance().set("reachability.force", "offline");
    Boot();
    // Stops as soon as the menu has started and gives up after 1200 frames; the assertion below
    // then reports the failed start.
    for (int i = 0; i < 1200 && !(Main::Instance() && Main::Instance()->Started()); ++i) Frames(1);
    ASSERT_TRUE(Main::Instance() && Main::Instance()->Started());
    Frames(5);
    main = Main::Instance();
    root = GameStart::Instance();
    // The shell's state is global, so whatever startup or an earlier test left there is cleared
    // before a test reads the last opened page.
    plat::Shell::Reset();
  }
  void TearDown() override {
    plat::Shell::Reset();
    StartupRun::TearDown();
  }
  LocalDataManager& Local() { return *root->localDataManager; }
  // Clears every input of the level bar: no stat levels, no awards, chests, level-ups or kills.
  void NoProgress() {
    // The tests compare exact XP sums, so each counter that feeds them must be 0: stat indices 0
    // to 14, and item level-ups for grades 0 to 6 at levels 0 to 9.
    for (int k = 0; k < 15; ++k) root->gameLocalDataManager->SetUpgradeLevel(k, 0);
    Local().SetMVPCount(0);
    Local().SetChestOpenCount(0);
    Local().SetKillCount(0);
    for (int g = 0; g < 7; ++g)
      for (int l = 0; l < 10; ++l) Local().SetItemLevelUpCount(g, l, 0);
  }
  Main* main = nullptr;
  GameStart* root = nullptr;
};

TEST_F(MenuPanels, TheLevelBarShowsTheLevelOfTheStoredProgress) {
  UserExp& bar = *main->userExp;
  // The expected texts below hold only for a unit of 100 points, so a changed balance stops the
  // test here instead of failing every row.
  ASSERT_EQ(root->gameBalanceManager->UserExp_Req, 100);
  NoProgress();
  struct Case {
    int kills;
    const char* level;
    const char* points;
    float fill;
  };
  // The label adds 1 to the 0-based level, and the second number is what that level takes. For 301
  // kills the level is 2, shown as "LV. 3", with 301 - 300 = 1 point of 300. For 505007 kills it
  // is 505007 - 495000 = 10007 of 10100.
  const Case cases[] = {{0, "LV. 1", "0/100", 0.0f},         {100, "LV. 1", "100/100", 1.0f},
                        {101, "LV. 2", "1/200", 0.005f},     {300, "LV. 2", "200/200", 1.0f},
                        {301, "LV. 3", "1/300", 1.0f / 300}, {505007, "LV. 101", "10007/10100", 10007.0f / 10100}};
  for (const Case& c : cases) {
    Local().SetKillCount(c.kills);
    bar.SetView();
    EXPECT_EQ(bar.LevelText->text(), c.level) << c.kills;
    EXPECT_EQ(bar.ExpText->text(), c.points) << c.kills;
    EXPECT_FLOAT_EQ(bar.ExpSlider->value(), std::min(c.fill, 1.0f)) << c.kills;
    // A kill weighs 1 and the other inputs are 0, so the stored XP equals the kills.
    EXPECT_EQ(Local().GetXP(), c.kills);
  }
  EXPECT_EQ(bar.Icon_UserRank->sprite().name, "ClassesImage/Rank_17");

  // Each input with its weight (stat levels 10, an MVP 50, a chest 5, a level-up 2 x grade x level).
  NoProgress();
  // Both indices are 0-based: grade 6 and level 9 count as 7 and 10, so one level-up is worth 2 x
  // 7 x 10 = 140.
  Local().SetItemLevelUpCount(6, 9, 1);
  bar.SetView();
  EXPECT_EQ(Local().GetXP(), 140) << "grade 6, level 9: 70 times the level-up weight";
  root->gameLocalDataManager->SetUpgradeLevel(6, 50);  // index 6 does not count
  root->gameLocalDataManager->SetUpgradeLevel(2, 3);
  Local().SetMVPCount(2);
  Local().SetChestOpenCount(4);
  Local().SetKillCount(7);
  bar.SetView();
  // Three stat levels give 30, two MVPs 100, four chests 20 and seven kills 7, which makes 297
  // with the 140 from before. The 50 levels at index 6 would have added 500.
  EXPECT_EQ(Local().GetXP(), 140 + 30 + 100 + 20 + 7);

  // Counters near the 32-bit limit: the sum is clamped, never wrapped.
  Local().SetChestOpenCount(INT_MAX);
  // Chests weigh 5, so this sum is about six times the 32-bit limit and has to be added up in a
  // wider type before it is clamped.
  Local().SetKillCount(INT_MAX);
  bar.SetView();
  EXPECT_EQ(Local().GetXP(), INT_MAX);
  // The level is capped as well: uncapped, the triangle would put this many points at a level in
  // the thousands.
  EXPECT_EQ(bar.LevelText->text(), "LV. 101");
}

TEST_F(MenuPanels, ALevelRiseSendsTheLevelOnceAndAResetStoresALowerOneUnsent) {
  UserExp& bar = *main->userExp;
  UserDatasManager& sync = *root->userDatasManager;
  NoProgress();
  // The reset lets the following SetView store level 0 even if startup had left a higher one.
  Seam<UserExpLinks>().Reset();  // through the seam other screens use
  Seam<UserExpLinks>().SetView();
  EXPECT_EQ(Local().GetLevel(), 0);
  // Startup may already have sent something, so the checks below compare against this count and
  // not against 0.
  const int before = sync.SentCount();
  Local().SetKillCount(150);
  bar.SetView();
  EXPECT_EQ(Local().GetLevel(), 1);
  EXPECT_EQ(sync.SentCount(), before + 1) << "the rise is sent";
  bar.SetView();
  // 150 and 160 points both lie in level 1, which runs from 101 to 300, so neither of these views
  // is a rise.
  Local().SetKillCount(160);
  bar.SetView();
  EXPECT_EQ(sync.SentCount(), before + 1) << "the same level is not sent again";
  Local().SetKillCount(0);
  bar.SetView();
  EXPECT_EQ(Local().GetLevel(), 1) << "the bar never lowers its level by itself";
  // Lifts the rule for the next view only as far as storing goes: the lower level is written, but
  // just a rise is sent.
  bar.Reset();
  bar.SetView();
  EXPECT_EQ(Local().GetLevel(), 0) << "after a reset the lower level is stored";
  EXPECT_EQ(sync.SentCount(), before + 1) << "and not sent";
}

TEST_F(MenuPanels, TheNickNamePopupOpensForPlaceholdersAndAnswersEachReply) {
  Main_SetNickName& popup = *main->main_SetNickName;
  // Show leaves the popup shut for a chosen name but is not shown to close an open one, so the
  // cases must start from a closed popup.
  popup.Hide();
  const int uid = root->instantDeviceID->GetUniqueID();
  struct Case {
    std::string name;
    bool opens;
  };
  // The name with uid + 1 looks like a default, but it is not this player's own, so the popup
  // leaves it alone.
  const Case cases[] = {{"Guest", true},
                        {"User_" + std::to_string(uid), true},
                        {"User_" + std::to_string(uid + 1), false},
                        {"Ann", false}};
  for (const Case& c : cases) {
    root->instantDeviceID->SetNickName(c.name);
    popup.Show();
    EXPECT_EQ(popup.IsOpen(), c.opens) << c.name;
    if (c.opens) {
      EXPECT_EQ(popup.InputField_SetNickName->text(), c.name);
    }
    // Shuts the popup for the next case by its object, whatever Show did with it.
    popup.gameObject()->SetActive(false);
  }

  root->instantDeviceID->SetNickName("Guest");
  popup.Show();
  popup.InputField_SetNickName->SetTextWithoutNotify("Ann 한글!");
  // The click filters the text and writes the result back into the field, so the player sees the
  // name that goes out: the space and the mark are gone.
  popup.Click_OK();
  EXPECT_EQ(popup.InputField_SetNickName->text(), "Ann한글") << "what was sent";
  // The replies are handed in directly, as the game runs offline. Pass shows the warning and
  // restores the old name; AlreadyUser swaps the warning for the duplicate notice. Neither changes
  // the current name.
  popup.Protocol_RegistNickName_Complete(RC::Pass, "");
  EXPECT_TRUE(popup.Text_WarningPhrase->activeSelf());
  EXPECT_EQ(popup.InputField_SetNickName->text(), "Guest") << "the old name offered again";
  popup.Protocol_RegistNickName_Complete(RC::AlreadyUser, "");
  EXPECT_FALSE(popup.Text_WarningPhrase->activeSelf());
  EXPECT_TRUE(popup.Text_DuplicateNickname->activeSelf());
  EXPECT_EQ(CurrentNickName(), "Guest");

  int reconnects = 0;
  Seam<MenuLinks>().reConnectChat = [&reconnects] { ++reconnects; };
  popup.InputField_SetNickName->SetTextWithoutNotify("Ann");
  popup.Click_OK();
  // Success does four things: it closes the popup, takes over the name, copies it into the
  // settings page's field and reconnects the chat once.
  popup.Protocol_RegistNickName_Complete(RC::Success, R"({"NickName":"Ann"})");
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(CurrentNickName(), "Ann");
  EXPECT_EQ(popup.InputField_SetNickName_Out->text(), "Ann");
  EXPECT_EQ(reconnects, 1);
  // The callback captures a local counter by reference, so it must not outlive this test.
  Seam<MenuLinks>().reConnectChat = nullptr;
}

TEST_F(MenuPanels, TheSettingsFieldSendsOnlyAChangedNameOfLettersAndDigits) {
  main->main_Bottom_Panel->Click_BottomButton_4();
  Frames(1);
  eng::GameObject* obj = main->main_Bottom_Panel->main_Settings_Out_Panel->gameObject();
  // The text field and the class that handles its edits are two components of the same object.
  auto* field = obj->transform().Find("InputField_SetNickName")->gameObject()->GetComponent<eng::InputField>();
  auto* entry = field->gameObject()->GetComponent<InputField_SetNickName>();
  root->instantDeviceID->SetNickName("Ann");
  struct Case {
    const char* typed;
    const char* shown;  // after the edit ends
  };
  // Refused or unchanged input shows the current name again; a sent one stays as typed.
  const Case cases[] = {{"Ann", "Ann"}, {"Ann_1", "Ann"}, {"한글", "Ann"}, {"", "Ann"}, {"Abcdefghijk", "Abcdefghijk"}};
  for (const Case& c : cases) {
    field->SetTextWithoutNotify(c.typed);
    entry->EndEdit();
    EXPECT_EQ(field->text(), c.shown) << c.typed;
  }
  // The current name follows the server's reply, not the field, which still shows 11 letters. A
  // Pass reply afterwards leaves it as it is.
  entry->Protocol_RegistNickName_Complete(RC::Success, R"({"NickName":"Abcdefghi"})");
  EXPECT_EQ(CurrentNickName(), "Abcdefghi") << "the 9 letters that were sent";
  entry->Protocol_RegistNickName_Complete(RC::Pass, "");
  EXPECT_EQ(CurrentNickName(), "Abcdefghi");
}

TEST_F(MenuPanels, OfflineTheRankPanelShowsTheCachedListsAndNoRankWithoutAnOwnRow) {
  Main_Rank_Panel& panel = *main->main_Rank_Panel;
  // No cache: both tabs empty.
  panel.Show();
  EXPECT_TRUE(panel.IsOpen());
  EXPECT_TRUE(panel.rankDataList.empty());
  panel.Click_Frame();
  EXPECT_TRUE(panel.frameDataList.empty());
  EXPECT_FALSE(panel.ScrollView_Fame->gameObject()->activeSelf());
  panel.Click_Close();

  // The panel reads these two entries when it has no live reply. They are written while it is
  // closed, and showing it again loads them.
  Local().SetData(Main_Rank_Panel::kRankKey,
                  R"({"TopRankList":[{"Rank":1,"BestScore":120,"BestKill":3,"NickName":"Ann"},)"
                  R"({"Rank":2,"BestScore":80,"BestKill":1,"NickName":"Ben"}]})");
  Local().SetData(Main_Rank_Panel::kFameKey,
                  R"({"HallofFameList":[{"Rank":1,"BestScore":120,"BestKill":3,"NickName":"Ann",)"
                  R"("AchievementDate":"2025-03-05 10:00:00"}]})");
  panel.Show();
  Frames(1);
  ASSERT_EQ(panel.rankDataList.size(), 2u);
  EXPECT_EQ(panel.rankDataList[1].NickName, "Ben");
  // The cached reply holds other players' rows only, so the no-rank text takes the place of the
  // player's own rank.
  EXPECT_TRUE(panel.textNorank->activeSelf()) << "the reply has no own row";
  EXPECT_FALSE(panel.textMyRank->gameObject()->activeSelf());
  auto* second = dynamic_cast<RankItem*>(panel.ScrollView_Rank->cellAt(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Text_nickName->text(), "Ben");
  EXPECT_EQ(second->Text_score->text(), "80");
  EXPECT_FALSE(second->Frame->activeSelf());

  panel.Click_Frame();
  Frames(1);
  ASSERT_EQ(panel.frameDataList.size(), 1u);
  auto* fame = dynamic_cast<RankItem*>(panel.ScrollView_Fame->cellAt(0));
  ASSERT_NE(fame, nullptr);
  // The stored time stamp is cut to its date and shown in the month-first order.
  EXPECT_EQ(fame->Text_week->text(), "3/5/2025");
  EXPECT_EQ(fame->Var_UserID->text(), "Ann");
  EXPECT_EQ(fame->Var_Kill->text(), "3");
  // The kill count is filled in although its object is hidden, so the text alone does not tell
  // what the player sees.
  EXPECT_FALSE(fame->Var_Kill->gameObject()->activeSelf());

  // An own row shows the player's own name, not the record's.
  root->instantDeviceID->SetNickName("Me");
  // The record carries another name on purpose of the check: rank 4 and score 900 come from it,
  // while the name must come from the device's own nickname.
  root->rankingManager->SetMyRank(4, 900, "Someone");
  panel.Click_Rank();
  EXPECT_FALSE(panel.textNorank->activeSelf());
  EXPECT_EQ(panel.textMyRank->text(), "4");
  EXPECT_EQ(panel.textMyScore->text(), "900");
  EXPECT_EQ(panel.textMyNickName->text(), "Me");

  // The back key closes the panel.
  eng::Input::Scripted().PressBack();
  Frames(3);
  EXPECT_FALSE(panel.IsOpen());
}

TEST_F(MenuPanels, SwitchesLanguageButtonsAndCounters) {
  GameSettingManager& switches = *root->gameSettingManager;
  main->main_Bottom_Panel->Click_BottomButton_4();
  Frames(1);
  eng::Transform& page = main->main_Bottom_Panel->main_Settings_Out_Panel->gameObject()->transform();
  auto* music = page.Find("Button_BGM")->gameObject()->GetComponent<Button_BGM>();
  root->gameSoundManager->PlayBGM();
  // Drops the start of the music from the history, so it holds only what the click causes.
  eng::AudioCues::ClearHistory();
  // Click_On is the press on the switch while it is on, so it turns the music off; Click_Off does
  // the reverse and brings the lobby track back.
  music->Click_On();
  EXPECT_FALSE(switches.IsBGM);
  std::vector<std::string> heard;
  for (const auto& e : eng::AudioCues::History())
    heard.push_back((e.kind == eng::AudioEvent::Kind::Play ? "play " : "stop ") + e.name);
  // Both tracks are stopped whichever is playing, and no click sound is played with them.
  EXPECT_EQ(heard, (std::vector<std::string>{"stop BGM_Lobby", "stop BGM_Ingame"})) << "no click";
  EXPECT_TRUE(music->Button_Sound_Off->activeSelf());
  music->Click_Off();
  EXPECT_TRUE(switches.IsBGM);
  EXPECT_TRUE(eng::AudioCues::IsPlaying("BGM_Lobby"));

  // One of the two outside-page buttons, by the language.
  for (auto [language, korean] : {std::pair{SystemLanguage::Korean, true}, std::pair{SystemLanguage::English, false}}) {
    root->localizationDataManager->language = language;
    // The page chooses its button when it is shown, so a new language takes effect only after
    // closing and opening it.
    main->main_Bottom_Panel->main_Settings_Out_Panel->Hide();
    main->main_Bottom_Panel->main_Settings_Out_Panel->Show();
    EXPECT_EQ(page.Find("Button_NaverCafe")->gameObject()->activeSelf(), korean);
    EXPECT_EQ(page.Find("Button_SendFacebook")->gameObject()->activeSelf(), !korean);
  }
  MenuOutsideButtons::NaverCafe();
  EXPECT_EQ(plat::Shell::LastOpenedURL(), eng::Settings::instance().get("links.community_page"));
  MenuOutsideButtons::Rate();
  EXPECT_EQ(plat::Shell::LastOpenedURL(), root->staticSet->OpenURLStore.value());

  Local().SetCoin(1234.5);
  for (eng::Component* c :
       {static_cast<eng::Component*>(main->text_Diamond.get()), static_cast<eng::Component*>(main->text_Gold.get())}) {
    // Switching the objects off and on makes the counters read the stored amount again.
    c->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
  }
  EXPECT_EQ(main->text_Diamond->rubyText->text(), "1234.5");
  // The jewel text shows 1234.5 as it is, while the gold text rounds to a whole number and groups
  // the thousands: 1234.5 becomes 1,235.
  EXPECT_EQ(main->text_Gold->gameObject()->GetComponent<eng::Label>()->text(), "1,235");

  // With no rank record the text depends on the local best score alone: 0 leaves it empty, and 42
  // gives "Best 42".
  root->rankingManager->rankData.reset();
  Local().SetBestScore(0);
  main->text_Best->Refresh();
  EXPECT_EQ(main->text_Best->bestText->text(), "");
  Local().SetBestScore(42);
  main->text_Best->Refresh();
  EXPECT_EQ(main->text_Best->bestText->text(), "Best 42");

  // The picture button opens the picture popup (type 82).
  MenuOutsideButtons::SelectImage();
  UIPopUp* picture = main->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Main_Sel_Picture);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsOpen());
  picture->Hide();

  main->main_Settings_Panel->Show();
  root->instantDeviceID->SetNickName("Ann");
  main->main_Settings_Panel->SetUserID();
  EXPECT_EQ(main->main_Settings_Panel->Text_Id->text(), "ID : Ann");
}

TEST_F(MenuPanels, TheStageListOpensTheReachedStagesAndStartsOne) {
  // Stages are grouped in threes and a short last row is filled with -1. Seven stages give 4, 5, 6
  // in the second row and 7, -1, -1 in the third.
  EXPECT_EQ(StageRows({1, 2, 3, 4, 5, 6, 7}).size(), 3u);
  const auto rows = StageRows({1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(rows[1].Stage_A, 4);
  EXPECT_EQ(rows[1].Stage_C, 6);
  EXPECT_EQ(rows[2].Stage_A, 7);
  EXPECT_EQ(rows[2].Stage_B, -1);
  EXPECT_EQ(rows[2].Stage_C, -1);
  EXPECT_TRUE(StageRows({}).empty());

  auto& stages = root->gameBalanceManager->StageBalances;
  stages.clear();
  for (int n = 4; n <= 7; ++n) stages.push_back({n, 10, 5.0f, 4.0f, 8.0f, 100});
  // The list holds stages 4 to 7 in two rows. With level 5 reached, 4 and 5 are open, and 6 and 7
  // are closed.
  root->gameLocalDataManager->CurrentLevel = 5;
  GamePlay* battle = GamePlay::Instance();
  battle->gameStartManager->CurrentGameStartType = GameStartManager::GameStartType::Offline;
  Main_Stage_Panel& panel = *main->main_Stage_Panel;
  panel.Show();
  Frames(1);
  ASSERT_EQ(panel.stageList.size(), 2u);
  // A row short of three stages has no buttons for the missing ones.
  auto* last = dynamic_cast<StageItem*>(panel.ScrollView->cellAt(1));
  ASSERT_NE(last, nullptr);
  // Stage 7 exists but is not reached, so it shows the closed button; the two -1 slots show
  // neither button.
  EXPECT_TRUE(last->Button_Close[0]->activeSelf());
  for (int i : {1, 2}) {
    EXPECT_FALSE(last->Button_Open[i]->activeSelf());
    EXPECT_FALSE(last->Button_Close[i]->activeSelf());
  }
  auto* cell = dynamic_cast<StageItem*>(panel.ScrollView->cellAt(0));
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->Button_Open[0]->activeSelf());
  EXPECT_TRUE(cell->Button_Open[1]->activeSelf());
  EXPECT_FALSE(cell->Button_Open[2]->activeSelf());
  EXPECT_TRUE(cell->Button_Close[2]->activeSelf());
  EXPECT_EQ(cell->Button_Close_Text[2]->text(), "6");

  // A value that no button here would set, so an unwanted change by the closed stage shows up.
  battle->gamePlayManager->PlayLevel = 1;
  cell->Click_Item_C();
  EXPECT_TRUE(panel.IsOpen()) << "a closed stage only clicks";
  EXPECT_EQ(battle->gamePlayManager->PlayLevel.value(), 1);
  // The second slot of the first row is stage 5, which is open: the panel closes and the play
  // level becomes 5.
  cell->Click_Item_B();
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_EQ(battle->gamePlayManager->PlayLevel.value(), 5);
  Frames(10);
  EXPECT_FALSE(main->Main_UI->activeSelf()) << "the match started and the menu gave way";
}

TEST_F(MenuPanels, SelectingACharacterMarksItsItemAndShowsItsRecords) {
  Main_Character_Panel& panel = *main->main_Character_Panel;
  panel.Show();
  // Joins the items' states in the order of the list, so one comparison shows both that the chosen
  // item is in and that the others are out.
  auto states = [&] {
    std::string s;
    for (const auto& child : panel.ScrollContent->children()) s += child->GetComponent<CharacterItemFsm>()->state + ",";
    return s;
  };
  panel.SelectCharacter(10100);
  EXPECT_EQ(states(), "out,in,out,");
  EXPECT_TRUE(panel.StatusImg_10100->activeSelf());
  EXPECT_FALSE(panel.StatusImg_10000->activeSelf());
  EXPECT_FALSE(panel.StatusImg_10200->activeSelf());
  // The comment is set through its localization key, which ends in the character's id, and the
  // visible text follows from that key.
  EXPECT_EQ(panel.Text_Comment->gameObject()->GetComponent<LocalizationItem>()->key, "Character_Comment_10100");
  EXPECT_EQ(panel.Text_Comment->text(), "Hits hard, breaks easily.");
  EXPECT_EQ(panel.Var_Attack->text(), "14");

  // An id that no item has: every item goes out and the record text is emptied, while the images
  // keep the last valid choice, 10100.
  panel.SelectCharacter(777);
  EXPECT_EQ(states(), "out,out,out,");
  EXPECT_EQ(panel.Var_Attack->text(), "") << "no records, nothing shown";
  EXPECT_TRUE(panel.StatusImg_10100->activeSelf()) << "the images stay as they were";
  panel.Hide();
  EXPECT_FALSE(panel.IsOpen());
}

}  // namespace

// Login, account creation, the version check and the failed-login paths, from the start-up of the
// game against the local backend.
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "engine/input/ScriptedInput.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "game/backend/UserDatasManager.h"
#include "game/backend/VersionChecker.h"
#include "game/battle/world/Result_Panel.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/panels/NickNameEntry.h"
#include "game/menu/rewards/IdleGold.h"

using namespace logintest;
using RC = DefineType::ResponseCode;
using PopUpType = UIPopUpManager::PopUpType;

namespace {
using Names = std::vector<std::string>;
}

// Both starts share one Folder, so the second finds what the first stored. That is what separates
// creating an account from merely logging in.
TEST_F(AccountTest, FirstRunCreatesThenLogsInAndLaterRunsLogInThenCheckTheVersion) {
  Folder device;
  StartGame(device);
  // The first run shows the long-loading text until the login has been applied.
  EXPECT_TRUE(Root()->txSceneManager->LongLoadingTextShown());
  EXPECT_TRUE(Root()->loginManager->WaitingFirstLogin());
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  // Kinds keeps the order of arrival, so the comparison also proves that creation comes before the
  // login and that a first run sends no version check.
  EXPECT_EQ(Kinds(), (Names{"Create_v1", "Login_v4"}));
  EXPECT_FALSE(Root()->txSceneManager->LongLoadingTextShown());
  EXPECT_FALSE(Root()->loginManager->WaitingFirstLogin());
  const int uid = Root()->instantDeviceID->GetUniqueID();
  EXPECT_GT(uid, 0);
  EXPECT_EQ(Root()->instantDeviceID->GetNickName(), "Guest");
  // The fallback passed here is 1, so reading 0 shows the key was really written; a missing key
  // would fail the check.
  EXPECT_EQ(Local().storage().prefs().getInt(LoginManager::kFirstLoginPref, 1), 0);
  EXPECT_EQ(Local().GetUserDatas("Ticket").value_or(""), "[]");
  EXPECT_TRUE(reports.empty());

  // The game is stopped before the record is cleared, so the old engine cannot add a request to
  // the list the second run is judged by.
  StopGame();
  backend->ClearReceived();
  StartGame(device);
  EXPECT_FALSE(Root()->txSceneManager->LongLoadingTextShown());
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Kinds(), (Names{"Login_v4", "VersionCheck_v1"}));
  // The id comes back unchanged from the device's folder; a second account would also have shown
  // up as a Create_v1 above.
  EXPECT_EQ(Root()->instantDeviceID->GetUniqueID(), uid);
  // The backend knows this version: nothing to show.
  auto* checker = Root()->gameVersionChecker.get();
  EXPECT_FALSE(checker->VersionCheck->activeSelf());
  EXPECT_FALSE(checker->Main_NewUpdate_Panel->activeSelf());
  EXPECT_FALSE(checker->Main_NewUpdateAvailable_Panel->activeSelf());
}

TEST_F(AccountTest, LoginReplyWithNewerDataSetsInstallsThem) {
  // Server state is set before StartGame because the start-up itself sends the login. ValueData is
  // a JSON text inside JSON: the raw string keeps the backslashes for the parser, so the stored
  // value reads ["1","2"].
  backend->SetServerState("BalanceData",
                          R"({"BalanceDataVersion":7,"BalanceDataList":[{"KeyData":"vs10_Time","ValueData":"420"},)"
                          R"({"KeyData":"Test_NewKey","ValueData":"[\"1\",\"2\"]"}]})");
  backend->SetServerState("LocalizationData",
                          R"({"LocalizationDataVersion":4,"LocalizationDataList":[{"Localization_Key":"Test_Hello",)"
                          R"("Language":"English","Localization_Data":"Hello there"}]})");
  Folder device;
  StartGame(device);
  StaticSet& set = *Root()->staticSet;
  // StartGame returns once the menu has started, before the login reply has been applied, so these
  // lines still see version 1 and 300 seconds' worth of vs10_Time as 300. LoggedIn then runs the
  // frames that bring 7 and 420.
  EXPECT_EQ(set.BalanceDataVersion.value(), 1);
  EXPECT_EQ(Root()->gameBalanceManager->vs10_Time, 300);
  ASSERT_TRUE(LoggedIn());
  EXPECT_EQ(set.BalanceDataVersion.value(), 7);
  EXPECT_EQ(Root()->balanceDataManager->GetData("Test_NewKey").value_or(""), "[\"1\",\"2\"]");
  // The typed cache was reloaded from the new set; keys the set lacks keep their values.
  EXPECT_EQ(Root()->gameBalanceManager->vs10_Time, 420);
  EXPECT_EQ(Root()->balanceDataManager->GetData("AI_Level").value_or(""), "1.2");
  EXPECT_EQ(set.LocalizationDataVersion.value(), 4);
  auto hello = Root()->localizationDataManager->GetData("English", "Test_Hello");
  ASSERT_TRUE(hello.has_value());
  EXPECT_EQ(hello->Localization_Data, "Hello there");

  // The next login reports the installed versions and gets no set back.
  StopGame();
  backend->ClearReceived();
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  // The record was cleared and a later run sends its login first, so entry 0 is the login.
  // LoggedIn is enough here, since an applied login must already have been received.
  auto login = eng::json::read<Tovix::REQ_Login>(backend->Received().at(0).record);
  EXPECT_EQ(login.BalanceDataVersion, 7);
  EXPECT_EQ(login.LocalizationDataVersion, 4);
  EXPECT_EQ(Root()->staticSet->BalanceDataVersion.value(), 7);
}

TEST_F(AccountTest, VersionCheckShowsForcedUpdateEveryTimeAndTheOfferOncePerDay) {
  Folder device;
  // This start uses up the first run, which sends no version check; each case below is then a
  // later run that does send one.
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  // The cases are built relative to the game's own version code, so they hold whatever that code
  // is.
  const int code = Root()->staticSet->AppVersionCode;

  struct Case {
    const char* what;
    int latest, minimum;
    eng::Ticks at;
    bool forced, offered;
  };
  const eng::Ticks day = eng::ticks::kPerDay;
  // The rows depend on their order, because they share one device that remembers the last offer. A
  // minimum above the game's code forces the update, while 0 never does. Version code + 3 is
  // offered at kNow and not again 1000 ticks (0.1 ms) later; code + 4 is offered that same day as
  // another version, and once more a day later.
  const Case cases[] = {
      {"forced", code + 5, code + 5, kNow, true, false},
      {"forced again the same day", code + 5, code + 5, kNow, true, false},
      {"offer", code + 3, 0, kNow, false, true},
      {"offer again the same day", code + 3, 0, kNow + 1000, false, false},
      {"offer of another version", code + 4, 0, kNow + 2000, false, true},
      {"offer the next day", code + 4, 0, kNow + day, false, true},
      {"nothing newer", code, 0, kNow + 2 * day, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The game and the backend read the same fake clock, so both see the case's date. It has to be
    // set before the start that runs the check.
    clock->SetUtcNow(c.at);
    backend->SetServerState("AppVersion.Latest", std::to_string(c.latest));
    backend->SetServerState("AppVersion.Minimum", std::to_string(c.minimum));
    StartGame(device);
    ASSERT_TRUE(LoggedIn());
    // LoggedIn only covers the login; the version check follows it, so the panels can be judged
    // only once the queue is empty.
    ASSERT_TRUE(Settle());
    auto* checker = Root()->gameVersionChecker.get();
    // VersionCheck is shown with either panel, so it must be active in both the forced and the
    // offered cases.
    EXPECT_EQ(checker->VersionCheck->activeSelf(), c.forced || c.offered);
    EXPECT_EQ(checker->Main_NewUpdate_Panel->activeSelf(), c.forced);
    EXPECT_EQ(checker->Main_NewUpdateAvailable_Panel->activeSelf(), c.offered);
  }
}

TEST_F(AccountTest, VersionReplyRules) {
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  auto* checker = Root()->gameVersionChecker.get();
  struct Case {
    RC code;
    const char* json;
    bool shown;
  };
  // Each of the first three rows differs from the last in one point: no update, another update
  // type, or a code other than Success. The row that shows the panel stays last, because the loop
  // never hides it and a later row expecting false would fail.
  const Case cases[] = {
      {RC::Success, R"({"IsUpdate":false,"AppVersion":999,"UpdateType":2})", false},
      {RC::Success, R"({"IsUpdate":true,"AppVersion":999,"UpdateType":3})", false},
      {RC::Pass, R"({"IsUpdate":true,"AppVersion":999,"UpdateType":2})", false},
      {RC::Success, R"({"IsUpdate":true,"AppVersion":999,"UpdateType":2})", true},
  };
  for (const Case& c : cases) {
    // The reply handler is called directly, so code and JSON can be combined freely without a
    // request to the backend.
    checker->Protocol_VersionCheck_Complete(c.code, c.json);
    EXPECT_EQ(checker->Main_NewUpdate_Panel->activeSelf(), c.shown) << c.json;
  }
}

TEST_F(AccountTest, FailedFirstLoginShowsTheLoginErrorInsteadOfTheLoadingText) {
  // Only Login_v4 is intercepted, so the account is still created by the backend's normal rules
  // and the failure falls on the login alone.
  Intercept("Login_v4", [] { return ReplyWith(RC::NotFindUser, "{}"); });
  Folder device;
  StartGame(device);
  ASSERT_TRUE(RunUntil([this] { return PopUpOpen(PopUpType::Main_LoginError); })) << StartupTrace::Dump();
  EXPECT_FALSE(Root()->txSceneManager->LongLoadingTextShown());
  EXPECT_TRUE(Reported("DefineType.ResponseCode.NotFindUser"));
  EXPECT_EQ(Root()->loginManager->LoginCount(), 0);
}

TEST_F(AccountTest, BannedFirstLoginShowsTheBanNotice) {
  Intercept("Login_v4", [] { return ReplyWith(RC::BanMember, "{}"); });
  Folder device;
  StartGame(device);
  ASSERT_TRUE(RunUntil([this] { return PopUpOpen(PopUpType::Main_BanUser); }));
  EXPECT_FALSE(Root()->txSceneManager->LongLoadingTextShown());
  // A ban has a popup of its own; the general login error must not open along with it.
  EXPECT_FALSE(PopUpOpen(PopUpType::Main_LoginError));
  EXPECT_TRUE(Reported("DefineType.ResponseCode.BanMember"));
}

TEST_F(AccountTest, FirstRunWithoutBackendTakesTheLoadingTextDown) {
  // The settings still name the port, but nothing answers there. StartGame can still pass, since
  // it waits for the menu to start and not for a login.
  server->Stop();
  Folder device;
  StartGame(device);
  ASSERT_TRUE(RunUntil([this] { return Root()->networkManager->ContinueErrorCount() > 0; }));
  // The error count and the text are waited for separately, as the text may go down some frames
  // after the failure is counted.
  ASSERT_TRUE(RunUntil([this] { return !Root()->txSceneManager->LongLoadingTextShown(); }));
  EXPECT_TRUE(StartupTrace::Has("network lost: "));
  // The first login is still owed: losing the connection takes the text away but does not count as
  // having logged in.
  EXPECT_TRUE(Root()->loginManager->WaitingFirstLogin());
}

// A reply that cannot be read, names an unknown category or breaks the cipher leaves every stored
// category as it was.
TEST_F(AccountTest, BadLoginRepliesAreReportedAndChangeNoStoredCategory) {
  struct Case {
    const char* what;
    std::function<localbackend::HttpAnswer()> answer;
    const char* report;  // in the account managers' reports; empty: the transport's failure
  };
  // The valid Goods entry stands before the bad key 42 on purpose. If categories were stored one
  // by one, 99999 coins would be saved before the error was met, and the coin check below would
  // catch it.
  const std::string unknownCategory =
      R"({"UserInfoData":{"UniqueID":1,"NickName":"X"},"UserDatasJSON":[{"key":"Goods","dataJSON":"[\"99999\",\"9\"]"},)"
      R"({"key":42,"dataJSON":"[]"}],"PeriodInAppItemList":[]})";
  const std::string unknownName =
      R"({"UserInfoData":{"UniqueID":1,"NickName":"X"},"UserDatasJSON":[{"key":"Goods","dataJSON":"[\"99999\",\"9\"]"},)"
      R"({"key":"Wallet","dataJSON":"[]"}]})";
  // Here a valid Clan entry precedes the unreadable Goods, so a partly applied reply would show as
  // clan id 5 instead of 0.
  const std::string badGoods =
      R"({"UserInfoData":{"UniqueID":1,"NickName":"X"},"UserDatasJSON":[{"key":"Clan","dataJSON":"[\"5\",\"Other\"]"},)"
      R"({"key":"Goods","dataJSON":"[\"lots\",\"9\"]"}]})";
  const Case cases[] = {
      {"unknown category number", [=] { return ReplyWith(RC::Success, unknownCategory); }, "unknown category 42"},
      {"unknown category name", [=] { return ReplyWith(RC::Success, unknownName); }, "Wallet"},
      {"unreadable category", [=] { return ReplyWith(RC::Success, badGoods); }, "the coins are not a number"},
      {"truncated body",
       [=] {
         auto full = ReplyWith(RC::Success, unknownCategory);
         full.body.resize(full.body.size() / 2);
         return full;
       },
       ""},
      {"not Base64",
       [] {
         // Status 200 makes the HTTP exchange itself succeed, so only the decoding of the body can
         // fail.
         return localbackend::HttpAnswer{200, "%%% not base64 %%%"};
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reports left from the previous case would end the wait below at once and could satisfy the
    // wrong check.
    reports.clear();
    StartupTrace::Clear();
    Folder device;
    StartGame(device);
    ASSERT_TRUE(LoggedIn());
    // 321 differs from the 99999 in the bad replies, so an overwrite is visible. Settle then lets
    // pending requests finish before the snapshots are taken.
    Local().SetCoin(321);
    Root()->userDatasManager->Update_FreeGold();
    ASSERT_TRUE(Settle());
    const auto goods = Local().GetUserDatas("Goods");
    const auto clan = Local().GetUserDatas("Clan");
    const int uid = Root()->instantDeviceID->GetUniqueID();
    ASSERT_TRUE(goods.has_value());

    // The bad answer is installed only after a good login, so there are stored categories to
    // protect when the same device starts again.
    Intercept("Login_v4", c.answer);
    StartGame(device);
    // A refused reply shows up either as a report or as a transport error, so the wait ends on
    // whichever comes.
    ASSERT_TRUE(RunUntil([this] { return !reports.empty() || Root()->networkManager->ContinueErrorCount() > 0; }))
        << StartupTrace::Dump();
    if (*c.report) {
      EXPECT_TRUE(Reported(c.report)) << (reports.empty() ? "" : reports.back().message);
    } else {
      EXPECT_TRUE(StartupTrace::Has("network lost: UnreadableReply")) << StartupTrace::Dump();
    }
    // StartGame built a new login manager, so the earlier good login is not in this count.
    EXPECT_EQ(Root()->loginManager->LoginCount(), 0);
    EXPECT_EQ(Local().GetCoin(), 321);
    EXPECT_EQ(Local().GetJewel(), 0);
    EXPECT_EQ(Local().GetUserDatas("Goods"), goods);
    EXPECT_EQ(Local().GetUserDatas("Clan"), clan);
    EXPECT_EQ(Local().GetClanID(), 0);
    EXPECT_EQ(Root()->instantDeviceID->GetUniqueID(), uid);
    // Without this the next case's fresh device would get the bad reply on its first login and
    // never reach its stored state.
    backend->SetInterceptor(nullptr);
  }
}

// The lost-connection popup still open when its match is over: the player closes it at the menu
// with the back key, and no second game over runs (no result panel, the coins stay).
TEST_F(AccountTest, TheLostConnectionPopupClosedAtTheMenuRunsNoGameOver) {
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  Main* menu = Main::Instance();
  ASSERT_TRUE(menu && menu->uiPopUpManager && menu->result_Panel && menu->main_SetNickName && menu->idleGameManager);
  // The menu's idle gold is banked and stopped first: only a game over could change the coins.
  menu->idleGameManager->SaveLocalCoin();
  menu->idleGameManager->Idle_End();
  const double coins = Local().GetCoin();
  // The first login opened the nickname popup, which the back key closes first.
  ASSERT_TRUE(menu->main_SetNickName->IsOpen());
  eng::Input::Scripted().PressBack();
  ASSERT_TRUE(RunUntil([menu] { return !menu->main_SetNickName->IsOpen(); }));
  ASSERT_TRUE(Settle());  // the key is up again and the placeholder's refusal is in
  menu->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_ServerError_Kill);
  ASSERT_TRUE(PopUpOpen(UIPopUpManager::PopUpType::Main_ServerError_Kill));
  eng::Input::Scripted().PressBack();
  ASSERT_TRUE(RunUntil([this] { return !PopUpOpen(UIPopUpManager::PopUpType::Main_ServerError_Kill); }));
  // 240 frames of 1/60 s are 4 seconds of game time, run without real pauses.
  for (int i = 0; i < 240; ++i) engine->RunFrames(1, 1.0 / 60);  // past the game over's delay
  EXPECT_FALSE(menu->result_Panel->gameObject()->activeSelf());
  EXPECT_EQ(Local().GetCoin(), coins);
}

// The menu rewards in the running game (the whole start-up against the local backend in this
// process, on a fake clock): the login windows and their countdown, the free chest's states, the
// offline and idle gold, the reward popups, attendance and gift mail.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "AccountFixture.h"
#include "engine/core/Settings.h"
#include "engine/input/ScriptedInput.h"
#include "engine/pool/Pool.h"
#include "engine/text/Number.h"
#include "engine/timing/Clock.h"
#include "engine/timing/FileClock.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/match/MatchLinks.h"
#include "game/menu/BackButtonManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/rewards/DailyReward.h"
#include "game/menu/rewards/FreeBox.h"
#include "game/menu/rewards/GameOutManager.h"
#include "game/menu/rewards/GiftMail.h"
#include "game/menu/rewards/IdleGold.h"
#include "game/menu/rewards/LoginReward.h"
#include "game/menu/rewards/RewardCommon.h"
#include "game/menu/rewards/RewardPopups.h"
#include "support/TempDir.h"

namespace {

using PopUpType = UIPopUpManager::PopUpType;
using RC = DefineType::ResponseCode;
constexpr eng::Ticks kHour = eng::ticks::kPerHour;
constexpr eng::Ticks kMinute = eng::ticks::kPerMinute;
constexpr eng::Ticks kSecond = eng::ticks::kPerSecond;

eng::Ticks At(int y, int mo, int d, int h, int mi = 0, int s = 0) {
  return eng::DateTime::FromCivil(y, mo, d, h, mi, s);
}

TEST(RewardTexts, CountdownsAndAmounts) {
  // Hours are not wrapped into days, so 25 hours stay 25:00:00, and a time already past shows as
  // zero instead of a negative.
  const std::pair<eng::Ticks, const char*> countdowns[] = {{25 * kHour, "25:00:00"},
                                                           {9 * kHour + 5 * kMinute + 3 * kSecond, "09:05:03"},
                                                           {12 * kHour, "12:00:00"},
                                                           {59 * kSecond, "00:00:59"},
                                                           {-5, "00:00:00"}};
  for (auto [t, text] : countdowns) EXPECT_EQ(rewards::LongToTime(t), text) << text;
  EXPECT_EQ(rewards::Bold(12345), "<b>12,345</b>");
  EXPECT_EQ(rewards::Bold(2.5), "<b>3</b>") << "no decimals";
}

TEST(RewardTexts, FreeChestStatesAreStrictAtTheirBounds) {
  const eng::Ticks last = At(2024, 3, 5, 6);
  struct Case {
    eng::Ticks after;
    FreeBoxManager::State state;
  };
  // A full period counts as ready. With 240 minutes, one tick short of four hours still waits,
  // four hours exactly is one chest, eight hours is two, and more time adds nothing: 30 hours is
  // still Ready_2.
  const Case cases[] = {
      {4 * kHour - 1, FreeBoxManager::State::Waiting}, {4 * kHour, FreeBoxManager::State::Ready_1},
      {5 * kHour, FreeBoxManager::State::Ready_1},     {8 * kHour - 1, FreeBoxManager::State::Ready_1},
      {8 * kHour, FreeBoxManager::State::Ready_2},     {30 * kHour, FreeBoxManager::State::Ready_2}};
  for (const Case& c : cases)
    EXPECT_EQ(FreeBoxManager::StateAt(last, 240, last + c.after), c.state) << c.after / kMinute << " min";
}

TEST(RewardTexts, TheClockFileMovesAndZonesTheSystemClock) {
  TempDir tmp;
  const std::string file = tmp.str() + "/clock.json";
  eng::FileClock none(file);
  EXPECT_EQ(none.ShiftSeconds(), 0) << "a missing file is no shift";
  ASSERT_TRUE(eng::FileClock::Write(file, 5400, 9 * kHour));
  eng::FileClock clock(file);
  const eng::Ticks system = eng::SystemClock().UtcNow();
  // The two clocks are read one after the other and real time runs on between them, hence a
  // tolerance of two seconds around the shift of an hour and a half.
  EXPECT_NEAR(eng::DateTime::TotalSeconds(clock.UtcNow() - system), 5400, 2);
  EXPECT_EQ(clock.UtcOffsetAt(system), 9 * kHour);
  ASSERT_TRUE(eng::FileClock::Write(file, 60, eng::FileClock::ParseZone("-03:30")));
  EXPECT_EQ(clock.ShiftSeconds(), 60) << "read again on change";
  EXPECT_EQ(*clock.Zone(), -(3 * kHour + 30 * kMinute));
  // The temporary stream closes at the end of the statement, so the text is on disk before Reload
  // reads it. Unreadable content drops the earlier shift of 60 back to 0.
  std::ofstream(file) << "not json";
  clock.Reload();
  EXPECT_EQ(clock.ShiftSeconds(), 0);
  for (const char* bad : {"+15:00", "0900", "+09:60", "+9:00"}) EXPECT_FALSE(eng::FileClock::ParseZone(bad)) << bad;
}

// The built-in sets hold what the rewards read, in forms they can use.
TEST(RewardTexts, TheBuiltInSetsHoldTheRewardKeysInUsableForms) {
  std::ifstream in(std::string(GRUMBLE_SOURCE_DIR) + "/data/balance.json");
  const eng::json::Json set = eng::json::Json::parse(in);
  std::map<std::string, std::string> v;
  for (const auto& item : set["BalanceDataList"]) v[item["KeyData"]] = item["ValueData"];
  for (const char* key : {"LoginReward_Time", "LoginReward_Gold", "Attendance", "freeChestTime", "OfflineGoldTimeMinut",
                          "Status_4", "Status_13", "freeRewardGold", "movieAdsRewardGold", "movieAdsRewardCash"})
    EXPECT_TRUE(v.count(key)) << key;
  // The countdown assumes the windows in order within the day.
  const Data_TimeLoginRewardTime w = Data_TimeLoginRewardTime::Parse(v["LoginReward_Time"]);
  EXPECT_LE(0, w.Type_A_Start);
  for (int i = 0; i < 3; ++i) EXPECT_LT(w.Start(i), w.End(i)) << i;
  EXPECT_LT(w.Type_A_Start, w.Type_B_Start);
  EXPECT_LT(w.Type_B_Start, w.Type_C_Start);
  EXPECT_LE(w.Type_C_End, 24);
  // More than 28 collected days are never paid, so no more than 28 amounts.
  const auto days = eng::json::read<std::vector<std::string>>(v["Attendance"]);
  EXPECT_GE(days.size(), 1u);
  EXPECT_LE(days.size(), 28u);
  for (const auto& d : days) EXPECT_TRUE(eng::text::ParseInt32(d)) << d;
  // A text that does not parse becomes 0 and fails the same check as a period of zero or less.
  EXPECT_GT(eng::text::ParseDouble(v["freeChestTime"]).value_or(0), 0);
  // The popups' texts in both languages.
  std::ifstream texts(std::string(GRUMBLE_SOURCE_DIR) + "/data/localization.json");
  const eng::json::Json loc = eng::json::Json::parse(texts);
  std::map<std::string, int> languages;
  for (const auto& item : loc["LocalizationDataList"]) {
    const std::string key = item["Localization_Key"];
    if (key == "Mail_RewardGold_Text_Title" || key == "RewardCash_Normal" || key == "RewardCash_Title")
      ++languages[key];
  }
  for (const char* key : {"Mail_RewardGold_Text_Title", "RewardCash_Normal", "RewardCash_Title"})
    EXPECT_EQ(languages[key], 2) << key;
}

// Runs the whole game against the in-process backend. A test calls Start first, except for server
// state that the login itself should find, such as the gift list, which has to be set before it.
// After that, time moves through clock, frames through Frames, and replies through Settle or by
// calling a panel's reply method directly.
class MenuRewards : public logintest::AccountTest {
 protected:
  MenuRewards() { attendance = true; }
  void Start() {
    StartGame(device);
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(Settle());
    main = Main::Instance();
    ASSERT_TRUE(main && main->loginRewardManager && main->freeBoxManager && main->gameOutManager &&
                main->idleGameManager && main->dailyRewardManager);
  }
  void Frames(int n) { engine->RunFrames(n, 1.0 / 60); }
  template <class T>
  T* Popup(PopUpType t) {
    // Looks in the cache and opens nothing: null when the popup has not been made yet or is of
    // another class.
    return dynamic_cast<T*>(main->uiPopUpManager->Cached(t));
  }
  static bool On(const eng::Ref<eng::GameObject>& g) { return g && g->activeSelf(); }
  // Counts over the whole record since the login or the last ClearReceived, so a test either
  // clears first or expects a running total.
  size_t Sent(const std::string& kind) {
    size_t n = 0;
    for (const auto& r : backend->Received()) n += r.kindName == kind;
    return n;
  }
  logintest::Folder device;
  Main* main = nullptr;
};

TEST_F(MenuRewards, LoginWindowsOfferTheOpenWindowOrCountDownToTheNext) {
  Start();
  LocalDataManager& store = Local();
  auto claim = [&](int window, eng::Ticks local) {
    store.SetData(login_reward::kKeyPrefix + std::to_string(window), std::to_string(local));
  };
  auto open = [&] {
    main->loginRewardManager->Click_Button_LoginReward();
    return Popup<Main_LoginReward>(PopUpType::Main_LoginReward);
  };
  struct Case {
    eng::Ticks now;
    std::vector<int> claimed;  // today
    int offered;               // -1: waiting
    const char* timer;
  };
  // Window A opens at 8:00 and B at 12:00. At 9:30 with A claimed that leaves 2:30 to B; at 21:15
  // with C claimed the next opening is A on the following day, 2:45 to midnight plus 8:00, which
  // makes 10:45.
  const Case cases[] = {
      {At(2024, 3, 5, 9, 30), {0}, -1, "02:30:00"},    {At(2024, 3, 5, 21, 15), {2}, -1, "10:45:00"},
      {At(2024, 3, 31, 21, 15), {2}, -1, "10:45:00"},   // into April
      {At(2024, 12, 31, 21, 15), {2}, -1, "10:45:00"},  // into the next year
      {At(2024, 3, 5, 7, 0), {}, -1, "01:00:00"},       // A opens first, B and C unclaimed
      {At(2024, 3, 5, 19, 0), {}, 2, nullptr},         {At(2024, 3, 5, 8, 0), {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    clock->SetLocalNow(c.now);
    // Day 2 matches no day used in the cases, the 5th and the 31st, so this resets the claims left
    // by the case before.
    for (int i = 0; i < 3; ++i) claim(i, At(2000, 1, 2, 0));  // another day of the month: claimable
    for (int w : c.claimed) claim(w, c.now - kMinute);
    Main_LoginReward* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetType, c.offered) << c.timer;
    EXPECT_EQ(On(p->Button_Get), c.offered >= 0);
    EXPECT_EQ(On(main->loginRewardManager->Button_LoginReward_Accent), c.offered >= 0) << "the badge follows";
    if (c.timer) {
      EXPECT_EQ(p->Text_Timer->text(), c.timer);
    }
    for (int w : c.claimed) EXPECT_TRUE(On(p->Acquired[w]));
    p->Hide();
  }
  // Waiting at 09:30 with A claimed: at 12:00 the next tick offers B.
  clock->SetLocalNow(At(2024, 3, 5, 9, 30));
  claim(0, clock->LocalNow());
  Main_LoginReward* p = open();
  ASSERT_EQ(p->GetType, -1);
  clock->SetLocalNow(At(2024, 3, 5, 12, 0));
  // 40 frames are two thirds of a second, enough for the open popup to look at the clock again on
  // its own; no click is made.
  Frames(40);
  EXPECT_EQ(p->GetType, 1);
  EXPECT_TRUE(On(p->Button_Get));
  // A reply without a reward stores and pays nothing.
  const double coins = store.GetCoin();
  // Both conditions are needed: first the code is a success without a reward, then a reward comes
  // with a failure code.
  p->Protocol_TimeLoginReward_Complete(RC::Success, R"({"IsReward":false})");
  p->Protocol_TimeLoginReward_Complete(RC::Fail, R"({"IsReward":true})");
  EXPECT_EQ(store.GetCoin(), coins);
  EXPECT_EQ(*store.GetData("LoginRewardType_1"), std::to_string(At(2000, 1, 2, 0)));
  // Only the day of the month counts: A claimed on the 5th waits on the 5th of April, not the 6th.
  claim(0, At(2024, 3, 5, 9));
  clock->SetLocalNow(At(2024, 4, 5, 9));
  EXPECT_FALSE(login_reward::CanGetReward(0));
  clock->SetLocalNow(At(2024, 4, 6, 9));
  EXPECT_TRUE(login_reward::CanGetReward(0));
}

TEST_F(MenuRewards, TheFreeChestCountsDownFromTheFirstLookAndOpensWhatTheBackendGives) {
  Start();
  LocalDataManager& store = Local();
  FreeBoxManager& box = *main->freeBoxManager;
  ASSERT_TRUE(store.GetData(FreeBoxManager::kKey)) << "the first look stored its time";
  EXPECT_TRUE(On(box.Button_FreeBox_Off));
  // A hundredth of a second is enough: 3:59:59.99 are left and the text drops the fraction, while
  // an untouched clock would leave a full four hours.
  clock->AdvanceSeconds(0.01);
  Frames(40);
  EXPECT_EQ(box.Button_FreeBox_Off_Time->text(), "03:59:59");
  // Five hours later: one level; eight: two.
  const eng::Ticks first = *eng::text::ParseInt64(*store.GetData(FreeBoxManager::kKey));
  // Both jumps are measured from the stored first look. The period is four hours, so five hours
  // hold one full period and eight hold two, where Box_2 takes the place of Box_1.
  clock->SetUtcNow(first + 5 * kHour);
  main->ForceOnEnable();
  EXPECT_TRUE(On(box.Button_FreeBox_On) && On(box.Box_1) && !On(box.Box_2));
  clock->SetUtcNow(first + 8 * kHour);
  main->ForceOnEnable();
  EXPECT_TRUE(On(box.Button_FreeBox_On) && !On(box.Box_1) && On(box.Box_2));
  // Two chests of 1010 go to the chest screen's list; a reply of none only restarts the period.
  box.Protocol_FreeBox_Complete(RC::Success, R"({"RewardCount":2})");
  GameScoreManager* score = GamePlay::Instance()->gameScoreManager.get();
  // Whether the chest screen exists is read after the reply. If it does, it may have taken the
  // list already, so the list is checked when there is none.
  const bool screen = main->uiPopUpManager->Cached(PopUpType::Result_Chest_Shop) != nullptr;
  if (!screen) {
    EXPECT_EQ(score->ChestBoxList, (std::vector<int>{1010, 1010}));
  }
  EXPECT_EQ(*store.GetData(FreeBoxManager::kKey), std::to_string(clock->UtcNow()));
  EXPECT_TRUE(On(box.Button_FreeBox_Off));
  score->ChestBoxList = {7};
  // Moves the clock on so that the restarted period has a stored time different from the one
  // before.
  clock->Advance(kMinute);
  box.Protocol_FreeBox_Complete(RC::Success, R"({"RewardCount":0})");
  EXPECT_EQ(score->ChestBoxList, (std::vector<int>{7})) << "nothing opened";
  EXPECT_EQ(*store.GetData(FreeBoxManager::kKey), std::to_string(clock->UtcNow()));
  box.Protocol_FreeBox_Complete(RC::Fail, R"({"RewardCount":2})");
  EXPECT_EQ(score->ChestBoxList, (std::vector<int>{7}));
}

TEST_F(MenuRewards, OfflineGoldClaimsTheWholeMinutesAwayOnceAndOnlyAtTheMenu) {
  Start();
  LocalDataManager& store = Local();
  GameOutManager& out = *main->gameOutManager;
  Root()->gameBalanceManager->OfflineGoldTimeMinut = 60;
  // 90 minutes away: 60 asked for.
  out.OnPause();
  const std::string left = *store.GetData("LogOutGameTime");
  clock->Advance(kMinute);
  out.OnPause();
  EXPECT_EQ(*store.GetData("LogOutGameTime"), left) << "a second pause stores nothing";
  // One minute has passed since the first pause, so this makes 90. The cap would hide a restart at
  // the second pause, 89 minutes also giving 60, which is why the stored text was compared above.
  clock->Advance(89 * kMinute);
  backend->ClearReceived();
  out.OnFocus();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Sent("GetOutGameReward_v2"), 1u);
  EXPECT_EQ(eng::json::read<REQ_GetOutGameReward>(backend->Received().back().record).reqTime, 60);
  EXPECT_EQ(*store.GetData("LogOutGameTime"), "-1") << "reset by the successful reply";
  EXPECT_TRUE(main->main_RewardGold_OffLine->gameObject()->activeSelf());
  // 59 seconds away: nothing sent, the time stays.
  out.OnPause();
  const std::string short_ = *store.GetData("LogOutGameTime");
  // Whole minutes count, and 59 seconds hold none, so there is nothing to ask for and the stored
  // time is not used up.
  clock->Advance(59 * kSecond);
  out.OnFocus();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Sent("GetOutGameReward_v2"), 1u);
  EXPECT_EQ(*store.GetData("LogOutGameTime"), short_);
  // During a match nothing is paid; after its return the next focus pays.
  Seam<MatchLinks>().SetOfflineGoldPossible(false);
  out.OnPause();
  clock->Advance(30 * kMinute);
  out.OnFocus();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Sent("GetOutGameReward_v2"), 1u);
  Seam<MatchLinks>().SetOfflineGoldPossible(true);
  out.OnPause();
  clock->Advance(30 * kMinute);
  // A failed reply loses no minutes.
  Intercept("GetOutGameReward_v2", [] { return ReplyWith(RC::NotFindItem, R"({"rewardTime":30})"); });
  out.OnFocus();
  ASSERT_TRUE(Settle());
  // The request did go out this time, but its failure code outweighs the rewardTime in the body,
  // and the leaving time stays for a later claim.
  EXPECT_EQ(Sent("GetOutGameReward_v2"), 2u);
  EXPECT_NE(*store.GetData("LogOutGameTime"), "-1");
  backend->SetInterceptor(nullptr);
  // The gold: minutes × (1.5 + (level − 1) × 0.25) of row 4.
  Root()->gameLocalDataManager->SetUpgradeLevel(4, 3);
  EXPECT_DOUBLE_EQ(GameOutManager::OfflineGold(60), 120);
  const double coins = store.GetCoin();
  EXPECT_DOUBLE_EQ(GameOutManager::PayReply(R"({"rewardTime":60})"), 120);
  EXPECT_DOUBLE_EQ(store.GetCoin(), coins + 120);
}

TEST_F(MenuRewards, TheLowDiskPanelShowsOnFocusAfterTheClaimUnlessTheSpaceIsUnreadable) {
  Start();
  GameOutManager& out = *main->gameOutManager;
  // A reading of 0 stands for an unknown amount of space and shows nothing; 40 is a real, low
  // amount.
  for (auto [mb, shown] : {std::pair{"0", false}, std::pair{"40", true}}) {
    Root()->checkDiskSpace->SetActive(false);
    // The pause gives the focus five minutes to claim, so the test can see that the panel and the
    // claim do not shut each other out.
    out.OnPause();
    clock->Advance(5 * kMinute);
    eng::Settings::instance().set("device.free_disk_mb", mb);
    backend->ClearReceived();
    out.OnFocus();
    EXPECT_EQ(Root()->checkDiskSpace->activeSelf(), shown) << mb;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Sent("GetOutGameReward_v2"), 1u) << "the claim went first";
  }
  // The settings are one shared instance, so the value is cleared for the tests that follow.
  eng::Settings::instance().set("device.free_disk_mb", "");
}

TEST_F(MenuRewards, IdleGoldTicksOnTheMenuAndIsBankedEverySeventyFifthTickOrAtATab) {
  Start();
  LocalDataManager& store = Local();
  IdleGameManager& idle = *main->idleGameManager;
  Root()->gameLocalDataManager->SetUpgradeLevel(13, 5);
  EXPECT_DOUBLE_EQ(IdleGameManager::TickAmount(), 4);
  // Whatever the menu earned since the start is banked first and the count set to zero, so that
  // the totals below begin at a known point.
  idle.SaveLocalCoin();
  idle.saveLocalCount = 0;
  idle.Idle_Start();
  const double coins = store.GetCoin();
  // A tick takes 48 frames, 0.8 seconds; one frame more makes sure it has happened.
  Frames(49);  // one tick
  ASSERT_EQ(idle.saveLocalCount, 1);
  EXPECT_EQ(idle.IdleGameGoldUpPos->children()
                .back()
                ->transform()
                .Find("GoldText")
                ->gameObject()
                ->GetComponent<eng::Label>()
                ->text(),
            "+4");
  // With the 49 frames before this is 3603, just past the 3600 of 75 ticks. At 4 gold each the
  // bank grows by 300.
  Frames(48 * 74 + 2);
  EXPECT_EQ(idle.saveLocalCount, 0) << "the 75th tick banked";
  EXPECT_DOUBLE_EQ(store.GetCoin(), coins + 300);
  // Ten ticks, then a tab: 40 banked, the count restarts, the ticking stops while the page shows.
  Frames(48 * 10 + 2);
  ASSERT_EQ(idle.saveLocalCount, 10);
  main->main_Bottom_Panel->Click_BottomButton_2();
  EXPECT_DOUBLE_EQ(store.GetCoin(), coins + 340);
  EXPECT_EQ(idle.saveLocalCount, 0);
  Frames(100);
  EXPECT_DOUBLE_EQ(idle.getCoinCount, 0) << "no ticks behind a tab page";
  // The labels come from the pool: a few, not one per tick.
  EXPECT_LE(eng::PoolManager::Pools(GoldUp::kPool).InstanceCount(GoldUp::kTemplate), 4);
}

TEST_F(MenuRewards, RewardPopupsShowTheirAmounts) {
  Start();
  Main_RewardGold& gold = *main->main_RewardGold;
  Seam<MatchLinks>().ShowRewardGold(3, 12345);  // the honey box
  EXPECT_EQ(gold.Text_RewardGold->text(), "<b>12,345</b>");
  EXPECT_TRUE(gold.gameObject()->activeSelf());
  EXPECT_EQ(gold.transform().GetSiblingIndex(), gold.transform().parent()->childCount() - 1) << "in front";
  gold.Show(Main_RewardGold::GetType::Offline);
  EXPECT_EQ(gold.Text_RewardGold->text(), "<b>12,345</b>") << "Offline without a count keeps the text";
  // The video gold: 100 × (8 ÷ R), doubled with the ticket.
  GameBalanceManager& balance = *Root()->gameBalanceManager;
  struct Case {
    double ratio;
    bool ticket;
    double gold;
  };
  // The fraction goes before the ticket doubles: 100 × 8 / 3 is 266.67, cut to 266, and twice that
  // is 532, where doubling first would give 533.
  const Case cases[] = {{8, false, 100}, {8, true, 200}, {3, false, 266}, {3, true, 532}};
  for (const Case& c : cases) {
    balance.outRewardGoldRatio = c.ratio;
    // The ticket is stored in both cases and differs in its end time, an hour ahead or an hour
    // ago, so an expired one must not double the gold.
    Tovix::Data_PeriodInAppItem t{
        "47", "1", "period_item_001", "0", std::to_string(clock->UtcNow() + (c.ticket ? kHour : -kHour)), "0"};
    Local().SetUserDatas(REQ_UserDatas_DataType::Ticket,
                         eng::json::write(std::vector<Tovix::Data_PeriodInAppItem>{t}, eng::json::EnumStyle::Number));
    EXPECT_EQ(Main_RewardGold::VideoGold(), c.gold) << c.ratio << (c.ticket ? " with the ticket" : "");
  }
  // The chest slot's picture: the family of 110x is 100x.
  auto* box = dynamic_cast<Main_RewardBox*>(main->uiPopUpManager->Show(PopUpType::Main_RewardBox));
  ASSERT_NE(box, nullptr);
  // The name has to match in full: Chest_10066 begins like Chest_1006 and still shows no icon. An
  // id without a picture, like Chest_1010, turns all icons off.
  for (auto [id, shown] : {std::pair{"Chest_1106", "Chest_1006"}, std::pair{"Chest_1004", "Chest_1004"},
                           std::pair{"Chest_1010", ""}, std::pair{"Chest_10066", ""}}) {
    box->SetItem(id);
    for (const auto& icon : box->IconChests) EXPECT_EQ(icon->activeSelf(), icon->name() == shown) << id;
  }
  // The back key closes it, after the popups of the login that come before it.
  BackButtonManager* key = GamePlay::Instance()->backButtonManager.get();
  // Popups left from the login may take the first presses. The limit of six ends the loop if the
  // box stays open, and the check after it then fails.
  for (int i = 0; i < 6 && box->IsOpen(); ++i) {
    eng::Input::Scripted().PressBack();
    Frames(2);
  }
  EXPECT_FALSE(box->IsOpen());
  EXPECT_EQ(key->LastStep(), 19);
}

TEST_F(MenuRewards, AttendanceCreditsTheLastCollectedDayAndDropsMoreThanTwentyEightDays) {
  Start();
  LocalDataManager& store = Local();
  DailyRewardManager& daily = *main->dailyRewardManager;
  // The login asked once today; a second check asks nothing.
  EXPECT_EQ(Sent("DailyReward"), 1u);
  daily.CheckDailyReward();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Sent("DailyReward"), 1u) << "a second login on the same day asks nothing";
  // days(2, 3) gives {"Day_1":1,"Day_2":1,"Day_3":0}: the collected days first, the rest open.
  auto days = [](int collected, int total) {
    std::string j = "{";
    for (int d = 1; d <= total; ++d)
      j += (d > 1 ? "," : "") + std::string("\"Day_") + std::to_string(d) + "\":" + (d <= collected ? "1" : "0");
    return j + "}";
  };
  auto reply = [&](int type, int collected, int total) {
    // The list travels as JSON text inside the outer JSON, so dump escapes it as a string. Type 2
    // is a day collected now, type 1 one collected before.
    eng::json::Json r = {{"rewardType", type}, {"rewardListDataJSON", days(collected, total)}};
    daily.Protocol_DailyReward_Complete(RC::Success, r.dump());
  };
  auto* attendance = Popup<Main_AttendanceCheck>(PopUpType::Main_AttendanceCheck);
  auto* jewel = Popup<Main_Mail_RewardGold>(PopUpType::Main_Mail_RewardJewel);
  ASSERT_TRUE(attendance && jewel);
  attendance->Hide();
  jewel->Hide();
  int jewels = store.GetJewel();
  reply(2, 3, 28);  // Get with three collected: day 3 pays "20"
  EXPECT_EQ(store.GetJewel(), jewels + 20);
  EXPECT_TRUE(jewel->IsOpen());
  EXPECT_EQ(jewel->Text_RewardGold->text(), "<b>20</b>");
  EXPECT_EQ(jewel->Text_Title->text(), "Attendance reward");
  // DayClear counts from 0, so index 2 is day 3, the last one collected, and index 3 is day 4.
  EXPECT_TRUE(attendance->DayClear[2]->activeSelf() && !attendance->DayClear[3]->activeSelf());
  jewel->Hide();
  EXPECT_EQ(jewel->Text_Title->text(), "Mail reward") << "hiding writes the mail title back";
  attendance->Hide();
  jewels = store.GetJewel();
  reply(1, 28, 28);  // already collected: shown, nothing paid
  EXPECT_TRUE(attendance->IsOpen());
  EXPECT_EQ(store.GetJewel(), jewels);
  attendance->Hide();
  // With 28 as the longest list, one day more drops the reply as a whole: neither the calendar nor
  // a payment comes of it.
  reply(2, 29, 29);
  EXPECT_FALSE(attendance->IsOpen()) << "29 collected days are dropped";
  EXPECT_EQ(store.GetJewel(), jewels);
}

TEST_F(MenuRewards, GiftMailCreditsCoinsJewelsOrBothAndAFailedReplyNothing) {
  // Set before Start, so the login already finds the gifts. They are handed out one per request in
  // this order: coins, jewels, then both.
  backend->SetServerState("Gifts", R"([{"ID":1,"Message":"Coins","Coin":1500,"Jewel":0},)"
                                   R"({"ID":2,"Message":"Jewels","Coin":0,"Jewel":30},)"
                                   R"({"ID":3,"Message":"Both","Coin":200,"Jewel":5}])");
  Start();
  LocalDataManager& store = Local();
  Button_GiftMail* mail = main->Button_Mail->GetComponent<Button_GiftMail>();
  ASSERT_NE(mail, nullptr);
  // Shown once and hidden at once, so that the popup exists in the cache and its pointer can be
  // checked before the first gift.
  auto* gold = [&] {
    main->uiPopUpManager->Show(PopUpType::Main_Mail_RewardGold)->Hide();
    return Popup<Main_Mail_RewardGold>(PopUpType::Main_Mail_RewardGold);
  }();
  auto* jewel = Popup<Main_Mail_RewardGold>(PopUpType::Main_Mail_RewardJewel);
  if (jewel) jewel->Hide();
  // A failed reply changes nothing.
  double coins = store.GetCoin();
  int jewels = store.GetJewel();
  // The body carries amounts that would be paid on success, which leaves the failure code as the
  // reason that nothing is credited. The backend's own gift stays unclaimed, so the next tap still
  // brings the coins.
  Intercept("Gift_v2", [] { return ReplyWith(RC::NotFindItem, R"({"Coin":1500,"Jewel":30})"); });
  eng::Input::Scripted().Tap(main->Button_Mail.get());
  Frames(2);  // the tap goes in with the next frame's input
  ASSERT_TRUE(Settle());
  EXPECT_EQ(store.GetCoin(), coins);
  EXPECT_EQ(store.GetJewel(), jewels);
  EXPECT_FALSE(gold->IsOpen());
  EXPECT_EQ(Sent("Gift_v2"), 1u);
  backend->SetInterceptor(nullptr);
  // Coins.
  eng::Input::Scripted().Tap(main->Button_Mail.get());
  Frames(2);  // the tap goes in with the next frame's input
  ASSERT_TRUE(Settle());
  EXPECT_EQ(store.GetCoin(), coins + 1500);
  EXPECT_TRUE(gold->IsOpen());
  EXPECT_EQ(gold->Text_RewardGold->text(), "<b>1,500</b>");
  EXPECT_EQ(gold->Text_Normal->text(), "Coins");
  gold->Hide();
  // Jewels.
  mail->ButtonClick();
  ASSERT_TRUE(Settle());
  jewel = Popup<Main_Mail_RewardGold>(PopUpType::Main_Mail_RewardJewel);
  ASSERT_TRUE(jewel && jewel->IsOpen());
  EXPECT_EQ(store.GetJewel(), jewels + 30);
  EXPECT_EQ(jewel->Text_RewardGold->text(), "<b>30</b>");
  jewel->Hide();
  // Both: both credited; the jewel popup opens as the gold one closes.
  mail->ButtonClick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(store.GetCoin(), coins + 1700);
  EXPECT_EQ(store.GetJewel(), jewels + 35);
  EXPECT_TRUE(gold->IsOpen());
  EXPECT_FALSE(jewel->IsOpen());
  gold->Hide();
  // The jewels were credited with the reply; just their popup waits for the gold one to hide, so
  // the two are shown one after the other.
  EXPECT_TRUE(jewel->IsOpen());
  EXPECT_EQ(jewel->Text_RewardGold->text(), "<b>5</b>");
  EXPECT_EQ(*store.GetData("GiftData"), "NoData") << "no gift left";
}

}  // namespace

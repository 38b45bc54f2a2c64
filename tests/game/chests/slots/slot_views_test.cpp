// The slot manager and its views in the running menu: lists from the backend stored and drawn,
// the lock while a timer runs, timers that end, slots the backend marks opened, the popups'
// prices and countdowns, the registration request.
#include <gtest/gtest.h>

#include "game/app/BalanceDataManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/chests/Result_Chest.h"
#include "game/chests/slots/Main_Shop_ChestBox_MainMenuType.h"
#include "game/chests/slots/SlotGame.h"
#include "game/menu/ChestLinks.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using P = UIPopUpManager::PopUpType;
using RC = DefineType::ResponseCode;
using CT = REQ_MainMenuSlot_CallType;

// One slot as the backend would list it. In these tests state 1 is a waiting chest, 2 one whose
// timer was started and 5 one the backend has opened. Both durations are in seconds.
struct S {
  const char* id;
  int state;
  int remain;
  int open = 3600;
};

// Builds a slot list in the backend's form. Every Idx is 0 and OpenTime is left out, so the
// positions and timer ends that the tests read back are worked out by the game from the order and
// RemainSecond.
std::string List(std::initializer_list<S> slots) {
  eng::json::Json items = eng::json::Json::array();
  for (const S& s : slots)
    items.push_back({{"Idx", 0},
                     {"ID", s.id},
                     {"State", s.state},
                     {"ResisterTime", "2026-12-29T07:00:00"},
                     {"RemainSecond", s.remain},
                     {"OpenSecond", s.open}});
  return eng::json::Json{{"ItemList", items}}.dump();
}

// The list travels as a string inside the reply, so it is encoded twice: once by List and once
// here.
std::string Reply(CT type, int jewels, const std::string& list) {
  RES_MainMenuSlot r;
  r.CallType = type;
  r.Jewel = jewels;
  r.JSON = list;
  return eng::json::write(r, eng::json::EnumStyle::Number);
}

class SlotViews : public slottest::SlotGame {
 protected:
  // The game boots with no slots, and only then is there a slot manager whose send can be
  // replaced. From here on requests are recorded in sent and do not reach the backend, so a test
  // plays the backend's part by passing a Reply to the manager.
  void SetUp() override {
    SlotGame::SetUp();
    StartWith({});
    Slots().send = [this](CT type, const std::string& json) { sent.emplace_back(type, json); };
  }
  // Storing and drawing are separate steps. The list has to be stored first, because the views are
  // drawn from what is stored.
  void Store(const std::string& list) {
    Slots().SetUserDatas(slots::kCategory, list);
    Slots().SetMainMenuSlotItems();
  }
  // The popup manager can hold a screen that is hidden, so a non-null result here means the
  // chest-opening screen is showing now.
  Result_Chest* Screen() {
    auto* s = dynamic_cast<Result_Chest*>(Main::Instance()->uiPopUpManager->Cached(P::Result_Chest_Shop));
    return s && s->gameObject()->activeSelf() ? s : nullptr;
  }
  // Requests in the order sent, each with its arguments as a JSON array of strings.
  std::vector<std::pair<CT, std::string>> sent;
};

TEST_F(SlotViews, FullnessIsFiveStoredSlots) {
  EXPECT_FALSE(Slots().IsMaxSlot()) << "nothing stored";
  Store(List({{"Chest_1004", 1, 0}, {"Chest_1004", 1, 0}, {"Chest_1004", 1, 0}, {"Chest_1004", 1, 0}}));
  EXPECT_FALSE(Seam<ChestLinks>().IsMaxSlot());
  Store(List(
      {{"Chest_1004", 1, 0}, {"Chest_1004", 1, 0}, {"Chest_1004", 1, 0}, {"Chest_1004", 1, 0}, {"Chest_1004", 1, 0}}));
  EXPECT_TRUE(Seam<ChestLinks>().IsMaxSlot()) << "the present box asks through its link";
}

// A list longer than the five views: the five are drawn, the failure is reported with the steps
// reached, and the menu goes on.
TEST_F(SlotViews, AListBeyondTheViewsIsReportedAndTheViewsDrawnStayDrawn) {
  // The log may already hold entries from the start of the game, so the test counts from here.
  const size_t before = (*backend)->ErrorLogs().size();
  Store(List({{"Chest_1004", 1, 0},
              {"Chest_1005", 1, 0},
              {"Chest_1006", 1, 0},
              {"Chest_1007", 1, 0},
              {"Chest_1008", 1, 0},
              {"Chest_1104", 1, 0}}));
  // The sixth chest has no view, and that failure must not undo the five drawn before it.
  EXPECT_EQ(Looks(), "waiting waiting waiting waiting waiting");
  ASSERT_TRUE(Settle());
  auto logs = (*backend)->ErrorLogs();
  ASSERT_EQ(logs.size(), before + 1);
  EXPECT_NE(logs.back().find("MainMenuSlotManager"), std::string::npos) << logs.back();
  EXPECT_NE(logs.back().find("has no view"), std::string::npos) << logs.back();
}

TEST_F(SlotViews, TheLastSecondLocksTheWaitingSlotsUntilTheTimerEnds) {
  // One running timer is enough to lock every waiting slot, even with a single second left.
  Store(List({{"Chest_1005", 2, 1}, {"Chest_1104", 1, 3600}, {"Chest_1108", 1, 7200, 7200}}));
  EXPECT_EQ(Looks(), "time locked locked none none");
  EXPECT_EQ(TextOf(View(0).gameObject(), "ChestTime/Text_Time"), "00:00:01");
  EXPECT_EQ(TextOf(View(0).gameObject(), "ChestTime/Text_Cash"), "1");
  EXPECT_TRUE(IsOn(View(1).gameObject(), "ChestLocked/BoxIcons/Chest_1004")) << "1104 shows the 1004 icon";
  EXPECT_EQ(TextOf(View(2).gameObject(), "ChestLocked/T_M_ChestWaitTime"), "2h");
  EXPECT_EQ(StoredStates(), "2 1 1");
  // Advancing the clock alone redraws nothing. The frames that follow let the views notice that
  // the timer has ended.
  clock->Advance(eng::ticks::kPerSecond);
  Frames(35);
  EXPECT_EQ(Looks(), "open waiting waiting none none");
  EXPECT_EQ(StoredStates(), "2 1 1") << "the drawn states are never stored";
}

TEST_F(SlotViews, ATimerThatHasRunLocksNothing) {
  // State 2 with nothing remaining is a finished timer: it is drawn open at once, and the slot
  // beside it stays waiting.
  Store(List({{"Chest_1006", 2, 0}, {"Chest_1007", 1, 3600}}));
  EXPECT_EQ(Looks(), "open waiting none none none");
  Press("ChestOpen", View(0).gameObject());
  ASSERT_EQ(sent.size(), 1u);
  // The request names the slot by its position, as a string, and not by its chest id.
  EXPECT_EQ(sent[0], std::make_pair(CT::Open_Time_Chest, std::string("[\"0\"]")));
}

TEST_F(SlotViews, TwoOpenedSlotsOpenTheLaterFirstAndCreditBoth) {
  Store(List({{"Chest_1004", 1, 0}, {"Chest_1107", 1, 0}, {"Chest_1007", 1, 0}}));
  // The screen's list holds one chest at a time, so the count of opened chests is what proves that
  // both were handled.
  const int opened = Local().GetChestOpenCount();
  Slots().Protocol_MainMenuSlot_Complete(
      RC::Success,
      Reply(CT::Open_Jewel_Cheat, 40, List({{"Chest_1004", 5, 0}, {"Chest_1107", 1, 0}, {"Chest_1007", 5, 0}})));
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(GamePlay::Instance()->gameScoreManager->ChestBoxList, std::vector<int>{1004}) << "the earlier one last";
  EXPECT_EQ(Local().GetChestOpenCount(), opened + 2) << "both shown and credited";
  EXPECT_GE(Local().GetJewel(), 40) << "the reply's balance, then what the chests gave";
  // Both opened slots are gone from the list, and Chest_1107 has moved from position 1 to 0.
  EXPECT_EQ(Looks(), "waiting none none none none");
  auto stored = MainMenuSlotManager::Stored();
  ASSERT_EQ(stored->ItemList.size(), 1u);
  EXPECT_EQ(stored->ItemList[0].ID, "Chest_1107");
  EXPECT_EQ(stored->ItemList[0].Idx, 0);
}

TEST_F(SlotViews, OpeningTheThirdOfFiveKeepsTheOthersInOrderAndTheirTimers) {
  Store(List({{"Chest_1004", 2, 600},
              {"Chest_1005", 1, 0},
              {"Chest_1006", 1, 0},
              {"Chest_1007", 1, 0},
              {"Chest_1008", 1, 0}}));
  // The end is fixed when the list is stored: the clock's time then plus 600 s.
  const eng::Ticks end = MainMenuSlotManager::Stored()->ItemList[0].OpenTime;
  // After 60 s the reply reports 540 s left, and 60 + 540 = 600, so the end worked out from the
  // reply is the same instant as before.
  clock->Advance(60 * eng::ticks::kPerSecond);
  Slots().Protocol_MainMenuSlot_Complete(RC::Success, Reply(CT::Open_Jewel_Cheat, 3,
                                                            List({{"Chest_1004", 2, 540},
                                                                  {"Chest_1005", 1, 0},
                                                                  {"Chest_1006", 5, 0},
                                                                  {"Chest_1007", 1, 0},
                                                                  {"Chest_1008", 1, 0}})));
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(GamePlay::Instance()->gameScoreManager->ChestBoxList, std::vector<int>{1006});
  auto stored = MainMenuSlotManager::Stored();
  ASSERT_EQ(stored->ItemList.size(), 4u);
  const char* ids[] = {"Chest_1004", "Chest_1005", "Chest_1007", "Chest_1008"};
  // Removing position 2 closes the gap: Chest_1007 goes from 3 to 2 and Chest_1008 from 4 to 3.
  // Requests name slots by position, so Idx has to follow the order.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(stored->ItemList[static_cast<size_t>(i)].Idx, i);
    EXPECT_EQ(stored->ItemList[static_cast<size_t>(i)].ID, ids[i]);
  }
  EXPECT_EQ(stored->ItemList[0].OpenTime, end) << "the local re-store keeps the running timer";
  EXPECT_EQ(Looks(), "time locked locked locked none");
}

TEST_F(SlotViews, ARefusalStoresTheListItCarriesAndLeavesTheJewels) {
  Local().SetJewel(50);
  Store(List({{"Chest_1004", 1, 0}, {"Chest_1005", 1, 0}}));
  // With either code the carried list replaces the two stored slots, but the reply's jewel balance
  // of 0 is ignored and the 50 stay.
  for (RC code : {RC::NotFindItem, RC::AlreadyItem}) {
    Slots().Protocol_MainMenuSlot_Complete(code, Reply(CT::Open_Jewel_Cheat, 0, List({{"Chest_1008", 1, 0}})));
    EXPECT_EQ(Looks(), "waiting none none none none");
    EXPECT_EQ(MainMenuSlotManager::Stored()->ItemList.size(), 1u);
    EXPECT_EQ(Local().GetJewel(), 50);
    // Puts the two slots back, so that the next code, and the check after the loop, start from a
    // list that differs from the reply's.
    Store(List({{"Chest_1004", 1, 0}, {"Chest_1005", 1, 0}}));
  }
  // Other codes change nothing.
  Slots().Protocol_MainMenuSlot_Complete(RC::Pass, Reply(CT::Open_Jewel_Cheat, 0, List({})));
  // The reply carried an empty list, so storing it would have cleared both views.
  EXPECT_EQ(Looks(), "waiting waiting none none none");
}

TEST_F(SlotViews, TooFewJewelsShowTheShortfallAndConfirmingSendsNothing) {
  Local().SetJewel(5);
  // The running timer in slot 0 locks slot 1, which is why pressing slot 1 opens the third popup
  // of Chest_1107, number 65.
  Store(List({{"Chest_1005", 2, 7200}, {"Chest_1107", 1, 3600}}));
  Press("ChestLocked", View(1).gameObject());
  eng::GameObject* popup = Main::Instance()->uiPopUpManager->Cached(P::Main_Shop_ChestBox_BType1107_3)->gameObject();
  ASSERT_TRUE(popup->activeSelf());
  EXPECT_TRUE(IsOn(popup, "Text_NoCach"));
  EXPECT_FALSE(IsOn(popup, "Text_Cash"));
  // The text is the whole price, 3600 s / 600 = 6, and not the one jewel that is missing.
  EXPECT_EQ(TextOf(popup, "Text_NoCach"), "6");
  Press("Button_Buy", popup);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_TRUE(sent.empty());
  // With the jewels the same confirm asks the backend.
  Local().SetJewel(6);
  Press("ChestLocked", View(1).gameObject());
  EXPECT_TRUE(IsOn(popup, "Text_Cash"));
  Press("Button_Buy", popup);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::make_pair(CT::Open_Jewel_Cheat, std::string("[\"1\"]")));
  EXPECT_EQ(Local().GetJewel(), 6) << "the backend's reply sets the jewels";
}

TEST_F(SlotViews, ACountingPopupHidesAfterTheEnd) {
  Store(List({{"Chest_1104", 2, 2}}));
  Press("ChestTime", View(0).gameObject());
  eng::GameObject* popup = Main::Instance()->uiPopUpManager->Cached(P::Main_Shop_ChestBox_BType1104_2)->gameObject();
  ASSERT_TRUE(popup->activeSelf()) << "1104 opens popup 55";
  EXPECT_EQ(TextOf(popup, "Text_Time"), "00:00:02");
  // One tick more than the two seconds puts the clock past the end and not just on it.
  clock->Advance(2 * eng::ticks::kPerSecond + 1);
  Frames(32);
  EXPECT_FALSE(popup->activeSelf()) << "hidden at the first tick past the end";
  // Opened after the end: hidden a second later.
  auto* p = dynamic_cast<Main_Shop_ChestBox_MainMenuType*>(
      Main::Instance()->uiPopUpManager->Show(P::Main_Shop_ChestBox_BType1104_2));
  // The timer is over, so the view no longer offers its counting look to press. The test therefore
  // shows the popup itself, gives it the slot's item and starts the countdown by hand.
  p->item = View(0).item;
  p->SetChestTimeTimer();
  // The clock stands still here, so it is the frames alone that bring the popup to its next tick:
  // still shown after 50, hidden by 65.
  Frames(50);
  EXPECT_TRUE(popup->activeSelf());
  Frames(15);
  EXPECT_FALSE(popup->activeSelf());
}

// A reply to a request queued before a restart has no callback in this run: it is stored with its
// timers counted from now and drawn, as any reply.
TEST_F(SlotViews, AReplyRestoredAfterARestartIsStoredAndDrawn) {
  Protocol_MainMenuSlot::Callback = nullptr;
  // The positions 4 and 5 and the OpenTime, a day before the test's clock, are out of date on
  // purpose. Had that OpenTime been kept, the first chest would be drawn open and the second would
  // not be locked.
  const std::string list =
      R"({"ItemList":[{"Idx":4,"ID":"Chest_1005","State":2,"ResisterTime":"2026-12-28T07:00:00","RemainSecond":600,"OpenSecond":43200,"OpenTime":"2026-12-28T07:10:00"},{"Idx":5,"ID":"Chest_1106","State":1,"ResisterTime":"2026-12-28T07:00:00","RemainSecond":86400,"OpenSecond":86400}]})";
  Protocol_MainMenuSlot::Response(RC::Success, Reply(CT::Start_Time_Chest, 0, list));
  auto stored = MainMenuSlotManager::Stored();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->ItemList.size(), 2u);
  EXPECT_EQ(stored->ItemList[0].Idx, 0);
  EXPECT_EQ(stored->ItemList[1].Idx, 1);
  // Only the 600 s remaining count, measured from the moment the reply is handled, which gives the
  // 00:10:00 shown below.
  EXPECT_EQ(stored->ItemList[0].OpenTime, clock->UtcNow() + 600 * eng::ticks::kPerSecond);
  EXPECT_EQ(Looks(), "time locked none none none");
  EXPECT_EQ(TextOf(View(0).gameObject(), "ChestTime/Text_Time"), "00:10:00");
  EXPECT_EQ(TextOf(View(1).gameObject(), "ChestLocked/T_M_ChestWaitTime"), "24h");
}

TEST_F(SlotViews, RegisteringSendsTheBalanceOpeningTimeInSeconds) {
  // The fourth chestBase entry is the opening time in minutes: 30 * 60 = 1800 s, which the request
  // carries as a string.
  const std::map<std::string, std::string> preview = {
      {"Chest_1007", R"({"chestBase":["0","0","0","30"],"appear":[]})"}};
  GameStart::Instance()->balanceDataManager->SetPreview(&preview);
  Seam<ChestLinks>().RegisterSlotItem("Chest_1007");
  // The manager was given a pointer to a local map, so it is cleared before the test goes on. The
  // request already holds its seconds by then.
  GameStart::Instance()->balanceDataManager->SetPreview(nullptr);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::make_pair(CT::Register_Chest, std::string("[\"Chest_1007\",\"1800\"]")));
  // The registration counts as waiting from the request until its reply is handled, and the new
  // slot is drawn from the reply's list.
  EXPECT_TRUE(Seam<ChestLinks>().RegistrationWaiting());
  Slots().Protocol_MainMenuSlot_Complete(RC::Success,
                                         Reply(CT::Register_Chest, 0, List({{"Chest_1007", 1, 1800, 1800}})));
  EXPECT_FALSE(Seam<ChestLinks>().RegistrationWaiting());
  EXPECT_TRUE(Main::Instance()->uiPopUpManager->Cached(P::Main_RewardBox)->IsOpen()) << "the chest-registered popup";
  EXPECT_EQ(Looks(), "waiting none none none none");
}

}  // namespace

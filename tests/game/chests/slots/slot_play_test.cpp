// The chest slots as the player meets them on the main menu: two waiting slots (an Advanced chest
// of six hours and a Bronze character chest of one), no jewels; a timer started from its popup,
// the counting and locked popups, the notification while away, the chest opened by time on the
// chest-opening screen.
#include <gtest/gtest.h>

#include "game/app/AppPlatform.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/chests/Result_Chest.h"
#include "game/chests/slots/Main_Shop_ChestBox_MainMenuType.h"
#include "game/chests/slots/SlotGame.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using P = UIPopUpManager::PopUpType;

class SlotPlay : public slottest::SlotGame {
 protected:
  eng::GameObject* PopUp(P type) {
    UIPopUp* p = Main::Instance()->uiPopUpManager->Cached(type);
    return p && p->gameObject()->activeSelf() ? p->gameObject() : nullptr;
  }
  std::string BackendSlots() {
    InstantDeviceID* id = GameStart::Instance()->instantDeviceID.get();
    REQ_UserDatas s;
    s.AppID = 47;
    s.DeviceID = id->GetDeviceID();
    s.UniqueID = id->GetUniqueID();
    s.CallType = REQ_UserDatas_CallType::Select;
    Protocol_Request_Root root{DefineType::Protocol::UserDatas_V2, eng::json::write(s, eng::json::EnumStyle::Name)};
    auto http = (*backend)->HandleProtocol(
        Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Name)));
    auto reply = eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(http.body));
    for (const auto& c : eng::json::read<RES_UserDatas>(reply.JSONProtocol).jsonDatas)
      if (c.key == REQ_UserDatas_DataType::MainMenuSlot) return c.dataJSON;
    return "<none>";
  }
};

TEST_F(SlotPlay, StartATimerWatchItOpenItByTimeAndKeepTheOtherSlot) {
  StartWith({"Chest_1004", "Chest_1107"});
  // The day's attendance popup comes first (its table pays nothing here).
  for (int i = 0; i < 3 && PopUp(P::Main_AttendanceCheck); ++i) {
    eng::Input::Scripted().PressBack();
    Frames(2);
  }
  ASSERT_EQ(PopUp(P::Main_AttendanceCheck), nullptr);
  ASSERT_EQ(Local().GetJewel(), 0) << "no jewels";
  ASSERT_EQ(Looks(), "waiting waiting none none none");
  EXPECT_EQ(TextOf(View(0).gameObject(), "ChestWaiting/T_M_ChestWaitTime"), "6h");
  EXPECT_EQ(TextOf(View(1).gameObject(), "ChestWaiting/T_M_ChestWaitTime"), "1h");
  EXPECT_TRUE(IsOn(View(1).gameObject(), "ChestWaiting/BoxIcons/Chest_1007")) << "the family of 1107";

  // The waiting popup of Chest_1004 (30), confirmed.
  Press("ChestWaiting", View(0).gameObject());
  eng::GameObject* waiting = PopUp(P::Main_Shop_ChestBox_BType1004_1);
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(TextOf(waiting, "Text_OpenTime"), "6h");
  Press("Button_Buy", waiting);
  EXPECT_FALSE(waiting->activeSelf());
  ASSERT_TRUE(Settle());
  Frames(2);
  EXPECT_EQ(Looks(), "time locked none none none");
  EXPECT_EQ(TextOf(View(0).gameObject(), "ChestTime/Text_Time"), "06:00:00");
  EXPECT_EQ(TextOf(View(0).gameObject(), "ChestTime/Text_Cash"), "37");
  EXPECT_EQ(TextOf(View(1).gameObject(), "ChestLocked/T_M_ChestWaitTime"), "1h");
  EXPECT_EQ(StoredStates(), "2 1") << "the lock is drawn only";

  // The counting popup (31) and the locked popup of Chest_1107 (65): too few jewels for both.
  Press("ChestTime", View(0).gameObject());
  eng::GameObject* counting = PopUp(P::Main_Shop_ChestBox_BType1004_2);
  ASSERT_NE(counting, nullptr);
  EXPECT_EQ(TextOf(counting, "Text_Time"), "06:00:00");
  EXPECT_TRUE(IsOn(counting, "Text_NoCach"));
  EXPECT_FALSE(IsOn(counting, "Text_Cash"));
  Press("ChestLocked", View(1).gameObject());
  eng::GameObject* locked = PopUp(P::Main_Shop_ChestBox_BType1107_3);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(TextOf(locked, "Text_NoCach"), "6");
  EXPECT_TRUE(IsOn(locked, "Text_NoCach"));
  EXPECT_FALSE(IsOn(locked, "Text_Cash"));
  eng::Input::Scripted().PressBack();
  Frames(2);
  EXPECT_FALSE(counting->activeSelf());
  EXPECT_TRUE(locked->activeSelf());
  eng::Input::Scripted().PressBack();
  Frames(2);
  EXPECT_FALSE(locked->activeSelf()) << "the back key closes the 54-68 popups too";

  // Away: one notification, due when the timer ends; back: none.
  engine.ApplicationFocus(false);
  engine.ApplicationPause(true);
  auto& notifications = PlatformServices::Current()->notifications;
  ASSERT_EQ(notifications.Scheduled().size(), 1u);
  EXPECT_EQ(notifications.Scheduled()[0].delaySeconds, 6 * 3600);
  EXPECT_EQ(notifications.Scheduled()[0].text, "Your Advanced chest is ready to open!");
  engine.ApplicationPause(false);
  engine.ApplicationFocus(true);
  EXPECT_TRUE(notifications.Scheduled().empty());

  // Six hours later: ready, and the lock lifts.
  clock->Advance(6 * eng::ticks::kPerHour);
  Frames(40);
  EXPECT_EQ(Looks(), "open waiting none none none");
  EXPECT_EQ(StoredStates(), "2 1");

  // Opened by time: the chest-opening screen shows exactly that chest.
  Press("ChestOpen", View(0).gameObject());
  ASSERT_TRUE(Settle());
  Frames(2);
  auto* screen = dynamic_cast<Result_Chest*>(Main::Instance()->uiPopUpManager->Cached(P::Result_Chest_Shop));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->gameObject()->activeSelf());
  EXPECT_EQ(GamePlay::Instance()->gameScoreManager->ChestBoxList, std::vector<int>{1004});
  Press("Button_CheatOpen", screen->gameObject());
  Frames(200);
  Press("Button_OK", screen->gameObject());
  Frames(5);
  EXPECT_FALSE(screen->gameObject()->activeSelf());

  // One slot left, at position 0; chest 1004 always gives coins and materials.
  EXPECT_EQ(Looks(), "waiting none none none none");
  auto stored = MainMenuSlotManager::Stored();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->ItemList.size(), 1u);
  EXPECT_EQ(stored->ItemList[0].Idx, 0);
  EXPECT_EQ(stored->ItemList[0].ID, "Chest_1107");
  EXPECT_TRUE(Local().GetUserDatas("Material").has_value());
  EXPECT_GT(Local().GetCoin(), 1000);
  ASSERT_TRUE(Settle());
  auto remote = eng::json::parse(BackendSlots());
  ASSERT_EQ(remote["ItemList"].size(), 1u) << remote.dump();
  EXPECT_EQ(remote["ItemList"][0]["ID"], "Chest_1107");
  EXPECT_EQ(remote["ItemList"][0]["State"], 1);
}

}  // namespace

/*
 * Turns a press of the back key into at most one visible change on the menu, or two when the pause
 * panel is open. Update starts a walk over a constant table of rows; each row names a test, an
 * action and the popup, panel or page they concern. CheckBackButton resolves that target afresh on
 * every press, so what is open is read from the live scene and never remembered between presses.
 * Priority is the position of a row in the table, while the step number in it serves the trace and
 * DescribeStep. A missing root, manager or link makes a row fail its test, and the walk goes on to
 * the next one.
 */
#include "game/menu/BackButtonManager.h"

#include <initializer_list>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/battle/world/GamePlay.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using PopUpType = UIPopUpManager::PopUpType;

// What a row tests.
enum class Test {
  CrossPromotion,  // the cross-promotion popup, looked up by name until it is found
  PopUp,           // the first open popup of the row's types, in the row's order
  Panel,           // a panel reached through MenuLinks
  Tab,             // a page of the bottom tab bar
  MenuInactive,    // `main` is inactive
  StickActive,     // `Joystick` is active
  Always,          // the exit question
};

// What a row does when its test holds.
enum class Act {
  Hide,        // the popup's or panel's own Hide
  Deactivate,  // switch the object off (the panel's Hide does not run)
  Nothing,     // only stop the walk
  ExitToggle,  // hide the exit question when it is shown, else show it
};

// A scoped enum, so it can share its name with Test::Tab: the test says that a page is meant, this
// says which one.
enum class Tab { Shop, Settings, UpGrade, Social };

// One line of the walk. The test decides which field is read: popups for PopUp, panel for Panel,
// tab for Tab. The others keep their defaults, which mean nothing for that row, so a row with
// Tab::Shop in it is a shop row only when its test is Tab.
struct Row {
  int step;
  Test test;
  Act act;
  std::vector<PopUpType> popups = {};
  MenuPanel panel = MenuPanel::Count;
  Tab tab = Tab::Shop;
  bool goOn = false;  // the walk goes on after acting
};

// A popup row closes with Hide unless the table says otherwise; the types are tried in the order
// given here.
Row popup(int step, std::initializer_list<PopUpType> types, Act act = Act::Hide) {
  return Row{step, Test::PopUp, act, types};
}
// Panel rows have to name their action, because some panels are closed through their own Hide and
// others are just switched off.
Row panel(int step, MenuPanel p, Act act, bool goOn = false) {
  Row r{step, Test::Panel, act};
  r.panel = p;
  r.goOn = goOn;
  return r;
}
Row tab(int step, Tab t) {
  Row r{step, Test::Tab, Act::Hide};
  r.tab = t;
  return r;
}

// Both ends are included, so range(30, 44) gives 15 types. The numbers are cast straight to
// PopUpType, which ties the callers to the numbering of that enum: inserting a type in the middle
// of it would shift which popups are meant.
std::vector<PopUpType> range(int first, int last) {
  std::vector<PopUpType> v;
  for (int t = first; t <= last; ++t) v.push_back(static_cast<PopUpType>(t));
  return v;
}

// The confirmation popups of the main-menu chest slots: 30 to 44 and 54 to 68.
std::vector<PopUpType> slotPopUps() {
  // Two runs of 15 make 30 types, all served by step 11. The lower run is searched first.
  std::vector<PopUpType> v = range(30, 44);
  for (PopUpType t : range(54, 68)) v.push_back(t);
  return v;
}

// The walk, in priority order. Popup types that no row tests are passed over as if closed:
// 3, 7, 8, 9, 10, 14, 15, 22, 48, 49, 77, 78, 82.
const std::vector<Row>& walk() {
  using P = PopUpType;
  // Built once, on the first call, and constant afterwards. The walk follows the order of the
  // rows, whereas DescribeStep searches by step number, so a row put in between needs the later
  // numbers and kStepCount moved along with it. The last row always holds, which means that a row
  // added after it would never be reached.
  static const std::vector<Row> rows = [] {
    std::vector<Row> r = {
        Row{1, Test::CrossPromotion, Act::Deactivate},
        popup(2, {P::Main_Notice}),
        popup(3, {P::Main_ShopConnect}),
        popup(4, {P::Main_ShopConnect_Jewel}),
        popup(5, {P::Main_SpinnerBuy}),
        panel(6, MenuPanel::RewardGold, Act::Deactivate),
        popup(7, {P::Main_LoginReward}),
        popup(8, {P::Main_Mail_RewardGold}),
        popup(9, {P::Main_Mail_RewardJewel}),
        popup(10, {P::Main_AttendanceCheck}),
        Row{11, Test::PopUp, Act::Hide, slotPopUps()},
        panel(12, MenuPanel::RewardGold_OffLine, Act::Deactivate),
        panel(13, MenuPanel::Rank, Act::Deactivate),
        panel(14, MenuPanel::SetNickName, Act::Hide),
        popup(15, {P::Main_QuestionBuy_ShopItem}),
        popup(16, {P::Main_Shop_ChestBox_AType, P::Main_Shop_ChestBox_BType1004, P::Main_Shop_ChestBox_BType1005,
                   P::Main_Shop_ChestBox_BType1006, P::Main_Shop_ChestBox_BType1104, P::Main_Shop_ChestBox_BType1105,
                   P::Main_Shop_ChestBox_BType1106}),
        popup(17, {P::Main_TicketHelp}),
        popup(18, {P::Main_InAppBuyError}),
        popup(19, {P::Main_RewardBox}),
        popup(20, {P::Result_Chest, P::Result_Chest_Shop}, Act::Nothing),
        popup(21, {P::Main_Parts_1_Information}),
        popup(22, {P::Main_Parts_2_Information}),
        popup(23, {P::Main_Parts_3_Information}),
        popup(24, {P::Main_SpinnerInformation}),
        tab(25, Tab::Shop),
        tab(26, Tab::Settings),
        popup(27, {P::Main_Sell}),
        popup(28, {P::Main_MaterialInformation}),
        popup(29, {P::Main_Sell_Select_Parts1}),
        popup(30, {P::Main_Sell_Select_Parts2}),
        popup(31, {P::Main_Sell_Select_Parts3}),
        popup(32, {P::Main_Sell_Select}),
        popup(33, {P::Main_SpinnerRankUp}),
        popup(34, {P::Main_AuraRankUp}),
        popup(35, {P::Main_AuraInformation}),
        tab(36, Tab::UpGrade),
        popup(37, {P::Main_FriendNickName}),
        popup(38, {P::Main_GameStart}),
        popup(39, {P::Main_BattleMode}),
        popup(40, {P::Main_RoomLimits_Panel}),
        popup(41, {P::Main_InfoMakeRoom}),
        tab(42, Tab::Social),
        popup(43, {P::Main_ServerError_Kill}),  // its Hide forces the match's game over
        panel(44, MenuPanel::Result_Comment_1, Act::Deactivate),
        panel(45, MenuPanel::Result_Comment_2, Act::Deactivate),
        popup(46, {P::Main_InGameFriendHistory}),
        panel(47, MenuPanel::GamePause, Act::Hide, true),
        panel(48, MenuPanel::Result, Act::Nothing),
        Row{49, Test::MenuInactive, Act::Nothing},
        Row{50, Test::StickActive, Act::Nothing},
        popup(51, {P::Result_Chest, P::Result_Chest_Shop}, Act::Nothing),
        Row{52, Test::Always, Act::ExitToggle},
    };
    return r;
  }();
  return rows;
}

// An object counts as open while it is itself switched on.
bool isOn(const eng::GameObject* g) { return g && g->activeSelf(); }

// Looks only at popups the manager already has in its cache, so testing a row does not create one.
// `which` is written only when a popup is returned; on null it keeps the caller's value.
UIPopUp* openPopUp(const Row& row, PopUpType& which) {
  Main* m = Main::Instance();
  UIPopUpManager* popups = m ? m->uiPopUpManager.get() : nullptr;
  if (!popups) return nullptr;
  for (PopUpType t : row.popups)
    if (UIPopUp* p = popups->Cached(t); p && isOn(p->gameObject())) {
      which = t;
      return p;
    }
  return nullptr;
}

// Null when the menu, its tab bar or the page itself is not there; the caller then treats the tab
// as closed. The return after the switch covers a value outside the enum.
MenuPage* tabPage(Tab t) {
  Main* m = Main::Instance();
  Main_Bottom_Panel* bar = m ? m->main_Bottom_Panel.get() : nullptr;
  if (!bar) return nullptr;
  switch (t) {
    case Tab::Shop: return bar->main_Shop_Panel.get();
    case Tab::Settings: return bar->main_Settings_Out_Panel.get();
    case Tab::UpGrade: return bar->main_UpGrade_Panel.get();
    case Tab::Social: return bar->main_Social.get();
  }
  return nullptr;
}

const char* tabName(Tab t) {
  switch (t) {
    case Tab::Shop: return "main_Shop_Panel";
    case Tab::Settings: return "main_Settings_Out_Panel";
    case Tab::UpGrade: return "main_UpGrade_Panel";
    case Tab::Social: return "main_Social";
  }
  return "?";
}

// Names the target of a row for the trace. A row with several types lists them all, joined with
// "|", whichever of them is open. Info is used without a null check, so each popup type in the
// table must have an entry there.
std::string rowSubject(const Row& row) {
  switch (row.test) {
    case Test::CrossPromotion: return BackButtonManager::kCrossPromotionName;
    case Test::PopUp: {
      std::string s;
      for (PopUpType t : row.popups) {
        if (!s.empty()) s += "|";
        s += UIPopUpManager::Info(t)->name;
      }
      return s;
    }
    case Test::Panel: return MenuPanelName(row.panel);
    case Test::Tab: return tabName(row.tab);
    case Test::MenuInactive: return "main inactive";
    case Test::StickActive: return "Joystick active";
    case Test::Always: return "main_Exit_Panel";
  }
  return "?";
}

}  // namespace

// The first manager to wake keeps the place on the battle root; a later one leaves it alone.
void BackButtonManager::Awake() {
  if (GamePlay* root = GamePlay::Instance(); root && !root->backButtonManager) root->backButtonManager = this;
}

// A stick that was set beforehand wins over the root's. With neither, step 50 never holds.
void BackButtonManager::Start() {
  if (!Joystick)
    if (GamePlay* root = GamePlay::Instance()) Joystick = root->Joystick;
}

void BackButtonManager::Update() {
  if (eng::Input::backKeyDown()) CheckBackButton();
}

// A number without a row, such as 53, gives "53 ?".
std::string BackButtonManager::DescribeStep(int step) {
  for (const Row& row : walk())
    if (row.step == step) return std::to_string(step) + " " + rowSubject(row);
  return std::to_string(step) + " ?";
}

// Example: with Main_SpinnerInformation open over the shop page, the first press stops at step 24
// and hides the popup. If the page is still open at the next press, step 25 hides it.
void BackButtonManager::CheckBackButton() {
  for (const Row& row : walk()) {
    // These start empty for each row and only the row's own test fills them, so the action below
    // can tell the kind of target by which one is set.
    bool holds = false;
    UIPopUp* popup = nullptr;
    MenuPage* page = nullptr;
    MenuPanelHandle handle;
    eng::GameObject* object = nullptr;
    PopUpType which = PopUpType::Main_Notice;

    switch (row.test) {
      case Test::CrossPromotion:
        if (popUp_CrossPromotion_Normal) break;  // found once: the step is skipped from then on
        popUp_CrossPromotion_Normal = eng::GameObject::Find(kCrossPromotionName);
        object = popUp_CrossPromotion_Normal.get();
        holds = isOn(object);
        break;
      case Test::PopUp:
        popup = openPopUp(row, which);
        holds = popup != nullptr;
        break;
      case Test::Panel:
        handle = Seam<MenuLinks>().Panel(row.panel);
        object = handle.object;
        holds = isOn(object);
        break;
      case Test::Tab:
        page = tabPage(row.tab);
        holds = page && page->IsOpen();
        break;
      // With `main` unset the menu counts as active and the walk goes on.
      case Test::MenuInactive: holds = main && !main->activeSelf(); break;
      case Test::StickActive: holds = isOn(Joystick.get()); break;
      case Test::Always: holds = true; break;
    }
    if (!holds) continue;

    // Recorded before acting. When the walk goes on after the pause panel, a later row overwrites
    // both values, so LastStep ends at 48 or above and the log keeps a line for each of the two
    // steps.
    lastStep_ = row.step;
    lastAction_ = DescribeStep(row.step);
    switch (row.act) {
      case Act::Hide:
        // A panel's own hide function is preferred; switching its object off is the fallback for a
        // link that brings none.
        if (popup) popup->Hide();
        else if (page) page->Hide();
        else if (handle.hide) handle.hide();
        else if (object) object->SetActive(false);
        lastAction_ += ": hide";
        break;
      case Act::Deactivate:
        if (object) object->SetActive(false);
        lastAction_ += ": deactivate";
        break;
      case Act::Nothing: lastAction_ += ": stop"; break;
      case Act::ExitToggle:
        // Without an exit panel the press has no effect, and the action text stays without a
        // suffix.
        if (main_Exit_Panel) {
          if (main_Exit_Panel->gameObject()->activeSelf()) {
            main_Exit_Panel->Hide();
            lastAction_ += ": hide";
          } else {
            main_Exit_Panel->Show();
            lastAction_ += ": show";
          }
        }
        break;
    }
    // The step text lists every type of the row, so the name of the popup actually found is added
    // to it.
    if (popup && row.popups.size() > 1) lastAction_ += std::string(" ") + UIPopUpManager::Info(which)->name;
    eng::LogInfo("menu", "BackButton " + lastAction_);
    // The first row that holds ends the press. Only the pause panel's row goes on: once it is
    // closed, the rows for the result panel, the inactive menu and the stick can still stop the
    // walk before the exit question.
    if (!row.goOn) return;
  }
}

/*
 * Builds the upgrade page's object tree in code and ties it to the menu's bottom bar.
 * BuildUpgradePage registers the stat row template, removes the page the bar held, then makes the
 * tabs, the user info and the bar button's marks, and hands the bar the new page once its fields
 * are filled. Stat rows are made later, when the list view asks StatRowSource for cells and
 * buildRow's template supplies them. Click handlers hold an eng::Ref to their target and test it
 * at each call, so a tap after the target is gone does nothing.
 */
#include "game/equipment/upgrade/UpgradePage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/equipment/upgrade/Main_UpGrade_Panel.h"
#include "game/equipment/upgrade/Main_UpGrade_UserInfo.h"
#include "game/equipment/upgrade/Main_Upgrade_Status.h"
#include "game/equipment/upgrade/UpgradeStats.h"
#include "game/equipment/upgrade/UpgradeTabs.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuLinks.h"

namespace {

using eng::GameObject;

GameObject* object(const std::string& name, GameObject* parent, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  // Switching off happens before the caller adds its component, so a page or tab component is
  // attached to an object that is already inactive.
  if (!active) g->SetActive(false);
  return g;
}

eng::Label* label(const std::string& name, GameObject* parent, const std::string& text = "") {
  auto* l = object(name, parent)->AddComponent<eng::Label>();
  l->setText(text);
  return l;
}

template <class F>
eng::Button* button(const std::string& name, GameObject* parent, const std::string& text, F fn) {
  GameObject* g = object(name, parent);
  auto* b = g->AddComponent<eng::Button>();
  b->onClick.AddListener(fn);
  // An empty text makes no "Text" child; buyButton relies on this because it adds two labels of
  // its own.
  if (!text.empty()) label("Text", g, text);
  return b;
}

// A tab's object (inactive) with its hidden list view of `viewport` units.
template <class T, class... Args>
T* tab(const char* name, GameObject* page, float viewport, Args&&... args) {
  GameObject* g = object(name, page, false);
  // Extra arguments go to the component's constructor; the three parts tabs use this to pass their
  // kind.
  T* t = g->AddComponent<T>(std::forward<Args>(args)...);
  // The list is switched off in its own right, so showing the tab's object does not show the list
  // as well.
  GameObject* list = object("ScrollView", g, false);
  auto* scroll = list->AddComponent<eng::ScrollList>();
  scroll->setViewportSize(viewport);
  t->ScrollView = scroll;
  return t;
}

// The buy buttons of a row: a tap buys a level, a held press repeats.
eng::Button* buyButton(const char* name, GameObject* parent, eng::Ref<UpGradeItem> item, eng::Label** gold,
                       eng::Label** gain) {
  eng::Button* b = button(name, parent, "", [item] {
    if (item) item->Click_Item();
  });
  // The hold time is half a second. The start and the end of a hold go to separate methods, so a
  // repeat begun by LongClick_Item learns of the release only through onHoldEnd.
  b->holdSeconds = 0.5f;
  b->onHold.AddListener([item] {
    if (item) item->LongClick_Item();
  });
  b->onHoldEnd.AddListener([item] {
    if (item) item->LongClick_End();
  });
  *gold =
      label(std::string("Text_Gold_") + (std::string(name) == "Button_Enable" ? "Enable" : "Disable"), b->gameObject());
  *gain = label(std::string("Text_LevelUp_") + (std::string(name) == "Button_Enable" ? "Enable" : "Disable"),
                b->gameObject());
  return b;
}

// Makes one stat row with its header part (Item_Top) and its body (Button_1) side by side, and
// stores each piece in the UpGradeItem's fields. Both parts exist in every row; nothing is chosen
// or hidden here, and the captions are placeholders until the item is drawn.
GameObject* buildRow(GameObject* parent) {
  GameObject* g = object(Main_Upgrade_Status::kCellTemplate, parent);
  auto* item = g->AddComponent<UpGradeItem>();
  eng::Ref<UpGradeItem> ref(item);
  GameObject* top = object("Item_Top", g);
  label("Text", top, "Upgrades");
  button("Button_FreeGold", top, "Free gold", [ref] {
    if (ref) ref->Click_FreeGold();
  });
  item->Item_Top = top;
  GameObject* body = object("Button_1", g);
  item->Button_1 = body;
  item->Icon = object("Icon", body)->AddComponent<eng::Image>();
  item->Text_Name = label("Text_Name", body);
  item->Text_Level = label("Text_Level", body);
  item->Text_Normal = label("Text_Normal", body);
  eng::Label *gold = nullptr, *gain = nullptr;
  item->Button_Enable = buyButton("Button_Enable", body, ref, &gold, &gain)->gameObject();
  item->Text_Gold_Enable = gold;
  item->Text_LevelUp_Enable = gain;
  // This call overwrites gold and gain, so the enabled button's labels must be stored before it.
  // As the name is not "Button_Enable", the new labels are called Text_Gold_Disable and
  // Text_LevelUp_Disable.
  item->Button_Disabled = buyButton("Button_Disabled", body, ref, &gold, &gain)->gameObject();
  item->Text_Gold_Disable = gold;
  item->Text_LevelUp_Disable = gain;
  // Despite its name this is a plain object without a Button component, so a tap on it runs no
  // handler.
  GameObject* maxLv = object("Button_MaxLv", body);
  label("Text", maxLv, "MAX");
  item->Button_MaxLv = maxLv;
  return g;
}

// A row knows its stat from the tab's list.
class StatRowSource : public UpgradeCellSource {
 public:
  // The row count and the template are read from the tab at each request, so a changed upgradeList
  // or cellViewPrefab applies without a new source. Once the tab is gone the list has 0 rows. Each
  // row is 100 high.
  explicit StatRowSource(eng::Ref<Main_Upgrade_Status> tab)
      : UpgradeCellSource([tab] { return tab ? static_cast<int>(tab->upgradeList.size()) : 0; }, 100,
                          [tab] { return tab ? tab->cellViewPrefab : eng::Prefab(); }),
        tab_(tab) {}
  // Does the base class's work and also gives the item its stat: if upgradeList[3].upgradeIndex is
  // 7, row 3 draws stat 7. Without a template the base method takes over and supplies a blank
  // cell.
  eng::ScrollCell* GetCellView(eng::ScrollList& list, int row, int cellIndex) override {
    eng::Prefab tmpl = tab_ ? tab_->cellViewPrefab : eng::Prefab();
    if (!tmpl) return UpgradeCellSource::GetCellView(list, row, cellIndex);
    eng::ScrollCell* cell = list.GetCellView(tmpl);
    cell->gameObject()->setName("Cell " + std::to_string(row));
    if (auto* item = dynamic_cast<UpGradeItem*>(cell)) {
      item->index = row;
      // A template was found, so tab_ is not null here. The row must lie below upgradeList's size,
      // which is the count given to the list view; both indexes are set before SetItem draws.
      item->upgradeIndex = tab_->upgradeList[static_cast<size_t>(row)].upgradeIndex;
      item->SetItem();
    }
    return cell;
  }

 private:
  eng::Ref<Main_Upgrade_Status> tab_;
};

}  // namespace

void UpGradeItem::RegisterTemplate() {
  if (eng::Resources::Exists(Main_Upgrade_Status::kCellTemplate)) return;
  eng::Resources::Register(Main_Upgrade_Status::kCellTemplate, buildRow);
}

void BuildUpgradePage(Main& main, GameObject* canvas) {
  // Registration comes before the early return, so the row template exists even when there is no
  // bar or canvas and no page is built.
  UpGradeItem::RegisterTemplate();
  Main_Bottom_Panel* bar = main.main_Bottom_Panel.get();
  if (!bar || !canvas) return;
  // The plain page makes way for this one.
  if (bar->main_UpGrade_Panel) GameObject::Destroy(bar->main_UpGrade_Panel->gameObject());

  GameObject* pageObj = object("Main_UpGrade_Panel", canvas, false);
  auto* page = pageObj->AddComponent<Main_UpGrade_Panel>();
  eng::Ref<Main_UpGrade_Panel> ref(page);
  page->Menu_Text_Cash = label("Menu_Text_Cash", pageObj);
  page->Menu_Text_Gold = label("Menu_Text_Gold", pageObj);

  struct TabButton {
    const char* name;
    const char* text;
    void (Main_UpGrade_Panel::*click)();
  };
  const TabButton buttons[] = {{"Button_Status", "Stats", &Main_UpGrade_Panel::Click_Status},
                               {"Button_Rock", "Spinners", &Main_UpGrade_Panel::Click_Rock},
                               {"Button_Parts_A", "Parts 1", &Main_UpGrade_Panel::Click_Parts_A},
                               {"Button_Parts_B", "Parts 2", &Main_UpGrade_Panel::Click_Parts_B},
                               {"Button_Parts_C", "Parts 3", &Main_UpGrade_Panel::Click_Parts_C},
                               {"Button_Material", "Materials", &Main_UpGrade_Panel::Click_Material}};
  GameObject* tabBar = object("Tabs", pageObj);
  for (const TabButton& b : buttons) {
    // The member pointer is copied out of the table because the handler runs long after this
    // function's local array is gone.
    auto click = b.click;
    button(b.name, tabBar, b.text, [ref, click] {
      if (ref) (ref.get()->*click)();
    });
  }

  // Eight rows of 100 fit the stat list; three rows of 220 the item lists, five of 122 the materials.
  auto* status = tab<Main_Upgrade_Status>("Main_Upgrade_Status", pageObj, 800);
  page->main_Upgrade_Status = status;
  // The tab owns the source and the list view gets a bare pointer to it, so whoever replaces
  // scrollView_Delegate must call setDelegate again. The other tabs are given no source here.
  status->scrollView_Delegate = std::make_unique<StatRowSource>(eng::Ref<Main_Upgrade_Status>(status));
  status->ScrollView->setDelegate(status->scrollView_Delegate.get());
  page->main_Upgrade_Rock = tab<Main_Upgrade_Rock>("Main_Upgrade_Rock", pageObj, 660);
  page->main_Upgrade_Parts_A =
      tab<Main_Upgrade_Parts>("Main_Upgrade_Parts_A", pageObj, 660, Main_Upgrade_Parts::kPartsA);
  page->main_Upgrade_Parts_B =
      tab<Main_Upgrade_Parts>("Main_Upgrade_Parts_B", pageObj, 660, Main_Upgrade_Parts::kPartsB);
  page->main_Upgrade_Parts_C =
      tab<Main_Upgrade_Parts>("Main_Upgrade_Parts_C", pageObj, 660, Main_Upgrade_Parts::kPartsC);
  page->main_Upgrade_Material = tab<Main_Upgrade_Material>("Main_Upgrade_Material", pageObj, 610);
  object("Main_Upgrade_Gear", pageObj, false)->AddComponent<Main_Upgrade_Gear>();

  GameObject* infoObj = object("Main_UpGrade_UserInfo", pageObj);
  auto* info = infoObj->AddComponent<Main_UpGrade_UserInfo>();
  // The two vectors are filled in step, so position 3 holds Status_Normal_3 in one and Status_Up_3
  // in the other.
  for (int i = 0; i < 10; ++i) {
    info->Status_Normal_Texts.push_back(label("Status_Normal_" + std::to_string(i), infoObj));
    info->Status_Up_Texts.push_back(label("Status_Up_" + std::to_string(i), infoObj));
  }
  info->Menu_Text_Gold = label("Text_Gold", infoObj);
  info->Menu_Text_Cash = label("Text_Cash", infoObj);
  GameObject* spinnerPos = object("SpinnerPos", infoObj);
  info->SpinnerPos = spinnerPos;
  // Rotator and CharacterPos bypass object(), so no RectTransform is added to them here.
  info->Rotator = GameObject::Create("Rotator", spinnerPos);
  info->CharacterPos = GameObject::Create("CharacterPos", spinnerPos);
  page->main_UpGrade_UserInfo = info;

  // The bar's upgrade button carries the open-page marks and the stat tab's badge.
  GameObject* barButton = nullptr;
  // A button already on the bar is reused with the handlers it has; only one made here gets the
  // click listener, so a tap is not handled twice.
  if (eng::Transform* t = bar->gameObject()->transform().Find("BottomButton_2")) barButton = t->gameObject();
  if (!barButton) {
    barButton = object("BottomButton_2", bar->gameObject());
    eng::Ref<Main_Bottom_Panel> barRef(bar);
    barButton->AddComponent<eng::Button>()->onClick.AddListener([barRef] {
      if (barRef) barRef->Click_BottomButton_2();
    });
  }
  // The marks start in the closed state, Select off and NoneSelect on, to match the page, which
  // starts inactive.
  page->Select = object("Select", barButton, false);
  page->NoneSelect = object("NoneSelect", barButton);
  GameObject* accent = object("Accent", barButton, false);
  // Tab and page share one badge object, so switching it through either field changes it for both.
  status->Accent = accent;
  page->Accent = accent;

  bar->main_UpGrade_Panel = page;

  // The menu refresh's stat-tab step.
  Seam<MenuLinks>().upgradeStatusRefresh = [] {
    // The page is looked up at each call and nothing is captured, so the step follows a page that
    // was replaced later. False tells the caller that there was no page or stat tab to refresh.
    Main_UpGrade_Panel* p = UpGradePage();
    if (!p || !p->main_Upgrade_Status) return false;
    p->main_Upgrade_Status->SetCoin();
    p->main_Upgrade_Status->SetSelectItem();
    p->main_Upgrade_Status->CheckBuyPossible();
    return true;
  };
}

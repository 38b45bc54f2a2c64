/*
 * Fills the item information popups from a stored item record and runs their level-up and rank-up
 * actions. SetDatas copies the record into itemData and redraws everything from that copy, with
 * numeric states from IsBuyOK and IsRankUp choosing which buttons and prices show. A level-up
 * reads the stored list again, pays, commits the list and then redraws. BuildLayout has to run
 * before the rest has widgets to fill; the registered templates call it when a popup is created.
 * The spinner popup only displays, so it has its own SetDatas.
 */
#include "game/equipment/info/InformationPopups.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Timer.h"
#include "game/app/BalanceValue.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/equipment/info/EquipLayout.h"
#include "game/equipment/info/ItemRules.h"
#include "game/equipment/info/PageAccess.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"

using namespace equiplayout;

namespace {

using P = UIPopUpManager::PopUpType;

void PlayClick() {
  if (GameStart* root = GameStart::Instance(); root && root->gameSoundManager) root->gameSoundManager->PlayClick();
}

UIPopUpManager* Popups() {
  Main* main = Main::Instance();
  return main ? main->uiPopUpManager.get() : nullptr;
}

// A problem with one record or balance row, reported once per run.
void ReportOnce(const std::string& what) {
  // The set lives as long as the program and compares whole texts, so the same problem on two
  // items is logged twice, once for each item.
  static std::set<std::string> reported;
  if (reported.insert(what).second) eng::LogWarning("Equipment", what);
}

bool IsParts(ItemKind k) { return k == ItemKind::Parts1 || k == ItemKind::Parts2 || k == ItemKind::Parts3; }

// The fixed plate of a parts popup.
const char* PartsPlate(ItemKind k) {
  switch (k) {
    case ItemKind::Parts1: return "ChestBox/Grade_Back_1";
    case ItemKind::Parts2: return "ChestBox/Grade_Back_2";
    // Catches Parts3 and also any kind that is not a part, so ask only for parts.
    default: return "ChestBox/Grade_Back_3";
  }
}

}  // namespace

int InformationPopUpType(ItemKind kind) {
  switch (kind) {
    case ItemKind::Spinner: return static_cast<int>(P::Main_SpinnerInformation);
    case ItemKind::Aura: return static_cast<int>(P::Main_AuraInformation);
    case ItemKind::Parts1: return static_cast<int>(P::Main_Parts_1_Information);
    case ItemKind::Parts2: return static_cast<int>(P::Main_Parts_2_Information);
    case ItemKind::Parts3: return static_cast<int>(P::Main_Parts_3_Information);
  }
  // Zero means no popup and is reached only by a value outside the listed kinds.
  return 0;
}

int RankUpPopUpType(ItemKind kind) {
  switch (kind) {
    case ItemKind::Spinner: return static_cast<int>(P::Main_SpinnerRankUp);
    case ItemKind::Aura: return static_cast<int>(P::Main_AuraRankUp);
    case ItemKind::Parts1: return static_cast<int>(P::Main_Parts_1_RankUp);
    case ItemKind::Parts2: return static_cast<int>(P::Main_Parts_2_RankUp);
    // Parts3 has no rank-up popup; Click_RankUp stops on this zero.
    case ItemKind::Parts3: return 0;
  }
  return 0;
}

// ---- the rules as the member carries them -------------------------------------------------------

int ItemInformationPopup::IsBuyOK(const ItemRecord& r) const {
  // A rule listed for this popup's class wins over the general rule of the kind. As used below, 0
  // shows the blocked button, 1 the level-up button with the no-gold price, 2 a level-up that can
  // be paid now, and 3 the maximum.
  const RuleMember* m = FindRuleMember(PopUpClass());
  try {
    return m ? IsBuyOKFor(*m, r) : ::IsBuyOK(kind_, r);
  } catch (const ItemRecordError& e) {
    ReportOnce(e.what());
    return 3;  // nothing can be bought on a record that cannot be read
  }
}

// As used below, 2 shows the no-gold cost, 3 lets the rank-up popup open, 4 shows the maximum, and
// any other value shows the blocked button.
int ItemInformationPopup::IsRankUp() const { return ::IsRankUp(kind_, itemData); }

// ---- drawing ------------------------------------------------------------------------------------

void ItemInformationPopup::SetCount() {
  try {
    // CopiesOf runs before either widget is touched, so an unreadable record leaves both the text
    // and the bar as they were.
    CopiesView v = CopiesOf(kind_, itemData);
    if (ItemCount) ItemCount->setText(v.text);
    if (slider) slider->SetValueWithoutNotify(v.ratio);
  } catch (const ItemRecordError& e) {
    ReportOnce(e.what());
  }
}

void ItemInformationPopup::SetPlusStats_Spinner(bool gains) {
  auto stats = StatsOf(Field(itemData, 0));
  // An unreadable level counts as 1, so the stat lines can still be drawn.
  const int level = FieldInt(itemData, 3).value_or(1);
  if (!stats) ReportOnce("item " + Field(itemData, 0) + " has no balance row; no stat lines");
  // The gains show only while a level-up can be done at once.
  const bool showGains = gains && stats && IsBuyOK(itemData) == 2;
  for (int i = 0; i < kStatLines; ++i) {
    // A stat that starts at 0 but grows per level still gets its line; only one with neither value
    // above 0 is hidden. With no balance row, all lines are hidden.
    const bool present = stats && (stats->status[i] > 0 || stats->perLevel[i] > 0);
    const bool pct = IsPercentStat(i);
    if (Status_Normal_Texts[i]) {
      SetOn(Status_Normal_Texts[i], present);
      if (present)
        Status_Normal_Texts[i]->setText(ShownText(StatValue(stats->status[i], stats->perLevel[i], level), pct));
    }
    // The two label arrays are checked separately, so a popup may have the value label without the
    // gain label.
    if (!Status_Up_Texts[i]) continue;
    bool gainShown = showGains && present;
    if (gainShown) {
      const float g = GainNumber(stats->status[i], stats->perLevel[i], level, pct);
      // The parts popups leave out a stat that gains nothing; the aura popup shows "+0".
      if (IsParts(kind_) && g <= 0) gainShown = false;
      else Status_Up_Texts[i]->setText(GainText(stats->status[i], stats->perLevel[i], level, pct));
    }
    SetOn(Status_Up_Texts[i], gainShown);
  }
}

void ItemInformationPopup::SetDatas(const ItemRecord& item) {
  // Field positions as used in this code: 0 is the item id, 1 the grade, 2 the copies held, 3 the
  // level, 4 the name key and 5 the icon.
  itemData = item;
  if (Lv) Lv->setText("Lv " + Field(itemData, 3));
  SetCount();
  const std::string& grade = Field(itemData, 1);
  if (kind_ == ItemKind::Aura) {
    if (GradeImage) GradeImage->setSprite(ItemSprite("ChestBox/Grade_", grade));
    if (Grade_Back_Image) Grade_Back_Image->setSprite(ItemSprite("ChestBox/Grade_Back_", grade));
  } else {
    // Grades are stored from 0 and shown from 1: a stored 2 reads "3", and an unreadable grade
    // reads "1".
    if (GradeText) GradeText->setText(std::to_string(FieldInt(itemData, 1).value_or(0) + 1));
    if (Grade_Back_Image) Grade_Back_Image->setSprite(eng::Resources::LoadSprite(PartsPlate(kind_)));
  }
  if (Icon) Icon->setSprite(ItemSprite(KindData(kind_).iconFolder, Field(itemData, 5)));
  SetPlusStats_Spinner(true);
  SetButtons();
  // The level and the MAX label take turns. IsBuyOK also gives 3 for a record it cannot read, so
  // such an item shows MAX too.
  const bool cap = IsBuyOK(itemData) == 3;
  SetOn(LvMax, cap);
  SetOn(Lv, !cap);

  // Everything is switched off first because the popup is reused for other items; the switch below
  // then only has to turn things on.
  SetOn(Button_RankUp, false);
  SetOn(Button_RankNo, false);
  SetOn(Button_RankMax, false);
  SetOn(Text_RankUp_Gold, false);
  SetOn(Text_RankUp_NoGold, false);
  const int gate = IsRankUp();
  // At the top grade there is no next cost, so the labels are left alone; they are not switched on
  // in that case.
  if (gate != 4) {
    const std::string cost = CommaNumber(RankUpCost(kind_, FieldInt(itemData, 1).value_or(0)).value_or(0));
    for (auto* t : {&Text_RankUp_Gold, &Text_RankUp_Gold_B, &Text_RankUp_NoGold})
      if (*t) (*t)->setText(cost);
  }
  switch (gate) {
    case 2:
      SetOn(Text_RankUp_NoGold, true);
      // The aura's button also shows when the gold is short; Click_RankUp tests the state again
      // and opens nothing then.
      if (kind_ == ItemKind::Aura) SetOn(Button_RankUp, true);
      break;
    case 3:
      SetOn(Text_RankUp_Gold, true);
      if (kind_ == ItemKind::Aura) SetOn(Button_RankUp, true);
      break;
    case 4: SetOn(Button_RankMax, true); break;
    default: SetOn(Button_RankNo, true); break;
  }
  // This must follow the switch, which may just have turned one of these buttons on. The cost
  // labels stay as the switch left them.
  if (IsParts(kind_)) {
    SetOn(Button_RankUp, false);
    SetOn(Button_RankNo, false);
    SetOn(Button_RankMax, false);
  }
  // Notices left from the previous item or action are cleared on each redraw.
  SetOn(RankUpInformation, false);
  SetOn(RankUpFail, false);
}

void ItemInformationPopup::SetButtons() {
  const int state = IsBuyOK(itemData);
  double cost = 0;
  try {
    // If the record cannot be read, the exception leaves the cost at 0 and the buttons are still
    // set.
    cost = NeedGoldLvUp(kind_, itemData);
  } catch (const ItemRecordError&) {
  }
  // All three labels get the price and are hidden; at most one is shown again below, and none in
  // state 3.
  for (auto* t : {&Text_LvUp_Gold, &Text_LvUp_Gold_B, &Text_LvUp_NoGold}) {
    if (!*t) continue;
    (*t)->setText(CommaNumber(cost));
    SetOn(*t, false);
  }
  // States 1 and 2 share this button and differ only in which price label is lit. In state 1 the
  // tap leads to the shop popup.
  SetOn(Button_LvUp, state == 1 || state == 2);
  SetOn(Button_LvUp_No, state == 0);
  SetOn(Button_LvUp_Max, state == 3);
  if (state == 0) SetOn(Text_LvUp_Gold_B, true);
  if (state == 1) SetOn(Text_LvUp_NoGold, true);
  if (state == 2) SetOn(Text_LvUp_Gold, true);
}

// ---- actions ------------------------------------------------------------------------------------

void ItemInformationPopup::Click_LvUp() {
  PlayClick();
  if (kind_ == ItemKind::Spinner) return;  // spinners level up in the shop
  const int state = IsBuyOK(itemData);
  // Short of gold: the player is offered the way to the shop and nothing is changed.
  if (state == 1) {
    if (UIPopUpManager* popups = Popups()) popups->Show(P::Main_ShopConnect);
    return;
  }
  if (state != 2) return;

  // The stored entry of the item, checked before anything is paid.
  ItemList list = ReadList(kind_);
  // The popup holds only a copy, so the stored record is looked up by id and grade. The pointer
  // leads into `list` and is good only while the list keeps its order.
  ItemRecord* entry = FindEntry(list, Field(itemData, 0), Field(itemData, 1));
  if (!entry) {
    ReportOnce("level-up of " + Field(itemData, 0) + ": no stored entry; nothing paid");
    return;
  }
  int need = 0;
  double gold = 0;
  try {
    // The rule is applied again to the stored record, which may differ from the copy on show. If
    // it no longer allows the level-up, the popup is redrawn from the stored record and nothing is
    // paid.
    if (::IsBuyOK(kind_, *entry) != 2) {
      SetDatas(*entry);
      return;
    }
    // Both amounts are worked out before any change, so an exception here leaves coins and items
    // untouched.
    need = NeedCountLvUp(kind_, *entry);
    gold = NeedGoldLvUp(kind_, *entry);
  } catch (const ItemRecordError& e) {
    ReportOnce(e.what());
    return;
  }
  GameStart* root = GameStart::Instance();
  LocalDataManager* local = root ? root->localDataManager.get() : nullptr;
  if (!local) return;
  // The first change of the action; each check that can stop a level-up has to stay above this
  // line.
  local->SetCoin(local->GetCoin() - gold);

  const int oldLevel = FieldInt(*entry, 3).value_or(1);
  // With 12 copies at level 3 and a need of 10, the record ends with 2 copies at level 4.
  entry->Datas[2] = std::to_string(FieldInt(*entry, 2).value_or(0) - need);
  entry->Datas[3] = std::to_string(oldLevel + 1);
  // Copied before the sort, since sorting can move another record to the place `entry` points at.
  const ItemRecord levelled = *entry;
  SortStored(list);
  CommitList(kind_, list);
  SetDatas(levelled);
  // The statistic is kept per grade and the level left behind: going from 3 to 4 adds one to the
  // count for level 3. Only parts are counted.
  if (IsParts(kind_)) {
    const int grade = FieldInt(levelled, 1).value_or(0);
    local->SetItemLevelUpCount(grade, oldLevel, local->GetItemLevelUpCount(grade, oldLevel) + 1);
  }
  // Comes after the commit, so a tab that reads the stored list finds the new level.
  RefreshTab();
  ShowEffect();
}

void ItemInformationPopup::ShowEffect() {
  if (!fx_SpinnerLvUp) return;
  fx_SpinnerLvUp->SetActive(true);
  // Stops the timer of an earlier level-up. With taps at 0 and 0.6 seconds, the old timer would
  // end the second effect at 1.0; now it runs to 1.6.
  ShowEffectTimer.Dispose();
  eng::Ref<eng::GameObject> fx = fx_SpinnerLvUp;
  ShowEffectTimer = eng::Timer::Once(1.0, [fx] {
    if (fx) fx->SetActive(false);
  });
}

void ItemInformationPopup::Click_RankUp() {
  PlayClick();
  const int type = RankUpPopUpType(kind_);
  // Only state 3 goes on, so a tap on a visible button or cost label does nothing while the gold
  // is short.
  if (type == 0 || IsRankUp() != 3) return;
  UIPopUpManager* popups = Popups();
  if (!popups) return;
  popups->Show(type);
  // The popup is shown first and then fetched from the manager's cache to receive the item. One
  // that is not a RankUpPopupFace is left without data.
  if (auto* face = dynamic_cast<RankUpPopupFace*>(popups->Cached(static_cast<P>(type)))) face->SetDatas(itemData);
}

void ItemInformationPopup::Click_RankNo() {
  // Switched off and on again so that a notice already on show is activated anew.
  SetOn(RankUpInformation, false);
  SetOn(RankUpInformation, true);
}

void ItemInformationPopup::Show_RankFail() {
  SetOn(RankUpFail, false);
  SetOn(RankUpFail, true);
}

void ItemInformationPopup::Hide() {
  PlayClick();
  UIPopUp::Hide();
}

void ItemInformationPopup::RefreshTab() { RefreshKindTab(kind_); }

// ---- the spinner popup --------------------------------------------------------------------------

void Main_SpinnerInformation::SetDatas(const ItemRecord& item) {
  // Replaces the shared version completely: copies, prices and buttons are not touched, because
  // the spinner layout hides those controls.
  itemData = item;
  const std::string& nameKey = Field(itemData, 4);
  if (RockName) {
    auto name = LocalTextOf(nameKey + "_Name");
    if (!name) ReportOnce("no name text for " + nameKey);
    // Without a translated name the raw key is shown, and the gap is reported once.
    RockName->setText(name.value_or(nameKey));
  }
  if (Lv) Lv->setText("Lv " + Field(itemData, 3));
  const std::string& grade = Field(itemData, 1);
  if (GradeImage) GradeImage->setSprite(ItemSprite("ChestBox/Grade_", grade));
  if (Grade_Back_Image) Grade_Back_Image->setSprite(ItemSprite("ChestBox/Grade_Back_", grade));

  // The lock tint: black until the player's level + 1 reaches the skin's opening level. A skin
  // outside the table keeps its colours.
  bool locked = false;
  // A prefix test: only keys that begin with "Skin_" can be locked. The number is read from the
  // five characters onward.
  if (nameKey.rfind("Skin_", 0) == 0) {
    auto skin = BalanceValue::ParseInt(std::string_view(nameKey).substr(5));
    auto table = EquipmentReads::Current().Balance("SkinOpenLv");
    auto levels = table ? BalanceValue::ParseArray(*table) : std::nullopt;
    // Skin numbers start at 80000, so Skin_80003 reads entry 3. If that entry is 10, a player at
    // level 8 gives 9 and the icon is black; at level 9 it gives 10 and keeps its colours. The
    // range check guards the table access.
    if (skin && levels && *skin >= 80000 && *skin - 80000 < static_cast<int>(levels->size())) {
      auto need = BalanceValue::ParseInt((*levels)[*skin - 80000]);
      if (need) locked = EquipmentReads::Current().PlayerLevel() + 1 < *need;
    }
  }
  if (Icon) {
    Icon->setColor(locked ? eng::Color::black() : eng::Color::white());
    Icon->setSprite(ItemSprite(KindData(ItemKind::Spinner).iconFolder, Field(itemData, 5)));
  }
  // No gains are asked for, as spinners do not level up in this popup.
  SetPlusStats_Spinner(false);
  SetOn(RankUpInformation, false);
  SetOn(RankUpFail, false);
}

// ---- the layout ---------------------------------------------------------------------------------

void ItemInformationPopup::BuildLayout(eng::GameObject* root) {
  eng::Ref<ItemInformationPopup> self(this);
  // Turns a member function into a click handler that first checks whether the popup still exists.
  auto run = [self](void (ItemInformationPopup::*fn)()) {
    return [self, fn] {
      if (self) (self.get()->*fn)();
    };
  };
  const bool spinner = kind_ == ItemKind::Spinner;
  Item = Obj("Item", root);
  // The cast holds only if kind_ is Spinner for Main_SpinnerInformation and no other class; keep
  // the two in step.
  if (spinner) static_cast<Main_SpinnerInformation*>(this)->RockName = Text("RockName", root);
  Lv = Text("Lv", root);
  LvMax = Text("LvMax", root, "MAX");
  GradeImage = Img("GradeImage", root);
  // Parts show their grade as a number in GradeText, so the grade picture is hidden for them.
  if (IsParts(kind_)) GradeImage->gameObject()->SetActive(false);
  Icon = Img("Icon", root);
  Grade_Back_Image = Img("Grade_Back_Image", root);
  if (IsParts(kind_)) GradeText = Text("GradeText", root);
  ItemCount = Text("ItemCount", root);
  slider = Bar("slider", root);
  fx_SpinnerLvUp = Obj("fx_SpinnerLvUp", root, false);

  // The three level-up buttons run the same handler. It works out the state itself, so it does not
  // matter which button was tapped.
  Button_LvUp = Btn("Button_LvUp", root, "Level up", run(&ItemInformationPopup::Click_LvUp));
  Text_LvUp_Gold = Text("Text_LvUp_Gold", Button_LvUp.get());
  Text_LvUp_NoGold = Text("Text_LvUp_NoGold", Button_LvUp.get());
  Button_LvUp_No = Btn("Button_LvUp_No", root, "Level up", run(&ItemInformationPopup::Click_LvUp));
  Text_LvUp_Gold_B = Text("Text_LvUp_Gold_B", Button_LvUp_No.get());
  Button_LvUp_Max = Btn("Button_LvUp_Max", root, "MAX", run(&ItemInformationPopup::Click_LvUp));

  eng::GameObject* stats = Obj("Status", root);
  // The line number is also the stat's index in SetPlusStats_Spinner and part of the caption key,
  // such as "Status_0_Text_Name", so the order must not change on its own.
  for (int i = 0; i < kStatLines; ++i) {
    eng::GameObject* line = Obj("Stat_" + std::to_string(i), stats);
    Text("Caption", line, LocalText("Status_" + std::to_string(i) + "_Text_Name"));
    Status_Normal_Texts[i] = Text("Status_Normal_Texts_" + std::to_string(i), line);
    Status_Up_Texts[i] = Text("Status_Up_Texts_" + std::to_string(i), line);
  }

  RankUpInformation = Obj("RankUpInformation", root, false);
  Text("Text", RankUpInformation.get(), LocalText("Equip_Text_RankUpInfo"));
  RankUpFail = Obj("RankUpFail", root, false);
  Text("Text", RankUpFail.get(), LocalText("Equip_Text_RankUpFail"));
  Button_RankUp = Btn("Button_RankUp", root, "Rank up", run(&ItemInformationPopup::Click_RankUp));
  Button_RankNo = Btn("Button_RankNo", root, "Rank up", run(&ItemInformationPopup::Click_RankNo), !spinner);
  // The maximum button is for display: its click handler is empty.
  Button_RankMax = Btn(
      "Button_RankMax", root, "MAX", [] {}, !spinner);
  Text_RankUp_Gold = Text("Text_RankUp_Gold", root);
  Text_RankUp_Gold_B = Text("Text_RankUp_Gold_B", root);
  Text_RankUp_NoGold = Text("Text_RankUp_NoGold", root);
  // The parts popups rank up from their cost plate (their rank buttons stay hidden).
  if (kind_ == ItemKind::Parts1 || kind_ == ItemKind::Parts2) {
    // Both cost labels are tappable, but Click_RankUp acts only when the rank-up can be done.
    // Parts3 is left out because it has no rank-up popup.
    Tappable(Text_RankUp_Gold->gameObject(), run(&ItemInformationPopup::Click_RankUp));
    Tappable(Text_RankUp_NoGold->gameObject(), run(&ItemInformationPopup::Click_RankUp));
  }
  if (spinner) {
    // View only: no level-up controls, copies text, bar or rank cost in the spinner popup.
    for (eng::GameObject* g : {Button_LvUp.get(), Button_LvUp_No.get(), Button_LvUp_Max.get(), ItemCount->gameObject(),
                               slider->gameObject(), LvMax->gameObject(), Text_RankUp_Gold->gameObject(),
                               Text_RankUp_Gold_B->gameObject(), Text_RankUp_NoGold->gameObject()})
      g->SetActive(false);
  }
  Btn("Button_Close", root, "Close", run(&ItemInformationPopup::Hide));
}

namespace {

template <class T>
void RegisterPopup(const char* name) {
  // A name that is already registered is kept, so registering twice is harmless and an existing
  // resource of that name wins.
  if (eng::Resources::Exists(name)) return;
  // The handler keeps the name as a bare pointer, so it must outlive the registration; the string
  // literals passed below do.
  eng::Resources::Register(name, [name](eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create(name, parent);
    // Switched off before any component is added, so the popup is not active while its layout is
    // half built.
    g->SetActive(false);
    g->AddComponent<eng::RectTransform>();
    g->AddComponent<T>()->BuildLayout(g);
    return g;
  });
}

}  // namespace

void RegisterInformationPopupTemplates() {
  // Each popup is registered under its class name, and that name is what the resource lookup has
  // to ask for.
  RegisterPopup<Main_SpinnerInformation>("Main_SpinnerInformation");
  RegisterPopup<Main_AuraInformation>("Main_AuraInformation");
  RegisterPopup<Main_Parts_1_Information>("Main_Parts_1_Information");
  RegisterPopup<Main_Parts_2_Information>("Main_Parts_2_Information");
  RegisterPopup<Main_Parts_3_Information>("Main_Parts_3_Information");
}

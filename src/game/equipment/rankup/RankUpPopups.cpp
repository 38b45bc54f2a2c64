/*
 * Drives the rank-up popup of each kind. SetDatas stores and draws the main item, then SetItemList
 * filters the stored list into scrollList, and the delegate hands out cells that read their row
 * back from the popup. The pick travels through drawing: the cell whose index equals
 * SelectCharacterIndex writes itemData_Sacrifice and updates the chance text, so a tap only
 * changes the index and refreshes. Click_RankUp pays on a fresh read of the list, using the shown
 * ids and grades to find the entries. RegisterRankUpTemplates has to run before SetItemList loads
 * a cell template by name.
 */
#include "game/equipment/rankup/RankUpPopups.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Timer.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/equipment/info/EquipLayout.h"
#include "game/equipment/info/ItemRules.h"
#include "game/equipment/info/PageAccess.h"
#include "game/equipment/rankup/MainMenuEffectManager.h"
#include "game/equipment/rankup/RankUpRules.h"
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

// Redraws hit the same bad record again and again; the set of texts already logged keeps each
// distinct message to one warning per process.
void ReportOnce(const std::string& what) {
  static std::set<std::string> reported;
  if (reported.insert(what).second) eng::LogWarning("Equipment", what);
}

bool IsParts(ItemKind k) { return k == ItemKind::Parts1 || k == ItemKind::Parts2 || k == ItemKind::Parts3; }
const char* PartsPlate(ItemKind k) { return k == ItemKind::Parts2 ? "ChestBox/Grade_Back_2" : "ChestBox/Grade_Back_1"; }

ItemInformationPopup* InformationOf(ItemKind kind) {
  UIPopUpManager* popups = Popups();
  if (!popups) return nullptr;
  return dynamic_cast<ItemInformationPopup*>(popups->Cached(static_cast<P>(InformationPopUpType(kind))));
}

// Grade, frame and picture of an item, as the popups and candidate cells draw them.
void DrawGrade(ItemKind kind, const ItemRecord& r, eng::Image* badge, eng::Image* frame, eng::Label* number) {
  // Parts show their grade as a number counted from 1 on a fixed plate, so stored grade 0, or an
  // unreadable one, reads "1". The other kinds choose badge and frame pictures by the grade text.
  if (IsParts(kind)) {
    if (number) number->setText(std::to_string(FieldInt(r, 1).value_or(0) + 1));
    if (frame) frame->setSprite(eng::Resources::LoadSprite(PartsPlate(kind)));
  } else {
    if (badge) badge->setSprite(ItemSprite("ChestBox/Grade_", Field(r, 1)));
    if (frame) frame->setSprite(ItemSprite("ChestBox/Grade_Back_", Field(r, 1)));
  }
}

}  // namespace

// ---- the popup ----------------------------------------------------------------------------------

// The list view's delegate: rows of the popup's candidates, 142 high, cells from its template.
class RankUpPopup::Delegate : public eng::ScrollListDelegate {
 public:
  explicit Delegate(RankUpPopup* popup) : popup_(popup) {}
  int GetNumberOfCells(eng::ScrollList&) override { return popup_ ? static_cast<int>(popup_->scrollList.size()) : 0; }
  float GetCellViewSize(eng::ScrollList&, int) override { return kRowHeight; }
  eng::ScrollCell* GetCellView(eng::ScrollList& list, int row, int) override {
    if (!popup_ || !popup_->cellViewPrefab) return nullptr;
    eng::ScrollCell* cell = list.GetCellView(popup_->cellViewPrefab);
    cell->gameObject()->setName("Cell " + std::to_string(row));
    if (auto* c = dynamic_cast<RankUpCandidateCell*>(cell)) {
      // The index must be set before SetItem, which uses it to look up the row in the popup's
      // scrollList.
      c->index = row;
      c->SetItem();
    }
    return cell;
  }

 private:
  eng::Ref<RankUpPopup> popup_;
};

int RankUpPopup::IsRankUp() const { return ::IsRankUp(kind_, itemData); }

int RankUpPopup::IsBuyOK(const ItemRecord& r) const {
  try {
    return ::IsBuyOK(kind_, r);
  } catch (const ItemRecordError& e) {
    ReportOnce(e.what());
    // 3 is the value SetDatas treats as the level cap, so a record that cannot be read shows MAX
    // instead of letting the exception escape into the drawing code.
    return 3;
  }
}

void RankUpPopup::OnEnable() {
  // Only the first enabling hides the list; a later one must not undo the SetActive(true) of
  // SetItemList.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  if (ScrollView) ScrollView->gameObject()->SetActive(false);
}

void RankUpPopup::Start() {
  if (scrollView_Delegate) return;
  // The list view gets a raw pointer while the popup keeps ownership, so the delegate is made once
  // and kept in scrollView_Delegate.
  scrollView_Delegate = std::make_unique<Delegate>(this);
  if (ScrollView) ScrollView->setDelegate(scrollView_Delegate.get());
}

void RankUpPopup::SetDatas(const ItemRecord& item) {
  // Stored first because IsRankUp and the candidate filter in SetItemList both read itemData.
  itemData = item;
  if (Lv) Lv->setText("Lv " + Field(itemData, 3));
  try {
    CopiesView v = CopiesOf(kind_, itemData);
    if (ItemCount) ItemCount->setText(v.text);
    if (slider) slider->SetValueWithoutNotify(v.ratio);
  } catch (const ItemRecordError& e) {
    // A malformed record leaves the copies text and bar as they were; the rest of the popup is
    // still drawn.
    ReportOnce(e.what());
  }
  DrawGrade(kind_, itemData, GradeImage.get(), Grade_Back_Image.get(), GradeText.get());
  if (Icon) Icon->setSprite(ItemSprite(KindData(kind_).iconFolder, Field(itemData, 5)));
  const bool cap = IsBuyOK(itemData) == 3;
  SetOn(LvMax, cap);
  SetOn(Lv, !cap);
  if (rankUpCostText)
    rankUpCostText->setText(CommaNumber(RankUpCost(kind_, FieldInt(itemData, 1).value_or(0)).value_or(0)));
  if (RankUpAnim) RankUpAnim->Play("Idle", -1, 0);
  SetItemList();
}

void RankUpPopup::SetItemList() {
  if (ScrollView) {
    ScrollView->ForceInitialize();
    ScrollView->gameObject()->SetActive(true);
  }
  scrollList.clear();
  // Reset before ReloadData, since drawing row 0 is what makes the first candidate the sacrifice.
  // With no candidates the earlier itemData_Sacrifice stays, and Click_RankUp checks it against
  // the stored list.
  SelectCharacterIndex = 0;
  for (ItemRecord& c : rankup::Candidates(ReadList(kind_), itemData))
    scrollList.push_back(ScrollItem_SpinnerRankUp{std::move(c)});
  cellViewPrefab = eng::Resources::Load(cellTemplate_);
  if (ScrollView) ScrollView->ReloadData(0);
}

// Reads the grade and level from itemData_Sacrifice, so the caller has to store the new sacrifice
// before calling. Without a chance key or a chance, the percentage text is left unchanged.
void RankUpPopup::SetSpinnerImage(const std::string& spinnerImg) {
  if (rankUpIconImage) rankUpIconImage->setSprite(ItemSprite(KindData(kind_).iconFolder, spinnerImg));
  if (!RankUpChanceKey(kind_, FieldInt(itemData_Sacrifice, 1).value_or(-1))) return;  // the top grade
  auto chance = rankup::ChanceOf(kind_, itemData, itemData_Sacrifice);
  if (!chance) {
    ReportOnce("no rank-up chance for " + Field(itemData, 0) + " with " + Field(itemData_Sacrifice, 0));
    return;
  }
  if (Text_Per) Text_Per->setText(std::to_string(*chance) + "%");
}

void RankUpPopup::SetSelectItem() {
  // Each refreshed cell runs SetItem again, which moves the selection mark and lets the newly
  // picked row store itself as the sacrifice.
  if (ScrollView) ScrollView->RefreshActiveCellViews();
}

void RankUpPopup::Click_RankUp() {
  // 3 is the only IsRankUp result that lets the rank-up proceed; this first gate looks at the
  // shown item, the next one at the stored entry.
  if (IsRankUp() != 3) return;
  // The stored entries of both items, checked before anything is paid.
  ItemList stored = ReadList(kind_);
  ItemRecord* main = FindEntry(stored, Field(itemData, 0), Field(itemData, 1));
  if (!main || ::IsRankUp(kind_, *main) != 3 || !rankup::StillCandidate(stored, *main, itemData_Sacrifice)) {
    ReportOnce("rank-up of " + Field(itemData, 0) + ": the pair is no longer stored as shown; nothing paid");
    if (main) itemData = *main;
    SetItemList();
    return;
  }
  // Copies, because FindEntry points into stored and that list is moved into Apply below.
  const ItemRecord mainEntry = *main;
  // StillCandidate has just matched an entry with this id and grade, which is why the lookup is
  // dereferenced directly.
  const ItemRecord sacrifice = *FindEntry(stored, Field(itemData_Sacrifice, 0), Field(itemData_Sacrifice, 1));
  auto chance = rankup::ChanceOf(kind_, mainEntry, sacrifice);
  auto cost = RankUpCost(kind_, FieldInt(mainEntry, 1).value_or(0));
  if (!chance || !cost) {
    ReportOnce("rank-up of " + Field(mainEntry, 0) + ": no chance or cost for the pair; nothing paid");
    return;
  }
  const int draw = eng::Random::Range(0, 100);
  // A chance of 30 wins on draws 0 to 29 and loses on 30 to 99; 0 never wins and 100 always does.
  const bool success = rankup::Succeeds(*chance, draw);
  GameStart* root = GameStart::Instance();
  LocalDataManager* local = root ? root->localDataManager.get() : nullptr;
  // The last way out: up to here nothing has been paid or stored, and from the next line on the
  // coins are spent whatever the draw was.
  if (!local) return;
  local->SetCoin(local->GetCoin() - *cost);

  rankup::Outcome o = rankup::Apply(kind_, std::move(stored), mainEntry, sacrifice, success);
  itemData = o.main;
  itemData_Sacrifice = o.sacrifice;
  if (success && o.result)
    SetSelected(kind_, LocalData_SelectdSpinner{Field(*o.result, 0), FieldInt(*o.result, 1).value_or(0)});
  // Committed before RefreshKindTab, because the tab is rebuilt from the stored list and would
  // otherwise show the old levels.
  CommitList(kind_, o.list);
  ItemInformationPopup* info = InformationOf(kind_);
  if (info) info->SetDatas(success && o.result ? *o.result : o.main);
  RefreshKindTab(kind_);
  if (RankUpAnim) RankUpAnim->Play("Main_SpinnerRankUp", -1, 0);
  if (success) {
    Main* menu = Main::Instance();
    if (menu && menu->mainMenuEffectManager) menu->mainMenuEffectManager->ShowRankUpEffect();
  }
  eng::Ref<RankUpPopup> self(this);
  eng::Ref<ItemInformationPopup> infoRef(info);
  // Both popups may be gone when the timer fires, so it holds checked references. The rank-up
  // popup is hidden first and the failure notice follows.
  eng::Timer::Once(kCloseSeconds, [self, infoRef, success] {
    if (self) self->Hide();
    if (!success && infoRef) infoRef->Show_RankFail();
  }).Detach();
}

void RankUpPopup::Hide() {
  // The timed close after a rank-up also comes through here, so it plays the click sound just like
  // the Close button.
  PlayClick();
  UIPopUp::Hide();
}

void RankUpPopup::BuildLayout(eng::GameObject* root) {
  eng::Ref<RankUpPopup> self(this);
  Item = Obj("Item", root);
  Lv = Text("Lv", root);
  LvMax = Text("LvMax", root, "MAX");
  GradeImage = Img("GradeImage", root);
  // Parts use the number label in place of the badge. For other kinds GradeText stays null and
  // DrawGrade skips it.
  if (IsParts(kind_)) {
    GradeImage->gameObject()->SetActive(false);
    GradeText = Text("GradeText", root);
  }
  Icon = Img("Icon", root);
  Grade_Back_Image = Img("Grade_Back_Image", root);
  ItemCount = Text("ItemCount", root);
  slider = Bar("slider", root);
  rankUpCostText = Text("rankUpCostText", root);
  rankUpIconImage = Img("rankUpIconImage", root);
  Text_Per = Text("Text_Per", root);
  eng::GameObject* list = Obj("ScrollView", root);
  ScrollView = list->AddComponent<eng::ScrollList>();
  // Three rows of 142 are visible at a time, a viewport of 426.
  ScrollView->setViewportSize(3 * kRowHeight);
  RankUpAnim = root->AddComponent<eng::Animator>();
  RankUpAnim->AddState("Idle", 1, true);
  // The 0.3 equals kCloseSeconds, the delay after which the timer in Click_RankUp hides the popup;
  // change the two together.
  RankUpAnim->AddState("Main_SpinnerRankUp", 0.3f, false);
  Btn("Button_RankUp", root, "Rank up", [self] {
    if (self) self->Click_RankUp();
  });
  Btn("Button_Close", root, "Close", [self] {
    if (self) self->Hide();
  });
}

// ---- the candidate cells ------------------------------------------------------------------------

RankUpPopup* RankUpCandidateCell::Popup() const {
  UIPopUpManager* popups = Popups();
  if (!popups) return nullptr;
  return dynamic_cast<RankUpPopup*>(popups->Cached(static_cast<P>(RankUpPopUpType(kind_))));
}

void RankUpCandidateCell::SetItem() {
  RankUpPopup* popup = Popup();
  // A cell may be refreshed with an index the current list no longer has; it then blanks itself
  // instead of reading past the end.
  if (!popup || index < 0 || index >= static_cast<int>(popup->scrollList.size())) {
    SetOn(Items, false);
    return;
  }
  const ItemRecord& r = popup->scrollList[static_cast<size_t>(index)].userDatas_CharacterA;
  SetOn(Selected, false);
  SetOn(Items, true);
  SetOn(ItemCounts, true);
  SetOn(GradeImages, !IsParts(kind_));
  SetOn(Icons, true);
  SetOn(Grade_Back_Images, true);
  SetOn(Lv, true);
  if (Lv) Lv->setText("Lv " + Field(r, 3));
  // Starts at the cap value, so a record that throws before the rule is evaluated shows MAX and no
  // level.
  int state = 3;
  try {
    CopiesView v = CopiesOf(kind_, r);
    if (ItemCounts) ItemCounts->setText(v.text);
    if (sliders) sliders->SetValueWithoutNotify(v.ratio);
    // Only a ratio of exactly 1 switches to the level-up bar picture; 0.9 keeps the ordinary one.
    if (SliderImages)
      SliderImages->setSprite(
          eng::Resources::LoadSprite(v.ratio == 1.0f ? "UI/sub_box_gauge_bar_LvUp" : "UI/sub_box_gauge_bar"));
    const RuleMember* member = FindRuleMember(holder_);
    // A rule registered for this cell's holder name takes precedence; the kind's general rule is
    // the fallback.
    state = member ? IsBuyOKFor(*member, r) : ::IsBuyOK(kind_, r);
  } catch (const ItemRecordError& e) {
    ReportOnce(e.what());
  }
  DrawGrade(kind_, r, GradeImages.get(), Grade_Back_Images.get(), GradeTexts.get());
  if (Icons) Icons->setSprite(ItemSprite(KindData(kind_).iconFolder, Field(r, 5)));
  SetOn(LvMaxs, state == 3);
  SetOn(Lv, state != 3);
  if (index == popup->SelectCharacterIndex) {
    SetOn(Selected, true);
    // Drawing has a side effect here: the picked row becomes the popup's sacrifice. It is stored
    // before SetSpinnerImage, which computes the chance from it.
    popup->itemData_Sacrifice = r;
    popup->SetSpinnerImage(Field(r, 5));
  } else {
    SetOn(Selected, false);
  }
}

void RankUpCandidateCell::Click_Spinner_0() {
  PlayClick();
  RankUpPopup* popup = Popup();
  if (!popup) return;
  popup->SelectCharacterIndex = index;
  popup->SetSelectItem();
}

void RankUpCandidateCell::BuildLayout(eng::GameObject* root) {
  eng::Ref<RankUpCandidateCell> self(this);
  eng::GameObject* item = Obj("Item_0", root);
  Tappable(item, [self] {
    if (self) self->Click_Spinner_0();
  });
  Items = item;
  Icons = Img("Icon", item);
  Grade_Back_Images = Img("Grade_Back", item);
  GradeImages = Img("GradeImage", item);
  if (IsParts(kind_)) GradeTexts = Text("GradeText", item);
  Lv = Text("Lv", item);
  LvMaxs = Text("LvMax", item, "MAX");
  ItemCounts = Text("ItemCount", item);
  sliders = Bar("slider", item);
  // The bar's picture is a child of the slider, so the slider has to be created first.
  SliderImages = Img("SliderImage", sliders->gameObject());
  Selected = Obj("Selected", item, false);
}

namespace {

template <class T>
void RegisterPopup(const char* name) {
  if (eng::Resources::Exists(name)) return;
  // The factory keeps the bare pointer, so name must outlive the registration; the callers pass
  // string literals.
  eng::Resources::Register(name, [name](eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create(name, parent);
    // Switched off before the popup component is added, so the layout is built on an inactive
    // object.
    g->SetActive(false);
    g->AddComponent<eng::RectTransform>();
    g->AddComponent<T>()->BuildLayout(g);
    return g;
  });
}

template <class T>
void RegisterCell(const char* name) {
  if (eng::Resources::Exists(name)) return;
  eng::Resources::Register(name, [name](eng::GameObject* parent) {
    eng::GameObject* g = Obj(name, parent);
    g->AddComponent<T>()->BuildLayout(g);
    return g;
  });
}

}  // namespace

void RegisterRankUpTemplates() {
  RegisterPopup<Main_SpinnerRankUp>("Main_SpinnerRankUp");
  RegisterPopup<Main_AuraRankUp>("Main_AuraRankUp");
  RegisterPopup<Main_Parts_1_RankUp>("Main_Parts_1_RankUp");
  RegisterPopup<Main_Parts_2_RankUp>("Main_Parts_2_RankUp");
  // These names must match the cellTemplate strings given to the popup constructors, since
  // SetItemList loads the cells by them.
  RegisterCell<Item_Spinner_RankUp>("Item_Spinner_RankUp");
  RegisterCell<Item_Aura_RankUp>("Item_Aura_RankUp");
  RegisterCell<Item_Parts1_RankUp>("Item_Parts1_RankUp");
  RegisterCell<Item_Parts2_RankUp>("Item_Parts2_RankUp");
  MainMenuEffectManager::RegisterTemplate();
}

/*
 * Runs the chest-opening popup from roll to reward. Show clears the old chests, and SetChestBoxs
 * rolls and places new ones and commits their rewards before a chest is opened, so opening only
 * presents what is already credited. Opened rewards come in through AddOpenItem, which rebuilds
 * the list rows and advances the present box, while CheckAllOpen and the open-all routine go by
 * the isOpen flag of the chest cells. Counters that must outlast the screen are kept in
 * LocalDataManager.
 */
#include "game/chests/Result_Chest.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "engine/view/View.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/BalanceValue.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/AccountLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/chests/ChestCells.h"
#include "game/chests/ChestCredit.h"
#include "game/match/GameStartManager.h"
#include "game/match/MatchLinks.h"
#include "game/menu/ChestLinks.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuPage.h"
#include "game/menu/SystemPopups.h"

namespace {

using Type = ChestMaterialType;
constexpr const char* kTag = "chests";

GameStart* app() { return GameStart::Instance(); }
LocalDataManager* local() { return app() ? app()->localDataManager.get() : nullptr; }

std::optional<std::string> balance(const std::string& key) {
  if (!app() || !app()->balanceDataManager) return std::nullopt;
  return app()->balanceDataManager->GetData(key);
}

// A value that does not parse gives the absent result too, just like a missing key or manager.
int balanceInt(const std::string& key, int absent) {
  auto v = balance(key);
  return v ? BalanceValue::ParseInt(*v).value_or(absent) : absent;
}

std::vector<std::string> balanceArray(const std::string& key) {
  auto v = balance(key);
  auto a = v ? BalanceValue::ParseArray(*v) : std::nullopt;
  return a ? *a : std::vector<std::string>{};
}

// Keeps "never stored" apart from a stored 0. GetPresentBox needs the difference: a missing copy
// counter is filled from the balance data, while one at 0 means that chest is used up.
std::optional<int> localInt(const std::string& key) {
  LocalDataManager* store = local();
  auto v = store ? store->GetData(key) : std::nullopt;
  return v ? BalanceValue::ParseInt(*v) : std::nullopt;
}

void setLocalInt(const std::string& key, int value) {
  if (LocalDataManager* store = local()) store->SetData(key, std::to_string(value));
}

void show(eng::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

GameScoreManager* score() {
  GamePlay* battle = GamePlay::Instance();
  return battle ? battle->gameScoreManager.get() : nullptr;
}

// The group a type opens in: jewels, coins, spinners, auras, parts 1 to 3, materials; -1 leaves.
int GroupOf(int cType) {
  switch (static_cast<Type>(cType)) {
    case Type::Cash: return 0;
    case Type::Gold: return 1;
    case Type::Spinner: return 2;
    case Type::AuraParts: return 3;
    case Type::Parts_1: return 4;
    case Type::Parts_2: return 5;
    case Type::Parts_3: return 6;
    case Type::Material: return 7;
    default: return -1;
  }
}

}  // namespace

// ---- the list's data source ---------------------------------------------------------------------------

class Result_Chest::ScrollView_ResultChest_Delegate : public eng::ScrollListDelegate {
 public:
  explicit ScrollView_ResultChest_Delegate(Result_Chest& screen) : screen_(screen) {}
  int GetNumberOfCells(eng::ScrollList&) override { return static_cast<int>(screen_.scrollItemList.size()); }
  float GetCellViewSize(eng::ScrollList&, int) override { return kRowHeight; }
  eng::ScrollCell* GetCellView(eng::ScrollList& list, int dataIndex, int) override {
    // The list recycles its cells, so the one handed back may still carry another row's data;
    // index and screen are rewritten on every bind, before SetItem fills the row.
    eng::ScrollCell* cell = list.GetCellView(screen_.cellViewPrefab);
    cell->gameObject()->setName("Cell " + std::to_string(dataIndex));
    if (auto* row = dynamic_cast<Item_Result_Chest*>(cell)) {
      row->index = dataIndex;
      row->screen = &screen_;
      row->SetItem();
    }
    return cell;
  }

 private:
  Result_Chest& screen_;
};

Result_Chest::Result_Chest() = default;
Result_Chest::~Result_Chest() {
  // The list holds a bare pointer to the delegate this screen owns. It is cleared only while it
  // still points to ours, so a delegate set by someone else stays in place.
  if (ScrollView && ScrollView->getDelegate() == scrollView_Delegate.get()) ScrollView->setDelegate(nullptr);
}

// The list stays off until SetItemChest has rows to load and switches it on.
void Result_Chest::Awake() { show(ScrollView ? ScrollView->gameObject() : nullptr, false); }

void Result_Chest::Start() {
  if (!scrollView_Delegate) scrollView_Delegate = std::make_unique<ScrollView_ResultChest_Delegate>(*this);
  if (ScrollView) ScrollView->setDelegate(scrollView_Delegate.get());
}

// The fallback is one static generator shared by all screens; setting draws replaces it for
// placement and present box alike.
ChestDraws& Result_Chest::Draws() {
  static ChestDraws shared;
  return draws ? *draws : shared;
}

// ---- showing ------------------------------------------------------------------------------------------

void Result_Chest::Show() {
  if (CurrentShowType == ShowType::InGame) {
    GamePlay* battle = GamePlay::Instance();
    if (battle && battle->gameStartManager) show(battle->gameStartManager->gamePlay_2D.get(), false);
    if (Main* menu = Main::Instance()) {
      show(menu->Main_UI.get(), true);
      show(menu->BackPanel.get(), false);
      if (menu->Main_Panel) show(menu->Main_Panel->gameObject(), false);
      if (menu->main_Bottom_Panel) show(menu->main_Bottom_Panel->gameObject(), false);
      if (menu->result_Panel) show(menu->result_Panel->gameObject(), false);
    }
  }
  show(Button_CheatOpen.get(), true);
  show(Button_OK.get(), false);
  IsClick_AllOpen = false;
  // A routine left from an earlier showing must end before the chests are replaced, or it would go
  // on opening the new ones without a press.
  eng::StopRoutine(this, kRoutineName);
  ClearChests();
  SetChestBoxs();
  gameObject()->SetActive(true);
  // Show can come before the engine has called Start. SetItemChest reloads the list and needs the
  // delegate by then; a later Start finds it made and only sets it again.
  if (!scrollView_Delegate) Start();
  openItemList.clear();
  SetItemChest();

  // The counter is drawn first because CheckMaxSlot may override it, hiding the label and emptying
  // the bar when the slots are full.
  SetPresentBoxCount();
  CheckMaxSlot();
  GameScoreManager* s = score();
  const int chests = s ? static_cast<int>(s->ChestBoxList.size()) : 0;
  // Counts the chest ids of the score's list, not the placed cells: two ids that roll three
  // entries each add 2, not 6.
  if (LocalDataManager* store = local()) store->SetChestOpenCount(store->GetChestOpenCount() + chests);
  Seam<AccountLinks>().UserExpSetView();
}

void Result_Chest::Hide() {
  eng::StopRoutine(this, kRoutineName);
  UIPopUp::Hide();
}

void Result_Chest::ClearChests() {
  if (!ChestPoints) return;
  // Collected first and destroyed afterwards, so the child lists are not changed while they are
  // walked. Children named as chest points stay and lose only their own children; anything else
  // directly under ChestPoints goes whole.
  std::vector<eng::GameObject*> doomed;
  for (const auto& child : ChestPoints->children()) {
    if (!child) continue;
    if (child->name().find(kChestPointPrefix) == std::string::npos) {
      doomed.push_back(child.get());
      continue;
    }
    for (const auto& chest : child->children())
      if (chest) doomed.push_back(chest.get());
  }
  for (eng::GameObject* g : doomed) {
    // Off at once, so the new chests are the only ones the screen looks at.
    g->SetActive(false);
    eng::GameObject::Destroy(g);
  }
}

void Result_Chest::SetChestBoxs() {
  placed_.clear();
  GamePlay* battle = GamePlay::Instance();
  GameScoreManager* s = score();
  ChestBoxManager* roll = battle ? battle->chestBoxManager.get() : nullptr;
  if (!s) return;
  if (!roll) {
    eng::LogError(kTag, "the chest screen has no chest roll on the battle root");
    return;
  }
  std::vector<eng::GameObject*> points;
  if (ChestPoints)
    for (const auto& child : ChestPoints->children())
      if (child && child->activeSelf()) points.push_back(child.get());

  // Created after the early returns, so a missing score or roll credits nothing. Rewards gather
  // here during the loop and take effect with the single Commit at the end.
  ChestCredit credit(CurrentShowType == ShowType::InGame);
  // A copy, so the loop does not depend on the score's list staying unchanged while the chests are
  // rolled.
  const std::vector<int> ids = s->ChestBoxList;
  for (int id : ids) {
    for (const ChestRollEntry& entry : roll->OpenChestBox(id)) {
      // The upper bound is exclusive, so with 5 points the index runs from 0 to 4. Points are not
      // used up by a draw: several chests may share one, and the random offset below spreads them.
      // With no active point the chest hangs directly on ChestPoints.
      eng::GameObject* point = points.empty()
                                   ? ChestPoints.get()
                                   : points[static_cast<size_t>(Draws().IntRange(0, static_cast<int>(points.size())))];
      eng::GameObject* obj = eng::Resources::Instantiate(Item_Chest_X::kTemplate, point);
      auto* cell = obj ? obj->GetComponent<Item_Chest_X>() : nullptr;
      if (!cell) {
        eng::LogError(kTag, std::string("no chest template \"") + Item_Chest_X::kTemplate + "\"");
        // The reward was rolled, so it is credited even when there is no cell to show it.
        credit.Add(entry);
        continue;
      }
      const float x = Draws().FloatRange(-1.0f, 1.0f);
      const float y = Draws().FloatRange(-30.0f, 30.0f);
      obj->transform().setLocalPosition({x, y, -20.0f});
      obj->transform().setLocalScale({1, 1, 1});
      cell->screen = this;
      cell->SetBoxImage(id);
      cell->rData = entry;
      // Stored per entry: an id that rolls three entries appears three times.
      placed_.push_back(id);
      credit.Add(entry);
    }
  }
  credit.Commit();
}

std::vector<Item_Chest_X*> Result_Chest::Chests() const {
  std::vector<Item_Chest_X*> out;
  if (!ChestPoints) return out;
  for (const auto& point : ChestPoints->children()) {
    if (!point || !point->activeSelf()) continue;
    for (const auto& child : point->children())
      if (child && child->activeSelf())
        if (auto* c = child->GetComponent<Item_Chest_X>()) out.push_back(c);
  }
  return out;
}

// ---- opening ------------------------------------------------------------------------------------------

void Result_Chest::GroupByType(std::vector<ChestBox_ReturnItemData>& list) {
  std::vector<ChestBox_ReturnItemData> grouped;
  // One pass per group of GroupOf, numbered 0 to 7; a new group needs a higher bound here, or its
  // rewards would drop out of the list. Gold a, Cash b, Gold c becomes b, a, c.
  for (int g = 0; g < 8; ++g)
    for (const auto& e : list)
      if (GroupOf(e.cType) == g) grouped.push_back(e);
  list = std::move(grouped);
}

void Result_Chest::AddOpenItem(const ChestBox_ReturnItemData& item) {
  // The order matters: grouping keeps the order it finds, so sorting by grade first leaves each
  // group sorted by grade. Sorting last would mix the groups again.
  ChestCredit::MergeMaterial(openItemList, item);
  ChestCredit::SortByGrade(openItemList);
  GroupByType(openItemList);
  SetItemChest();
  AddPresentBoxCount();
}

void Result_Chest::SetItemChest() {
  scrollItemList.clear();
  // Division rounded up: with six slots a row, 13 rewards give (13 + 5) / 6 = 3 rows, and an empty
  // list gives none.
  const size_t rows = (openItemList.size() + Item_Result_Chest::kSlots - 1) / Item_Result_Chest::kSlots;
  for (size_t i = 0; i < rows; ++i) scrollItemList.push_back(ScrollItem_ResultChest{static_cast<int>(i)});
  if (!ScrollView) return;
  ScrollView->ForceInitialize();
  ScrollView->gameObject()->SetActive(true);
  ScrollView->ReloadData(0);
}

void Result_Chest::CheckAllOpen() {
  for (Item_Chest_X* c : Chests())
    if (!c->isOpen) return;
  show(Button_OK.get(), true);
}

void Result_Chest::Click_AllOpen() {
  if (IsClick_AllOpen) return;
  // Stays set until the next Show, so further presses cannot restart the routine.
  IsClick_AllOpen = true;
  eng::StopRoutine(this, kRoutineName);
  ++allOpenStarts_;
  passes_ = 0;
  eng::StartRoutine(this, AllOpen_Coroutine(), kRoutineName);
  show(Button_CheatOpen.get(), false);
}

eng::Routine Result_Chest::AllOpen_Coroutine() {
  for (;;) {
    // Counts rounds over all points, not chests. The cap ends the loop, after round 101 at the
    // latest, should some chest never report itself open; a round that opens nothing does not
    // wait, so it could otherwise spin without yielding.
    ++passes_;
    // The routine sleeps between chests, and objects can be destroyed meanwhile. It therefore
    // walks its own list of references and tests each one again on waking, instead of holding
    // iterators into the child lists.
    std::vector<eng::Ref<eng::GameObject>> points;
    if (ChestPoints)
      for (const auto& p : ChestPoints->children()) points.emplace_back(p.get());
    for (const auto& point : points) {
      if (!point) continue;
      std::vector<eng::Ref<eng::GameObject>> children;
      for (const auto& c : point->children()) children.emplace_back(c.get());
      for (const auto& child : children) {
        if (!child || !child->activeSelf()) continue;
        auto* cell = child->GetComponent<Item_Chest_X>();
        // A chest the player tapped during a wait is skipped and costs no step; three chests still
        // closed take 0.6 s.
        if (!cell || cell->isOpen) continue;
        cell->ShowItem();
        co_await eng::WaitSeconds{kOpenStepSeconds};
      }
    }
    bool allOpen = true;
    for (Item_Chest_X* c : Chests())
      if (!c->isOpen) allOpen = false;
    if (allOpen || passes_ > kMaxPasses) {
      CheckAllOpen();
      co_return;
    }
  }
}

void Result_Chest::Click_OKButton() {
  Hide();
  if (CurrentShowType != ShowType::InGame) return;
  Seam<MatchLinks>().ShowRatingPrompt();
  if (Main* menu = Main::Instance(); menu && menu->result_Panel) menu->result_Panel->Show();
}

// ---- the present box -------------------------------------------------------------------------------------

int Result_Chest::Threshold() { return balanceInt("GameBoxOpenCount", 0); }

void Result_Chest::DrawCounter(int count) {
  const int threshold = Threshold();
  if (BoxHoneyCount) BoxHoneyCount->setText(std::to_string(count));
  // With a threshold of 10, a count of 3 fills the bar to 0.3. A threshold of 0 or less empties it
  // instead of dividing.
  if (BoxProgressBar)
    BoxProgressBar->setValue(threshold > 0 ? static_cast<float>(count) / static_cast<float>(threshold) : 0.0f);
}

void Result_Chest::SetPresentBoxCount() { DrawCounter(local() ? local()->GetResultChestBoxCount() : 0); }

void Result_Chest::CheckMaxSlot() {
  if (Seam<ChestLinks>().IsMaxSlot()) {
    if (LocalDataManager* store = local()) store->SetResultChestBoxCount(0);
    // Hiding the label is more than display: AddPresentBoxCount reads its active state and stops
    // counting while it is hidden.
    show(BoxHoneyCount ? BoxHoneyCount->gameObject() : nullptr, false);
    show(Result_ChestSlotOver.get(), true);
    if (BoxProgressBar) BoxProgressBar->setValue(0);
    return;
  }
  show(BoxHoneyCount ? BoxHoneyCount->gameObject() : nullptr, true);
  show(Result_ChestSlotOver.get(), false);
}

void Result_Chest::AddPresentBoxCount() {
  if (!BoxHoneyCount || !BoxHoneyCount->gameObject()->activeSelf()) return;
  LocalDataManager* store = local();
  if (!store) return;
  if (Icon_Box_Animator) Icon_Box_Animator->Play("Play");
  const int threshold = Threshold();
  if (threshold < 1) {
    eng::LogWarning(kTag, "present box: \"GameBoxOpenCount\" is not a positive number; nothing is counted");
    return;
  }
  // With a threshold of 10 and 9 stored, this reward makes 10 and triggers a draw. The label keeps
  // showing 10 after the draw, since only 0 is stored; the next reward shows 1.
  int count = store->GetResultChestBoxCount() + 1;
  DrawCounter(count);
  if (count >= threshold) {
    if (Seam<ChestLinks>().IsMaxSlot()) {
      // CheckMaxSlot has already stored 0, so returning here keeps the store at the end from
      // writing the full count back.
      CheckMaxSlot();
      return;
    }
    if (Seam<ChestLinks>().RegistrationWaiting()) {
      // The bags stay as they are; the next reward after the reply draws.
      count = threshold;
    } else {
      count = 0;
      GetPresentBox();
      CheckMaxSlot();
    }
  }
  store->SetResultChestBoxCount(count);
}

std::optional<std::string> Result_Chest::GetPresentBox() {
  // Each bag has a draw counter and one copy counter per chest id, all kept in local data, so a
  // bag goes on where it stopped. Copy counters are keyed by id alone: an id listed in both bags
  // would share one.
  struct Bag {
    const char* maxKey;
    const char* idKey;
    const char* countKey;
    const char* leftKey;
    int max = 0;
    std::vector<std::string> ids;
    std::vector<int> counts;
  };
  Bag great{"GameBox_Great_Max", "GameBox_Great_ID", "GameBox_Great_Cou", "MaxCount_GameBox_Great_Max"};
  Bag normal{"GameBox_Normal_Max", "GameBox_Normal_ID", "GameBox_Normal_Cou", "MaxCount_GameBox_Normal_Max"};
  for (Bag* b : {&great, &normal}) {
    b->max = balanceInt(b->maxKey, 0);
    b->ids = balanceArray(b->idKey);
    for (const auto& c : balanceArray(b->countKey)) b->counts.push_back(BalanceValue::ParseInt(c).value_or(0));
    // Ties each count to the id at the same index: missing counts become 0, surplus ones are
    // dropped.
    b->counts.resize(b->ids.size(), 0);
  }
  auto remain = [](const std::string& id) { return localInt("RemainCount_" + id).value_or(0); };
  auto upkeep = [](Bag& b) {
    if (!localInt(b.leftKey)) setLocalInt(b.leftKey, b.max);
    // A bag out of draws is refilled whole, draws and copies together, even if copies were left
    // over.
    if (localInt(b.leftKey).value_or(0) < 1) {
      setLocalInt(b.leftKey, b.max);
      for (size_t i = 0; i < b.ids.size(); ++i) setLocalInt("RemainCount_" + b.ids[i], b.counts[i]);
    }
    // Covers ids that have no counter yet, such as one added to the balance data halfway through a
    // bag.
    for (size_t i = 0; i < b.ids.size(); ++i)
      if (!localInt("RemainCount_" + b.ids[i])) setLocalInt("RemainCount_" + b.ids[i], b.counts[i]);
  };
  upkeep(normal);
  upkeep(great);

  std::optional<std::string> drawn;
  // The great bag: a hit with the chance (great copies left) / (great draws left).
  const int greatLeft = localInt(great.leftKey).value_or(0);
  // Drawing without putting back: with 1 copy and 10 draws left, only r = 0 of 0 to 9 hits. Each
  // miss lowers the draws but not the copies, so the chance climbs from 1/10 to 1/9 and reaches
  // certainty at the last draw.
  const int r = Draws().IntRange(0, greatLeft);
  int sum = 0;
  for (const auto& id : great.ids) {
    const int left = remain(id);
    if (left < 1) continue;
    sum += left;
    if (r < sum) {
      setLocalInt("RemainCount_" + id, left - 1);
      drawn = id;
      break;
    }
  }
  // Spent on a hit and on a miss alike; the normal bag below loses a draw only when the great bag
  // missed.
  setLocalInt(great.leftKey, greatLeft - 1);

  if (!drawn) {
    setLocalInt(normal.leftKey, localInt(normal.leftKey).value_or(0) - 1);
    int total = 0;
    for (const auto& id : normal.ids)
      if (int left = remain(id); left >= 1) total += left;
    if (total > 0) {
      // Weighted by the copies left: with 3 of the first id and 1 of the second, n from 0 to 2
      // takes the first and 3 the second.
      const int n = Draws().IntRange(0, total);
      int run = 0;
      for (const auto& id : normal.ids) {
        const int left = remain(id);
        if (left < 1) continue;
        run += left;
        if (n < run) {
          setLocalInt("RemainCount_" + id, left - 1);
          drawn = id;
          break;
        }
      }
    }
  }
  if (!drawn) {
    eng::LogWarning(kTag, "present box: the bags hold no chest for this draw; nothing is registered");
    return std::nullopt;
  }
  Seam<ChestLinks>().RegisterSlotItem(*drawn);
  if (app() && app()->analyticsEventsManager) app()->analyticsEventsManager->LogEvent("MainMenu_GetChest_" + *drawn);
  return drawn;
}

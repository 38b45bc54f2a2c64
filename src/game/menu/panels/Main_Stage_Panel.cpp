/*
 * Fills the stage list with rows of three from the balance table and turns a press on a reached
 * stage into a match start. Show plays the click, activates the panel and calls SetList, which
 * rebuilds stageList and then reloads the scroll list. The list asks StageDelegate for its cells,
 * and the delegate copies one row into a StageItem, which sets its own buttons from the player's
 * level.
 */
#include "game/menu/panels/Main_Stage_Panel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/match/GameStartManager.h"
#include "game/menu/Main.h"

namespace {

void click() {
  if (GameStart* r = GameStart::Instance(); r && r->gameSoundManager) r->gameSoundManager->PlayClick();
}

class StageDelegate : public eng::ScrollListDelegate {
 public:
  // Keeps a reference to the panel and no copy of its rows, so the cell count follows stageList.
  // The panel owns the delegate in turn.
  explicit StageDelegate(Main_Stage_Panel& panel) : panel_(panel) {}
  int GetNumberOfCells(eng::ScrollList&) override { return static_cast<int>(panel_.stageList.size()); }
  float GetCellViewSize(eng::ScrollList&, int) override { return 100; }
  eng::ScrollCell* GetCellView(eng::ScrollList& list, int row, int) override {
    auto* cell = dynamic_cast<StageItem*>(list.GetCellView(panel_.cellViewTemplate));
    if (!cell) return nullptr;
    cell->gameObject()->setName("Cell " + std::to_string(row));
    const ScrollItem_Stage& r = panel_.stageList[static_cast<size_t>(row)];
    cell->stageNum_A = r.Stage_A;
    cell->stageNum_B = r.Stage_B;
    cell->stageNum_C = r.Stage_C;
    cell->SetItem();
    return cell;
  }

 private:
  Main_Stage_Panel& panel_;
};

}  // namespace

std::vector<ScrollItem_Stage> StageRows(const std::vector<int>& stages) {
  std::vector<ScrollItem_Stage> rows;
  auto at = [&](size_t i) { return i < stages.size() ? stages[i] : -1; };
  // Five stages 1 to 5 give {1, 2, 3} and {4, 5, -1}: the second row starts at i = 3, and at(5) is
  // past the end. An empty input gives no rows.
  for (size_t i = 0; i < stages.size(); i += 3) rows.push_back({at(i), at(i + 1), at(i + 2)});
  return rows;
}

void StageItem::SetItem() {
  GameStart* r = GameStart::Instance();
  // A new player's stored level reads 0; the first stage is open to everyone.
  const int level = std::max(1, r && r->gameLocalDataManager ? r->gameLocalDataManager->CurrentLevel.value() : 1);
  for (int i = 0; i < 3; ++i) {
    const int n = number(i);
    const std::string text = std::to_string(n);
    if (Button_Open_Text[i]) Button_Open_Text[i]->setText(text);
    if (Button_Close_Text[i]) Button_Close_Text[i]->setText(text);
    // A missing stage has no button.
    const bool open = n >= 0 && level >= n;
    // At level 5 stage 5 is open and stage 6 closed; -1 fails both tests and leaves neither
    // button.
    const bool closed = n >= 0 && level < n;
    if (Button_Open[i]) Button_Open[i]->SetActive(open);
    if (Button_Close[i]) Button_Close[i]->SetActive(closed);
  }
}

void StageItem::Click(int which) {
  static const char* const lines[] = {"Click_Item_A ()", "Click_Item_B ()", "Click_Item_C ()"};
  eng::LogInfo("stage", lines[which]);
  click();
  // The open and the closed button both lead here, so the open button's state decides whether the
  // press counts.
  if (!Button_Open[which] || !Button_Open[which]->activeSelf()) return;
  GamePlay* battle = GamePlay::Instance();
  // The level is set before CallGameStart below, so that the start finds the chosen stage.
  if (battle && battle->gamePlayManager) battle->gamePlayManager->PlayLevel = number(which);
  if (Main* m = Main::Instance(); m && m->main_Stage_Panel) m->main_Stage_Panel->Click_Close();
  if (GameStart* r = GameStart::Instance(); r && r->analyticsEventsManager)
    r->analyticsEventsManager->LogEvent_UI("Button", "GameStart_Online");
  if (battle && battle->gameStartManager) battle->gameStartManager->CallGameStart();
}

void Main_Stage_Panel::Awake() {
  delegate_ = std::make_unique<StageDelegate>(*this);
  if (ScrollView) ScrollView->setDelegate(delegate_.get());
}

void Main_Stage_Panel::Show() {
  click();
  gameObject()->SetActive(true);
  SetList();
}

void Main_Stage_Panel::Click_Close() {
  click();
  gameObject()->SetActive(false);
}

void Main_Stage_Panel::SetList() {
  if (ScrollView) {
    ScrollView->ForceInitialize();
    ScrollView->gameObject()->SetActive(true);
  }
  std::vector<int> stages;
  if (GameStart* r = GameStart::Instance(); r && r->gameBalanceManager)
    for (const auto& row : r->gameBalanceManager->StageBalances) stages.push_back(row.Stage);
  // The rows must be in place before ReloadData, since the delegate reads them from stageList.
  stageList = StageRows(stages);
  if (ScrollView) ScrollView->ReloadData(0);
}

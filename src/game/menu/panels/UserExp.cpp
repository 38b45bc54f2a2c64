/*
 * Turns stored progress counters into experience points, and those into the level, bar and rank
 * icon on screen. SetView drives it: it recomputes and stores the points, reads them back, splits
 * them into level and remainder with the two curve functions, and redraws. The `Level` member
 * remembers the last level recorded, which decides whether a redraw also sends an update to the
 * backend.
 */
#include "game/menu/panels/UserExp.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/UserDatasManager.h"
#include "game/menu/Main.h"

namespace UserExpCurve {

// A step counts as passed only when points are left over. With r = 10, 10 points are still level
// 0, 11 are level 1, and 30 (10 + 20) are still level 1.
int CalcLevel(int64_t xp, int64_t r) {
  for (int i = 0; i < 100; ++i) {
    xp -= (i + 1) * r;
    if (xp <= 0) return i;
  }
  return 100;
}

// Has to stop at the same step as CalcLevel, hence the same `<= 0` test. With r = 10, 30 points
// leave 20, a full bar at level 1. The limit on i also ends the loop when r is 0.
int64_t CalcRemainExp(int64_t xp, int64_t r) {
  for (int i = 1;; ++i) {
    const int64_t t = xp - i * r;
    if (t <= 0 || i >= 100) return xp;
    xp = t;
  }
}

const std::vector<std::string>& RankSprites() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int i = 0; i <= 17; ++i) v.push_back("ClassesImage/Rank_" + std::to_string(i));
    return v;
  }();
  return names;
}

// Levels above 17 share the last icon. The bounds must match the list built above.
std::string RankSprite(int level) { return RankSprites()[static_cast<size_t>(std::clamp(level, 0, 17))]; }

}  // namespace UserExpCurve

namespace {

// A missing or unreadable value counts as 0, so its term simply drops out of the sum.
int balanceInt(GameStart* root, const char* key) {
  if (!root || !root->balanceDataManager) return 0;
  auto text = root->balanceDataManager->GetData(key);
  if (!text) return 0;
  try {
    return std::stoi(*text);
  } catch (...) {
    return 0;
  }
}

}  // namespace

int UserExp::CalcUserExp() {
  GameStart* root = GameStart::Instance();
  if (!root || !root->localDataManager) return 0;
  LocalDataManager& local = *root->localDataManager;
  GameBalanceManager* typed = root->gameBalanceManager.get();
  int64_t stats = 0;
  // Index 6 is left out of the sum.
  if (root->gameLocalDataManager)
    for (int k : {0, 1, 2, 3, 4, 5, 7, 8, 9}) stats += root->gameLocalDataManager->GetUpgradeLevel(k);
  const int64_t itemWeight = balanceInt(root, "UserExpSend_ItemLvUp");
  int64_t items = 0;
  // Later groups and later items weigh more: with weight 2, three level-ups at g = 1, l = 2 add 2
  // x 2 x 3 x 3 = 36.
  for (int g = 0; g < 7; ++g)
    for (int l = 0; l < 10; ++l) items += itemWeight * (g + 1) * (l + 1) * local.GetItemLevelUpCount(g, l);
  const int64_t status = typed ? typed->UserExpSend_Status : 0;
  const int64_t mvp = typed ? typed->UserExpSend_Mvp : 0;
  const int64_t xp = status * stats + int64_t{local.GetMVPCount()} * mvp +
                     balanceInt(root, "UserExpSend_ChestBox") * int64_t{local.GetChestOpenCount()} + items +
                     local.GetKillCount();
  const int stored =
      static_cast<int>(std::clamp<int64_t>(xp, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  local.SetXP(stored);
  return stored;
}

void UserExp::SetView() {
  GameStart* root = GameStart::Instance();
  if (!root || !root->localDataManager) return;
  // Must run first, because the points used below are read back from the store.
  CalcUserExp();
  const int64_t xp = root->localDataManager->GetXP();
  const int64_t r = root->gameBalanceManager ? root->gameBalanceManager->UserExp_Req : 0;
  const int64_t remain = UserExpCurve::CalcRemainExp(xp, r);
  const int level = UserExpCurve::CalcLevel(xp, r);
  if (LevelText) LevelText->setText("LV. " + std::to_string(level + 1));
  // For 30 points and r = 10 this draws "LV. 2" and "20/20" with the slider at 1. A need of 0
  // would divide by zero, so the slider then gets 0.
  const int64_t need = r * (level + 1);
  if (ExpText) ExpText->setText(std::to_string(remain) + "/" + std::to_string(need));
  if (ExpSlider) ExpSlider->setValue(need != 0 ? static_cast<float>(remain) / static_cast<float>(need) : 0.0f);
  SetLevelExp(level, static_cast<int>(xp));
  // The first draw after a start or Reset stores the level without sending it; a later rise does
  // both. A lower level is not recorded until Reset puts `Level` back to -1.
  if (Level < 0) {
    Level = level;
    root->localDataManager->SetLevel(level);
  } else if (Level < level) {
    Level = level;
    root->localDataManager->SetLevel(level);
    if (root->userDatasManager) root->userDatasManager->Update_UserExp();
  }
  Exp = static_cast<int>(std::min<int64_t>(remain, std::numeric_limits<int>::max()));
}

void UserExp::Reset() {
  Level = -1;
  Exp = -1;
}

void UserExp::SetLevelExp(int level, int) { SetLevelImage(level); }

void UserExp::SetLevelImage(int level) {
  if (Icon_UserRank) Icon_UserRank->setSprite(eng::Resources::LoadSprite(UserExpCurve::RankSprite(level)));
}

void UserExp::Test_AddExp() {
  GameStart* root = GameStart::Instance();
  if (!root || !root->localDataManager) return;
  // Added in 64 bits and capped before the cast, so a count near the limit cannot overflow.
  const int64_t count = int64_t{root->localDataManager->GetChestOpenCount()} + 100000;
  root->localDataManager->SetChestOpenCount(
      static_cast<int>(std::min<int64_t>(count, std::numeric_limits<int>::max())));
  SetView();
}

// A function that is set replaces the default completely; the menu's own bar is then not touched.
void UserExpLinks::SetView() const {
  if (setView) return setView();
  if (Main* m = Main::Instance(); m && m->userExp) m->userExp->SetView();
}

void UserExpLinks::Reset() const {
  if (reset) return reset();
  if (Main* m = Main::Instance(); m && m->userExp) m->userExp->Reset();
}

#pragma once
// The player's level bar on the main page (`Main.userExp`). The level is never stored as a counter
// that grows: every redraw sums the experience from the stored progress (stat levels, MVP awards,
// opened chests, item level-ups, kills) and reads the level off a triangular curve, where level
// L + 1 needs (L + 1) x R more points than level L (R = the balance value "UserExp_Req").
//
// The sum is taken in 64 bits and clamped to the largest 32-bit value, so counters near their
// limit cannot wrap the experience round to a negative number.
//
// Other screens (the chest screen, the stat reset) reach SetView and Reset through
// Seam<UserExpLinks>().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/seams/SeamRegistry.h"

namespace UserExpCurve {
// The 0-based level of `xp` points: 0..100 (100 past the last step of the curve).
int CalcLevel(int64_t xp, int64_t r);
// The points inside that level: 1..(L + 1) x R below the cap, 0 for 0 points; past the cap
// everything above the first 100 steps.
int64_t CalcRemainExp(int64_t xp, int64_t r);
// "ClassesImage/Rank_" + min(level, 17), the rank icon of a 0-based level.
std::string RankSprite(int level);
// Every rank icon, in level order (18).
const std::vector<std::string>& RankSprites();
}  // namespace UserExpCurve

class UserExp : public eng::Component {
 public:
  eng::Ref<eng::Slider> ExpSlider;
  eng::Ref<eng::Image> Icon_UserRank;
  eng::Ref<eng::Label> ExpText;
  eng::Ref<eng::Label> LevelText;
  int Level = -1;  // last level index shown; -1 none yet
  int Exp = -1;    // last in-level points shown; -1 none yet

  // Recomputes, redraws, stores and, when the level rose, sends the UserExp category.
  void SetView();
  // Forgets the shown level, so that the next SetView only stores the level.
  void Reset();
  // Sums the points and stores them under "PlayerXP"; returns what was stored.
  int CalcUserExp();
  void SetLevelExp(int level, int xp);
  void SetLevelImage(int level);
  // Adds 100,000 opened chests and redraws (a test aid; nothing in the menu calls it).
  void Test_AddExp();
};

// How screens outside the menu redraw the level bar. Unset: the menu root's bar, when there is one.
struct UserExpLinks {
  std::function<void()> setView;
  std::function<void()> reset;
  void SetView() const;
  void Reset() const;
};

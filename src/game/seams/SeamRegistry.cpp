#include "game/seams/SeamRegistry.h"

#include <cstddef>
#include <vector>

namespace {
std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> list;
  return list;
}
}  // namespace

namespace seam_detail {
bool AddReset(void (*reset)()) {
  resets().push_back(reset);
  return true;
}
}  // namespace seam_detail

void ResetSeams() {
  // A reset may make a seam object of its own (and so add a reset) while the list is walked.
  for (std::size_t i = 0; i < resets().size(); ++i) resets()[i]();
}

#pragma once
// The one reset of the game's process-wide seams (the links structs, the default contexts and the
// request classes' callbacks). A fixture that sets any of them calls ResetSeams() when it is set
// up, before it sets its own, and when it is torn down, so no test sees another's fakes.
#include "game/seams/SeamRegistry.h"

// Resets the seams when it is made and again when it goes (a fixture member declared first).
class SeamScope {
 public:
  SeamScope() { ResetSeams(); }
  ~SeamScope() { ResetSeams(); }
  SeamScope(const SeamScope&) = delete;
  SeamScope& operator=(const SeamScope&) = delete;
};

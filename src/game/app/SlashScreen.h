#pragma once
// The splash: one frame after it starts it loads the start-up scene (a plain load).
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

class SlashScreen : public eng::Component {
 public:
  void Start() override;

 private:
  eng::Subscription wait_;
};

// Loads the start-up scene of the current suffix two frames after it starts. No scene of the
// start-up carries it; it needs a live root.
class Title : public eng::Component {
 public:
  void Start() override;

 private:
  eng::Subscription wait_;
};

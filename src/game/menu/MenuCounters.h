#pragma once
// The menu's gold counter: the label on its own object shows the coin balance grouped by
// thousands, refreshed each time its object is enabled.
#include "engine/core/Component.h"

class Text_Gold : public eng::Component {
 public:
  void OnEnable() override;
};

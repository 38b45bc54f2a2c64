#pragma once
// A text label of the menu.
#include <string>

#include "engine/core/Component.h"

class MenuLabel : public eng::Component {
 public:
  std::string text;
};

#pragma once
// The store switch: which store build this is. It names the local save files and is sent to the
// backend as the application id.
#include "engine/core/Component.h"
#include "engine/values/Masked.h"

class AppSwitch : public eng::Component {
 public:
  enum class AppIDType { Tovix_417_Android = 47, Tovix_417_iOS = 48 };

  // Set per store build in the start-up scene.
  eng::MaskedInt AppID = static_cast<int>(AppIDType::Tovix_417_Android);
};

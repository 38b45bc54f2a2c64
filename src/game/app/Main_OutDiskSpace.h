#pragma once
// The low-disk-space panel of the root object. Hidden until the disk gate fails; it only tells the
// player to free storage and offers no way on.
#include <string>

#include "engine/core/Component.h"

class Main_OutDiskSpace : public eng::Component {
 public:
  std::string Message =
      "Not enough free storage. Grumbleball needs at least 50 MB free. Please free up space and "
      "start the game again.";
  void OnEnable() override;
  // Its OK button: quits the application.
  void ClickOK();
};

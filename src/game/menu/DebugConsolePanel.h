#pragma once
// The in-game debug console as the player sees it: a small button on the menu canvas, offered
// only while the console is switched on (console logging), opens a panel with one button per
// entry of the console, each running its entry; a close button hides the panel again. The entry
// buttons are made anew each time the panel opens, so they follow the console's current list.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace plat {
class DebugConsole;
}

class DebugConsolePanel : public eng::Component {
 public:
  explicit DebugConsolePanel(plat::DebugConsole& console) : console_(console) {}

  eng::Ref<eng::GameObject> Button_DebugConsole;  // opens the panel
  eng::Ref<eng::GameObject> panel;                // "DebugConsole": the entries and the close button
  eng::Ref<eng::GameObject> entries;              // the entry buttons' parent

  // The open button follows the console's switch while the panel is closed.
  void Update() override;

  void Open();
  void Close();
  bool IsOpen() const { return panel && panel->activeSelf(); }

 private:
  void Refresh();
  plat::DebugConsole& console_;
};

// Builds the button and the panel under the canvas for the process's console.
DebugConsolePanel* BuildDebugConsolePanel(eng::GameObject* canvas);

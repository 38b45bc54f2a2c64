/*
 * Puts the entries of the debug console on screen as buttons. The component sits on a holder
 * object apart from the panel it opens, so hiding the panel does not switch off the Update that
 * brings the open button back. Opening reads the console's names and matches the buttons to them;
 * a click hands the entry's name back to the console.
 */
#include "game/menu/DebugConsolePanel.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Widgets.h"
#include "platform/debug/DebugConsole.h"

namespace {

using eng::GameObject;

// The caption is a child object named "Text", while the button's own object carries the name that
// Refresh looks up.
template <class F>
GameObject* button(const std::string& name, GameObject* parent, const std::string& text, F onClick) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  g->AddComponent<eng::Button>()->onClick.AddListener(onClick);
  GameObject* t = GameObject::Create("Text", g);
  t->AddComponent<eng::RectTransform>();
  t->AddComponent<eng::Label>()->setText(text);
  return g;
}

}  // namespace

void DebugConsolePanel::Update() {
  if (Button_DebugConsole) Button_DebugConsole->SetActive(console_.On() && !IsOpen());
}

// The list is refreshed before the panel is switched on, so it appears with the current entries.
void DebugConsolePanel::Open() {
  if (!panel || !console_.On()) return;
  Refresh();
  panel->SetActive(true);
  if (Button_DebugConsole) Button_DebugConsole->SetActive(false);
}

// Sets the open button at once instead of leaving it to the next Update.
void DebugConsolePanel::Close() {
  if (panel) panel->SetActive(false);
  if (Button_DebugConsole) Button_DebugConsole->SetActive(console_.On());
}

void DebugConsolePanel::Refresh() {
  if (!entries) return;
  const std::vector<std::string> names = console_.Names();
  // One button per entry, in the console's order; buttons of entries that went are hidden.
  for (const auto& child : entries->children())
    child->SetActive(std::find(names.begin(), names.end(), child->name()) != names.end());
  for (const std::string& name : names) {
    // A button made on an earlier opening is reused, and the loop above has already switched it on
    // again if its entry came back.
    if (entries->transform().Find(name)) continue;
    plat::DebugConsole* console = &console_;
    // The click captures the console and a copy of the name, not this panel, so the console must
    // outlive the button.
    button(name, entries.get(), name, [console, name] { console->Invoke(name); });
  }
}

DebugConsolePanel* BuildDebugConsolePanel(GameObject* canvas) {
  GameObject* holder = GameObject::Create("DebugConsoleView", canvas);
  holder->AddComponent<eng::RectTransform>();
  auto* view = holder->AddComponent<DebugConsolePanel>(plat::DebugConsole::Instance());
  eng::Ref<DebugConsolePanel> ref(view);
  view->Button_DebugConsole = button("Button_DebugConsole", holder, "Debug", [ref] {
    if (ref) ref->Open();
  });
  view->Button_DebugConsole->SetActive(false);
  GameObject* panel = GameObject::Create("DebugConsole", holder);
  panel->AddComponent<eng::RectTransform>();
  panel->SetActive(false);
  view->panel = panel;
  view->entries = GameObject::Create("Entries", panel);
  view->entries->AddComponent<eng::RectTransform>();
  // A child of the panel and not of `entries`; otherwise Refresh would hide it as a button without
  // an entry.
  button("Button_Close", panel, "Close", [ref] {
    if (ref) ref->Close();
  });
  return view;
}

#pragma once
// The main page's own panels and buttons, built into the main scene: the level bar, the rankings
// button and panel, the settings button and popup, the tab-4 settings page, the counters, the
// shop button, the nickname popup, the stage list (opened by the level label) and the character
// carousel (opened by `Button_Character`). Building also joins them to the login's refreshes, the
// back key and the seams other screens use.
#include <string>

namespace eng {
class GameObject;
}
class Main;

// Registers the cell templates "RankItem", "StageItem" and the picture popup, once per process.
void RegisterMenuPanelTemplates();
// Builds under the menu's canvas; `main` gets its references. Needs the frame (BuildMenuFrame).
void BuildMenuPanels(Main& main, eng::GameObject* canvas);
// Lines for the menu summary: the level bar, the nickname, the open panels, the rank rows.
std::string DescribeMenuPanels(Main& main);

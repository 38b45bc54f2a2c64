#pragma once
// Builds the upgrade page into the main scene in place of the bottom bar's plain page: the page
// with its six tabs and their list views, the tab buttons, the status summary and the goods texts,
// the stat tab's badge and the open-page marks on the bar's upgrade button, and the row template
// "UpGradeItem". It also gives the menu refresh its stat-tab step.
namespace eng {
class GameObject;
}
class Main;

void BuildUpgradePage(Main& main, eng::GameObject* canvas);

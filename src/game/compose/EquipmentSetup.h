#pragma once
// The equipment screens in the main scene: the information popups' templates in the popup pool
// and the inventory cells' templates of the upgrade page.
class Main;

void BuildEquipmentScreens(Main& main);

#pragma once
// The equipment screens in the main scene: the information, rank-up and sale popups' templates in
// the popup pool, the inventory and candidate cells' templates, and the menu's rank-up effect.
class Main;

void BuildEquipmentScreens(Main& main);

#pragma once
// Puts the main-menu chest slots into the main scene: the slot manager on the menu root, the five
// slot views on the menu's start page (under "MainChests", as "MainChest_0" .. "MainChest_4"), the
// thirty confirmation popups' templates, and the links through which the login, the social
// sign-in, the return from a match, the menu start-up and the chest-opening screen's present box
// reach the slots.
class Main;
namespace eng {
class GameObject;
}

void BuildChestSlots(Main& main, eng::GameObject* startPage);

#pragma once
// Builds the shop page into the main scene in place of the plain first page of the bottom bar,
// with its tabs, offers, skin list and store fronts, and registers the shop's popup templates.
namespace eng {
class GameObject;
}
class Main;

void BuildShopPage(Main& main, eng::GameObject* canvas);

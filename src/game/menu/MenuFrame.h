#pragma once
// The frame around every menu screen, built into the main scene: the main page's component, the
// bottom tab bar with its four tab buttons ("BottomButton_1" to "_4") and its four pages (plain
// pages until their screens are built), the help panel, the exit question and the back-key
// manager, the share panel, the share card and the profile-picture picker, and the templates of
// the system popups in the popup pool.
#include <string>

namespace eng {
class GameObject;
}
class Main;
class LocalStorage;

// Registers the templates "Main_ServerError_Kill", "Main_LoginError", "Main_BanUser",
// "Main_InAppBuyError" and "Main_LogOut" as resources, once per process.
void RegisterSystemPopupTemplates();

// Builds the frame under the menu root's canvas; `main` gets its references. The picture picker
// keeps its picture in `storage`'s data folder and preferences.
void BuildMenuFrame(Main& main, eng::GameObject* canvas, LocalStorage& storage);

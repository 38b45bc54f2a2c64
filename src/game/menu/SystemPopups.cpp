/*
 * Carries out the buttons of the system popups: quitting, opening the store page, switching menu
 * objects on and off, or restarting a backend request. Scene objects are reached through Main,
 * GameStart and the MenuLinks seam, and the pointers taken from Main and GameStart are tested
 * before use. Popups that override Show or Hide add their own step around the UIPopUp base call.
 */
#include "game/menu/SystemPopups.h"

#include "engine/core/Log.h"
#include "game/app/GameStart.h"
#include "game/app/StaticSet.h"
#include "game/backend/NetworkManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuLinks.h"
#include "platform/device/DeviceFacts.h"
#include "platform/shell/Shell.h"

namespace {
void setActive(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
template <class T>
void setActive(const eng::Ref<T>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void OpenStorePage() {
  GameStart* root = GameStart::Instance();
  std::string url = root && root->staticSet ? root->staticSet->OpenURLStore.value() : std::string();
  if (url.empty()) {
    eng::LogInfo("menu", "OpenURLStore: no store address");
    return;
  }
  plat::Shell::OpenURL(url);
}

void Main_Exit_Panel::Click_Exit() { plat::Shell::Quit(); }

void Main_BanUser::Click_OK() { plat::Shell::Quit(); }

// The battle view goes off and the menu root on before the base Show. The main page, bottom panel
// and result panel are switched off as well, so that none of them stays up beside the popup.
void Main_ServerError_Kill::Show() {
  setActive(Seam<MenuLinks>().GamePlay2D(), false);
  if (Main* m = Main::Instance()) {
    if (m->Main_UI) m->Main_UI->SetActive(true);
    if (m->BackPanel) m->BackPanel->SetActive(false);
    setActive(m->Main_Panel, false);
    setActive(m->main_Bottom_Panel, false);
  }
  setActive(Seam<MenuLinks>().Panel(MenuPanel::Result).object, false);
  UIPopUp::Show();
}

void Main_ServerError_Kill::Hide() {
  UIPopUp::Hide();
  Seam<MenuLinks>().ForceGameOver();
}

void Main_LoginError::Click_OK() {
  if (Main* m = Main::Instance(); m && m->main_Bottom_Panel) m->main_Bottom_Panel->Click_BottomButton_4();
  // A name set in platformName wins over the device's. A platform other than the two below changes
  // no button, but the popup still hides.
  std::string platform = platformName.empty() ? plat::DeviceFacts::PlatformName() : platformName;
  SettingsLoginButtons b = Seam<MenuLinks>().LoginButtons();
  if (platform == "Android") {
    setActive(b.button_GoogleLogin, true);
    setActive(b.googleLogin, true);
    setActive(b.googleLogout, false);
    setActive(b.button_GameCenter, false);
  } else if (platform == "IPhonePlayer") {
    setActive(b.button_GoogleLogin, false);
    setActive(b.button_GameCenter, true);
    setActive(b.gameCenterLogin, true);
  }
  Hide();
}

void Main_LogOut::Show() {
  callBack = nullptr;
  UIPopUp::Show();
}

void Main_LogOut::Click_OK() {
  // Hiding comes first: a callback that opens the popup again would otherwise have it closed
  // straight afterwards.
  Hide();
  // A copy: the callback may open the popup again, which clears the field.
  if (auto cb = callBack) cb();
}

void Main_NetworkError_Panel::Click_Button() {
  GameStart* root = GameStart::Instance();
  NetworkManager* network = networkManager ? networkManager.get() : root ? root->networkManager.get() : nullptr;
  if (!network) {
    eng::LogInfo("menu", "Main_NetworkError_Panel: no backend transport");
    gameObject()->SetActive(false);
    return;
  }
  network->Start_HTTPRequest();
  if (network->NetworkLost) network->NetworkLost->SetActive(false);
}

void Main_NewUpdate_Panel::Click_OK() { OpenStorePage(); }

void Main_NewUpdateAvailable_Panel::Close() {
  if (newUpdateAvailable) newUpdateAvailable->SetActive(false);
  else gameObject()->SetActive(false);
  if (VersionCheck) VersionCheck->SetActive(false);
  // Runs last, once both objects are off; when unset, the popup simply closes.
  if (NextStep) NextStep();
}

void Main_NewUpdateAvailable_Panel::Click_OK() {
  OpenStorePage();
  Close();
}

void Main_NewUpdateAvailable_Panel::Click_No() { Close(); }

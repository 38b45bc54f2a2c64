#pragma once
// The system popups: they tell the player about a condition that stops normal play and offer the
// one way out of it. The exit question, the ban notice and the low-disk notice quit the
// application; the lost-connection notice forces the running match to its game over; the
// login-error notice sends the player to the settings page to log in again; the network notice
// retries the backend's request queue; the update notices open the store page.
//
// Types 11, 14, 22, 25 and 48 are popups of the popup manager; the others are objects of the
// scene held by another component (the back key's exit question, the transport's network-lost
// object, the version checker's update objects, the menu root's help panel and main page).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/types/UIPopUp.h"

class NetworkManager;

// The exit question (`BackButtonManager.main_Exit_Panel`), toggled by the back key.
class Main_Exit_Panel : public eng::Component {
 public:
  void Show() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }
  void Click_Exit();
};

// Type 22: the login reply said the account is banned.
class Main_BanUser : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_BanUser"; }
  void Click_OK();
};

// Type 11: the match connection was lost during play. Showing it brings the menu back over the
// battle; closing it (its button or the back key) ends the running match at once.
class Main_ServerError_Kill : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_ServerError_Kill"; }
  void Show() override;
  void Hide() override;
};

// Type 14: the backend no longer accepts the session.
class Main_LoginError : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_LoginError"; }
  // Opens the settings page, shows the platform's login button there, then hides itself.
  void Click_OK();
  // The platform whose login buttons are shown ("Android", "IPhonePlayer" or another);
  // the device's platform when empty.
  std::string platformName;
};

// Type 48: the confirmation of a log-out. The opener sets callBack right after Show.
class Main_LogOut : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_LogOut"; }
  std::function<void()> callBack;
  void Show() override;
  void Click_OK();
};

// Type 25: a jewel purchase was not granted.
class Main_InAppBuyError : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_InAppBuyError"; }
};

// The help popup (`Main.main_Help_Panel`); only a scene button opens it.
class Main_Help_Panel : public eng::Component {
 public:
  void Show() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }
};

// The transport's network-lost object (`NetworkManager.NetworkLost`); the transport shows it after
// a failed send. Its button sends the request at the head of the queue again and closes it.
class Main_NetworkError_Panel : public eng::Component {
 public:
  // The transport; the root's when unset.
  eng::Ref<NetworkManager> networkManager;
  void Click_Button();
};

// The forced-update notice of the version check; it has no way to close.
class Main_NewUpdate_Panel : public eng::Component {
 public:
  void Click_OK();
};

// The optional-update offer of the version check. Both buttons close it (and the checker's
// `VersionCheck` object) and go on with the checker's next step; OK opens the store page first.
class Main_NewUpdateAvailable_Panel : public eng::Component {
 public:
  // The version checker's objects: the offer (this popup's object when unset) and its
  // `VersionCheck` object.
  eng::Ref<eng::GameObject> newUpdateAvailable;
  eng::Ref<eng::GameObject> VersionCheck;
  // `Tovix.GameVersionChecker.NextStep`.
  std::function<void()> NextStep;

  void Click_OK();
  void Click_No();

 private:
  void Close();
};

// The main menu page itself (`Main.Main_Panel`).
class Main_Panel : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Character_10000;
  eng::Ref<eng::GameObject> Character_10100;
  eng::Ref<eng::GameObject> Character_10200;
};

// The store page address (`StaticSet.OpenURLStore`) opened with the platform's URL opener.
void OpenStorePage();

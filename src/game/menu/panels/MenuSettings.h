#pragma once
// The small pieces of the main menu that show a setting or hand a click on: the settings page of
// the bottom bar (tab 4) with the music and sound switches, the nickname field, the sign-in
// buttons, credits, help, the community or social page, more games, rate, share and the picture
// button; the settings popup opened by the main page's `Button_Settings` ("ID : <nickname>"); the
// profile-picture popup; and the main page's counters (best score, jewel-style coin count, gold)
// and its shop button.
//
// Outside addresses are settings ("links.*"); the shell stand-in records what was opened.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/menu/MenuPage.h"
#include "game/types/UIPopUp.h"

class LanguageButton;

class Main_Settings_Out_Panel : public MenuPage {
 public:
  eng::Ref<eng::GameObject> Select, NoneSelect;  // the tab's marker
  // The buttons shown for one language only; each opening shows the ones of the current language
  // (a button that hid itself is not enabled again on its own).
  std::vector<eng::Ref<LanguageButton>> languageButtons;
  void Show() override;
  void Hide() override;
};

class Button_GoogleLogin : public eng::Component {
 public:
  eng::Ref<eng::GameObject> googleLogin, googleLogout, text_Normal;
  void OnEnable() override;
  void CheckButton();
  void Click_GoogleLogin();
  void Click_GoogleLogOut();
};

class Button_GameCenter : public eng::Component {
 public:
  eng::Ref<eng::GameObject> googleLogin, text_Normal;
  void OnEnable() override;
  void CheckButton();
  void Click_GoogleLogin();
};

class Main_Settings_Panel : public eng::Component {
 public:
  eng::Ref<eng::Label> Text_Id;
  eng::Ref<Button_GoogleLogin> button_GoogleLogin;
  void OnEnable() override { SetUserID(); }
  void Show();
  void SetUserID();
  void Click_Close();
  bool IsOpen() const { return gameObject() && gameObject()->activeSelf(); }
};

class Button_Settings : public eng::Component {
 public:
  eng::Ref<Main_Settings_Panel> main_Settings_Panel;
  void Click_Button();
};

// The music switch and the sound switch: two looks, on and off.
class Button_BGM : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Button_Sound_On, Button_Sound_Off;
  void OnEnable() override;
  void Click_On();   // pressed while on: switches off
  void Click_Off();  // pressed while off: switches on
  void SetButton(bool on);
};

class Button_Sound : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Button_Sound_On, Button_Sound_Off;
  void OnEnable() override;
  void Click_On();
  void Click_Off();
  void SetButton(bool on);
};

// Buttons that only click or open an outside page.
struct MenuOutsideButtons {
  static void Credits();       // click only
  static void Id();            // click only
  static void Help();          // click, the maker's social-network page
  static void SendFacebook();  // the maker's social-network page
  static void NaverCafe();     // the maker's community page
  static void MoreGames();     // click, the maker's developer page of the store
  static void Rate();          // click, the product's store page
  static void Share();         // the share panel
  static void SelectImage();   // click, the profile-picture popup
  static void Shop();          // the shop page
};

// Shown only on a device of one language (Korean: the community page; others: the social page).
class LanguageButton : public eng::Component {
 public:
  bool korean = false;
  void OnEnable() override;
};

// The picture button is hidden on iOS builds.
class Button_SelectImage : public eng::Component {
 public:
  void OnEnable() override;
};

class Main_Sel_Picture : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_Sel_Picture"; }
  void Click_OK();
};

// The main page's counters; each refreshes when its object is enabled (and on Refresh).
class Text_Best : public eng::Component {
 public:
  eng::Ref<eng::Label> bestText;
  void OnEnable() override { Refresh(); }
  void Refresh();
};

class Text_Diamond : public eng::Component {
 public:
  eng::Ref<eng::Label> rubyText;
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void Refresh();
};

// Registers the template of the profile-picture popup, once per process.
void RegisterSelPictureTemplate();

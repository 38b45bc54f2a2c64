/*
 * Creates the menu's fixed objects in code and stores them in the menu root's fields, where other
 * screens find them. Tab bar, pages and panels become children of the canvas, and the panels and
 * pages start switched off. Button handlers keep a checked reference to their target, so a click
 * after the target is gone does nothing. System popups are only registered here as templates;
 * their objects are made when a template is run. The share and picture parts depend on the
 * platform services and are left out without them.
 */
#include "game/menu/MenuFrame.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"
#include "game/app/AppPlatform.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalStorage.h"
#include "game/app/LocalizationItem.h"
#include "game/menu/BackButtonManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuCounters.h"
#include "game/menu/PicturePickerManager.h"
#include "game/menu/ShareScreens.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/panels/MenuSettings.h"

namespace {

using eng::GameObject;

// The object is switched off before the caller adds components or children, so a panel is not
// active while it is only half built.
GameObject* inactive(const std::string& name, GameObject* parent) {
  GameObject* g = GameObject::Create(name, parent);
  g->SetActive(false);
  return g;
}

// A label; with a key it shows the key's text in the device's language whenever it shows (`text`
// until then, and while the key has none).
void label(GameObject* parent, const std::string& text, const char* key = nullptr) {
  GameObject* g = GameObject::Create("Text", parent);
  g->AddComponent<eng::Label>()->setText(text);
  if (key) g->AddComponent<LocalizationItem>()->key = key;
}

// A button object named `name` under parent, with a text, that runs `fn`.
template <class F>
GameObject* button(GameObject* parent, const char* name, const char* text, F fn, const char* key = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  g->AddComponent<eng::Button>()->onClick.AddListener(fn);
  label(g, text, key);
  return g;
}

// A popup's button: runs the popup's operation while the popup is there. With a key its caption
// is localised.
template <class T>
struct PopUpButton {
  const char* name;
  const char* text;
  void (T::*click)();
  const char* key = nullptr;
};

// Stores a builder under the name; each run of it makes a new, inactive popup with its text and
// buttons. The builder keeps the raw name, text and key pointers and runs later, so callers must
// pass strings that live as long as the program, as the literals below do.
template <class T>
void registerPopUp(const char* name, const char* text, std::vector<PopUpButton<T>> buttons,
                   const char* textKey = nullptr) {
  // A name already registered keeps its first builder, which lets the menu frame be built again
  // without registering twice.
  if (eng::Resources::Exists(name)) return;
  eng::Resources::Register(name, [name, text, buttons, textKey](GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetActive(false);
    g->AddComponent<eng::RectTransform>();
    eng::Ref<T> popup(g->AddComponent<T>());
    label(g, text, textKey);
    for (const PopUpButton<T>& b : buttons) {
      auto click = b.click;
      button(
          g, b.name, b.text,
          [popup, click] {
            // The button's operation is a member pointer of the popup's class, called on the popup
            // this button was built with.
            if (popup) (popup.get()->*click)();
          },
          b.key);
    }
    return g;
  });
}

// T must derive from MenuPage, as the result is handed back as the base type. The page starts
// inactive, which for a MenuPage means closed, so a fresh menu has no page open.
template <class T = MenuPage>
MenuPage* page(const char* name, GameObject* parent) {
  GameObject* g = inactive(name, parent);
  g->AddComponent<eng::RectTransform>();
  return g->AddComponent<T>();
}

}  // namespace

void RegisterSystemPopupTemplates() {
  registerPopUp<Main_ServerError_Kill>("Main_ServerError_Kill", "The connection to the match was lost.",
                                       {{"Button_OK", "OK", &Main_ServerError_Kill::Hide}});
  registerPopUp<Main_LoginError>("Main_LoginError", "Your login has expired. Please log in again.",
                                 {{"Button_OK", "OK", &Main_LoginError::Click_OK}});
  registerPopUp<Main_BanUser>("Main_BanUser", "This account has been suspended.",
                              {{"Button_OK", "OK", &Main_BanUser::Click_OK}});
  // The one popup here with localisation keys, for its text and its button; the others show the
  // English text given.
  registerPopUp<Main_InAppBuyError>("Main_InAppBuyError", "The purchase could not be completed.",
                                    {{"Button_OK", "OK", &Main_InAppBuyError::Hide, "Common_Text_OK"}},
                                    "InAppBuyError_Text_Normal");
  registerPopUp<Main_LogOut>(
      "Main_LogOut", "Log out?",
      {{"Button_OK", "Log out", &Main_LogOut::Click_OK}, {"Button_No", "Cancel", &Main_LogOut::Hide}});
}

// Needs main.Main_UI and the storage's data folder to be set already, since both are read during
// the build.
void BuildMenuFrame(Main& main, GameObject* canvas, LocalStorage& storage) {
  RegisterSystemPopupTemplates();

  // A canvas without a child "Main_Panel" gets no main page component and no gold counter;
  // everything after this block is still built.
  if (eng::Transform* t = canvas->transform().Find("Main_Panel")) {
    GameObject* mainPanel = t->gameObject();
    main.Main_Panel = mainPanel->AddComponent<Main_Panel>();
    // The gold counter at the top of the menu page.
    GameObject* gold = GameObject::Create("Text_Gold", mainPanel);
    gold->AddComponent<eng::RectTransform>();
    // The label goes on before Text_Gold, whose OnEnable looks for it on the same object and gives
    // up when there is none.
    gold->AddComponent<eng::Label>();
    main.text_Gold = gold->AddComponent<Text_Gold>();
  }

  GameObject* barObj = GameObject::Create("Main_Bottom_Panel", canvas);
  barObj->AddComponent<eng::RectTransform>();
  auto* bar = barObj->AddComponent<Main_Bottom_Panel>();
  // The pages sit beside the bar on the canvas, so hiding the bar leaves them as they are.
  bar->main_Shop_Panel = page("Main_Shop_Panel", canvas);
  // A plain page, with the base class's Show and Hide; only the settings page has its own class
  // here.
  bar->main_UpGrade_Panel = page("Main_UpGrade_Panel", canvas);
  bar->main_Settings_Out_Panel = page<Main_Settings_Out_Panel>("Main_Settings_Out_Panel", canvas);
  bar->main_Social = page("Main_Social", canvas);
  main.main_Bottom_Panel = bar;
  // The four tab buttons, in the bar's order: shop, upgrade, social, settings.
  struct Tab {
    const char* text;
    void (Main_Bottom_Panel::*click)();
  };
  const Tab tabs[] = {{"Shop", &Main_Bottom_Panel::Click_BottomButton_1},
                      {"Upgrade", &Main_Bottom_Panel::Click_BottomButton_2},
                      {"Social", &Main_Bottom_Panel::Click_BottomButton_3},
                      {"Settings", &Main_Bottom_Panel::Click_BottomButton_4}};
  eng::Ref<Main_Bottom_Panel> barRef(bar);
  // Names count from 1 while the index counts from 0: index 2 gives "BottomButton_3", which runs
  // Click_BottomButton_3 and opens the social page.
  for (size_t i = 0; i < std::size(tabs); ++i) {
    GameObject* b = GameObject::Create("BottomButton_" + std::to_string(i + 1), barObj);
    b->AddComponent<eng::RectTransform>();
    // Copied out of the table because tabs is a local array that no longer exists when the button
    // is pressed.
    auto click = tabs[i].click;
    b->AddComponent<eng::Button>()->onClick.AddListener([barRef, click] {
      if (barRef) (barRef.get()->*click)();
    });
    label(b, tabs[i].text);
  }

  GameObject* help = inactive("Main_Help_Panel", canvas);
  main.main_Help_Panel = help->AddComponent<Main_Help_Panel>();

  GameObject* exitObj = inactive("Main_Exit_Panel", canvas);
  auto* exitPanel = exitObj->AddComponent<Main_Exit_Panel>();
  label(exitObj, "Quit the game?");
  eng::Ref<Main_Exit_Panel> exitRef(exitPanel);
  button(exitObj, "Button_Exit", "Quit", [exitRef] {
    if (exitRef) exitRef->Click_Exit();
  });
  button(exitObj, "Button_No", "Cancel", [exitRef] {
    if (exitRef) exitRef->Hide();
  });
  // Made without a parent, outside the canvas, and left active, unlike the exit panel it is given.
  auto* backKey = GameObject::Create("BackButtonManager")->AddComponent<BackButtonManager>();
  backKey->main_Exit_Panel = exitPanel;
  backKey->main = main.Main_UI;

  // With no platform services the share panel, the screenshot object and the picture picker are
  // not created, and their fields in main are not set here.
  if (PlatformServices* services = PlatformServices::Current()) {
    GameObject* shareObj = inactive("Share_PanelPopUp", canvas);
    auto* share = shareObj->AddComponent<Share_PanelPopUp>(services->sharing);
    share->image = GameObject::Create("Image", shareObj)->AddComponent<eng::Image>();
    eng::Ref<Share_PanelPopUp> shareRef(share);
    button(shareObj, "Button_Share", "Share", [shareRef] {
      if (shareRef) shareRef->Click_Share();
    });
    main.share_PanelPopUp = share;
    main.screenShot = inactive("ScreenShot", canvas)->AddComponent<ScreenShot>(services->sharing);

    GameStart* root = GameStart::Instance();
    eng::Ref<GameStart> r(root);
    std::filesystem::path dataFolder = storage.dataFolder();
    // The id is looked up on each call and not fixed at build time, so an id that changes later is
    // still picked up; 0 is returned while the root or its instantDeviceID is missing.
    auto uniqueId = [r] { return r && r->instantDeviceID ? r->instantDeviceID->GetUniqueID() : 0; };
    main.picturePickerManager =
        GameObject::Create("PicturePickerManager", main.gameObject())
            ->AddComponent<PicturePickerManager>(services->picker, storage.prefs(), dataFolder, uniqueId);
  }
}

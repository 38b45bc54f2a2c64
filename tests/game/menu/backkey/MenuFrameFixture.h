#pragma once
// A main menu with its popup manager (every popup type available, each made as a plain popup of
// its class), the bottom tab bar with four pages, the panels that other parts bring (reached
// through MenuLinks), the back-key manager with its exit question, the menu object and the stick.
// Things on screen are named by tokens: "popup:<type>", "tab:shop|upgrade|settings|social",
// "panel:<MenuPanel name>", "exit", "joystick", "menu" (the menu object), "crosspromo".
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/menu/BackButtonManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"
#include "support/Seams.h"

// A popup of any class that counts its Show and Hide calls.
class CountingPopUp : public UIPopUp {
 public:
  explicit CountingPopUp(std::string cls) : cls_(std::move(cls)) {}
  const char* PopUpClass() const override { return cls_.c_str(); }
  void Show() override {
    ++shows;
    UIPopUp::Show();
  }
  void Hide() override {
    ++hides;
    UIPopUp::Hide();
  }
  int shows = 0;
  int hides = 0;

 private:
  std::string cls_;
};

// A page that records the calls it receives into a shared log.
class LoggingPage : public MenuPage {
 public:
  LoggingPage(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void Show() override {
    log_->push_back(name_ + ".Show");
    MenuPage::Show();
  }
  void Hide() override {
    log_->push_back(name_ + ".Hide");
    MenuPage::Hide();
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class MenuFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }
  // A fresh engine and menu.
  void Rebuild() {
    ResetSeams();
    crossPromo.reset();
    panels.clear();
    panelHides.clear();
    pageLog.clear();
    engine.reset();
    Build();
  }
  void Build() {
    ResetSeams();
    engine = std::make_unique<eng::Engine>();
    eng::GameObject* mainObj = eng::GameObject::Create("Main");
    main = mainObj->AddComponent<Main>();
    eng::GameObject* ui = eng::GameObject::Create("Main_UI", mainObj);
    main->Main_UI = ui;
    canvas = eng::GameObject::Create("Main_UI_Canvas", ui);
    main->BackPanel = eng::GameObject::Create("BackPanel", canvas);
    main->Main_Panel = eng::GameObject::Create("Main_Panel", canvas)->AddComponent<Main_Panel>();

    popups = eng::GameObject::Create("UIPopUpManager", mainObj)->AddComponent<UIPopUpManager>();
    popups->Main_UI_Canvas = canvas;
    popups->SpawnFromPool = [this](const std::string& templateName) -> eng::GameObject* {
      eng::GameObject* g = eng::GameObject::Create(templateName);
      g->SetActive(false);
      std::string cls = templateName;
      for (int t = 0; t < UIPopUpManager::kTypeCount; ++t)
        if (templateName == UIPopUpManager::Info(t)->templateName) cls = UIPopUpManager::Info(t)->componentClass;
      if (auto it = realPopUps.find(cls); it != realPopUps.end()) it->second(g);
      else g->AddComponent<CountingPopUp>(cls);
      return g;
    };
    main->uiPopUpManager = popups;

    eng::GameObject* barObj = eng::GameObject::Create("Main_Bottom_Panel", canvas);
    bar = barObj->AddComponent<Main_Bottom_Panel>();
    main->main_Bottom_Panel = bar;
    bar->main_Shop_Panel = page("shop", barObj);
    bar->main_UpGrade_Panel = page("upgrade", barObj);
    bar->main_Settings_Out_Panel = page("settings", barObj);
    bar->main_Social = page("social", barObj);
    Seam<MenuLinks>().saveIdleCoin = [this] { pageLog.push_back("SaveLocalCoin"); };

    for (int p = 0; p < static_cast<int>(MenuPanel::Count); ++p) {
      MenuPanel which = static_cast<MenuPanel>(p);
      eng::GameObject* g = eng::GameObject::Create(MenuPanelName(which), canvas);
      g->SetActive(false);
      panels[which] = g;
      Seam<MenuLinks>().panel[p] = [this, which] {
        MenuPanelHandle h{panels[which].get()};
        // The nickname entry and the pause panel close through their own Hide.
        if (which == MenuPanel::SetNickName || which == MenuPanel::GamePause)
          h.hide = [this, which] {
            ++panelHides[which];
            panels[which]->SetActive(false);
          };
        return h;
      };
    }

    eng::GameObject* keyObj = eng::GameObject::Create("BackButtonManager");
    backKey = keyObj->AddComponent<BackButtonManager>();
    eng::GameObject* exitObj = eng::GameObject::Create("Main_Exit_Panel", canvas);
    exitObj->SetActive(false);
    backKey->main_Exit_Panel = exitObj->AddComponent<Main_Exit_Panel>();
    backKey->main = ui;
    joystick = eng::GameObject::Create("Joystick");
    joystick->SetActive(false);
    backKey->Joystick = joystick;
    engine->Step(1.0 / 60);
  }
  void TearDown() override { ResetSeams(); }

  MenuPage* page(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create(name, parent);
    g->SetActive(false);
    return g->AddComponent<LoggingPage>(name, &pageLog);
  }

  eng::GameObject* object(const std::string& token) {
    if (token.rfind("popup:", 0) == 0) {
      UIPopUp* p = popups->Cached(static_cast<UIPopUpManager::PopUpType>(std::stoi(token.substr(6))));
      return p ? p->gameObject() : nullptr;
    }
    if (token == "tab:shop") return bar->main_Shop_Panel->gameObject();
    if (token == "tab:upgrade") return bar->main_UpGrade_Panel->gameObject();
    if (token == "tab:settings") return bar->main_Settings_Out_Panel->gameObject();
    if (token == "tab:social") return bar->main_Social->gameObject();
    if (token.rfind("panel:", 0) == 0) {
      for (auto& [p, g] : panels)
        if (token.substr(6) == MenuPanelName(p)) return g.get();
      return nullptr;
    }
    if (token == "exit") return backKey->main_Exit_Panel->gameObject();
    if (token == "joystick") return joystick;
    if (token == "menu") return main->Main_UI.get();
    if (token == "crosspromo") return crossPromo.get();
    ADD_FAILURE() << "unknown token " << token;
    return nullptr;
  }

  // Opens (or, for "menu", switches off) what a token names.
  void put(const std::string& token) {
    if (token.rfind("popup:", 0) == 0) {
      int type = std::stoi(token.substr(6));
      UIPopUp* p = popups->Show(type);
      // The shop's chest result is shown by its caller.
      if (p && type == static_cast<int>(UIPopUpManager::PopUpType::Result_Chest_Shop)) p->Show();
      return;
    }
    if (token == "menu") {
      main->Main_UI->SetActive(false);
      return;
    }
    if (token == "crosspromo") {
      if (!crossPromo) crossPromo = eng::GameObject::Create(BackButtonManager::kCrossPromotionName);
      crossPromo->SetActive(true);
      return;
    }
    object(token)->SetActive(true);
  }

  // Every token whose object is on, of the ones given.
  std::set<std::string> on(const std::vector<std::string>& tokens) {
    std::set<std::string> out;
    for (const auto& t : tokens)
      if (eng::GameObject* g = object(t); g && g->activeSelf()) out.insert(t);
    return out;
  }

  std::unique_ptr<eng::Engine> engine;
  Main* main = nullptr;
  eng::GameObject* canvas = nullptr;
  UIPopUpManager* popups = nullptr;
  Main_Bottom_Panel* bar = nullptr;
  BackButtonManager* backKey = nullptr;
  eng::GameObject* joystick = nullptr;
  eng::Ref<eng::GameObject> crossPromo;
  std::map<MenuPanel, eng::Ref<eng::GameObject>> panels;
  std::map<MenuPanel, int> panelHides;
  std::vector<std::string> pageLog;
  // Popup classes made as their real component instead of a counting one.
  std::map<std::string, std::function<void(eng::GameObject*)>> realPopUps;
};

/*
 * Builds each scene in code: a builder function creates named objects, adds components to them and
 * wires the references between them. Register ties the builders to their scene names, and Boot
 * then asks the engine for the splash. The start-up builder fills manager references on the
 * GameStart root, which other code reaches through that root, while the main builder fills the
 * fields of Main.
 */
#include "game/app/GameScenes.h"

#include "engine/core/Engine.h"
#include "game/app/AppSwitch.h"
#include "game/app/GameSettingManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/Main_OutDiskSpace.h"
#include "game/app/SlashScreen.h"
#include "game/app/StartupTrace.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "game/menu/Main.h"
#include "game/menu/MenuLabel.h"
#include "game/menu/UIPopUpManager.h"

namespace GameScenes {

namespace {

using eng::GameObject;

template <class T>
T* addManager(GameObject* root, const char* name) {
  return GameObject::Create(name, root)->AddComponent<T>();
}

// The object is switched off before it is returned, so a component that the caller adds afterwards
// joins an object that is already inactive.
GameObject* inactive(const char* name, GameObject* parent) {
  GameObject* g = GameObject::Create(name, parent);
  g->SetActive(false);
  return g;
}

void buildSplash(eng::Scene&) {
  StartupTrace::Step("splash scene loaded");
  GameObject::Create("SlashScreen")->AddComponent<SlashScreen>();
}

void buildStartUp(eng::Scene&) {
  StartupTrace::Step(std::string("scene ") + kStartUpScene + " loaded");
  GameObject* rootObj = GameObject::Create("GameStart");
  auto* root = rootObj->AddComponent<GameStart>();
  // The Awake of this component marks the root as kept, so the managers created below it outlive
  // the load of the main scene.
  rootObj->AddComponent<KeepAcrossLoads>();

  root->appSwitch = addManager<AppSwitch>(rootObj, "AppSwitch");
  root->appSwitch->AppID = static_cast<int>(AppSwitch::AppIDType::Tovix_417_Android);
  root->staticSet = addManager<StaticSet>(rootObj, "StaticSet");

  // The screen-wide overlays.
  GameObject* canvas = GameObject::Create("GameStart_Canvas", rootObj);
  root->txSceneManager = addManager<TXSceneManager>(rootObj, "TXSceneManager");
  root->txSceneManager->LoadingView = inactive("LoadingView", canvas);
  root->txSceneManager->LongLoadingText = inactive("LongLoadingText", canvas);
  GameObject* disk = inactive("CheckDiskSpace", canvas);
  disk->AddComponent<Main_OutDiskSpace>();
  // Stays hidden in a normal start; GameStart::Start activates it when the free-storage check
  // fails.
  root->checkDiskSpace = disk;

  root->gameSettingManager = addManager<GameSettingManager>(rootObj, "GameSettingManager");
  // The sound manager's own settings reference is left unset here, so it falls back to the manager
  // stored on the root one line above.
  root->gameSoundManager = addManager<GameSoundManager>(rootObj, "GameSoundManager");
}

void buildMain(eng::Scene&) {
  StartupTrace::Step(std::string("scene ") + kMainScene + " loaded");
  GameObject* mainObj = GameObject::Create("Main");
  auto* main = mainObj->AddComponent<Main>();

  GameObject* ui = GameObject::Create("Main_UI", mainObj);
  main->Main_UI = ui;
  GameObject* canvas = GameObject::Create("Main_UI_Canvas", ui);
  main->BackPanel = GameObject::Create("BackPanel", canvas);
  GameObject* mainPanel = GameObject::Create("Main_Panel", canvas);
  main->Text_Stage = GameObject::Create("Text_Stage", mainPanel)->AddComponent<MenuLabel>();
  main->Text_Version = GameObject::Create("Text_Version", mainPanel)->AddComponent<MenuLabel>();
  main->Button_Mail = GameObject::Create("Button_Mail", mainPanel);
  main->Main_Tutorial_Panel = inactive("Main_Tutorial_Panel", canvas);

  auto* popups = addManager<UIPopUpManager>(mainObj, "UIPopUpManager");
  popups->Main_UI_Canvas = canvas;
  main->uiPopUpManager = popups;

  // The battle runs inside this scene under its own root.
  GameObject::Create("GamePlay");
}

}  // namespace

void Register(eng::Engine& engine) {
  engine.RegisterScene(kSplashScene, buildSplash);
  engine.RegisterScene(kStartUpScene, buildStartUp);
  engine.RegisterScene(kMainScene, buildMain);
}

// Registration has to come first, because the load request names a scene that the engine must
// already know.
void Boot(eng::Engine& engine) {
  Register(engine);
  engine.LoadScene(kSplashScene);
}

}  // namespace GameScenes

/*
 * Builds the game's scenes from code and hands the builders to the engine. The start-up scene
 * makes the persistent root, whose managers share one LocalStorage and one HTTP client and find
 * each other through the fields of GameStart; the main scene makes the menu root and the battle
 * root next to it. Order matters in the start-up scene: the store id is set before any store
 * opens, and a manager is created before those that take it. Callbacks between managers hold
 * eng::Ref handles and fall back to a default when the target is gone, so managers added later are
 * picked up at the next call.
 */
#include "game/compose/GameScenes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/ui/Widgets.h"
#include "game/app/AppPlatform.h"
#include "game/app/AppSwitch.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameSettingManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/HttpService.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/Main_OutDiskSpace.h"
#include "game/app/PendingWritesRetry.h"
#include "game/app/SessionManager.h"
#include "game/app/SlashScreen.h"
#include "game/app/StartupTrace.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "game/app/ZarqErrorManager.h"
#include "game/backend/CrossPromotion.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/ProtocolContext.h"
#include "game/backend/UserDatasManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/chests/ChestScreens.h"
#include "game/chests/slots/ChestSlots.h"
#include "game/compose/AccountSetup.h"
#include "game/compose/BattleExtrasScene.h"
#include "game/compose/EquipmentSetup.h"
#include "game/compose/OnlineMatchSetup.h"
#include "game/compose/PurchasesSetup.h"
#include "game/equipment/upgrade/UpgradePage.h"
#include "game/menu/DebugConsolePanel.h"
#include "game/menu/Main.h"
#include "game/menu/MenuFrame.h"
#include "game/menu/ResultPrompts.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/panels/MenuPanels.h"
#include "game/menu/rewards/MenuRewards.h"
#include "game/shop/ShopPage.h"
#include "game/social/SocialScene.h"
#include "platform/device/DeviceFacts.h"
#include "platform/http/HttpPump.h"

namespace GameScenes {

namespace {

using eng::GameObject;

// For managers with a default constructor. Those that need the storage, the HTTP client or another
// manager are created by hand, with the arguments passed to AddComponent.
template <class T>
T* addManager(GameObject* root, const char* name) {
  return GameObject::Create(name, root)->AddComponent<T>();
}

GameObject* inactive(const char* name, GameObject* parent) {
  GameObject* g = GameObject::Create(name, parent);
  g->SetActive(false);
  return g;
}

// Backend failures go to the client error log.
void reportBackend(BackendErrorTitle title, const std::string& message, const std::vector<std::string>& hints) {
  // Only two titles reach the log: anything other than NetworkManager is filed under
  // SaveFileStore. An empty hint list is passed as null.
  ZarqErrorManager::Report(title == BackendErrorTitle::NetworkManager ? ZarqErrorManager::ErrorTitle::NetworkManager
                                                                      : ZarqErrorManager::ErrorTitle::SaveFileStore,
                           message, hints.empty() ? nullptr : &hints);
}

// Keeps the request context pointing at this root's transport and takes it back with the root.
class ProtocolContextOwner : public eng::Component {
 public:
  // Filled in by buildBackend right after the component is added.
  eng::Ref<NetworkManager> network;
  void OnDestroy() override {
    // Resets the context when it names this transport, or when the reference is already empty
    // because the transport went first. While this transport lives, a context that names a
    // different one is left alone.
    if (Seam<ProtocolContext>().network == network.get() || !network) Seam<ProtocolContext>() = ProtocolContext{};
  }
};

// The request queue and the transport, their hooks into the screens, and the request context
// built from the root's managers.
void buildBackend(GameObject* rootObj, GameStart* root, LocalStorage& storage) {
  // The queue is made first because the transport takes a reference to it.
  auto* queue =
      GameObject::Create("NetworkDataQueue", rootObj)
          ->AddComponent<NetworkDataQueue>(storage.prefs(), storage.files(), storage.encrypted(), reportBackend);
  root->networkDataQueue = queue;
  auto* network = GameObject::Create("NetworkManager", rootObj)
                      ->AddComponent<NetworkManager>(HttpService::Client(), *queue,
                                                     NetworkManager::OptionsFromSettings(eng::Settings::instance()));
  root->networkManager = network;
  // Each callback below copies this reference and tests it, together with the manager it needs, at
  // call time. Without them it does nothing or returns 0, an empty string or a default struct.
  eng::Ref<GameStart> r(root);
  network->Report = reportBackend;
  network->SetLoadingView = [r](bool on) {
    if (r && r->txSceneManager) r->txSceneManager->SetLoadingView(on);
  };
  // The network-error popup comes with the system popups.
  network->OnNetworkLost = [](const std::string& state) { StartupTrace::Step("network lost: " + state); };
  network->GetUniqueID = [r] { return r && r->instantDeviceID ? r->instantDeviceID->GetUniqueID() : 0; };
  // The user-data manager is not set yet at this point of the start-up; reading the field at each
  // call picks it up once it is there.
  network->CurrentGoods = [r] { return r && r->userDatasManager ? r->userDatasManager->GoodsJSON() : std::string(); };
  eng::Ref<NetworkManager> n(network);
  // Needs the scene manager to exist, so buildStartUp creates it before it calls this function.
  root->txSceneManager->IsRequestInFlight = [n] { return n && n->IsNetwork; };

  ProtocolContext c;
  c.network = network;
  // Holds the device's own identifier after the first lookup. It sits behind a shared pointer so
  // that all copies of the callback use the same cached value.
  auto realId = std::make_shared<std::optional<std::string>>();
  // Collected afresh on each call, so a changed data version, session or language shows in the
  // next request. Fields of a missing manager keep their defaults.
  c.ClientInfo = [r, realId] {
    ProtocolClientInfo info;
    if (!r) return info;
    if (r->staticSet) {
      StaticSet& s = *r->staticSet;
      info.AppID = s.AppID;
      info.AppVersionCode = s.AppVersionCode;
      info.BalanceDataVersion = s.BalanceDataVersion;
      info.LocalizationDataVersion = s.LocalizationDataVersion;
      info.NoticeDataVersion = s.NoticeDataVersion;
      info.CrossPromotionDataVersion = s.CrossPromotionDataVersion;
      info.RewardedCrosspromotionDataVersion = s.RewardedCrosspromotionDataVersion;
      info.GhostPlayDataVersion = s.GhostPlayDataVersion;
      info.PackageName = s.PackageName.value();
    }
    info.Platform = plat::DeviceFacts::PlatformName();
    if (r->instantDeviceID) {
      info.DeviceID = r->instantDeviceID->GetDeviceID();
      info.UniqueID = r->instantDeviceID->GetUniqueID();
      // A missing identifier is cached too: if the first lookup yields nothing, an empty string is
      // stored, has_value() is true from then on, and the device is not asked again.
      if (!realId->has_value()) *realId = r->instantDeviceID->DeviceUniqueIdentifier().value_or("");
      info.RealDeviceID = **realId;
    }
    if (r->sessionManager) {
      info.SessionID = r->sessionManager->GetSessionID();
      info.SessionType = r->sessionManager->GetSessionType();
    }
    if (r->localizationDataManager)
      info.Localization = LocalizationDataManager::LanguageName(r->localizationDataManager->language);
    return info;
  };
  c.SetUserDatas = [r](const std::string& category, const std::string& json) {
    if (r && r->localDataManager) r->localDataManager->SetUserDatas(category, json);
  };
  // Jewels are whole numbers and coins are doubles; each getter reports zero when the local store
  // is missing, and each setter then drops the value.
  c.GetJewel = [r] { return r && r->localDataManager ? r->localDataManager->GetJewel() : 0; };
  c.SetJewel = [r](int v) {
    if (r && r->localDataManager) r->localDataManager->SetJewel(v);
  };
  c.GetCoin = [r] { return r && r->localDataManager ? r->localDataManager->GetCoin() : 0.0; };
  c.SetCoin = [r](double v) {
    if (r && r->localDataManager) r->localDataManager->SetCoin(v);
  };
  // The storage is captured by plain reference, unlike the managers, so it has to outlive the
  // context.
  c.UtcNowTicks = [&storage] { return storage.utcNowTicks(); };
  // Published in one step when every callback is set, replacing whatever context was there before.
  Seam<ProtocolContext>() = std::move(c);
  // Added on the root object itself, so the context is taken back when the root is destroyed.
  rootObj->AddComponent<ProtocolContextOwner>()->network = network;
}

void buildSplash(eng::Scene&) {
  StartupTrace::Step("splash scene loaded");
  GameObject::Create("SlashScreen")->AddComponent<SlashScreen>();
}

void buildStartUp(eng::Scene&) {
  StartupTrace::Step(std::string("scene ") + kStartUpScene + " loaded");
  GameObject* rootObj = GameObject::Create("GameStart");
  auto* root = rootObj->AddComponent<GameStart>();
  // The root has to survive the load of the main scene, because its managers are used there as
  // well.
  rootObj->AddComponent<KeepAcrossLoads>();

  root->appSwitch = addManager<AppSwitch>(rootObj, "AppSwitch");
  // Must be set before the storage reads it a few lines below.
  root->appSwitch->AppID = static_cast<int>(AppSwitch::AppIDType::Tovix_417_Android);
  root->staticSet = addManager<StaticSet>(rootObj, "StaticSet");

  // The stores share the storage of the data folder, named after the store id.
  LocalStorage& storage = Storage();
  // Comes before any store is constructed, as the id decides which data folder they use.
  storage.setAppId(root->appSwitch->AppID);
  // Leftover temporary files are cleared before the stores below start to use the folder.
  storage.removeStaleTemporaries();
  rootObj->AddComponent<PendingWritesRetry>(storage);
  // This pump, the error manager, the backend transport and the platform wrappers all take the one
  // client from HttpService.
  rootObj->AddComponent<plat::HttpPump>(HttpService::Client());
  GameObject::Create("ZarqErrorManager", rootObj)
      ->AddComponent<ZarqErrorManager>(HttpService::Client(), eng::Settings::instance());

  auto* ids = GameObject::Create("InstantDeviceID", rootObj)->AddComponent<InstantDeviceID>(storage);
  root->instantDeviceID = ids;
  eng::Ref<InstantDeviceID> idRef(ids);
  // The stores get a function, not a fixed string, so the id is asked for when it is needed; it is
  // empty if the id manager is gone.
  auto deviceId = [idRef]() -> std::string { return idRef ? idRef->GetDeviceID() : std::string(); };
  root->sessionManager = GameObject::Create("SessionManager", rootObj)->AddComponent<SessionManager>(storage);
  // The game save store's object comes first: objects are freed in creation order, and the game
  // save store lets go of the local store when it is freed.
  GameObject* gameLocalObj = GameObject::Create("GameLocalDataManager", rootObj);
  // Only the empty object of the game save store exists so far. Its component has to wait for this
  // store, because its constructor takes a reference to it.
  auto* local = GameObject::Create("LocalDataManager", rootObj)->AddComponent<LocalDataManager>(storage, deviceId);
  root->localDataManager = local;
  auto* gameLocal = gameLocalObj->AddComponent<GameLocalDataManager>(storage, *local, deviceId);
  // Closes the loop between the two stores: the game save store got the local store in its
  // constructor, so the link back can only be set afterwards.
  local->SetGameLocalDataManager(gameLocal);
  root->gameLocalDataManager = gameLocal;

  auto* balance = addManager<BalanceDataManager>(rootObj, "BalanceDataManager");
  balance->SetStorage(&storage);
  root->balanceDataManager = balance;
  auto* typed = addManager<GameBalanceManager>(rootObj, "GameBalanceManager");
  // The typed manager takes its figures from the balance data manager, which is therefore created
  // first.
  typed->SetSource(balance);
  root->gameBalanceManager = typed;
  auto* texts = addManager<LocalizationDataManager>(rootObj, "LocalizationDataManager");
  texts->SetStorage(&storage);
  root->localizationDataManager = texts;

  // The screen-wide overlays.
  GameObject* canvas = GameObject::Create("GameStart_Canvas", rootObj);
  root->txSceneManager = addManager<TXSceneManager>(rootObj, "TXSceneManager");
  // The high sorting order puts the loading view, the long-loading text and the disk-space notice
  // in front of canvases with a lower order.
  canvas->AddComponent<eng::Canvas>()->setSortingOrder(100);
  root->txSceneManager->LoadingView = inactive("LoadingView", canvas);
  GameObject* longText = inactive("LongLoadingText", canvas);
  longText->AddComponent<eng::Label>()->setText("Preparing the game data for the first start...");
  root->txSceneManager->LongLoadingText = longText;
  GameObject* disk = inactive("CheckDiskSpace", canvas);
  auto* panel = disk->AddComponent<Main_OutDiskSpace>();
  // The text is read from the panel's Message once, while the screen is built.
  GameObject::Create("Text", disk)->AddComponent<eng::Label>()->setText(panel->Message);
  GameObject* diskOK = GameObject::Create("Button_OK", disk);
  eng::Ref<Main_OutDiskSpace> diskRef(panel);
  diskOK->AddComponent<eng::Button>()->onClick.AddListener([diskRef] {
    if (diskRef) diskRef->ClickOK();
  });
  GameObject::Create("Text", diskOK)->AddComponent<eng::Label>()->setText("OK");
  root->checkDiskSpace = disk;
  BuildChatToast(*root, canvas);

  root->gameSettingManager =
      GameObject::Create("GameSettingManager", rootObj)->AddComponent<GameSettingManager>(storage);
  root->gameSoundManager = addManager<GameSoundManager>(rootObj, "GameSoundManager");
  // The sound manager is given the settings, so the settings manager is created before it.
  root->gameSoundManager->gameSettingManager = root->gameSettingManager;
  // Runs after the scene manager, the id manager and the stores are in place; the request context
  // reads from them.
  buildBackend(rootObj, root, storage);
  AddPlatformWrappers(rootObj, root, canvas, eng::Settings::instance(), storage.dataFolder(), HttpService::Client());
  InstallPurchases(*root, rootObj);
  // The account managers; the menu's system popups are registered first so that the account
  // flows open the same (labelled) popups as the menu.
  RegisterSystemPopupTemplates();
  AccountSetup::Install(*root);
}

void buildMain(eng::Scene&) {
  StartupTrace::Step(std::string("scene ") + kMainScene + " loaded");
  GameObject* mainObj = GameObject::Create("Main");
  auto* main = mainObj->AddComponent<Main>();

  GameObject* ui = GameObject::Create("Main_UI", mainObj);
  main->Main_UI = ui;
  GameObject* canvas = GameObject::Create("Main_UI_Canvas", ui);
  canvas->AddComponent<eng::Canvas>();
  canvas->AddComponent<eng::RectTransform>();
  main->BackPanel = GameObject::Create("BackPanel", canvas);
  GameObject* mainPanel = GameObject::Create("Main_Panel", canvas);
  // Creates a child with a RectTransform and a Label and returns the label, so the caller can
  // store it in a field directly.
  auto label = [](const char* name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<eng::RectTransform>();
    return g->AddComponent<eng::Label>();
  };
  main->Text_Stage = label("Text_Stage", mainPanel);
  main->Text_Version = label("Text_Version", mainPanel);
  main->Button_Mail = GameObject::Create("Button_Mail", mainPanel);
  // The small promotion button: transparent until a promoted game's picture has loaded.
  auto widget = [](const char* name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<eng::RectTransform>();
    return g;
  };
  GameObject* promo = widget("Button_CrossPromotion", mainPanel);
  // Switched off while its images, mask and caption are attached, and on again once every field is
  // set.
  promo->SetActive(false);
  auto* promoButton = promo->AddComponent<Button_CrossPromotion>();
  eng::Ref<Button_CrossPromotion> promoRef(promoButton);
  promo->AddComponent<eng::Button>()->onClick.AddListener([promoRef] {
    if (promoRef) promoRef->Click_Download();
  });
  promoButton->Button_CrossPromotion_Root = promo->AddComponent<eng::Image>();
  GameObject* mask = widget("Button_CrossPromotion_Mask", promo);
  promoButton->Button_CrossPromotion_Mask = mask->AddComponent<eng::Image>();
  promoButton->crossPromotionImage = widget("CrossPromotionImage", mask)->AddComponent<eng::Image>();
  promoButton->CrossText = widget("CrossText", promo);
  promoButton->CrossText->AddComponent<eng::Label>()->setText("More games");
  promo->SetActive(true);
  main->Main_Tutorial_Panel = inactive("Main_Tutorial_Panel", canvas);

  auto* popups = addManager<UIPopUpManager>(mainObj, "UIPopUpManager");
  // The canvas has to be set before BuildEquipmentScreens runs, which copies it from the popup
  // manager for the rank-up effect.
  popups->Main_UI_Canvas = canvas;
  main->uiPopUpManager = popups;
  BuildMenuFrame(*main, canvas, Storage());
  BuildMenuPanels(*main, canvas);
  BuildUpgradePage(*main, canvas);
  BuildShopPage(*main, canvas);
  BuildResultPrompts(*main, canvas);
  BuildSocial(*main, canvas);
  BuildMenuRewards(*main, canvas);
  BuildPurchasesMenu(*main, canvas);
  BuildDebugConsolePanel(canvas);
  // Depends on the popup manager having been stored in the menu root above.
  BuildEquipmentScreens(*main);

  // The battle runs inside this scene under its own root.
  GamePlay* battle = BuildBattleRoot(GameObject::Create("GamePlay"));
  // Connects the match hooks a first time. InstallMatch connects them again when its own
  // components are there.
  BuildBattleExtras(*battle);
  // The chest roll and the chest-opening screen, and the chest slots on the start page.
  InstallChests(*battle);
  // The slots go on the main panel, not on the canvas like the other menu pages.
  BuildChestSlots(*main, mainPanel);
  // The match components, the online side and the start controls; they look up the menu and the
  // battle root, so they go on once both are bound.
  eng::Ref<GamePlay> b(battle);
  // Only stored here and run later. If the battle root is gone by then, the online match is
  // skipped and the start controls are still installed.
  main->installBattleSide = [b](Main& m) {
    if (b) InstallOnlineMatch(*b);
    InstallStartControls(m);
  };
}

}  // namespace

void Register(eng::Engine& engine) {
  // The audio content is registered before any scene can be built, so the sound manager of the
  // start-up scene finds it there.
  GameSoundManager::RegisterAudioContent();
  engine.RegisterScene(kSplashScene, buildSplash);
  engine.RegisterScene(kStartUpScene, buildStartUp);
  engine.RegisterScene(kMainScene, buildMain);
}

void Boot(eng::Engine& engine) {
  // Registration comes first, because the engine can load a scene by name only when it knows its
  // builder.
  Register(engine);
  engine.LoadScene(kSplashScene);
}

}  // namespace GameScenes

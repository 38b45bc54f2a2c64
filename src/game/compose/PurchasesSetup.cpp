/*
 * Builds the store and ad services under the persistent root, puts the purchase and ad managers on
 * top of them, and later attaches the menu's free-gold block, shop and match links to those
 * managers. InstallPurchases comes first: BuildPurchasesMenu sets the shop's redraw callback only
 * on a store manager that already exists. Most callbacks look up the root, the menu or the block
 * when they are called, or hold an eng::Ref, so they can be called while one of these is absent.
 * Replies to requests of an earlier run come in through the two RestoredResponse hooks.
 */
#include "game/compose/PurchasesSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Widgets.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/AppPlatform.h"
#include "game/app/AppSwitch.h"
#include "game/app/DebugConsoleOptions.h"
#include "game/app/GameStart.h"
#include "game/app/LocalizationItem.h"
#include "game/app/ReachabilityManager.h"
#include "game/app/Scenes.h"
#include "game/backend/ProtocolRequests.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/ads/AdsTickManager.h"
#include "game/seams/SeamRegistry.h"
#include "game/shop/Main_Shop_Panel.h"
#include "game/shop/ShopStore.h"
#include "game/shop/ads/AdNetworkManager.h"
#include "game/shop/ads/AdsMediation.h"
#include "game/shop/ads/VideoAdNetworkManager.h"
#include "game/shop/freegold/Main_FreeGold.h"
#include "game/shop/store/InAppManager.h"
#include "platform/ads/Ads.h"
#include "platform/store/Store.h"

namespace {

using eng::GameObject;

// The stand-ins of the store and the ad networks, alive with the root.
class PurchaseServices : public eng::Component {
 public:
  // The store and the ads write to the same event log; only the store gets the data folder.
  PurchaseServices(plat::EventLog& log, const std::string& dataFolder) : store(log, dataFolder), ads(log) {}
  plat::LocalStore store;
  plat::LocalAds ads;
};

// Backs PurchaseStore and PurchaseAds. It is a reference to the component, which the root's object
// tree owns.
eng::Ref<PurchaseServices> g_services;

GameObject* node(const char* name, GameObject* parent) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  return g;
}
eng::Label* label(const char* name, GameObject* parent, const std::string& text = {}) {
  auto* l = node(name, parent)->AddComponent<eng::Label>();
  if (!text.empty()) l->setText(text);
  return l;
}
// A label whose text is the localisation key's in the device's language, filled whenever it shows
// (the fallback stays while the key has no text).
eng::Label* caption(const char* name, GameObject* parent, const char* key, const std::string& fallback = {}) {
  // The fallback is written before the LocalizationItem is added, so the label has a text even
  // when the key yields none.
  eng::Label* l = label(name, parent, fallback);
  l->gameObject()->AddComponent<LocalizationItem>()->key = key;
  return l;
}
template <class F>
GameObject* button(const char* name, GameObject* parent, const char* textKey, const std::string& fallback, F onClick) {
  GameObject* g = node(name, parent);
  // Any callable can be the click handler, which is why this is a template; the caption goes into
  // a child named "Text".
  g->AddComponent<eng::Button>()->onClick.AddListener(onClick);
  caption("Text", g, textKey, fallback);
  return g;
}

// Looked up on each use, since the match can ask while no free-gold block exists.
Main_FreeGold* Block() { return Main_FreeGold::Current(); }

bool Connected() {
  GameStart* root = GameStart::Instance();
  // A missing root or reachability manager counts as offline.
  return root && root->reachabilityManager && root->reachabilityManager->IsConnected();
}

}  // namespace

void InstallPurchases(GameStart& root, GameObject* rootObj) {
  PlatformServices* platform = PlatformServices::Current();
  // The services need the platform's event log, so without a platform nothing at all is installed
  // and the root's manager fields stay as they were.
  if (!platform) return;
  auto* services = GameObject::Create("PurchaseServices", rootObj)
                       ->AddComponent<PurchaseServices>(platform->eventLog, eng::Settings::instance().dataFolder());
  g_services = services;

  auto* inApp = GameObject::Create("InAppManager", rootObj)->AddComponent<InAppManager>(services->store);
  root.inAppManager = inApp;
  eng::Ref<InAppManager> inAppRef(inApp);
  inApp->showPurchaseError = [] {
    // The menu is looked up when the error happens, because this manager lives under the root and
    // can be there without a menu. Without one, no popup is shown.
    if (Main* menu = Main::Instance(); menu && menu->uiPopUpManager)
      menu->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_InAppBuyError);
  };
  // A grant reply of a purchase queued in an earlier run: the grant handler stored it; a refusal
  // shows the purchase-error popup.
  Protocol_BuyJewel::RestoredResponse = [inAppRef](DefineType::ResponseCode code, const std::string& json) {
    // The hook is static and can be called without the manager, so the reference is tested first.
    if (inAppRef) inAppRef->Protocol_BuyJewel_Complete(code, json, std::string(), nullptr);
  };

  auto* net = GameObject::Create("AdNetworkManager", rootObj)->AddComponent<AdNetworkManager>(services->ads);
  // Copied once, at install; without an app switch the manager keeps the id it was made with.
  if (root.appSwitch) net->appId = root.appSwitch->AppID;
  root.adNetworkManager = net;
  auto* mediation = GameObject::Create("AdsMediation", rootObj)->AddComponent<AdsMediation>();
  root.adsMediation = mediation;
  auto* video =
      GameObject::Create("VideoAdNetworkManager", rootObj)->AddComponent<VideoAdNetworkManager>(services->ads);
  root.videoAdNetworkManager = video;
  // The ad manager and the mediation point at each other, so both must exist before either link is
  // set. The video manager only needs the mediation.
  net->adsMediation = mediation;
  mediation->adNetworkManager = net;
  video->adsMediation = mediation;
  // The reward goes through a static function, so the mediation needs no link to a free-gold block
  // that may not be built yet.
  mediation->sendVideoReward = [] { Main_FreeGold::SendVideoReward(); };
  Protocol_GetVideoReward::RestoredResponse = [](DefineType::ResponseCode code, const std::string& json) {
    Main_FreeGold::RestoredReply(code, json);
  };

  // The debug console's store and ad entries buy and show through these managers.
  eng::Transform* optionsObj = rootObj->transform().Find("DebugConsoleOptions");
  // The debug console is optional: without that child, or without its component, its entries are
  // left unset.
  if (auto* options = optionsObj ? optionsObj->gameObject()->GetComponent<DebugConsoleOptions>() : nullptr) {
    options->buyProductID = [inAppRef](const std::string& id) {
      if (inAppRef) inAppRef->BuyProductID(id);
    };
    eng::Ref<AdNetworkManager> netRef(net);
    options->showRewardBasedVideo = [netRef] {
      if (netRef) netRef->ShowRewardBasedVideo();
    };
    options->showInterstitial = [netRef] {
      if (netRef) netRef->ShowInterstitial();
    };
  }
}

void BuildPurchasesMenu(Main& main, GameObject* canvas) {
  // The video quota sits on the menu's own object; the rewarded-video link below asks it whether
  // ads may be shown.
  main.adsTickManager = main.gameObject()->AddComponent<AdsTickManager>(GameScenes::Storage());

  // The free-gold block in the shop page's Normal tab (the page's own buttons claim and start the
  // videos through it): the looks of the claim and of the two video buttons.
  Main_Shop_Panel* page =
      main.main_Bottom_Panel ? dynamic_cast<Main_Shop_Panel*>(main.main_Bottom_Panel->main_Shop_Panel.get()) : nullptr;
  // The block sits in the shop page's slot when there is one and otherwise gets its own object on
  // the canvas, so it exists even without a shop page.
  GameObject* block = page && page->FreeGoldSlot ? page->FreeGoldSlot.get() : node("Main_FreeGold", canvas);
  auto* fg = block->AddComponent<Main_FreeGold>();
  eng::Ref<Main_FreeGold> ref(fg);
  if (page) {
    // Page and block are linked both ways: the page calls the block for claims and videos, and the
    // block asks the page to redraw its goods.
    page->main_FreeGold = fg;
    eng::Ref<Main_Shop_Panel> pageRef(page);
    fg->redrawGoods = [pageRef] {
      if (pageRef) pageRef->SetGoods();
    };
  }
  // Each look carries its amount, its countdown where it has one, and its caption.
  fg->Button_Free = node("Button_Free", block);
  // Both looks of the claim have their own amount label, because each is a separate object and the
  // labels are its children.
  fg->Button_Free_Text_Gold = label("Text_Gold", fg->Button_Free.get());
  caption("Text_Title", fg->Button_Free.get(), "FreeGold_Text_Free");
  fg->Button_Free_CoolTime = node("Button_Free_CoolTime", block);
  fg->Button_Free_Text_Gold_B = label("Text_Gold", fg->Button_Free_CoolTime.get());
  fg->Button_Free_CoolTime_Text_CoolTime = label("Text_CoolTime", fg->Button_Free_CoolTime.get());
  caption("Text_Title", fg->Button_Free_CoolTime.get(), "FreeGold_Text_FreeCoolTime");

  // One row describes one look by pointers to members, so the loop below can fill the matching
  // fields of the block without a branch per look.
  struct Look {
    eng::Ref<GameObject> Main_FreeGold::*object;
    const char* name;
    eng::Ref<eng::Label> Main_FreeGold::*amount;
    const char* amountName;
    eng::Ref<eng::Label> Main_FreeGold::*countdown;  // the cooling looks only
    const char* key;
  };
  using M = Main_FreeGold;
  // Four looks for gold videos, then the same four for cash: ready, cooling down, sold out and
  // count used up. Both groups use the same caption keys; the amount fields and label names
  // differ.
  const Look looks[] = {
      {&M::Button_Video, "Button_Video", &M::Button_Video_Text_Gold, "Text_Gold", nullptr, "FreeGold_Text_Video"},
      {&M::Button_Video_CoolTime, "Button_Video_CoolTime", &M::Button_Video_Text_Gold_B, "Text_Gold",
       &M::Button_Video_CoolTime_Text_CoolTime, "FreeGold_Text_VideoCoolTime"},
      {&M::Button_Video_Sellout, "Button_Video_Sellout", &M::Button_Video_Text_Gold_C, "Text_Gold", nullptr,
       "FreeGold_Text_Sellout"},
      {&M::Button_Video_CountOut, "Button_Video_CountOut", &M::Button_Video_Text_Gold_D, "Text_Gold", nullptr,
       "FreeGold_Text_CountOut"},
      {&M::Button_VideoCash, "Button_VideoCash", &M::Button_Video_Text_Cash, "Text_Cash", nullptr,
       "FreeGold_Text_Video"},
      {&M::Button_VideoCash_CoolTime, "Button_VideoCash_CoolTime", &M::Button_Video_Text_Cash_B, "Text_Cash",
       &M::Button_VideoCash_CoolTime_Text, "FreeGold_Text_VideoCoolTime"},
      {&M::Button_VideoCash_Sellout, "Button_VideoCash_Sellout", &M::Button_Video_Text_Cash_C, "Text_Cash", nullptr,
       "FreeGold_Text_Sellout"},
      {&M::Button_VideoCash_CountOut, "Button_VideoCash_CountOut", &M::Button_Video_Text_Cash_D, "Text_Cash", nullptr,
       "FreeGold_Text_CountOut"},
  };
  for (const Look& l : looks) {
    GameObject* g = node(l.name, block);
    // For the Button_Video_CoolTime row this stores the new object in that field, then a
    // "Text_Gold" label in Button_Video_Text_Gold_B and a "Text_CoolTime" label in its countdown
    // field. Rows with a null countdown skip that last label.
    fg->*l.object = g;
    fg->*l.amount = label(l.amountName, g);
    if (l.countdown) fg->*l.countdown = label("Text_CoolTime", g);
    caption("Text_Title", g, l.key);
  }

  // The shop's jewel and ticket tabs buy through the store manager.
  ShopStore& store = Seam<ShopStore>();
  // Without a store manager the price text is the word "Error", so callers must treat the result
  // as text to show and not as a number.
  store.getPrice = [](const std::string& id) {
    GameStart* root = GameStart::Instance();
    return root && root->inAppManager ? root->inAppManager->GetPrice(id) : std::string("Error");
  };
  store.buyProduct = [](const std::string& id, std::function<void(const std::string&)> done) {
    GameStart* root = GameStart::Instance();
    // Without a store manager the request ends here and `done` is not called.
    if (!root || !root->inAppManager) return;
    // An empty function must not be passed on as a callback, so the manager's form without one is
    // used instead.
    if (done) root->inAppManager->BuyProductID(id, std::move(done));
    else root->inAppManager->BuyProductID(id);
  };
  if (GameStart* root = GameStart::Instance(); root && root->inAppManager) {
    // The page may be null here; the reference is then empty and the redraw does nothing.
    eng::Ref<Main_Shop_Panel> pageRef(page);
    root->inAppManager->redrawGoods = [pageRef] {
      if (pageRef) pageRef->SetGoods();
    };
  }

  // The start page's small button opens the block (no click sound).
  GameObject* startPage = main.Main_Panel ? main.Main_Panel->gameObject() : canvas;
  button("Button_FreeGold", startPage, "FreeGold_Text_Free", "Free gold", [ref] {
    if (!ref) return;
    // Logging is optional and comes first; the block opens with or without the analytics manager.
    if (GameStart* root = GameStart::Instance(); root && root->analyticsEventsManager)
      root->analyticsEventsManager->LogEvent_UI("Button", "ShowFreeGold");
    ref->Show();
  });

  // What the match's result panel and pause menu ask.
  MatchLinks& links = Seam<MatchLinks>();
  // A claim needs a connection as well as a block; offline, the tap has no effect. Starting a
  // video makes no such check here.
  links.claimFreeGold = [] {
    if (Main_FreeGold* b = Block(); b && Connected()) b->Click_Button_Free();
  };
  links.startVideoGold = [] {
    if (Main_FreeGold* b = Block()) b->Click_Button_Video();
  };
  // Both must hold: the quota allows an ad now, and the mediation has a rewarded video ready. Any
  // missing manager gives false.
  links.rewardedVideoAllowedAndLoaded = [] {
    Main* menu = Main::Instance();
    GameStart* root = GameStart::Instance();
    return menu && menu->adsTickManager && root && root->adsMediation && menu->adsTickManager->IsShowAds() &&
           root->adsMediation->IsIsAvailable_RewardedVideo();
  };
  // Asks only whether a video is ready and leaves out the quota, unlike the link above.
  links.rewardedVideoLoaded = [] {
    GameStart* root = GameStart::Instance();
    return root && root->adsMediation && root->adsMediation->IsIsAvailable_RewardedVideo();
  };
  links.hideBanner = [] {
    if (GameStart* root = GameStart::Instance(); root && root->adNetworkManager) root->adNetworkManager->HideBanner();
  };
  // No count is kept here; the call goes straight to the ad manager's ShowInterstitial.
  links.countInterstitial = [] {
    if (GameStart* root = GameStart::Instance(); root && root->adNetworkManager)
      root->adNetworkManager->ShowInterstitial();
  };
  links.showRewardedVideo = [] {
    if (GameStart* root = GameStart::Instance(); root && root->adsMediation) root->adsMediation->ShowRewardedVideo();
  };
}

// The pointer leads into the services component, so fetch it anew for each use instead of keeping
// it past the root.
plat::LocalStore* PurchaseStore() { return g_services ? &g_services->store : nullptr; }
plat::LocalAds* PurchaseAds() { return g_services ? &g_services->ads : nullptr; }

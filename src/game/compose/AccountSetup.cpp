/*
 * Creates the account-side managers under the game root, builds the version and cross-promotion
 * panels with their buttons, and routes replies left from an earlier run to the managers that
 * store them. Install is the way in: it registers templates and reply handlers first, then fills
 * the root's manager fields that are still empty. The login manager comes last, and Installed
 * takes its presence as the sign that setup is done.
 */
#include "game/compose/AccountSetup.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameStart.h"
#include "game/app/HttpService.h"
#include "game/app/LocalDataManager.h"
#include "game/app/StartupTrace.h"
#include "game/backend/CrossPromotion.h"
#include "game/backend/CrossPromotionImages.h"
#include "game/backend/GiftManager.h"
#include "game/backend/LoginManager.h"
#include "game/backend/NoticeManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/backend/RankingManager.h"
#include "game/backend/SocialSignIn.h"
#include "game/backend/UserDatasManager.h"
#include "game/backend/VersionChecker.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/rewards/MenuRewards.h"

namespace AccountSetup {

namespace {

using eng::GameObject;

// The RectTransform is added before an inactive child is switched off. Children start active
// unless the caller says otherwise.
GameObject* child(const char* name, GameObject* parent, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  if (!active) g->SetActive(false);
  return g;
}

// Makes obj a button that runs owner's operation while the owner is there.
template <class T>
void onClick(GameObject* obj, T* owner, void (T::*click)()) {
  eng::Ref<T> ref(owner);
  obj->AddComponent<eng::Button>()->onClick.AddListener([ref, click] {
    if (ref) (ref.get()->*click)();
  });
}

// The lambda keeps the bare `name` pointer, so the text must live as long as the registration; the
// callers here pass string literals. A name that is already registered keeps its first template.
template <class P>
void registerPopUp(const char* name) {
  if (eng::Resources::Exists(name)) return;
  eng::Resources::Register(name, [name](GameObject* parent) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->AddComponent<eng::RectTransform>();
    obj->AddComponent<P>();
    return obj;
  });
}

// The checker sits under the root object and its panels under the canvas. Both panels share the
// VersionCheck parent, so switching that off hides them together.
void buildVersionChecker(GameStart& root, GameObject* canvas) {
  auto* checker =
      GameObject::Create("GameVersionChecker", root.gameObject())->AddComponent<Tovix::GameVersionChecker>();
  GameObject* versionCheck = child("VersionCheck", canvas);
  GameObject* available = child("Main_NewUpdateAvailable_Panel", versionCheck);
  GameObject* forced = child("Main_NewUpdate_Panel", versionCheck);
  onClick(child("Button_OK", forced), forced->AddComponent<Main_NewUpdate_Panel>(), &Main_NewUpdate_Panel::Click_OK);
  // One component serves both buttons of the optional update, while the forced panel has only an
  // OK button and so offers no way to decline.
  auto* offer = available->AddComponent<Main_NewUpdateAvailable_Panel>();
  onClick(child("Button_OK", available), offer, &Main_NewUpdateAvailable_Panel::Click_OK);
  onClick(child("Button_No", available), offer, &Main_NewUpdateAvailable_Panel::Click_No);
  offer->newUpdateAvailable = available;
  offer->VersionCheck = versionCheck;
  eng::Ref<Tovix::GameVersionChecker> ref(checker);
  // The offer hands control back to the checker through a Ref, so a press after the checker is
  // gone does nothing.
  offer->NextStep = [ref] {
    if (ref) ref->NextStep();
  };
  // The panels are handed over before the checker is put on the root, so code that finds it there
  // finds it complete.
  checker->SetPanels(versionCheck, available, forced);
  root.gameVersionChecker = checker;
}

// The holder is active and the popup inside it starts inactive, so nothing shows until the popup
// is switched on. Its labels, image and buttons are connected here in code, so a new field of the
// popup must be filled here too.
void buildCrossPromotion(GameStart& root, GameObject* canvas) {
  GameObject* holder = child("Crosspromotion", canvas);
  GameObject* popupObj = child("PopUp_CrossPromotion_Normal", holder, false);
  auto* popup = popupObj->AddComponent<PopUp_CrossPromotion_Normal>();
  popup->textTitle = child("Text_Title", popupObj)->AddComponent<eng::Label>();
  popup->textDetail = child("Text_Detail", popupObj)->AddComponent<eng::Label>();
  popup->crossPromotionImage = child("CrossPromotionImage", popupObj)->AddComponent<eng::Image>();
  onClick(child("Button_Download", popupObj), popup, &PopUp_CrossPromotion_Normal::Click_Download);
  onClick(child("Button_Cancel", popupObj), popup, &PopUp_CrossPromotion_Normal::Click_Cancel);
  auto* manager = GameObject::Create("CrosspromotionManager", root.gameObject())->AddComponent<CrosspromotionManager>();
  manager->Crosspromotion = holder;
  manager->PopUp_CrossPromotion_Normal = popup;
  root.crosspromotionManager = manager;
}

}  // namespace

// Main_Notice registers a template of its own. The other three are bare: an object with a
// RectTransform and the popup's component, without child labels or buttons.
void RegisterPopupTemplates() {
  Main_Notice::RegisterTemplate();
  registerPopUp<Main_LoginError>("Main_LoginError");
  registerPopUp<Main_BanUser>("Main_BanUser");
  registerPopUp<Main_LogOut>("Main_LogOut");
}

// Replies to requests that were queued before a restart reach the managers that store what they
// bring (an adopted account's data, the server's categories, a session refused).
void InstallRestoredReplies() {
  using RC = DefineType::ResponseCode;
  // The root and its manager are looked up when the reply arrives, not captured now. That lets the
  // handlers be set before the managers exist; a reply that finds no login manager is dropped.
  Tovix::Protocol_Create::RestoredResponse = [](RC code, const std::string& text) {
    if (GameStart* r = GameStart::Instance(); r && r->loginManager)
      r->loginManager->Protocol_Create_Complete(code, text);
  };
  Tovix::Protocol_Login::RestoredResponse = [](RC code, const std::string& text) {
    if (GameStart* r = GameStart::Instance(); r && r->loginManager)
      r->loginManager->Protocol_Login_Complete(code, text);
  };
  // A free function, so it can be assigned directly without looking up a manager here.
  Tovix::Protocol_SocialLogin::RestoredResponse = SocialLogin_Complete;
  Protocol_UserDatas::RestoredResponse = [](RC code, const std::string& text) {
    if (GameStart* r = GameStart::Instance(); r && r->userDatasManager)
      r->userDatasManager->Protocol_UserDatas_Complete(code, text);
  };
  InstallRewardRestoredReplies();
}

// Install fills this field last, so a set login manager means that the earlier steps have been run
// through.
bool Installed(const GameStart& root) { return static_cast<bool>(root.loginManager); }

// Without a root object or local data nothing is registered or created, and Installed stays false,
// so the call can be repeated once both are there. A repeated call keeps the managers already in
// place and creates only the missing ones.
void Install(GameStart& root) {
  GameObject* rootObj = root.gameObject();
  if (!rootObj || !root.localDataManager) return;
  RegisterPopupTemplates();
  InstallRestoredReplies();
  // Grants are stored from every reply, also from replies to requests queued before a restart.
  InstallGrantHandlers();
  // The lambdas below capture this by reference. That holds because `add` runs them at once and
  // does not keep them.
  LocalStorage& storage = root.localDataManager->storage();
  GameObject* canvas = nullptr;
  // The condition matches the two build calls below, the only users of the canvas, so it is never
  // null where it is used and no empty canvas is created when both are already there.
  if (!root.crosspromotionManager || !root.gameVersionChecker) canvas = child("Account_Canvas", rootObj);

  // The object is created only when the field is empty, so a repeated call leaves no spare objects
  // behind. The field is assigned after `make` returns.
  auto add = [rootObj](auto& field, const char* name, auto make) {
    if (!field) field = make(GameObject::Create(name, rootObj));
  };
  add(root.userDatasManager, "UserDatasManager", [](GameObject* g) { return g->AddComponent<UserDatasManager>(); });
  // VersionCheck runs inside `make`, so root.noticeManager is still empty during that call, and
  // code reached from it cannot find the manager through the root.
  add(root.noticeManager, "NoticeManager", [](GameObject* g) {
    auto* n = g->AddComponent<NoticeManager>();
    n->VersionCheck();
    return n;
  });
  add(root.giftManager, "GiftManager", [](GameObject* g) { return g->AddComponent<GiftManager>(); });
  add(root.rankingManager, "RankingManager", [](GameObject* g) { return g->AddComponent<RankingManager>(); });
  // Needs the data folder from local storage, one reason for the localDataManager test at the top.
  add(root.imagebufferManager, "ImagebufferManager", [&storage](GameObject* g) {
    return g->AddComponent<ImagebufferManager>(HttpService::Client(), storage.dataFolder());
  });
  if (!root.crosspromotionManager) buildCrossPromotion(root, canvas);
  if (!root.gameVersionChecker) buildVersionChecker(root, canvas);
  add(root.quorvaneIOSManager, "QuorvaneIOSManager",
      [](GameObject* g) { return g->AddComponent<QuorvaneIOSManager>(); });
  // This and the Game Center manager use the same PlatformSignIn class with a different service.
  // Each gets an instance of its own, and the unique_ptr passes ownership to the component.
  add(root.googleSignInManager, "GoogleSignInManager", [&storage](GameObject* g) {
    return g->AddComponent<GoogleSignInManager>(
        std::make_unique<plat::PlatformSignIn>(plat::SignInService::GamesService, storage.dataFolder()));
  });
  add(root.gameCenterManager, "GameCenterManager", [&storage](GameObject* g) {
    return g->AddComponent<GameCenterManager>(
        std::make_unique<plat::PlatformSignIn>(plat::SignInService::GameCenter, storage.dataFolder()));
  });
  // Keep this last: Installed looks at this field alone, so a manager added after it could still
  // be missing when Installed already says true.
  add(root.loginManager, "LoginManager", [](GameObject* g) { return g->AddComponent<LoginManager>(); });
  StartupTrace::Step("account managers installed");
}

}  // namespace AccountSetup

/*
 * Completes a battle root with its match components and builds the result panel on the menu root.
 * InstallMatch adds a component only where the root's field is still empty, so it can run on a
 * root that is partly set up, and passes the new parts the objects they work on. It then points
 * the BattleLinks and GroundItemContext seams at this root, through callbacks that read its
 * managers at call time. The pieces from BattleExtrasScene are connected last, when the managers
 * they serve exist.
 */
#include "game/compose/MatchSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"
#include "game/app/LocalizationItem.h"
#include "game/battle/character/BattleControls.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/BattlePause.h"
#include "game/battle/world/FriendHistoryManager.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/Result_Panel.h"
#include "game/battle/world/SceneBuild.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/compose/BattleExtrasScene.h"
#include "game/match/AIManager.h"
#include "game/match/GameStartManager.h"
#include "game/match/MasterClientManager.h"
#include "game/match/MasterClientManager_FFAMode.h"
#include "game/match/UIPlayers.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/Main.h"
#include "game/menu/SystemPopups.h"
#include "realtime/RoomClient.h"

namespace {
using eng::GameObject;

using scene_build::child;
using scene_build::label;

// The position is local, so it is measured from the parent and moves with it.
GameObject* anchor(GameObject* parent, const std::string& name, eng::Vector3 at) {
  GameObject* g = child(parent, name);
  g->transform().setLocalPosition(at);
  return g;
}

// A button on the object that calls the panel's handler while the panel lives.
void bindButton(GameObject* obj, const eng::Ref<Result_Panel>& panel, void (Result_Panel::*handler)()) {
  obj->AddComponent<eng::Button>()->onClick.AddListener([panel, handler] {
    if (panel) (panel.get()->*handler)();
  });
}

template <class T>
T* component(GameObject* obj, eng::Ref<T>& slot) {
  if (!slot) slot = obj->AddComponent<T>();
  return slot.get();
}
}  // namespace

// Builds the panel switched off and fills its fields; the caller stores the returned pointer. The
// numeric labels start at 0, and some parts start hidden so that they can be shown when they
// apply.
Result_Panel* BuildResultPanel(GameObject* parent) {
  GameObject* obj = child(parent, "Result_Panel", false);
  auto* p = obj->AddComponent<Result_Panel>();
  p->Pos_1_1 = anchor(obj, "Pos_1_1", {0, -120, 0});
  p->Pos_2_1 = anchor(obj, "Pos_2_1", {0, -90, 0});
  p->Pos_2_2 = anchor(obj, "Pos_2_2", {0, -160, 0});
  p->Pos_3_1 = anchor(obj, "Pos_3_1", {0, -80, 0});
  p->Pos_3_2 = anchor(obj, "Pos_3_2", {0, -120, 0});
  p->Pos_3_3 = anchor(obj, "Pos_3_3", {0, -180, 0});
  GameObject* honey = anchor(obj, "HoneyMenu", {0, -120, 0});
  p->HoneyMenu = honey;
  // The progress bar, the count and the jar are children of HoneyMenu, so they move and hide
  // together with it.
  p->HoneyBoxProgressBar = child(honey, "HoneyBoxProgressBar")->AddComponent<eng::SpriteProgressBar>();
  p->boxHoneyCount = label(honey, "boxHoneyCount", "0");
  GameObject* jar = child(honey, "HoneyJar");
  p->HoneyJarAnim = jar->AddComponent<eng::Animator>();
  p->HoneyJarAnim->AddState("Play");
  p->ButtonVideoGold = anchor(obj, "ButtonVideoGold", {-60, -90, 0});
  p->ButtonFreeGold = anchor(obj, "ButtonFreeGold", {60, -90, 0});
  p->HoneyIcon = child(obj, "HoneyIcon", false);
  p->EffectPos = child(obj, "EffectPos");
  p->HoneyStartPos = anchor(obj, "HoneyStartPos", {0, 60, 0});
  p->HoneyEndPos = anchor(obj, "HoneyEndPos", {0, -120, 0});
  p->text_Score = label(obj, "text_Score", "0");
  TextLabel* best = label(obj, "text_Best", "0");
  // The best-score label gets a localisation key besides its starting 0.
  best->gameObject()->AddComponent<LocalizationItem>()->key = Result_Panel::kBestKey;
  p->text_Best = best;
  p->text_Honey = label(obj, "text_Honey", "0");
  p->Button_Main_Center = child(obj, "Button_Main_Center", false);
  eng::Ref<Result_Panel> panelRef(p);
  // The button object must already be in its field here, since bindButton adds the Button to it.
  // The handler is a member function pointer, called on the panel only while the reference is
  // valid.
  bindButton(p->Button_Main_Center.get(), panelRef, &Result_Panel::Click_Main);
  bindButton(p->ButtonVideoGold.get(), panelRef, &Result_Panel::Click_VideoGold);
  bindButton(p->ButtonFreeGold.get(), panelRef, &Result_Panel::Click_FreeGold);
  // This button and the two after it are not kept in fields of the panel; the panel hears of them
  // only through their clicks.
  bindButton(anchor(obj, "Button_AddFriend", {-120, -230, 0}), panelRef, &Result_Panel::Click_AddFriend);
  bindButton(anchor(obj, "Button_Rate", {0, -230, 0}), panelRef, &Result_Panel::Click_Rate);
  bindButton(anchor(obj, "Button_EditNickName", {120, -230, 0}), panelRef, &Result_Panel::Click_EditNickName);
  p->OnNetwork_ForMulti = child(obj, "OnNetwork_ForMulti", false);
  p->Text_Gold = label(obj, "Text_Gold", "0");
  p->Text_NotSaved = label(obj, "Text_NotSaved", Result_Panel::kNotSavedText);
  // The notice keeps its text while hidden, so showing it takes no more than switching it on.
  p->Text_NotSaved->gameObject()->SetActive(false);
  return p;
}

// Returns false when there is no battle root; otherwise the result is that of the overload below,
// which returns true.
bool InstallMatch() {
  GamePlay* root = GamePlay::Instance();
  return root && InstallMatch(*root);
}

// Existing managers are kept, while the links at the end are written anew on each call, so they
// refer to the root passed last.
bool InstallMatch(GamePlay& root) {
  GameObject* obj = root.gameObject();
  eng::Ref<GamePlay> r(&root);

  // The dash button's component and the camera rig.
  SetUpBattleControls(root);
  // The own-character manager, when the root was built without one.
  if (!root.gameCharacterManager) {
    // Sits on the root object itself, unlike most managers below, which get a child object of
    // their own.
    auto* m = obj->AddComponent<GameCharacterManager>();
    m->CharacterPos = root.CharacterPos;
    root.gameCharacterManager = m;
  }
  if (!root.gameClearManager) root.gameClearManager = child(obj, "GameClearManager")->AddComponent<GameClearManager>();
  if (!root.friendHistoryManager)
    root.friendHistoryManager = child(obj, "FriendHistoryManager")->AddComponent<FriendHistoryManager>();
  if (!root.aiManager) root.aiManager = child(obj, "AIManager")->AddComponent<AIManager>();
  if (!root.masterClientManager) {
    GameObject* upkeep = child(obj, "MasterClientManager");
    auto* m = upkeep->AddComponent<MasterClientManager>();
    m->masterClientManager_FFAMode =
        child(upkeep, "MasterClientManager_FFAMode")->AddComponent<MasterClientManager_FFAMode>();
    // Copied once, when the manager is created, so the root's ground item manager should be set
    // before this runs.
    m->groundItemManager = root.groundItemManager;
    root.masterClientManager = m;
  }
  if (!root.uiPlayers) {
    // The player counter belongs to the 2D layer; without one it hangs directly under the root.
    GameObject* layer = FindGamePlay2D();
    GameObject* players = child(layer ? layer : obj, "UIPlayers");
    auto* ui = players->AddComponent<UIPlayers>();
    ui->PlayerCount = label(players, "PlayerCount", "0");
    root.uiPlayers = ui;
  }
  if (!root.gameStartManager) {
    auto* start = child(obj, "GameStartManager")->AddComponent<GameStartManager>();
    start->gamePlay_2D = FindGamePlay2D();
    start->gamePlay_3D = root.Transform_3D;
    start->MapPos = root.MapPos;
    // The battle camera hangs under the camera rig.
    GameObject* parent =
        root.cameraFollow ? root.cameraFollow->gameObject() : (root.Transform_3D ? root.Transform_3D.get() : obj);
    // The parent is the camera rig set up at the top of this function, else the 3D part, else the
    // root object. The camera is left switched off here.
    GameObject* cam = child(parent, "Camera_1", false);
    cam->AddComponent<eng::Camera>();
    start->Camera_1 = cam;
    // These callbacks let the start manager act on the camera and the pause panel without holding
    // the battle root itself.
    start->attachBattleCamera = [r](GameCharacter& own) {
      if (r) AttachBattleCamera(*r, own);
    };
    start->resetCameraRig = [r] {
      // Puts the rig back at its parent's origin, undoing any offset it has gathered.
      if (r && r->cameraFollow) r->cameraFollow->transform().setLocalPosition({0, 0, 0});
    };
    start->hidePauseUI = [r] {
      // Hide is called only on an open panel, so a closed one is not closed a second time.
      if (r && r->gamePauseUI && r->gamePauseUI->IsOpen()) r->gamePauseUI->Hide();
    };
    // The menu root has to exist by now for these fields to be filled: a later call finds the
    // start manager in place and skips the whole block.
    if (Main* menu = Main::Instance()) {
      start->main_UI = menu->Main_UI;
      if (menu->Main_Panel) start->main_Panel = menu->Main_Panel->gameObject();
    }
    root.gameStartManager = start;
  }
  if (!root.zarq_NetworkManager)
    root.zarq_NetworkManager = child(obj, "Zarq_NetworkManager")->AddComponent<Zarq_NetworkManager>();

  // The result panel lives on the menu root.
  Main* menu = Main::Instance();
  // Made once per menu root and kept there, so another battle root under the same menu shares the
  // panel.
  if (menu && !menu->result_Panel) {
    GameObject* parent = menu->Main_UI ? menu->Main_UI.get() : menu->gameObject();
    // Prefers the menu canvas; if there is no child of that name, the panel goes straight under
    // the parent.
    if (eng::Transform* canvas = parent->transform().Find("Main_UI_Canvas")) parent = canvas->gameObject();
    menu->result_Panel = BuildResultPanel(parent);
  }
  // The clear manager exists for certain here, as it was added above when missing. A panel it
  // already has is kept.
  if (menu && !root.gameClearManager->result_Panel) root.gameClearManager->result_Panel = menu->result_Panel;

  // ---- links ----
  BattleLinks& links = Seam<BattleLinks>();
  // FFA is the answer as long as no network manager can be reached.
  links.joinRoomType = [r] {
    return r && r->zarq_NetworkManager ? r->zarq_NetworkManager->JoinRoomType : RoomTypes::RoomType::FFA;
  };
  links.isConnected = [r] { return r && r->zarq_NetworkManager && r->zarq_NetworkManager->Room().isConnected(); };
  links.refreshPlayerCount = [r] {
    if (r && r->uiPlayers) r->uiPlayers->SetPlayerCount();
  };

  GroundItemContext& items = Seam<GroundItemContext>();
  // Only a reachable start manager in Offline mode gives false. With no root or no start manager
  // the inner test is false and the result is true; with the type Offline the inner test is true
  // and the result is false.
  items.isOnlineStart = [r] {
    return !(r && r->gameStartManager &&
             r->gameStartManager->CurrentGameStartType == GameStartManager::GameStartType::Offline);
  };
  items.ffaState = [r] {
    if (!r || !r->masterClientManager || !r->masterClientManager->masterClientManager_FFAMode)
      return GroundItemContext::FFAState::None;
    // The cast carries the number over unchanged, so both enums must keep the same values for the
    // same states. A state added or moved in one has to be changed in the other as well.
    return static_cast<GroundItemContext::FFAState>(r->masterClientManager->masterClientManager_FFAMode->CurrentState);
  };
  // The average is 0 while there is no master client manager.
  items.roomAttackAverage = [r] { return r && r->masterClientManager ? r->masterClientManager->RoomAttackAverage : 0; };
  items.getRandomPosition = [r](GroundItemManager::GroundItemType t) {
    // Without a start manager the position is the origin, which callers cannot tell apart from a
    // real position there.
    return r && r->gameStartManager ? r->gameStartManager->GetRandomPosition(t) : eng::Vector3{0, 0, 0};
  };
  // (The items' room client is set by the network manager when it binds its client.)
  // The pause, result and victory pieces reach the match components installed above.
  ConnectBattleExtras(root);
  return true;
}

/*
 * Runs the menu's start controls, from picking a mode to calling the battle side's start. The
 * controls reach the game through Seam<StartControlContext>(), whose lookups of the battle root,
 * app root and Main give a default or do nothing when one is missing. The chosen mode travels
 * through the stored LastGameMode: the arrows and the battle-mode popup write it, and the start
 * routines read it back, wait for any map load, copy the play level and then call CallGameStart. A
 * StartGuard carried by the routine blocks a repeated start until it ends. The last part registers
 * popup templates and builds the menu objects.
 */
#include "game/menu/StartControls.h"

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/Record.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Timer.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/TXSceneManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/match/GameStartManager.h"
#include "game/match/MatchLinks.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/Main.h"
#include "game/menu/SystemPopups.h"
#include "protocol/ProtocolRecords.h"

namespace {
using RoomType = RoomTypes::RoomType;
using MapType = RoomTypes::MapType;
using LastGameMode = LocalDataManager::LastGameMode;
using FindType = Zarq_NetworkManager::FindType;
using eng::GameObject;

// Either root can be missing, so the callers below check the pointer, and then the member they
// need, before use.
GameStart* app() { return GameStart::Instance(); }
GamePlay* battle() { return GamePlay::Instance(); }

constexpr const char* kEventAllModes = "GameStart_Online_FreeForAll";
constexpr int kJoinRoomMessage = 3;

void show(const eng::Ref<GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

// Hands back the load's handle so that a start routine can co_await it; MapLoad, which the mode
// display uses, gives nothing to wait on.
eng::RoutineHandle startMapLoad(MapLoadPosition::MapType kind) {
  return Seam<StartControlContext>().StartMapLoad(kind);
}

// Passes on the map the network manager holds at this moment, so it has to run after
// CurrentMapType is set. The start routines call it for free-for-all as well, with CurrentMapType
// as it stands.
void setMapType10vs10() {
  if (Zarq_NetworkManager* net = Seam<StartControlContext>().Network())
    Seam<StartControlContext>().SetMapType_Team10vs10(net->CurrentMapType);
}

void callGameStart() { Seam<StartControlContext>().CallGameStart(); }

void hidePopup(UIPopUpManager::PopUpType type) { Seam<StartControlContext>().HidePopup(type); }

// Both callers have already tested the network manager, so the empty name is only a fallback.
std::string createRoomName() {
  Zarq_NetworkManager* net = Seam<StartControlContext>().Network();
  return net ? net->MakeRoomName(net->MySumLevel()) : std::string();
}

// Components that a caller adds to an inactive child are not woken, which is why
// BuildStartControls wakes the notice by hand.
GameObject* child(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  if (!active) g->SetActive(false);
  return g;
}

eng::Label* label(GameObject* parent, const std::string& name, const std::string& text) {
  auto* l = child(parent, name)->AddComponent<eng::Label>();
  l->setText(text);
  return l;
}

// The listener stays on the button after the builder has returned, so callers capture a Ref by
// value and test it at the click instead of holding a raw pointer.
template <class F>
eng::Button* button(GameObject* parent, const std::string& name, const std::string& text, F onClick) {
  GameObject* g = child(parent, name);
  auto* b = g->AddComponent<eng::Button>();
  label(g, "Text", text);
  b->onClick.AddListener(onClick);
  return b;
}
}  // namespace

// ---- the context ------------------------------------------------------------------------------------------

Zarq_NetworkManager* StartControlContext::Network() {
  GamePlay* root = battle();
  return root ? root->zarq_NetworkManager.get() : nullptr;
}
GameStartManager* StartControlContext::Starter() {
  GamePlay* root = battle();
  return root ? root->gameStartManager.get() : nullptr;
}
MapLoadPosition* StartControlContext::MapLoader() {
  GamePlay* root = battle();
  return root ? root->mapLoadPosition.get() : nullptr;
}
void StartControlContext::CallGameStart() {
  if (GameStartManager* s = Starter()) s->CallGameStart();
}
// Gives true for Online, false for Offline, and no value when there is no starter or its type is
// neither of these. Callers must test for a value before reading the bool, since a contained false
// means offline, not unknown.
std::optional<bool> StartControlContext::StartOnline() {
  GameStartManager* s = Starter();
  if (!s) return std::nullopt;
  using T = GameStartManager::GameStartType;
  if (s->CurrentGameStartType == T::Online) return true;
  if (s->CurrentGameStartType == T::Offline) return false;
  return std::nullopt;
}
void StartControlContext::SetStartOnline(bool online) {
  if (GameStartManager* s = Starter())
    s->CurrentGameStartType =
        online ? GameStartManager::GameStartType::Online : GameStartManager::GameStartType::Offline;
}
void StartControlContext::MapLoad(MapLoadPosition::MapType kind) {
  if (MapLoadPosition* loader = MapLoader()) loader->MapLoad(kind);
}
// The routine is started on the loader, not on the button or popup that asked for it. Without a
// loader an empty handle comes back.
eng::RoutineHandle StartControlContext::StartMapLoad(MapLoadPosition::MapType kind) {
  MapLoadPosition* loader = MapLoader();
  if (!loader) return {};
  return eng::StartRoutine(loader, loader->MapLoad_Coroutine(kind), MapLoadPosition::kRoutineName);
}
void StartControlContext::SetMapType_Team10vs10(RoomTypes::MapType map) {
  if (MapLoadPosition* loader = MapLoader()) loader->SetMapType_Team10vs10(static_cast<int>(map));
}
// Looks the popup up with Cached, because Show would open it. Main, its popup manager and the
// popup itself may each be absent, and then nothing is hidden.
void StartControlContext::HidePopup(UIPopUpManager::PopUpType type) {
  if (Main* m = Main::Instance(); m && m->uiPopUpManager)
    if (UIPopUp* p = m->uiPopUpManager->Cached(type)) p->Hide();
}
// Without an app root or local store the answer is FFA_Type_1, so the display and the start
// routines fall back to free-for-all. SetLastMode drops its write in that same case, whatever was
// picked.
LastGameMode StartControlContext::LastMode() {
  GameStart* a = app();
  return a && a->localDataManager ? a->localDataManager->GetLastPlayGameMode() : LastGameMode::FFA_Type_1;
}
void StartControlContext::SetLastMode(LastGameMode mode) {
  if (GameStart* a = app(); a && a->localDataManager) a->localDataManager->SetLastPlayGameMode(mode);
}
// Needs both roots; if either side is missing, PlayLevel keeps the value it had. The start paths
// that use this call it before CallGameStart, so PlayLevel is current by then.
void StartControlContext::CopyPlayLevel() {
  GameStart* a = app();
  GamePlay* root = battle();
  if (a && a->gameLocalDataManager && root && root->gamePlayManager)
    root->gamePlayManager->PlayLevel = a->gameLocalDataManager->CurrentLevel.value();
}
void StartControlContext::PlayClick() {
  if (GameStart* a = app(); a && a->gameSoundManager) a->gameSoundManager->PlayClick();
}
void StartControlContext::LogButton(const std::string& itemName) {
  Seam<MatchLinks>().LogScreenEvent("Button", itemName);
}
void StartControlContext::SetLoadingView(bool on) {
  if (GameStart* a = app(); a && a->txSceneManager) a->txSceneManager->SetLoadingView(on);
}
UIPopUp* StartControlContext::ShowPopup(UIPopUpManager::PopUpType type) {
  Main* m = Main::Instance();
  return m && m->uiPopUpManager ? m->uiPopUpManager->Show(type) : nullptr;
}
bool StartControlContext::ChatCanChat() { return Seam<MatchLinks>().ChatCanChat(); }
void StartControlContext::SendPrivateMessage(const std::string& nickName, int messageType, const std::string& message) {
  Seam<MatchLinks>().SendPrivateMessage(nickName, messageType, message);
}
std::optional<std::string> StartControlContext::FriendData() {
  GameStart* a = app();
  return a && a->localDataManager ? a->localDataManager->GetFriendData() : std::nullopt;
}
std::optional<std::string> StartControlContext::FriendCreateRoomInfo() {
  GameStart* a = app();
  return a && a->localDataManager ? a->localDataManager->GetFriendCreateRoomInfo() : std::nullopt;
}
void StartControlContext::SetFriendCreateRoomInfo(const std::string& json) {
  if (GameStart* a = app(); a && a->localDataManager) a->localDataManager->SetFriendCreateRoomInfo(json);
}
std::string StartControlContext::NickName() {
  GameStart* a = app();
  return a && a->instantDeviceID ? a->instantDeviceID->GetNickName() : std::string();
}
std::string StartControlContext::UtcNowText() { return ChatWire::NowText(); }
std::optional<FriendJoinRow> StartControlContext::LastJoinRoomItem() { return Seam<SocialLinks>().LastJoinRoomItem(); }
void StartControlContext::Report(const std::string& message) {
  Seam<MatchLinks>().Report(ZarqErrorManager::ErrorTitle::Zarq_NetworkManager, message);
}

// ---- the guard --------------------------------------------------------------------------------------------

StartGuard::StartGuard(bool* running, std::vector<eng::Ref<eng::Button>> buttons)
    : running_(running), buttons_(std::move(buttons)) {
  // The guard is built before the routine starts, so a second click already finds the flag set.
  // The flag is held by raw pointer: the component that owns it must outlive the guard. The
  // buttons are Refs, and each is tested before use.
  if (running_) *running_ = true;
  for (auto& b : buttons_)
    if (b) b->setInteractable(false);
}
// The source must be left empty. CreateRoom and JoinRoom build a local guard and move it into the
// coroutine; when that local dies at the end of the function, a pointer still held there would
// clear the flag while the start is still running.
StartGuard::StartGuard(StartGuard&& o) noexcept : running_(o.running_), buttons_(std::move(o.buttons_)) {
  o.running_ = nullptr;
  o.buttons_.clear();
}
// For a start routine this runs when its coroutine frame is destroyed, so no exit path has to
// unlock by hand. The buttons become interactable whatever their state was before the guard.
StartGuard::~StartGuard() {
  if (running_) *running_ = false;
  for (auto& b : buttons_)
    if (b) b->setInteractable(true);
}

// ---- modes ------------------------------------------------------------------------------------------------

std::optional<StoredMode> ModeOf(LastGameMode mode) {
  // Turns the stored mode into what a start needs: room type and map for the network manager, and
  // the kind of map for the loader. Both team modes load the same kind, Team10vs10, and differ
  // only in mapType, Team10v10Map1 against Team10v10Map2. A value outside the three cases falls
  // out of the switch and gives nullopt, and the callers then skip the map load.
  switch (mode) {
    case LastGameMode::FFA_Type_1: return StoredMode{RoomType::FFA, MapType::FFAMap1, MapLoadPosition::MapType::FFA};
    case LastGameMode::TeamBattle10vs10_Type_1:
      return StoredMode{RoomType::Team10v10, MapType::Team10v10Map1, MapLoadPosition::MapType::Team10vs10};
    case LastGameMode::TeamBattle10vs10_Type_2:
      return StoredMode{RoomType::Team10v10, MapType::Team10v10Map2, MapLoadPosition::MapType::Team10vs10};
  }
  return std::nullopt;
}

// The way back from ModeOf. For free-for-all the map is ignored; a team room must match one of the
// two maps. Example: Team10v10 with Team10v10Map2 gives TeamBattle10vs10_Type_2, which ModeOf
// turns into the same pair again. Other pairs give nullopt, and the callers then leave the stored
// mode alone.
std::optional<LastGameMode> StoredModeFor(RoomType roomType, MapType mapType) {
  if (roomType == RoomType::FFA) return LastGameMode::FFA_Type_1;
  if (roomType == RoomType::Team10v10 && mapType == MapType::Team10v10Map1)
    return LastGameMode::TeamBattle10vs10_Type_1;
  if (roomType == RoomType::Team10v10 && mapType == MapType::Team10v10Map2)
    return LastGameMode::TeamBattle10vs10_Type_2;
  return std::nullopt;
}

// ---- the mode display -------------------------------------------------------------------------------------

void GameModeUI::Start() {
  // The menu start-up may have shown the stored mode already; that choice stays.
  if (modeSet_) return;
  // Run after SetMode, these defaults would overwrite a stored free-for-all choice with a 10 vs 10
  // room.
  if (Zarq_NetworkManager* net = Seam<StartControlContext>().Network()) {
    net->JoinRoomType = RoomType::Team10v10;
    net->CurrentMapType = MapType::Team10v10Map1;
  }
}

// Brings the display, the network manager and the loaded map in line with the stored mode. Both
// panels are hidden first, so at most one is showing at the end, and none without a network
// manager. modeSet_ is set before that early return, so Start keeps its hands off even then.
void GameModeUI::SetMode() {
  modeSet_ = true;
  show(FreeForAll, false);
  show(TeamBattle, false);
  Zarq_NetworkManager* net = Seam<StartControlContext>().Network();
  if (!net) return;
  const LastGameMode stored = Seam<StartControlContext>().LastMode();
  // The stored mode decides the room type; if it is none of the three, JoinRoomType keeps its
  // value and the tests below work from that.
  if (stored == LastGameMode::FFA_Type_1) net->JoinRoomType = RoomType::FFA;
  if (stored == LastGameMode::TeamBattle10vs10_Type_1 || stored == LastGameMode::TeamBattle10vs10_Type_2)
    net->JoinRoomType = RoomType::Team10v10;
  if (net->JoinRoomType == RoomType::FFA) net->CurrentMapType = MapType::FFAMap1;
  // The display puts both team modes on map 1. With TeamBattle10vs10_Type_2 stored, CurrentMapType
  // is Team10v10Map1 here, and the routine of Button_Start later sets Team10v10Map2 through
  // ModeOf.
  if (net->JoinRoomType == RoomType::Team10v10) net->CurrentMapType = MapType::Team10v10Map1;
  if (net->JoinRoomType == RoomType::FFA) {
    Seam<StartControlContext>().MapLoad(MapLoadPosition::MapType::FFA);
    show(FreeForAll, true);
  } else if (net->JoinRoomType == RoomType::Team10v10) {
    Seam<StartControlContext>().MapLoad(MapLoadPosition::MapType::Team10vs10);
    show(TeamBattle, true);
  }
}

void GameModeUI::Click_LefeButton() {
  if (Zarq_NetworkManager* net = Seam<StartControlContext>().Network()) {
    // Steps back one room type and wraps: 0 minus 1 is -1, which becomes Team10v10.
    int t = static_cast<int>(net->JoinRoomType) - 1;
    if (t < 0) t = static_cast<int>(RoomType::Team10v10);
    net->JoinRoomType = static_cast<RoomType>(t);
    // The mode must be stored before SetMode runs, since SetMode reads it back and would otherwise
    // return JoinRoomType to the old choice. A step to the team room stores Type_1, so paging away
    // from a stored Type_2 and back ends on Type_1.
    Seam<StartControlContext>().SetLastMode(t == 0 ? LastGameMode::FFA_Type_1 : LastGameMode::TeamBattle10vs10_Type_1);
  }
  SetMode();
}

void GameModeUI::Click_RightButton() {
  if (Zarq_NetworkManager* net = Seam<StartControlContext>().Network()) {
    int t = static_cast<int>(net->JoinRoomType) + 1;
    // Going right, 1 plus 1 is 2, which wraps to FFA. The limit is written as a plain 2, so a
    // further room type needs this test changed as well as the wrap target of the left arrow.
    if (t >= 2) t = static_cast<int>(RoomType::FFA);
    net->JoinRoomType = static_cast<RoomType>(t);
    Seam<StartControlContext>().SetLastMode(t == 0 ? LastGameMode::FFA_Type_1 : LastGameMode::TeamBattle10vs10_Type_1);
  }
  SetMode();
}

// ---- the switch -------------------------------------------------------------------------------------------

void Button_OnOffLineMode::SetButton() {
  // Without a known start type the four objects stay as they are. Otherwise the online pair and
  // the offline pair get opposite states.
  const std::optional<bool> type = Seam<StartControlContext>().StartOnline();
  if (!type) return;
  const bool online = *type;
  const bool offline = !*type;
  show(Online, online);
  show(MultplayerOn, online);
  show(Offline, offline);
  show(MultplayerOff, offline);
}

// Flips the type only when it is known. The redraw then asks StartOnline again, so the switch
// shows what the starter holds rather than what was meant to be set.
void Button_OnOffLineMode::ClickButton() {
  if (const std::optional<bool> type = Seam<StartControlContext>().StartOnline())
    Seam<StartControlContext>().SetStartOnline(!*type);
  SetButton();
}

// ---- the battle-mode popup --------------------------------------------------------------------------------

void Button_Battle::Click_Button() {
  Seam<StartControlContext>().ShowPopup(UIPopUpManager::PopUpType::Main_BattleMode);
}

void Main_BattleMode::Click_Create_FFA_() { CreateRoom(RoomType::FFA, MapType::FFAMap1); }
void Main_BattleMode::Click_Create_TB10vs10_Type_1() { CreateRoom(RoomType::Team10v10, MapType::Team10v10Map1); }
void Main_BattleMode::Click_Create_TB10vs10_Type_2() { CreateRoom(RoomType::Team10v10, MapType::Team10v10Map2); }
void Main_BattleMode::Click_Join_FFA_() { JoinRoom(RoomType::FFA, MapType::FFAMap1); }
void Main_BattleMode::Click_Join_TB10vs10_Type_1() { JoinRoom(RoomType::Team10v10, MapType::Team10v10Map1); }
void Main_BattleMode::Click_Join_TB10vs10_Type_2() { JoinRoom(RoomType::Team10v10, MapType::Team10v10Map2); }

// The gate for all six mode buttons. It refuses while a start is running but does not set running_
// itself; the StartGuard that CreateRoom and JoinRoom build afterwards does that. On success the
// loading view is already on when the caller continues.
bool Main_BattleMode::Begin() {
  if (running_) return false;
  Seam<StartControlContext>().SetLoadingView(true);
  Seam<StartControlContext>().PlayClick();
  return true;
}

void Main_BattleMode::CreateRoom(RoomType roomType, MapType mapType) {
  if (!Begin()) return;
  Zarq_NetworkManager* net = Seam<StartControlContext>().Network();
  // The choice goes to the stored mode as well as the network manager, because
  // Click_Button_Coroutine sets JoinRoomType and CurrentMapType from the stored mode. Creating on
  // map 2 stores TeamBattle10vs10_Type_2, which the routine turns back into Team10v10 and
  // Team10v10Map2.
  if (auto stored = StoredModeFor(roomType, mapType)) {
    if (net) {
      net->JoinRoomType = roomType;
      net->CurrentMapType = roomType == RoomType::FFA ? MapType::FFAMap1 : mapType;
    }
    Seam<StartControlContext>().SetLastMode(*stored);
  }
  if (net) {
    // Creating and joining share one routine, so CurrentFindType has to be set here, before it
    // starts; the routine does not touch it.
    net->CurrentFindType = FindType::Create;
    net->CreateRoomName = createRoomName();
  }
  StartGuard guard(&running_, buttons);
  eng::StartRoutine(this, Click_Button_Coroutine(std::move(guard)), kRoutine);
}

void Main_BattleMode::JoinRoom(RoomType roomType, MapType mapType) {
  if (!Begin()) return;
  // JoinRoomType and CurrentMapType are not set here; the routine takes them from the mode stored
  // on this line.
  if (auto stored = StoredModeFor(roomType, mapType)) Seam<StartControlContext>().SetLastMode(*stored);
  if (Zarq_NetworkManager* net = Seam<StartControlContext>().Network()) net->CurrentFindType = FindType::Join;
  StartGuard guard(&running_, buttons);
  eng::StartRoutine(this, Click_Button_Coroutine(std::move(guard)), kRoutine);
}

// The guard is a by-value parameter, so it lives in the coroutine frame through the map load and
// keeps the buttons off until the routine ends.
eng::Routine Main_BattleMode::Click_Button_Coroutine(StartGuard guard) {
  Seam<StartControlContext>().LogButton(kEventAllModes);
  if (auto mode = ModeOf(Seam<StartControlContext>().LastMode())) {
    if (Zarq_NetworkManager* net = Seam<StartControlContext>().Network()) {
      net->JoinRoomType = mode->roomType;
      net->CurrentMapType = mode->mapType;
    }
    // Awaited, so that the level copy and the start below come after the load.
    co_await startMapLoad(mode->mapKind);
  }
  setMapType10vs10();
  Seam<StartControlContext>().CopyPlayLevel();
  callGameStart();
  Hide();
}

// ---- the start popup --------------------------------------------------------------------------------------

void Button_Start::Click_ShowPopup() {
  Seam<StartControlContext>().PlayClick();
  Seam<StartControlContext>().ShowPopup(UIPopUpManager::PopUpType::Main_GameStart);
}

void Button_Start::Click_Button() {
  // Tested before the guard is made, since the guard's constructor sets this very flag. The guard
  // is a temporary that goes into the routine's parameter, and it locks just this one button.
  if (running_) return;
  Seam<StartControlContext>().PlayClick();
  eng::StartRoutine(this, Click_Button_Coroutine(StartGuard(&running_, {button})), kRoutine);
}

// Differs from the battle-mode routine in two ways: for free-for-all it leaves CurrentMapType
// alone, and it sets CurrentFindType to Join itself, because Click_Button does not. With
// TeamBattle10vs10_Type_1 stored it sets Team10v10 and Team10v10Map1, awaits the Team10vs10 map,
// starts, and hides Main_GameStart. A stored mode that ModeOf does not know still goes on to the
// start, without a map load.
eng::Routine Button_Start::Click_Button_Coroutine(StartGuard guard) {
  Seam<StartControlContext>().LogButton(kEventAllModes);
  const LastGameMode stored = Seam<StartControlContext>().LastMode();
  if (auto mode = ModeOf(stored)) {
    if (Zarq_NetworkManager* net = Seam<StartControlContext>().Network()) {
      net->JoinRoomType = mode->roomType;
      // A quick free-for-all join keeps the map the display chose.
      if (stored != LastGameMode::FFA_Type_1) net->CurrentMapType = mode->mapType;
    }
    co_await startMapLoad(mode->mapKind);
  }
  setMapType10vs10();
  Seam<StartControlContext>().CopyPlayLevel();
  if (Zarq_NetworkManager* net = Seam<StartControlContext>().Network()) net->CurrentFindType = FindType::Join;
  callGameStart();
  hidePopup(UIPopUpManager::PopUpType::Main_GameStart);
}

void Button_Start_CreateRoom::Click_Button() {
  if (running_) return;
  Seam<StartControlContext>().PlayClick();
  eng::StartRoutine(this, Click_Button_Coroutine(StartGuard(&running_, {button})), kRoutine);
}

// Has two endings. When chat is available it sends the invites and leaves the start to
// GameStartTimer, which waits kInviteWaitSeconds first; otherwise it starts at once.
eng::Routine Button_Start_CreateRoom::Click_Button_Coroutine(StartGuard guard) {
  StartControlContext& c = Seam<StartControlContext>();
  c.PlayClick();
  c.LogButton(kEventAllModes);
  // Only a stored FFA_Type_1 sets the room type and loads a map here. With a team mode the routine
  // goes on with the room type the network manager already holds.
  if (c.LastMode() == LastGameMode::FFA_Type_1) {
    if (Zarq_NetworkManager* net = c.Network()) net->JoinRoomType = RoomType::FFA;
    co_await startMapLoad(MapLoadPosition::MapType::FFA);
  }
  // Looked up again because the routine may have been suspended at the map load; the network
  // manager below is likewise fetched afresh.
  StartControlContext& after = Seam<StartControlContext>();
  after.LogButton(kEventAllModes);
  after.CopyPlayLevel();
  Zarq_NetworkManager* net = after.Network();
  if (net) {
    // The name has to be set before the invite is built, because ChatWire::Invite is given
    // net->CreateRoomName.
    net->CurrentFindType = FindType::Create;
    net->CreateRoomName = createRoomName();
  }
  if (after.ChatCanChat()) {
    if (auto stored = after.FriendData()) {
      try {
        // The whole list is parsed before the first send, so text that cannot be parsed sends
        // nothing; it is reported and the start still follows. The invite is written once: a list
        // of three friends gives three private messages of type 3 with identical JSON.
        auto friends = eng::json::read<std::vector<Tovix::RES_Friend_Note>>(*stored);
        ChatData_CreateRoom invite = ChatWire::Invite(net ? net->JoinRoomType : RoomType::FFA,
                                                      net ? net->CreateRoomName : std::string(), after.NickName());
        invite.sendTimeUTC = after.UtcNowText();
        const std::string json = ChatWire::Write(invite);
        for (const auto& f : friends) after.SendPrivateMessage(f.NickName, kJoinRoomMessage, json);
      } catch (const std::exception& e) {
        after.Report(std::string("CreateRoom / the stored friend list cannot be read: ") + e.what());
      }
    }
    // Reached even when no friend list is stored or it could not be read, since the wait depends
    // only on ChatCanChat.
    after.SetLoadingView(true);
    // Moving the guard on keeps the button off through the wait. The co_return after it is needed,
    // as the lines below would otherwise call the start a second time.
    co_await GameStartTimer(kInviteWaitSeconds, std::move(guard));
    co_return;
  }
  callGameStart();
  hidePopup(UIPopUpManager::PopUpType::Main_GameStart);
}

// Takes over the guard, so running_ is cleared and the button comes back when this routine ends,
// after the start has been called.
eng::Routine Button_Start_CreateRoom::GameStartTimer(float time, StartGuard guard) {
  co_await eng::WaitSeconds{time};
  callGameStart();
  hidePopup(UIPopUpManager::PopUpType::Main_GameStart);
}

// Passes the click to the child's component, so this entry point and the child's own button share
// one running_ flag and one routine.
void Main_GameStart::Click_Create() {
  if (buttonStartCreateRoom) buttonStartCreateRoom->Click_Button();
}
void Main_GameStart::Click_Join() {
  if (buttonStart) buttonStart->Click_Button();
}

// ---- the plain start buttons ------------------------------------------------------------------------------

void Button_Start_Online::Click_Button() {
  Seam<StartControlContext>().PlayClick();
  Seam<StartControlContext>().LogButton("GameStart_Online");
  // The level and the Online type have to be in place before CallGameStart, so that call stays
  // last. The type becomes Online whatever the switch was set to.
  Seam<StartControlContext>().CopyPlayLevel();
  Seam<StartControlContext>().SetStartOnline(true);
  Seam<StartControlContext>().CallGameStart();
}

void Button_Start_Offline::Click_Button() {
  Seam<StartControlContext>().LogButton("GameStart_Offline");
  Seam<StartControlContext>().PlayClick();
  callGameStart();
}

// ---- the room popups and widgets --------------------------------------------------------------------------

void Main_RoomLimits_Panel::Show() {
  // The row is read once and used twice: its userName picks the invite to drop, and its button
  // objects are switched afterwards. Without a row no invite is removed and no button is touched.
  // The base Show comes last, so the popup opens with the stored list and the row already updated.
  StartControlContext& c = Seam<StartControlContext>();
  std::optional<FriendJoinRow> row = c.LastJoinRoomItem();
  if (auto stored = c.FriendCreateRoomInfo()) {
    try {
      auto invites = ChatWire::ReadInvites(*stored);
      if (row) {
        // Only the first invite with that nickname goes: with invites from A, B, A and a row for
        // A, B, A remain. The break also matters because erase moves the later entries down, so
        // carrying on would skip one.
        for (size_t i = 0; i < invites.size(); ++i)
          if (invites[i].nickName == row->userName) {
            invites.erase(invites.begin() + static_cast<std::ptrdiff_t>(i));
            break;
          }
      }
      c.SetFriendCreateRoomInfo(ChatWire::WriteInvites(invites));
    } catch (const std::exception& e) {
      // A list that cannot be read stays stored as it was, and the row and popup steps below still
      // follow.
      c.Report(std::string("Main_RoomLimits_Panel / the invite list cannot be read: ") + e.what());
    }
  }
  if (row) {
    if (row->buttonJoinOff) row->buttonJoinOff->SetActive(true);
    if (row->buttonJoinOn) row->buttonJoinOn->SetActive(false);
  }
  UIPopUp::Show();
}

void Main_StartUser::SetNickName(const std::string& _name_1, const std::string& _name_2, const std::string& _name_3,
                                 const std::string& _myName) {
  // Labels that are unset are skipped. The player's own name goes to the fourth label, after the
  // three passed names.
  if (name_1) name_1->setText(_name_1);
  if (name_2) name_2->setText(_name_2);
  if (name_3) name_3->setText(_name_3);
  if (name_4) name_4->setText(_myName);
}

void Main_StartNotice::Awake() {
  // The first notice to wake keeps the place. BuildStartControls also calls this by hand on the
  // inactive object, so if the engine wakes it later, the test makes that second call do nothing.
  if (!current_) current_ = this;
}
void Main_StartNotice::OnDestroy() {
  // The timer goes first because its callback uses this object. Only the notice that holds the
  // place gives it up, so destroying another one leaves Current as it was.
  timer_.Dispose();
  if (current_ == this) current_.reset();
}
Main_StartNotice* Main_StartNotice::Current() { return current_.get(); }

void Main_StartNotice::Show(const std::string& message) {
  last_ = message;
  if (text) text->setText(message);
  gameObject()->SetActive(true);
  // An earlier timer has to go first. If a message was shown one second before this one, its timer
  // would hide the new text one second too soon. The new timer counts unscaled time, so slowed or
  // stopped game time does not hold the notice on screen.
  timer_.Dispose();
  timer_ = eng::Timer::Once(
      kShowSeconds, [this] { Hide(); }, eng::TimeKind::Unscaled, this);
}

void Main_StartNotice::Hide() {
  // A tap can hide the notice early, so the pending timer is dropped with it.
  timer_.Dispose();
  gameObject()->SetActive(false);
}

void Main_StartNotice::ShowText(const std::string& message) {
  // The message reaches the log whether or not a notice exists to show it.
  if (Main_StartNotice* n = Current()) n->Show(message);
  eng::LogNotice("menu", message);
}

// ---- the scene --------------------------------------------------------------------------------------------

namespace {
template <class T, class Build>
void registerPopup(const char* name, Build build) {
  // A name that is already registered is kept, so a repeated call changes nothing and an earlier
  // template wins. The factory below keeps name as a bare pointer, so it must be a string literal
  // or live as long as the registration.
  if (eng::Resources::Exists(name)) return;
  eng::Resources::Register(name, [name, build](GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    // Switched off before the components are added, so that building the popup does not wake them.
    g->SetActive(false);
    g->AddComponent<eng::RectTransform>();
    T* popup = g->AddComponent<T>();
    build(g, popup);
    return g;
  });
}
}  // namespace

void RegisterStartPopupTemplates() {
  registerPopup<Main_GameStart>("Main_GameStart", [](GameObject* g, Main_GameStart* p) {
    label(g, "Text", "Play with friends or jump into a match.");
    GameObject* join = child(g, "Button_Start");
    auto* start = join->AddComponent<Button_Start>();
    start->button = join->AddComponent<eng::Button>();
    label(join, "Text", "Quick join");
    eng::Ref<Button_Start> s(start);
    start->button->onClick.AddListener([s] {
      if (s) s->Click_Button();
    });
    GameObject* create = child(g, "Button_Start_CreateRoom");
    auto* make = create->AddComponent<Button_Start_CreateRoom>();
    make->button = create->AddComponent<eng::Button>();
    label(create, "Text", "Create a room");
    eng::Ref<Button_Start_CreateRoom> m(make);
    make->button->onClick.AddListener([m] {
      if (m) m->Click_Button();
    });
    // Click_Join and Click_Create work through these two; unset, they do nothing.
    p->buttonStart = start;
    p->buttonStartCreateRoom = make;
    eng::Ref<Main_GameStart> self(p);
    button(g, "Button_Close", "Close", [self] {
      if (self) self->Hide();
    });
  });
  registerPopup<Main_RoomLimits_Panel>("Main_RoomLimits_Panel", [](GameObject* g, Main_RoomLimits_Panel* p) {
    label(g, "Text", "That room is full or has closed.");
    eng::Ref<Main_RoomLimits_Panel> self(p);
    button(g, "Button_OK", "OK", [self] {
      if (self) self->Hide();
    });
  });
  registerPopup<Main_InfoMakeRoom>("Main_InfoMakeRoom", [](GameObject* g, Main_InfoMakeRoom* p) {
    label(g, "Text", "Create a room and your friends get an invite to join it.");
    eng::Ref<Main_InfoMakeRoom> self(p);
    button(g, "Button_OK", "OK", [self] {
      if (self) self->Hide();
    });
  });
  registerPopup<Main_BattleMode>("Main_BattleMode", [](GameObject* g, Main_BattleMode* p) {
    eng::Ref<Main_BattleMode> self(p);
    auto add = [&](const char* name, const char* text, void (Main_BattleMode::*op)()) {
      // Adding the button to the popup's list lets StartGuard turn all six off together when one
      // is pressed. Close is left out and stays usable during a start. The click handler copies
      // self and op, because add captures by reference and those locals are gone by the time of a
      // click.
      p->buttons.emplace_back(button(g, name, text, [self, op] {
        if (self) (self.get()->*op)();
      }));
    };
    add("Button_Create_FFA", "Create: free-for-all", &Main_BattleMode::Click_Create_FFA_);
    add("Button_Create_TB10vs10_Type_1", "Create: 10 vs 10, map 1", &Main_BattleMode::Click_Create_TB10vs10_Type_1);
    add("Button_Create_TB10vs10_Type_2", "Create: 10 vs 10, map 2", &Main_BattleMode::Click_Create_TB10vs10_Type_2);
    add("Button_Join_FFA", "Join: free-for-all", &Main_BattleMode::Click_Join_FFA_);
    add("Button_Join_TB10vs10_Type_1", "Join: 10 vs 10, map 1", &Main_BattleMode::Click_Join_TB10vs10_Type_1);
    add("Button_Join_TB10vs10_Type_2", "Join: 10 vs 10, map 2", &Main_BattleMode::Click_Join_TB10vs10_Type_2);
    button(g, "Button_Close", "Close", [self] {
      if (self) self->Hide();
    });
  });
}

void BuildStartControls(Main& main, GameObject* canvas) {
  // The templates are registered before the buttons that ask for these popups exist.
  RegisterStartPopupTemplates();
  // Without a Main_Panel the controls go straight onto the canvas.
  GameObject* panel = canvas;
  if (main.Main_Panel) panel = main.Main_Panel->gameObject();

  GameObject* modeObj = child(panel, "GameModeUI");
  auto* mode = modeObj->AddComponent<GameModeUI>();
  // Both mode panels start inactive; SetMode decides which one shows.
  mode->FreeForAll = child(modeObj, "FreeForAll", false);
  label(mode->FreeForAll.get(), "Text", "Free-for-all");
  mode->TeamBattle = child(modeObj, "TeamBattle", false);
  label(mode->TeamBattle.get(), "Text", "10 vs 10");
  eng::Ref<GameModeUI> m(mode);
  button(modeObj, "Button_Left", "<", [m] {
    if (m) m->Click_LefeButton();
  });
  button(modeObj, "Button_Right", ">", [m] {
    if (m) m->Click_RightButton();
  });
  main.gameModeUI = mode;

  GameObject* switchObj = child(panel, "Button_OnOffLineMode");
  auto* sw = switchObj->AddComponent<Button_OnOffLineMode>();
  // All four start inactive and stay so until SetButton runs with a known start type.
  sw->Online = child(switchObj, "Online", false);
  sw->Offline = child(switchObj, "Offline", false);
  sw->MultplayerOn = child(switchObj, "MultplayerOn", false);
  sw->MultplayerOff = child(switchObj, "MultplayerOff", false);
  eng::Ref<Button_OnOffLineMode> s(sw);
  switchObj->AddComponent<eng::Button>()->onClick.AddListener([s] {
    if (s) s->ClickButton();
  });
  main.button_OnOffLineMode = sw;

  GameObject* battleObj = child(panel, "Button_Battle");
  auto* battleButton = battleObj->AddComponent<Button_Battle>();
  eng::Ref<Button_Battle> bb(battleButton);
  battleObj->AddComponent<eng::Button>()->onClick.AddListener([bb] {
    if (bb) bb->Click_Button();
  });
  label(battleObj, "Text", "Battle modes");

  GameObject* startObj = child(panel, "Button_Start_Popup");
  // The same component type as the quick-join button inside Main_GameStart, but wired to
  // Click_ShowPopup, so this one opens the popup and starts no match.
  auto* popupButton = startObj->AddComponent<Button_Start>();
  popupButton->button = startObj->AddComponent<eng::Button>();
  eng::Ref<Button_Start> pb(popupButton);
  popupButton->button->onClick.AddListener([pb] {
    if (pb) pb->Click_ShowPopup();
  });
  label(startObj, "Text", "Play");

  GameObject* onlineObj = child(panel, "Button_Start_Online");
  auto* online = onlineObj->AddComponent<Button_Start_Online>();
  eng::Ref<Button_Start_Online> on(online);
  onlineObj->AddComponent<eng::Button>()->onClick.AddListener([on] {
    if (on) on->Click_Button();
  });
  main.button_Start_Online = online;

  GameObject* offlineObj = child(panel, "Button_Start_Offline");
  auto* offline = offlineObj->AddComponent<Button_Start_Offline>();
  eng::Ref<Button_Start_Offline> off(offline);
  offlineObj->AddComponent<eng::Button>()->onClick.AddListener([off] {
    if (off) off->Click_Button();
  });

  // Placed under the canvas rather than the panel, so hiding Main_Panel does not hide the notice.
  // Its own button lets a tap close it before the timer does.
  GameObject* noticeObj = child(canvas, "Main_StartNotice", false);
  auto* notice = noticeObj->AddComponent<Main_StartNotice>();
  notice->text = label(noticeObj, "Text", "");
  eng::Ref<Main_StartNotice> n(notice);
  noticeObj->AddComponent<eng::Button>()->onClick.AddListener([n] {
    if (n) n->Hide();
  });
  // Inactive objects are not woken; the notice is found through its component.
  if (!Main_StartNotice::Current()) notice->Awake();
}

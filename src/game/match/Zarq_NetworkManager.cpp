/*
 * Connects the game to a realtime room: it owns or borrows a room client, listens to its
 * notifications and turns them into game steps. Control runs mostly through callbacks: reaching
 * the master server asks for a random room, a failed join creates one, and joining starts the
 * match in the way JoinRoomType selects. Update must keep servicing the client. Binding also
 * publishes the client to the character and ground-item contexts and builds the MatchNetwork over
 * it, so binding and unbinding have to stay mirror images.
 */
#include "game/match/Zarq_NetworkManager.h"

#include <chrono>
#include <ctime>

#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "engine/timing/Clock.h"
#include "engine/timing/Timer.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/TXSceneManager.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItems.h"
#include "game/match/AIManager.h"
#include "game/match/GameStartManager.h"
#include "game/match/MasterClientManager.h"
#include "game/match/MasterClientManager_FFAMode.h"
#include "game/match/MatchLinks.h"
#include "game/match/MatchNetwork.h"
#include "game/match/UIPlayers.h"
#include "realtime/RoomSession.h"

namespace {
using Title = ZarqErrorManager::ErrorTitle;

GamePlay* battle() { return GamePlay::Instance(); }

void loadingView(bool on) {
  if (GameStart* root = GameStart::Instance(); root && root->txSceneManager) root->txSceneManager->SetLoadingView(on);
}

// The room client counts the engine's real time, so a stepped engine steps it too.
int64_t engineMillis() { return static_cast<int64_t>(eng::Time::unscaledTime() * 1000.0); }

// A token of the device id's length for the room name, so room lists do not publish device ids.
// It identifies this game among the others, so it is drawn apart from the (seedable) game
// randomness: two games started with one seed still get different tokens.
std::string makeToken(size_t length) {
  // sizeof counts the terminating zero of the literal, so subtracting one leaves the 36 letters
  // and digits. There is no underscore among them, which keeps the token inside one field of the
  // room name.
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  eng::Rng rng(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::string out;
  for (size_t i = 0; i < length; ++i) out += kChars[rng.Below(sizeof(kChars) - 1)];
  return out;
}

// Field 3 of a room name ("FFA_0_1200_<identity>").
std::string identityField(const std::string& name) {
  // Each pass steps just behind the next underscore, so three passes skip type, map and level: in
  // "FFA_0_1200_abc7" the position goes 4, 6, 11 and the result is "abc7". A name with fewer than
  // three underscores gives an empty string.
  size_t at = 0;
  for (int field = 0; field < 3; ++field) {
    at = name.find('_', at);
    if (at == std::string::npos) return std::string();
    ++at;
  }
  return name.substr(at);
}
}  // namespace

const char* Zarq_NetworkManager::RoomTypeName(RoomType type) {
  switch (type) {
    case RoomType::FFA: return "FFA";
    case RoomType::Team10v10: return "Team10v10";
    case RoomType::Team3v3: return "Team3v3";
  }
  return "FFA";
}

Zarq_NetworkManager::Zarq_NetworkManager() = default;
Zarq_NetworkManager::~Zarq_NetworkManager() { Unbind(); }

// Creates the own session on first use, so callers need no set-up order. After an Unbind the next
// call makes a new session, which is why code that must not revive one tests client_ instead.
rt::RoomClient& Zarq_NetworkManager::Room() {
  if (!client_) {
    rt::RoomSession::Options o;
    o.clock = engineMillis;
    o.log = rt::stderrLog("room");
    own_ = std::make_unique<rt::RoomSession>(o);
    Bind(*own_);
  }
  return *client_;
}

// The old client is fully released first, including an own session. The passed client stays the
// caller's property and must outlive the binding. Passing null just unbinds, and the next Room()
// call falls back to an own session.
void Zarq_NetworkManager::UseRoomClient(rt::RoomClient* client) {
  Unbind();
  if (client) Bind(*client);
}

MatchNetwork& Zarq_NetworkManager::Network() {
  // Binding is what creates network_, so the room client has to exist before the reference is
  // taken.
  Room();
  return *network_;
}

void Zarq_NetworkManager::Bind(rt::RoomClient& client) {
  client_ = &client;
  client.addListener(this);
  // Both contexts get the client before MatchNetwork is constructed, since it is handed those
  // contexts.
  Seam<CharacterContext>().room = &client;
  Seam<GroundItemContext>().room = &client;
  network_ = std::make_unique<MatchNetwork>(client, Seam<CharacterContext>(), Seam<GroundItemContext>());
  // The bot-name registry's calls, to the registry of the battle when they arrive.
  network_->RegisterSceneView(
      MatchNetwork::kAIManagerView, AIManager::Calls(),
      []() -> AIManager* {
        // The target is looked up for each call rather than captured, because this binding can
        // outlast a battle root.
        GamePlay* root = battle();
        return root ? root->aiManager.get() : nullptr;
      },
      "no bot-name registry");
  // The leaderboard shown now (each battle display carries its own).
  static_assert(MatchNetwork::kLeaderboardView == GamePlayRank::kViewId);
  network_->RegisterSceneView(
      MatchNetwork::kLeaderboardView, GamePlayRank::Calls(),
      []() -> GamePlayRank* {
        GamePlay* root = battle();
        return root ? root->gamePlayRank.get() : nullptr;
      },
      "no leaderboard");
}

void Zarq_NetworkManager::Unbind() {
  if (!client_) return;
  // The order matters: MatchNetwork goes first because it was built on the client, then the
  // listener is removed while the client still exists, and own_ is released last because client_
  // may point into it. The early return makes a second call harmless, as when OnDestroy is
  // followed by the destructor.
  network_.reset();
  client_->removeListener(this);
  // Cleared only while it still holds this client, so a client that someone else has put there
  // since is kept.
  if (Seam<CharacterContext>().room == client_) Seam<CharacterContext>().room = nullptr;
  if (Seam<GroundItemContext>().room == client_) Seam<GroundItemContext>().room = nullptr;
  client_ = nullptr;
  own_.reset();
}

void Zarq_NetworkManager::Awake() { Room(); }

void Zarq_NetworkManager::Update() {
  if (client_) client_->service();
}

void Zarq_NetworkManager::OnDestroy() {
  CheckDestroyBufferTimer.Dispose();
  Unbind();
}

// ---- operations ---------------------------------------------------------------------------------------------

bool Zarq_NetworkManager::StartOffline() { return Room().setOfflineMode(true); }

void Zarq_NetworkManager::EndKeptRoom() {
  rt::RoomClient& r = Room();
  // An offline room is left by switching the mode off; only an online room needs a disconnect. The
  // flag is up just during that call, so onDisconnected, when raised inside it, does not show the
  // server error for an intended end.
  if (r.offlineMode()) r.setOfflineMode(false);
  else if (r.inRoom()) {
    endingKeptRoom_ = true;
    r.disconnect();
    endingKeptRoom_ = false;
  }
}

void Zarq_NetworkManager::ConnectServer() {
  if (connectOnline) {
    connectOnline(*this);
    return;
  }
  Seam<MatchLinks>().Report(Title::Zarq_NetworkManager, "ConnectServer / no online connection is set up");
  loadingView(false);
}

int Zarq_NetworkManager::MySumLevel() {
  GameStart* root = GameStart::Instance();
  return root && root->localDataManager ? root->localDataManager->GetLadderScore() : 0;
}

std::string Zarq_NetworkManager::MakeRoomName(int sumLevel) {
  // Drawn once and kept for the life of the process, so the rooms this game creates share a token
  // and differ in the second appended to it. The device id supplies only the length, 16 when there
  // is none.
  static std::string token;
  if (token.empty()) {
    size_t length = 16;
    if (GameStart* root = GameStart::Instance(); root && root->instantDeviceID) {
      const std::string id = root->instantDeviceID->GetDeviceID();
      if (!id.empty()) length = id.size();
    }
    token = makeToken(length);
  }
  // The second of the current UTC minute (the game's clock).
  const eng::Ticks now = eng::DateTime::UtcNow();
  // Whole seconds modulo 60: a time 125 seconds after a full hour gives 5.
  const int second = static_cast<int>((now / eng::ticks::kPerSecond) % 60);
  return std::string(RoomTypeName(JoinRoomType)) + "_" + std::to_string(static_cast<int>(CurrentMapType)) + "_" +
         std::to_string(sumLevel) + "_" + token + std::to_string(second);
}

void Zarq_NetworkManager::CreateRoom(int userCount) { CreateRoom(userCount, MakeRoomName(MySumLevel())); }

void Zarq_NetworkManager::CreateRoom(int userCount, const std::string& roomName) {
  rt::RoomOptions o;
  o.maxPlayers = static_cast<uint8_t>(userCount);
  Room().createRoom(roomName, o);
}

int Zarq_NetworkManager::NetworkViewId(eng::GameObject* object) {
  // 0 stands for no network view, and the destroy methods below rely on it by accepting only ids
  // above 0. A character view takes precedence over a ground item.
  if (!object) return 0;
  if (auto* view = object->GetComponent<CharacterNetView>()) return view->viewId;
  if (auto* item = object->GetComponent<NetGroundItem>()) return item->viewId;
  return 0;
}

bool Zarq_NetworkManager::Destroy(eng::GameObject* object) {
  const int view = NetworkViewId(object);
  rt::NetObject* o = view > 0 ? Room().object(view) : nullptr;
  // Only the owning copy may go on; for an object without a view, or one the room does not know,
  // nothing is sent and the result is false.
  if (!o || !o->isMine()) return false;
  return Room().destroy(view);
}

bool Zarq_NetworkManager::DestroyForce(eng::GameObject* object) {
  const int view = NetworkViewId(object);
  // Skips the ownership test of Destroy and leaves the outcome to the room client.
  return view > 0 && Room().destroy(view);
}

// ---- notifications ----------------------------------------------------------------------------------------

void Zarq_NetworkManager::onConnectedToMaster() { Room().joinRandomRoom(); }

void Zarq_NetworkManager::onConnectFailed(rt::DisconnectCause) { loadingView(false); }

void Zarq_NetworkManager::onDisconnected(rt::DisconnectCause) {
  CheckDestroyBufferTimer.Dispose();
  GamePlay* root = battle();
  // The error is shown only when the connection drops during running play. In other states, or
  // when the room is being ended on purpose, the loading view is just taken down and chat
  // connected.
  if (!endingKeptRoom_ && root && root->gameTimelineManager &&
      root->gameTimelineManager->CurrentState() == GameTimelineManager::State::GamePlay)
    Seam<MatchLinks>().ShowServerError();
  loadingView(false);
  Seam<MatchLinks>().ConnectChat();
}

void Zarq_NetworkManager::onRoomListUpdate(const std::vector<rt::RoomInfo>& rooms) {
  if (onRoomList) onRoomList(*this, rooms);
}

void Zarq_NetworkManager::RecordPlayedRoom() {
  rt::RoomClient& r = Room();
  if (r.offlineMode() || !r.room()) return;
  const std::string identity = identityField(r.room()->name);
  // A room already listed keeps its place and is not added again. Otherwise the oldest entry makes
  // way once three are stored, so with A, B, C a new D leaves B, C, D.
  for (const auto& played : playedRoomList)
    if (played == identity) return;
  if (playedRoomList.size() > 2) playedRoomList.erase(playedRoomList.begin());
  playedRoomList.push_back(identity);
}

void Zarq_NetworkManager::AddGhostNickNames() {
  GamePlay* root = battle();
  if (!root || !root->aiManager || !root->gameStartManager) return;
  if (root->gameStartManager->CurrentGameStartType != GameStartManager::GameStartType::Online) return;
  for (const std::string& n : root->gameStartManager->ghostData.NickNameList) root->aiManager->AddNickName(n);
}

void Zarq_NetworkManager::onJoinedRoom() {
  // Recorded before the battle root is checked, so the room counts as played even if no match can
  // start here.
  RecordPlayedRoom();
  GamePlay* root = battle();
  if (!root || !root->gameStartManager) return;
  GameStartManager& start = *root->gameStartManager;
  const bool master = Room().isMasterClient();
  switch (JoinRoomType) {
    // 3 vs 3 returns at once: its own start path takes over, without the ghost names, the interval
    // and the object check below.
    case RoomType::Team3v3: start.GameStart_AfterJoinRoom_TeamBattle3vs3(); return;
    case RoomType::Team10v10:
      start.GameStart_AfterJoinRoom();
      if (master) AddGhostNickNames();
      break;
    case RoomType::FFA:
      start.GameStart_AfterJoinRoom();
      if (master) {
        // The master adds the ghost names before the mode advances to its next state.
        AddGhostNickNames();
        if (root->masterClientManager && root->masterClientManager->masterClientManager_FFAMode)
          root->masterClientManager->masterClientManager_FFAMode->NextState();
      }
      break;
  }
  CheckDestroyBufferTimer.Dispose();
  // The idle interval: armed for the room's life, its tick intentionally does nothing.
  CheckDestroyBufferTimer = eng::Timer::Interval(
      60.0, [] {}, eng::TimeKind::Scaled, this);
  if (root->masterClientManager) root->masterClientManager->CheckObjects_Start();
}

void Zarq_NetworkManager::onCreateRoomFailed(rt::ErrorCode, const std::string&) {
  if (JoinRoomType == RoomType::Team3v3 && team3vs3CreateFailed) team3vs3CreateFailed(*this);
}

void Zarq_NetworkManager::onJoinRoomFailed(rt::ErrorCode, const std::string&) {
  // Tested before the find type, so a failed 3 vs 3 join creates a six-player room even when a
  // room was asked for by name.
  if (JoinRoomType == RoomType::Team3v3) {
    CreateRoom(6);
    return;
  }
  // A room chosen by name is not replaced by a new one: the player sees the room-limit notice and
  // the connection is closed.
  if (CurrentFindType == FindType::JoinName) {
    loadingView(false);
    Seam<MatchLinks>().ShowRoomLimits();
    Room().disconnect();
    return;
  }
  CreateRoom(playerCountUser);
}

void Zarq_NetworkManager::onJoinRandomFailed(rt::ErrorCode, const std::string&) {
  CreateRoom(JoinRoomType == RoomType::Team3v3 ? 6 : playerCountUser);
}

void Zarq_NetworkManager::onMasterClientSwitched(const rt::Player&) {
  if (JoinRoomType == RoomType::Team3v3) {
    if (team3vs3MasterChanged) team3vs3MasterChanged(*this);
    return;
  }
  // Other copies stop here; the one that has become master takes over the object check and adds
  // the ghost names to its own registry.
  if (!Room().isMasterClient()) return;
  GamePlay* root = battle();
  if (root && root->masterClientManager) root->masterClientManager->CheckObjects_Start();
  AddGhostNickNames();
}

void Zarq_NetworkManager::onOwnershipRequested(rt::NetObject& object, const rt::Player& requester) {
  if (TransferOwnershipOnRequest) Room().transferOwnership(object.viewId(), requester.actorNumber);
}

void Zarq_NetworkManager::onPlayerEntered(const rt::Player&) {
  GamePlay* root = battle();
  if (root && root->uiPlayers) root->uiPlayers->SetPlayerCount();
}

/*
 * Opens the room-service connection and turns each room list into one create or join request.
 * Install hooks the component into the manager; ConnectServer then loads the room size and ladder
 * groups and connects, and OnRoomList gathers the input, lets ChooseRoom decide and hands the
 * result to Apply. The choosing functions keep no state and take the random draw as a parameter,
 * so equal input and draws give equal decisions. A free-for-all pass depends on the ladder groups
 * of the last ConnectServer, since OnRoomList does not read them again.
 */
#include "game/match/RoomMatchmaker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/json/Record.h"
#include "engine/random/Random.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/CharacterBalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/match/MatchLinks.h"
#include "game/menu/StartControls.h"

namespace {
using RoomType = RoomTypes::RoomType;
using MapType = RoomTypes::MapType;
using FindType = Zarq_NetworkManager::FindType;

// Keeps empty fields, so the count is one more than the number of underscores: "a__b" gives "a",
// "" and "b", and an empty name gives one empty field. The field counts tested by Parse and
// Identity rely on this.
std::vector<std::string> splitName(const std::string& name) {
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    size_t at = name.find('_', from);
    if (at == std::string::npos) {
      out.push_back(name.substr(from));
      return out;
    }
    out.push_back(name.substr(from, at - from));
    from = at + 1;
  }
}

bool played(const std::vector<std::string>& list, const std::string& identity) {
  return std::find(list.begin(), list.end(), identity) != list.end();
}

const char* typeName(RoomType t) { return Zarq_NetworkManager::RoomTypeName(t); }

MatchDecision create(int size, std::string name, const char* rule) {
  MatchDecision d;
  d.action = MatchDecision::Action::Create;
  d.roomSize = size;
  d.roomName = std::move(name);
  d.rule = rule;
  return d;
}

MatchDecision join(const std::string& name, const char* rule) {
  MatchDecision d;
  d.action = MatchDecision::Action::Join;
  d.roomName = name;
  d.rule = rule;
  return d;
}

GameStart* app() { return GameStart::Instance(); }
}  // namespace

// ---- room names -------------------------------------------------------------------------------------------

std::optional<int> RoomNames::ParseDecimal(const std::string& text) {
  // Nine digits end at 999999999, below the 32-bit limit, so stoi cannot throw here. A lone "-", a
  // leading "+" and blanks are refused, and so is 1000000000, although it would fit; "007" reads
  // as 7.
  size_t i = 0;
  if (!text.empty() && text[0] == '-') i = 1;
  const size_t digits = text.size() - i;
  if (digits == 0 || digits > 9) return std::nullopt;
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  return std::stoi(text);
}

std::optional<RoomNameFields> RoomNames::Parse(const std::string& name) {
  const std::vector<std::string> f = splitName(name);
  // An underscore inside the identity would make a fifth field and drop the whole name.
  // "FFA_0_1200_k3x97" passes with map 0 and level 1200.
  if (f.size() != 4 || f[0].empty() || f[3].empty()) return std::nullopt;
  auto map = ParseDecimal(f[1]);
  auto level = ParseDecimal(f[2]);
  if (!map || !level) return std::nullopt;
  return RoomNameFields{f[0], *map, *level, f[3]};
}

// Looser than Parse: the numbers are not checked and extra fields are ignored, so
// "FFA_x_y_k3x97_z" still gives "k3x97". The result can be an empty string, as for "a_b_c_", which
// callers have to test for.
std::optional<std::string> RoomNames::Identity(const std::string& name) {
  const std::vector<std::string> f = splitName(name);
  if (f.size() < 4) return std::nullopt;
  return f[3];
}

// ---- the choice -------------------------------------------------------------------------------------------

std::vector<FindRoomData> Candidates(const std::vector<rt::RoomInfo>& rooms, const MatchmakerInput& in) {
  // The result keeps the order of the room list; ChooseRoom sorts it afterwards.
  std::vector<FindRoomData> out;
  for (const rt::RoomInfo& room : rooms) {
    // Fullness is measured against the matchmaking size, not the room's own maximum: with a size
    // of 6, a room holding 6 players is passed over whatever its maximum says.
    if (!room.open || room.playerCount >= in.playerCountUser) continue;
    auto fields = RoomNames::Parse(room.name);
    if (!fields || fields->type != typeName(in.roomType)) continue;
    // The number comes from a room name, so its range is checked before the cast to MapType below.
    if (fields->mapType < 0 || fields->mapType > static_cast<int>(MapType::Team10v10Map2)) continue;
    // Only free-for-all avoids rooms already played, and only 10 vs 10 insists on the player's
    // chosen map; 3 vs 3 has neither test.
    if (in.roomType == RoomType::FFA && played(in.playedRoomList, fields->identity)) continue;
    if (in.roomType == RoomType::Team10v10 && fields->mapType != static_cast<int>(in.mapType)) continue;
    FindRoomData d;
    d.roomInfo = room;
    d.name = room.name;
    d.roomLevel = fields->level;
    // Computed in 64 bits because the difference of two ints can overflow: level 999999999 against
    // own level -2000000000 is 2999999999, which is then capped at INT_MAX.
    const long long diff = std::llabs(static_cast<long long>(fields->level) - in.ownLevel);
    d.diffLevel = static_cast<int>(std::min<long long>(diff, INT_MAX));
    d.mapType = static_cast<MapType>(fields->mapType);
    out.push_back(std::move(d));
  }
  return out;
}

// Puts the smallest difference first. CloseRoomIndex stops at the first room that is too far away,
// and ChooseRoom takes the front as the best room, so both need this order.
void SortCandidates(std::vector<FindRoomData>& c) {
  for (size_t i = 0; i < c.size(); ++i)
    for (size_t j = i + 1; j < c.size(); ++j)
      if (c[j].diffLevel < c[i].diffLevel) std::swap(c[i], c[j]);
}

size_t CloseRoomIndex(const std::vector<FindRoomData>& sorted, const std::optional<std::string>& joinRoomScore,
                      const DrawFn& draw) {
  // This 0 is no valid position; ChooseRoom handles an empty list before it indexes with the
  // result.
  if (sorted.empty()) return 0;
  const int s = joinRoomScore ? RoomNames::ParseDecimal(*joinRoomScore).value_or(0) : 0;
  size_t maxIdx = 0;
  // Finds the last position within the score. Differences 10, 40, 90 and 300 with a score of 100
  // give maxIdx 2, and the draw below then picks 0, 1 or 2.
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i].diffLevel > s) break;
    maxIdx = i;
  }
  // Covers both no room within the score and only the first one within it; neither uses up a
  // random draw.
  if (maxIdx == 0) return 0;
  const int k = draw(0, static_cast<int>(maxIdx) + 1);
  // The draw is supplied by the caller, so a value outside the asked range is pulled back to a
  // valid position.
  return static_cast<size_t>(std::clamp(k, 0, static_cast<int>(maxIdx)));
}

MatchDecision ChooseRoom(const std::vector<rt::RoomInfo>& rooms, const MatchmakerInput& in, const DrawFn& draw) {
  // Decided before the find type is looked at, so a 3 vs 3 pass never creates or joins by a
  // friend's room name. A new room here has the fixed size 6, not playerCountUser.
  if (in.roomType == RoomType::Team3v3) {
    std::vector<FindRoomData> c = Candidates(rooms, in);
    if (c.empty()) return create(6, "", "create:empty");
    SortCandidates(c);
    return join(c[CloseRoomIndex(c, in.joinRoomScore, draw)].name, "join:close");
  }

  if (in.findType == FindType::Create) return create(in.friendPlayerCount, in.createRoomName, "create:friends");

  if (in.findType == FindType::JoinName) {
    std::vector<std::string> hints;
    const std::optional<std::string> wanted = RoomNames::Identity(in.joinRoomName);
    // Without the test for an empty identity, a wanted name such as "a_b_c_" would match another
    // room whose fourth field is empty.
    const bool usable = wanted && !wanted->empty();
    for (const rt::RoomInfo& room : rooms) {
      if (!room.open) continue;
      hints.push_back(room.name);
      if (!usable) continue;
      // The identity field itself, not a part of another room's name.
      if (RoomNames::Identity(room.name) == wanted) {
        // Joins under the name on the list, since only the identity had to agree: type, map number
        // and level may differ from the wanted name.
        MatchDecision d = join(room.name, "join:name");
        return d;
      }
    }
    // No open room matched, so the name is tried as given. An unusable name is also reported, and
    // the loop has then gone through the whole list, so the hints hold every open room's name.
    MatchDecision d = join(in.joinRoomName, "join:name-unchanged");
    if (!usable) {
      d.report = "JoinName / the room name \"" + in.joinRoomName + "\" has no identity field";
      d.hints = std::move(hints);
    }
    return d;
  }

  std::vector<FindRoomData> c = Candidates(rooms, in);
  if (c.empty()) return create(in.playerCountUser, "", "create:empty");
  SortCandidates(c);

  if (in.roomType == RoomType::Team10v10) {
    const FindRoomData& chosen = c[CloseRoomIndex(c, in.joinRoomScore, draw)];
    MatchDecision d = join(chosen.name, "join:close");
    // Apply passes this map on to the manager and the map loader before it asks to join.
    d.adoptMap = chosen.mapType;
    return d;
  }

  // Free-for-all: the ladder groups keep players of one group together.
  std::vector<int> groups;
  // Entries that are not decimal integers are dropped. If none remain, the closest room is joined
  // whatever its level.
  for (const std::string& g : in.ladderGroup)
    if (auto v = RoomNames::ParseDecimal(g)) groups.push_back(*v);
  const FindRoomData& best = c.front();
  if (groups.empty()) return join(best.name, "join:best");
  // Taken as the highest bound, which requires the balance data to list the groups in ascending
  // order.
  const int top = groups.back();
  const int own = in.ownLevel;
  if (own > top) {
    // With groups 1000, 2000 and 3000 and own level 3500, a closest room of level 2900 leads to a
    // new room, while one of level 3400 leads to the draw among close rooms.
    if (best.roomLevel <= top) return create(in.playerCountUser, "", "create:ladder");
    return join(c[CloseRoomIndex(c, in.joinRoomScore, draw)].name, "join:close");
  }
  int bound = top;
  // The first bound not below the own level marks the player's group: with groups 1000, 2000 and
  // 3000, level 1500 gets 2000, and level 2000 gets 2000 as well. A closest room of level 2100 is
  // then too high and a new room is created. As own is at most top, the loop always finds a bound.
  for (int g : groups)
    if (g >= own) {
      bound = g;
      break;
    }
  if (best.roomLevel > bound) return create(in.playerCountUser, "", "create:ladder");
  return join(best.name, "join:best");
}

// ---- the connection ---------------------------------------------------------------------------------------

ConnectionPlan MakeConnectionPlan(const ConnectionInput& in) {
  ConnectionPlan plan;
  rt::ConnectSettings& s = plan.settings;
  s.host = in.host;
  // Clamped before narrowing to 16 bits; 70000 becomes 65535 instead of wrapping to 4464.
  s.port = static_cast<uint16_t>(std::clamp(in.port, 0, 65535));
  s.appId = in.appId;
  // Joined without a separator: version 12 and scene "Battle" give "12Battle".
  s.appVersion = std::to_string(in.gameServerVersion) + in.sceneName;
  s.region = in.korean ? kRegionKorea : kRegionBest;
  s.nickName = in.nickName;
  s.autoJoinLobby = true;
  // Widened to 64 bits before the multiplication so that a large number of seconds cannot
  // overflow; 60 becomes 60000 and a negative value becomes 0.
  s.backgroundTimeoutMs = static_cast<int64_t>(std::max(0, in.multiplayerBGTimeoutSeconds)) * 1000;
  if (in.iOS) {
    const std::optional<int> below =
        in.photonProtocolForiOS ? RoomNames::ParseDecimal(*in.photonProtocolForiOS) : std::nullopt;
    plan.tcp = below && *below < in.appVersionCode;
  }
  plan.sendRate = 20;
  plan.serializationRate = 10;
  return plan;
}

// ---- the game's data --------------------------------------------------------------------------------------

std::optional<std::string> MatchmakerData::BalanceText(const std::string& key) {
  // A missing manager reads the same as a missing value. ConnectServer throws on that for
  // "LadderGroup", while a missing "JoinRoomScore" merely counts as 0.
  GameStart* a = app();
  if (!a || !a->balanceDataManager) return std::nullopt;
  return a->balanceDataManager->GetData(key);
}

int MatchmakerData::PlayerCountUser() {
  if (GamePlay* root = GamePlay::Instance(); root && root->characterBalanceDataManager) {
    // Once the battle root has its balance manager, that one decides: a missing count throws
    // instead of falling back to the stored text below.
    if (auto pc = root->characterBalanceDataManager->GetPlayerCount()) return pc->User;
    throw std::runtime_error("ConnectServer / the balance data has no \"PlayerCount\"");
  }
  auto text = BalanceText("PlayerCount");
  if (!text) throw std::runtime_error("ConnectServer / the balance data has no \"PlayerCount\"");
  return eng::json::read<BalanceData_PlayerCount>(*text).User;
}

int MatchmakerData::FriendPlayerCount() {
  GameStart* a = app();
  return a && a->gameBalanceManager ? a->gameBalanceManager->FriendPlayerCount : 6;
}

ConnectionInput MatchmakerData::Connection() {
  ConnectionInput in;
  const eng::Settings& s = eng::Settings::instance();
  in.host = s.get("rooms.host");
  in.port = s.getInt("rooms.port", 5055);
  in.appId = s.get("rooms.app_id");
  // Fields whose manager is missing keep the defaults of ConnectionInput, for instance the
  // 60-second background time-out.
  if (GameStart* a = app()) {
    if (a->instantDeviceID) in.nickName = a->instantDeviceID->GetNickName();
    if (a->staticSet) {
      in.gameServerVersion = a->staticSet->GameServerVersion.value();
      in.sceneName = a->staticSet->SceneName.value();
      in.appVersionCode = a->staticSet->AppVersionCode.value();
    }
    if (a->gameBalanceManager) in.multiplayerBGTimeoutSeconds = a->gameBalanceManager->MultiplayerBGTimeout;
    if (a->localizationDataManager) in.korean = a->localizationDataManager->language == SystemLanguage::Korean;
  }
  // The store build runs the Android path.
  in.iOS = false;
  in.photonProtocolForiOS = BalanceText("PhotonProtocolForiOS");
  return in;
}

void MatchmakerData::SetLoadingView(bool on) {
  if (GameStart* a = app(); a && a->txSceneManager) a->txSceneManager->SetLoadingView(on);
}

void MatchmakerData::ShowCreateFailed() { Main_StartNotice::ShowText(Main_StartNotice::kCreateFailedText); }

void MatchmakerData::SetMapType_Team10vs10(MapType map) {
  if (GamePlay* root = GamePlay::Instance(); root && root->mapLoadPosition)
    root->mapLoadPosition->SetMapType_Team10vs10(static_cast<int>(map));
}

void MatchmakerData::Report(const std::string& message, const std::vector<std::string>* hints) {
  Seam<MatchLinks>().Report(ZarqErrorManager::ErrorTitle::Zarq_NetworkManager, message, hints);
}

void MatchmakerData::Log(const std::string& line) { eng::LogInfo("matchmaker", line); }

int MatchmakerData::Draw(int a, int b) { return eng::Random::Range(a, b); }

// ---- the component ----------------------------------------------------------------------------------------

MatchmakerData& RoomMatchmaker::Data() {
  static MatchmakerData defaults;
  // The pointer is looked up at each call, so the data can be exchanged between passes. It is not
  // deleted here; whoever sets it keeps it alive.
  return data ? *data : defaults;
}

void RoomMatchmaker::Install(Zarq_NetworkManager& manager) {
  // The hooks stay in the manager and may be called after this component is gone, so each tests
  // the reference first. A connection attempt then throws, whereas a room list is ignored.
  eng::Ref<RoomMatchmaker> self(this);
  manager.connectOnline = [self](Zarq_NetworkManager& z) {
    if (!self) throw std::runtime_error("ConnectServer / the matchmaker is gone");
    self->ConnectServer(z);
  };
  manager.onRoomList = [self](Zarq_NetworkManager& z, const std::vector<rt::RoomInfo>& rooms) {
    if (self) self->OnRoomList(z, rooms);
  };
  rt::RoomClient& room = manager.Room();
  // Must run before manager_ is replaced below: the previous client is touched only while the
  // previous manager still exists. Installing again on the same client adds no second listener.
  if (listening_ && listening_ != &room && manager_) listening_->removeListener(this);
  if (listening_ != &room) room.addListener(this);
  listening_ = &room;
  manager_ = &manager;
}

void RoomMatchmaker::OnDestroy() {
  // The manager's own room client goes with the manager's object; only a client that outlives it
  // still holds this listener.
  if (listening_ && manager_ && manager_->gameObject() && !manager_->gameObject()->destroyPending())
    listening_->removeListener(this);
  listening_ = nullptr;
}

void RoomMatchmaker::ConnectServer(Zarq_NetworkManager& manager) {
  MatchmakerData& d = Data();
  // The balance values are read before the room client is touched, so a missing one throws with
  // the connection unchanged.
  manager.playerCountUser = d.PlayerCountUser();
  auto groups = d.BalanceText("LadderGroup");
  if (!groups) throw std::runtime_error("ConnectServer / the balance data has no \"LadderGroup\"");
  ladderGroup = eng::json::read<std::vector<std::string>>(*groups);

  const ConnectionPlan plan = MakeConnectionPlan(d.Connection());
  rt::RoomClient& room = manager.Room();
  room.setSendRate(plan.sendRate);
  room.setSerializationRate(plan.serializationRate);
  d.Log("ConnectServer / " + plan.settings.host + ":" + std::to_string(plan.settings.port) + " version " +
        plan.settings.appVersion + " region " + plan.settings.region + (plan.tcp ? " tcp" : " udp"));
  if (room.connect(plan.settings)) return;
  // Still in the lobby from an earlier try: the current list decides at once.
  if (room.inLobby()) {
    OnRoomList(manager, room.roomList());
    return;
  }
  throw std::runtime_error(std::string("ConnectServer / the room client cannot connect now (") +
                           rt::stateName(room.state()) + ")");
}

void RoomMatchmaker::OnRoomList(Zarq_NetworkManager& manager, const std::vector<rt::RoomInfo>& rooms) {
  MatchmakerData& d = Data();
  MatchmakerInput in;
  in.roomType = manager.JoinRoomType;
  in.mapType = manager.CurrentMapType;
  in.findType = manager.CurrentFindType;
  in.ownLevel = manager.MySumLevel();
  in.playerCountUser = manager.playerCountUser;
  in.friendPlayerCount = d.FriendPlayerCount();
  in.createRoomName = manager.CreateRoomName;
  in.joinRoomName = manager.JoinRoomName;
  in.ladderGroup = ladderGroup;
  in.joinRoomScore = d.BalanceText("JoinRoomScore");
  in.playedRoomList = manager.playedRoomList;
  // Builds the log text, one entry for each room, such as " FFA_0_1200_k3x97(3/6)", with ",closed"
  // after the counts when the room is not open.
  std::string seen;
  for (const rt::RoomInfo& r : rooms)
    seen += " " + r.name + "(" + std::to_string(r.playerCount) + "/" + std::to_string(r.maxPlayers) +
            (r.open ? "" : ",closed") + ")";
  d.Log("matchmaker / " + std::to_string(rooms.size()) + " rooms:" + seen);
  MatchDecision decision = ChooseRoom(rooms, in, [&d](int a, int b) { return d.Draw(a, b); });
  ++passes;
  Apply(manager, decision);
  // Stored only after Apply has returned; if Apply throws, passes has already gone up but
  // lastDecision still shows the pass before.
  lastDecision = std::move(decision);
}

void RoomMatchmaker::Apply(Zarq_NetworkManager& manager, const MatchDecision& decision) {
  MatchmakerData& d = Data();
  if (!decision.report.empty()) d.Report(decision.report, &decision.hints);
  d.Log("matchmaker / " + decision.rule + " " + decision.roomName);
  if (decision.action == MatchDecision::Action::Create) {
    // An empty name selects the overload that takes only the size and leaves the naming to the
    // manager.
    if (decision.roomName.empty()) manager.CreateRoom(decision.roomSize);
    else manager.CreateRoom(decision.roomSize, decision.roomName);
    return;
  }
  if (decision.adoptMap) {
    manager.CurrentMapType = *decision.adoptMap;
    d.SetMapType_Team10vs10(manager.CurrentMapType);
  }
  // Replaces the wanted name with the listed one, so the manager holds the name that is really
  // being joined.
  if (decision.rule == "join:name") manager.JoinRoomName = decision.roomName;
  manager.Room().joinRoom(decision.roomName);
}

void RoomMatchmaker::onCreateRoomFailed(rt::ErrorCode code, const std::string& message) {
  if (!manager_) return;
  Zarq_NetworkManager& manager = *manager_;
  // For 3 vs 3 nothing happens here: the overlay and the connection stay as they are.
  if (manager.JoinRoomType == RoomType::Team3v3) return;
  Data().Log(std::string("CreateRoom failed / ") + rt::errorName(code) + " " + message);
  Data().SetLoadingView(false);
  Data().ShowCreateFailed();
  manager.Room().disconnect();
}

RoomMatchmaker& MatchmakerOf(Zarq_NetworkManager& manager) {
  // A matchmaker already on the object is returned without another Install, so its hooks and
  // listener stay as they were set.
  if (RoomMatchmaker* m = manager.gameObject()->GetComponent<RoomMatchmaker>()) return *m;
  RoomMatchmaker* m = manager.gameObject()->AddComponent<RoomMatchmaker>();
  m->Install(manager);
  return *m;
}

// The remote-call tables and the network registry: the checks of one table, and a walk over every
// call of every networked part of the game that sends each call from a wrong sender, with one
// argument too many and with a wrongly typed argument. Each is refused for that reason before its
// handler runs, counted, and leaves the game as it was.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Widgets.h"
#include "game/battle/teambattle/TeamBattleFixture.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/GroundItems.h"
#include "game/compose/MatchSetup.h"
#include "game/compose/OnlineMatchSetup.h"
#include "game/match/AIManager.h"
#include "game/match/MasterClientManager.h"
#include "game/match/MasterClientManager_FFAMode.h"
#include "game/match/MatchLinks.h"
#include "game/match/MatchNetwork.h"
#include "game/match/Team10vs10Manager.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/net/NetRegistry.h"
#include "game/net/RemoteCalls.h"
#include "realtime/RoomSession.h"
#include "support/Seams.h"

namespace {

// ---- one table ------------------------------------------------------------------------------------------------

struct Counter {
  int value = 0;
  int runs = 0;
};

CallTable<Counter> CounterCalls() {
  CallTable<Counter> t("counter");
  t.Add("Set", CallSender::Owner, {CallArg::Int}, [](Counter& c, const rt::RpcCall& call) {
    ++c.runs;
    c.value = call.args[0].asInt();
  });
  t.Add("Reset", CallSender::Master, {}, [](Counter& c, const rt::RpcCall&) {
    ++c.runs;
    c.value = 0;
  });
  t.AddChecked("Add", CallSender::AnyPlayer, {CallArg::Int | CallArg::Long},
               [](Counter& c, const rt::RpcCall& call, std::string* why) {
                 if (call.args[0].type() == rt::ValueType::Long) {
                   *why = "no long counts";
                   return false;
                 }
                 ++c.runs;
                 c.value += call.args[0].asInt();
                 return true;
               });
  // Named: the first argument names the actor that may send it.
  t.AddNamed(
      "Claim", {CallArg::Int, CallArg::String},
      [](Counter&, const CallSenders&, const rt::RpcCall& call) { return std::vector<int>{call.args[0].asInt()}; },
      [](Counter& c, const rt::RpcCall&, std::string*) {
        ++c.runs;
        c.value = 100;
        return true;
      });
  return t;
}

TEST(CallTables, EachCheckRefusesBeforeTheHandlerRuns) {
  rt::RoomSession room{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  ASSERT_TRUE(room.setOfflineMode(true));
  room.service();
  ASSERT_TRUE(room.joinRandomRoom());
  room.service();
  ASSERT_TRUE(room.inRoom());
  const int me = room.localActor();
  const CallTable<Counter> table = CounterCalls();
  // This client controls the view; there is no other player in the room.
  const CallSenders who{&room, me, me};
  const CallSenders someoneElses{&room, me + 1, me};
  using V = rt::Value;
  using R = CallRefusal;
  struct Case {
    const char* method;
    rt::ValueArray args;
    int sender;
    const CallSenders* senders;
    R expected;
  };
  const Case cases[] = {
      {"Set", {V(4)}, me, &who, R::None},
      {"Set", {V(4)}, me, &someoneElses, R::Sender},  // the owner is another player
      {"Set", {V(4)}, me + 1, &who, R::Sender},
      {"Set", {}, me, &who, R::ArgumentCount},
      {"Set", {V(4), V(5)}, me, &who, R::ArgumentCount},  // an extra argument is not ignored
      {"Set", {V(4.0f)}, me, &who, R::ArgumentType},
      {"Reset", {}, me, &someoneElses, R::None},  // the master, though not the owner
      {"Reset", {}, me + 1, &who, R::Sender},
      {"Add", {V(int64_t{3})}, me, &who, R::Rejected},  // the handler's own refusal
      {"Add", {V(3)}, 0, &who, R::Sender},              // not a player of the room
      {"Add", {V("3")}, me, &who, R::ArgumentType},
      {"Claim", {V(me + 1), V("x")}, me, &who, R::Sender},
      {"Claim", {V("me"), V("x")}, me, &who, R::ArgumentType},  // types before the named sender
      {"Unknown", {}, me, &who, R::UnknownCall},
  };
  Counter c;
  int runs = 0;
  for (const Case& k : cases) {
    std::string why;
    const R got = table.Receive(c, *k.senders, rt::RpcCall{7, k.method, k.args, k.sender}, &why);
    EXPECT_EQ(got, k.expected) << k.method << " from " << k.sender << ": " << why;
    if (got == R::None) ++runs;
    if (got != R::None) {
      EXPECT_FALSE(why.empty()) << k.method;
    }
    EXPECT_EQ(c.runs, runs) << k.method << ": a refused call reached its handler";
  }
  EXPECT_EQ(c.value, 0);  // Set 4, then Reset
  std::string why;
  EXPECT_EQ(table.Receive(c, who, rt::RpcCall{7, "Claim", {V(me), V("x")}, me}, &why), R::None) << why;
  EXPECT_EQ(c.value, 100);
  EXPECT_THROW(
      CallTable<Counter>("twice").Add("A", CallSender::Owner, {}, nullptr).Add("A", CallSender::Master, {}, nullptr),
      std::logic_error);
}

// ---- every call of every part ----------------------------------------------------------------------------------

// A value of the first type the argument takes, and one of a type it does not take.
rt::Value SampleOf(CallArg a) {
  if (a.Accepts(rt::ValueType::Int)) return rt::Value(int32_t{1});
  if (a.Accepts(rt::ValueType::Long)) return rt::Value(int64_t{1});
  if (a.Accepts(rt::ValueType::Float)) return rt::Value(1.0f);
  if (a.Accepts(rt::ValueType::Bool)) return rt::Value(true);
  if (a.Accepts(rt::ValueType::String)) return rt::Value("x");
  if (a.Accepts(rt::ValueType::Vector3)) return rt::Value(eng::Vector3{1, 0, 1});
  ADD_FAILURE() << "an argument of no known type: " << a.Describe();
  return rt::Value();
}
rt::Value WrongFor(CallArg a) {
  if (!a.Accepts(rt::ValueType::String)) return rt::Value("wrong");
  return rt::Value(int32_t{9});
}

// What a player could see or the game keeps: every object with its active flag, position and text,
// the parts' own values, and the room's properties.
void Describe(const eng::GameObject& o, std::ostringstream& out) {
  const eng::Vector3 p = o.transform().position();
  out << o.name() << (o.activeSelf() ? "+" : "-") << "(" << p.x << "," << p.y << "," << p.z << ")";
  if (auto* label = o.GetComponent<eng::Label>()) out << "'" << label->text() << "'";
  if (auto* gc = o.GetComponent<GameCharacter>())
    out << "{" << gc->NickName << "|" << gc->ClanName << "|" << gc->currentLv << "|" << gc->currentEnergy << "|"
        << gc->currentStarPoint << "|" << gc->teamStarPoint.value() << "|" << static_cast<int>(gc->CurrentTeam) << "|"
        << gc->PlayerNum << "|" << gc->crownPoint.value() << "|" << gc->LadderScore << "}";
  if (auto* item = o.GetComponent<NetGroundItem>()) out << "{" << item->isDestroy << item->isGet << "}";
  if (auto* crowns = o.GetComponent<CrownUI>())
    out << "{" << crowns->RedCount.value() << "|" << crowns->BlueCount.value() << "|" << crowns->IsRaceOver << "}";
  if (auto* names = o.GetComponent<AIManager>()) out << "{" << names->NickNames.size() << "}";
  if (auto* ffa = o.GetComponent<MasterClientManager_FFAMode>())
    out << "{" << static_cast<int>(ffa->CurrentState) << "}";
  out << "[";
  for (const auto& child : o.children()) Describe(*child, out);
  out << "]";
}
std::string GameState(eng::Engine& engine, rt::RoomClient& room) {
  std::ostringstream out;
  for (const auto& root : engine.activeScene().roots()) Describe(*root, out);
  if (const rt::RoomState* r = room.room())
    for (const auto& [key, value] : r->properties) out << key << "=" << value.toString() << ";";
  out << room.objects().size();
  return out.str();
}

// Sends each call of each view of the registry from a wrong sender, with one argument too many and
// with each argument of a wrong type, and returns the tables it walked.
std::set<std::string> WalkEveryCall(eng::Engine& engine, NetRegistry& registry, int wrongSender) {
  std::set<std::string> walked;
  rt::RoomClient& room = registry.Room();
  for (const NetRegistry::View& v : registry.Views()) {
    rt::NetObject* object = v.viewId >= rt::limits::kViewIdsPerActor ? room.object(v.viewId) : nullptr;
    const CallSenders who = CallSenders::Of(&room, object);
    walked.insert(v.table->Component());
    for (const CallEntry& entry : v.table->Entries()) {
      rt::ValueArray args;
      for (CallArg a : entry.args) args.push_back(SampleOf(a));
      struct Probe {
        std::string what;
        rt::ValueArray args;
        int sender;
        CallRefusal expected;
      };
      std::vector<Probe> probes{{"a wrong sender", args, wrongSender, CallRefusal::Sender}};
      rt::ValueArray more = args;
      more.push_back(rt::Value(int32_t{7}));
      probes.push_back({"one argument too many", more, who.controller, CallRefusal::ArgumentCount});
      for (size_t i = 0; i < args.size(); ++i) {
        rt::ValueArray mistyped = args;
        mistyped[i] = WrongFor(entry.args[i]);
        probes.push_back({"argument " + std::to_string(i) + " of a wrong type", mistyped, who.controller,
                          CallRefusal::ArgumentType});
      }
      for (const Probe& p : probes) {
        SCOPED_TRACE(v.table->Component() + " " + entry.name + " (view " + std::to_string(v.viewId) + "), " + p.what);
        const std::string before = GameState(engine, room);
        const uint64_t refused = registry.Refused();
        const uint64_t byTable = registry.Refused(v.table->Component());
        const uint64_t byPart = v.owner ? v.owner->RefusedCalls() : 0;
        registry.onRpc(object, rt::RpcCall{v.viewId, entry.name, p.args, p.sender});
        EXPECT_EQ(registry.Refused(), refused + 1);
        EXPECT_EQ(registry.Refused(v.table->Component()), byTable + 1);
        if (v.owner) {
          EXPECT_EQ(v.owner->RefusedCalls(), byPart + 1);
        }
        EXPECT_EQ(registry.LastRefusal(), p.expected) << CallRefusalName(registry.LastRefusal());
        EXPECT_EQ(GameState(engine, room), before);
      }
    }
  }
  return walked;
}

// The 3 vs 3 game: the characters, the ground items and the team battle's crowns and scene views.
class EveryCall : public TeamBattleGame {};

TEST_F(EveryCall, OfTheBattlePartsIsRefusedFromAWrongSenderWithAnExtraOrMistypedArgument) {
  RegisterGroundItemTemplates();
  ASSERT_NE(makeOwnCharacter(), nullptr);
  rt::InstantiateOptions kit;
  kit.roomObject = true;
  kit.position = {3, 1, 3};
  kit.data = {rt::Value(eng::Vector3{3, 1, 3})};
  ASSERT_NE(session.instantiate(HealKit::kTemplate, kit), nullptr);
  seconds(0.2);
  // Actor 2 is nobody here: neither owner, master, a player of the room nor anyone a call names.
  const std::set<std::string> walked = WalkEveryCall(engine, registry, session.localActor() + 1);
  EXPECT_EQ(walked, (std::set<std::string>{"character", "ground item", "team manager", "crown display"}));
  EXPECT_GT(registry.Refused(), 3u * GameCharacter::Calls().Entries().size());
}

// The match as the game installs it on its battle root: the bot names, the leaderboard, the
// free-for-all phases and the 10 vs 10 teams, in an offline room.
TEST(EveryMatchCall, OfTheInstalledMatchIsRefusedFromAWrongSenderWithAnExtraOrMistypedArgument) {
  ResetSeams();
  eng::Engine engine;
  GamePlay* root = BuildBattleRoot();
  ASSERT_TRUE(InstallOnlineMatch(*root));
  Zarq_NetworkManager& net = *root->zarq_NetworkManager;
  ASSERT_TRUE(net.StartOffline());
  for (int i = 0; i < 4 && !net.Room().inRoom(); ++i) engine.Step(0.05);
  ASSERT_TRUE(net.Room().inRoom());
  const std::set<std::string> walked = WalkEveryCall(engine, net.Network().Registry(), net.Room().localActor() + 1);
  EXPECT_EQ(walked, (std::set<std::string>{"bot names", "leaderboard", "free-for-all phases", "10 vs 10 teams"}));
  EXPECT_EQ(net.Network().RefusedSceneCalls(), net.Network().Registry().Refused());
  ResetSeams();
}

}  // namespace

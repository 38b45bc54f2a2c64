// Spinners across a room on the loopback room server: three game clients in one engine, each with
// its own surroundings, sharing one arena. The arrival states reach the peers; two players fight,
// one dies: the kill message, game over, the drops on every client, the ladder score and the kill
// count for the killer, and reports that nobody earned are refused.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "CombatFixture.h"
#include "realtime/Harness.h"

namespace {

// Runs one player's game on top of a loopback session. It stands between the session and the
// registry: each object event and call goes to this handler first and is then passed on, so a test
// can read what arrived and what the network made of it. The session and registry hold references
// or callbacks into this object, so it must stay at one address; CombatRoom keeps each one behind
// a unique_ptr for that.
struct GameClient : rt::ObjectHandler {
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  // Refused calls are written down with the game's warnings.
  NetRegistry registry{session, [this](const std::string& line) { ctx.Warn(line); }};
  // Built after the registry, whose warning callback uses it, so that callback must not run before
  // construction is done. It has to come before net, which takes it by reference.
  CombatContext ctx;
  CharacterNetwork net{ctx};
  GameCharacterManager* manager;
  std::vector<rt::RpcCall> calls;

  explicit GameClient(const std::string& name) : ctx(name) {
    ctx.room = &session;
    net.Attach(registry);
    session.setObjectHandler(this);
    session.setSendRate(1000);
    // High rates keep the waits short: the tests wait for streamed positions to match the owner's
    // to within 0.01.
    session.setSerializationRate(100);
    manager = ctx.root->AddComponent<GameCharacterManager>();
    manager->context = &ctx;
    // Looks the character up at each use instead of storing a pointer, because it is made long
    // after this constructor has run.
    ctx.button->ownCharacter = [this] { return manager->gameCharacter.get(); };
  }
  void onNetInstantiate(rt::NetObject& o) override { registry.onNetInstantiate(o); }
  void onNetDestroy(rt::NetObject& o) override { registry.onNetDestroy(o); }
  void onRpc(rt::NetObject* o, const rt::RpcCall& c) override {
    // Recorded before the registry judges it, so the list also holds calls that are then refused.
    calls.push_back(c);
    registry.onRpc(o, c);
  }
  std::vector<std::string> callsFor(int viewId, const std::string& method) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.viewId == viewId && c.method == method) out.push_back(c.method + "(" + rt::test::describe(c.args) + ")");
    return out;
  }
  GameCharacter* copyOf(int viewId) const { return net.Character(viewId); }
  // The room's death counter as this client sees it. An unset property gives "absent", so a wait
  // for "1" simply goes on until the first death has been counted.
  std::string DeadCount() const {
    auto v = ctx.RoomProperty(GameCharacter::kDeadCount);
    return v ? v->toString() : "absent";
  }
};

// Ann's profile with another nickname and two upgrade levels, attack at index 0 and life at index
// 1; the other values stay the same for all players, so a fight is decided by these two.
MyCharacterProfile Profile(const std::string& nick, int attackLevel, int lifeLevel) {
  MyCharacterProfile p = AnnProfile();
  p.nickName = nick;
  p.upgradeLevels[0] = attackLevel;
  p.upgradeLevels[1] = lifeLevel;
  return p;
}

class CombatRoom : public ::testing::Test {
 protected:
  rt::test::TestServer server;
  eng::Engine engine;
  std::vector<std::unique_ptr<GameClient>> clients;

  void SetUp() override {
    eng::Random::Seed(77);
    RegisterCharacterTemplates();
    // Built once for the whole engine, not per client, since all clients' objects live in the same
    // engine.
    BattleMaps::BuildMapA(*eng::GameObject::Create("Map_A"));
  }
  GameClient& add(const std::string& name, const MyCharacterProfile& profile) {
    clients.push_back(std::make_unique<GameClient>(name));
    clients.back()->ctx.profile = profile;
    return *clients.back();
  }
  // Each round services every session, steps the engine once and only then tests pred, so at least
  // one frame runs even if pred already holds. The limit is wall time because the server is real,
  // while game time moves on by dt per round: 50 rounds are one game second, however long they
  // take.
  bool pump(const std::function<bool()>& pred, double dt = 1.0 / 50, int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      for (auto& c : clients) c->session.service();
      engine.Step(dt);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  // Lets the full time pass on purpose. It comes before checks that nothing more arrived, where
  // stopping at the first match would miss a late duplicate.
  void settle(int ms = 150) {
    pump([] { return false; }, 1.0 / 50, ms);
  }
  // Connects under the context's root name ("A"), which is not the profile's nickname ("Ann"). The
  // creator has to enter before the others, as joinRoom needs "arena" to exist.
  void enter(GameClient& c, bool create) {
    rt::ConnectSettings s;
    s.port = server.port();
    s.appId = "combat-test";
    s.appVersion = "1";
    s.nickName = c.ctx.root->name();
    ASSERT_TRUE(c.session.connect(s));
    ASSERT_TRUE(pump([&] { return c.session.inLobby(); }));
    ASSERT_TRUE(create ? c.session.createRoom("arena", {}) : c.session.joinRoom("arena"));
    ASSERT_TRUE(pump([&] { return c.session.inRoom(); }));
  }
};

const std::vector<std::string> kArrivalCalls = {"PunRPC_SetState(1)", "PunRPC_SetState(2)"};

}  // namespace

TEST_F(CombatRoom, APeerSeesTheTwoStateCallsAndALateJoinerGetsTheStateReached) {
  GameClient& a = add("A", Profile("Ann", 3, 1));
  GameClient& b = add("B", Profile("Ben", 1, 1));
  enter(a, true);
  enter(b, false);
  // B must be in the room before the character is made; otherwise it would be a late joiner and
  // get only the state reached.
  ASSERT_TRUE(pump([&] { return a.session.players().size() == 2; }));

  GameCharacter* mine = a.manager->MakeMyGameCharacter();
  ASSERT_NE(mine, nullptr);
  // Starts above the arena and is left to arrive by itself, so both state calls are really sent;
  // the other tests skip this with SetBattle.
  mine->transform().setPosition({20, 8, 0});
  const int view = mine->ViewID();
  ASSERT_TRUE(pump([&] { return mine->gameCharacterMovements->CurrentState == Arrival::Battle; }));
  ASSERT_TRUE(pump([&] { return b.callsFor(view, GameCharacterMovements::kSetState).size() == 2; }));
  EXPECT_EQ(b.callsFor(view, GameCharacterMovements::kSetState), kArrivalCalls);
  GameCharacter* copy = b.copyOf(view);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameCharacterMovements->CurrentState, Arrival::Battle);
  // The copy follows the stream: it stands where the owner is, as a kinematic trigger.
  ASSERT_TRUE(
      pump([&] { return eng::Vector3::Distance(copy->transform().position(), mine->transform().position()) < 0.5f; }));
  EXPECT_TRUE(copy->mSphereCollider->isTrigger());
  EXPECT_TRUE(copy->mRigidbody->isKinematic());

  GameClient& c = add("C", Profile("Cat", 1, 1));
  enter(c, false);
  ASSERT_TRUE(pump([&] { return !c.callsFor(view, GameCharacterMovements::kSetState).empty(); }));
  settle();
  // Exactly one call: the state already passed is not replayed to C.
  EXPECT_EQ(c.callsFor(view, GameCharacterMovements::kSetState), std::vector<std::string>{"PunRPC_SetState(2)"});
  EXPECT_EQ(c.copyOf(view)->gameCharacterMovements->CurrentState, Arrival::Battle);
  for (auto& client : clients) EXPECT_EQ(client->net.RefusedCalls(), 0u);
}

// Ben's levels of 1000 and 100 against Ann's 3 and 1 make the outcome certain: contact kills her
// and he survives it. Cat makes no character; she is the onlooker who must see the same drops and
// later sends false reports.
TEST_F(CombatRoom, AKillNamesBothEndsTheVictimsMatchDropsEverywhereAndPaysTheKillerOnce) {
  GameClient& a = add("A", Profile("Ann", 3, 1));
  GameClient& b = add("B", Profile("Ben", 1000, 100));
  GameClient& c = add("C", Profile("Cat", 1, 1));
  enter(a, true);
  enter(b, false);
  enter(c, false);
  ASSERT_TRUE(pump([&] { return a.session.players().size() == 3; }));

  GameCharacter* ann = a.manager->MakeMyGameCharacter();
  GameCharacter* ben = b.manager->MakeMyGameCharacter();
  ASSERT_NE(ann, nullptr);
  ASSERT_NE(ben, nullptr);
  const int annView = ann->ViewID();
  const int benView = ben->ViewID();
  ASSERT_TRUE(pump([&] {
    for (auto& cl : clients)
      if (!cl->copyOf(annView) || !cl->copyOf(benView)) return false;
    return true;
  }));
  // Both landed side by side, standing still, carrying three stars.
  ann->gameCharacterMovements->SetBattle();
  ben->gameCharacterMovements->SetBattle();
  ann->transform().setPosition({0, 3.5f, 0});
  ben->transform().setPosition({1.5f, 3.5f, 0});
  ann->moveDir = ben->moveDir = {0, 0, 0};
  ann->SetCurrentStarPoint(3);
  // Both fighters' games must agree on the positions and B must know of the three stars before the
  // shields go, or the fight could start from stale copies.
  ASSERT_TRUE(pump([&] {
    GameCharacter* annOnB = b.copyOf(annView);
    GameCharacter* benOnA = a.copyOf(benView);
    return annOnB->currentStarPoint == 3 &&
           eng::Vector3::Distance(annOnB->transform().position(), ann->transform().position()) < 0.01f &&
           eng::Vector3::Distance(benOnA->transform().position(), ben->transform().position()) < 0.01f;
  }));
  // Read while the shields are still up, because contact may cost energy from the next frame on.
  const int benEnergy = ben->currentEnergy;
  for (auto& cl : clients)
    for (int view : {annView, benView}) {
      // The shield is cleared by hand on all six copies, three clients with two characters each.
      cl->copyOf(view)->ShieldTimer.Dispose();
      cl->copyOf(view)->isShield = false;
    }

  // No hit is sent by the test; the death has to come from the two spinners touching.
  ASSERT_TRUE(pump([&] { return ann->isDead; }));
  EXPECT_EQ(a.ctx.gameOvers, 1);
  EXPECT_EQ(a.ctx.deletedRanks, std::vector<std::string>{"Ann"});
  // Waits for at least the expected drops; after settle the same counts are checked exactly, so an
  // extra drop fails too.
  ASSERT_TRUE(pump([&] {
    for (auto& cl : clients)
      if (cl->ctx.jewels.size() < 4 || cl->ctx.stars.size() < 3 || cl->DeadCount() != "1") return false;
    return b.ctx.kills == 1;
  }));
  settle();
  for (auto& cl : clients) {
    SCOPED_TRACE(cl->ctx.root->name());
    EXPECT_EQ(cl->ctx.messages.back(), "Ben knocked out Ann");
    // Four is the total of the second DeathJewelry row in the fixture (2 + 1 + 1); the first row
    // would give one. The three stars are all that Ann carried, with deathStarPer at 1.
    EXPECT_EQ(cl->ctx.jewels.size(), 4u);
    EXPECT_EQ(cl->ctx.stars.size(), 3u);
    EXPECT_FALSE(cl->copyOf(annView)->Spinner_Root->activeSelf());
  }
  EXPECT_EQ(b.ctx.gameOvers, 0);
  EXPECT_LT(ben->currentEnergy, benEnergy);
  // Near scores: the loser gives 10, the winner gains 20.
  EXPECT_EQ(ann->LadderScore, 110);
  EXPECT_EQ(a.ctx.matchLadderScore, 110);
  // Both scores start at 120: 120 - 10 = 110 for Ann and 120 + 20 = 140 for Ben. Each owner's
  // context must hold the same figure as the character.
  EXPECT_EQ(ben->LadderScore, 140);
  EXPECT_EQ(b.ctx.matchLadderScore, 140);
  EXPECT_EQ(b.ctx.kills, 1);
  EXPECT_EQ(b.net.RefusedCalls(), 0u);

  // A second report for the same victim, a report from a player Ben never hit, and a hit in
  // Ann's name sent by someone else are all refused.
  const int aActor = a.session.localActor();
  const int bActor = b.session.localActor();
  ASSERT_TRUE(a.session.rpcToPlayer(benView, GameCharacter::kSendLadderScore, bActor, {rt::Value(int32_t{120})}));
  ASSERT_TRUE(a.session.rpcToPlayer(benView, GameCharacter::kSendKillCount, bActor, {}));
  ASSERT_TRUE(c.session.rpcToPlayer(benView, GameCharacter::kSendLadderScore, bActor, {rt::Value(int32_t{120})}));
  ASSERT_TRUE(c.session.rpcToPlayer(benView, GameCharacter::kBeHit, bActor,
                                    {rt::Value(eng::Vector3{1, 0, 0}), rt::Value(1.0f), rt::Value(0.1f),
                                     rt::Value("Player_" + std::to_string(annView)), rt::Value(int32_t{500})}));
  // Two calls from A and two from C make four, counted from the zero checked above. They were
  // addressed to B alone, so the count is read there.
  ASSERT_TRUE(pump([&] { return b.net.RefusedCalls() == 4; }));
  settle();
  EXPECT_EQ(ben->LadderScore, 140);
  EXPECT_EQ(b.ctx.kills, 1);
  EXPECT_TRUE(b.ctx.warned("refused the call PunRPC_SendLadderScore for view " + std::to_string(benView) +
                           " from actor " + std::to_string(aActor)));
  (void)aActor;
}

TEST_F(CombatRoom, HitsTheVictimsGameCouldNotHaveSeenAndRepeatedDropsAreRefusedAndChangeNothing) {
  GameClient& a = add("A", Profile("Ann", 3, 5));
  GameClient& b = add("B", Profile("Ben", 3, 5));
  GameClient& c = add("C", Profile("Cat", 3, 5));
  enter(a, true);
  enter(b, false);
  enter(c, false);
  ASSERT_TRUE(pump([&] { return a.session.players().size() == 3; }));
  GameCharacter* ann = a.manager->MakeMyGameCharacter();
  GameCharacter* ben = b.manager->MakeMyGameCharacter();
  ASSERT_TRUE(ann && ben);
  const int annView = ann->ViewID();
  const int benView = ben->ViewID();
  ASSERT_TRUE(pump([&] {
    for (auto& cl : clients)
      if (!cl->copyOf(annView) || !cl->copyOf(benView)) return false;
    return true;
  }));
  // Landed and still; Ann carries two stars.
  for (GameCharacter* gc : {ann, ben}) {
    gc->gameCharacterMovements->SetBattle();
    gc->moveDir = {0, 0, 0};
  }
  ann->SetCurrentStarPoint(2);
  // Shields up on every copy for good: no contact of the two acts (a hit call still lands).
  for (auto& cl : clients)
    for (int view : {annView, benView}) {
      cl->copyOf(view)->ShieldTimer.Dispose();
      cl->copyOf(view)->isShield = true;
    }
  // The highest damage Ann's game accepts from Ben. It must be above zero, or the accepted case
  // could not show as a loss of energy.
  const int benMax = ben->MaxHitDamage();
  ASSERT_GT(benMax, 0);
  const std::string benName = ben->gameObject()->name();
  const int annActor = a.session.localActor();
  // Puts both back in place, so no case depends on where the last one left them, then waits for
  // the copies. The wait matters because Ann's game knows Ben's position only through its own
  // copy.
  auto placeBen = [&](float x) {
    ann->transform().setPosition({0, 3.5f, 0});
    ben->transform().setPosition({x, 3.5f, 0});
    ASSERT_TRUE(pump([&] {
      return std::abs(a.copyOf(benView)->transform().position().x - x) < 0.01f &&
             std::abs(b.copyOf(annView)->transform().position().x) < 0.01f;
    }));
  };
  // Sends a hit straight to Ann's owner without any contact. The sending connection and the
  // attacker's name are separate arguments, so a case can pair C's connection with Ben's name.
  auto hit = [&](GameClient& from, const std::string& attacker, int d) {
    ASSERT_TRUE(from.session.rpcToPlayer(annView, GameCharacter::kBeHit, annActor,
                                         {rt::Value(eng::Vector3{-1, 0, 0}), rt::Value(1.0f), rt::Value(0.1f),
                                          rt::Value(attacker), rt::Value(int32_t(d))}));
  };

  struct Case {
    const char* what;
    float benAt;
    GameClient* from;
    int damage;
    bool accepted;
  };
  // Each refused row breaks one condition and keeps the rest valid: benMax + 1 is one over the
  // limit at contact distance, while the 30-unit row and the row sent by C ask for just 1 damage.
  const Case cases[] = {
      {"a hit at contact of the attacker's damage", 1.5f, &b, benMax, true},
      {"more than the attacker's damage with its dash bonus", 1.5f, &b, benMax + 1, false},
      {"a negative hit, that would heal", 1.5f, &b, -50, false},
      {"too far apart for any contact, even with the stream's lag", 30.0f, &b, 1, false},
      {"a hit in Ben's name sent by another player", 1.5f, &c, 1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    placeBen(k.benAt);
    const int energy = ann->currentEnergy;
    const uint64_t refused = a.net.RefusedCalls();
    hit(*k.from, benName, k.damage);
    // Ends on either outcome, so a wrong one fails in the checks below instead of running into the
    // time limit.
    ASSERT_TRUE(pump([&] { return ann->currentEnergy != energy || a.net.RefusedCalls() != refused; }));
    settle(60);
    if (k.accepted) {
      EXPECT_LT(ann->currentEnergy, energy);
      EXPECT_EQ(a.net.RefusedCalls(), refused);
    } else {
      EXPECT_EQ(ann->currentEnergy, energy);
      EXPECT_EQ(a.net.RefusedCalls(), refused + 1);
    }
  }

  // Ann's owner may send each death drop once per life; a repeat is refused on every copy.
  ASSERT_TRUE(a.session.rpc(annView, GameCharacter::kDropStarPoint, rt::RpcTarget::Others, {}));
  ASSERT_TRUE(a.session.rpc(annView, GameCharacter::kDropJewel, rt::RpcTarget::Others, {}));
  // Ann is still alive here: the drops come from the calls alone, with her two stars giving two on
  // each peer.
  ASSERT_TRUE(pump([&] { return b.ctx.stars.size() == 2 && c.ctx.stars.size() == 2 && !c.ctx.jewels.empty(); }));
  settle();
  // Taken from B but also required of C below, so both peers must have dropped the same number.
  const size_t jewelsOnce = b.ctx.jewels.size();
  ASSERT_GT(jewelsOnce, 0u);
  const uint64_t refusedOnB = b.net.RefusedCalls();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(a.session.rpc(annView, GameCharacter::kDropStarPoint, rt::RpcTarget::Others, {}));
    ASSERT_TRUE(a.session.rpc(annView, GameCharacter::kDropJewel, rt::RpcTarget::Others, {}));
  }
  // Two rounds of two calls give four more refusals on B; for C, the unchanged drop counts show
  // the same.
  ASSERT_TRUE(pump([&] { return b.net.RefusedCalls() == refusedOnB + 4; }));
  settle();
  for (GameClient* cl : {&b, &c}) {
    SCOPED_TRACE(cl->ctx.root->name());
    EXPECT_EQ(cl->ctx.stars.size(), 2u);
    EXPECT_EQ(cl->ctx.jewels.size(), jewelsOnce);
  }
  EXPECT_TRUE(b.ctx.warned("a second jewel drop in one life"));
}

// Two game clients in a room on the loopback server: a combo starts on the owner's copy and
// follows on the other copy by the owner's call (and by no one else's); a breakable object keeps
// its energy per client, breaks and drops on every client that sees it break, and is removed
// everywhere once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ExtrasFixture.h"
#include "game/battle/world/DestroyObjects.h"
#include "game/battle/world/GroundItemManager.h"
#include "realtime/Harness.h"
#include "support/Seams.h"

using CT = GameCharacterComboController::ComboType;
using PT = GameCharacter::PlayerType;

namespace {

// The ground items of one client: its own containers and destroy buffer.
struct ClientItems : ExtrasItemContext {
  // Builds the containers under the client's own root, so drops can be counted per client. The
  // manager keeps a pointer to this context, which therefore must stay at its address while the
  // manager is in use.
  explicit ClientItems(eng::GameObject* holder) {
    manager = eng::GameObject::Create("GroundItemManager", holder)->AddComponent<GroundItemManager>();
    manager->context = this;
    for (int i = 0; i < GroundItemManager::kJewelKinds; ++i)
      manager->JewelPos.emplace_back(eng::GameObject::Create("JewelPos_" + std::to_string(i), holder));
    manager->StarPointPos = eng::GameObject::Create("StarPointPos", holder);
    manager->DestroyObjectPos = eng::GameObject::Create("DestroyObjectPos", holder);
    manager->ComboPos = eng::GameObject::Create("ComboPos", holder);
    buffer = eng::GameObject::Create("DestroyBufferPos", holder);
    // The test of the breakable reads this row as drops: the 2 at index 3 gives two star points,
    // and the 1 at the end gives one item in JewelPos[5].
    texts["DestroyObjects_1004"] = R"(["1","0","0","2","0","0","0","0","0","1"])";
  }
  GroundItemManager* Items() override { return manager; }
  eng::GameObject* DestroyBufferPos() override { return buffer; }
  GroundItemManager* manager;
  eng::GameObject* buffer;
};

// One complete client in the process. Members are built in the order they are declared, and the
// order matters: registry takes session, charNet takes chars, items hangs its containers under
// chars.root, and itemsNet takes items. Moving one above what it takes would hand it an object
// that is not built yet.
struct GameClient {
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  NetRegistry registry{session, {}};
  TestContext chars;
  CharacterNetwork charNet{chars};
  ClientItems items{chars.root};
  GroundItemNetwork itemsNet{items};
  GameCharacterManager* manager;

  explicit GameClient(const std::string& name) : chars(name) {
    chars.room = &session;
    items.room = &session;
    chars.profile = AnnProfile();
    chars.profile.nickName = name;
    // The red boost lasts 30 s of game time. pump steps 1/60 s on each pass, so that is 1800
    // passes; a short boost could end on the owner while the test is still waiting for the other
    // copy.
    chars.texts["Orb_1"] = R"(["0","2","30"])";
    session.setSendRate(1000);
    // Both networks are attached in the constructor, before connect, so they are in place when the
    // first object or call of the room arrives.
    charNet.Attach(registry);
    itemsNet.Attach(registry);
    manager = chars.root->AddComponent<GameCharacterManager>();
    manager->context = &chars;
  }
  // The body of the destructor runs before any member is destroyed, so both networks detach while
  // registry and session still exist.
  ~GameClient() {
    itemsNet.Detach();
    charNet.Detach();
  }
  // True means that the connection attempt was started, not that it is finished; enter pumps until
  // the session is in the lobby.
  bool connect(uint16_t port) {
    rt::ConnectSettings s;
    s.port = port;
    s.appId = "extras-test";
    s.appVersion = "1";
    s.nickName = chars.root->name();
    s.timeoutMs = 3000;
    s.connectTimeoutMs = 3000;
    return session.connect(s);
  }
  // Counts active children alone, so an object that is switched off but still in the container is
  // not taken for a drop.
  int standing(const eng::Ref<eng::GameObject>& container) const {
    int n = 0;
    for (auto& c : container->children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }
};

// Both clients share one engine, one process and one set of seams; what keeps them apart is their
// own session, root and contexts. Messages between them pass through the server, so an effect on
// the other client has to be awaited with pump.
class RoomExtras : public ::testing::Test {
 protected:
  rt::test::TestServer server;
  eng::Engine engine;
  std::unique_ptr<GameClient> a, b;

  void SetUp() override {
    ResetSeams();
    RegisterCharacterTemplates();
    RegisterGroundItemTemplates();
    RegisterBattleExtrasTemplates();
    // These clients have no combo strip: the seam returns null, and the controllers have to count
    // and boost without it.
    Seam<ComboLinks>().comboUI = [] { return nullptr; };
    a = std::make_unique<GameClient>("A");
    b = std::make_unique<GameClient>("B");
    // Both clients must exist before either enters, because pump services both sessions. The first
    // has to be in the room before the second can join it by name.
    enter(*a, true);
    enter(*b, false);
  }
  // The clients go first, while the seams, the engine and the server they were using are still
  // there.
  void TearDown() override {
    b.reset();
    a.reset();
    ResetSeams();
  }

  // Runs both sessions and the engine until pred holds or the real time is used up, and returns
  // whether it held. The last call after the loop lets a result that came at the deadline count.
  // pred is called repeatedly, so it must bear that.
  bool pump(const std::function<bool()>& pred, int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      a->session.service();
      b->session.service();
      engine.Step(1.0 / 60);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  // An ASSERT in here leaves just this helper, but the fatal failure it records still stops gtest
  // from running the test body.
  void enter(GameClient& c, bool create) {
    ASSERT_TRUE(c.connect(server.port()));
    ASSERT_TRUE(pump([&] { return c.session.inLobby(); }));
    ASSERT_TRUE(create ? c.session.createRoom("arena", {}) : c.session.joinRoom("arena"));
    ASSERT_TRUE(pump([&] { return c.session.inRoom(); }));
  }
};

TEST_F(RoomExtras, ThreeRedsStartTheComboOnTheOwnerAndTheOtherCopyFollowsByItsCall) {
  GameCharacter* mine = a->manager->MakeMyGameCharacter();
  ASSERT_NE(mine, nullptr);
  const int view = mine->ViewID();
  GameCharacter* copy = nullptr;
  // The predicate also stores the copy, so once the wait succeeds copy points at the other
  // client's character.
  ASSERT_TRUE(pump([&] { return (copy = b->charNet.Character(view)) != nullptr; }));
  ASSERT_EQ(copy->currentPlayerType, PT::OtherPlayer);
  const int damage = copy->currentDamagePower;
  // Both copies start from the same damage, which lets one value serve for the checks on either
  // side.
  ASSERT_EQ(mine->currentDamagePower, damage);

  // The other client sees the same three orbs taken first: it counts them and waits.
  for (int i = 0; i < 3; ++i) copy->gameCharacterComboController->AddCombo(static_cast<int>(CT::Red));
  // Three counted orbs would start the boost on the owner. The copy stays at Red with a count of 3
  // instead, its damage unchanged, until the owner's call comes.
  EXPECT_EQ(copy->gameCharacterComboController->CurrentComboType, CT::Red);
  EXPECT_EQ(copy->gameCharacterComboController->GetComboCount, 3);
  EXPECT_EQ(copy->currentDamagePower, damage);

  // Nobody but the owner may start it.
  b->session.rpc(view, GameCharacterComboController::kPlayComboRed, rt::RpcTarget::Others, {});
  // Waiting for the refusal shows that the call did arrive. Without it the check for None below
  // could pass merely because nothing had come yet.
  ASSERT_TRUE(pump([&] { return a->charNet.RefusedCalls() == 1; }));
  EXPECT_EQ(mine->gameCharacterComboController->CurrentComboType, CT::None);

  for (int i = 0; i < 3; ++i) mine->gameCharacterComboController->AddCombo(static_cast<int>(CT::Red));
  EXPECT_EQ(mine->gameCharacterComboController->CurrentComboType, CT::Playing_Red);
  EXPECT_EQ(mine->currentDamagePower, damage * 2);
  // The copy gets no further orb here, so the owner's call alone moves it from waiting to playing.
  ASSERT_TRUE(pump([&] { return copy->gameCharacterComboController->CurrentComboType == CT::Playing_Red; }));
  EXPECT_EQ(copy->currentDamagePower, damage * 2);
}

TEST_F(RoomExtras, ABreakableCreatedWithNoEnergyBreaksOnAHitOfTwoAndDropsOnEveryClient) {
  rt::InstantiateOptions o;
  o.position = {2000, 0, 0};
  o.roomObject = true;
  // The second value is the energy the object is created with: zero, while MaxEnergy is expected
  // to be 1 on both clients.
  o.data = {rt::Value(eng::Vector3{5, 0, 5}), rt::Value(int32_t{0})};
  rt::NetObject* obj = a->session.instantiate("DestroyObjects/DestroyObjects_1004", o);
  ASSERT_NE(obj, nullptr);
  const int view = obj->viewId();
  ASSERT_TRUE(pump([&] { return b->itemsNet.Item(view) != nullptr; }));

  // Nothing is pumped inside this loop, so the hits on one client cannot reach the other. The
  // second client must still find its copy unbroken and needs its own two hits.
  for (GameClient* c : {a.get(), b.get()}) {
    SCOPED_TRACE(c->chars.root->name());
    auto* item = dynamic_cast<DestroyObjects_X*>(c->itemsNet.Item(view));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->MaxEnergy, 1);
    GameCharacter* one = Bare(c->chars.root->name() + "_one", PT::OtherPlayer, 1);
    GameCharacter* two = Bare(c->chars.root->name() + "_two", PT::AI, 2);
    // The hit of one leaves the object standing and drops nothing; the hit of two then breaks it.
    item->OnTriggerEnter(one->mSphereCollider.get());
    EXPECT_FALSE(item->isGet);
    EXPECT_EQ(c->standing(c->items.manager->StarPointPos), 0);
    item->OnTriggerEnter(two->mSphereCollider.get());
    EXPECT_TRUE(item->isGet);
    EXPECT_EQ(c->standing(c->items.manager->StarPointPos), 2);
    EXPECT_EQ(c->standing(c->items.manager->JewelPos[5]), 1);
  }
  // Both copies asked; the master removes it once, everywhere.
  ASSERT_TRUE(pump([&] { return !a->itemsNet.Item(view) && !b->itemsNet.Item(view); }));
  // Two clients asked for one removal, and neither request may be counted as a refused call.
  EXPECT_EQ(a->itemsNet.RefusedCalls() + b->itemsNet.RefusedCalls(), 0u);
}

}  // namespace

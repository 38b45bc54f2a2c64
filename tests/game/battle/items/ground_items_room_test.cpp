// Ground items across a room on the loopback room server: two games in one engine, each with its
// own spawner, containers and item points. Only the master creates heal kits and chests, and the
// other client sees its copies; each client fills its own star points; a pickup on the other
// client asks the master to remove the kit, which leaves both clients; chest runs follow the
// room's count.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "ItemsFixture.h"
#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/GroundItemNetwork.h"
#include "game/battle/world/GroundItems.h"
#include "game/battle/world/WorldPool.h"
#include "realtime/Harness.h"
#include "support/Seams.h"

using PT = GameCharacter::PlayerType;

namespace {

// One copy of the game: a room client, its battle containers, its item points and its spawner.
struct Game : TestItemsContext {
  explicit Game(const std::string& name) : TestItemsContext(eng::GameObject::Create(name)) {
    session.setSendRate(1000);
    room = &session;
    auto child = [this](const char* n) { return eng::GameObject::Create(n, holder); };
    buffer = child("DestroyBufferPos");
    score = child("GameScoreManager")->AddComponent<GameScoreManager>();
    eng::GameObject* obj = child("GroundItemManager");
    items = obj->AddComponent<GroundItemManager>();
    for (int i = 0; i < GroundItemManager::kJewelKinds; ++i)
      items->JewelPos.emplace_back(eng::GameObject::Create("JewelPos_" + std::to_string(i), obj));
    items->StarPointPos = eng::GameObject::Create("StarPointPos", obj);
    items->HealKitPos = eng::GameObject::Create("HealKitPos", obj);
    items->ChestBoxPos = eng::GameObject::Create("ChestBoxPos", obj);
    items->DestroyObjectPos = eng::GameObject::Create("DestroyObjectPos", obj);
    items->ComboPos = eng::GameObject::Create("ComboPos", obj);
    items->context = this;
    for (int i = 0; i < 10; ++i) {
      points[Map_X::ItemType::HealKit].push_back({10.0f + 3 * i, 1, 0});
      points[Map_X::ItemType::Star].push_back({10.0f + 3 * i, 1, 20});
      points[Map_X::ItemType::Chest].push_back({10.0f + 3 * i, 1, 40});
    }
    net.Attach(registry);
  }

  // The type's points in turn, or the zero vector when an item of the kind stands on the point.
  eng::Vector3 ItemPosition(Map_X::ItemType type) override {
    const auto& list = points[type];
    if (list.empty()) return eng::Vector3::zero();
    const eng::Vector3 p = list[next[type]++ % list.size()];
    for (const auto& item : items->ContainerOf(type)->children()) {
      const eng::Vector3 at = item->transform().position();
      if (at.x == p.x && at.z == p.z) return eng::Vector3::zero();
    }
    return p;
  }
  GroundItemManager* Items() override { return items; }
  GameScoreManager* Score() override { return score; }
  eng::GameObject* DestroyBufferPos() override { return buffer; }

  bool connect(uint16_t port) {
    rt::ConnectSettings s;
    s.port = port;
    s.appId = "ground-items-test";
    s.appVersion = "1";
    s.nickName = holder->name();
    s.timeoutMs = 3000;
    s.connectTimeoutMs = 3000;
    return session.connect(s);
  }
  int kits() const { return GroundItemManager::ActiveChildren(items->HealKitPos); }
  int stars() const { return GroundItemManager::ActiveChildren(items->StarPointPos); }
  int chests() const { return GroundItemManager::ActiveChildren(items->ChestBoxPos); }
  std::string chestCount() const {
    auto v = RoomProperty(GroundItemManager::kMakedChestCount);
    return v ? v->toString() : "";
  }
  void start() {
    items->Reset();
    items->SetGroundItem();
    items->SetGroundItem();
    items->SetChestBox();
  }

  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  NetRegistry registry{session, {}};
  eng::GameObject* buffer;
  GameScoreManager* score;
  GroundItemManager* items;
  std::map<Map_X::ItemType, std::vector<eng::Vector3>> points;
  std::map<Map_X::ItemType, size_t> next;
  GroundItemNetwork net{*this};
};

class RoomGroundItems : public ::testing::Test {
 protected:
  rt::test::TestServer server;
  eng::Engine engine;
  std::unique_ptr<Game> a, b;

  void SetUp() override {
    ResetSeams();
    eng::Random::Seed(4242);
    a = std::make_unique<Game>("A");
    b = std::make_unique<Game>("B");
    a->isOnlineStart = b->isOnlineStart = [] { return true; };
  }
  void TearDown() override { ResetSeams(); }

  // Frames of 0.05 game seconds, servicing both clients, until pred holds (or 5 s of wall time).
  bool pump(const std::function<bool()>& pred, int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      a->session.service();
      b->session.service();
      engine.Step(0.05);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  void enter(Game& g, bool create) {
    ASSERT_TRUE(g.connect(server.port()));
    ASSERT_TRUE(pump([&] { return g.session.inLobby(); }));
    ASSERT_TRUE(create ? g.session.createRoom("arena", {}) : g.session.joinRoom("arena"));
    ASSERT_TRUE(pump([&] { return g.session.inRoom(); }));
  }
};

}  // namespace

TEST_F(RoomGroundItems, MasterMakesTheSharedItemsAndEachClientItsOwnStars) {
  enter(*a, true);
  enter(*b, false);
  ASSERT_TRUE(pump([&] { return a->PlayerCount() == 2 && b->PlayerCount() == 2; }));
  ASSERT_TRUE(a->IsMasterClient());
  ASSERT_FALSE(b->IsMasterClient());

  a->start();
  b->start();
  // Heal kits: cap 3 ("HealCount"), two runs side by side; stars: 4 per client; chests: one per
  // player in the run.
  ASSERT_TRUE(pump([&] {
    return a->kits() == 3 && b->kits() == 3 && a->stars() == 4 && b->stars() == 4 && a->chests() == 2 &&
           b->chests() == 2 && b->chestCount() == "2" && eng::RunningRoutineCount() == 0;
  })) << a->kits()
      << " " << b->kits() << " " << a->stars() << " " << b->stars() << " " << a->chests() << " " << b->chests() << " '"
      << b->chestCount() << "'";
  pump([] { return false; }, 200);
  EXPECT_EQ(a->kits(), 3);
  EXPECT_EQ(b->kits(), 3);
  for (rt::NetObject* o : b->session.objects()) {
    EXPECT_EQ(o->creatorActor(), a->session.localActor()) << o->templateName();
    EXPECT_TRUE(o->isRoomObject());
  }
  EXPECT_EQ(b->items->makedChestCount, 0);  // its chest run ended at once
  // B's stars are its own: spawned locally, nothing of them is networked.
  for (const auto& star : b->items->StarPointPos->children())
    EXPECT_TRUE(WorldPool::IsSpawned(WorldPool::kGamePlayPool, star.get()));
  EXPECT_EQ(a->session.objects().size(), 5u);

  // B's character takes a kit on B: the master removes it from both clients.
  HealKit* kit = b->items->HealKitPos->children().front()->GetComponent<HealKit>();
  ASSERT_NE(kit, nullptr);
  const int kitView = kit->viewId;
  GameCharacter* ben = BareCharacter("Ben", {0, 200, 0}, PT::Player, b->holder);
  kit->OnTriggerEnter(ben->mSphereCollider.get());
  EXPECT_EQ(ben->currentEnergy, 60);
  EXPECT_EQ(b->kits(), 2);  // out of the container at once
  ASSERT_TRUE(pump([&] { return !a->session.object(kitView) && !b->session.object(kitView); }));
  EXPECT_EQ(a->kits(), 2);
  // The master's next run refills to the cap.
  a->items->SetGroundItem();
  b->items->SetGroundItem();
  ASSERT_TRUE(pump([&] { return a->kits() == 3 && b->kits() == 3 && eng::RunningRoutineCount() == 0; }));

  // Chest runs: 2 players x 2 chests; the second run reaches 4, the third adds none.
  for (const char* expected : {"4", "4"}) {
    a->items->SetChestBox();
    b->items->SetChestBox();
    ASSERT_TRUE(pump([&] { return b->chestCount() == expected && eng::RunningRoutineCount() == 0; }));
  }
  pump([] { return false; }, 200);
  EXPECT_EQ(a->chests(), 4);
  EXPECT_EQ(b->chests(), 4);
}

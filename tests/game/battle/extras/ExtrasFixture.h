#pragma once
// A battle root with its pause, combo, effect and result pieces on a fresh engine, an offline room
// whose objects reach the ground items and the characters, and recorders for the sounds and the
// character operations that other parts bring.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "game/battle/character/CharacterFixture.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/CharacterTemplates.h"
#include "game/battle/character/GameCharacterCombo.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/BattleExtrasLinks.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItemNetwork.h"
#include "game/compose/BattleExtrasScene.h"
#include "game/match/MatchLinks.h"
#include "game/menu/MenuLinks.h"
#include "realtime/RoomSession.h"
#include "support/Seams.h"

// The ground items' surroundings: balance texts of the test and recorded warnings.
struct ExtrasItemContext : GroundItemContext {
  ExtrasItemContext() {
    joinRoomType = [this] { return roomType; };
  }
  std::optional<std::string> BalanceText(const std::string& key) override {
    auto it = texts.find(key);
    return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void PlaySound(Sound s) override { sounds.push_back(static_cast<int>(s)); }
  void Warn(const std::string& line) override { warnings.push_back(line); }

  RoomTypes::RoomType roomType = RoomTypes::RoomType::FFA;
  std::map<std::string, std::string> texts;
  std::vector<int> sounds;
  std::vector<std::string> warnings;
};

// Records what the pieces ask of the parts around them, in order ("sound:Crash", "dead:Ann", ...).
struct ExtrasRecorder {
  std::vector<std::string> log;
  bool ownInBattle = true;
  GameCharacter* own = nullptr;

  static const char* Name(ExtrasSound s) {
    switch (s) {
      case ExtrasSound::Click: return "Click";
      case ExtrasSound::Crash: return "Crash";
      case ExtrasSound::ScreamMan: return "ScreamMan";
      case ExtrasSound::ScreamGoat: return "ScreamGoat";
      case ExtrasSound::ScreamHorse: return "ScreamHorse";
      case ExtrasSound::ScreamPig: return "ScreamPig";
    }
    return "?";
  }
  // Installs the recorder into the links.
  void Install() {
    ExtrasLinks& l = Seam<ExtrasLinks>();
    l.playSound = [this](ExtrasSound s) { log.push_back(std::string("sound:") + Name(s)); };
    l.ownCharacter = [this] { return own; };
    l.ownCharacterInBattle = [this] { return ownInBattle; };
    l.playSpark = [this](GameCharacter& gc) { log.push_back("spark:" + gc.gameObject()->name()); };
    l.collisionOther = [this](GameCharacter& gc, eng::Vector3) { log.push_back("bounce:" + gc.gameObject()->name()); };
    l.dead = [this](GameCharacter& gc) { log.push_back("dead:" + gc.gameObject()->name()); };
    l.resetGame = [this] { log.push_back("ResetGame"); };
    l.callGameStart = [this] { log.push_back("CallGameStart"); };
    l.gameOverForce = [this] { log.push_back("GameOver_Force"); };
    l.resultClickMain = [this] { log.push_back("Click_Main"); };
    l.showInterstitial = [this] { log.push_back("Interstitial"); };
    l.saveLocalData = [this] { log.push_back("SaveLocalData"); };
    l.resetGameDatas = [this] { log.push_back("ResetGameDatas"); };
  }
  int count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log)
      if (e == entry) ++n;
    return n;
  }
};

// A character component on a kinematic sphere of radius 1 at the position (no network).
inline GameCharacter* Bare(const std::string& name, GameCharacter::PlayerType type, int damage,
                           eng::Vector3 pos = {0, 0, 3}) {
  eng::GameObject* obj = eng::GameObject::Create(name);
  obj->transform().setPosition(pos);
  auto* gc = obj->AddComponent<GameCharacter>();
  auto* body = obj->AddComponent<eng::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  gc->mSphereCollider = obj->AddComponent<eng::SphereCollider>(1.0f);
  gc->currentPlayerType = type;
  gc->currentDamagePower = damage;
  return gc;
}

class ExtrasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSeams();
    eng::Random::Seed(16);
    RegisterCharacterTemplates();
    RegisterGroundItemTemplates();
    root = BuildBattleRoot();
    extras = BuildBattleExtras(*root);
    rec.Install();

    items.room = &session;
    root->groundItemManager->context = &items;
    chars.room = &session;
    chars.profile = AnnProfile();
    ASSERT_TRUE(session.setOfflineMode(true));
    session.service();
    ASSERT_TRUE(session.joinRandomRoom());
    session.service();
    ASSERT_TRUE(session.inRoom());
    charNet.Attach(registry);
    itemsNet.Attach(registry);
    manager = chars.root->AddComponent<GameCharacterManager>();
    manager->context = &chars;
  }
  void TearDown() override {
    itemsNet.Detach();
    charNet.Detach();
    eng::Time::setTimeScale(1);
    ResetSeams();
  }

  // Frames of 0.1 s of game time, servicing the room.
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 10 + 0.5); i < n; ++i) {
      session.service();
      engine.Step(0.1);
    }
  }
  // A networked room object of the template with the data, as the master client creates it.
  template <class T>
  T* RoomObject(const std::string& templateName, rt::ValueArray data) {
    rt::InstantiateOptions o;
    o.position = {2000, 0, 0};
    o.roomObject = true;
    o.data = std::move(data);
    rt::NetObject* obj = session.instantiate(templateName, o);
    NetGroundItem* item = obj ? itemsNet.Item(obj->viewId()) : nullptr;
    return dynamic_cast<T*>(item);
  }
  // The own character of the free-for-all room, made with the current balance texts.
  GameCharacter* Own() {
    GameCharacter* gc = manager->MakeMyGameCharacter();
    rec.own = gc;
    return gc;
  }

  eng::Engine engine;
  GamePlay* root = nullptr;
  BattleExtras extras;
  ExtrasRecorder rec;
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  NetRegistry registry{session, {}};
  ExtrasItemContext items;
  TestContext chars{"Game"};
  CharacterNetwork charNet{chars};
  GroundItemNetwork itemsNet{items};
  GameCharacterManager* manager = nullptr;
};

#pragma once
// A game's surroundings for movement, contact and death tests: the character test context with
// recorders for what a death asks of the match (game over, leaderboard, kill count, drops) and a
// dash button, camera rig and battle camera of its own; and an offline room with a loaded arena.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../character/CharacterFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Pointer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"
#include "game/battle/character/BattleControls.h"
#include "game/battle/character/CharacterControllers.h"
#include "game/battle/character/CharacterData.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/CharacterTemplates.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/character/GameCharacterMovements.h"
#include "game/battle/world/BattleMaps.h"
#include "realtime/RoomSession.h"

using Arrival = GameCharacterMovements::State;

struct CombatContext : TestContext {
  explicit CombatContext(const std::string& name) : TestContext(name) {
    eng::GameObject* buttonObj = eng::GameObject::Create("Button_Action", root);
    button = buttonObj->AddComponent<Button_Action>();
    button->circleImg = eng::GameObject::Create("circleImg", buttonObj)->AddComponent<eng::Image>();
    eng::GameObject* rigObj = eng::GameObject::Create("CameraFollow", root);
    rig = rigObj->AddComponent<CameraFollow>();
    camera = eng::GameObject::Create("Camera_1", root)->AddComponent<eng::Camera>();
    localized["UserKill"] = "{0} knocked out {1}";
    balance->DeathLv = {"5", "10"};
    balance->DeathJewelry = {{"1", "0", "0", "0", "0", "0"}, {"2", "1", "0", "0", "0", "1"}};
    balance->deathStarPer = 1.0f;
    balance->LadderScore = {100, 100, 5, 20, 40, -30, -10, -5};
  }

  void GameOver() override { ++gameOvers; }
  void DeleteRankText(const std::string& n) override { deletedRanks.push_back(n); }
  void AddKillCount() override { ++kills; }
  void MakeStarPoint(eng::Vector3 p) override { stars.push_back(p); }
  void MakeJewel(int kind, eng::Vector3 p) override { jewels.emplace_back(kind, p); }
  void PlaySound(Sound s) override { sounds.push_back(s); }
  Button_Action* DashButton() override { return button; }
  CameraFollow* CameraRig() override { return rig; }
  eng::Camera* BattleCamera() override { return camera; }

  int jewelsOfKind(int kind) const {
    int n = 0;
    for (const auto& j : jewels) n += j.first == kind;
    return n;
  }

  Button_Action* button;
  CameraFollow* rig;
  eng::Camera* camera;
  int gameOvers = 0;
  int kills = 0;
  std::vector<std::string> deletedRanks;
  std::vector<eng::Vector3> stars;
  std::vector<std::pair<int, eng::Vector3>> jewels;
  std::vector<Sound> sounds;
};

// One client in the room service's offline room (the master), with the free-for-all arena.
class OfflineArena : public ::testing::Test {
 protected:
  eng::Engine engine;
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  NetRegistry registry{session, {}};
  CombatContext ctx{"Game"};
  CharacterNetwork net{ctx};
  GameCharacterManager* manager = nullptr;
  eng::GameObject* map = nullptr;

  void SetUp() override {
    eng::Random::Seed(1234);
    RegisterCharacterTemplates();
    ctx.room = &session;
    ctx.profile = AnnProfile();
    net.Attach(registry);
    ASSERT_TRUE(session.setOfflineMode(true));
    session.service();
    ASSERT_TRUE(session.joinRandomRoom());
    session.service();
    ASSERT_TRUE(session.inRoom());
    manager = ctx.root->AddComponent<GameCharacterManager>();
    manager->context = &ctx;
    ctx.button->ownCharacter = [this] { return manager->gameCharacter.get(); };
    map = eng::GameObject::Create("Map_A");
    BattleMaps::BuildMapA(*map);
  }

  // The own character at a point above the arena.
  GameCharacter* MakeMine(eng::Vector3 at) {
    GameCharacter* gc = manager->MakeMyGameCharacter();
    if (gc) gc->transform().setPosition(at);
    return gc;
  }
  // A bot owned by this client (the master), its brain switched off.
  GameCharacter* MakeBot(eng::Vector3 at, const std::string& nick = "Bolt") {
    CharacterData::BotInput b;
    b.position = at;
    b.nickName = nick;
    rt::InstantiateOptions o;
    o.position = {1000, 0, 0};
    o.roomObject = true;
    o.data = CharacterData::MakeBot(b);
    rt::NetObject* obj = session.instantiate(CharacterNetwork::kBotTemplate, o);
    GameCharacter* bot = obj ? net.Character(obj->viewId()) : nullptr;
    if (bot && bot->gameCharacter_AI) bot->gameCharacter_AI->Stop_AI();
    return bot;
  }
  // A character landed at once at a ground point, standing still and without its shield.
  static void Landed(GameCharacter& gc, eng::Vector3 at) {
    gc.gameCharacterMovements->SetBattle();
    gc.transform().setPosition({at.x, GameCharacterMovements::kBattleHeight, at.z});
    gc.moveDir = {0, 0, 0};
    gc.ShieldTimer.Dispose();
    gc.isShield = false;
  }
  // Frames of dt seconds, servicing the room.
  void Frames(int n, double dt = 1.0 / 50) {
    for (int i = 0; i < n; ++i) {
      session.service();
      engine.Step(dt);
    }
  }
  // Frames until pred holds, at most maxFrames.
  bool FramesUntil(const std::function<bool()>& pred, int maxFrames, double dt = 1.0 / 50) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Frames(1, dt);
    }
    return pred();
  }
};

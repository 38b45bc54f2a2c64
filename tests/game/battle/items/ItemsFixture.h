/*
 * Lets ground item code run without a full battle. The context answers balance questions from
 * fixed values that a test may overwrite, and turns damage, deaths, sounds and warnings into lists
 * to compare afterwards. BareCharacter supplies the characters that touch the items: a collider
 * and a few stats, set by hand. The recorders change nothing on a character, so an expected loss
 * of energy has to be read from the damages list.
 */
#pragma once
// Ground item surroundings for tests: a context with its own balance values and recorders for
// the character operations, and bare characters (a character component on a kinematic sphere).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/GroundItemContext.h"

struct TestItemsContext : GroundItemContext {
  // The callbacks set here capture this, so the context must not be copied or moved once built,
  // and the holder has to live as long as it.
  explicit TestItemsContext(eng::GameObject* holderObject) : holder(holderObject) {
    balance = holder->AddComponent<GameBalanceManager>();
    balance->healkit = {"3", "10"};
    balance->jewelryGold = {"1", "2", "5", "10", "20", "50"};
    balance->Chest_Count = 2;
    balance->Chest_Per = {{"1001", "1"}};
    balance->vs10_Chest_Count = 2;
    balance->vs10_Chest_Per = {{"1101", "1"}};
    balance->vs10_Heal = 25;
    texts["StarPointCount"] = "4";
    texts["OrbCount"] = "[\"2\"]";
    // Twenty counts with a 1 at index 0 and at index 19; the two DestroyObjects rows below belong
    // to the matching numbers 1000 and 1019.
    texts["CrashObjectCount"] =
        "[\"1\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\","
        "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"1\"]";
    texts["DestroyObjects_1000"] = "[\"2.5\",\"0\",\"0\",\"2\",\"2\",\"1\",\"0\",\"0\",\"0\",\"0\"]";
    texts["DestroyObjects_1019"] = "[\"3\",\"0\",\"0\",\"4\",\"3\",\"2\",\"1\",\"0\",\"0\",\"0\"]";
    texts["LavaZoneTime"] = "0.7";
    texts["LavaZoneDamage"] = "0.05";
    texts["TransformStatusUp"] = "1.2";
    roomType = RoomTypes::RoomType::FFA;
    // Reads the field at the time of the call, so a test can change roomType after construction.
    joinRoomType = [this] { return roomType; };
    addDamage = [this](GameCharacter& gc, const std::string& who, int damage, bool ignoring) {
      // A hit of 5 on Ann by Bot is recorded as Ann<Bot:5, with an exclamation mark added when the
      // ignoring flag is set.
      damages.push_back(gc.gameObject()->name() + "<" + who + ":" + std::to_string(damage) + (ignoring ? "!" : ""));
    };
    dead = [this](GameCharacter& gc) { deaths.push_back(gc.gameObject()->name()); };
    killMe = [this](GameCharacter& gc) { idleChecks.push_back(gc.gameObject()->name()); };
  }

  GameBalanceManager* Balance() override { return balance; }
  // A missing key gives nullopt, which stays distinct from a key whose text is empty. Erasing an
  // entry thus plays a missing balance value.
  std::optional<std::string> BalanceText(const std::string& key) override {
    auto it = texts.find(key);
    return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  int PlayerCount() const override { return playerCount > 0 ? playerCount : GroundItemContext::PlayerCount(); }
  void PlaySound(Sound s) override { sounds.push_back(static_cast<int>(s)); }
  void Warn(const std::string& line) override { warnings.push_back(line); }

  eng::GameObject* holder;
  RoomTypes::RoomType roomType;
  int playerCount = 0;  // 0: the room's
  GameBalanceManager* balance;
  std::map<std::string, std::string> texts;
  std::vector<std::string> damages, deaths, idleChecks, warnings;
  std::vector<int> sounds;
};

// A character component on a kinematic sphere of radius 1 at the position.
inline GameCharacter* BareCharacter(const std::string& name, eng::Vector3 pos, GameCharacter::PlayerType type,
                                    eng::GameObject* parent = nullptr) {
  eng::GameObject* obj = eng::GameObject::Create(name, parent);
  obj->transform().setPosition(pos);
  auto* gc = obj->AddComponent<GameCharacter>();
  auto* body = obj->AddComponent<eng::Rigidbody>();
  // Kinematic and without gravity, the character stays where the test puts it instead of falling
  // or being pushed.
  body->setIsKinematic(true);
  body->setUseGravity(false);
  gc->mSphereCollider = obj->AddComponent<eng::SphereCollider>(1.0f);
  gc->currentPlayerType = type;
  gc->maxEnergy = 100;
  // Half of the maximum, which leaves room for both a gain and a loss to show.
  gc->currentEnergy = 50;
  return gc;
}

#pragma once
// What the ground items of one game ask of the game around them: the room client, the room type
// and the match phase, the item positions, the balance values, the match counters and sounds, the
// battle root's containers, and the character operations that a pickup, the lava and the dead
// zone call.
//
// Every answer has a default through the root objects (GameStart::Instance(),
// GamePlay::Instance()) and the character context's room client. The match code sets the hooks of
// the parts it owns (the online start, the free-for-all phase, the attack average, the 10 vs 10
// positions) and the character code sets the character operations: those are slots, read through
// the function of the same name. The other answers are virtuals; a test, or a process running more
// than one game, gives each game a context of its own that overrides them.
//
// Character seams: the hooks under "the character" name the operations a pickup, a lava area, the
// dead zone and the bot clean-up call on a character. The pickup operations and the lava and golem
// rules default to the implementations in CharacterPickups.h; the damage, death and idle check
// have no default (they belong to the character's contact and death code) and are skipped, with a
// log line, while unset.
#include <functional>
#include <optional>
#include <string>

#include "engine/math/Vector.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/Map_X.h"
#include "game/seams/SeamRegistry.h"
#include "game/types/RoomTypes.h"
#include "realtime/Value.h"

namespace eng {
class GameObject;
}
namespace rt {
class RoomClient;
}
class GameBalanceManager;
class GameCharacter;
class GameScoreManager;

class GroundItemContext {
 public:
  using GroundItemType = GroundItemManager::GroundItemType;
  // `MasterClientManager_FFAMode.State`, the free-for-all phase.
  enum class FFAState { None = 0, Start = 1, Lock_1, Lock_2, Lock_3, Lock_4, Lock_5, Lock_All = 7, FightTime = 8 };
  enum class Sound { Star, Heal, Jewelry, ChestGet };

  virtual ~GroundItemContext() = default;

  // ---- the room ----
  // The room client of this game; the character context's when unset.
  rt::RoomClient* room = nullptr;
  rt::RoomClient* Room() const;
  bool IsConnected() const;
  bool IsMasterClient() const;
  bool InRoom() const;
  virtual int PlayerCount() const;
  // A room property, or nothing when the room does not have it (a null value counts as absent).
  std::optional<rt::Value> RoomProperty(const std::string& key) const;
  // Sets one room property (master client only); false when it could not be sent.
  bool SetRoomProperty(const std::string& key, rt::Value value);

  // ---- the match ----
  // `Zarq_NetworkManager.JoinRoomType`; the battle links' when unset.
  std::function<RoomTypes::RoomType()> joinRoomType;
  RoomTypes::RoomType JoinRoomType() const;
  // Whether the match was started online (`GameStartManager.CurrentGameStartType` Online).
  // Unset: the room client is not in offline mode.
  std::function<bool()> isOnlineStart;
  bool IsOnlineStart() const;
  // The free-for-all phase; None while unset.
  std::function<FFAState()> ffaState;
  FFAState CurrentFFAState() const;
  // `MasterClientManager.RoomAttackAverage`; 0 while unset.
  std::function<int()> roomAttackAverage;
  int RoomAttackAverage() const;

  // ---- positions ----
  // `GameStartManager.GetRandomPosition`, the 10 vs 10 item position; the zero vector while unset.
  std::function<eng::Vector3(GroundItemType)> getRandomPosition;
  // The free-for-all map (`MapLoadPosition.map_A`); the battle root's when unset.
  std::function<Map_X*()> freeForAllMap;
  // A position for a new item of the type: in 10 vs 10 rooms from getRandomPosition (heal kits and
  // stars by their kind, everything else as None), in every other room from the free-for-all
  // map's free item points. The zero vector means "no position".
  virtual eng::Vector3 ItemPosition(Map_X::ItemType type);

  // ---- data ----
  virtual GameBalanceManager* Balance();
  // A balance value as stored (`BalanceDataManager.GetData`).
  virtual std::optional<std::string> BalanceText(const std::string& key);
  virtual std::optional<std::string> Localize(const std::string& key);

  // ---- the battle root ----
  virtual GroundItemManager* Items();
  virtual GameScoreManager* Score();
  virtual eng::GameObject* DestroyBufferPos();
  virtual eng::GameObject* AIPlayerPos();
  virtual void PlaySound(Sound sound);
  // The guide talk line (`GuideTalkUI.ShowText`).
  virtual void ShowGuideText(const std::string& text);

  // ---- the character ----
  // `GameCharacter.AddStarPoint`, `AddChest`, `AddEnergy` (defaults: CharacterPickups).
  std::function<void(GameCharacter&)> addStarPoint;
  std::function<void(GameCharacter&, int chestId)> addChest;
  std::function<void(GameCharacter&, int energy)> addEnergy;
  // `GameCharacterLavaController.AddDamage` (default: the lava clock of CharacterPickups).
  std::function<void(GameCharacter&)> lavaAddDamage;
  // `GameCharacterTransformationController.Transform_Golem` (default: CharacterPickups).
  std::function<void(GameCharacter&)> transformGolem;
  // `GameCharacter.AddDamage` (attacker name, damage, ignoring the defence). No default.
  std::function<void(GameCharacter&, const std::string& attacker, int damage, bool ignoringDefense)> addDamage;
  // `GameCharacter.Dead`, called by the dead zone. No default.
  std::function<void(GameCharacter&)> dead;
  // `GameCharacter.KillMe`, the idle check of a bot. No default.
  std::function<void(GameCharacter&)> killMe;
  // `ComboUI.Reset`, the own player's combo display. Nothing while unset.
  std::function<void()> resetComboUI;

  void AddStarPoint(GameCharacter& gc);
  void AddChest(GameCharacter& gc, int chestId);
  void AddEnergy(GameCharacter& gc, int energy);
  void LavaAddDamage(GameCharacter& gc);
  void TransformGolem(GameCharacter& gc);
  void AddDamage(GameCharacter& gc, const std::string& attacker, int damage, bool ignoringDefense);
  void Dead(GameCharacter& gc);
  void KillMe(GameCharacter& gc);
  void ResetComboUI();

  // ---- failures ----
  // Malformed balance values, refused remote calls, missing templates: always written.
  virtual void Warn(const std::string& line);
  // Console lines shown when logging is on (`StaticSet.IsLog`).
  virtual void Log(const std::string& line);
};

// The context of the running game: Seam<GroundItemContext>().

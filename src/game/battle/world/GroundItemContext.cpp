/*
 * Answers what the ground items ask about the game around them. Most functions try a source in a
 * fixed order, first the hook or pointer set on this object, then the battle links, the root
 * objects or CharacterPickups, and return a neutral value (null, zero, false, nothing) when no
 * source is there. Callers can therefore ask at any moment, also before a battle or a room exists.
 * The character operations run exactly one handler, and those without a default only write a log
 * line.
 */
#include "game/battle/world/GroundItemContext.h"

#include "engine/core/Log.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/CharacterPickups.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/MapLoadPosition.h"
#include "realtime/RoomClient.h"

namespace {
// Both roots are looked up again on each call and may be null, so the functions below test the
// result before they read through it.
GamePlay* battle() { return GamePlay::Instance(); }
GameStart* app() { return GameStart::Instance(); }
}  // namespace

// ---- the room ----------------------------------------------------------------------------------------------

rt::RoomClient* GroundItemContext::Room() const { return room ? room : Seam<CharacterContext>().room; }

bool GroundItemContext::IsConnected() const {
  rt::RoomClient* r = Room();
  return r && r->isConnected();
}

// False without a client and outside a room, so code that tests it does nothing there.
bool GroundItemContext::IsMasterClient() const {
  rt::RoomClient* r = Room();
  return r && r->inRoom() && r->isMasterClient();
}

// Needs the room state object as well as the client's flag.
bool GroundItemContext::InRoom() const {
  rt::RoomClient* r = Room();
  return r && r->inRoom() && r->room();
}

// Outside a room the count is 0, which gives SetChestBox_Timer a chest limit of 0 and no loop
// turns.
int GroundItemContext::PlayerCount() const {
  rt::RoomClient* r = Room();
  const rt::RoomState* state = r && r->inRoom() ? r->room() : nullptr;
  return state ? state->playerCount : 0;
}

std::optional<rt::Value> GroundItemContext::RoomProperty(const std::string& key) const {
  rt::RoomClient* r = Room();
  const rt::RoomState* state = r && r->inRoom() ? r->room() : nullptr;
  if (!state) return std::nullopt;
  auto it = state->properties.find(key);
  // A key holding null reads the same as a missing key, so callers such as Make_Combo can test
  // mere presence.
  if (it == state->properties.end() || it->second.isNull()) return std::nullopt;
  return it->second;
}

bool GroundItemContext::SetRoomProperty(const std::string& key, rt::Value value) {
  rt::RoomClient* r = Room();
  // Only being in a room is tested here; SetChestBox_Timer checks for the master client itself
  // before it starts.
  if (!r || !r->inRoom()) return false;
  return r->setRoomProperties({{key, std::move(value)}});
}

// ---- the match -----------------------------------------------------------------------------------------------

RoomTypes::RoomType GroundItemContext::JoinRoomType() const {
  return joinRoomType ? joinRoomType() : Seam<BattleLinks>().JoinRoomType();
}

bool GroundItemContext::IsOnlineStart() const {
  // The hook's answer is final, also when it is false. Without a hook a missing client counts as
  // not online.
  if (isOnlineStart) return isOnlineStart();
  rt::RoomClient* r = Room();
  return r && !r->offlineMode();
}

GroundItemContext::FFAState GroundItemContext::CurrentFFAState() const {
  return ffaState ? ffaState() : FFAState::None;
}

int GroundItemContext::RoomAttackAverage() const { return roomAttackAverage ? roomAttackAverage() : 0; }

// ---- positions -------------------------------------------------------------------------------------------------

eng::Vector3 GroundItemContext::ItemPosition(Map_X::ItemType type) {
  if (JoinRoomType() == RoomTypes::RoomType::Team10v10) {
    // The zero vector makes the Make_ functions skip the creation, so without this hook a 10 vs 10
    // room gets none of the items placed through here.
    if (!getRandomPosition) return eng::Vector3::zero();
    // A chest, combo or destroy object keeps None; only the two kinds below are told apart.
    GroundItemType kind = GroundItemType::None;
    if (type == Map_X::ItemType::HealKit) kind = GroundItemType::HealKit;
    if (type == Map_X::ItemType::Star) kind = GroundItemType::Star;
    return getRandomPosition(kind);
  }
  Map_X* map = nullptr;
  // A set hook replaces the battle root's map entirely: when it returns null, the root is not
  // tried and the result is the zero vector.
  if (freeForAllMap) {
    map = freeForAllMap();
  } else if (battle() && battle()->mapLoadPosition) {
    map = battle()->mapLoadPosition->map_A.get();
  }
  return map ? map->GetRandomPosition_ItemType(type) : eng::Vector3::zero();
}

// ---- data ------------------------------------------------------------------------------------------------------

GameBalanceManager* GroundItemContext::Balance() { return app() ? app()->gameBalanceManager.get() : nullptr; }

std::optional<std::string> GroundItemContext::BalanceText(const std::string& key) {
  // The empty result reaches BalanceInt, which reports the key as absent and leaves the caller's
  // old value in place.
  if (!app() || !app()->balanceDataManager) return std::nullopt;
  return app()->balanceDataManager->GetData(key);
}

std::optional<std::string> GroundItemContext::Localize(const std::string& key) {
  auto item = Seam<BattleLinks>().Localize(key);
  if (!item) return std::nullopt;
  return item->Localization_Data;
}

// ---- the battle root -------------------------------------------------------------------------------------------

GroundItemManager* GroundItemContext::Items() { return battle() ? battle()->groundItemManager.get() : nullptr; }
// This accessor and its neighbours lend a raw pointer that the battle root goes on holding; it is
// null while there is no battle.
GameScoreManager* GroundItemContext::Score() { return battle() ? battle()->gameScoreManager.get() : nullptr; }
eng::GameObject* GroundItemContext::DestroyBufferPos() { return battle() ? battle()->DestroyBufferPos.get() : nullptr; }
eng::GameObject* GroundItemContext::AIPlayerPos() { return battle() ? battle()->AIPlayerPos.get() : nullptr; }

void GroundItemContext::PlaySound(Sound sound) {
  GameSoundManager* s = app() ? app()->gameSoundManager.get() : nullptr;
  if (!s) return;
  // There is no default case, so a new Sound value stays silent until it gets a line here.
  switch (sound) {
    case Sound::Star: s->Play_Star(); break;
    case Sound::Heal: s->Play_Heal(); break;
    case Sound::Jewelry: s->Play_Jewelry(); break;
    case Sound::ChestGet: s->Play_Chest_Get(); break;
  }
}

void GroundItemContext::ShowGuideText(const std::string& text) {
  if (battle() && battle()->guideTalkUI) battle()->guideTalkUI->ShowText(text);
}

// ---- the character ---------------------------------------------------------------------------------------------

void GroundItemContext::AddStarPoint(GameCharacter& gc) {
  // The return keeps the default below from running as well, so a pickup is never credited twice.
  // The default gets this context, so its questions go to the same game.
  if (addStarPoint) return addStarPoint(gc);
  CharacterPickups::AddStarPoint(gc, *this);
}

void GroundItemContext::AddChest(GameCharacter& gc, int chestId) {
  if (addChest) return addChest(gc, chestId);
  CharacterPickups::AddChest(gc, chestId, *this);
}

void GroundItemContext::AddEnergy(GameCharacter& gc, int energy) {
  if (addEnergy) return addEnergy(gc, energy);
  CharacterPickups::AddEnergy(gc, energy, *this);
}

void GroundItemContext::LavaAddDamage(GameCharacter& gc) {
  if (lavaAddDamage) return lavaAddDamage(gc);
  CharacterPickups::LavaAddDamage(gc, *this);
}

void GroundItemContext::TransformGolem(GameCharacter& gc) {
  if (transformGolem) return transformGolem(gc);
  CharacterPickups::Transform_Golem(gc, *this);
}

void GroundItemContext::AddDamage(GameCharacter& gc, const std::string& attacker, int damage, bool ignoringDefense) {
  // Without a handler the character's energy is not touched here; the call leaves only the log
  // line.
  if (addDamage) return addDamage(gc, attacker, damage, ignoringDefense);
  Log("AddDamage / no damage handler for the characters yet: " + attacker + " " + std::to_string(damage));
}

void GroundItemContext::Dead(GameCharacter& gc) {
  if (dead) return dead(gc);
  Log("Dead / no death handler for the characters yet");
}

void GroundItemContext::KillMe(GameCharacter& gc) {
  if (killMe) return killMe(gc);
  Log("KillMe / no idle check for the bots yet");
}

void GroundItemContext::ResetComboUI() {
  if (resetComboUI) resetComboUI();
}

// ---- failures ----------------------------------------------------------------------------------------------------

void GroundItemContext::Warn(const std::string& line) { eng::LogWarning("ground-item", line); }

void GroundItemContext::Log(const std::string& line) { eng::LogInfo("ground-item", line); }

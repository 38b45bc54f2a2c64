/*
 * Wraps the optional links so that callers need not test them: each function calls its link if one
 * is set and otherwise gives a fixed answer or does nothing. Localize is the exception, as it
 * falls back to the root's localisation manager.
 */
#include "game/battle/world/BattleLinks.h"

#include "game/app/GameStart.h"
#include "game/app/LocalizationDataManager.h"

RoomTypes::RoomType BattleLinks::JoinRoomType() const {
  return joinRoomType ? joinRoomType() : RoomTypes::RoomType::FFA;
}
// The test comes first because calling an empty std::function throws std::bad_function_call.
bool BattleLinks::IsConnected() const { return isConnected && isConnected(); }
bool BattleLinks::HasOwnCharacter() const { return hasOwnCharacter && hasOwnCharacter(); }
std::string BattleLinks::OwnNickName() const { return ownNickName ? ownNickName() : std::string(); }
int BattleLinks::OwnGoldLevel() const { return ownGoldLevel ? ownGoldLevel() : 1; }
RoomTypes::Team BattleLinks::OwnTeam() const { return ownTeam ? ownTeam() : RoomTypes::Team::None; }

std::optional<PData_LocalizationItem> BattleLinks::Localize(const std::string& key) const {
  if (localize) return localize(key);
  GameStart* root = GameStart::Instance();
  if (!root || !root->localizationDataManager) return std::nullopt;
  LocalizationDataManager& loc = *root->localizationDataManager;
  // The language is read at each call, so a language change takes effect at the next lookup.
  return loc.GetData(LocalizationDataManager::LanguageName(loc.language), key);
}

RoomTypes::Team BattleLinks::WhereMyTeam(GameCharacter& gc) const {
  return whereMyTeam ? whereMyTeam(gc) : RoomTypes::Team::None;
}
void BattleLinks::SetMyPosition(GameCharacter& gc) const {
  if (setMyPosition) setMyPosition(gc);
}
void BattleLinks::RefreshPlayerCount() const {
  if (refreshPlayerCount) refreshPlayerCount();
}

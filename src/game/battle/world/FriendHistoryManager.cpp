/*
 * Gathers the match's players in memory and folds them into a JSON history held by the local data
 * store. AddData fills the list and SaveData reads it without emptying it, so a ResetData between
 * the two would lose the match's players. Merge touches neither the store nor the member list.
 */
#include "game/battle/world/FriendHistoryManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/timing/Clock.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"

namespace {
using Entry = Tovix::RES_Friend_RequestData;

bool hasNick(const std::vector<Entry>& list, const std::string& nickName) {
  return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.NickName == nickName; });
}

LocalDataManager* store() {
  GameStart* app = GameStart::Instance();
  return app ? app->localDataManager.get() : nullptr;
}
}  // namespace

void FriendHistoryManager::ResetData() { friendRequestData.clear(); }

void FriendHistoryManager::AddData(const std::string& nickName, const std::string& level, const std::string& clanName) {
  if (hasNick(friendRequestData, nickName)) return;
  Entry e;
  e.NickName = nickName;
  e.UserLevel = level;
  e.ClanName = clanName;
  e.Ticks = std::to_string(eng::DateTime::LocalNow());
  friendRequestData.push_back(std::move(e));
}

std::vector<Entry> FriendHistoryManager::Merge(std::vector<Entry> stored, const std::vector<Entry>& met) {
  for (const Entry& e : met)
    if (!hasNick(stored, e.NickName)) stored.push_back(e);
  // The size test comes first because the unsigned subtraction would wrap below the limit. With 95
  // stored and 12 new players the list holds 107, so drop is 7 and the first seven entries go.
  size_t drop = stored.size() > kMaxStored ? std::min(stored.size() - kMaxStored, kMaxStored) : 0;
  stored.erase(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(drop));
  return stored;
}

void FriendHistoryManager::SaveData() {
  LocalDataManager* s = store();
  if (!s) return;
  std::optional<std::string> stored = s->GetFriendHistory();
  if (!stored) {
    // With nothing stored there is nothing to merge, and AddData has already kept the nicknames
    // unique.
    s->SetFriendHistory(eng::json::write(friendRequestData, eng::json::EnumStyle::Number));
    return;
  }
  std::vector<Entry> list;
  try {
    list = eng::json::read<std::vector<Entry>>(*stored);
  } catch (const std::exception& e) {
    // An unreadable history is not overwritten with this match's players alone.
    eng::LogWarning(
        "FriendHistoryManager",
        std::string("the stored friend history cannot be read; this match's players are not saved: ") + e.what());
    return;
  }
  s->SetFriendHistory(eng::json::write(Merge(std::move(list), friendRequestData), eng::json::EnumStyle::Number));
}

/*
 * Stores the player's progress as text under named keys in three layers: an enciphered memory
 * buffer, the player preferences and a save file. SetData brings all three up to date, and GetData
 * asks memory first, then the file, then the preferences. The typed operations convert to and from
 * text and supply a default when a value is absent or unreadable. A separate pair of operations
 * uses the memory layer alone, for values that need not outlive the process.
 */
#include "game/app/LocalDataManager.h"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/app/GameLocalDataManager.h"
#include "protocol/ProtocolUtil.h"

namespace {

// A tick is 100 nanoseconds, so a second has 10,000,000 of them and a minute 60 times that.
constexpr int64_t kTicksPerMinute = 600000000LL;

// Accepts only text that is an integer from end to end: "42" gives 42, while "42 ", "+42", empty
// text and numbers beyond 64 bits give nothing.
std::optional<int64_t> parseInteger(const std::string& s) {
  int64_t v = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || s.empty()) return std::nullopt;
  return v;
}

// to_chars writes the shortest text that reads back as the same double, so 0.1 is stored as "0.1"
// and a coin amount survives the round trip unchanged.
std::string doubleText(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::to_string(v);
}

}  // namespace

LocalDataManager::LocalDataManager(LocalStorage& storage, std::function<std::string()> deviceId)
    : storage_(storage), deviceId_(std::move(deviceId)) {
  storage_.checkPrefsLoad();
}

std::string LocalDataManager::SaveFileName() const { return "SaveData_" + std::to_string(storage_.appId()) + ".es"; }

// With device id "ab12" the key "Coin" becomes "GameData_ab12_Coin". The id is asked for at each
// call, so a changed id sends later file and preference access to other entries, while the memory
// buffer is keyed by the plain key alone.
std::string LocalDataManager::FileTag(const std::string& key) const {
  return "GameData_" + (deviceId_ ? deviceId_() : std::string()) + "_" + key;
}

// The preference key puts the app id in front of the whole file tag: app id 5 and the tag
// "GameData_ab12_Coin" give "SaveData_5GameData_ab12_Coin".
std::string LocalDataManager::PrefKey(const std::string& key) const {
  return "SaveData_" + std::to_string(storage_.appId()) + FileTag(key);
}

void LocalDataManager::Log(const std::string& line) { eng::LogInfo("data", line); }

// ---- the store ----------------------------------------------------------------------------------

bool LocalDataManager::StoredEverywhere(const std::string& key, const std::string& data) {
  // Both lasting copies must hold exactly this text. If either one is missing or differs, the
  // result is false and SetData writes both again, which also restores a lost copy.
  std::optional<std::string> pref = storage_.prefs().findString(PrefKey(key));
  if (!pref || pref->empty()) return false;
  try {
    if (Tovix::ProtocolUtil::DecryptString(*pref) != data) return false;
  } catch (const std::exception&) {
    return false;  // rewritten below, as any other value that differs
  }
  // A tag missing from the file yields an empty optional, which compares unequal to any text, even
  // the empty one.
  return storage_.ReadFileString(SaveFileName(), FileTag(key), key) == data;
}

void LocalDataManager::SetData(const std::string& key, const std::string& data) {
  // Memory is updated before the comparison, so the next GetData returns this value even when the
  // early return below skips the storage.
  bufferData[key] = Tovix::ProtocolUtil::EncryptString(data);
  // A value that the preferences and the save file hold already is not written again: every menu
  // start sets the level and XP it has just worked out, mostly the stored ones.
  if (StoredEverywhere(key, data)) return;
  storage_.SetPlayerPref_String(PrefKey(key), data, key);
  storage_.WriteFileString(SaveFileName(), FileTag(key), data, key);
}

// A memory entry that cannot be deciphered is reported and dropped, and the read goes on to the
// file. A value found in the file is copied into memory for the next read; one found only in the
// preferences is not, so that key takes the whole path again next time.
std::optional<std::string> LocalDataManager::GetData(const std::string& key) {
  if (auto it = bufferData.find(key); it != bufferData.end()) {
    try {
      return Tovix::ProtocolUtil::DecryptString(it->second);
    } catch (const std::exception& e) {
      storage_.report("GetData / memory / " + key + " / " + e.what());
      bufferData.erase(it);
    }
  }
  if (auto fromFile = storage_.ReadFileString(SaveFileName(), FileTag(key), key)) {
    bufferData[key] = Tovix::ProtocolUtil::EncryptString(*fromFile);
    return fromFile;
  }
  return storage_.GetPlayerPref_String(PrefKey(key), key);
}

// Shares its buffer with GetData, so a value put here hides a stored value of the same key for as
// long as it stays in memory.
void LocalDataManager::SetData_OnMemory(const std::string& key, const std::string& data) {
  bufferData[key] = Tovix::ProtocolUtil::EncryptString(data);
}

// There is no fallback to the storage, and an entry that cannot be deciphered is reported but left
// in place, unlike in GetData.
std::optional<std::string> LocalDataManager::GetData_OnMemory(const std::string& key) {
  auto it = bufferData.find(key);
  if (it == bufferData.end()) return std::nullopt;
  try {
    return Tovix::ProtocolUtil::DecryptString(it->second);
  } catch (const std::exception& e) {
    storage_.report("GetData_OnMemory / " + key + " / " + e.what());
    return std::nullopt;
  }
}

bool LocalDataManager::ResetDatas() {
  eng::LogNotice("data", "ResetDatas ()");  // written whatever the logging switch says
  bool allGone = true;
  // A failure here is reported and remembered in the result, but it does not keep the files from
  // being deleted.
  auto wipePrefs = [&] {
    try {
      storage_.prefs().deleteAll();
    } catch (const std::exception& e) {
      storage_.report(std::string("ResetDatas / player preferences / ") + e.what());
      allGone = false;
    }
  };
  auto wipeFiles = [&](const std::string& id) {
    // The delete call stands to the left of the && so that each file is attempted even after an
    // earlier one has failed.
    for (const char* prefix : {"LocalData_", "SaveData_", "GameSaveData_"})
      allGone = storage_.DeleteWholeFile(std::string(prefix) + id + ".es") && allGone;
    allGone = storage_.DeleteWholeFile("x12iG.es") && allGone;
  };
  wipePrefs();
  wipeFiles("47");
  wipePrefs();
  wipeFiles("48");
  return allGone;
}

// ---- typed keys ---------------------------------------------------------------------------------

int LocalDataManager::GetInt(const std::string& key, int absent) {
  auto v = GetData(key);
  if (!v) return absent;
  auto n = parseInteger(*v);
  // The text is parsed as 64 bits first, so a stored 3000000000 is recognised as too large for an
  // int and reported instead of wrapping to another number.
  if (!n || *n < INT32_MIN || *n > INT32_MAX) {
    storage_.report("GetData / " + key + " / not an integer");
    return absent;
  }
  return static_cast<int>(*n);
}

int64_t LocalDataManager::GetInt64(const std::string& key, int64_t absent) {
  auto v = GetData(key);
  if (!v) return absent;
  auto n = parseInteger(*v);
  if (!n) {
    storage_.report("GetData / " + key + " / not an integer");
    return absent;
  }
  return *n;
}

void LocalDataManager::SetCoin(double count) { SetData("Coin", doubleText(count)); }

double LocalDataManager::GetCoin() {
  auto v = GetData("Coin");
  if (!v) return 0;
  char* end = nullptr;
  const double d = std::strtod(v->c_str(), &end);
  // strtod accepts a numeric start, so the end position must be checked to reject "12abc". Empty
  // text needs its own test, because there the end position equals the end of the text.
  if (v->empty() || end != v->c_str() + v->size()) {
    storage_.report("GetData / Coin / not a number");
    return 0;
  }
  return d;
}

void LocalDataManager::SetJewel(int count) {
  Log("SetJewel / " + std::to_string(count));
  SetInt("Jewel", count);
}
int LocalDataManager::GetJewel() { return GetInt("Jewel", 0); }
void LocalDataManager::SetLevel(int count) { SetInt("PlayerLevel", count); }
int LocalDataManager::GetLevel() { return GetInt("PlayerLevel", 0); }
void LocalDataManager::SetXP(int count) { SetInt("PlayerXP", count); }
int LocalDataManager::GetXP() { return GetInt("PlayerXP", 0); }
void LocalDataManager::SetMVPCount(int count) { SetInt("MVPCount", count); }
int LocalDataManager::GetMVPCount() { return GetInt("MVPCount", 0); }
void LocalDataManager::SetHoney(int count) { SetInt("Honey", count); }
int LocalDataManager::GetHoney() { return GetInt("Honey", 0); }
void LocalDataManager::SetKillCount(int count) { SetInt("GameKillCount", count); }
int LocalDataManager::GetKillCount() { return GetInt("GameKillCount", 0); }
void LocalDataManager::SetPlayCount(int count) { SetInt("PlayCount", count); }
int LocalDataManager::GetPlayCount() { return GetInt("PlayCount", 0); }
void LocalDataManager::AddPlayCount() { SetPlayCount(GetPlayCount() + 1); }
void LocalDataManager::SetLastPlayGameMode(LastGameMode mode) { SetInt("LastPlayGameMode", static_cast<int>(mode)); }
LocalDataManager::LastGameMode LocalDataManager::GetLastPlayGameMode() {
  return static_cast<LastGameMode>(GetInt("LastPlayGameMode", 0));
}
void LocalDataManager::SetResultChestBoxCount(int count) { SetInt("ResultChestBoxCount", count); }
int LocalDataManager::GetResultChestBoxCount() { return GetInt("ResultChestBoxCount", 0); }
void LocalDataManager::SetChestOpenCount(int count) {
  Log("SetChestOpenCount = " + std::to_string(count));
  // The key carries the word "Set" and the getter reads the same text; changing either one alone
  // would make stored counts read as 0.
  SetInt("SetChestOpenCount", count);
}
int LocalDataManager::GetChestOpenCount() { return GetInt("SetChestOpenCount", 0); }
void LocalDataManager::SetClanID(int id) { SetInt("MyClanID", id); }
int LocalDataManager::GetClanID() { return GetInt("MyClanID", 0); }
void LocalDataManager::SetClanName(const std::string& name) { SetData("MyClanName", name); }
std::string LocalDataManager::GetClanName() { return GetData("MyClanName").value_or(""); }

void LocalDataManager::SetBestScore(int bestScore) {
  // The stored score can only rise: with 120 stored, a call with 100 or 120 writes nothing and 121
  // replaces it.
  if (bestScore > GetBestScore()) SetInt("BestScore", bestScore);
}
int LocalDataManager::GetBestScore() { return GetInt("BestScore", 0); }

void LocalDataManager::SetLadderScore(int count) {
  Log("SetLadderScore = " + std::to_string(count));
  SetInt("LadderScore", count);
}

// The sum of the upgrade levels is a lower limit for the score: with 5 stored and eight levels of
// 1, the result is 8. The raised value is returned but not stored.
int LocalDataManager::GetLadderScore() {
  const int stored = GetInt("LadderScore", 0);
  const int sum = SumStatusLevel();
  const int result = stored > sum ? stored : sum;
  Log("GetLadderScore = " + std::to_string(result));
  return result;
}

void LocalDataManager::SetFreeCoinTime(int64_t ticks) { SetData("FreeCoinTime", std::to_string(ticks)); }
int64_t LocalDataManager::GetFreeCoinTime() { return GetInt64("FreeCoinTime", 0); }

void LocalDataManager::SetLogOutGameTime() { SetData("LogOutGameTime", std::to_string(storage_.utcNowTicks())); }
// -1 marks that no log-out time is recorded, and GetLogOutGameTime_PerMin turns it into 0 minutes.
void LocalDataManager::ResetLogOutGameTime() { SetData("LogOutGameTime", "-1"); }

// Counts whole minutes since the recorded time: a difference of 1,500,000,000 ticks is 2.5 minutes
// and gives 2. The result is negative when the clock has been set back past the stored time, and
// the limits keep the final cast inside the int range.
int LocalDataManager::GetLogOutGameTime_PerMin() {
  const int64_t stored = GetInt64("LogOutGameTime", -1);
  if (stored == -1) return 0;
  const int64_t minutes = (storage_.utcNowTicks() - stored) / kTicksPerMinute;
  if (minutes > INT32_MAX) return INT32_MAX;
  if (minutes < INT32_MIN) return INT32_MIN;
  return static_cast<int>(minutes);
}

void LocalDataManager::PutOnCharacterItem(int id) { SetInt("SelectCharacterItem", id); }
// Not every absent number reads as 0: the character item falls back to 100, the flag item to 200
// and a green box count to 3.
int LocalDataManager::SelectCharacterItem() { return GetInt("SelectCharacterItem", 100); }
void LocalDataManager::PutOnFlagItem(int id) { SetInt("SelectFlagItem", id); }
int LocalDataManager::SelectFlagItem() { return GetInt("SelectFlagItem", 200); }
void LocalDataManager::SetGreenBoxCount(int id, int count) { SetInt("GreenBoxCount_" + std::to_string(id), count); }
int LocalDataManager::GetGreenBoxCount(int id) { return GetInt("GreenBoxCount_" + std::to_string(id), 3); }

// The underscore between the numbers keeps the keys apart: grade 1 with level 12 ends in "_1_12",
// grade 11 with level 2 in "_11_2".
void LocalDataManager::SetItemLevelUpCount(int grade, int level, int count) {
  SetInt("SetItemLevelUpCount_" + std::to_string(grade) + "_" + std::to_string(level), count);
}
int LocalDataManager::GetItemLevelUpCount(int grade, int level) {
  return GetInt("SetItemLevelUpCount_" + std::to_string(grade) + "_" + std::to_string(level), 0);
}

void LocalDataManager::SetUserDatas(const std::string& categroy, const std::string& json) {
  SetData("UserDatas_" + categroy, json);
}
std::optional<std::string> LocalDataManager::GetUserDatas(const std::string& categroy) {
  return GetData("UserDatas_" + categroy);
}
// The entry is named by the text that enumName gives for the category, so the text overload
// reaches the same entry with that text, and a changed name would lead to a different, empty
// entry.
void LocalDataManager::SetUserDatas(REQ_UserDatas_DataType categroy, const std::string& json) {
  SetUserDatas(eng::json::enumName(categroy), json);
}
std::optional<std::string> LocalDataManager::GetUserDatas(REQ_UserDatas_DataType categroy) {
  return GetUserDatas(eng::json::enumName(categroy));
}

// Absent and unreadable records both come back as a default record with only the ID filled in. An
// unreadable one is reported as well, but its stored text is left as it is.
LocalData_SelectdSpinner LocalDataManager::GetSelection(const std::string& key, const char* absentId) {
  LocalData_SelectdSpinner absent;
  absent.ID = absentId;
  auto v = GetData(key);
  if (!v) return absent;
  try {
    return eng::json::read<LocalData_SelectdSpinner>(*v);
  } catch (const std::exception& e) {
    storage_.report("GetData / " + key + " / " + e.what());
    return absent;
  }
}

void LocalDataManager::SetSelectdSpinner(const LocalData_SelectdSpinner& s) {
  SetData("SelectdSpinner", eng::json::write(s, eng::json::EnumStyle::Name));
}
LocalData_SelectdSpinner LocalDataManager::GetSelectdSpinner() {
  return GetSelection("SelectdSpinner", "Spinner_80000");
}
void LocalDataManager::SetSelectdCharacter(const LocalData_SelectdSpinner& s) {
  SetData("SetSelectdCharacter", eng::json::write(s, eng::json::EnumStyle::Name));
}
// Without a stored choice the ID is the marker "NoData", which callers have to expect, whereas the
// spinner getter falls back to a concrete id.
LocalData_SelectdSpinner LocalDataManager::GetSelectdCharacter() {
  return GetSelection("SetSelectdCharacter", "NoData");
}
void LocalDataManager::SetSelectd_Parts_1(const LocalData_SelectdSpinner& s) {
  SetData("SetSelectd_Parts_1", eng::json::write(s, eng::json::EnumStyle::Name));
}
LocalData_SelectdSpinner LocalDataManager::GetSelectd_Parts_1() { return GetSelection("SetSelectd_Parts_1", "NoData"); }
void LocalDataManager::SetSelectd_Parts_2(const LocalData_SelectdSpinner& s) {
  SetData("SetSelectd_Parts_2", eng::json::write(s, eng::json::EnumStyle::Name));
}
LocalData_SelectdSpinner LocalDataManager::GetSelectd_Parts_2() { return GetSelection("SetSelectd_Parts_2", "NoData"); }
void LocalDataManager::SetSelectd_Parts_3(const LocalData_SelectdSpinner& s) {
  SetData("SetSelectd_Parts_3", eng::json::write(s, eng::json::EnumStyle::Name));
}
LocalData_SelectdSpinner LocalDataManager::GetSelectd_Parts_3() { return GetSelection("SetSelectd_Parts_3", "NoData"); }

void LocalDataManager::SetFriendHistory(const std::string& data) {
  Log("SetFriendHistory = " + data);
  SetData("FriendHistoryData", data);
}
std::optional<std::string> LocalDataManager::GetFriendHistory() { return GetData("FriendHistoryData"); }
void LocalDataManager::SetFriendData(const std::string& data) { SetData("UserFriendData", data); }
std::optional<std::string> LocalDataManager::GetFriendData() { return GetData("UserFriendData"); }
void LocalDataManager::SetNoticeData(const std::string& data) { SetData("NoticeData", data); }
std::optional<std::string> LocalDataManager::GetNoticeData() { return GetData("NoticeData"); }
// The room information goes to memory alone and is gone after a restart, so its getter must read
// the same layer.
void LocalDataManager::SetFriendCreateRoomInfo(const std::string& data) {
  SetData_OnMemory("FriendCreateRoomInfo", data);
}
std::optional<std::string> LocalDataManager::GetFriendCreateRoomInfo() {
  return GetData_OnMemory("FriendCreateRoomInfo");
}

int LocalDataManager::SumStatusLevel() {
  int sum = 0;
  // Indexes 3 and 4 are left out of the sum. Without the upgrade store each of the eight levels
  // counts as 1, which gives 8.
  for (int i : {0, 1, 2, 5, 6, 7, 8, 9}) sum += gameLocal_ ? gameLocal_->GetUpgradeLevel(i) : 1;
  return sum;
}

// Answers whether the stored ticket list has an entry for this item that is still running. A
// missing list means no, and so does one that cannot be read, which is also reported.
bool LocalDataManager::CheckUsePeriodItem(const std::string& itemID) {
  std::string id = itemID;
  if (storage_.isIOS()) {
    const std::string prefix = kIOSProductPrefix;
    // On iOS the product prefix is cut out wherever it occurs, because the list is compared by the
    // bare item id.
    for (size_t at = id.find(prefix); at != std::string::npos; at = id.find(prefix)) id.erase(at, prefix.size());
  }
  auto tickets = GetUserDatas(REQ_UserDatas_DataType::Ticket);
  if (!tickets) return false;
  try {
    const auto list = eng::json::read<std::vector<Tovix::Data_PeriodInAppItem>>(*tickets);
    const int64_t now = storage_.utcNowTicks();
    for (const auto& item : list) {
      if (item.ItemID != id) continue;
      auto end = parseInteger(item.EndTicks);
      // An entry that has expired or has no valid number does not end the search, since a later
      // one with the same id may still run. An end equal to the present tick counts as expired.
      if (end && *end > now) return true;
    }
  } catch (const std::exception& e) {
    storage_.report(std::string("CheckUsePeriodItem / Ticket / ") + e.what());
  }
  return false;
}

/*
 * Hands out rewarded videos in batches with a pause after each batch. The limits are held in
 * memory, while the counters are read back from storage for every check and written again after
 * every video. SetData() loads the limits and refills the counters when a new day starts; after
 * that, IsShowAds() answers whether a video may be offered and AddTick() books one. With the
 * default limits 1, 4 and 30, a day gives 8 videos: a first batch of 4 and one further batch of 4.
 */
#include "game/menu/ads/AdsTickManager.h"

#include "engine/json/Record.h"
#include "engine/timing/Clock.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalStorage.h"

AdsTickManager::AdsTickManager(LocalStorage& storage) : storage_(storage) {}

std::string AdsTickManager::FileName() const { return "LocalData_" + std::to_string(storage_.appId()) + ".es"; }

std::string AdsTickManager::PrefKey(const std::string& key) const {
  return "LocalData_" + std::to_string(storage_.appId()) + "DataAdsTick_" + key;
}

int64_t AdsTickManager::Now() const { return storage_.utcNowTicks(); }

void AdsTickManager::SetData() {
  auto read = [this](const std::string& key) -> std::optional<std::string> {
    if (balanceValue) return balanceValue(key);
    GameStart* root = GameStart::Instance();
    if (root && root->balanceDataManager) return root->balanceDataManager->GetData(key);
    return std::nullopt;
  };
  // The data check makes sure of three integer texts, batch at least 1; a set that still does not
  // read keeps the limits as they are.
  try {
    if (auto text = read("movieAds")) {
      auto j = eng::json::parse(*text);
      const auto& list = j.at("movieAdsControl");
      DayTickCount = std::stoi(list.at(0).get<std::string>());
      OneTickCount = std::stoi(list.at(1).get<std::string>());
      OneTickDelay = std::stoi(list.at(2).get<std::string>());
    }
  } catch (const std::exception& e) {
    storage_.report(std::string("AdsTickManager.SetData / movieAds / ") + e.what());
  }
  bool newDay = false;
  if (checkDaily) {
    newDay = checkDaily("AdsTick");
  } else if (GameStart* root = GameStart::Instance(); root && root->balanceDataManager) {
    newDay = root->balanceDataManager->CheckDaily("AdsTick");
  }
  // The refill comes after the limits are loaded, so the counters start from the values just read.
  // The stored delay is not touched, so a pause still running at the day change runs to its end.
  if (newDay) {
    SetData(kOneTick, std::to_string(OneTickCount.value()));
    SetData(kDayTick, std::to_string(DayTickCount.value()));
  }
}

void AdsTickManager::SetData(const std::string& key, const std::string& value) {
  storage_.SetPlayerPref_String(PrefKey(key), value, "DataAdsTick_" + key);
  storage_.WriteFileString(FileName(), "DataAdsTick_" + key, value, "DataAdsTick_" + key);
}

std::string AdsTickManager::GetData(const std::string& key) {
  std::string value = "0";
  if (auto v = storage_.ReadFileString(FileName(), "DataAdsTick_" + key, "DataAdsTick_" + key)) value = *v;
  // A "0" in the save file falls through to the preference copy. A counter that really is 0 still
  // reads as 0, because the setter writes the same value to both places.
  if (value != "0" && !value.empty()) return value;
  if (auto p = storage_.GetPlayerPref_String(PrefKey(key), "DataAdsTick_" + key)) return *p;
  return "0";
}

int AdsTickManager::ReadInt(const char* key) {
  try {
    return std::stoi(GetData(key));
  } catch (const std::exception&) {
    return 0;
  }
}

bool AdsTickManager::IsShowAds() {
  int b = ReadInt(kOneTick), d = ReadInt(kDayTick);
  // An empty batch alone does not refuse: with b at 0 and d at 1, AddTick() can still open the
  // next batch.
  if (b <= 0 && d <= 0) return false;
  int64_t delay = 0;
  try {
    delay = std::stoll(GetData(kDelay));
  } catch (const std::exception&) {
    delay = 0;
  }
  return Now() >= delay;
}

void AdsTickManager::AddTick() {
  int b = ReadInt(kOneTick), d = ReadInt(kDayTick);
  const int64_t pause = static_cast<int64_t>(OneTickDelay.value()) * eng::ticks::kPerMinute;
  // One if/else chain: the video that empties the day's batch does not also open the next.
  if (b >= 1) {
    b -= 1;
    if (b == 0) SetData(kDelay, std::to_string(Now() + pause));
  } else if (d >= 1) {
    d -= 1;
    // The video being booked is the first of the new batch, so a batch of 4 leaves 3. A batch of 1
    // is used up at once, which is why the pause can start here too.
    b = OneTickCount - 1;
    if (b == 0) SetData(kDelay, std::to_string(Now() + pause));
  }
  SetData(kOneTick, std::to_string(b));
  SetData(kDayTick, std::to_string(d));
}

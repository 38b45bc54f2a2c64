#pragma once
// The rewarded-video quota on the menu root: three limits from the balance record "movieAds"
// (further batches a day, videos per batch, minutes of the pause after a batch) and three stored
// counters: "CurrentOneTickCount" (videos left in the batch), "CurrentDayTickCount" (batches left
// today) and "AddTick_Delay" (UTC ticks before which no video is offered).
//
// Each counter is kept twice: in the player preferences under "LocalData_<AppID>DataAdsTick_<key>"
// (enciphered) and in the save file "LocalData_<AppID>.es" under "DataAdsTick_<key>" (encrypted).
// A read prefers a save-file value other than "0", else the preference copy, else "0".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/values/Masked.h"

class LocalStorage;

class AdsTickManager : public eng::Component {
 public:
  static constexpr const char* kOneTick = "CurrentOneTickCount";
  static constexpr const char* kDayTick = "CurrentDayTickCount";
  static constexpr const char* kDelay = "AddTick_Delay";

  explicit AdsTickManager(LocalStorage& storage);

  eng::MaskedInt DayTickCount = 1;
  eng::MaskedInt OneTickCount = 4;
  eng::MaskedInt OneTickDelay = 30;

  // Where the limits and the daily check come from; the root's balance manager when unset.
  std::function<std::optional<std::string>(const std::string& key)> balanceValue;
  std::function<bool(const std::string& type)> checkDaily;

  // Loads the limits and, on the first call of a UTC day, gives the full quota back.
  void SetData();
  void SetData(const std::string& key, const std::string& value);
  std::string GetData(const std::string& key);
  // Whether a video may be offered now.
  bool IsShowAds();
  // Consumes one video.
  void AddTick();

 private:
  int ReadInt(const char* key);
  int64_t Now() const;
  std::string FileName() const;
  std::string PrefKey(const std::string& key) const;

  LocalStorage& storage_;
};

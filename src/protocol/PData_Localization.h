#pragma once
// The localisation data set as it travels: the built-in resource and the login reply's
// `LocalizationData` carry the same JSON form.
#include <string>
#include <vector>

#include "engine/json/Record.h"

// One text of one language. The entry key is Language + Localization_Key, without a separator.
struct PData_LocalizationItem {
  std::string Language;  // "English" or "Korean"
  std::string Localization_Key;
  std::string Localization_Data;   // may hold the placeholders "{0}" and "{1}"
  int Localization_Size = 0;       // font size
  int Localization_FontIndex = 0;  // index into the manager's font lists
  GB_RECORD(PData_LocalizationItem, Language, Localization_Key, Localization_Data, Localization_Size,
            Localization_FontIndex)
};

struct PData_Localization {
  int LocalizationDataVersion = 0;
  std::vector<PData_LocalizationItem> LocalizationDataList;
  GB_RECORD(PData_Localization, LocalizationDataVersion, LocalizationDataList)
};

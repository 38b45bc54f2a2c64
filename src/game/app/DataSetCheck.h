#pragma once
// The check a data set from the backend passes before it is installed: the table as it would be
// after the install (the stored values with the new set's values over them, since an install
// never removes a key) is read through the same typed readers the built-in set passes at every
// start: the typed cache loads without refusing a key, the item rows and the character, mob and
// map-item records the set brings decode, and the records a match reads are there. A set that
// fails is not installed and the stored one stays.
#include <optional>
#include <string>

#include "protocol/PData_Balance.h"
#include "protocol/PData_Localization.h"

class BalanceDataManager;

// Why the balance set must not be installed over `stored`, or nothing when it may. Nothing is
// written and nothing is reported.
std::optional<std::string> CheckBalanceCandidate(BalanceDataManager& stored, const PData_Balance& set);
// Why the localisation set must not be installed, or nothing when it may: every text needs a key,
// a language the game shows ("English", "Korean"), a font index within `fontCount` and a font
// size that is not negative.
std::optional<std::string> CheckLocalizationCandidate(const PData_Localization& set, size_t fontCount);

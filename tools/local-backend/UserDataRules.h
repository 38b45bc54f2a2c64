#pragma once
// What the backend accepts in a user-data update: every category of the update is checked before
// anything is stored, and one that breaks a rule refuses the whole update.
//
//   UserUpgrade   fifteen whole levels, each from 1 to its stat's MaxLv in the balance set
//                 ("Status_" + stat; -1 or no row: no cap)
//   Goods         the coins a finite number of at least 0, the jewels a whole number of at least 0
//   UserSelected  five records {ID, grade}: the spinner, the aura and parts 1 to 3, each an id of
//                 its kind ("Spinner_" + number, "Aura_", "Parts1_", "Parts2_", "Parts3_") or
//                 "NoData" (never the spinner), with a grade of its kind (0 to 3 for spinners and
//                 auras, 0 to 6 for parts)
//   Material      a list of reward records, each with a whole grade, itemID and cType and a count
//                 that is a finite number of at least 0 (any grade: the sales keep entries of
//                 grades they do not know)
//
// An entry equal to the one stored passes as it is (a level stored before a data set lowered its
// cap stays acceptable; a material equal to any stored one). The other categories are not checked here.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/ProtocolRecords.h"

namespace localbackend {

using StoredCategory = std::function<std::optional<std::string>(REQ_UserDatas_DataType)>;

// Why the update is refused, or nothing when every category passes. `balanceSet` is the balance
// set the backend serves (a PData_Balance), none when it has none.
std::optional<std::string> CheckUserDataUpdate(const std::vector<UserDatas_JSON>& update,
                                               const std::optional<std::string>& balanceSet,
                                               const StoredCategory& stored);

}  // namespace localbackend

#pragma once
// The backend's check of an owned-item list sent in a user-data update (spinners, auras and the
// three kinds of parts): the text is a JSON array of {"Datas": [six texts]}; one entry per id and
// grade; every entry that is new or changed against the stored list has the kind's id prefix, an
// id that the balance set holds, a grade of the kind, copies from 0 and a level from 1 to that
// grade's cap (the grade's level-up count table's length + 1). Entries stored already pass as they
// are, so a later balance set that lowers a cap does not lock a player out of their own list.
// Without a balance lookup the id-in-set and cap rules are left out.
#include <functional>
#include <optional>
#include <string>

#include "protocol/ItemKinds.h"

namespace localbackend {

// A balance value of the set the backend serves, by key; nothing when the set has no such key.
using BalanceLookup = std::function<std::optional<std::string>(const std::string& key)>;

// Nothing when the list passes; otherwise why it is refused.
std::optional<std::string> CheckItemList(ItemKind kind, const std::string& json,
                                         const std::optional<std::string>& stored, const BalanceLookup& balance);

// The lookup over a balance set's text (a PData_Balance); an empty lookup when it does not read.
BalanceLookup BalanceSetLookup(const std::optional<std::string>& setText);
// The set the backend serves: the one in its server state over the game's built-in set (read
// once), as a newer set adds and replaces keys. With neither, the lookup is empty and the lists
// are checked without the balance rules (ids of the set and level caps).
BalanceLookup ServedBalanceLookup(const std::optional<std::string>& served);

}  // namespace localbackend

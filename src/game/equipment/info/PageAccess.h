#pragma once
// What the equipment screens ask of the upgrade page: the kind's tab rebuilt from its stored list
// (its SetDatas, which also refreshes the status summary).
#include "protocol/ItemKinds.h"

// The tab that lists the kind: spinners the spinner tab, auras and parts 1 the parts-1 tab, parts
// 2 and 3 their own tabs. Does nothing while the menu has no upgrade page.
void RefreshKindTab(ItemKind kind);

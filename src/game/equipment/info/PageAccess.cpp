#include "game/equipment/info/PageAccess.h"

void RefreshKindTab(ItemKind) {}

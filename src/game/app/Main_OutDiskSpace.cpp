#include "game/app/Main_OutDiskSpace.h"

#include "game/app/StartupTrace.h"

void Main_OutDiskSpace::OnEnable() { StartupTrace::Step("low-disk panel shown"); }

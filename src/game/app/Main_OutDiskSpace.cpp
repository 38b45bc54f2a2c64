/*
 * Traces each time the panel is enabled; OK ends the application.
 */
#include "game/app/Main_OutDiskSpace.h"

#include "game/app/StartupTrace.h"
#include "platform/shell/Shell.h"

void Main_OutDiskSpace::OnEnable() { StartupTrace::Step("low-disk panel shown"); }

void Main_OutDiskSpace::ClickOK() { plat::Shell::Quit(); }

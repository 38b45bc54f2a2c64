#pragma once
// Puts the account managers on the persistent root: login and version check with its update
// panels, user-data synchroniser, notices, gifts, rankings, cross-promotion with its popup and
// the picture cache, the games-service and game-center sign-in and the iOS bridge. Each manager
// gets an object of its own under the root object and a reference in its GameStart field.
//
// Replies to account requests queued before a restart (no callback set in this run) go to the
// same managers; replies that grant jewels, tickets, gift coins or chest slots store them through
// the grant handlers (InstallGrantHandlers) whether or not a callback was set. Also registers the popup templates the
// account flows open (the notice, and the login-error, ban and log-out popups of the menu's system popups) unless
// templates of those names exist.
class GameStart;

namespace AccountSetup {

// Adds every manager that the root does not hold yet; calling it again adds nothing.
void Install(GameStart& root);
// Whether the root holds the account managers.
bool Installed(const GameStart& root);
void RegisterPopupTemplates();

}  // namespace AccountSetup

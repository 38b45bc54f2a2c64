#pragma once
// Puts the online side of the match onto the battle root, after the match components
// (InstallMatch, which it runs first): the lobby matchmaker on the network manager, the
// free-for-all phase machine and the 10 vs 10 manager listening to the room client with their
// scene views registered, and the links between them and the match start, the upkeep, the
// characters and the battle display. Installing twice changes nothing.
//
// The room client must be the one the match keeps (UseRoomClient comes before this).
class GamePlay;
class Main;

bool InstallOnlineMatch(GamePlay& root);
bool InstallOnlineMatch();

// The menu's start controls, built once onto the menu root (see StartControls.h).
bool InstallStartControls(Main& main);

#pragma once
// Puts the match components on the battle root and wires the links between them: the network
// manager with its room client, the match start, the upkeep with its phase machine, the bot-name
// registry, the player count, game over, the own-character manager (when the root has none yet),
// the battle camera, and the result panel on the menu root. The battle world's and the
// characters' links (room type, connection, start type, phase, attack average, item positions,
// player count, camera size) are pointed at these components.
//
// Installing twice changes nothing: components the root already holds are kept.
class GamePlay;
class Result_Panel;
namespace eng {
class GameObject;
}

// Installs onto the root; returns false when there is no root.
bool InstallMatch(GamePlay& root);
bool InstallMatch();

// Builds the result panel's objects under `parent` (its own object "Result_Panel", hidden).
Result_Panel* BuildResultPanel(eng::GameObject* parent);

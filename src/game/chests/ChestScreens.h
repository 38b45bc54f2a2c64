#pragma once
// Puts the chests into the running game: the chest roll on the battle root, the templates of the
// chest-opening screen and its cells (the popup manager makes the screen from "Result_Chest" the
// first time popup type 12 or 13 is asked for). May run twice without adding anything.
class GamePlay;

void InstallChests(GamePlay& battle);

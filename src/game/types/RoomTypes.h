#pragma once
// The kinds of match the game plays and the teams of a team battle. The matchmaker's own classes
// re-export these as Zarq_NetworkManager::RoomType / ::MapType and TeamBattleManager::Team; the
// battle code that needs them before those classes exist includes this header.

struct RoomTypes {
  // The room type of the current match (`Zarq_NetworkManager.JoinRoomType`).
  enum class RoomType { FFA = 0, Team10v10 = 1, Team3v3 = 2 };
  // The map of the current match (`Zarq_NetworkManager.CurrentMapType`).
  enum class MapType { FFAMap1 = 0, Team10v10Map1 = 1, Team10v10Map2 = 2 };
  // A character's side in a team battle (`TeamBattleManager.Team`).
  enum class Team { None = 0, Blue = 1, Red = 2 };
};

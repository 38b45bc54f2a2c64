/*
 * Builds a match's network registry on the room client and attaches the ground items, then the
 * characters.
 */
#include "game/match/MatchNetwork.h"

#include "engine/core/Log.h"

MatchNetwork::MatchNetwork(rt::RoomClient& room, CharacterContext& characters, GroundItemContext& items)
    : registry_(room, [](const std::string& line) { eng::LogWarning("match", line); }),
      characters_(characters),
      items_(items) {
  items_.Attach(registry_);
  characters_.Attach(registry_);
}

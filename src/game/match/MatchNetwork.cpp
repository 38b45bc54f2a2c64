#include "game/match/MatchNetwork.h"

#include <cstdio>

MatchNetwork::MatchNetwork(rt::RoomClient& room, CharacterContext& characters, GroundItemContext& items)
    : registry_(room,
                [](const std::string& line) { std::fprintf(stderr, "[match] %s\n", line.c_str()); }),
      characters_(characters),
      items_(items) {
  items_.Attach(registry_);
  characters_.Attach(registry_);
}

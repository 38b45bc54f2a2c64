#pragma once
// The movement limit of a character's step (`GameStartManager.CheckPositionArea`): a plain
// computation on the scene by two short ray casts, keeping no state.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"

class GameCharacter;

namespace PositionRules {

// The tags of what stops a step.
inline constexpr const char* kBlockingTags[] = {"Wall", "OtherPlayer", "Mob"};
inline constexpr float kCheckLength = 0.8f;

bool IsBlocking(const eng::RaycastHit& hit);

// Hits that the movement limit does not look at.
using HitFilter = std::function<bool(const eng::RaycastHit&)>;
// Skips the colliders of the moving character itself and of characters that belong to another
// game in this process.
HitFilter SkipMoverAndOtherGames(const GameCharacter& mover);

// `CheckPositionArea`: the step that a character at src may make instead of dir: unchanged when
// the first ray (length 0.8 along dir) meets nothing that blocks; slid along the surface of the
// first blocking hit otherwise, and then zero when a second ray along the slid step meets
// anything that blocks.
eng::Vector3 CheckPositionArea(eng::Vector3 src, eng::Vector3 dir, const HitFilter& skip = {});

}  // namespace PositionRules

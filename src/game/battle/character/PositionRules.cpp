/*
 * Decides what step a character may take: IsBlocking picks the hits that matter by tag, a filter
 * removes those to ignore, and CheckPositionArea casts along the step and, if blocked, along the
 * slide.
 */
#include "game/battle/character/PositionRules.h"

#include "engine/core/GameObject.h"
#include "game/battle/character/GameCharacter.h"

namespace PositionRules {

bool IsBlocking(const eng::RaycastHit& hit) {
  if (!hit.collider) return false;
  const std::string& tag = hit.tag();
  for (const char* t : kBlockingTags)
    if (tag == t) return true;
  return false;
}

HitFilter SkipMoverAndOtherGames(const GameCharacter& mover) {
  const eng::GameObject* self = mover.gameObject();
  const CharacterContext* game = &mover.Context();
  return [self, game](const eng::RaycastHit& hit) {
    // Climbs from the hit object to its parents, so a collider on a child part counts for its
    // character; the nearest GameCharacter decides.
    for (eng::GameObject* g = hit.gameObject(); g; g = g->parent()) {
      if (g == self) return true;
      if (const auto* gc = g->GetComponent<GameCharacter>()) return &gc->Context() != game;
    }
    return false;
  };
}

eng::Vector3 CheckPositionArea(eng::Vector3 src, eng::Vector3 dir, const HitFilter& skip) {
  // Only what blocks and is not skipped is cast against: the first such hit is the wall.
  const eng::ColliderFilter blocking = [&skip](const eng::Collider& c) {
    eng::RaycastHit h;
    h.collider = const_cast<eng::Collider*>(&c);
    return IsBlocking(h) && !(skip && skip(h));
  };
  const auto ray = [&](eng::Vector3 d) {
    return eng::Physics::RaycastAll(src, d, kCheckLength, eng::Physics::AllLayers,
                                    eng::QueryTriggerInteraction::UseGlobal, blocking);
  };
  const std::vector<eng::RaycastHit> hits = ray(dir);
  if (hits.empty()) return dir;
  const eng::Vector3 n = hits.front().normal;
  // Removes the part of the step that goes into the wall: dir (1, 0, 1) against normal (-1, 0, 0)
  // leaves (0, 0, 1).
  const eng::Vector3 slid = dir - n * eng::Vector3::Dot(dir, n);
  // In a corner the slide is blocked too, so the step becomes zero.
  if (!ray(slid).empty()) return {0, 0, 0};
  return slid;
}

}  // namespace PositionRules

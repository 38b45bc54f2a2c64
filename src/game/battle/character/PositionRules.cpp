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
    for (eng::GameObject* g = hit.gameObject(); g; g = g->parent()) {
      if (g == self) return true;
      if (const auto* gc = g->GetComponent<GameCharacter>()) return &gc->Context() != game;
    }
    return false;
  };
}

namespace {
// Whether any hit that is looked at blocks; the first such hit in `first`.
bool firstBlocking(const std::vector<eng::RaycastHit>& hits, const HitFilter& skip, const eng::RaycastHit** first) {
  for (const auto& h : hits) {
    if (skip && skip(h)) continue;
    if (IsBlocking(h)) {
      if (first) *first = &h;
      return true;
    }
  }
  return false;
}
}  // namespace

eng::Vector3 CheckPositionArea(eng::Vector3 src, eng::Vector3 dir, const HitFilter& skip) {
  std::vector<eng::RaycastHit> hits = eng::Physics::RaycastAll(src, dir, kCheckLength);
  const eng::RaycastHit* wall = nullptr;
  if (hits.empty() || !firstBlocking(hits, skip, &wall)) return dir;
  const eng::Vector3 n = wall->normal;
  const eng::Vector3 slid = dir - n * eng::Vector3::Dot(dir, n);
  std::vector<eng::RaycastHit> again = eng::Physics::RaycastAll(src, slid, kCheckLength);
  if (firstBlocking(again, skip, nullptr)) return {0, 0, 0};
  return slid;
}

}  // namespace PositionRules

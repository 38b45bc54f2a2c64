/*
 * Fills a strip of three icons from the left and clears it again; whether an icon is active is the
 * only record of progress, so there is no separate counter to keep in step.
 */
#include "game/battle/world/ComboUI.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"

namespace {
bool shown(const eng::Ref<eng::Image>& icon) { return icon && icon->gameObject()->activeSelf(); }
}  // namespace

void ComboUI::Reset() {
  for (auto* icon : {&Icon_0, &Icon_1, &Icon_2})
    if (*icon) (*icon)->gameObject()->SetActive(false);
}

void ComboUI::AddCombo(int cType) {
  const char* sprite = nullptr;
  switch (cType) {
    case 1: sprite = kRedSprite; break;
    case 2: sprite = kBlueSprite; break;
    case 3: sprite = kGreenSprite; break;
    default: return;
  }
  for (auto* icon : {&Icon_0, &Icon_1, &Icon_2}) {
    // A missing icon also counts as not shown, hence the separate null test.
    if (!*icon || shown(*icon)) continue;
    (*icon)->gameObject()->SetActive(true);
    (*icon)->setSprite(eng::Resources::LoadSprite(sprite));
    return;
  }
}

int ComboUI::ShownCount() const {
  int n = 0;
  for (auto* icon : {&Icon_0, &Icon_1, &Icon_2})
    if (shown(*icon)) ++n;
  return n;
}

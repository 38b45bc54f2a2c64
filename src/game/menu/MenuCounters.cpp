/*
 * Fills the label on enable from the stored coin balance; with no label, root or data manager the
 * label's text is left as it was.
 */
#include "game/menu/MenuCounters.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"

void Text_Gold::OnEnable() {
  auto* label = gameObject()->GetComponent<eng::Label>();
  GameStart* root = GameStart::Instance();
  if (!label || !root || !root->localDataManager) return;
  label->setText(LocalizationDataManager::NumberToCommaNumber(root->localDataManager->GetCoin()));
}

/*
 * Reaches the managers through GameStart::Instance() afresh at every call and stores no manager
 * pointer, so callers can run before the root or one of its managers exists. The readers of coins,
 * levels, balance rows and texts start from the same root and answer 0, 1, null or nothing when a
 * step fails. The only state held here is ReportOnce's set of warnings already logged.
 */
#include "game/equipment/upgrade/UpgradeAccess.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/backend/UserDatasManager.h"

namespace upgrade_access {

namespace {
GameStart* root() { return GameStart::Instance(); }
}  // namespace

LocalDataManager* Local() { return root() ? root()->localDataManager.get() : nullptr; }
GameLocalDataManager* GameLocal() { return root() ? root()->gameLocalDataManager.get() : nullptr; }
GameBalanceManager* Balance() { return root() ? root()->gameBalanceManager.get() : nullptr; }
UserDatasManager* UserDatas() { return root() ? root()->userDatasManager.get() : nullptr; }

void PlayClick() {
  if (root() && root()->gameSoundManager) root()->gameSoundManager->PlayClick();
}

double Coins() { return Local() ? Local()->GetCoin() : 0; }

int Level(int stat) { return GameLocal() ? GameLocal()->GetUpgradeLevel(stat) : 1; }

// The pointer aims into the balance manager's own container, so it holds only until that container
// is refilled. With 5 rows, stats 0 to 4 are found, while -1 and 5 give null.
const GameBalanceData_Status* StatusRow(int stat) {
  GameBalanceManager* b = Balance();
  if (!b || stat < 0 || static_cast<size_t>(stat) >= b->outGameUpgradeStatus.size()) return nullptr;
  return &b->outGameUpgradeStatus[static_cast<size_t>(stat)];
}

std::optional<PData_LocalizationItem> Text(const std::string& key) {
  LocalizationDataManager* texts = root() ? root()->localizationDataManager.get() : nullptr;
  if (!texts) return std::nullopt;
  return texts->GetData(LocalizationDataManager::LanguageName(texts->language), key);
}

bool SetText(eng::Label* label, const std::string& key, const std::optional<std::string>& arg,
             const std::string& fontKey) {
  if (!label) return false;
  auto item = Text(key);
  if (!item) return false;
  std::string text = item->Localization_Data;
  if (arg) text = eng::text::ReplaceAll(text, "{0}", *arg);
  label->setText(text);
  // A font key that has no item leaves the label's font alone; the text is already written and the
  // answer is still true.
  auto fontItem = fontKey.empty() ? item : Text(fontKey);
  LocalizationDataManager* texts = root() ? root()->localizationDataManager.get() : nullptr;
  if (fontItem && texts) {
    label->setFontSize(fontItem->Localization_Size);
    const int i = fontItem->Localization_FontIndex;
    if (i >= 0 && static_cast<size_t>(i) < texts->fonts.size()) label->setFont(texts->fonts[static_cast<size_t>(i)]);
  }
  return true;
}

void ReportOnce(const std::string& tag, const std::string& what) {
  static std::set<std::string> reported;
  // The line break keeps pairs apart that would otherwise join alike, such as "a" with "bc" and
  // "ab" with "c".
  if (reported.insert(tag + "\n" + what).second) eng::LogWarning(tag, what);
}

}  // namespace upgrade_access

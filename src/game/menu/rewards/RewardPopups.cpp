/*
 * Fills in and hides the popups that announce a reward. Amounts come from the balance through the
 * rewards helpers or from the caller, and are written as bold grouped text. Nothing here changes
 * the player's coins or jewels. Hiding a mail popup can also start the next step through its
 * stored callback.
 */
#include "game/menu/rewards/RewardPopups.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/rewards/RewardCommon.h"

namespace {
// A missing object is skipped, which lets a panel do without one of its icons.
void setActive(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void setText(const eng::Ref<eng::Label>& l, const std::string& text) {
  if (l) l->setText(text);
}
}  // namespace

// ---- Main_RewardGold ----------------------------------------------------------------------------

void Main_RewardGold::Icons(bool gold) {
  setActive(Icon_FreeGold, gold);
  setActive(Icon_FreeCash, !gold);
}

// Truncation comes before doubling: 70 gold at a level sum of 9 and a ratio of 8 is 78.75, cut to
// 78 and doubled to 156, not 157.
double Main_RewardGold::VideoGold(bool* doubled) {
  const float g = static_cast<float>(rewards::BalanceNumber("movieAdsRewardGold", 0));
  const double a = rewards::ScaledGold(g);
  LocalDataManager* store = rewards::Store();
  const bool twice = store && store->CheckUsePeriodItem("period_item_001");
  if (doubled) *doubled = twice;
  // Console logging (on with the log switch).
  eng::LogInfo("rewards", "Complete_Video = " + rewards::Grouped(a) + " / " + (twice ? "2" : "1"));
  return twice ? a * 2 : a;
}

void Main_RewardGold::Show(GetType getType) {
  switch (getType) {
    case GetType::Free:
      Icons(true);
      setText(Text_RewardGold, rewards::Bold(rewards::BalanceNumber("freeRewardGold", 0)));
      break;
    case GetType::Video_Gold:
      Icons(true);
      setText(Text_RewardGold, rewards::Bold(VideoGold()));
      break;
    case GetType::Video_Cash:
      Icons(false);
      // The fraction is cut here, so the shown number does not depend on how the formatter rounds.
      setText(Text_RewardGold, rewards::Bold(std::trunc(rewards::BalanceNumber("movieAdsRewardCash", 0))));
      break;
    case GetType::Honey:
    case GetType::Offline: break;
  }
  gameObject()->SetActive(true);
}

void Main_RewardGold::Show(GetType getType, double count) {
  if (getType == GetType::Honey || getType == GetType::Offline) {
    Icons(true);
    setText(Text_RewardGold, rewards::Bold(count));
  }
  transform().SetAsLastSibling();
  gameObject()->SetActive(true);
}

void Main_RewardGold::Hide() {
  if (GameStart* root = GameStart::Instance(); root && root->gameSoundManager) root->gameSoundManager->PlayClick();
  gameObject()->SetActive(false);
}

// ---- Main_Mail_RewardGold -----------------------------------------------------------------------

void Main_Mail_RewardGold::SetGold(double g) { setText(Text_RewardGold, rewards::Bold(g)); }

// The popup is off before the callback runs, so a popup opened by it does not overlap this one.
void Main_Mail_RewardGold::Hide() {
  gameObject()->SetActive(false);
  Main* main = Main::Instance();
  UIPopUpManager* popups = main ? main->uiPopUpManager.get() : nullptr;
  if (popups) {
    // Closing the gold popup resets the jewel title too, since the cached jewel instance is looked
    // up whichever of the two is hidden.
    auto* jewel = dynamic_cast<Main_Mail_RewardGold*>(popups->Cached(UIPopUpManager::PopUpType::Main_Mail_RewardJewel));
    if (jewel) setText(jewel->Text_Title, rewards::LocalText("Mail_RewardGold_Text_Title"));
  }
  // The callback is moved out and the member emptied before the call. A callback that sets a new
  // afterHide on this popup keeps it, and hiding again does not repeat the old one.
  if (auto next = std::move(afterHide)) {
    afterHide = nullptr;
    next();
  }
}

// ---- Main_RewardBox -----------------------------------------------------------------------------

void Main_RewardBox::SetItem(const std::string& chestID) {
  // "Chest_100k" or "Chest_110k", k one digit among 4..8.
  char k = 0;
  // "Chest_1105" gives k = '5' and so shows "Chest_1005". An id of another form leaves k at 0,
  // which hides the pictures.
  if (chestID.size() == 10 && (chestID.compare(0, 9, "Chest_100") == 0 || chestID.compare(0, 9, "Chest_110") == 0) &&
      chestID[9] >= '4' && chestID[9] <= '8')
    k = chestID[9];
  const std::string shown = k ? std::string("Chest_100") + k : std::string();
  for (const auto& icon : IconChests)
    if (icon) icon->SetActive(k && icon->name() == shown);
}

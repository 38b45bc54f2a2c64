/*
 * Stores the gift mailbox as text in the local data store and derives the mail button's visibility
 * from it. SetGiftData writes and then calls CheckGiftButton, which reads the text back through
 * StoredGiftData, so the button follows what is stored rather than what was passed in.
 */
#include "game/backend/GiftManager.h"

#include "engine/json/Record.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/AccountLinks.h"
#include "game/menu/Main.h"

namespace {
LocalDataManager* Local() {
  GameStart* root = GameStart::Instance();
  return root ? root->localDataManager.get() : nullptr;
}
}  // namespace

void GiftManager::SetGiftData(const std::optional<Tovix::GiftData>& giftData) {
  // Without a local store nothing is written, but the button is still updated below.
  if (LocalDataManager* local = Local()) {
    if (giftData && !giftData->GiftItems.empty())
      local->SetData(kKey, eng::json::write(*giftData, eng::json::EnumStyle::Number));
    else local->SetData(kKey, kNoData);
  }
  CheckGiftButton();
}

std::optional<Tovix::GiftData> GiftManager::StoredGiftData() {
  LocalDataManager* local = Local();
  if (!local) return std::nullopt;
  auto text = local->GetData(kKey);
  if (!text || *text == kNoData) return std::nullopt;
  try {
    return eng::json::read<Tovix::GiftData>(*text);
  } catch (const eng::json::Error& e) {
    Seam<AccountLinks>().Report(ZarqErrorManager::ErrorTitle::SaveFileStore,
                                std::string("GiftManager / the stored gift data cannot be read: ") + e.what());
    return std::nullopt;
  }
}

bool GiftManager::CheckGiftButton() {
  bool show = false;
  if (auto gifts = StoredGiftData()) {
    // Gifts with zero coins and zero jewels do not count, so a mailbox holding only those hides
    // the button.
    for (const auto& g : gifts->GiftItems)
      if (g.Coin != 0 || g.Jewel != 0) show = true;
  }
  if (Main* m = Main::Instance(); m && m->Button_Mail) m->Button_Mail->SetActive(show);
  return show;
}

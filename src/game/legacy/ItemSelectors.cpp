/*
 * Drives item cells that show a price and mark or change the stored selection. On enable a cell
 * takes its id from its object name, looks up the balance record under the row's key and compares
 * the id with the stored one. A click writes that id to the same store, then has the start manager
 * run FirstSetting. The row decides between character and flag selection throughout.
 */
#include "game/legacy/ItemSelectors.h"

#include "engine/core/Log.h"
#include "engine/text/Number.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/match/GameStartManager.h"

// Doves and trees share the key prefix and the character selection, so their ids share one number
// range and storing a tree replaces a stored dove.
const ItemSelectorRow kItemDoveRow{"Item_Dove_", "Character_", "Character", false};
const ItemSelectorRow kItemTreeRow{"Item_Tree_", "Character_", "Character", false};
const ItemSelectorRow kItemSymbolRow{"Item_Symbol_", "Symbol_", "Symbol", true};

namespace {
constexpr int kDefaultCharacter = 100;
constexpr int kDefaultFlag = 200;
const eng::Color kLockedTint = eng::Color::FromBytes(100, 100, 100, 255);

std::optional<int> IdFromName(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string digits = name.substr(prefix.size());
  // At most nine digits keep std::stoi within a 32-bit int, so it cannot throw: Item_Dove_100
  // gives 100, while Item_Dove_ and Item_Dove_1a give nothing.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(digits);
}
}  // namespace

int ItemSelectorCell::Selected() const {
  GameStart* app = GameStart::Instance();
  LocalDataManager* store = app ? app->localDataManager.get() : nullptr;
  // Without a store the cell whose id equals this default shows as selected.
  if (!store) return row_.flag ? kDefaultFlag : kDefaultCharacter;
  return row_.flag ? store->SelectFlagItem() : store->SelectCharacterItem();
}

void ItemSelectorCell::Store(int selected) {
  GameStart* app = GameStart::Instance();
  LocalDataManager* store = app ? app->localDataManager.get() : nullptr;
  if (!store) return;
  if (row_.flag) store->PutOnFlagItem(selected);
  else store->PutOnCharacterItem(selected);
}

void ItemSelectorCell::Show(bool selected) {
  if (img) img->setColor(selected ? eng::Color::white() : kLockedTint);
  if (Checked) Checked->SetActive(selected);
  if (Locked) Locked->SetActive(!selected);
}

void ItemSelectorCell::OnEnable() {
  const std::string name = gameObject()->name();
  const std::optional<int> parsed = IdFromName(name, row_.namePrefix);
  // Cleared first so that a cell enabled again under a changed name or record cannot keep its old
  // price.
  costData.reset();
  if (parsed) {
    id = *parsed;
    GameStart* app = GameStart::Instance();
    BalanceDataManager* balance = app ? app->balanceDataManager.get() : nullptr;
    const std::optional<std::string> value =
        balance ? balance->GetData(row_.keyPrefix + std::to_string(id)) : std::nullopt;
    if (value) {
      try {
        const eng::json::Json j = eng::json::parse(*value);
        if (j.is_object() && j.contains(row_.member))
          costData = eng::json::read<ItemPriceRecord>(j[row_.member].dump());
      } catch (const eng::json::Error&) {
        costData.reset();
      }
    }
  }
  // A cell whose name carries no id or whose record is missing shows no price.
  if (Text_ItemBuyDiamond) Text_ItemBuyDiamond->setText(costData ? std::to_string(costData->BuyGold) + " X" : "");
  if (!costData && !reported_) {
    reported_ = true;
    eng::LogWarning("leftover", name + ": no price record (" + row_.keyPrefix +
                                    (parsed ? std::to_string(*parsed) : std::string("?")) + ")");
  }
  // The parsed test comes first because id keeps its earlier value when the name does not parse.
  Show(parsed && id == Selected());
}

void ItemSelectorCell::ClickItem() {
  GameStart* app = GameStart::Instance();
  if (app && app->gameSoundManager) app->gameSoundManager->PlayClick();
  // The click sound has already played by now, so a locked cell is heard but stores nothing.
  if (Locked && Locked->activeSelf()) return;
  Store(id);
  Show(true);
  GamePlay* root = GamePlay::Instance();
  if (root && root->gameStartManager) root->gameStartManager->FirstSetting();
}

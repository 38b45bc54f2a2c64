/*
 * Sells stored materials and parts for coins, either one stack from the information popup or whole
 * grades from a bulk popup. Main_MaterialInformation keeps the shown stack, Main_Sell asks the
 * question and calls back its SellItem. The bulk popups share one class, and a BulkSaleMember
 * entry supplies the category, price keys and commit function. TallyBulkSale computes both the
 * displayed figures and the entries that remain, so display and sale follow the same rules. Each
 * sale reads the store again, credits the coins, commits the remaining list and then redraws.
 */
#include "game/equipment/upgrade/SalePopups.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Number.h"
#include "game/app/BalanceValue.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/UserDatasManager.h"
#include "game/equipment/info/EquipCommon.h"
#include "game/equipment/info/EquipLayout.h"
#include "game/equipment/info/ItemModel.h"
#include "game/equipment/upgrade/Main_UpGrade_UserInfo.h"
#include "game/equipment/upgrade/UpgradeAccess.h"
#include "game/equipment/upgrade/UpgradeTabs.h"
#include "game/menu/UIPopUpManager.h"

using namespace equiplayout;
namespace ua = upgrade_access;
using eng::json::Json;

namespace {

using P = UIPopUpManager::PopUpType;
using O = std::optional<std::string>;

// Writes compact JSON. The replace handler substitutes invalid UTF-8 bytes, where the default
// handler would throw in the middle of a sale.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The stored list of a category as JSON entries; nothing when none is stored or it is not a list
// (reported once: nothing is sold from a list that cannot be read, so nothing of it is lost).
std::optional<Json> StoredEntries(REQ_UserDatas_DataType category) {
  LocalDataManager* local = ua::Local();
  auto text = local ? local->GetUserDatas(category) : std::nullopt;
  // No stored text counts as having nothing and is not reported; text that fails to parse or is
  // not an array is.
  if (!text || text->empty()) return std::nullopt;
  const std::string name = eng::json::enumName(category);
  try {
    Json j = eng::json::parse(*text);
    if (j.is_array()) return j;
  } catch (const eng::json::Error&) {
  }
  equipcommon::ReportOnce("the stored list " + name + " cannot be read; nothing of it is sold");
  return std::nullopt;
}

// Gives nothing for an entry that is not an object or does not decode, so one bad entry does not
// stop the reading of a list.
std::optional<ChestBox_ReturnItemData> MaterialOf(const Json& e) {
  if (!e.is_object()) return std::nullopt;
  ChestBox_ReturnItemData m;
  try {
    eng::json::fromJson(e, m);
  } catch (const eng::json::Error&) {
    return std::nullopt;
  }
  return m;
}

// Both sides of SellItem's comparison pass through this function, so differences in spacing or key
// order in the stored text do not matter.
std::string Written(const ChestBox_ReturnItemData& m) { return eng::json::write(m, eng::json::EnumStyle::Number); }

// Field i of a parts entry {"Datas": [texts]}, or nothing.
std::optional<std::string> PartsField(const Json& e, size_t i) {
  // Checks each step before indexing: object, "Datas" present, an array, long enough, and a text
  // at i. A number stored in place of a text therefore counts as missing.
  if (!e.is_object()) return std::nullopt;
  auto d = e.find("Datas");
  if (d == e.end() || !d->is_array() || i >= d->size() || !(*d)[i].is_string()) return std::nullopt;
  return (*d)[i].get<std::string>();
}

std::optional<int> PartsInt(const Json& e, size_t i) {
  auto t = PartsField(e, i);
  return t ? BalanceValue::ParseInt(*t) : std::nullopt;
}

// With a UserDatasManager the new list goes through its update call; only without one is it
// written directly to the local data.
void Commit(REQ_UserDatas_DataType category, const std::string& json,
            void (*send)(UserDatasManager&, const std::string&)) {
  if (UserDatasManager* sync = ua::UserDatas()) send(*sync, json);
  else if (LocalDataManager* local = ua::Local()) local->SetUserDatas(category, json);
}

// Every display that a sale changes: the inventory tab, the status summary and the page's goods.
void RedrawAfterSale(Main_UpGrade_Panel::TabType tab) {
  Main_UpGrade_Panel* page = UpGradePage();
  if (!page) return;
  if (tab == Main_UpGrade_Panel::TabType::Material) {
    // Materials have their own refresh call; the part tabs are reached through the common
    // InventoryTab type.
    if (page->main_Upgrade_Material) page->main_Upgrade_Material->SetMaterialItem();
  } else if (auto* t = dynamic_cast<InventoryTab*>(page->Tab(tab))) {
    t->SetDatas();
  }
  if (page->main_UpGrade_UserInfo) page->main_UpGrade_UserInfo->SetStats();
  page->SetGoods();
}

// These adapters give the four categories one signature for the member table. In
// Update_ResultChest the position of the argument selects the list: parts 1, 2 and 3 are the
// fourth, fifth and sixth, and the empty optionals stand for lists that are not passed.
void SendMaterial(UserDatasManager& s, const std::string& j) { s.Update_Material(j); }
void SendParts1(UserDatasManager& s, const std::string& j) { s.Update_ResultChest(O{}, O{}, O{}, j, O{}, O{}); }
void SendParts2(UserDatasManager& s, const std::string& j) { s.Update_ResultChest(O{}, O{}, O{}, O{}, j, O{}); }
void SendParts3(UserDatasManager& s, const std::string& j) { s.Update_ResultChest(O{}, O{}, O{}, O{}, O{}, j); }

}  // namespace

// ---- prices ---------------------------------------------------------------------------------------

namespace sale {

// The price is the third field of the balance row, so a row of [a, b, 30] gives 30. A price of 0
// is valid, which is why callers test the optional and not the number.
std::optional<double> UnitPrice(const std::string& key) {
  auto text = EquipmentReads::Current().Balance(key);
  auto row = text ? BalanceValue::ParseArray(*text) : std::nullopt;
  auto price = row && row->size() > 2 ? BalanceValue::ParseDouble((*row)[2]) : std::nullopt;
  // Written as a negated comparison so that NaN is rejected along with negative prices.
  if (price && !(*price >= 0)) price.reset();
  if (!price) equipcommon::ReportOnce("no sell price in field [2] of \"" + key + "\"; it cannot be sold");
  return price;
}

std::optional<int> JewelPrice() {
  auto text = EquipmentReads::Current().Balance(kJewelPriceKey);
  // Nine digits are the limit because 999999999 still fits in a 32-bit int while ten digits may
  // not. Signs, blanks and decimal points fail the digit test.
  const bool digits =
      text && !text->empty() && text->size() <= 9 && text->find_first_not_of("0123456789") == std::string::npos;
  if (!digits) {
    equipcommon::ReportOnce(std::string("\"") + kJewelPriceKey + "\" is not a whole number; no doubled sale");
    return std::nullopt;
  }
  return BalanceValue::ParseInt(*text);
}

}  // namespace sale

// ---- the material information popup --------------------------------------------------------------

void Main_MaterialInformation::Show() {
  equipcommon::PlayClick();
  UIPopUp::Show();
}

void Main_MaterialInformation::Hide() { UIPopUp::Hide(); }

// Keeps a copy of the stack and its position in the stored list. SellItem needs both, and without
// a position it sells nothing.
void Main_MaterialInformation::SetData(const ChestBox_ReturnItemData& item, std::optional<size_t> position) {
  itemData = item;
  storedIndex = position;
  eng::LogInfo("Equipment", "itemData.cType = " + std::to_string(itemData.cType));
  eng::LogInfo("Equipment", "itemData.grade = " + std::to_string(itemData.grade));
  eng::LogInfo("Equipment", "itemData.itemID = " + std::to_string(itemData.itemID));
  eng::LogInfo("Equipment", "itemData.count = " + eng::text::FormatRoundTrip(itemData.count));
  SetOn(GradeImages, false);
  if (ItemCounts) ItemCounts->setText(CommaNumber(itemData.count));
  // Grades count from 0 in the data and from 1 on screen.
  if (GradeText) GradeText->setText(std::to_string(itemData.grade + 1));
  if (Grade_Back_Images) Grade_Back_Images->setSprite(eng::Resources::LoadSprite("ChestBox/Grade_Back_4"));
  if (Icons) {
    if (itemData.cType == static_cast<int>(ChestMaterialType::Gold))
      Icons->setSprite(eng::Resources::LoadSprite("ResourcesImage/Gold_101"));
    else if (itemData.cType == static_cast<int>(ChestMaterialType::Material))
      Icons->setSprite(ItemSprite("ResourcesImage/", itemData.ImageName));
  }
  // A count that is not a number of at least 0 (a damaged store) is not sold either.
  auto unit = sale::UnitPrice("Material_" + std::to_string(itemData.itemID));
  priced_ = unit.has_value() && std::isfinite(itemData.count) && itemData.count >= 0;
  // For the whole stack: 12 pieces at 30 each show 360. Without a price the cost is 0, the label
  // shows a dash and the sell button is hidden.
  sellCost = priced_ ? itemData.count * *unit : 0;
  if (Text_SellGold) Text_SellGold->setText(priced_ ? CommaNumber(sellCost) : "-");
  SetOn(Button_Sell, priced_);
}

void Main_MaterialInformation::Click_Sell() {
  equipcommon::PlayClick();
  if (!priced_) return;
  // Only opens the question; the stack is sold when Main_Sell calls SellItem on this popup.
  if (UIPopUpManager* popups = equipcommon::Popups()) popups->Show(P::Main_Sell);
}

void Main_MaterialInformation::Click_Making() {
  // The making button has no function: materials are only sold.
}

void Main_MaterialInformation::SellItem() {
  LocalDataManager* local = ua::Local();
  if (!local) return;
  // Nothing stored (or nothing readable): nothing changes and this popup stays open.
  auto list = StoredEntries(REQ_UserDatas_DataType::Material);
  if (!list) return;
  // The stack shown must still be the stored entry at its position; every sale rebuilds the tab,
  // so the popup keeps its own copy and checks it here.
  const bool same = storedIndex && *storedIndex < list->size() && [&] {
    auto stored = MaterialOf((*list)[*storedIndex]);
    return stored && Written(*stored) == Written(itemData);
  }();
  auto unit = same ? sale::UnitPrice("Material_" + std::to_string(itemData.itemID)) : std::nullopt;
  // Closes without selling when the stack has changed or has no price, because the popup's figures
  // no longer hold.
  if (!same || !unit || !priced_) {
    if (!same) equipcommon::ReportOnce("the material stack shown is no longer stored as it was; nothing sold");
    Hide();
    return;
  }
  // The price as it reads now, for the whole stack.
  sellCost = itemData.count * *unit;
  // Removes the entry from the parsed copy only; the store changes with Commit below. The position
  // was checked against this same copy, so it is still in range.
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(*storedIndex));
  local->SetCoin(local->GetCoin() + sellCost);
  Commit(REQ_UserDatas_DataType::Material, Dump(*list),
         [](UserDatasManager& s, const std::string& j) { s.Update_ResultChest(j, O{}, O{}, O{}, O{}, O{}); });
  // Comes after the coins and the list are written, because the tab and the summary display stored
  // values.
  RedrawAfterSale(Main_UpGrade_Panel::TabType::Material);
  Hide();
}

void Main_MaterialInformation::BuildLayout(eng::GameObject* root) {
  eng::Ref<Main_MaterialInformation> self(this);
  // Wraps a member function as a button callback that first tests whether the popup is still
  // there.
  auto run = [self](void (Main_MaterialInformation::*fn)()) {
    return [self, fn] {
      if (self) (self.get()->*fn)();
    };
  };
  Text("Title", root, LocalText("Sell_Text_MaterialTitle"));
  Grade_Back_Images = Img("Grade_Back", root);
  Icons = Img("Icon", root);
  GradeImages = Img("GradeImage", root);
  GradeImages->gameObject()->SetActive(false);
  GradeText = Text("GradeText", root);
  ItemCounts = Text("ItemCount", root);
  Text_SellGold = Text("Text_SellGold", root);
  Button_Sell = Btn("Button_Sell", root, LocalText("Common_Text_Sell"), run(&Main_MaterialInformation::Click_Sell));
  Btn("Button_Making", root, LocalText("Sell_Text_Making"), run(&Main_MaterialInformation::Click_Making));
  Btn("Button_Close", root, LocalText("Common_Text_Close"), run(&Main_MaterialInformation::Hide));
}

// ---- the question -------------------------------------------------------------------------------

void Main_Sell::Show() { UIPopUp::Show(); }

void Main_Sell::Hide() {
  // Yes and No both close through here, so either answer plays the click once.
  equipcommon::PlayClick();
  UIPopUp::Hide();
}

// The stack to sell is held by the information popup, so this one fetches it from the popup cache
// and does nothing but close if it is not there. The sale runs before the question closes.
void Main_Sell::Click_Yes() {
  if (UIPopUpManager* popups = equipcommon::Popups())
    if (auto* info = dynamic_cast<Main_MaterialInformation*>(popups->Cached(P::Main_MaterialInformation)))
      info->SellItem();
  Hide();
}

void Main_Sell::Click_No() { Hide(); }

void Main_Sell::BuildLayout(eng::GameObject* root) {
  eng::Ref<Main_Sell> self(this);
  Text("Text", root, LocalText("Sell_Text_Question"));
  Btn("Button_Yes", root, LocalText("Common_Text_Yes"), [self] {
    if (self) self->Click_Yes();
  });
  Btn("Button_No", root, LocalText("Common_Text_No"), [self] {
    if (self) self->Click_No();
  });
}

// ---- the bulk sales ---------------------------------------------------------------------------

const std::array<BulkSaleMember, 4> kBulkSaleMembers{{
    {"Main_Sell_Select", static_cast<int>(P::Main_Sell_Select), REQ_UserDatas_DataType::Material, std::nullopt,
     "Material_", 10000, 100, &SendMaterial, Main_UpGrade_Panel::TabType::Material, "Sell_Text_SelectMaterial"},
    {"Main_Sell_Select_Parts1", static_cast<int>(P::Main_Sell_Select_Parts1), REQ_UserDatas_DataType::Parts_1,
     ItemKind::Parts1, "Parts1_", 400000, 10000, &SendParts1, Main_UpGrade_Panel::TabType::Parts_A,
     "Sell_Text_SelectParts1"},
    {"Main_Sell_Select_Parts2", static_cast<int>(P::Main_Sell_Select_Parts2), REQ_UserDatas_DataType::Parts_2,
     ItemKind::Parts2, "Parts2_", 500000, 10000, &SendParts2, Main_UpGrade_Panel::TabType::Parts_B,
     "Sell_Text_SelectParts2"},
    {"Main_Sell_Select_Parts3", static_cast<int>(P::Main_Sell_Select_Parts3), REQ_UserDatas_DataType::Parts_3,
     ItemKind::Parts3, "Parts3_", 600000, 10000, &SendParts3, Main_UpGrade_Panel::TabType::Parts_C,
     "Sell_Text_SelectParts3"},
}};

// Returns nullptr for an unknown name. The pointer leads into the constant table and stays valid
// for the whole run.
const BulkSaleMember* FindBulkSaleMember(const std::string& name) {
  for (const BulkSaleMember& m : kBulkSaleMembers)
    if (name == m.name) return &m;
  return nullptr;
}

// Splits the stored list into what is sold and what is kept without changing the store. An entry
// is sold only if it is readable, not equipped, and its grade is both ticked and priced;
// everything else goes to kept in its old order.
BulkTally TallyBulkSale(const BulkSaleMember& member, const std::array<bool, sale::kGrades>& ticked) {
  BulkTally t;
  // Prices are read for all grades, ticked or not, because the popup shows a value on each row.
  for (int g = 0; g < sale::kGrades; ++g) t.prices[g] = sale::UnitPrice(member.PriceKey(g));
  auto entries = StoredEntries(member.category);
  if (!entries) return t;
  t.stored = true;
  // Filled only for part categories; the comparison below dereferences it inside the same
  // condition.
  const std::optional<LocalData_SelectdSpinner> selection =
      member.parts ? std::optional(GetSelected(*member.parts)) : std::nullopt;
  for (const Json& e : *entries) {
    std::optional<int> grade;
    std::optional<double> units;
    if (member.parts) {
      // In a parts entry field 0 is the ID, field 1 the grade and field 2 the number of copies.
      grade = PartsInt(e, 1);
      // ID and grade must both match, so the same part in another grade can still be sold. Leaving
      // the loop here also keeps the equipped part's copies out of the displayed count.
      if (grade && PartsField(e, 0) == selection->ID && *grade == selection->grade) {
        t.kept.push_back(e);  // the equipped part is never sold
        continue;
      }
      if (auto copies = PartsInt(e, 2)) units = *copies;
    } else if (auto m = MaterialOf(e)) {
      grade = m->grade;
      if (std::isfinite(m->count) && m->count >= 0) units = m->count;
    }
    // A negative number of copies is treated like an unreadable one.
    if (units && *units < 0) units.reset();
    if (!grade || *grade < 0 || *grade >= sale::kGrades || !units) {
      // A readable grade outside the range is kept without a report; only a missing grade or
      // amount is reported. The entry's text is cut to 200 characters there.
      if (!grade || !units)
        equipcommon::ReportOnce(std::string(member.name) +
                                ": an entry that cannot be read stays: " + Dump(e).substr(0, 200));
      t.kept.push_back(e);
      continue;
    }
    const auto g = static_cast<size_t>(*grade);
    // Counted before the tick is looked at, so a row shows its amount while it is unticked.
    t.units[g] += *units;
    if (!ticked[g] || !t.prices[g]) t.kept.push_back(e);
  }
  // With grades 0 and 1 ticked, prices 10 and 25 and amounts 4 and 2, the total is 40 + 50 = 90.
  for (size_t g = 0; g < sale::kGrades; ++g)
    if (ticked[g] && t.prices[g]) t.total += *t.prices[g] * t.units[g];
  return t;
}

// The check marks themselves are the state: a grade is ticked while its image object is active. A
// missing image reads as not ticked.
std::array<bool, sale::kGrades> Main_Sell_Select::Ticked() const {
  std::array<bool, sale::kGrades> out{};
  for (size_t g = 0; g < sale::kGrades; ++g) out[g] = CheckImages[g] && CheckImages[g]->activeSelf();
  return out;
}

void Main_Sell_Select::Show() {
  UIPopUp::Show();
  // Ticks from an earlier opening are cleared before SetData, so the popup starts with a total of
  // 0.
  for (auto& check : CheckImages) SetOn(check, false);
  LocalDataManager* local = ua::Local();
  auto price = sale::JewelPrice();
  // An unreadable jewel price counts as not enough, so the NoCash label appears with a dash in it.
  const bool enough = price && local && local->GetJewel() >= *price;
  SetOn(JewelCount, enough);
  SetOn(JewelCount_NoCash, !enough);
  SetData();
}

// Runs on opening and after each tick, and takes the amounts from the store each time.
void Main_Sell_Select::SetData() {
  const BulkTally t = TallyBulkSale(member_, Ticked());
  for (size_t g = 0; g < sale::kGrades; ++g) {
    if (Counts[g]) Counts[g]->setText(eng::text::FormatRoundTrip(t.units[g]));
    if (SellGolds[g]) SellGolds[g]->setText(t.prices[g] ? CommaNumber(*t.prices[g] * t.units[g]) : "-");
  }
  if (AllSellGolds) AllSellGolds->setText(CommaNumber(t.total));
  auto price = sale::JewelPrice();
  const std::string jewels = price ? std::to_string(*price) : "-";
  if (JewelCount) JewelCount->setText(jewels);
  if (JewelCount_NoCash) JewelCount_NoCash->setText(jewels);
}

void Main_Sell_Select::Click_Check(int grade) {
  if (grade < 0 || grade >= sale::kGrades || !CheckImages[grade]) return;
  // A grade without a price cannot be ticked.
  if (!sale::UnitPrice(member_.PriceKey(grade))) return;
  // Flips the mark first, since SetData reads the ticks back from the images.
  CheckImages[grade]->SetActive(!CheckImages[grade]->activeSelf());
  SetData();
}

void Main_Sell_Select::Click_NomalSell() {
  if (!ua::Local()) return;
  // The tally is made anew at the click, so the sale works on the list as it is stored now, not on
  // the figures last drawn.
  const BulkTally t = TallyBulkSale(member_, Ticked());
  // With nothing ticked, or only grades worth 0, the popup stays open and nothing is sold.
  if (!(t.total > 0)) return;
  Complete(t, t.total, 0);
}

void Main_Sell_Select::Click_JewelSell() {
  LocalDataManager* local = ua::Local();
  auto price = sale::JewelPrice();
  // The price and the balance are read again here; the label chosen in Show does not decide
  // whether the sale may go on.
  if (!local || !price || local->GetJewel() < *price) return;
  const BulkTally t = TallyBulkSale(member_, Ticked());
  if (!(t.total > 0)) return;
  // Only the coins are doubled: a tally of 90 pays 180, and the same entries leave the list as in
  // a plain sale.
  Complete(t, 2 * t.total, *price);
}

// Both callers have checked that the local data exists, which this method relies on. A jewel count
// of 0 means a plain sale. The new list must be committed before the selection is checked, because
// that check reads the stored list again.
void Main_Sell_Select::Complete(const BulkTally& t, double coins, int jewels) {
  LocalDataManager* local = ua::Local();
  local->SetCoin(local->GetCoin() + coins);
  if (jewels) local->SetJewel(local->GetJewel() - jewels);
  Commit(member_.category, Dump(t.kept), member_.commit);
  // A selection that names no part still owned is cleared (the equipped one always stays).
  if (member_.parts) {
    const LocalData_SelectdSpinner s = GetSelected(*member_.parts);
    if (s.ID != "NoData") {
      bool owned = false;
      // An entry counts as the selected part only if ID and grade both match. An unreadable field
      // compares unequal and so does not count.
      if (auto entries = StoredEntries(member_.category))
        for (const Json& e : *entries) owned = owned || (PartsField(e, 0) == s.ID && PartsInt(e, 1) == s.grade);
      if (!owned) SetSelected(*member_.parts, LocalData_SelectdSpinner{"NoData", 0});
    }
  }
  RedrawAfterSale(member_.tab);
  Hide();
}

// Reads member_ for the title, so the popup needs its table entry before the layout is built. The
// loop gives each grade its own row, and its callback captures the grade by value.
void Main_Sell_Select::BuildLayout(eng::GameObject* root) {
  eng::Ref<Main_Sell_Select> self(this);
  Text("Title", root, LocalText(member_.titleKey));
  for (int g = 0; g < sale::kGrades; ++g) {
    const std::string n = std::to_string(g);
    eng::GameObject* row = Obj("Grade_" + n, root);
    Text("GradeText", row, std::to_string(g + 1));
    eng::GameObject* tick = Btn("Button_Check_" + n, row, "", [self, g] {
      if (self) self->Click_Check(g);
    });
    CheckImages[g] = Obj("Check_" + n, tick, false);
    Counts[g] = Text("Count_" + n, row);
    SellGolds[g] = Text("SellGold_" + n, row);
  }
  AllSellGolds = Text("AllSellGolds", root);
  Btn("Button_NomalSell", root, LocalText("Common_Text_Sell"), [self] {
    if (self) self->Click_NomalSell();
  });
  eng::GameObject* doubled = Btn("Button_JewelSell", root, LocalText("Sell_Text_Double"), [self] {
    if (self) self->Click_JewelSell();
  });
  // Both jewel labels sit on the doubling button; Show turns on one of them and turns off the
  // other.
  JewelCount = Text("JewelCount", doubled);
  JewelCount_NoCash = Text("JewelCount_NoCash", doubled);
  Btn("Button_Close", root, LocalText("Common_Text_Close"), [self] {
    if (self) self->Hide();
  });
}

// ---- templates ----------------------------------------------------------------------------------

namespace {

// A popup template: the object (inactive) with the component `make` adds and its layout.
template <class Make>
void RegisterPopup(const char* name, Make make) {
  // Makes a repeated registration harmless: the first template under a name stays.
  if (eng::Resources::Exists(name)) return;
  // The callback keeps the name as a pointer, so the text must outlive the registration, as
  // literals and table entries do.
  eng::Resources::Register(name, [name, make](eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create(name, parent);
    // Switched off before the components are added, so the popup is not active while its layout is
    // still being built.
    g->SetActive(false);
    g->AddComponent<eng::RectTransform>();
    make(g)->BuildLayout(g);
    return g;
  });
}

}  // namespace

// The bulk popups take their names from the table, so a new table entry gets a template without a
// change here.
void RegisterSalePopupTemplates() {
  RegisterPopup("Main_MaterialInformation",
                [](eng::GameObject* g) { return g->AddComponent<Main_MaterialInformation>(); });
  RegisterPopup("Main_Sell", [](eng::GameObject* g) { return g->AddComponent<Main_Sell>(); });
  for (const BulkSaleMember& m : kBulkSaleMembers) {
    // Points at the table element, which lives as long as the program, so the callback can use it
    // long after this loop has ended.
    const BulkSaleMember* member = &m;
    RegisterPopup(m.name, [member](eng::GameObject* g) { return g->AddComponent<Main_Sell_Select>(*member); });
  }
}

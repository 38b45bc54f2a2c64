#pragma once
// The sale popups of the upgrade page:
//
//   Main_MaterialInformation (18)  one stack of the material tab (a material or a gold entry):
//                                  count, grade, icon and the price of the whole stack, with the
//                                  sell button that asks Main_Sell (19) first
//   Main_Sell (19)                 the yes/no question; Yes sells the stack shown in 18
//   Main_Sell_Select (72),         every stack of the ticked grades of one inventory, for coins or,
//   Main_Sell_Select_Parts1..3     for a fixed jewel price, for twice the coins; one class, told
//   (79 to 81)                     apart by its member entry (kBulkSaleMembers)
//
// Prices are read from the balance set at every fill and again at the sale: a material's own
// "Material_" + id record prices it alone, one record per grade prices a whole grade in bulk. A
// price that cannot be read is shown as "-" and its stack or grade cannot be sold (reported once
// per run). Each sale stores the shortened list and the coins (and jewels), sends them with the
// user-data synchroniser, redraws the inventory tab, the status summary and the page's goods, and
// closes its popup. The equipped part is never sold, and a bulk sale keeps every entry whose grade
// is outside 0 to 6 (or that cannot be read).
#include <array>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/json/Record.h"
#include "engine/ui/Widgets.h"
#include "game/equipment/info/InventoryCells.h"
#include "game/equipment/upgrade/Main_UpGrade_Panel.h"
#include "game/types/ChestBoxRecords.h"
#include "game/types/UIPopUp.h"
#include "protocol/ItemKinds.h"
#include "protocol/ProtocolRecords.h"

class UserDatasManager;

namespace sale {
inline constexpr int kGrades = 7;
inline constexpr const char* kJewelPriceKey = "ItemSell_x2_Crystal";
// Field [2] of the balance array under `key`, or nothing when it cannot be read.
std::optional<double> UnitPrice(const std::string& key);
// The doubled sale's jewel price: plain decimal digits, or nothing.
std::optional<int> JewelPrice();
}  // namespace sale

class Main_MaterialInformation : public UIPopUp, public MaterialInformationFace {
 public:
  int index = 0;  // not read here
  eng::Ref<eng::Label> ItemCounts;
  eng::Ref<eng::Image> GradeImages;
  eng::Ref<eng::Image> Icons;
  eng::Ref<eng::Image> Grade_Back_Images;
  eng::Ref<eng::Label> Text_SellGold;
  eng::Ref<eng::Label> GradeText;
  eng::Ref<eng::GameObject> Button_Sell;
  int itemCount = 5;  // not read here
  double sellCost = 0;
  // A copy of the entry shown and its position in the stored list (none: not known).
  ChestBox_ReturnItemData itemData;
  std::optional<size_t> storedIndex;

  const char* PopUpClass() const override { return "Main_MaterialInformation"; }
  void Show() override;
  void Hide() override;
  // Fills the popup for the entry; the position finds it again in the stored list at the sale.
  void SetData(const ChestBox_ReturnItemData& item, std::optional<size_t> position) override;
  void Click_Sell();
  void Click_Making();
  void SellItem();

  // Whether the stack shown has a price (the sell button shows only then).
  bool Priced() const { return priced_; }
  void BuildLayout(eng::GameObject* root);

 private:
  bool priced_ = false;
};

class Main_Sell : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_Sell"; }
  void Show() override;
  void Hide() override;
  void Click_Yes();
  void Click_No();
  void BuildLayout(eng::GameObject* root);
};

// What tells the four bulk-sale popups apart.
struct BulkSaleMember {
  const char* name;  // the popup class and template
  int popUpType;     // 72, 79, 80, 81
  REQ_UserDatas_DataType category;
  std::optional<ItemKind> parts;  // the parts kind (its units are copies, its selection is kept)
  const char* pricePrefix;        // price key of grade g: prefix + (priceBase + g x priceStep)
  int priceBase;
  int priceStep;
  // Sends the kept list (Update_Material, or Update_ResultChest with the kind's argument).
  void (*commit)(UserDatasManager& sync, const std::string& json);
  Main_UpGrade_Panel::TabType tab;
  const char* titleKey;

  std::string PriceKey(int grade) const { return pricePrefix + std::to_string(priceBase + grade * priceStep); }
};

extern const std::array<BulkSaleMember, 4> kBulkSaleMembers;
const BulkSaleMember* FindBulkSaleMember(const std::string& name);

// The tally of one inventory for a set of ticked grades (over the stored list, never the labels).
struct BulkTally {
  std::array<double, sale::kGrades> units{};
  std::array<std::optional<double>, sale::kGrades> prices;
  double total = 0;                                 // over the ticked grades that have a price
  eng::json::Json kept = eng::json::Json::array();  // the stored entries that stay, in stored order
  bool stored = false;                              // whether a list is stored at all
};
BulkTally TallyBulkSale(const BulkSaleMember& member, const std::array<bool, sale::kGrades>& ticked);

class Main_Sell_Select : public UIPopUp {
 public:
  std::array<eng::Ref<eng::GameObject>, sale::kGrades> CheckImages;
  std::array<eng::Ref<eng::Label>, sale::kGrades> Counts;
  std::array<eng::Ref<eng::Label>, sale::kGrades> SellGolds;
  eng::Ref<eng::Label> AllSellGolds;
  eng::Ref<eng::Label> JewelCount;
  eng::Ref<eng::Label> JewelCount_NoCash;

  explicit Main_Sell_Select(const BulkSaleMember& member) : member_(member) {}
  const BulkSaleMember& member() const { return member_; }
  const char* PopUpClass() const override { return member_.name; }
  void Show() override;
  void SetData();
  void Click_Check(int grade);
  void Click_Check_0() { Click_Check(0); }
  void Click_Check_1() { Click_Check(1); }
  void Click_Check_2() { Click_Check(2); }
  void Click_Check_3() { Click_Check(3); }
  void Click_Check_4() { Click_Check(4); }
  void Click_Check_5() { Click_Check(5); }
  void Click_Check_6() { Click_Check(6); }
  void Click_NomalSell();
  void Click_JewelSell();

  // The ticks as the tick marks show them.
  std::array<bool, sale::kGrades> Ticked() const;
  void BuildLayout(eng::GameObject* root);

 private:
  // Pays `coins` and takes `jewels`, commits the kept list and redraws; the popup closes.
  void Complete(const BulkTally& tally, double coins, int jewels);
  const BulkSaleMember& member_;
};

// Registers the six popup templates in the popup pool, once per process.
void RegisterSalePopupTemplates();

#pragma once
// The spinner purchase popup (popup type 47): one spinner record with its name, icon, level and
// stats, and a price in jewels or gold. Buying merges the record into the stored spinner list (one
// more copy of an entry of the same id and grade, else a new entry), sorts and commits it. The
// currency is the sign that is shown: the jewel sign alone is jewels, the gold sign alone gold,
// both or neither sells nothing. Its level-up raises a stored spinner with copies and gold; its
// rank-up opens the spinner rank-up popup.
//
// The Spinner tab's two fixed offers (Main_Shop_Panel_Spinner) open it with a jewel price from
// "Shop_Spinner".
#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/equipment/info/ItemModel.h"
#include "game/types/UIPopUp.h"

class Main_SpinnerBuy : public UIPopUp {
 public:
  static constexpr int kStatLines = 10;

  eng::Ref<eng::Label> Lv;
  eng::Ref<eng::Image> GradeImage;
  eng::Ref<eng::Image> Icon;
  eng::Ref<eng::Image> Grade_Back_Image;
  ItemRecord itemData;
  eng::Ref<eng::GameObject> Button_LvUp;
  eng::Ref<eng::GameObject> Button_LvUp_No;
  eng::Ref<eng::GameObject> Button_LvUp_Max;
  std::array<eng::Ref<eng::Label>, kStatLines> Status_Normal_Texts;
  eng::Ref<eng::Label> Text_LvUp_Gold;
  eng::Ref<eng::Label> Text_LvUp_Gold_B;
  eng::Ref<eng::Label> Text_LvUp_NoGold;
  eng::Ref<eng::GameObject> RankUpInformation;
  eng::Ref<eng::GameObject> RankUpFail;
  eng::Ref<eng::Label> Text_Cash;
  eng::Ref<eng::Label> Text_NoCash;
  double needJewel = 0;
  eng::Ref<eng::GameObject> Image_Cash;
  eng::Ref<eng::GameObject> Image_Gold;
  eng::Ref<eng::Label> RockName;

  const char* PopUpClass() const override { return "Main_SpinnerBuy"; }
  void SetDatas(const ItemRecord& item);
  // The price of skin `id` from "SkinBuyPrice" and "SkinBuyType".
  void SetCost(int id);
  // Click cue, then off.
  void Hide() override;
  void Click_Buy();
  void Click_LvUp();
  void Click_RankUp();
  void Click_RankNo();
  void Show_RankFail();

  // The level-up state of a record: 0 copies short, 1 gold short, 2 ready, 3 the cap (also past
  // the count table and at an unknown grade).
  int IsBuyOK(const ItemRecord& r) const;
  double NeedGoldLvUp(const ItemRecord& r) const;
  int NeedCountLvUp(const ItemRecord& r) const;
  int IsRankUp() const;
  void SetButtons();

  static constexpr const char* kTemplate = "Main_SpinnerBuy";
  static void RegisterTemplate();
};

class Main_Shop_Panel_Spinner : public eng::Component {
 public:
  void Click_Spinner_165() { Offer(64, "82065", "Shop_Item_Icon_165"); }
  void Click_Spinner_166() { Offer(65, "82066", "Shop_Item_Icon_166"); }

 private:
  void Offer(size_t priceIndex, const char* number, const char* image);
};

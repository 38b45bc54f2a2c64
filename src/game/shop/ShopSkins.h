#pragma once
// The skin list of the Spinner tab: fifteen skins (80000 to 80014) in five rows of three on a
// recycling list. Each entry shows one look: owned (any stored spinner of that id), buyable (price
// in jewels or gold) or locked below its opening level. Every look has the information button;
// only the buyable look has the buy button, which opens the spinner purchase popup.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/equipment/info/ItemModel.h"

struct ScrollItem_ShopSkin {
  int SkinID_0 = -1, SkinID_1 = -1, SkinID_2 = -1;
};

class Item_Shop_Skin_ChildItem : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Item_Mine;
  eng::Ref<eng::Image> Item_Mine_Icon;
  eng::Ref<eng::GameObject> Item_MightBuy;
  eng::Ref<eng::Image> Item_MightBuy_Icon;
  eng::Ref<eng::Label> Item_MightBuy_Cost;
  eng::Ref<eng::GameObject> Item_MightBuy_Cash;
  eng::Ref<eng::GameObject> Item_MightBuy_Gold;
  eng::Ref<eng::GameObject> Item_LowLevel;
  eng::Ref<eng::Image> Item_LowLevel_Icon;
  eng::Ref<eng::Label> Item_LowLevel_SkinOpenLv;
  eng::Ref<eng::Label> Item_LowLevel_Cost;
  eng::Ref<eng::GameObject> Item_LowLevel_Cash;
  eng::Ref<eng::GameObject> Item_LowLevel_Gold;

  // Draws the entry of a skin id (-1: an empty entry).
  void CheckView(int id);
};

class Item_Shop_Skin : public eng::ScrollCell {
 public:
  int SkinID_0 = -1, SkinID_1 = -1, SkinID_2 = -1;
  std::array<eng::Ref<Item_Shop_Skin_ChildItem>, 3> ItemGOs;

  void RefreshCellView() override { SetItem(); }
  void SetItem();
  void Click_Item_Info(int k);
  void Click_Item_Buy(int k);

  static constexpr const char* kTemplate = "Item_Shop_Skin";
  static void RegisterTemplate();
};

class Main_Shop_Skin : public eng::Component {
 public:
  class ScrollView_UpGrade_Delegate : public eng::ScrollListDelegate {
   public:
    int GetNumberOfCells(eng::ScrollList& list) override;
    float GetCellViewSize(eng::ScrollList& list, int dataIndex) override { return 267; }
    eng::ScrollCell* GetCellView(eng::ScrollList& list, int dataIndex, int cellIndex) override;
  };

  eng::Prefab cellViewPrefab;
  std::vector<ScrollItem_ShopSkin> scrollList;
  eng::Ref<eng::ScrollList> ScrollView;
  std::unique_ptr<ScrollView_UpGrade_Delegate> scrollView_Delegate;
  int StartSkinID = 80000;
  int EndSkinID = 80014;

  void Awake() override;
  void Start() override;
  void Show();
  void Hide();
  void SetShopItem();
  void AddSkin(int aSkin, int bSkin, int cSkin);
  void SetBuyItem();
  void SetSelectItem();
  void DataRefresh() {}
};

// The record the skin's popups show: "Spinner_<id>", grade "0", one copy, level 1, and the name
// key and image of the skin's balance row (elements 4 and 3).
ItemRecord SkinRecord(int skinId);

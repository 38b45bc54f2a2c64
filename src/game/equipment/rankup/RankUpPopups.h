#pragma once
// The rank-up popups (Main_SpinnerRankUp, Main_AuraRankUp, Main_Parts_1_RankUp,
// Main_Parts_2_RankUp): the main item with its level, copies, grade and the rank-up cost, the list
// of same-grade items at level 6 or more that may be sacrificed (one candidate cell a row; the
// first is picked when the list is built, a tap picks another), the chance of the pair, and the
// confirm button.
//
// The confirm reads the stored list again and checks the main entry (gate 3) and the sacrifice
// (same grade, level 6 or more, another id, still stored) before anything is paid; otherwise it
// rebuilds the candidates and changes nothing. A pair without a chance entry is refused before
// paying. Then it pays, draws once from the game's generator, resets both levels, adds the
// next-grade item on success (equipped), commits the list, redraws the information popup and the
// tab, plays the popup's animation and, on success, the menu effect, and closes 0.3 s later (after
// a failure showing the information popup's failure notice).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"
#include "game/equipment/info/InformationPopups.h"
#include "game/equipment/info/ItemModel.h"
#include "game/types/UIPopUp.h"

// One row of the candidate list.
struct ScrollItem_SpinnerRankUp {
  ItemRecord userDatas_CharacterA;
};

class RankUpPopup : public UIPopUp, public RankUpPopupFace {
 public:
  static constexpr float kRowHeight = 142;
  static constexpr double kCloseSeconds = 0.3;

  eng::Ref<eng::GameObject> Item;
  eng::Ref<eng::Label> ItemCount;
  eng::Ref<eng::Label> Lv;
  eng::Ref<eng::Label> LvMax;
  eng::Ref<eng::Image> GradeImage;
  eng::Ref<eng::Image> Icon;
  eng::Ref<eng::Image> Grade_Back_Image;
  eng::Ref<eng::Label> GradeText;  // parts
  eng::Ref<eng::Slider> slider;
  ItemRecord itemData;
  ItemRecord itemData_Sacrifice;
  eng::Ref<eng::Image> rankUpIconImage;
  eng::Ref<eng::Label> rankUpCostText;
  eng::Ref<eng::Label> Text_Per;
  int SelectCharacterIndex = 0;
  eng::Prefab cellViewPrefab;
  std::vector<ScrollItem_SpinnerRankUp> scrollList;
  eng::Ref<eng::ScrollList> ScrollView;
  eng::Ref<eng::Animator> RankUpAnim;

  ItemKind kind() const { return kind_; }

  void SetDatas(const ItemRecord& item) override;
  void SetItemList();
  void SetSpinnerImage(const std::string& spinnerImg);
  void Click_RankUp();
  void SetSelectItem();
  void Hide() override;
  int IsRankUp() const;
  int IsBuyOK(const ItemRecord& r) const;

  void OnEnable() override;
  void Start() override;
  // Whether the list view's delegate is installed (from before the first frame update on).
  bool DelegateInstalled() const { return scrollView_Delegate != nullptr; }

  void BuildLayout(eng::GameObject* root);

 protected:
  RankUpPopup(ItemKind kind, const char* cellTemplate) : kind_(kind), cellTemplate_(cellTemplate) {}

 private:
  class Delegate;
  ItemKind kind_;
  const char* cellTemplate_;
  std::unique_ptr<eng::ScrollListDelegate> scrollView_Delegate;
  bool enabledOnce_ = false;
};

class Main_SpinnerRankUp : public RankUpPopup {
 public:
  Main_SpinnerRankUp() : RankUpPopup(ItemKind::Spinner, "Item_Spinner_RankUp") {}
  const char* PopUpClass() const override { return "Main_SpinnerRankUp"; }
};
class Main_AuraRankUp : public RankUpPopup {
 public:
  Main_AuraRankUp() : RankUpPopup(ItemKind::Aura, "Item_Aura_RankUp") {}
  const char* PopUpClass() const override { return "Main_AuraRankUp"; }
};
class Main_Parts_1_RankUp : public RankUpPopup {
 public:
  Main_Parts_1_RankUp() : RankUpPopup(ItemKind::Parts1, "Item_Parts1_RankUp") {}
  const char* PopUpClass() const override { return "Main_Parts_1_RankUp"; }
};
class Main_Parts_2_RankUp : public RankUpPopup {
 public:
  Main_Parts_2_RankUp() : RankUpPopup(ItemKind::Parts2, "Item_Parts2_RankUp") {}
  const char* PopUpClass() const override { return "Main_Parts_2_RankUp"; }
};

// A candidate row: one slot; the row equal to the popup's pick becomes the sacrifice when drawn.
class RankUpCandidateCell : public eng::ScrollCell {
 public:
  int index = -1;
  eng::Ref<eng::GameObject> Items;
  eng::Ref<eng::Label> ItemCounts;
  eng::Ref<eng::Label> Lv;
  eng::Ref<eng::Label> GradeTexts;  // parts
  eng::Ref<eng::Image> GradeImages;
  eng::Ref<eng::Image> Icons;
  eng::Ref<eng::Image> Grade_Back_Images;
  eng::Ref<eng::GameObject> Selected;
  eng::Ref<eng::Slider> sliders;
  eng::Ref<eng::Image> SliderImages;
  eng::Ref<eng::Label> LvMaxs;

  void SetItem();
  void Click_Spinner_0();
  void RefreshCellView() override { SetItem(); }
  void BuildLayout(eng::GameObject* root);

 protected:
  RankUpCandidateCell(ItemKind kind, const char* holder) : kind_(kind), holder_(holder) {}

 private:
  RankUpPopup* Popup() const;
  ItemKind kind_;
  const char* holder_;
};

class Item_Spinner_RankUp : public RankUpCandidateCell {
 public:
  Item_Spinner_RankUp() : RankUpCandidateCell(ItemKind::Spinner, "Item_Spinner_RankUp") {}
};
class Item_Aura_RankUp : public RankUpCandidateCell {
 public:
  Item_Aura_RankUp() : RankUpCandidateCell(ItemKind::Aura, "Item_Aura_RankUp") {}
};
class Item_Parts1_RankUp : public RankUpCandidateCell {
 public:
  Item_Parts1_RankUp() : RankUpCandidateCell(ItemKind::Parts1, "Item_Parts1_RankUp") {}
};
class Item_Parts2_RankUp : public RankUpCandidateCell {
 public:
  Item_Parts2_RankUp() : RankUpCandidateCell(ItemKind::Parts2, "Item_Parts2_RankUp") {}
};

// Registers the four popups' and the four candidate cells' templates, once per process.
void RegisterRankUpTemplates();

#pragma once
// The information popups of owned items: one aura or part (Main_AuraInformation,
// Main_Parts_1_Information to Main_Parts_3_Information) with its level, copies, grade, art, ten
// stat lines and their next-level gains, the level-up control and the rank-up area; and one
// spinner (Main_SpinnerInformation), view only, with its name, lock tint and the rank-up button.
//
// An opener shows the popup through the popup manager and then calls SetDatas with the record of
// the item; the popup keeps its copy of the record while hidden and redraws at every SetDatas.
// The level-up (Click_LvUp) finds the item's stored entry by id and grade and checks it before it
// pays, so a record gone from the store or changed meanwhile costs nothing.
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Widgets.h"
#include "game/equipment/info/ItemModel.h"
#include "game/types/UIPopUp.h"

// What an information popup's rank-up opens: the rank-up popup of the kind, filled for one item.
class RankUpPopupFace {
 public:
  virtual ~RankUpPopupFace() = default;
  virtual void SetDatas(const ItemRecord& item) = 0;
};

class ItemInformationPopup : public UIPopUp {
 public:
  static constexpr int kStatLines = 10;

  eng::Ref<eng::GameObject> Item;
  eng::Ref<eng::Label> ItemCount;
  eng::Ref<eng::Label> Lv;
  eng::Ref<eng::Label> LvMax;
  eng::Ref<eng::Image> GradeImage;
  eng::Ref<eng::Image> Icon;
  eng::Ref<eng::Image> Grade_Back_Image;
  eng::Ref<eng::Label> GradeText;  // parts only
  eng::Ref<eng::Slider> slider;
  ItemRecord itemData;
  eng::Ref<eng::GameObject> fx_SpinnerLvUp;
  eng::Ref<eng::GameObject> Button_LvUp;
  eng::Ref<eng::GameObject> Button_LvUp_No;
  eng::Ref<eng::GameObject> Button_LvUp_Max;
  std::array<eng::Ref<eng::Label>, kStatLines> Status_Normal_Texts;
  std::array<eng::Ref<eng::Label>, kStatLines> Status_Up_Texts;
  eng::Ref<eng::Label> Text_LvUp_Gold;
  eng::Ref<eng::Label> Text_LvUp_Gold_B;
  eng::Ref<eng::Label> Text_LvUp_NoGold;
  eng::Ref<eng::GameObject> RankUpInformation;
  eng::Ref<eng::GameObject> RankUpFail;
  eng::Ref<eng::GameObject> Button_RankUp;
  eng::Ref<eng::GameObject> Button_RankNo;
  eng::Ref<eng::GameObject> Button_RankMax;
  eng::Ref<eng::Label> Text_RankUp_Gold;
  eng::Ref<eng::Label> Text_RankUp_Gold_B;
  eng::Ref<eng::Label> Text_RankUp_NoGold;
  eng::Subscription ShowEffectTimer;

  ItemKind kind() const { return kind_; }

  virtual void SetDatas(const ItemRecord& item);
  void SetButtons();
  void Click_LvUp();
  void ShowEffect();
  void Click_RankUp();
  void Click_RankNo();
  void Show_RankFail();
  void Hide() override;

  // The member's rule copies (the level-up rule and the gate of ItemRules.h).
  int IsBuyOK(const ItemRecord& r) const;
  int IsRankUp() const;

  // Builds the popup's layout on `root` (used by the templates and by tests).
  void BuildLayout(eng::GameObject* root);

 protected:
  explicit ItemInformationPopup(ItemKind kind) : kind_(kind) {}
  void SetPlusStats_Spinner(bool gains);
  void SetCount();
  void RefreshTab();

 private:
  ItemKind kind_;
};

class Main_AuraInformation : public ItemInformationPopup {
 public:
  Main_AuraInformation() : ItemInformationPopup(ItemKind::Aura) {}
  const char* PopUpClass() const override { return "Main_AuraInformation"; }
};
class Main_Parts_1_Information : public ItemInformationPopup {
 public:
  Main_Parts_1_Information() : ItemInformationPopup(ItemKind::Parts1) {}
  const char* PopUpClass() const override { return "Main_Parts_1_Information"; }
};
class Main_Parts_2_Information : public ItemInformationPopup {
 public:
  Main_Parts_2_Information() : ItemInformationPopup(ItemKind::Parts2) {}
  const char* PopUpClass() const override { return "Main_Parts_2_Information"; }
};
class Main_Parts_3_Information : public ItemInformationPopup {
 public:
  Main_Parts_3_Information() : ItemInformationPopup(ItemKind::Parts3) {}
  const char* PopUpClass() const override { return "Main_Parts_3_Information"; }
};

// The spinner popup: name, level, grade badge and plate, art (black while the player's level does
// not yet open the skin), stat lines without gains, and the rank-up button. Its level-up controls,
// copies text and bar are not shown.
class Main_SpinnerInformation : public ItemInformationPopup {
 public:
  Main_SpinnerInformation() : ItemInformationPopup(ItemKind::Spinner) {}
  const char* PopUpClass() const override { return "Main_SpinnerInformation"; }
  eng::Ref<eng::Label> RockName;
  void SetDatas(const ItemRecord& item) override;
};

// The popup manager's type and the popup class of each kind's information popup.
int InformationPopUpType(ItemKind kind);
// The rank-up popup type a kind's information popup opens (21, 70, 77, 78); 0 for parts 3.
int RankUpPopUpType(ItemKind kind);

// Registers the five popup templates (by their class names) once per process.
void RegisterInformationPopupTemplates();

#pragma once
// The character carousel (`Main.main_Character_Panel`), opened by the main page's
// `Button_Character`: a row of character items named "CharacterItem_" + the character id.
// Selecting one sends "in" to its item's state machine and "out" to every other, and shows its
// base statistics, price and comment from the balance and localisation sets. A character without
// balance records shows nothing. Buying and upgrading do nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

// An item's look: "in" shows its selection mark, "out" hides it. The last event is kept.
class CharacterItemFsm : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Selected;
  std::string state;  // "", "in" or "out"
  void SendEvent(const std::string& event);
};

class CharacterItem : public eng::Component {
 public:
  static constexpr const char* kPrefix = "CharacterItem_";
  int idx = 0;
  eng::Ref<eng::Label> Text_Name;
  eng::Ref<CharacterItemFsm> characterFsm;
  void OnEnable() override;
  void OnClick();
  // The id of an item's object name (the integer after "CharacterItem_"; 0 when there is none).
  static int IdOf(const std::string& objectName);
};

class CharacterBalanceDataManager;

class Main_Character_Panel : public eng::Component {
 public:
  // The balance records; the battle root's reader when it has one.
  eng::Ref<CharacterBalanceDataManager> characterBalance;
  eng::Ref<eng::GameObject> ScrollContent;
  eng::Ref<eng::Label> Var_Attack, Var_Stemina, Var_MoveSpeed, Var_Life, Var_Defence;
  eng::Ref<eng::Label> Text_Comment;
  eng::Ref<eng::GameObject> StatusImage;
  eng::Ref<eng::GameObject> StatusImg_10000, StatusImg_10100, StatusImg_10200;
  eng::Ref<eng::GameObject> BuyButton, UpgradeButton;
  eng::Ref<eng::Label> Var_Gold;
  int selectedIdx = 0;

  void Show();
  void Hide();
  void SelectCharacter(int idx);
  void SetInfo();
  void Buy() {}
  void Upgrage() {}
  bool IsOpen() const { return gameObject() && gameObject()->activeSelf(); }
};

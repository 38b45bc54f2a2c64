#pragma once
// The shop page, the first page of the bottom bar: the jewel and coin balances and four tabs.
// Normal holds the nine chest offers, the nickname change, the stat reset and the free-gold block;
// Spinner the skin list and two spinner offers; Etc the period tickets; Crystal the jewel packs.
// Every opening lands on Normal. The page keeps no state of its own but the green chest ask that
// waits for the backend's reply.
//
// Green chests: the backend counts them per day. The page asks only when the jewels cover the
// price and holds those jewels until the reply comes (no other purchase of the shop runs
// meanwhile); a granted reply pays, opens the chests and stores the counts, so every purchase the
// backend counts is paid and given.
//
// The free-gold block (`main_FreeGold`) comes with the rewarded videos: its part puts a component
// derived from FreeGoldBlock on the object `FreeGoldSlot` of the Normal tab and sets the field.
#include <array>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/menu/MenuPage.h"
#include "protocol/DefineType.h"

class Main_Shop_BuyJewel;
class Main_Shop_Ticket;
class Main_Shop_Skin;

// The free gold and rewarded-video block on the Normal tab; this base does nothing.
class FreeGoldBlock : public eng::Component {
 public:
  virtual void Show() {}
  virtual void Hide() {}
  virtual void Click_Button_Free() {}
  virtual void Click_Button_Video() {}
  virtual void Click_Button_Video_Cash() {}
};

class Main_Shop_Panel : public MenuPage {
 public:
  // The nine chest offers, in the order of their records "Shop_Chest_1" to "Shop_Chest_9".
  enum class Offer {
    Green1,
    Green2,
    Green3,
    Advanced,
    Premium,
    Legendary,
    Character_Advanced,
    Character_Premium,
    Character_Legendary
  };
  static constexpr int kOfferCount = 9;
  struct OfferInfo {
    Offer offer;
    const char* click;   // the handler's name, logged
    const char* record;  // "Shop_Chest_k"
    int popUpType;       // the confirm popup
    int chestId;
    const char* event;  // analytics
    int useType;        // the backend's green use type, -1 for the others
  };
  static const OfferInfo& Info(Offer offer);

  eng::Ref<eng::GameObject> Select;
  eng::Ref<eng::GameObject> NoneSelect;
  eng::Ref<eng::GameObject> Accent;
  eng::Ref<FreeGoldBlock> main_FreeGold;
  eng::Ref<eng::GameObject> FreeGoldSlot;
  eng::Ref<eng::Label> Menu_Text_Gold;
  eng::Ref<eng::Label> Menu_Text_Cash;
  eng::Ref<Main_Shop_BuyJewel> main_Shop_BuyJewel;
  eng::Ref<eng::Label> Text_ChangeNickName;
  eng::Ref<eng::Label> Text_ResetStatusCount;
  eng::Ref<Main_Shop_Ticket> main_Shop_Ticket;
  eng::Ref<Main_Shop_Skin> main_Shop_Skin;
  std::array<eng::Ref<eng::GameObject>, 3> GreenChestBoxs;
  std::array<eng::Ref<eng::GameObject>, 3> GreenChestBoxs_NeedCount;
  std::array<eng::Ref<eng::Label>, 3> ChestBox_BuyCounts;
  std::array<eng::Ref<eng::Label>, 3> ChestBox_BuyCounts_NeedCount;
  eng::Ref<eng::Label> ChestBox_4_Cash, ChestBox_5_Cash, ChestBox_6_Cash;
  eng::Ref<eng::Label> ChestBox_7_Cash, ChestBox_8_Cash, ChestBox_9_Cash;
  eng::Ref<eng::GameObject> Shop_Normal, Shop_Spinner, Shop_Etc, Shop_Crystal;
  eng::Ref<eng::GameObject> Shop_Normal_on, Shop_Normal_off, Spinner_on, Spinner_off, Etc_on, Etc_off, Crystal_on,
      Crystal_off;
  eng::Ref<eng::GameObject> VideoGold_x2, VideoGold_x3, VideoGold_x5;
  eng::Ref<eng::Label> ChestBox_1_Count, ChestBox_1_Cash, ChestBox_2_Count, ChestBox_2_Cash, ChestBox_3_Count,
      ChestBox_3_Cash;

  // The page of the running menu (the bottom bar's first page), or null.
  static Main_Shop_Panel* Current();

  void Show() override;
  void Hide() override;
  void SetGoods();
  void SetChestBoxText();

  void Click_Shop_Normal();
  void Click_Shop_Spinner();
  void Click_Shop_Etc();
  void Click_Shop_Crystal();

  void Click_GetFreeGold();
  void Click_GetFreeGold_Video();
  void Click_GetFreeJewel_Video();

  // The confirm step of an offer: opens its popup with the price, the Buy runs Run_BuyOpenBox.
  void Click_BuyOpenBox(Offer offer);
  // The purchase step: plain and character chests pay and open at once, green ones ask first.
  void Run_BuyOpenBox(Offer offer);
  void Click_BuyOpenBox_1() { Click_BuyOpenBox(Offer::Green1); }
  void Click_BuyOpenBox_2() { Click_BuyOpenBox(Offer::Green2); }
  void Click_BuyOpenBox_3() { Click_BuyOpenBox(Offer::Green3); }
  void Click_BuyOpenBox_Advanced() { Click_BuyOpenBox(Offer::Advanced); }
  void Click_BuyOpenBox_Premium() { Click_BuyOpenBox(Offer::Premium); }
  void Click_BuyOpenBox_Legendary() { Click_BuyOpenBox(Offer::Legendary); }
  void Click_BuyOpenBox_Character_Advanced() { Click_BuyOpenBox(Offer::Character_Advanced); }
  void Click_BuyOpenBox_Character_Premium() { Click_BuyOpenBox(Offer::Character_Premium); }
  void Click_BuyOpenBox_Character_Legendary() { Click_BuyOpenBox(Offer::Character_Legendary); }
  void Run_BuyOpenBox_1() { Run_BuyOpenBox(Offer::Green1); }
  void Run_BuyOpenBox_2() { Run_BuyOpenBox(Offer::Green2); }
  void Run_BuyOpenBox_3() { Run_BuyOpenBox(Offer::Green3); }

  // The reply of green offer k (1 to 3).
  void Protocol_GetGreenChestCount_Complete(int k, DefineType::ResponseCode rCode, const std::string& rDataStr);
  // The day reset, then the drawing of the stored counts.
  void SetGreenBox();
  // Once per UTC day of the month: the reset date and the three counts set to their limits.
  void ResetGreenDay();
  // The green offers' looks and count labels from the stored counts.
  void DrawGreenBox();
  // A green ask waits for its reply; its jewels are held.
  bool GreenAskWaiting() const { return greenAsk_.has_value(); }

  // The yes/no question for a jewel spend priced by the balance key; yes runs `confirm`, which
  // checks the price again.
  void AskJewelSpend(const char* priceKey, void (Main_Shop_Panel::*confirm)());
  void Click_ChangeNickName();
  void Click_ChangeNickName_CallBack();
  void Click_InitStats();
  void Click_InitStats_CallBack();

  // The gold every bought stat level cost: the stat upgrade's own single-precision price of each
  // level below the stored one, summed in double precision.
  static double StatResetRefund();

 private:
  // Jewels - price, the goods committed, the labels redrawn and the chests opened.
  void PayAndOpen(const OfferInfo& info, int price);
  std::optional<Offer> greenAsk_;
};

// A date's ticks as the green reset stores them (decimal UTC ticks); exposed for tests.
inline constexpr const char* kGreenBoxResetDate = "GreenBoxResetDate";

#pragma once
// The single factory and cache of the menu's popups. A screen opens a popup with Show(type): the
// popup object is made once from its template in the pool "UIPoolManager", kept under the menu
// canvas for the rest of the run, laid out over the whole canvas, brought to the front and shown.
// The manager keeps no record of which popups are open; popups close themselves.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/types/UIPopUp.h"

class UIPopUpManager : public eng::Component {
 public:
  enum class PopUpType {
    Main_Notice = 0,
    Main_Mail_RewardGold = 1,
    Main_FriendNickName = 2,
    Main_UserInformation = 3,
    Main_GameStart = 4,
    Main_RoomLimits_Panel = 5,
    Main_InfoMakeRoom = 6,
    Main_UserInformation_Clan = 7,
    Main_ClanForcedExpulsion = 8,
    Main_ClanLeave_Master = 9,
    Main_ClanLeave_Panel = 10,
    Main_ServerError_Kill = 11,
    Result_Chest = 12,
    Result_Chest_Shop = 13,
    Main_LoginError = 14,
    Main_ChestBoxBuy = 15,
    Main_ShopConnect = 16,
    Main_LoginReward = 17,
    Main_MaterialInformation = 18,
    Main_Sell = 19,
    Main_SpinnerInformation = 20,
    Main_SpinnerRankUp = 21,
    Main_BanUser = 22,
    Main_QuestionBuy_ShopItem = 23,
    Main_Shop_ChestBox_AType = 24,
    Main_InAppBuyError = 25,
    Main_Shop_ChestBox_BType1004 = 26,
    Main_Shop_ChestBox_BType1005 = 27,
    Main_Shop_ChestBox_BType1006 = 28,
    Main_RewardBox = 29,
    Main_Shop_ChestBox_BType1004_1 = 30,
    Main_Shop_ChestBox_BType1004_2 = 31,
    Main_Shop_ChestBox_BType1004_3 = 32,
    Main_Shop_ChestBox_BType1005_1 = 33,
    Main_Shop_ChestBox_BType1005_2 = 34,
    Main_Shop_ChestBox_BType1005_3 = 35,
    Main_Shop_ChestBox_BType1006_1 = 36,
    Main_Shop_ChestBox_BType1006_2 = 37,
    Main_Shop_ChestBox_BType1006_3 = 38,
    Main_Shop_ChestBox_BType1007_1 = 39,
    Main_Shop_ChestBox_BType1007_2 = 40,
    Main_Shop_ChestBox_BType1007_3 = 41,
    Main_Shop_ChestBox_BType1008_1 = 42,
    Main_Shop_ChestBox_BType1008_2 = 43,
    Main_Shop_ChestBox_BType1008_3 = 44,
    Main_Mail_RewardJewel = 45,
    Main_InGameFriendHistory = 46,
    Main_SpinnerBuy = 47,
    Main_LogOut = 48,
    Main_FriendFail = 49,
    Main_ShopConnect_Jewel = 50,
    Main_Shop_ChestBox_BType1104 = 51,
    Main_Shop_ChestBox_BType1105 = 52,
    Main_Shop_ChestBox_BType1106 = 53,
    Main_Shop_ChestBox_BType1104_1 = 54,
    Main_Shop_ChestBox_BType1104_2 = 55,
    Main_Shop_ChestBox_BType1104_3 = 56,
    Main_Shop_ChestBox_BType1105_1 = 57,
    Main_Shop_ChestBox_BType1105_2 = 58,
    Main_Shop_ChestBox_BType1105_3 = 59,
    Main_Shop_ChestBox_BType1106_1 = 60,
    Main_Shop_ChestBox_BType1106_2 = 61,
    Main_Shop_ChestBox_BType1106_3 = 62,
    Main_Shop_ChestBox_BType1107_1 = 63,
    Main_Shop_ChestBox_BType1107_2 = 64,
    Main_Shop_ChestBox_BType1107_3 = 65,
    Main_Shop_ChestBox_BType1108_1 = 66,
    Main_Shop_ChestBox_BType1108_2 = 67,
    Main_Shop_ChestBox_BType1108_3 = 68,
    Main_AuraInformation = 69,
    Main_AuraRankUp = 70,
    Main_TicketHelp = 71,
    Main_Sell_Select = 72,
    Main_BattleMode = 73,
    Main_Parts_1_Information = 74,
    Main_Parts_2_Information = 75,
    Main_Parts_3_Information = 76,
    Main_Parts_1_RankUp = 77,
    Main_Parts_2_RankUp = 78,
    Main_Sell_Select_Parts1 = 79,
    Main_Sell_Select_Parts2 = 80,
    Main_Sell_Select_Parts3 = 81,
    Main_Sel_Picture = 82,
    Main_AttendanceCheck = 83,
  };
  static constexpr int kTypeCount = 84;
  static constexpr int kCacheCount = 83;

  struct TypeInfo {
    PopUpType type;
    const char* name;            // the value's name
    const char* templateName;    // the object template in the pool
    const char* componentClass;  // the class of the popup component
    int depth;                   // z of the local position
    bool hideHandled;            // whether Hide(type) hides it
    int cacheSlot;               // 0..82; 12 and 13 share one
  };
  // Information on a value; null outside 0..83.
  static const TypeInfo* Info(PopUpType type);
  static const TypeInfo* Info(int type) { return Info(static_cast<PopUpType>(type)); }
  // Name of a cache slot in declared order ("main_Notice", "result_Chest", ...).
  static const char* CacheSlotName(int slot);

  // The menu canvas under which every popup is placed.
  eng::Ref<eng::GameObject> Main_UI_Canvas;

  static constexpr const char* kPoolName = "UIPoolManager";

  // Makes a popup object from its template; null when there is no such template. Empty: the
  // pool "UIPoolManager" (templates registered with the pool or as resources by their name).
  std::function<eng::GameObject*(const std::string& templateName)> SpawnFromPool;
  static eng::GameObject* SpawnFromUIPool(const std::string& templateName);

  // Opens the popup of a type and returns its component (cast it to the class of the type), or
  // null for a value outside 0..83 and for a popup whose template is not available.
  UIPopUp* Show(PopUpType pType);
  UIPopUp* Show(int pType) { return Show(static_cast<PopUpType>(pType)); }
  // Hides the type's popup if it was ever made, for the types that Hide handles.
  void Hide(PopUpType pType);
  void Hide(int pType) { Hide(static_cast<PopUpType>(pType)); }

  // The cached popup of a type (null while it was never made or after it was destroyed).
  UIPopUp* Cached(PopUpType pType) const;

  // The last configuration problem reported by Show (empty when none).
  const std::string& LastReport() const { return lastReport_; }

 private:
  void Report(const std::string& what);

  std::array<eng::Ref<UIPopUp>, kCacheCount> cache_{};
  std::string lastReport_;
};

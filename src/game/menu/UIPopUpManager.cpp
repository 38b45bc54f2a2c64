/*
 * Shows and hides the menu's popups by type, building each one on first use and reusing it
 * afterwards. The type value indexes a constant table whose row names the template to spawn and
 * the component class to look for, and gives the depth, whether Hide acts on the type, and the
 * cache slot that keeps the popup. Show fills an empty slot from the pool and resets the popup's
 * placement on every call, while Hide and Cached only read the slot and never spawn. Nothing here
 * empties a slot, so hiding a popup does not make the next Show build a new one.
 */
#include "game/menu/UIPopUpManager.h"

#include "engine/core/Log.h"
#include "engine/pool/Pool.h"
#include "engine/ui/Widgets.h"

#include "game/app/StartupTrace.h"

namespace {
using PopUpType = UIPopUpManager::PopUpType;

// Rows must stand in the order of the PopUpType values, because Info uses the value as the row
// index: Main_LogOut is type 48 and so the 49th row. The last number is the cache slot, which
// follows kCacheSlots and not the row order; Main_LogOut has slot 67. Slots are unique except 12,
// which Result_Chest and Result_Chest_Shop share so that both use one popup object. The bool is
// hideHandled. Several types reuse a component class, as Main_ShopConnect_Jewel does with
// Main_ShopConnect, yet keep a slot and an instance of their own.
const UIPopUpManager::TypeInfo kTypes[UIPopUpManager::kTypeCount] = {
    {PopUpType::Main_Notice, "Main_Notice", "Main_Notice", "Main_Notice", 0, true, 0},
    {PopUpType::Main_Mail_RewardGold, "Main_Mail_RewardGold", "Main_Mail_RewardGold", "Main_Mail_RewardGold", 0, true,
     1},
    {PopUpType::Main_FriendNickName, "Main_FriendNickName", "Main_FriendNickName", "Main_FriendNickName", 0, true, 2},
    {PopUpType::Main_UserInformation, "Main_UserInformation", "Main_UserInformation", "Main_UserInformation", 0, false,
     3},
    {PopUpType::Main_GameStart, "Main_GameStart", "Main_GameStart", "Main_GameStart", 0, true, 4},
    {PopUpType::Main_RoomLimits_Panel, "Main_RoomLimits_Panel", "Main_RoomLimits_Panel", "Main_RoomLimits_Panel", 0,
     true, 5},
    {PopUpType::Main_InfoMakeRoom, "Main_InfoMakeRoom", "Main_InfoMakeRoom", "Main_InfoMakeRoom", 0, true, 6},
    {PopUpType::Main_UserInformation_Clan, "Main_UserInformation_Clan", "Main_UserInformation_Clan",
     "Main_UserInformation_Clan", 0, true, 7},
    {PopUpType::Main_ClanForcedExpulsion, "Main_ClanForcedExpulsion", "Main_ClanForcedExpulsion",
     "Main_ClanForcedExpulsion", 0, false, 8},
    {PopUpType::Main_ClanLeave_Master, "Main_ClanLeave_Master", "Main_ClanLeave_Master", "Main_ClanLeave_Master", 0,
     false, 9},
    {PopUpType::Main_ClanLeave_Panel, "Main_ClanLeave_Panel", "Main_ClanLeave_Panel", "Main_ClanLeave_Panel", 0, false,
     10},
    {PopUpType::Main_ServerError_Kill, "Main_ServerError_Kill", "Main_ServerError_Kill", "Main_ServerError_Kill", 0,
     true, 11},
    {PopUpType::Result_Chest, "Result_Chest", "Result_Chest", "Result_Chest", 0, true, 12},
    {PopUpType::Result_Chest_Shop, "Result_Chest_Shop", "Result_Chest", "Result_Chest", 0, true, 12},
    {PopUpType::Main_LoginError, "Main_LoginError", "Main_LoginError", "Main_LoginError", 0, true, 13},
    {PopUpType::Main_ChestBoxBuy, "Main_ChestBoxBuy", "Main_ChestBoxBuy", "Main_ChestBoxBuy", 0, true, 14},
    {PopUpType::Main_ShopConnect, "Main_ShopConnect", "Main_ShopConnect", "Main_ShopConnect", 0, true, 15},
    {PopUpType::Main_LoginReward, "Main_LoginReward", "Main_LoginReward", "Main_LoginReward", 0, true, 16},
    {PopUpType::Main_MaterialInformation, "Main_MaterialInformation", "Main_MaterialInformation",
     "Main_MaterialInformation", 0, true, 17},
    {PopUpType::Main_Sell, "Main_Sell", "Main_Sell", "Main_Sell", 0, true, 18},
    {PopUpType::Main_SpinnerInformation, "Main_SpinnerInformation", "Main_SpinnerInformation",
     "Main_SpinnerInformation", -300, true, 19},
    {PopUpType::Main_SpinnerRankUp, "Main_SpinnerRankUp", "Main_SpinnerRankUp", "Main_SpinnerRankUp", -300, true, 20},
    {PopUpType::Main_BanUser, "Main_BanUser", "Main_BanUser", "Main_BanUser", 0, true, 23},
    {PopUpType::Main_QuestionBuy_ShopItem, "Main_QuestionBuy_ShopItem", "Main_QuestionBuy_ShopItem",
     "Main_QuestionBuy_ShopItem", 0, true, 24},
    {PopUpType::Main_Shop_ChestBox_AType, "Main_Shop_ChestBox_AType", "Main_Shop_ChestBox_AType",
     "Main_Shop_ChestBox_AType", 0, true, 25},
    {PopUpType::Main_InAppBuyError, "Main_InAppBuyError", "Main_InAppBuyError", "Main_InAppBuyError", 0, true, 26},
    {PopUpType::Main_Shop_ChestBox_BType1004, "Main_Shop_ChestBox_BType1004", "Main_Shop_ChestBox_BType1004",
     "Main_Shop_ChestBox_AType", 0, true, 27},
    {PopUpType::Main_Shop_ChestBox_BType1005, "Main_Shop_ChestBox_BType1005", "Main_Shop_ChestBox_BType1005",
     "Main_Shop_ChestBox_AType", 0, true, 28},
    {PopUpType::Main_Shop_ChestBox_BType1006, "Main_Shop_ChestBox_BType1006", "Main_Shop_ChestBox_BType1006",
     "Main_Shop_ChestBox_AType", 0, true, 29},
    {PopUpType::Main_RewardBox, "Main_RewardBox", "Main_RewardBox", "Main_RewardBox", 0, true, 64},
    {PopUpType::Main_Shop_ChestBox_BType1004_1, "Main_Shop_ChestBox_BType1004_1", "Main_Shop_ChestBox_BType1004_1",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 33},
    {PopUpType::Main_Shop_ChestBox_BType1004_2, "Main_Shop_ChestBox_BType1004_2", "Main_Shop_ChestBox_BType1004_2",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 34},
    {PopUpType::Main_Shop_ChestBox_BType1004_3, "Main_Shop_ChestBox_BType1004_3", "Main_Shop_ChestBox_BType1004_3",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 35},
    {PopUpType::Main_Shop_ChestBox_BType1005_1, "Main_Shop_ChestBox_BType1005_1", "Main_Shop_ChestBox_BType1005_1",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 36},
    {PopUpType::Main_Shop_ChestBox_BType1005_2, "Main_Shop_ChestBox_BType1005_2", "Main_Shop_ChestBox_BType1005_2",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 37},
    {PopUpType::Main_Shop_ChestBox_BType1005_3, "Main_Shop_ChestBox_BType1005_3", "Main_Shop_ChestBox_BType1005_3",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 38},
    {PopUpType::Main_Shop_ChestBox_BType1006_1, "Main_Shop_ChestBox_BType1006_1", "Main_Shop_ChestBox_BType1006_1",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 39},
    {PopUpType::Main_Shop_ChestBox_BType1006_2, "Main_Shop_ChestBox_BType1006_2", "Main_Shop_ChestBox_BType1006_2",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 40},
    {PopUpType::Main_Shop_ChestBox_BType1006_3, "Main_Shop_ChestBox_BType1006_3", "Main_Shop_ChestBox_BType1006_3",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 41},
    {PopUpType::Main_Shop_ChestBox_BType1007_1, "Main_Shop_ChestBox_BType1007_1", "Main_Shop_ChestBox_BType1007_1",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 42},
    {PopUpType::Main_Shop_ChestBox_BType1007_2, "Main_Shop_ChestBox_BType1007_2", "Main_Shop_ChestBox_BType1007_2",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 43},
    {PopUpType::Main_Shop_ChestBox_BType1007_3, "Main_Shop_ChestBox_BType1007_3", "Main_Shop_ChestBox_BType1007_3",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 44},
    {PopUpType::Main_Shop_ChestBox_BType1008_1, "Main_Shop_ChestBox_BType1008_1", "Main_Shop_ChestBox_BType1008_1",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 45},
    {PopUpType::Main_Shop_ChestBox_BType1008_2, "Main_Shop_ChestBox_BType1008_2", "Main_Shop_ChestBox_BType1008_2",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 46},
    {PopUpType::Main_Shop_ChestBox_BType1008_3, "Main_Shop_ChestBox_BType1008_3", "Main_Shop_ChestBox_BType1008_3",
     "Main_Shop_ChestBox_MainMenuType", 0, true, 47},
    {PopUpType::Main_Mail_RewardJewel, "Main_Mail_RewardJewel", "Main_Mail_RewardJewel", "Main_Mail_RewardGold", 0,
     true, 63},
    {PopUpType::Main_InGameFriendHistory, "Main_InGameFriendHistory", "Main_InGameFriendHistory",
     "Main_InGameFriendHistory", 0, true, 65},
    {PopUpType::Main_SpinnerBuy, "Main_SpinnerBuy", "Main_SpinnerBuy", "Main_SpinnerBuy", 0, false, 66},
    {PopUpType::Main_LogOut, "Main_LogOut", "Main_LogOut", "Main_LogOut", 0, false, 67},
    {PopUpType::Main_FriendFail, "Main_FriendFail", "Main_FriendFail", "Main_FriendFail", 0, false, 68},
    {PopUpType::Main_ShopConnect_Jewel, "Main_ShopConnect_Jewel", "Main_ShopConnect_Jewel", "Main_ShopConnect", 0,
     false, 69},
    {PopUpType::Main_Shop_ChestBox_BType1104, "Main_Shop_ChestBox_BType1104", "Main_Shop_ChestBox_BType1104",
     "Main_Shop_ChestBox_AType", 0, false, 30},
    {PopUpType::Main_Shop_ChestBox_BType1105, "Main_Shop_ChestBox_BType1105", "Main_Shop_ChestBox_BType1105",
     "Main_Shop_ChestBox_AType", 0, false, 31},
    {PopUpType::Main_Shop_ChestBox_BType1106, "Main_Shop_ChestBox_BType1106", "Main_Shop_ChestBox_BType1106",
     "Main_Shop_ChestBox_AType", 0, false, 32},
    {PopUpType::Main_Shop_ChestBox_BType1104_1, "Main_Shop_ChestBox_BType1104_1", "Main_Shop_ChestBox_BType1104_1",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 48},
    {PopUpType::Main_Shop_ChestBox_BType1104_2, "Main_Shop_ChestBox_BType1104_2", "Main_Shop_ChestBox_BType1104_2",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 49},
    {PopUpType::Main_Shop_ChestBox_BType1104_3, "Main_Shop_ChestBox_BType1104_3", "Main_Shop_ChestBox_BType1104_3",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 50},
    {PopUpType::Main_Shop_ChestBox_BType1105_1, "Main_Shop_ChestBox_BType1105_1", "Main_Shop_ChestBox_BType1105_1",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 51},
    {PopUpType::Main_Shop_ChestBox_BType1105_2, "Main_Shop_ChestBox_BType1105_2", "Main_Shop_ChestBox_BType1105_2",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 52},
    {PopUpType::Main_Shop_ChestBox_BType1105_3, "Main_Shop_ChestBox_BType1105_3", "Main_Shop_ChestBox_BType1105_3",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 53},
    {PopUpType::Main_Shop_ChestBox_BType1106_1, "Main_Shop_ChestBox_BType1106_1", "Main_Shop_ChestBox_BType1106_1",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 54},
    {PopUpType::Main_Shop_ChestBox_BType1106_2, "Main_Shop_ChestBox_BType1106_2", "Main_Shop_ChestBox_BType1106_2",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 55},
    {PopUpType::Main_Shop_ChestBox_BType1106_3, "Main_Shop_ChestBox_BType1106_3", "Main_Shop_ChestBox_BType1106_3",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 56},
    {PopUpType::Main_Shop_ChestBox_BType1107_1, "Main_Shop_ChestBox_BType1107_1", "Main_Shop_ChestBox_BType1107_1",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 57},
    {PopUpType::Main_Shop_ChestBox_BType1107_2, "Main_Shop_ChestBox_BType1107_2", "Main_Shop_ChestBox_BType1107_2",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 58},
    {PopUpType::Main_Shop_ChestBox_BType1107_3, "Main_Shop_ChestBox_BType1107_3", "Main_Shop_ChestBox_BType1107_3",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 59},
    {PopUpType::Main_Shop_ChestBox_BType1108_1, "Main_Shop_ChestBox_BType1108_1", "Main_Shop_ChestBox_BType1108_1",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 60},
    {PopUpType::Main_Shop_ChestBox_BType1108_2, "Main_Shop_ChestBox_BType1108_2", "Main_Shop_ChestBox_BType1108_2",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 61},
    {PopUpType::Main_Shop_ChestBox_BType1108_3, "Main_Shop_ChestBox_BType1108_3", "Main_Shop_ChestBox_BType1108_3",
     "Main_Shop_ChestBox_MainMenuType", 0, false, 62},
    {PopUpType::Main_AuraInformation, "Main_AuraInformation", "Main_AuraInformation", "Main_AuraInformation", -300,
     false, 21},
    {PopUpType::Main_AuraRankUp, "Main_AuraRankUp", "Main_AuraRankUp", "Main_AuraRankUp", -300, false, 22},
    {PopUpType::Main_TicketHelp, "Main_TicketHelp", "Main_TicketHelp", "Main_TicketHelp", 0, false, 70},
    {PopUpType::Main_Sell_Select, "Main_Sell_Select", "Main_Sell_Select", "Main_Sell_Select", -300, false, 71},
    {PopUpType::Main_BattleMode, "Main_BattleMode", "Main_BattleMode", "Main_BattleMode", 0, false, 72},
    {PopUpType::Main_Parts_1_Information, "Main_Parts_1_Information", "Main_Parts_1_Information",
     "Main_Parts_1_Information", -200, false, 73},
    {PopUpType::Main_Parts_2_Information, "Main_Parts_2_Information", "Main_Parts_2_Information",
     "Main_Parts_2_Information", -200, false, 74},
    {PopUpType::Main_Parts_3_Information, "Main_Parts_3_Information", "Main_Parts_3_Information",
     "Main_Parts_3_Information", -200, false, 75},
    {PopUpType::Main_Parts_1_RankUp, "Main_Parts_1_RankUp", "Main_Parts_1_RankUp", "Main_Parts_1_RankUp", -200, false,
     76},
    {PopUpType::Main_Parts_2_RankUp, "Main_Parts_2_RankUp", "Main_Parts_2_RankUp", "Main_Parts_2_RankUp", -200, false,
     77},
    {PopUpType::Main_Sell_Select_Parts1, "Main_Sell_Select_Parts1", "Main_Sell_Select_Parts1",
     "Main_Sell_Select_Parts1", -200, false, 78},
    {PopUpType::Main_Sell_Select_Parts2, "Main_Sell_Select_Parts2", "Main_Sell_Select_Parts2",
     "Main_Sell_Select_Parts2", -200, false, 79},
    {PopUpType::Main_Sell_Select_Parts3, "Main_Sell_Select_Parts3", "Main_Sell_Select_Parts3",
     "Main_Sell_Select_Parts3", -200, false, 80},
    {PopUpType::Main_Sel_Picture, "Main_Sel_Picture", "Main_Sel_Picture", "Main_Sel_Picture", -200, false, 81},
    {PopUpType::Main_AttendanceCheck, "Main_AttendanceCheck", "Main_AttendanceCheck", "Main_AttendanceCheck", 0, false,
     82},
};

// The position in this list is the slot number in the last column of kTypes: result_Chest is 12,
// main_AuraInformation 21, main_AttendanceCheck 82. Inserting or moving a name shifts the ones
// after it, and the slot numbers in kTypes must then change too. A name too many does not compile,
// but one too few leaves a null pointer at the end of the array.
const char* const kCacheSlots[UIPopUpManager::kCacheCount] = {
    "main_Notice",
    "main_Mail_RewardGold",
    "main_FriendNickName",
    "main_UserInformation",
    "main_GameStart",
    "main_RoomLimits_Panel",
    "main_InfoMakeRoom",
    "main_UserInformation_Clan",
    "main_ClanForcedExpulsion",
    "main_ClanLeave_Master",
    "main_ClanLeave_Panel",
    "main_ServerError_Kill",
    "result_Chest",
    "main_LoginError",
    "main_ChestBoxBuy",
    "main_ShopConnect",
    "main_LoginReward",
    "main_MaterialInformation",
    "main_Sell",
    "main_SpinnerInformation",
    "main_SpinnerRankUp",
    "main_AuraInformation",
    "main_AuraRankUp",
    "main_BanUser",
    "main_QuestionBuy_ShopItem",
    "main_Shop_ChestBox_AType",
    "main_InAppBuyError",
    "main_Shop_ChestBox_BType1004",
    "main_Shop_ChestBox_BType1005",
    "main_Shop_ChestBox_BType1006",
    "main_Shop_ChestBox_BType1104",
    "main_Shop_ChestBox_BType1105",
    "main_Shop_ChestBox_BType1106",
    "main_Shop_ChestBox_BType1004_1",
    "main_Shop_ChestBox_BType1004_2",
    "main_Shop_ChestBox_BType1004_3",
    "main_Shop_ChestBox_BType1005_1",
    "main_Shop_ChestBox_BType1005_2",
    "main_Shop_ChestBox_BType1005_3",
    "main_Shop_ChestBox_BType1006_1",
    "main_Shop_ChestBox_BType1006_2",
    "main_Shop_ChestBox_BType1006_3",
    "main_Shop_ChestBox_BType1007_1",
    "main_Shop_ChestBox_BType1007_2",
    "main_Shop_ChestBox_BType1007_3",
    "main_Shop_ChestBox_BType1008_1",
    "main_Shop_ChestBox_BType1008_2",
    "main_Shop_ChestBox_BType1008_3",
    "main_Shop_ChestBox_BType1104_1",
    "main_Shop_ChestBox_BType1104_2",
    "main_Shop_ChestBox_BType1104_3",
    "main_Shop_ChestBox_BType1105_1",
    "main_Shop_ChestBox_BType1105_2",
    "main_Shop_ChestBox_BType1105_3",
    "main_Shop_ChestBox_BType1106_1",
    "main_Shop_ChestBox_BType1106_2",
    "main_Shop_ChestBox_BType1106_3",
    "main_Shop_ChestBox_BType1107_1",
    "main_Shop_ChestBox_BType1107_2",
    "main_Shop_ChestBox_BType1107_3",
    "main_Shop_ChestBox_BType1108_1",
    "main_Shop_ChestBox_BType1108_2",
    "main_Shop_ChestBox_BType1108_3",
    "main_Mail_RewardJewel",
    "main_RewardBox",
    "main_InGameFriendHistory",
    "main_SpinnerBuy",
    "main_LogOut",
    "main_FriendFail",
    "main_ShopConnect_Jewel",
    "main_TicketHelp",
    "main_Sell_Select",
    "main_BattleMode",
    "main_Parts_1_Information",
    "main_Parts_2_Information",
    "main_Parts_3_Information",
    "main_Parts_1_RankUp",
    "main_Parts_2_RankUp",
    "main_Sell_Select_Parts1",
    "main_Sell_Select_Parts2",
    "main_Sell_Select_Parts3",
    "main_Sel_Picture",
    "main_AttendanceCheck",
};
}  // namespace

// The bounds test covers values cast from plain integers, so callers get null for an unknown type
// and must check it. The result points into the constant table: it stays valid for the whole run
// and is not to be freed.
const UIPopUpManager::TypeInfo* UIPopUpManager::Info(PopUpType type) {
  int v = static_cast<int>(type);
  if (v < 0 || v >= kTypeCount) return nullptr;
  return &kTypes[v];
}

// Slot 12 gives "result_Chest"; a negative slot, or one at or past kCacheCount, gives null.
const char* UIPopUpManager::CacheSlotName(int slot) {
  return slot >= 0 && slot < kCacheCount ? kCacheSlots[slot] : nullptr;
}

// Only looks the popup up. Null means either an unknown type or a slot that Show has not filled,
// and a popup that is returned may well be hidden. Result_Chest and Result_Chest_Shop return the
// same object.
UIPopUp* UIPopUpManager::Cached(PopUpType pType) const {
  const TypeInfo* info = Info(pType);
  // The slot is used without a range check, so each cacheSlot in kTypes has to stay below
  // kCacheCount.
  return info ? cache_[info->cacheSlot].get() : nullptr;
}

// Keeps only the latest message: a second failure replaces the first in lastReport_, while the log
// receives both. A later successful Show does not clear it.
void UIPopUpManager::Report(const std::string& what) {
  lastReport_ = what;
  eng::LogWarning("popup", what);
}

// The default source of popup objects, used by Show when SpawnFromPool is not set.
eng::GameObject* UIPopUpManager::SpawnFromUIPool(const std::string& templateName) {
  eng::Pool& pool = eng::PoolManager::Pools(kPoolName);
  // Testing for the template first turns a missing one into a null result, which Show reports with
  // the popup's name.
  if (!pool.HasTemplate(templateName)) return nullptr;
  return pool.Spawn(templateName);
}

// Returns the cached popup, or null when the type is unknown, its template cannot be spawned or
// the spawned object lacks the expected component. The last two are reported, an unknown type is
// not. Calling it for a popup that is already open runs everything after the spawn again,
// including the popup's own Show. That matters for Main_LogOut, whose Show clears callBack: the
// opener has to set the callback after this call, not before it.
UIPopUp* UIPopUpManager::Show(PopUpType pType) {
  const TypeInfo* info = Info(pType);
  if (!info) return nullptr;
  // A reference, so the assignment further down fills the cache itself. Both failure returns come
  // before that assignment and leave the slot empty, so the next Show of the type tries to spawn
  // again.
  eng::Ref<UIPopUp>& slot = cache_[info->cacheSlot];
  if (!slot) {
    // SpawnFromPool, when set, replaces the pool entirely: a null from it is reported as a missing
    // template, with no second try in the UI pool.
    eng::GameObject* obj = SpawnFromPool ? SpawnFromPool(info->templateName) : SpawnFromUIPool(info->templateName);
    if (!obj) {
      Report(std::string("popup ") + info->name + " is not available (no template \"" + info->templateName +
             "\" in the pool UIPoolManager)");
      return nullptr;
    }
    UIPopUp* popup = nullptr;
    // The object may carry several UIPopUp components, so the one wanted is picked by class name.
    // The names are compared as strings, since equal texts may have different addresses. The loop
    // does not stop at a match, so the last match wins. For Main_Mail_RewardJewel the name looked
    // for is Main_Mail_RewardGold.
    for (UIPopUp* p : obj->GetComponents<UIPopUp>())
      if (std::string(p->PopUpClass()) == info->componentClass) popup = p;
    if (!popup) {
      Report(std::string("the template \"") + info->templateName + "\" has no " + info->componentClass + " component");
      return nullptr;
    }
    slot = popup;
    // Happens only when the popup is first built. If Main_UI_Canvas is unset at that moment, later
    // calls find the slot filled and do not attach the popup to the canvas.
    if (Main_UI_Canvas) obj->transform().SetParent(&Main_UI_Canvas->transform(), true);
  }
  UIPopUp* popup = slot.get();
  eng::Transform& t = popup->transform();
  // Placement is set on every call, not just after the spawn, so a popup that was moved or scaled
  // while open starts from the same place again. The table's depth becomes the local z: -300 for
  // Main_SpinnerInformation, 0 for Main_Notice.
  t.setLocalPosition({0, 0, static_cast<float>(info->depth)});
  t.setLocalScale({1, 1, 1});
  // Zero offsets remove any margin between the popup's rectangle and its anchors. An object
  // without a RectTransform skips this and is still shown.
  if (auto* rect = popup->gameObject()->GetComponent<eng::RectTransform>()) {
    rect->setOffsetMin({0, 0});
    rect->setOffsetMax({0, 0});
  }
  // Makes the popup the last child of the canvas, behind no earlier sibling in the order. The
  // popup is already counted among the children, hence the minus one: with five children it gets
  // index 4.
  if (Main_UI_Canvas) t.SetSiblingIndex(Main_UI_Canvas->transform().childCount() - 1);
  // The two chest types share one object, so the show type must be set on each call or the popup
  // would keep the one from its previous use. It is set before Show so that Show can already rely
  // on it.
  if (pType == PopUpType::Result_Chest) popup->SetCurrentShowType(0);
  if (pType == PopUpType::Result_Chest_Shop) popup->SetCurrentShowType(1);
  // The shop's chest result is shown by its caller once the chest list is filled.
  if (pType != PopUpType::Result_Chest_Shop) popup->Show();
  return popup;
}

// Does nothing for an unknown type, for a type whose row has hideHandled false, or when no popup
// has been built yet. No failure is reported, so a caller cannot tell from this call whether
// anything was closed.
void UIPopUpManager::Hide(PopUpType pType) {
  const TypeInfo* info = Info(pType);
  // Main_LogOut and Main_BattleMode are among the rows with hideHandled false; such popups have to
  // be closed through their own Hide, as Main_LogOut::Click_OK does.
  if (!info || !info->hideHandled) return;
  // Calls the popup's own override without checking that it is showing. For Main_ServerError_Kill
  // that also forces the game over, so hiding this type has an effect on the match and not only on
  // the screen.
  if (UIPopUp* popup = cache_[info->cacheSlot].get()) popup->Hide();
}

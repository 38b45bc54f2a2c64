/*
 * Declares the records that are turned into JSON text and carried in the JSONProtocol member of
 * the envelopes. Each struct pairs plain members with a GB_RECORD or GB_EMPTY_RECORD line that
 * describes them to the JSON code, so a new member has to be added in both places. Data often
 * nests as text: a string member such as JSON or dataJSON needs a parsing step of its own.
 * Definition order matters, since rows such as UserDatas_JSON and GiftData are held by value in
 * later records.
 */
#pragma once
// The records carried inside the backend envelopes: one request record per kind, one reply record
// per reply, the rows and data sets of the replies and their enumerations. Fields are listed in
// wire order under their wire names (RewradAmount, reqTime, isGet ... are spelled as the backend
// expects them). Date-time fields travel as text in the backend's own format.
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Record.h"
#include "protocol/PData_Balance.h"
#include "protocol/PData_Localization.h"

// A record without fields: written as {}.
#define GB_EMPTY_RECORD(Type)              \
  static constexpr bool gbIsRecord = true; \
  template <class F>                       \
  void gbFields(F&&) {}

// ---- enumerations -------------------------------------------------------------------------------

namespace Tovix {
// Used by REQ_Clan and RES_Clan alike, so a change to the entries affects both directions. The
// friend call types are shared by their request and reply in the same way.
GB_ENUM(REQ_Clan_CallType, Create, Join, PutNote, GetNote, GetMember, Leave, Ban)
GB_ENUM(REQ_Friend_CallType, Add, Delete, GetInfo, AddRequest, OKRequest, GetInfo_AddRequest, DeclineRequest)
}  // namespace Tovix

// The CallType enumerations have no neutral entry. Records default to the first one, which is a
// real action, so a sender that forgets to set CallType still asks for something: Register_Chest
// for a menu slot, Update for user data.
GB_ENUM(REQ_GetVideoReward_CallType, Get, Use_Video, Use_FreeGold)
GB_ENUM(REQ_MainMenuSlot_CallType, Register_Chest, Start_Time_Chest, Open_Time_Chest, Open_Jewel_Cheat)
GB_ENUM(REQ_UserDatas_CallType, Update, Select)
GB_ENUM(REQ_UserDatas_DataType, UserUpgrade, Character_A, Character_B, Material, Goods, UserExp, Clan, UserSelected,
        MainMenuSlot, Ticket, Parts_1, Parts_2, Parts_3)
GB_ENUM(RES_DailyReward_Type, None, AlreadyGet, Get)

// ---- shared rows --------------------------------------------------------------------------------

// One user-data category on the wire.
struct UserDatas_JSON {
  // Five categories are item lists: Character_A, Character_B and Parts_1 to Parts_3.
  // KindOfCategory returns null for the others.
  REQ_UserDatas_DataType key = REQ_UserDatas_DataType::UserUpgrade;
  // Plain text at this level: reading the row does not check what is inside, so a malformed
  // category shows up only when its own reader parses it.
  std::string dataJSON;
  GB_RECORD(UserDatas_JSON, key, dataJSON)
  bool operator==(const UserDatas_JSON&) const = default;
};

namespace Tovix {

// Coin is a double and Jewel an int, so coins can exceed 2147483647; whole amounts stay exact up
// to 2 to the power of 53.
struct GiftDataItem {
  std::string Message;
  double Coin = 0;
  int Jewel = 0;
  // Empty by default. ProtocolUtil::ConvertDateTime throws on empty text, so test for it before
  // converting such a field.
  std::string DateUTC;
  GB_RECORD(GiftDataItem, Message, Coin, Jewel, DateUTC)
};

// A record around the list rather than a bare vector, so it can be embedded as one named object.
// RES_Gift, RES_PeriodInApp_GetJewel and RES_Login hold it.
struct GiftData {
  std::vector<GiftDataItem> GiftItems;
  GB_RECORD(GiftData, GiftItems)
};

// One time-limited purchase; tick counts are decimal text.
struct Data_PeriodInAppItem {
  // Text here, although the request records carry AppID as an int; comparing the two needs a
  // conversion.
  std::string AppID;
  std::string UserID;
  std::string ItemID;
  // Parse the tick counts before comparing them: as text "9" sorts after "10".
  std::string StartTicks;
  std::string EndTicks;
  std::string RemainTicks;
  GB_RECORD(Data_PeriodInAppItem, AppID, UserID, ItemID, StartTicks, EndTicks, RemainTicks)
};

}  // namespace Tovix

// ---- request records ----------------------------------------------------------------------------
// Most carry the common fields first: AppID, DeviceID, Platform, UniqueID.

#define GB_COMMON_FIELDS_ \
  int AppID = 0;          \
  std::string DeviceID;   \
  std::string Platform;   \
  int UniqueID = 0;

// Several requests consist of the common fields alone and have the same shape. Their JSON text
// does not tell them apart; only ProtocolType in the request envelope does.
struct REQ_GetRank {
  // The macro only declares the members. GB_RECORD below has to name the four again, in the same
  // order, and its list is where further fields are appended.
  GB_COMMON_FIELDS_
  GB_RECORD(REQ_GetRank, AppID, DeviceID, Platform, UniqueID)
};
// The request kind is spelled GetHallofFrame_v2 while the records say Fame. The kind's spelling is
// a wire name, so the two must not be aligned.
struct REQ_GetHallofFame {
  GB_COMMON_FIELDS_
  GB_RECORD(REQ_GetHallofFame, AppID, DeviceID, Platform, UniqueID)
};
// RES_DailyReward answers with a three-way rewardType, so a reward already collected can be told
// from none at all.
struct REQ_DailyReward {
  GB_COMMON_FIELDS_
  GB_RECORD(REQ_DailyReward, AppID, DeviceID, Platform, UniqueID)
};
struct REQ_FreeBox {
  GB_COMMON_FIELDS_
  GB_RECORD(REQ_FreeBox, AppID, DeviceID, Platform, UniqueID)
};
struct REQ_TimeLoginReward {
  GB_COMMON_FIELDS_
  GB_RECORD(REQ_TimeLoginReward, AppID, DeviceID, Platform, UniqueID)
};
struct REQ_PeriodInApp_GetJewel {
  GB_COMMON_FIELDS_
  GB_RECORD(REQ_PeriodInApp_GetJewel, AppID, DeviceID, Platform, UniqueID)
};
struct REQ_GetOutGameReward {
  GB_COMMON_FIELDS_
  int reqTime = 0;
  GB_RECORD(REQ_GetOutGameReward, AppID, DeviceID, Platform, UniqueID, reqTime)
};
// UseType is a bare int without an enumeration, so nothing in the type limits its range.
struct REQ_GetGreenChestCount {
  GB_COMMON_FIELDS_
  int UseType = 0;
  GB_RECORD(REQ_GetGreenChestCount, AppID, DeviceID, Platform, UniqueID, UseType)
};
// CallType chooses between asking for the state and using a video or free gold. RES_GetVideoReward
// carries the same enumeration back.
struct REQ_GetVideoReward {
  GB_COMMON_FIELDS_
  REQ_GetVideoReward_CallType CallType = REQ_GetVideoReward_CallType::Get;
  GB_RECORD(REQ_GetVideoReward, AppID, DeviceID, Platform, UniqueID, CallType)
};
// The JSON member is independent of CallType as far as the type goes: setting one does not fill or
// check the other, so the sender has to keep them consistent.
struct REQ_MainMenuSlot {
  GB_COMMON_FIELDS_
  REQ_MainMenuSlot_CallType CallType = REQ_MainMenuSlot_CallType::Register_Chest;
  std::string JSON;
  GB_RECORD(REQ_MainMenuSlot, AppID, DeviceID, Platform, UniqueID, CallType, JSON)
};
struct REQ_BuyJewel {
  GB_COMMON_FIELDS_
  std::string Package;
  std::string ProductID;
  std::string Token;
  GB_RECORD(REQ_BuyJewel, AppID, DeviceID, Platform, UniqueID, Package, ProductID, Token)
};
// RealDeviceID comes last here but third in REQ_UserDatas. Field order belongs to each record and
// cannot be copied from one to another.
struct REQ_GetGhostPlay {
  GB_COMMON_FIELDS_
  int UpScore = 0;
  int DownScore = 0;
  int Count = 0;
  int GhostPlayDataVersion = 0;
  std::string RealDeviceID;
  GB_RECORD(REQ_GetGhostPlay, AppID, DeviceID, Platform, UniqueID, UpScore, DownScore, Count, GhostPlayDataVersion,
            RealDeviceID)
};
// Spelled out instead of using GB_COMMON_FIELDS_, because RealDeviceID stands between DeviceID and
// Platform and the macro cannot insert a field in the middle.
struct REQ_UserDatas {
  int AppID = 0;
  std::string DeviceID;
  std::string RealDeviceID;
  std::string Platform;
  int UniqueID = 0;
  REQ_UserDatas_CallType CallType = REQ_UserDatas_CallType::Update;
  // The optional keeps "no list" apart from "an empty list". Check has_value() before walking it;
  // RES_UserDatas has a plain vector and needs no such check.
  std::optional<std::vector<UserDatas_JSON>> jsonDatas;  // absent when no list was given
  GB_RECORD(REQ_UserDatas, AppID, DeviceID, RealDeviceID, Platform, UniqueID, CallType, jsonDatas)
};

namespace Tovix {

// This record and the requests after it live in Tovix and need the qualifier outside it, whereas
// REQ_GetRank and its neighbours above are global.
struct REQ_Gift {
  GB_COMMON_FIELDS_
  GB_RECORD(REQ_Gift, AppID, DeviceID, Platform, UniqueID)
};
struct REQ_UpdateRank {
  GB_COMMON_FIELDS_
  int Score = 0;
  GB_RECORD(REQ_UpdateRank, AppID, DeviceID, Platform, UniqueID, Score)
};
struct REQ_UpdateLevel {
  GB_COMMON_FIELDS_
  int Level = 0;
  GB_RECORD(REQ_UpdateLevel, AppID, DeviceID, Platform, UniqueID, Level)
};
struct REQ_RegistNickName {
  GB_COMMON_FIELDS_
  std::string NickName;
  GB_RECORD(REQ_RegistNickName, AppID, DeviceID, Platform, UniqueID, NickName)
};
struct REQ_Friend {
  GB_COMMON_FIELDS_
  REQ_Friend_CallType CallType = REQ_Friend_CallType::Add;
  std::string JSON;
  GB_RECORD(REQ_Friend, AppID, DeviceID, Platform, UniqueID, CallType, JSON)
};
// ClanID precedes CallType and is 0 unless set, which is also what a Create request carries if the
// caller leaves it alone.
struct REQ_Clan {
  GB_COMMON_FIELDS_
  int ClanID = 0;
  REQ_Clan_CallType CallType = REQ_Clan_CallType::Create;
  std::string JSON;
  GB_RECORD(REQ_Clan, AppID, DeviceID, Platform, UniqueID, ClanID, CallType, JSON)
};
// Score and recording travel together, with the data version in the same record. REQ_GetGhostPlay
// also sends a GhostPlayDataVersion, so both sides can compare formats.
struct REQ_UpdateGhostPlay {
  GB_COMMON_FIELDS_
  int Score = 0;
  std::string GhostPlayData;
  int GhostPlayDataVersion = 0;
  GB_RECORD(REQ_UpdateGhostPlay, AppID, DeviceID, Platform, UniqueID, Score, GhostPlayData, GhostPlayDataVersion)
};
// No UniqueID here, and AppID follows the texts, so the common-field macro does not fit.
// REQ_SocialLogin has the same fields in the same order but stays a type of its own.
struct REQ_Create {
  std::string ID;
  std::string Type;
  std::string DeviceID;
  std::string Platform;
  int AppID = 0;
  std::string RealDeviceID;
  GB_RECORD(REQ_Create, ID, Type, DeviceID, Platform, AppID, RealDeviceID)
};
struct REQ_SocialLogin {
  std::string ID;
  std::string Type;
  std::string DeviceID;
  std::string Platform;
  int AppID = 0;
  std::string RealDeviceID;
  GB_RECORD(REQ_SocialLogin, ID, Type, DeviceID, Platform, AppID, RealDeviceID)
};
struct REQ_Login {
  std::string ID;
  std::string Type;
  std::string DeviceID;
  std::string Platform;
  int AppID = 0;
  std::string Localization;
  int AppVersionCode = 0;
  std::string RealDeviceID;
  // Five version numbers start here, one for each optional data set of RES_Login. With the default
  // 0, a set of version 1 counts as newer and is sent; a client that already holds version 1 and
  // reports it gets null instead.
  int BalanceDataVersion = 0;
  int LocalizationDataVersion = 0;
  int NoticeDataVersion = 0;
  int CrossPromotionDataVersion = 0;
  int RewardedCrosspromotionDataVersion = 0;
  GB_RECORD(REQ_Login, ID, Type, DeviceID, Platform, AppID, Localization, AppVersionCode, RealDeviceID,
            BalanceDataVersion, LocalizationDataVersion, NoticeDataVersion, CrossPromotionDataVersion,
            RewardedCrosspromotionDataVersion)
};
struct REQ_VersionCheck {
  int AppVersion = 0;
  int AppID = 0;
  std::string DeviceID;
  std::string Platform;
  GB_RECORD(REQ_VersionCheck, AppVersion, AppID, DeviceID, Platform)
};
// Has no members, yet the envelope still needs a body, so its JSONProtocol text is {}.
struct REQ_GetServerTime {
  // The macro ignores its argument; gbFields visits nothing.
  GB_EMPTY_RECORD(REQ_GetServerTime)
};

}  // namespace Tovix

#undef GB_COMMON_FIELDS_

// ---- reply records ------------------------------------------------------------------------------

struct RES_GetRank_Item {
  int Rank = 0;
  int BestScore = 0;
  int BestKill = 0;
  std::string NickName;
  GB_RECORD(RES_GetRank_Item, Rank, BestScore, BestKill, NickName)
};
struct RES_GetRank {
  // Test before dereferencing. The top list is filled independently and may hold rows while this
  // is absent.
  std::optional<RES_GetRank_Item> MyRank;  // absent for an account without a rank
  std::vector<RES_GetRank_Item> TopRankList;
  GB_RECORD(RES_GetRank, MyRank, TopRankList)
};
// Repeats the four fields of RES_GetRank_Item and adds a date. The types are unrelated, so a field
// added to one does not appear in the other.
struct RES_GetHallofFame_Item {
  int Rank = 0;
  int BestScore = 0;
  int BestKill = 0;
  std::string NickName;
  std::string AchievementDate;
  GB_RECORD(RES_GetHallofFame_Item, Rank, BestScore, BestKill, NickName, AchievementDate)
};
struct RES_GetHallofFame {
  std::vector<RES_GetHallofFame_Item> HallofFameList;
  GB_RECORD(RES_GetHallofFame, HallofFameList)
};
struct RES_GetGhostPlay_Item {
  int Score = 0;
  std::string GhostPlayData;
  GB_RECORD(RES_GetGhostPlay_Item, Score, GhostPlayData)
};
// Two separate lists: nothing in the type ties their lengths together, so compare the sizes before
// pairing entries by index.
struct RES_GetGhostPlay {
  std::vector<std::string> NickNameList;
  std::vector<RES_GetGhostPlay_Item> GhostPlayList;
  GB_RECORD(RES_GetGhostPlay, NickNameList, GhostPlayList)
};
struct RES_BuyJewel {
  int Jewel = 0;
  std::string JSONData;
  GB_RECORD(RES_BuyJewel, Jewel, JSONData)
};
struct RES_GetOutGameReward {
  int rewardTime = 0;
  GB_RECORD(RES_GetOutGameReward, rewardTime)
};
// Reaches the client as text inside RES_GetVideoReward::JSON, so reading it takes two parses:
// first the outer reply, then this record. The video fields and the free-gold fields form two
// independent groups, each with its own count, remaining seconds, request time and flag.
struct RES_GetVideoReward_Data {
  int VideoDayTicks = 0;
  int VideoOneTicks = 0;
  int VideoRemainSeconds = 0;
  std::string VideoReqDateTime;
  bool IsVideoOK = false;
  int FreeGoldCount = 0;
  int FreeGoldRemainSeconds = 0;
  std::string FreeGoldReqDateTime;
  bool IsFreeGoldOK = false;
  GB_RECORD(RES_GetVideoReward_Data, VideoDayTicks, VideoOneTicks, VideoRemainSeconds, VideoReqDateTime, IsVideoOK,
            FreeGoldCount, FreeGoldRemainSeconds, FreeGoldReqDateTime, IsFreeGoldOK)
};
struct RES_GetVideoReward {
  REQ_GetVideoReward_CallType CallType = REQ_GetVideoReward_CallType::Get;
  std::string JSON;  // a RES_GetVideoReward_Data
  GB_RECORD(RES_GetVideoReward, CallType, JSON)
};
struct RES_UserDatas {
  std::vector<UserDatas_JSON> jsonDatas;
  GB_RECORD(RES_UserDatas, jsonDatas)
};
// One owned spinner, aura or part: [0] id, [1] grade, [2] copies, [3] level, [4] name key, [5] image.
struct RES_UserDatas_CharacterA {
  // The vector does not enforce six entries, so check the size before indexing. Numbers need
  // parsing: a row with id "Spinner_80000" and grade "0" leads to the balance key
  // "Spinner_D_LvUpCount".
  std::vector<std::string> Datas;
  GB_RECORD(RES_UserDatas_CharacterA, Datas)
};
struct RES_TimeLoginReward {
  bool IsReward = false;
  GB_RECORD(RES_TimeLoginReward, IsReward)
};
struct RES_TimeLoginReward_Data {
  int RemainCount = 0;
  std::string ReqTime;
  GB_RECORD(RES_TimeLoginReward_Data, RemainCount, ReqTime)
};
struct RES_FreeBox {
  int RewardCount = 0;
  GB_RECORD(RES_FreeBox, RewardCount)
};
struct RES_FreeBox_Data {
  std::string ReqTime;
  GB_RECORD(RES_FreeBox_Data, ReqTime)
};
// Carries isGet with the three counts, while RES_GetGreenChestCount_Data has the same counts with
// a reset time instead. Keep the count names equal in both.
struct RES_GetGreenChestCount {
  bool isGet = false;
  int remainCount_A = 0;
  int remainCount_B = 0;
  int remainCount_C = 0;
  GB_RECORD(RES_GetGreenChestCount, isGet, remainCount_A, remainCount_B, remainCount_C)
};
struct RES_GetGreenChestCount_Data {
  int remainCount_A = 0;
  int remainCount_B = 0;
  int remainCount_C = 0;
  std::string ResetTime;
  GB_RECORD(RES_GetGreenChestCount_Data, remainCount_A, remainCount_B, remainCount_C, ResetTime)
};
struct RES_MainMenuSlot {
  int Jewel = 0;
  REQ_MainMenuSlot_CallType CallType = REQ_MainMenuSlot_CallType::Register_Chest;
  std::string JSON;
  GB_RECORD(RES_MainMenuSlot, Jewel, CallType, JSON)
};
struct RES_PeriodInApp_GetJewel {
  // The type needs its qualifier outside the namespace. RES_Login keeps one even inside Tovix,
  // because a member named like its type would otherwise change what that name means within the
  // class.
  Tovix::GiftData GiftData;
  std::vector<Tovix::Data_PeriodInAppItem> PeriodInAppItemList;
  GB_RECORD(RES_PeriodInApp_GetJewel, GiftData, PeriodInAppItemList)
};
struct RES_DailyReward {
  RES_DailyReward_Type rewardType = RES_DailyReward_Type::None;
  // JSON text again, to be parsed separately; it is empty unless set, and empty text is not valid
  // JSON.
  std::string rewardListDataJSON;
  GB_RECORD(RES_DailyReward, rewardType, rewardListDataJSON)
};

namespace Tovix {

struct RES_VersionCheck {
  bool IsUpdate = false;
  int AppVersion = 0;
  int UpdateType = 0;
  GB_RECORD(RES_VersionCheck, IsUpdate, AppVersion, UpdateType)
};
// The rows are the same as in RES_UserDatas, but the member is called UserDatasJSON here and
// jsonDatas there. Both are wire names, so a shared reader has to take the vector, not the reply
// text.
struct RES_Create {
  std::vector<UserDatas_JSON> UserDatasJSON;
  GB_RECORD(RES_Create, UserDatasJSON)
};
struct RES_SocialLogin {
  std::vector<UserDatas_JSON> UserDatasJSON;
  GB_RECORD(RES_SocialLogin, UserDatasJSON)
};
// An empty reply still has a type, so success or failure is read from rCode in the envelope and
// not from this body.
struct RES_UpdateRank {
  GB_EMPTY_RECORD(RES_UpdateRank)
};
struct RES_UpdateGhostPlay {
  GB_EMPTY_RECORD(RES_UpdateGhostPlay)
};
struct RES_UpdateLevel {
  int Level = 0;
  GB_RECORD(RES_UpdateLevel, Level)
};
struct RES_RegistNickName {
  std::string NickName;
  GB_RECORD(RES_RegistNickName, NickName)
};
struct RES_Clan {
  REQ_Clan_CallType CallType = REQ_Clan_CallType::Create;
  std::string JSON;
  GB_RECORD(RES_Clan, CallType, JSON)
};
// InventoryJSON is a further level of JSON text within the note and needs its own parse.
struct RES_Clan_Note {
  std::string UserID;
  std::string NickName;
  std::string Note;
  std::string Date;
  std::string InventoryJSON;
  std::string MemberType;
  GB_RECORD(RES_Clan_Note, UserID, NickName, Note, Date, InventoryJSON, MemberType)
};
struct RES_Friend {
  REQ_Friend_CallType CallType = REQ_Friend_CallType::Add;
  std::string JSON;
  GB_RECORD(RES_Friend, CallType, JSON)
};
struct RES_Friend_Note {
  std::string UserID;
  std::string NickName;
  std::string InventoryJSON;
  GB_RECORD(RES_Friend_Note, UserID, NickName, InventoryJSON)
};
// Every field is text, including Ticks, UserLevel and MVPCount, so numeric use needs a conversion
// that can fail.
struct RES_Friend_RequestData {
  std::string FriendUserID;
  std::string Ticks;
  std::string AppID;
  std::string NickName;
  std::string UserLevel;
  std::string MVPCount;
  std::string ClanName;
  GB_RECORD(RES_Friend_RequestData, FriendUserID, Ticks, AppID, NickName, UserLevel, MVPCount, ClanName)
};
// The gift's own fields lie flat in the reply, like a GiftDataItem without its date; RestGiftData
// holds a list of further items.
struct RES_Gift {
  std::string Message;
  double Coin = 0;
  int Jewel = 0;
  GiftData RestGiftData;
  GB_RECORD(RES_Gift, Message, Coin, Jewel, RestGiftData)
};
struct RES_GetServerTime {
  std::string ServerTimeUTC;
  GB_RECORD(RES_GetServerTime, ServerTimeUTC)
};

// ---- data sets of the login reply ----

struct PData_UserInfo {
  int UniqueID = 0;
  std::string NickName;
  GB_RECORD(PData_UserInfo, UniqueID, NickName)
};
struct PData_NoticeItem {
  int ID = 0;
  std::string NoticeTitle;
  std::string NoticeDetail;
  std::string NoticeImageURL;
  int NoticeType = 0;
  GB_RECORD(PData_NoticeItem, ID, NoticeTitle, NoticeDetail, NoticeImageURL, NoticeType)
};
struct PData_Notice {
  int NoticeDataVersion = 0;
  std::vector<PData_NoticeItem> NoticeDataList;
  GB_RECORD(PData_Notice, NoticeDataVersion, NoticeDataList)
};
// Spelling varies between CrossPromotion and Crosspromotion across these records. The member names
// are the wire names, so evening them out would break reading.
struct PData_CrosspromotionItem {
  int CrossPromotion_AppID = 0;
  std::string CrossPromotion_Title;
  std::string CrossPromotion_Detail;
  std::string CrossPromotion_StoreURL;
  std::string CrossPromotion_ImageURL_L;
  std::string CrossPromotion_ImageURL_S;
  std::string CrossPromotion_VideoURL;
  GB_RECORD(PData_CrosspromotionItem, CrossPromotion_AppID, CrossPromotion_Title, CrossPromotion_Detail,
            CrossPromotion_StoreURL, CrossPromotion_ImageURL_L, CrossPromotion_ImageURL_S, CrossPromotion_VideoURL)
};
struct PData_Crosspromotion {
  int CrossPromotionDataVersion = 0;
  std::vector<PData_CrosspromotionItem> CrosspromotionDataList;
  GB_RECORD(PData_Crosspromotion, CrossPromotionDataVersion, CrosspromotionDataList)
};
// CrossPromotion_AppID is the field this record has in common with PData_CrosspromotionItem, so a
// reward can be matched to its promotion by it.
struct PData_RewardedCrosspromotionItem {
  int CrossPromotion_AppID = 0;
  int RewardType = 0;
  int RewradAmount = 0;
  GB_RECORD(PData_RewardedCrosspromotionItem, CrossPromotion_AppID, RewardType, RewradAmount)
};
struct PData_RewardedCrosspromotion {
  int RewardedCrosspromotionDataVersion = 0;
  PData_RewardedCrosspromotionItem RewardedCrosspromotionData;  // one record, not a list
  GB_RECORD(PData_RewardedCrosspromotion, RewardedCrosspromotionDataVersion, RewardedCrosspromotionData)
};

// The login reply. The data sets are absent (null) when the backend has nothing newer than the
// versions the request carried.
struct RES_Login {
  // Not optional, unlike the five data sets below: a reply without user information is
  // indistinguishable from a UniqueID of 0 and an empty nickname.
  PData_UserInfo UserInfoData;
  std::optional<PData_Localization> LocalizationData;
  std::optional<PData_Balance> BalanceData;
  std::optional<PData_Notice> NoticeData;
  std::optional<PData_Crosspromotion> CrosspromotionData;
  std::optional<PData_RewardedCrosspromotion> RewardedCrosspromotionData;
  ::Tovix::GiftData GiftData;
  // An empty vector here means no rows. Unlike a null data set above, it says nothing about
  // versions.
  std::vector<UserDatas_JSON> UserDatasJSON;
  std::vector<Data_PeriodInAppItem> PeriodInAppItemList;
  GB_RECORD(RES_Login, UserInfoData, LocalizationData, BalanceData, NoticeData, CrosspromotionData,
            RewardedCrosspromotionData, GiftData, UserDatasJSON, PeriodInAppItemList)
};

}  // namespace Tovix

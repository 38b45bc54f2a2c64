#pragma once
// The request kinds and reply codes of the backend protocol. Both are plain 32-bit values; their
// names travel on the wire wherever a record is written with enumeration names.
#include "engine/json/Record.h"

class DefineType {
 public:
  // Request kinds, carried in every request envelope. Several are no longer sent by any request
  // class but keep their numbers. The spellings are the wire names (GetHallofFrame_v2 included).
  GB_NESTED_ENUM(Protocol, VersionCheck_v1, Login_v1, Create_v1, SocialLogin_v1, UpdateRank_v1, GetRank_v1,
                 RegistNickName_v1, UpdateLevel_v1, UpdateItem_v1, GetGhostPlay_v1, UpdateGhostPlay_v1, UpdateSkill_v1,
                 UpdateStatus_v1, UpdateRank_v2, GetRank_v2, GetHallofFrame_v2, BuyJewel_v2, RegistNickName_v2,
                 UpdateClasses_v2, Inventory_V2, Clan_V2, Login_v2, Gift_v2, Friend_v2, GetServerTime_v2,
                 GetOutGameReward_v2, GetVideoReward_v2, UserDatas_V2, UpdateRank_v3, Login_v3, TimeLoginReward_v3,
                 SocialLogin_v3, Login_v4, SocialLogin_v4, FreeBox_v4, GetGreenChestCount_v4, MainMenuSlot_v4,
                 PeriodInApp_GetJewel, DailyReward)

  // Reply codes. Every code but Fail reaches the request's callback.
  GB_NESTED_ENUM(ResponseCode, Success, Fail, LoginFail, AlreadyUser, NotFindUser, OverAddCount, Pass, BanMember,
                 NoClanMember, SessionFail, AlreadyItem, NotFindItem)

  static constexpr int kProtocolCount = 39;
  static constexpr int kResponseCodeCount = 12;

  static bool IsKnown(Protocol p) { return static_cast<int>(p) >= 0 && static_cast<int>(p) < kProtocolCount; }
  static bool IsKnown(ResponseCode c) { return static_cast<int>(c) >= 0 && static_cast<int>(c) < kResponseCodeCount; }
};

#pragma once
// One handler function per request kind. Each reads its request record from ctx.record, works on
// the store and returns the reply code and the reply record's JSON text. Handlers run one at a
// time (the caller holds the store lock) inside a transaction that is committed when they return.
#include <cstdint>
#include <string>

#include "protocol/DefineType.h"

namespace localbackend {

class Db;

struct KindContext {
  Db& db;
  int64_t now;  // UTC ticks
  const std::string& record;
};

struct KindReply {
  DefineType::ResponseCode code = DefineType::ResponseCode::Success;
  std::string json = "{}";
  std::string error;
};

using KindHandler = KindReply (*)(KindContext&);

// The handler of a kind; nullptr for the kinds that no client sends any more.
KindHandler FindKindHandler(DefineType::Protocol kind);

// Tables of the server-side state (accounts, user-data categories, ranks, clans, friends, gifts,
// rewards, purchases, slots, server settings and data sets).
void CreateKindSchema(Db& db);

KindReply Handle_VersionCheck(KindContext& ctx);
KindReply Handle_Create(KindContext& ctx);
KindReply Handle_Login(KindContext& ctx);
KindReply Handle_SocialLogin(KindContext& ctx);
KindReply Handle_UpdateRank(KindContext& ctx);
KindReply Handle_GetRank(KindContext& ctx);
KindReply Handle_GetHallofFame(KindContext& ctx);
KindReply Handle_RegistNickName(KindContext& ctx);
KindReply Handle_UpdateLevel(KindContext& ctx);
KindReply Handle_GetGhostPlay(KindContext& ctx);
KindReply Handle_UpdateGhostPlay(KindContext& ctx);
KindReply Handle_BuyJewel(KindContext& ctx);
KindReply Handle_Clan(KindContext& ctx);
KindReply Handle_Gift(KindContext& ctx);
KindReply Handle_Friend(KindContext& ctx);
KindReply Handle_GetServerTime(KindContext& ctx);
KindReply Handle_GetOutGameReward(KindContext& ctx);
KindReply Handle_GetVideoReward(KindContext& ctx);
KindReply Handle_UserDatas(KindContext& ctx);
KindReply Handle_TimeLoginReward(KindContext& ctx);
KindReply Handle_FreeBox(KindContext& ctx);
KindReply Handle_GetGreenChestCount(KindContext& ctx);
KindReply Handle_MainMenuSlot(KindContext& ctx);
KindReply Handle_PeriodInApp_GetJewel(KindContext& ctx);
KindReply Handle_DailyReward(KindContext& ctx);

}  // namespace localbackend

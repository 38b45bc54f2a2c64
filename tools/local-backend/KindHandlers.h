#pragma once
// One handler function per request kind. Each reads its request record from ctx.record, works on
// the store and returns the reply code and the reply record's JSON text. Handlers run one at a
// time (the caller holds the store lock) inside a transaction that is committed when they return.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "protocol/DefineType.h"

namespace localbackend {

class Db;

struct RequestIdentity;

struct KindContext {
  Db& db;
  int64_t now;  // UTC ticks
  const std::string& record;
  const std::string& signInSecret;
  const RequestIdentity* identity = nullptr;  // the request's identity, when it has one
  int64_t utcOffset = 0;                      // local time minus UTC of the backend's clock, in ticks
};

struct KindReply {
  DefineType::ResponseCode code = DefineType::ResponseCode::Success;
  std::string json = "{}";
  std::string error;
};

using KindHandler = KindReply (*)(KindContext&);

// The handler of a kind; nullptr for the kinds that no client sends any more.
KindHandler FindKindHandler(DefineType::Protocol kind);

// Grants the client has not seen yet.
//
// A grant (jewels bought, gift coins and jewels claimed) is kept as pending, with the identity of
// the request that brought it, until the client has shown that it holds it:
//   - its queue sends a later request (AcknowledgeGrants): the queue sends one only after it has
//     applied the reply before, and the client fills a coins-and-jewels sync in when it sends it,
//     so every later sync includes the grant;
//   - the account logs in: the login reply carries the balance.
// While a grant of the account is pending, a coins-and-jewels sync never lowers the coins or the
// jewels below the backend's (a sync built before the grant's reply arrived, a sync from a client
// that sends no identity, or from another device of the account).
void AcknowledgeGrants(Db& db, const RequestIdentity& identity);

// Tables of the server-side state (accounts, user-data categories, ranks, clans, friends, gifts,
// rewards, purchases, slots, server settings and data sets).
void CreateKindSchema(Db& db);

// Development seeds: accounts (the game's device identifier, as `device.id_source fixed:ID` gives
// it, and a nickname; made when no account has the nickname), friendships and pending requests
// between nicknames, and the coins of accounts that have no Goods yet. A seeded account becomes the account of the
// first game with that device identifier that creates its account. Applying them again changes nothing. Throws for an
// unknown nickname.
struct Seeds {
  std::vector<std::pair<std::string, std::string>> accounts;
  std::vector<std::pair<std::string, std::string>> friends;
  std::vector<std::pair<std::string, std::string>> requests;  // from, to
  std::vector<std::pair<std::string, std::string>> coins;     // nickname, coins of a Goods not yet stored
  bool empty() const { return accounts.empty() && friends.empty() && requests.empty() && coins.empty(); }
};
void ApplySeeds(Db& db, const Seeds& seeds, int64_t now);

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

/*
 * Turns typed calls into server requests and leads each reply back to a callback. A Request fills
 * its record from the ProtocolContext, and Send wraps that record in an envelope and gives it to
 * the NetworkManager under the class's kName; the same name is the key in ProtocolResponseTable
 * that leads to the class's Response. Nickname, clan, friend and purchase requests also keep their
 * callbacks in a Waiting list, searched with the record that AnsweredRecord returns, while the
 * other classes rely on one static Callback. InstallGrantHandlers must run before replies arrive
 * if their rewards are to be stored through the context.
 */
#include "game/backend/ProtocolRequests.h"

#include "engine/core/Log.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/ProtocolContext.h"

using P = DefineType::Protocol;
using Style = eng::json::EnumStyle;

namespace {

// Asked anew for each request, so a record carries the values of that moment. Without a ClientInfo
// function the struct's defaults are used.
ProtocolClientInfo Info() {
  auto& c = Seam<ProtocolContext>();
  return c.ClientInfo ? c.ClientInfo() : ProtocolClientInfo{};
}

// Works on any record type that has these four members; one that lacks a member fails to compile.
template <class R>
void Common(R& r, const ProtocolClientInfo& i) {
  r.AppID = i.AppID;
  r.DeviceID = i.DeviceID;
  r.Platform = i.Platform;
  r.UniqueID = i.UniqueID;
}

// The session fields of the account requests (create, login, social login).
template <class R>
void Session(R& r, const ProtocolClientInfo& i) {
  r.ID = i.SessionID;
  r.Type = i.SessionType;
  r.DeviceID = i.DeviceID;
  r.Platform = i.Platform;
  r.AppID = i.AppID;
  r.RealDeviceID = i.RealDeviceID;
}

// Call sites fill this by position: {true, false} means merge with an identical waiting request
// and show no overlay. The style applies to the record and to its envelope alike.
struct Flags {
  bool dedup;
  bool overlay;
  Style style = Style::Number;
};

// Wraps the record in its envelope and hands it to the transport (steps 2 to 7 of every Request).
template <class REQ>
std::string Send(const char* name, P kind, const REQ& record, Flags f) {
  Protocol_Request_Root root;
  root.ProtocolType = kind;
  // The record becomes a JSON string inside the envelope's own JSON, so reading it back takes two
  // parses, as the nickname and clan Response methods do.
  root.JSONProtocol = eng::json::write(record, f.style);
  NetworkData data{name, eng::json::write(root, f.style)};

  NetworkManager* net = Seam<ProtocolContext>().network;
  // The empty result tells callers that nothing was sent, so they do not list a callback that no
  // reply would ever reach.
  if (!net) {
    eng::LogWarning("network", std::string(name) + ".Request: no backend transport; the request is not sent");
    return {};
  }
  net->IsSendProtocol = true;
  net->IsViewLoading = f.overlay;
  // The comparison covers the whole envelope text, so a different argument makes a new request.
  // When an identical one waits, the transport is only started, and the returned text equals the
  // waiting record, which lets Waiting.Add hand that request the new callback.
  if (f.dedup && net->Queue().ExsistIdentical(data)) {
    net->Start_HTTPRequest();
    return data.JSONString;
  }
  net->Request(data);
  return data.JSONString;
}

// A request that carries only the common fields.
template <class REQ>
void SendCommon(const char* name, P kind, Flags f) {
  // The text returned by Send is dropped here, because the classes using this helper answer
  // through Callback and not through a Waiting list.
  REQ r;
  Common(r, Info());
  Send(name, kind, r, f);
}

}  // namespace

// Keeps one entry per key among those added here: adding "A" with x and then "A" with y leaves a
// single entry holding y, in its old position. Append would leave both.
void RequestCallbacks::Add(const std::string& record, ProtocolCallback callback) {
  for (auto& [r, c] : waiting_)
    if (r == record) {
      c = std::move(callback);
      return;
    }
  waiting_.emplace_back(record, std::move(callback));
}

// Searches from the front, so equal keys added by Append are served oldest first. An empty
// optional means no entry was found; a found entry may still hold an empty callback, and the
// Response methods treat the two cases differently.
std::optional<ProtocolCallback> RequestCallbacks::Take(const std::string& record) {
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
    if (it->first == record) {
      // Moved out before the erase, which destroys the element the iterator points to.
      ProtocolCallback c = std::move(it->second);
      waiting_.erase(it);
      return c;
    }
  return std::nullopt;
}

// Null without a transport or when it has no answered record. The pointer leads into the
// transport's own record, so use it during the reply and do not keep it.
const std::string* AnsweredRecord() {
  NetworkManager* net = Seam<ProtocolContext>().network;
  if (!net || !net->AnsweredRecord()) return nullptr;
  return &net->AnsweredRecord()->JSONString;
}

namespace Tovix {

// Fills its fields directly and not through Common, so UniqueID plays no part in this request.
void Protocol_VersionCheck::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  auto i = Info();
  REQ_VersionCheck r;
  r.AppVersion = i.AppVersionCode;
  r.AppID = i.AppID;
  r.DeviceID = i.DeviceID;
  r.Platform = i.Platform;
  Send(kName, P::VersionCheck_v1, r, {false, true});
}

void Protocol_Create::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  auto i = Info();
  REQ_Create r;
  Session(r, i);
  Send(kName, P::Create_v1, r, {false, true});
}

// Sends the data-set versions along with the session fields. The ghost-play version is not among
// them; the ghost-play requests carry it themselves.
void Protocol_Login::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  auto i = Info();
  REQ_Login r;
  Session(r, i);
  r.Localization = i.Localization;
  r.AppVersionCode = i.AppVersionCode;
  r.BalanceDataVersion = i.BalanceDataVersion;
  r.LocalizationDataVersion = i.LocalizationDataVersion;
  r.NoticeDataVersion = i.NoticeDataVersion;
  r.CrossPromotionDataVersion = i.CrossPromotionDataVersion;
  r.RewardedCrosspromotionDataVersion = i.RewardedCrosspromotionDataVersion;
  Send(kName, P::Login_v4, r, {false, true});
}

// Unlike create and login, this one is merged: a second call with the same session fields while
// the first waits queues nothing new.
void Protocol_SocialLogin::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  auto i = Info();
  REQ_SocialLogin r;
  Session(r, i);
  Send(kName, P::SocialLogin_v4, r, {true, true});
}

// Neither merged nor shown with an overlay, so two calls with the same score queue two requests.
void Protocol_UpdateRank::Request(ProtocolCallback callback, int score) {
  Callback = std::move(callback);
  REQ_UpdateRank r;
  Common(r, Info());
  r.Score = score;
  Send(kName, P::UpdateRank_v3, r, {false, false});
}

void Protocol_RegistNickName::Request(ProtocolCallback callback, const std::string& nickName) {
  // Copied and not moved, because the same callback is handed to Waiting below.
  Callback = callback;
  REQ_RegistNickName r;
  Common(r, Info());
  r.NickName = nickName;
  // Keyed on the name: the transport rewrites the record's unique id before it sends it.
  if (!Send(kName, P::RegistNickName_v2, r, {true, true}).empty()) Waiting.Add(nickName, std::move(callback));
}

void Protocol_RegistNickName::Response(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  const std::string* answered = AnsweredRecord();
  std::optional<std::string> name;
  // Unwraps the envelope and then the record to recover the name used as key. If either parse
  // fails the name stays empty, and the base Response answers with the last stored Callback.
  if (answered) try {
      auto root = eng::json::read<Protocol_Request_Root>(*answered);
      name = eng::json::read<REQ_RegistNickName>(root.JSONProtocol).NickName;
    } catch (const std::exception&) {
      name.reset();
    }
  if (!name) return ProtocolRequestBase<Protocol_RegistNickName>::Response(rCode, rDataStr);
  if (auto callback = Waiting.Take(*name)) {
    // An entry with an empty callback means the request was sent in this run with nobody to tell,
    // so RestoredResponse is not called for it.
    if (*callback) (*callback)(rCode, rDataStr);
  } else if (RestoredResponse) {
    RestoredResponse(rCode, rDataStr);
  }
}

void Protocol_UpdateLevel::Request(ProtocolCallback callback, int level) {
  Callback = std::move(callback);
  REQ_UpdateLevel r;
  Common(r, Info());
  r.Level = level;
  Send(kName, P::UpdateLevel_v1, r, {false, true});
}

void Protocol_UpdateGhostPlay::Request(ProtocolCallback callback, int score, const std::string& ghostPlayData) {
  Callback = std::move(callback);
  // One snapshot serves both the common fields and the ghost-play version, so they describe the
  // same moment.
  auto i = Info();
  REQ_UpdateGhostPlay r;
  Common(r, i);
  r.Score = score;
  r.GhostPlayData = ghostPlayData;
  r.GhostPlayDataVersion = i.GhostPlayDataVersion;
  Send(kName, P::UpdateGhostPlay_v1, r, {true, true});
}

namespace {
// What tells one clan request from another, whichever way its record was written.
std::string ClanIdentity(const REQ_Clan& r) {
  // Call type 3, clan 120 and JSON {} give "3|120|{}". The free text comes last, so a "|" inside
  // it cannot be mistaken for a separator after the two numbers.
  return std::to_string(static_cast<int>(r.CallType)) + "|" + std::to_string(r.ClanID) + "|" + r.JSON;
}
}  // namespace

void Protocol_Clan::Request(ProtocolCallback callback, REQ_Clan_CallType callType, int clanID,
                            const std::string& json) {
  Callback = callback;
  REQ_Clan r;
  Common(r, Info());
  r.ClanID = clanID;
  r.CallType = callType;
  r.JSON = json;
  // A clan note is always queued and shows no overlay; a leave is always queued.
  const bool note = callType == REQ_Clan_CallType::PutNote;
  const bool leave = callType == REQ_Clan_CallType::Leave;
  // The flags work out as {false, false} for a note, {false, true} for a leave and {true, true}
  // for the other call types.
  const std::string record = Send(kName, P::Clan_V2, r, {!note && !leave, !note});
  if (record.empty()) return;
  // Notes and leaves can wait several times with the same identity, so each needs its own entry.
  // The other types are merged while waiting, so a repeated call replaces the callback of the
  // entry already there.
  if (note || leave) Waiting.Append(ClanIdentity(r), std::move(callback));
  else Waiting.Add(ClanIdentity(r), std::move(callback));
}

// Without an answered record the base Response uses the last Callback. A record that cannot be
// read is logged and then goes to RestoredResponse, not to Callback, since its sender is unknown.
void Protocol_Clan::Response(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  const std::string* answered = AnsweredRecord();
  if (!answered) return ProtocolRequestBase<Protocol_Clan>::Response(rCode, rDataStr);
  std::optional<ProtocolCallback> callback;
  try {
    auto root = eng::json::read<Protocol_Request_Root>(*answered);
    callback = Waiting.Take(ClanIdentity(eng::json::read<REQ_Clan>(root.JSONProtocol)));
  } catch (const std::exception& e) {
    eng::LogWarning("network", std::string("a clan reply whose request cannot be read: ") + e.what());
  }
  if (callback) {
    if (*callback) (*callback)(rCode, rDataStr);
  } else if (RestoredResponse) {
    RestoredResponse(rCode, rDataStr);
  }
}

void Protocol_Gift::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  SendCommon<REQ_Gift>(kName, P::Gift_v2, {true, true});
}

// The key is the whole envelope text returned by Send, so calls that differ in call type or JSON
// keep separate callbacks.
void Protocol_Friend::Request(ProtocolCallback callback, REQ_Friend_CallType callType, const std::string& json,
                              bool busyOverlay) {
  Callback = callback;
  REQ_Friend r;
  Common(r, Info());
  r.CallType = callType;
  r.JSON = json;
  const std::string record = Send(kName, P::Friend_v2, r, {true, busyOverlay});
  if (!record.empty()) Waiting.Add(record, std::move(callback));
}

// Looks the answered text up as it is, with no parsing. A text that is not listed goes to
// RestoredResponse.
void Protocol_Friend::Response(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  const std::string* answered = AnsweredRecord();
  if (!answered) return ProtocolRequestBase<Protocol_Friend>::Response(rCode, rDataStr);
  if (auto callback = Waiting.Take(*answered)) {
    if (*callback) (*callback)(rCode, rDataStr);
  } else if (RestoredResponse) {
    RestoredResponse(rCode, rDataStr);
  }
}

void Protocol_GetServerTime::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  // The record is default-built on each call, so repeated calls are identical and merge while one
  // waits.
  Send(kName, P::GetServerTime_v2, REQ_GetServerTime{}, {true, true});
}

}  // namespace Tovix

void Protocol_GetRank::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  // ProtocolType carries the enumerator and the dispatch uses kName, so the two names need not
  // match.
  SendCommon<REQ_GetRank>(kName, P::GetRank_v2, {true, true});
}

void Protocol_GetHallofFame::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  SendCommon<REQ_GetHallofFame>(kName, P::GetHallofFrame_v2, {true, true});
}

void Protocol_GetGhostPlay::Request(ProtocolCallback callback, int upScore, int downScore, int count) {
  Callback = std::move(callback);
  auto i = Info();
  REQ_GetGhostPlay r;
  Common(r, i);
  r.UpScore = upScore;
  r.DownScore = downScore;
  r.Count = count;
  r.GhostPlayDataVersion = i.GhostPlayDataVersion;
  r.RealDeviceID = i.RealDeviceID;
  Send(kName, P::GetGhostPlay_v1, r, {true, true});
}

// Never merged, so each purchase token is queued even when an equal request waits.
void Protocol_BuyJewel::Request(ProtocolCallback callback, const std::string& productID, const std::string& token) {
  Callback = std::move(callback);
  auto i = Info();
  REQ_BuyJewel r;
  Common(r, i);
  r.Package = i.PackageName;
  r.ProductID = productID;
  r.Token = token;
  const std::string record = Send(kName, P::BuyJewel_v2, r, {false, true});
  if (!record.empty()) Waiting.Add(record, std::move(Callback));
  // Leaves Waiting as the only route to the callback. The assignment is needed because a
  // moved-from std::function has an unspecified state, and because nothing was moved if the
  // request was not sent.
  Callback = nullptr;
}

// The grant runs first, so the callback already finds the new balance stored. There is no fallback
// to Callback here, as Request leaves it empty; a reply that matches no entry goes to
// RestoredResponse.
void Protocol_BuyJewel::Response(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  if (GrantResponse) GrantResponse(rCode, rDataStr);
  const std::string* answered = AnsweredRecord();
  std::optional<ProtocolCallback> callback;
  if (answered) callback = Waiting.Take(*answered);
  if (callback) {
    if (*callback) (*callback)(rCode, rDataStr);
  } else if (RestoredResponse) {
    RestoredResponse(rCode, rDataStr);
  }
}

void Protocol_GetOutGameReward::Request(ProtocolCallback callback, int reqTime) {
  Callback = std::move(callback);
  REQ_GetOutGameReward r;
  Common(r, Info());
  r.reqTime = reqTime;
  // The requested time is part of the record, so only calls with the same time are merged.
  Send(kName, P::GetOutGameReward_v2, r, {true, true});
}

void Protocol_GetVideoReward::Request(ProtocolCallback callback, REQ_GetVideoReward_CallType callType) {
  Callback = std::move(callback);
  REQ_GetVideoReward r;
  Common(r, Info());
  r.CallType = callType;
  // The first flag is false just for Use_Video, so two such calls queue two requests while other
  // call types are merged.
  Send(kName, P::GetVideoReward_v2, r, {callType != REQ_GetVideoReward_CallType::Use_Video, true});
}

void Protocol_UserDatas::Request(ProtocolCallback callback, REQ_UserDatas_CallType callType,
                                 const std::optional<std::vector<UserDatas_JSON>>& jsonDatas) {
  Callback = std::move(callback);
  auto& context = Seam<ProtocolContext>();
  // Runs before Send, so the local copies are written even when no transport exists. Each category
  // is stored under the name of its key's enumerator.
  if (jsonDatas && context.SetUserDatas) {
    for (const auto& d : *jsonDatas) context.SetUserDatas(eng::json::enumName(d.key), d.dataJSON);
  }
  auto i = Info();
  REQ_UserDatas r;
  r.AppID = i.AppID;
  r.DeviceID = i.DeviceID;
  r.RealDeviceID = i.RealDeviceID;
  r.Platform = i.Platform;
  r.UniqueID = i.UniqueID;
  r.CallType = callType;
  r.jsonDatas = jsonDatas;
  // Enumerators are written by name here, in the record and the envelope; the other requests write
  // numbers.
  Send(kName, P::UserDatas_V2, r, {false, false, Style::Name});
}

void Protocol_TimeLoginReward::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  SendCommon<REQ_TimeLoginReward>(kName, P::TimeLoginReward_v3, {true, true});
}

void Protocol_FreeBox::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  SendCommon<REQ_FreeBox>(kName, P::FreeBox_v4, {true, true});
}

void Protocol_GetGreenChestCount::Request(ProtocolCallback callback, int _useType) {
  Callback = std::move(callback);
  REQ_GetGreenChestCount r;
  Common(r, Info());
  r.UseType = _useType;
  Send(kName, P::GetGreenChestCount_v4, r, {false, true});
}

void Protocol_MainMenuSlot::Request(ProtocolCallback callback, REQ_MainMenuSlot_CallType callType,
                                    const std::string& json) {
  Callback = std::move(callback);
  REQ_MainMenuSlot r;
  Common(r, Info());
  r.CallType = callType;
  // Passed on as text: the JSON becomes a string field of the record and is not checked here.
  r.JSON = json;
  Send(kName, P::MainMenuSlot_v4, r, {false, true});
}

void Protocol_PeriodInApp_GetJewel::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  SendCommon<REQ_PeriodInApp_GetJewel>(kName, P::PeriodInApp_GetJewel, {true, true});
}

void Protocol_DailyReward::Request(ProtocolCallback callback) {
  Callback = std::move(callback);
  SendCommon<REQ_DailyReward>(kName, P::DailyReward, {true, true});
}

// ---- dispatch ------------------------------------------------------------------------------------

// clang-format off
#define GB_EACH_PROTOCOL_CLASS_(X)                                                                             \
  X(Tovix::Protocol_Create) X(Protocol_GetRank) X(Tovix::Protocol_Login) X(Tovix::Protocol_SocialLogin)          \
  X(Tovix::Protocol_UpdateRank) X(Tovix::Protocol_VersionCheck) X(Tovix::Protocol_RegistNickName)                \
  X(Tovix::Protocol_UpdateLevel) X(Protocol_GetGhostPlay) X(Tovix::Protocol_UpdateGhostPlay)                     \
  X(Protocol_GetHallofFame) X(Tovix::Protocol_Clan) X(Tovix::Protocol_Gift) X(Tovix::Protocol_Friend)            \
  X(Tovix::Protocol_GetServerTime) X(Protocol_GetOutGameReward) X(Protocol_GetVideoReward) X(Protocol_UserDatas) \
  X(Protocol_TimeLoginReward) X(Protocol_FreeBox) X(Protocol_GetGreenChestCount) X(Protocol_BuyJewel)            \
  X(Protocol_MainMenuSlot) X(Protocol_PeriodInApp_GetJewel) X(Protocol_DailyReward)
// clang-format on

const std::map<std::string, ProtocolResponseFn>& ProtocolResponseTable() {
// &C::Response finds the class's own Response where it declares one, since that hides the base's
// version; otherwise it finds the base's.
#define GB_ENTRY_(C) {C::kName, &C::Response},
  // Built once on the first call. A new request class has to join the macro list above, or its
  // replies find no entry and the reset passes it over.
  static const std::map<std::string, ProtocolResponseFn> table = {GB_EACH_PROTOCOL_CLASS_(GB_ENTRY_)};
#undef GB_ENTRY_
  return table;
}

// Grant handlers are cleared too, so InstallGrantHandlers must run again before replies can store
// anything.
void ResetProtocolCallbacks() {
#define GB_RESET_(C)             \
  C::Callback = nullptr;         \
  C::RestoredResponse = nullptr; \
  C::GrantResponse = nullptr;
  GB_EACH_PROTOCOL_CLASS_(GB_RESET_)
#undef GB_RESET_
  Tovix::Protocol_Friend::Waiting.Clear();
  // The Waiting lists exist only in these four classes, so the macro cannot clear them for the
  // whole list.
  Tovix::Protocol_Clan::Waiting.Clear();
  Tovix::Protocol_RegistNickName::Waiting.Clear();
  Protocol_BuyJewel::Waiting.Clear();
}

// ---- grants ---------------------------------------------------------------------------------------

namespace {

// Period tickets as the local store keeps them: each end time re-based on this device's clock.
void StoreTickets(std::vector<Tovix::Data_PeriodInAppItem> tickets) {
  // The list is taken by value so that its end times can be changed without touching the caller's
  // copy.
  auto& c = Seam<ProtocolContext>();
  if (!c.SetUserDatas) return;
  int64_t now = c.UtcNowTicks ? c.UtcNowTicks() : 0;
  for (auto& t : tickets) {
    try {
      // With the device clock at 1000 and "250" remaining, the end becomes "1250", whatever the
      // server's clock says. std::stoll throws on text that is no number or is out of range, and
      // the catch inside the loop lets the remaining tickets go on.
      t.EndTicks = std::to_string(now + std::stoll(t.RemainTicks));
    } catch (const std::exception&) {
      // A ticket without a readable remaining time keeps the server's end time.
    }
  }
  // An empty list is written as well.
  c.SetUserDatas(eng::json::enumName(REQ_UserDatas_DataType::Ticket), eng::json::write(tickets, Style::Number));
}

// Adds to the current balance: 120 jewels and a credit of 5 store 125. A zero amount writes
// nothing, and an amount is skipped if its getter or setter is missing.
void Credit(int jewels, double coins) {
  auto& c = Seam<ProtocolContext>();
  if (jewels != 0 && c.GetJewel && c.SetJewel) c.SetJewel(c.GetJewel() + jewels);
  if (coins != 0 && c.GetCoin && c.SetCoin) c.SetCoin(c.GetCoin() + coins);
}

}  // namespace

// The handlers capture nothing and look the context up on each reply, so a context installed later
// is the one they use.
void InstallGrantHandlers() {
  using RC = DefineType::ResponseCode;
  Protocol_BuyJewel::GrantResponse = [](RC code, const std::string& text) {
    if (code != RC::Success) return;
    auto res = eng::json::read<RES_BuyJewel>(text);
    auto& c = Seam<ProtocolContext>();
    // Written as the new balance and not added, unlike the amounts that go through Credit.
    if (c.SetJewel) c.SetJewel(res.Jewel);
    if (!res.JSONData.empty()) {
      std::vector<Tovix::Data_PeriodInAppItem> tickets;
      // JSONData is itself JSON text holding the ticket list, so it needs a parse of its own. When
      // it is empty the stored tickets stay untouched.
      eng::json::fromJson(eng::json::parse(res.JSONData), tickets);
      StoreTickets(std::move(tickets));
    }
  };
  Protocol_PeriodInApp_GetJewel::GrantResponse = [](RC code, const std::string& text) {
    if (code != RC::Success) return;
    auto res = eng::json::read<RES_PeriodInApp_GetJewel>(text);
    int jewels = 0;
    double coins = 0;
    // Totals the items first so the balance is written once: gifts of 10 and 5 jewels become one
    // credit of 15.
    for (const auto& g : res.GiftData.GiftItems) {
      jewels += g.Jewel;
      coins += g.Coin;
    }
    Credit(jewels, coins);
    StoreTickets(res.PeriodInAppItemList);
  };
  Tovix::Protocol_Gift::GrantResponse = [](RC code, const std::string& text) {
    if (code != RC::Success) return;
    auto res = eng::json::read<Tovix::RES_Gift>(text);
    // The reply's amounts are what was gained, so they are added to the balances.
    Credit(res.Jewel, res.Coin);
  };
  Protocol_MainMenuSlot::GrantResponse = [](RC code, const std::string& text) {
    // The slot list is stored for these two refusals as well as for success, which brings the
    // local copy in line with the reply.
    if (code != RC::Success && code != RC::AlreadyItem && code != RC::NotFindItem) return;
    auto res = eng::json::read<RES_MainMenuSlot>(text);
    auto& c = Seam<ProtocolContext>();
    if (c.SetUserDatas) c.SetUserDatas(eng::json::enumName(REQ_UserDatas_DataType::MainMenuSlot), res.JSON);
    // The balance is taken over only after a successful Open_Jewel_Cheat; for other call types and
    // codes the reply's Jewel is ignored.
    if (code == RC::Success && res.CallType == REQ_MainMenuSlot_CallType::Open_Jewel_Cheat && c.SetJewel)
      c.SetJewel(res.Jewel);
  };
}

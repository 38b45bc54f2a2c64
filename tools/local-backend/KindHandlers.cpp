// Simple server rules for every request kind. The rules are deliberately plain: enough for local
// play and for tests to see every reply code the client acts on.
#include "KindHandlers.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DataSets.h"
#include "Db.h"
#include "ItemListCheck.h"
#include "LocalBackend.h"
#include "ReplyStore.h"
#include "UserDataRules.h"
#include "engine/core/Ed25519.h"
#include "engine/core/Settings.h"
#include "engine/core/SignedToken.h"
#include "engine/text/Number.h"
#include "platform/store/StoreCatalogue.h"
#include "protocol/ItemKinds.h"
#include "protocol/ProtocolRecords.h"

namespace localbackend {

namespace {

using RC = DefineType::ResponseCode;
using eng::json::Json;
// Passed to every eng::json write and toJson call here that takes a style, so the enum fields of
// replies and of stored text are written in one form. A reply built by hand has to do this itself,
// as the daily reward does by casting its day marks to int.
constexpr auto kNum = eng::json::EnumStyle::Number;

// Both the default and the ceiling of FriendLimit: the balance set can lower the number of friends
// but not raise it above this.
constexpr int kMaxFriends = 50;
// Checked when a player joins an existing clan, before that player leaves the old one, so a full
// clan does not cost the player the present membership.
constexpr int kMaxClanMembers = 50;
// Register_Chest counts the waiting and counting slots against this. DeliverServerSlots counts
// every slot row the account has.
constexpr int kMaxSlots = 5;
// Upper bound of the attendance cycle, and its length when the balance set has no readable
// "Attendance" table. A shorter table shortens the cycle.
constexpr int kAttendanceDays = 28;
// 1,048,576 bytes for the text of one user-data category. The check uses ">", so a text of exactly
// this size still passes.
constexpr size_t kMaxCategoryBytes = 1u << 20;
// 65,536 bytes. It bounds a ghost play's data, a purchase token and the JSON of a clan note, each
// tested before the text is stored or decoded.
constexpr size_t kMaxTextBytes = 64u << 10;

// Handlers that take a record call this as their first step and do not catch what it throws, so a
// record that cannot be read ends the request before any table has been touched.
template <class T>
T ReadRecord(const KindContext& ctx) {
  return eng::json::read<T>(ctx.record);
}

// For record types. Replies whose parts are raw JSON, such as the login reply with its data sets,
// are assembled as a Json object and dumped instead.
template <class T>
std::string Write(const T& v) {
  return eng::json::write(v, kNum);
}

// The default body is an empty object, so a plain refusal still carries valid JSON. A handler with
// a reason to report sets `error` on the result afterwards, as Handle_UserDatas does.
KindReply Answer(RC code, std::string json = "{}") { return KindReply{code, std::move(json), {}}; }

// ---- server state ----

std::optional<std::string> State(Db& db, const std::string& key) {
  // A missing key gives nothing, which differs from a key stored with an empty text. Callers use
  // this to tell "not configured" from "configured but unreadable".
  auto& st = db.prepare("SELECT value FROM server_state WHERE key = ?").bind(1, key);
  std::optional<std::string> out;
  if (st.step()) out = st.text(0);
  // The value is copied out before the reset ends the row. The other readers here keep the same
  // order: step, copy, reset, then run further queries.
  st.reset();
  return out;
}

// A text that does not start with a number, or is too large for int, gives the fallback. std::stoi
// stops at the first other character, so "12b" reads as 12.
int StateInt(Db& db, const std::string& key, int fallback) {
  auto v = State(db, key);
  if (!v) return fallback;
  try {
    return std::stoi(*v);
  } catch (...) {
    return fallback;
  }
}

// ---- the balance set served ----

// A value of the balance set the backend serves (server state "BalanceData"), as text.
std::optional<std::string> BalanceValue(Db& db, const std::string& key) {
  // The whole set is parsed again on each call, so a changed set takes effect with the next
  // request. A handler that needs several values pays for one parse each.
  auto text = State(db, "BalanceData");
  if (!text) return std::nullopt;
  try {
    Json set = eng::json::parse(*text);
    auto list = set.find("BalanceDataList");
    if (list == set.end() || !list->is_array()) return std::nullopt;
    // The first entry with this key and a text value wins. An entry whose value is not a text is
    // passed over, and the search goes on behind it.
    for (const auto& item : *list)
      if (item.is_object() && item.value("KeyData", "") == key && item.contains("ValueData") &&
          item["ValueData"].is_string())
        return item["ValueData"].get<std::string>();
  } catch (const std::exception&) {
  }
  // Reached when no entry matches and also when the set does not parse, so callers handle both
  // cases with the same default.
  return std::nullopt;
}

// The value is read as a double and cut towards zero, so "90.8" gives 90. A missing key and a text
// that is no number both give the fallback.
int BalanceInt(Db& db, const std::string& key, int fallback) {
  auto v = BalanceValue(db, key);
  if (!v) return fallback;
  auto n = eng::text::ParseDouble(*v);
  return n ? static_cast<int>(*n) : fallback;
}

// The chest slots of the server state "Slots" that an account has not received yet (defined with
// the slots below).
void DeliverServerSlots(Db& db, int64_t uid, int64_t now);
// The slot list at `now`, as a login lists it (category MainMenuSlot).
std::string SlotListAtLogin(Db& db, int64_t uid, int64_t now);

// ---- accounts ----

struct Account {
  // Ids come from an AUTOINCREMENT key and start at 1, which leaves 0 free to mean "no account",
  // as the ghost query uses it.
  int64_t id = 0;
  // The device that may act for the account. For a seeded account nobody has taken over yet it is
  // "seed:" followed by the real device id.
  std::string deviceId;
  std::string sessionType;
  std::string sessionId;
  // Empty until a name is registered or seeded. NicknameOf turns the empty name into the one shown
  // to players.
  std::string nickname;
  // A fallback for the public level: LevelAndMvp prefers the level in the stored UserExp category.
  int level = 1;
  bool banned = false;
};

// The order must match the column numbers that AccountFrom reads. It is a macro so that the
// compiler can join it with the SQL literals around it; a new column goes at the end here and into
// AccountFrom as well.
#define ACCOUNT_COLUMNS "unique_id, device_id, session_type, session_id, nickname, level, banned"

// Takes a statement that is already bound, reads at most its first row and resets it. Queries that
// can match several rows therefore need an ORDER BY to make the choice definite.
std::optional<Account> AccountFrom(Db::Stmt& st) {
  std::optional<Account> a;
  if (st.step()) {
    a = Account{st.i64(0), st.text(1), st.text(2), st.text(3), st.text(4), st.i32(5), st.i64(6) != 0};
  }
  st.reset();
  return a;
}

std::optional<Account> AccountById(Db& db, int64_t id) {
  return AccountFrom(db.prepare("SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE unique_id = ?").bind(1, id));
}

std::optional<Account> AccountByDevice(Db& db, const std::string& deviceId) {
  // An account with an empty device id must not be found by a request that simply left its device
  // out.
  if (deviceId.empty()) return std::nullopt;
  // Several accounts can carry the same device: when a guest account 5 was made on it and social
  // account 9 later logs in from it, both hold the id. The lowest id, here 5, is then the one
  // found by device alone.
  return AccountFrom(
      db.prepare("SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE device_id = ? ORDER BY unique_id LIMIT 1")
          .bind(1, deviceId));
}

// Call this only after IsSocial has accepted the pair: every guest account is stored with type
// "Guest" and an empty id, so that pair would match an arbitrary guest.
std::optional<Account> AccountBySession(Db& db, const std::string& type, const std::string& id) {
  return AccountFrom(db.prepare("SELECT " ACCOUNT_COLUMNS
                                " FROM accounts WHERE session_type = ? AND session_id = ? ORDER BY unique_id LIMIT 1")
                         .bind(1, type)
                         .bind(2, id));
}

// The comparison is exact, including case. NickNameTaken ignores ASCII case when a name is
// registered, so two registered names do not differ by case alone.
std::optional<Account> AccountByNickname(Db& db, const std::string& nickname) {
  return AccountFrom(
      db.prepare("SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE nickname = ? LIMIT 1").bind(1, nickname));
}

// Gives 0 when the account is missing. Handle_GetOutGameReward reads 0 as "no starting time" and
// then grants nothing.
int64_t CreatedTicks(Db& db, int64_t uid) {
  auto& st = db.prepare("SELECT created_ticks FROM accounts WHERE unique_id = ?").bind(1, uid);
  int64_t t = 0;
  if (st.step()) t = st.i64(0);
  st.reset();
  return t;
}

bool IsSocial(const std::string& type, const std::string& id) {
  // Both parts must be present. A type without an id, or an id sent under "Guest", counts as a
  // guest, who is found by device.
  return !id.empty() && !type.empty() && type != "Guest";
}

// A social identity counts only with its sign-in token: a bare id that anyone may have seen is
// no proof of the account.
bool Proven(const KindContext& ctx, const std::string& type, const std::string& id) {
  // A guest passes without a token, because the device id and not the identity then selects the
  // account. The handlers call this before they look up an account by its identity.
  return !IsSocial(type, id) || eng::VerifyToken(ctx.signInSecret, id).has_value();
}

// The account a sign-in record names: its social identity when it has one, else its device.
std::optional<Account> AccountForSignIn(Db& db, const std::string& type, const std::string& id,
                                        const std::string& deviceId) {
  // A social identity that has no account yet falls through to the device. Login then opens the
  // device's guest account, and Create reports that account as existing instead of making a second
  // one.
  if (IsSocial(type, id)) {
    if (auto a = AccountBySession(db, type, id)) return a;
  }
  return AccountByDevice(db, deviceId);
}

// The account of a request with the common fields: by its user id when it has one (the device
// must match), else by its device.
std::optional<Account> Resolve(Db& db, const std::string& deviceId, int uniqueId) {
  // A positive id whose device does not match gives nothing; it does not fall back to the device.
  // Otherwise a request naming one account could silently act on another. Ids of 0 or below mean
  // the client knows no id yet.
  if (uniqueId > 0) {
    auto a = AccountById(db, uniqueId);
    if (a && a->deviceId == deviceId) return a;
    return std::nullopt;
  }
  return AccountByDevice(db, deviceId);
}

// Anything that is not a social identity is stored as "Guest" with an empty id, whatever the
// request sent. The nickname, level and ban columns take their defaults from the schema: empty, 1
// and 0.
int64_t CreateAccount(Db& db, const std::string& deviceId, const std::string& realDeviceId, const std::string& type,
                      const std::string& id, int64_t now) {
  db.prepare(
        "INSERT INTO accounts(device_id, real_device_id, session_type, session_id, created_ticks, last_login_ticks)"
        " VALUES(?, ?, ?, ?, ?, ?)")
      .bind(1, deviceId)
      .bind(2, realDeviceId)
      .bind(3, IsSocial(type, id) ? type : std::string("Guest"))
      .bind(4, IsSocial(type, id) ? id : std::string())
      .bind(5, now)
      .bind(6, now)
      .run();
  // Valid because the insert just above is the last one on this database; another insert in
  // between would make this the wrong id.
  return db.lastInsertId();
}

// ValidNickName refuses this word as a chosen name, so a player cannot register the name that
// stands for unnamed ones.
std::string NicknameOf(const Account& a) { return a.nickname.empty() ? "Guest" : a.nickname; }

// ---- user-data categories ----

std::string ClanCategory(Db& db, int64_t uid);

// The stored categories; the Clan category as the clan tables have the membership.
std::vector<UserDatas_JSON> Categories(Db& db, int64_t uid) {
  // Rows come in the order of the category numbers, and CategoriesAt relies on that order to place
  // the slot category.
  std::vector<UserDatas_JSON> out;
  auto& st =
      db.prepare("SELECT category, data FROM user_data WHERE unique_id = ? ORDER BY category_number").bind(1, uid);
  while (st.step()) {
    // A stored category name the enum does not have is left out of the list, and its row stays in
    // the table.
    auto key = eng::json::enumFromName<REQ_UserDatas_DataType>(st.text(0));
    if (key) out.push_back(UserDatas_JSON{*key, st.text(1)});
  }
  st.reset();
  // Done after the query above is reset, because ClanCategory runs queries of its own. The stored
  // Clan text only marks that the category exists; its content comes from the membership.
  for (auto& c : out)
    if (c.key == REQ_UserDatas_DataType::Clan) c.dataJSON = ClanCategory(db, uid);
  return out;
}

// The categories with the chest slots as they stand at `now`: the slots are the backend's own, so
// no stored copy of the category (nor a user-data update) can stand in for them.
// An account that never held a slot has no such category.
std::vector<UserDatas_JSON> CategoriesAt(Db& db, int64_t uid, int64_t now) {
  std::vector<UserDatas_JSON> out;
  bool hadSlots = false;
  for (auto& c : Categories(db, uid)) {
    // The stored slot row is dropped from the list but remembered. It shows that the account once
    // held a slot, so an account whose slots are all opened still gets the category, with an empty
    // list.
    if (c.key == REQ_UserDatas_DataType::MainMenuSlot) hadSlots = true;
    else out.push_back(std::move(c));
  }
  auto& st = db.prepare("SELECT 1 FROM slots WHERE unique_id = ? LIMIT 1").bind(1, uid);
  // The step stands first, so the query runs even when the flag is already set. A slot row alone
  // is enough too, as for an account that has only received slots from the server state.
  hadSlots = st.step() || hadSlots;
  st.reset();
  if (!hadSlots) return out;
  // Finds the first category with a higher number, so the inserted one keeps the list in number
  // order. When there is none the position is the end, and the insert appends.
  auto at = std::find_if(out.begin(), out.end(), [](const UserDatas_JSON& c) {
    return static_cast<int>(c.key) > static_cast<int>(REQ_UserDatas_DataType::MainMenuSlot);
  });
  out.insert(at, UserDatas_JSON{REQ_UserDatas_DataType::MainMenuSlot, SlotListAtLogin(db, uid, now)});
  return out;
}

// The raw stored text, without the substitutions that Categories and CategoriesAt make for clan
// and slots. Use those two for anything sent to the client.
std::optional<std::string> Category(Db& db, int64_t uid, REQ_UserDatas_DataType key) {
  auto& st = db.prepare("SELECT data FROM user_data WHERE unique_id = ? AND category = ?")
                 .bind(1, uid)
                 .bind(2, eng::json::enumName(key));
  std::optional<std::string> out;
  if (st.step()) out = st.text(0);
  st.reset();
  return out;
}

// Replaces the whole text of the category without checking it, so callers check first.
// Handle_UserDatas validates the complete update before its first call to this.
void SetCategory(Db& db, int64_t uid, REQ_UserDatas_DataType key, const std::string& data) {
  db.prepare(
        "INSERT INTO user_data(unique_id, category, category_number, data) VALUES(?, ?, ?, ?)"
        " ON CONFLICT(unique_id, category) DO UPDATE SET data = excluded.data")
      .bind(1, uid)
      .bind(2, eng::json::enumName(key))
      .bind(3, static_cast<int>(key))
      .bind(4, data)
      .run();
}

// A new account's categories from the starter inventory in the server state (a development
// option: a JSON array of {"key", "dataJSON"}; none by default).
void SeedStarter(Db& db, int64_t uid) {
  auto text = State(db, "StarterInventory");
  if (!text) return;
  try {
    // The complete list is read before the first category is stored, so a list that does not parse
    // leaves the new account without starter data instead of with part of it.
    for (const auto& c : eng::json::read<std::vector<UserDatas_JSON>>(*text)) SetCategory(db, uid, c.key, c.dataJSON);
  } catch (const eng::json::Error&) {
  }
}

// Goods: ["<coins>", "<jewels>"].
std::vector<std::string> Goods(Db& db, int64_t uid) {
  // The result has exactly two elements whatever is stored, so callers index [0] and [1] without a
  // check. A stored ["5"] gives ["5", "0"], further elements are dropped, and unreadable text
  // gives two zeros.
  std::vector<std::string> goods{"0", "0"};
  if (auto text = Category(db, uid, REQ_UserDatas_DataType::Goods)) {
    try {
      // Parsed into its own list first, so a failure halfway leaves the zeros above untouched.
      std::vector<std::string> parsed;
      eng::json::fromJson(eng::json::parse(*text), parsed);
      for (size_t i = 0; i < parsed.size() && i < 2; ++i) goods[i] = parsed[i];
    } catch (const std::exception&) {
    }
  }
  return goods;
}

int Jewels(Db& db, int64_t uid) {
  try {
    // A jewel text that is not a number or does not fit in int counts as no jewels.
    return std::stoi(Goods(db, uid)[1]);
  } catch (...) {
    return 0;
  }
}

// Reads both goods and puts only the jewels back, so the coin text returns exactly as it was
// stored and is not rounded through a number.
void SetJewels(Db& db, int64_t uid, int jewels) {
  auto goods = Goods(db, uid);
  goods[1] = std::to_string(jewels);
  SetCategory(db, uid, REQ_UserDatas_DataType::Goods, eng::json::write(goods, kNum));
}

// ---- grants not yet seen by the client ----

void RecordGrant(KindContext& ctx, int64_t uid) {
  // The queue and position are those of the request that caused the change, which lets
  // AcknowledgeGrants drop the row once a later request of that queue arrives. Without a request
  // identity the row has an empty queue and position -1, and the next login removes it with the
  // account's other rows.
  ctx.db.prepare("INSERT INTO pending_grants(unique_id, queue, position, ticks) VALUES(?, ?, ?, ?)")
      .bind(1, uid)
      .bind(2, ctx.identity ? ctx.identity->queue : std::string())
      .bind(3, ctx.identity ? ctx.identity->position : int64_t{-1})
      .bind(4, ctx.now)
      .run();
}

// True from RecordGrant until AcknowledgeGrants or a login removes the account's last row. In that
// time a goods sync is merged instead of stored as sent.
bool HasPendingGrant(Db& db, int64_t uid) {
  auto& st = db.prepare("SELECT 1 FROM pending_grants WHERE unique_id = ? LIMIT 1").bind(1, uid);
  bool any = st.step();
  st.reset();
  return any;
}

double Amount(const std::string& text) {
  try {
    // Goods are texts because coins can be fractional or very large, hence the double. Unreadable
    // or out-of-range text counts as 0 and so loses to any positive stored amount.
    return std::stod(text);
  } catch (...) {
    return 0;
  }
}

// A coins-and-jewels sync while a grant is pending: each value at least the backend's.
std::string KeepGrantedGoods(Db& db, int64_t uid, const std::string& synced) {
  // With ["100", "50"] stored and ["120", "30"] synced the result is ["120", "50"]: coins earned
  // since are kept, and jewels the client has not heard of are not overwritten.
  std::vector<std::string> incoming;
  try {
    eng::json::fromJson(eng::json::parse(synced), incoming);
  } catch (const std::exception&) {
    return synced;
  }
  auto stored = Goods(db, uid);
  // Compares as numbers but copies the text, so the winner keeps its exact digits. On a tie the
  // client's text stays. A shorter list is not extended.
  for (size_t i = 0; i < 2 && i < incoming.size(); ++i)
    if (Amount(stored[i]) > Amount(incoming[i])) incoming[i] = stored[i];
  return eng::json::write(incoming, kNum);
}

// ---- counters with a day ----

struct Counter {
  int64_t ticks = 0;  // a time the rule keeps (last use, next allowed use)
  // Its meaning depends on the kind: minutes granted so far, videos or chests left, claims made,
  // or the attendance day reached.
  int count = 0;
  // Holds the batches left today for the video kind. The green chests store 0 here, and the other
  // kinds do not change it.
  int extra = 0;
  // The day of the last change, UTC or local as the rule chooses. The default -1 equals no present
  // day, so an account's first use counts as a new day.
  int64_t day = -1;
};

// An account without a row gets the defaults, so callers need no separate path for first use.
Counter LoadCounter(Db& db, int64_t uid, const char* kind) {
  auto& st = db.prepare("SELECT ticks, count, extra, day FROM counters WHERE unique_id = ? AND kind = ?")
                 .bind(1, uid)
                 .bind(2, std::string(kind));
  Counter c;
  if (st.step()) c = Counter{st.i64(0), st.i32(1), st.i32(2), st.i64(3)};
  st.reset();
  return c;
}

// Overwrites all four values. Load the counter, change it and save it, or the fields left out go
// back to their defaults.
void SaveCounter(Db& db, int64_t uid, const char* kind, const Counter& c) {
  db.prepare(
        "INSERT INTO counters(unique_id, kind, ticks, count, extra, day) VALUES(?, ?, ?, ?, ?, ?)"
        " ON CONFLICT(unique_id, kind) DO UPDATE SET ticks = excluded.ticks, count = excluded.count,"
        " extra = excluded.extra, day = excluded.day")
      .bind(1, uid)
      .bind(2, std::string(kind))
      .bind(3, c.ticks)
      .bind(4, c.count)
      .bind(5, c.extra)
      .bind(6, c.day)
      .run();
}

// Counts whole days. Given ctx.now it is the UTC day; callers that want the local day add
// ctx.utcOffset first, and one kind must stay with one of the two or its day comparison breaks.
int64_t DayOf(int64_t ticks) { return ticks / kTicksPerDay; }
// Rounds up, so one tick left shows as 1 second and 1.5 seconds as 2. The client sees 0 only when
// the time has really come, at which point the matching check passes.
int SecondsUntil(int64_t now, int64_t ticks) {
  return ticks > now ? static_cast<int>((ticks - now + kTicksPerSecond - 1) / kTicksPerSecond) : 0;
}

// A JSON argument that is an array of strings; a plain text counts as a one-element array.
std::vector<std::string> StringArgs(const std::string& json) {
  // ["a","b"] gives two arguments, and the bare text Chest_1004, which is no JSON, gives one. Both
  // an empty text and an empty array give none, so callers test for that before they use args[0].
  std::vector<std::string> out;
  try {
    eng::json::fromJson(eng::json::parse(json), out);
  } catch (const std::exception&) {
    // Drops elements read before the failure; otherwise the plain text would end up behind half of
    // an array.
    out.clear();
    if (!json.empty()) out.push_back(json);
  }
  return out;
}

// ---- period tickets and gifts ----

std::vector<Tovix::Data_PeriodInAppItem> RunningTickets(Db& db, int64_t uid, int64_t now) {
  // A ticket whose end equals `now` is already over. The strict comparison also means that the
  // remaining time below is above 0 for each ticket listed.
  std::vector<Tovix::Data_PeriodInAppItem> out;
  auto& st = db.prepare(
                   "SELECT item_id, start_ticks, end_ticks FROM period_items WHERE unique_id = ? AND end_ticks > ?"
                   " ORDER BY id")
                 .bind(1, uid)
                 .bind(2, now);
  while (st.step()) {
    Tovix::Data_PeriodInAppItem t;
    t.AppID = "47";
    t.UserID = std::to_string(uid);
    t.ItemID = st.text(0);
    // Tick counts go out as decimal texts, since the record's fields are strings.
    t.StartTicks = std::to_string(st.i64(1));
    t.EndTicks = std::to_string(st.i64(2));
    t.RemainTicks = std::to_string(st.i64(2) - now);
    out.push_back(std::move(t));
  }
  st.reset();
  return out;
}

// The server-wide gifts (server state "Gifts": [{"ID", "Message", "Coin", "Jewel"}]) that this
// account has not received yet go into its mailbox, each once.
void DeliverServerGifts(Db& db, int64_t uid, int64_t now) {
  // Run at login before the mailbox is listed, so a new gift appears in the same reply.
  auto text = State(db, "Gifts");
  if (!text) return;
  Json gifts;
  try {
    gifts = eng::json::parse(*text);
  } catch (const std::exception&) {
    return;
  }
  if (!gifts.is_array()) return;
  for (const auto& g : gifts) {
    // The integer ID is the key of the delivery mark. Without it there would be no way to tell
    // that an entry was handed out before, so such an entry is skipped.
    if (!g.is_object() || !g.contains("ID") || !g["ID"].is_number_integer()) continue;
    const int64_t id = g["ID"].get<int64_t>();
    auto& seen =
        db.prepare("SELECT 1 FROM gift_deliveries WHERE unique_id = ? AND gift_id = ?").bind(1, uid).bind(2, id);
    bool delivered = seen.step();
    seen.reset();
    // The mark belongs to the ID, not to the content. An entry edited under the same ID does not
    // reach accounts that already have it; a new gift needs a new ID.
    if (delivered) continue;
    Tovix::GiftDataItem item;
    try {
      eng::json::fromJson(g, item);
    } catch (const std::exception&) {
      // The entry is skipped without a mark, so once it reads correctly it is delivered at a later
      // login.
      continue;
    }
    db.prepare("INSERT INTO gifts(unique_id, message, coin, jewel, date_ticks) VALUES(?, ?, ?, ?, ?)")
        .bind(1, uid)
        .bind(2, item.Message)
        .bind(3, item.Coin)
        .bind(4, item.Jewel)
        .bind(5, now)
        .run();
    db.prepare("INSERT INTO gift_deliveries(unique_id, gift_id) VALUES(?, ?)").bind(1, uid).bind(2, id).run();
  }
}

// Oldest first, the same order in which Handle_Gift claims, so the first entry of this list is the
// one the next claim takes.
Tovix::GiftData OpenGifts(Db& db, int64_t uid) {
  Tovix::GiftData g;
  auto& st =
      db.prepare("SELECT message, coin, jewel, date_ticks FROM gifts WHERE unique_id = ? AND claimed = 0 ORDER BY id")
          .bind(1, uid);
  while (st.step())
    g.GiftItems.push_back(Tovix::GiftDataItem{st.text(0), st.real(1), st.i32(2), TicksToIso(st.i64(3))});
  st.reset();
  return g;
}

// A data set kept in the server state when its version field is above the version sent; null
// otherwise.
Json NewerSet(Db& db, const char* key, const char* versionField, int sentVersion) {
  // Used for each data set of the login reply. A null there means that the client's own copy is
  // current or that the backend has nothing to offer.
  auto text = State(db, key);
  if (!text) return nullptr;
  try {
    Json j = eng::json::parse(*text);
    auto v = j.find(versionField);
    // Strictly above: a client at version 5 gets a stored set of version 6, but null for one of
    // version 5 or 4. A set without an integer version is not sent at all.
    if (j.is_object() && v != j.end() && v->is_number_integer() && v->get<int64_t>() > sentVersion) return j;
  } catch (const std::exception&) {
  }
  return nullptr;
}

// Gives 0 for a player without a clan. Clan ids start at 1, so 0 cannot be a real one. The table's
// primary key is the player, which allows one row at most.
int ClanOf(Db& db, int64_t uid) {
  auto& st = db.prepare("SELECT clan_id FROM clan_members WHERE unique_id = ?").bind(1, uid);
  int clan = 0;
  if (st.step()) clan = st.i32(0);
  st.reset();
  return clan;
}

// An empty text means that there is no such clan. That is unambiguous because ValidClanName
// demands at least one character, and Handle_Clan uses it as its existence test.
std::string ClanName(Db& db, int clanId) {
  auto& st = db.prepare("SELECT name FROM clans WHERE clan_id = ?").bind(1, clanId);
  std::string name;
  if (st.step()) name = st.text(0);
  st.reset();
  return name;
}

// [clan id, clan name] of the player's membership; ["0", ""] without one.
std::string ClanCategory(Db& db, int64_t uid) {
  const int clan = ClanOf(db, uid);
  return Write(std::vector<std::string>{std::to_string(clan), clan ? ClanName(db, clan) : ""});
}

// A player's level and MVP count as the stored UserExp category has them ([0] level, [2] MVP
// count); the account's level and no MVP without a readable category.
std::pair<int, int> LevelAndMvp(Db& db, const Account& a) {
  std::pair<int, int> out{a.level, 0};
  auto& st = db.prepare("SELECT data FROM user_data WHERE unique_id = ? AND category = 'UserExp'").bind(1, a.id);
  std::optional<std::string> data;
  if (st.step()) data = st.text(0);
  st.reset();
  if (!data) return out;
  try {
    auto v = eng::json::read<std::vector<std::string>>(*data);
    // A list that is too short keeps the defaults for the missing parts: ["12"] gives level 12 and
    // no MVP. Element 1 is not read, so its content does not matter.
    if (v.size() > 0) out.first = std::stoi(v[0]);
    if (v.size() > 2) out.second = std::stoi(v[2]);
  } catch (...) {
    // Builds the pair anew, because `out` may already hold the level when the MVP text fails.
    // Either both values come from the category or neither does.
    return {a.level, 0};
  }
  return out;
}

// A player's public summary: [9] level, [11] MVP count, [13] clan name.
std::string InventoryJSON(Db& db, const Account& a) {
  // Positions that are not set below keep "0". The client reads by position, so the length and the
  // indices are part of the format.
  std::vector<std::string> d(14, "0");
  d[0] = std::to_string(a.id);
  d[1] = NicknameOf(a);
  auto [level, mvp] = LevelAndMvp(db, a);
  d[9] = std::to_string(level);
  d[11] = std::to_string(mvp);
  int clan = ClanOf(db, a.id);
  // Set even without a clan, because the default "0" would otherwise show as a clan name.
  d[13] = clan ? ClanName(db, clan) : "";
  Json j = Json::object();
  j["Datas"] = d;
  return j.dump();
}

// The friend limit: the balance set's "FriendMaxUser" (1 to 50), else 50.
int FriendLimit(Db& db) {
  // A value of 30 gives 30, while 0, 80 and unreadable text all give 50. An out-of-range value is
  // not clamped to the nearer end but replaced by the default.
  auto set = State(db, "BalanceData");
  if (!set) return kMaxFriends;
  try {
    Json j = eng::json::parse(*set);
    for (const auto& row : j.at("BalanceDataList"))
      if (row.value("KeyData", "") == "FriendMaxUser") {
        int v = std::stoi(row.value("ValueData", ""));
        return v >= 1 && v <= kMaxFriends ? v : kMaxFriends;
      }
  } catch (...) {
  }
  return kMaxFriends;
}

// A nickname: 1 to 9 ASCII letters, digits, "_" or Hangul syllables, and not a placeholder
// ("Guest", "User_" followed by digits).
bool ValidNickName(const std::string& name) {
  // Counts characters, not bytes: a Hangul syllable takes three bytes but one of the nine places.
  size_t points = 0;
  for (size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      ++i;
    } else if (c == 0xEA || c == 0xEB || c == 0xEC || c == 0xED) {
      // Hangul syllables U+AC00..U+D7A3 are EA B0 80 .. ED 9E A3.
      if (i + 3 > name.size()) return false;
      const unsigned char c1 = static_cast<unsigned char>(name[i + 1]), c2 = static_cast<unsigned char>(name[i + 2]);
      // Both following bytes must be UTF-8 continuation bytes (binary 10xxxxxx). Otherwise the
      // bits taken below would form a syllable out of text that is not UTF-8.
      if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) return false;
      // Joins 4, 6 and 6 bits. For EA B0 80 that is 0xA000 + 0xC00 + 0 = 0xAC00, the first
      // syllable.
      const char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(c1 & 0x3F) << 6) | (c2 & 0x3F);
      // Needed although the lead byte was checked: EA 80 80 decodes to U+A000, below the
      // syllables, and ED A0 80 to U+D800, above them.
      if (cp < 0xAC00 || cp > 0xD7A3) return false;
      i += 3;
    } else {
      return false;
    }
    ++points;
  }
  // The empty name has 0 characters and fails here. The length is tested after the loop, when each
  // character is already known to be a permitted one.
  if (points < 1 || points > 9 || name == "Guest") return false;
  // "User_12" is refused, while "User_" alone and "User_1a" pass. Position 5 is the first
  // character behind the prefix.
  if (name.rfind("User_", 0) == 0 && name.size() > 5 && name.find_first_not_of("0123456789", 5) == std::string::npos)
    return false;
  return true;
}

// Whether another account holds the name, ignoring the case of ASCII letters.
bool NickNameTaken(Db& db, const std::string& name, int64_t self) {
  // Leaves out the account itself, so a player can register the present name again or change only
  // its case. NOCASE folds ASCII letters, which are the only letters with case that a valid name
  // can hold.
  auto& st = db.prepare("SELECT COUNT(*) FROM accounts WHERE nickname = ? COLLATE NOCASE AND unique_id != ?")
                 .bind(1, name)
                 .bind(2, self);
  const bool taken = st.step() && st.i32(0) > 0;
  st.reset();
  return taken;
}

}  // namespace

// Can run on every start because each statement skips what exists. For the same reason a column
// added to one of these texts does not appear in a database that already has the table.
// AUTOINCREMENT keeps the ids of deleted clans, slots and grants from being used again.
void CreateKindSchema(Db& db) {
  db.execConstant(
      "CREATE TABLE IF NOT EXISTS accounts(unique_id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT NOT NULL,"
      " real_device_id TEXT, session_type TEXT NOT NULL DEFAULT 'Guest', session_id TEXT NOT NULL DEFAULT '',"
      " nickname TEXT NOT NULL DEFAULT '', level INTEGER NOT NULL DEFAULT 1, banned INTEGER NOT NULL DEFAULT 0,"
      " created_ticks INTEGER, last_login_ticks INTEGER);"
      "CREATE INDEX IF NOT EXISTS accounts_device ON accounts(device_id);"
      "CREATE TABLE IF NOT EXISTS pending_grants(id INTEGER PRIMARY KEY AUTOINCREMENT, unique_id INTEGER NOT NULL,"
      " queue TEXT NOT NULL, position INTEGER NOT NULL, ticks INTEGER NOT NULL);"
      "CREATE INDEX IF NOT EXISTS pending_grants_account ON pending_grants(unique_id);"
      "CREATE INDEX IF NOT EXISTS pending_grants_queue ON pending_grants(queue, position);"
      "CREATE INDEX IF NOT EXISTS accounts_session ON accounts(session_type, session_id);"
      "CREATE INDEX IF NOT EXISTS accounts_nickname ON accounts(nickname);"
      "CREATE TABLE IF NOT EXISTS user_data(unique_id INTEGER NOT NULL, category TEXT NOT NULL,"
      " category_number INTEGER NOT NULL, data TEXT NOT NULL, PRIMARY KEY(unique_id, category));"
      "CREATE TABLE IF NOT EXISTS ranks(unique_id INTEGER PRIMARY KEY, best_score INTEGER NOT NULL,"
      " best_kill INTEGER NOT NULL DEFAULT 0, updated_ticks INTEGER);"
      "CREATE TABLE IF NOT EXISTS hall_of_fame(id INTEGER PRIMARY KEY AUTOINCREMENT, unique_id INTEGER,"
      " best_score INTEGER, best_kill INTEGER, nickname TEXT, achieved_ticks INTEGER);"
      "CREATE TABLE IF NOT EXISTS ghost_plays(id INTEGER PRIMARY KEY AUTOINCREMENT, unique_id INTEGER,"
      " score INTEGER, data TEXT, version INTEGER);"
      "CREATE TABLE IF NOT EXISTS clans(clan_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE,"
      " created_ticks INTEGER);"
      "CREATE TABLE IF NOT EXISTS clan_members(unique_id INTEGER PRIMARY KEY, clan_id INTEGER NOT NULL,"
      " member_type TEXT NOT NULL, joined_ticks INTEGER);"
      "CREATE TABLE IF NOT EXISTS clan_notes(id INTEGER PRIMARY KEY AUTOINCREMENT, clan_id INTEGER,"
      " unique_id INTEGER, day TEXT, note TEXT);"
      "CREATE TABLE IF NOT EXISTS friends(unique_id INTEGER, friend_id INTEGER, PRIMARY KEY(unique_id, friend_id));"
      "CREATE TABLE IF NOT EXISTS friend_requests(from_id INTEGER, to_id INTEGER, ticks INTEGER,"
      " PRIMARY KEY(from_id, to_id));"
      "CREATE TABLE IF NOT EXISTS gifts(id INTEGER PRIMARY KEY AUTOINCREMENT, unique_id INTEGER, message TEXT,"
      " coin REAL, jewel INTEGER, date_ticks INTEGER, claimed INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE IF NOT EXISTS gift_deliveries(unique_id INTEGER, gift_id INTEGER, PRIMARY KEY(unique_id, gift_id));"
      "CREATE TABLE IF NOT EXISTS slot_deliveries(unique_id INTEGER, slot_id INTEGER, PRIMARY KEY(unique_id, slot_id));"
      "CREATE TABLE IF NOT EXISTS counters(unique_id INTEGER, kind TEXT, ticks INTEGER, count INTEGER,"
      " extra INTEGER, day INTEGER, PRIMARY KEY(unique_id, kind));"
      "CREATE TABLE IF NOT EXISTS purchases(token TEXT PRIMARY KEY, unique_id INTEGER, product_id TEXT,"
      " ticks INTEGER);"
      "CREATE TABLE IF NOT EXISTS period_items(id INTEGER PRIMARY KEY AUTOINCREMENT, unique_id INTEGER,"
      " item_id TEXT, start_ticks INTEGER, end_ticks INTEGER, granted_day INTEGER NOT NULL DEFAULT -1);"
      "CREATE TABLE IF NOT EXISTS slots(id INTEGER PRIMARY KEY AUTOINCREMENT, unique_id INTEGER, chest_id TEXT,"
      " state INTEGER, register_ticks INTEGER, open_second INTEGER, start_ticks INTEGER);");
}

// A request at position 8 of a queue removes the grants recorded at positions up to 7, whose
// replies count as received by then. A request sent again at position 7 leaves its own grant
// pending, since its reply may have been lost.
void AcknowledgeGrants(Db& db, const RequestIdentity& identity) {
  db.prepare("DELETE FROM pending_grants WHERE queue = ? AND position < ?")
      .bind(1, identity.queue)
      .bind(2, identity.position)
      .run();
}

// Gives nullptr for a kind without a handler, so the caller has to test the result before it calls
// it. A new kind needs a case here to become reachable.
KindHandler FindKindHandler(DefineType::Protocol kind) {
  using P = DefineType::Protocol;
  switch (kind) {
    case P::VersionCheck_v1: return Handle_VersionCheck;
    case P::Create_v1: return Handle_Create;
    case P::Login_v4: return Handle_Login;
    case P::SocialLogin_v4: return Handle_SocialLogin;
    case P::UpdateRank_v3: return Handle_UpdateRank;
    case P::GetRank_v2: return Handle_GetRank;
    case P::GetHallofFrame_v2: return Handle_GetHallofFame;
    case P::RegistNickName_v2: return Handle_RegistNickName;
    case P::UpdateLevel_v1: return Handle_UpdateLevel;
    case P::GetGhostPlay_v1: return Handle_GetGhostPlay;
    case P::UpdateGhostPlay_v1: return Handle_UpdateGhostPlay;
    case P::BuyJewel_v2: return Handle_BuyJewel;
    case P::Clan_V2: return Handle_Clan;
    case P::Gift_v2: return Handle_Gift;
    case P::Friend_v2: return Handle_Friend;
    case P::GetServerTime_v2: return Handle_GetServerTime;
    case P::GetOutGameReward_v2: return Handle_GetOutGameReward;
    case P::GetVideoReward_v2: return Handle_GetVideoReward;
    case P::UserDatas_V2: return Handle_UserDatas;
    case P::TimeLoginReward_v3: return Handle_TimeLoginReward;
    case P::FreeBox_v4: return Handle_FreeBox;
    case P::GetGreenChestCount_v4: return Handle_GetGreenChestCount;
    case P::MainMenuSlot_v4: return Handle_MainMenuSlot;
    case P::PeriodInApp_GetJewel: return Handle_PeriodInApp_GetJewel;
    case P::DailyReward: return Handle_DailyReward;
    default: return nullptr;
  }
}

// ---- account kinds ------------------------------------------------------------------------------

KindReply Handle_VersionCheck(KindContext& ctx) {
  auto req = ReadRecord<Tovix::REQ_VersionCheck>(ctx);
  // Without these two keys both versions are 0, and a client with a version of 0 or more is told
  // that no update exists.
  int latest = StateInt(ctx.db, "AppVersion.Latest", 0);
  int minimum = StateInt(ctx.db, "AppVersion.Minimum", 0);
  Tovix::RES_VersionCheck res;
  // The minimum is tested as well, so a client below it is told to update even when the latest
  // version is set lower or not at all.
  res.IsUpdate = req.AppVersion < latest || req.AppVersion < minimum;
  // With latest 12 and minimum 10, client 9 gets type 2, client 11 type 1 and client 12 type 0.
  res.UpdateType = req.AppVersion < minimum ? 2 : (res.IsUpdate ? 1 : 0);
  // The client's own version takes part, so the reply does not name a version older than the one
  // already running.
  res.AppVersion = std::max({latest, minimum, req.AppVersion});
  return Answer(RC::Success, Write(res));
}

KindReply Handle_Create(KindContext& ctx) {
  auto req = ReadRecord<Tovix::REQ_Create>(ctx);
  // The proof comes before the lookup, so a social id without its token does not even reveal
  // whether it has an account.
  if (req.DeviceID.empty() || !Proven(ctx, req.Type, req.ID)) return Answer(RC::LoginFail);
  Tovix::RES_Create res;
  // An existing account is returned with its categories and not altered. This makes a repeated
  // Create harmless: the second one finds the account of the first.
  if (auto existing = AccountForSignIn(ctx.db, req.Type, req.ID, req.DeviceID)) {
    res.UserDatasJSON = CategoriesAt(ctx.db, existing->id, ctx.now);
    return Answer(RC::AlreadyUser, Write(res));
  }
  // A seeded account waiting for this device (development seeds) becomes its account.
  if (!req.RealDeviceID.empty()) {
    if (auto seeded = AccountByDevice(ctx.db, "seed:" + req.RealDeviceID)) {
      // Taking over the device id removes the "seed:" mark, so the account is found by its device
      // from now on and cannot be claimed a second time.
      ctx.db.prepare("UPDATE accounts SET device_id = ? WHERE unique_id = ?")
          .bind(1, req.DeviceID)
          .bind(2, seeded->id)
          .run();
      return Answer(RC::Success, Write(res));
    }
  }
  // The reply lists no categories for a new account. The starter inventory stored here reaches the
  // client with its login.
  SeedStarter(ctx.db, CreateAccount(ctx.db, req.DeviceID, req.RealDeviceID, req.Type, req.ID, ctx.now));
  return Answer(RC::Success, Write(res));
}

KindReply Handle_Login(KindContext& ctx) {
  auto req = ReadRecord<Tovix::REQ_Login>(ctx);
  if (!Proven(ctx, req.Type, req.ID)) return Answer(RC::LoginFail);
  auto account = AccountForSignIn(ctx.db, req.Type, req.ID, req.DeviceID);
  if (!account) return Answer(RC::NotFindUser);
  // Tested before the update below, so a banned player's attempt changes neither the device nor
  // the login time.
  if (account->banned) return Answer(RC::BanMember);
  // Moves the account to this device. Later requests name the account by id and Resolve demands
  // the same device, so without this step a player who changed devices would be refused after a
  // successful login.
  ctx.db.prepare("UPDATE accounts SET device_id = ?, real_device_id = ?, last_login_ticks = ? WHERE unique_id = ?")
      .bind(1, req.DeviceID)
      .bind(2, req.RealDeviceID)
      .bind(3, ctx.now)
      .bind(4, account->id)
      .run();

  // Assembled by hand because the data sets are passed on as stored JSON, or as null, and have no
  // record type here.
  Json res = Json::object();
  res["UserInfoData"] =
      eng::json::toJson(Tovix::PData_UserInfo{static_cast<int>(account->id), NicknameOf(*account)}, kNum);
  res["LocalizationData"] =
      NewerSet(ctx.db, "LocalizationData", "LocalizationDataVersion", req.LocalizationDataVersion);
  res["BalanceData"] = NewerSet(ctx.db, "BalanceData", "BalanceDataVersion", req.BalanceDataVersion);
  res["NoticeData"] = NewerSet(ctx.db, "NoticeData", "NoticeDataVersion", req.NoticeDataVersion);
  res["CrosspromotionData"] =
      NewerSet(ctx.db, "CrosspromotionData", "CrossPromotionDataVersion", req.CrossPromotionDataVersion);
  res["RewardedCrosspromotionData"] = NewerSet(
      ctx.db, "RewardedCrosspromotionData", "RewardedCrosspromotionDataVersion", req.RewardedCrosspromotionDataVersion);
  // The reply carries the balance: every grant so far is seen.
  ctx.db.prepare("DELETE FROM pending_grants WHERE unique_id = ?").bind(1, account->id).run();
  // Deliveries come before the listings below, so that new gifts and slots are already part of
  // this reply.
  DeliverServerGifts(ctx.db, account->id, ctx.now);
  DeliverServerSlots(ctx.db, account->id, ctx.now);
  // Listing does not claim: a gift comes back with every login until Handle_Gift takes it.
  res["GiftData"] = eng::json::toJson(OpenGifts(ctx.db, account->id), kNum);
  res["UserDatasJSON"] = eng::json::toJson(CategoriesAt(ctx.db, account->id, ctx.now), kNum);
  res["PeriodInAppItemList"] = eng::json::toJson(RunningTickets(ctx.db, account->id, ctx.now), kNum);
  return Answer(RC::Success, res.dump());
}

KindReply Handle_SocialLogin(KindContext& ctx) {
  auto req = ReadRecord<Tovix::REQ_SocialLogin>(ctx);
  // A guest has nothing to link, and an empty device could not be found again afterwards, so both
  // are refused along with an identity that lacks its proof.
  if (!IsSocial(req.Type, req.ID) || req.DeviceID.empty() || !Proven(ctx, req.Type, req.ID))
    return Answer(RC::LoginFail);
  Tovix::RES_SocialLogin res;
  // Comes before the device lookup, so an identity that already has an account leads to that
  // account, and the guest account on this device is not linked to it.
  if (auto linked = AccountBySession(ctx.db, req.Type, req.ID)) {
    // The identity has its account: this device now signs in to it.
    ctx.db.prepare("UPDATE accounts SET device_id = ?, real_device_id = ? WHERE unique_id = ?")
        .bind(1, req.DeviceID)
        .bind(2, req.RealDeviceID)
        .bind(3, linked->id)
        .run();
    res.UserDatasJSON = CategoriesAt(ctx.db, linked->id, ctx.now);
    return Answer(RC::AlreadyUser, Write(res));
  }
  int64_t uid = 0;
  if (auto device = AccountByDevice(ctx.db, req.DeviceID)) {
    uid = device->id;
    // The guest account keeps its id and its data and merely gains the identity, so progress made
    // before the first social login is not lost.
    ctx.db.prepare("UPDATE accounts SET session_type = ?, session_id = ? WHERE unique_id = ?")
        .bind(1, req.Type)
        .bind(2, req.ID)
        .bind(3, uid)
        .run();
  } else {
    uid = CreateAccount(ctx.db, req.DeviceID, req.RealDeviceID, req.Type, req.ID, ctx.now);
    SeedStarter(ctx.db, uid);
  }
  res.UserDatasJSON = CategoriesAt(ctx.db, uid, ctx.now);
  return Answer(RC::Success, Write(res));
}

KindReply Handle_UserDatas(KindContext& ctx) {
  auto req = ReadRecord<REQ_UserDatas>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::SessionFail);
  RES_UserDatas res;
  // Every other call type is answered as a read, by the last branch.
  if (req.CallType == REQ_UserDatas_CallType::Update) {
    // An update without any data is no error: it stores nothing and answers Success with an empty
    // list.
    if (req.jsonDatas) {
      for (const auto& c : *req.jsonDatas) {
        // Done first, because the later steps use the key as a category name and look up its item
        // kind. The upper end is the highest category number accepted from a client.
        if (static_cast<int>(c.key) < 0 || static_cast<int>(c.key) > static_cast<int>(REQ_UserDatas_DataType::Parts_3))
          return Answer(RC::NotFindItem);
        if (c.dataJSON.size() > kMaxCategoryBytes) return Answer(RC::OverAddCount);
      }
      // Every category is checked before any is stored: one bad one refuses the whole update.
      auto badCategory =
          CheckUserDataUpdate(*req.jsonDatas, State(ctx.db, "BalanceData"),
                              [&](REQ_UserDatas_DataType key) { return Category(ctx.db, account->id, key); });
      // Carries the reason in `error` beside the code, so a refused update can be told apart from
      // a missing item.
      if (badCategory) {
        KindReply reply = Answer(RC::NotFindItem);
        reply.error = *badCategory;
        return reply;
      }
      // The owned-item lists: every new or changed entry must be an item the balance set knows,
      // at a grade and level the kind has. One refused list refuses the whole update.
      BalanceLookup balance;
      // A separate flag, because an empty lookup is a valid result and cannot show whether the set
      // was read. The set is loaded at most once per update, and not at all when no item list was
      // sent.
      bool balanceRead = false;
      for (const auto& c : *req.jsonDatas) {
        const ItemKindData* kind = KindOfCategory(c.key);
        // Categories that are no owned-item list have no kind and are covered by the general check
        // above alone.
        if (!kind) continue;
        if (!balanceRead) balance = ServedBalanceLookup(State(ctx.db, "BalanceData"));
        balanceRead = true;
        // The stored list goes in so that entries the player already has can be told from new
        // ones. Nothing has been written yet, so it is the list from before this update.
        if (auto why = CheckItemList(kind->kind, c.dataJSON, Category(ctx.db, account->id, c.key), balance)) {
          KindReply refused = Answer(RC::NotFindItem);
          refused.error = *why;
          return refused;
        }
      }
      // Read once before the loop, since storing the categories does not change it.
      const bool pending = HasPendingGrant(ctx.db, account->id);
      // The reply echoes what was really kept, so merged goods and the backend's own slot list
      // replace what the client sent, and the client can adopt them.
      res.jsonDatas = *req.jsonDatas;
      for (auto& c : res.jsonDatas) {
        if (c.key == REQ_UserDatas_DataType::MainMenuSlot) {
          // Only the slot requests change the slots.
          c.dataJSON = SlotListAtLogin(ctx.db, account->id, ctx.now);
          // Skips the store below: the list the client sent is neither saved nor echoed.
          continue;
        }
        if (pending && c.key == REQ_UserDatas_DataType::Goods)
          c.dataJSON = KeepGrantedGoods(ctx.db, account->id, c.dataJSON);
        // When an update names a category twice, the later text overwrites the earlier one.
        SetCategory(ctx.db, account->id, c.key, c.dataJSON);
      }
    }
  } else {
    res.jsonDatas = CategoriesAt(ctx.db, account->id, ctx.now);
  }
  return Answer(RC::Success, Write(res));
}

KindReply Handle_RegistNickName(KindContext& ctx) {
  auto req = ReadRecord<Tovix::REQ_RegistNickName>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  // The default name of the account itself ("User_" and its own id, as the shop's nickname change
  // sets it) is always its own; another account's default name, like any name outside the rules,
  // is refused.
  const bool ownDefault = req.NickName == "User_" + std::to_string(account->id);
  // The exception is needed because ValidNickName refuses "User_" with digits, and an id of five
  // or more digits would also break the nine-character limit.
  if (!ownDefault && !ValidNickName(req.NickName)) return Answer(RC::Pass);
  // The default name goes through this check too, so it is refused if another account already
  // holds that name.
  if (NickNameTaken(ctx.db, req.NickName, account->id)) return Answer(RC::AlreadyUser);
  ctx.db.prepare("UPDATE accounts SET nickname = ? WHERE unique_id = ?")
      .bind(1, req.NickName)
      .bind(2, account->id)
      .run();
  return Answer(RC::Success, Write(Tovix::RES_RegistNickName{req.NickName}));
}

KindReply Handle_UpdateLevel(KindContext& ctx) {
  auto req = ReadRecord<Tovix::REQ_UpdateLevel>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  // Readers that find a readable UserExp category use the level from there; this column serves
  // players who have none.
  ctx.db.prepare("UPDATE accounts SET level = ? WHERE unique_id = ?").bind(1, req.Level).bind(2, account->id).run();
  return Answer(RC::Success, Write(Tovix::RES_UpdateLevel{req.Level}));
}

KindReply Handle_GetServerTime(KindContext& ctx) {
  // Needs neither a record nor an account, so a client can ask for the time before it has signed
  // in.
  return Answer(RC::Success, Write(Tovix::RES_GetServerTime{TicksToIso(ctx.now)}));
}

// ---- ranks and ghosts ---------------------------------------------------------------------------

KindReply Handle_UpdateRank(KindContext& ctx) {
  auto req = ReadRecord<Tovix::REQ_UpdateRank>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  auto& top = ctx.db.prepare("SELECT MAX(best_score) FROM ranks");
  // Must be read before the new score is stored, or the score would meet itself as the maximum and
  // could not exceed it. MAX over an empty table gives one row holding NULL, hence the null test;
  // -1 lets a first score of 0 count as a record.
  int64_t bestEver = top.step() && !top.isNull(0) ? top.i64(0) : -1;
  top.reset();
  // Keeps the higher of the old and the new score. The time moves on even when the score does not
  // improve.
  ctx.db
      .prepare(
          "INSERT INTO ranks(unique_id, best_score, updated_ticks) VALUES(?, ?, ?) ON CONFLICT(unique_id) DO UPDATE"
          " SET best_score = MAX(best_score, excluded.best_score), updated_ticks = excluded.updated_ticks")
      .bind(1, account->id)
      .bind(2, req.Score)
      .bind(3, ctx.now)
      .run();
  // Strictly above, so equalling the record adds no entry. After 500, a score of 500 is passed
  // over and 501 enters.
  if (req.Score > bestEver) {
    // The nickname is copied into the entry, so a later change of name does not alter the hall of
    // fame.
    ctx.db
        .prepare(
            "INSERT INTO hall_of_fame(unique_id, best_score, best_kill, nickname, achieved_ticks) VALUES(?, ?, 0, ?, "
            "?)")
        .bind(1, account->id)
        .bind(2, req.Score)
        .bind(3, NicknameOf(*account))
        .bind(4, ctx.now)
        .run();
  }
  return Answer(RC::Success, Write(Tovix::RES_UpdateRank{}));
}

KindReply Handle_GetRank(KindContext& ctx) {
  auto req = ReadRecord<REQ_GetRank>(ctx);
  // An unknown account is no error here; the reply then has the top list and no own row.
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  RES_GetRank res;
  // The join leaves out scores whose account no longer exists. Equal scores are ordered by account
  // id, which keeps the list the same from one request to the next.
  auto& list = ctx.db.prepare(
      "SELECT r.best_score, r.best_kill, a.nickname FROM ranks r JOIN accounts a ON a.unique_id = r.unique_id"
      " ORDER BY r.best_score DESC, r.unique_id ASC LIMIT 50");
  int rank = 0;
  while (list.step()) {
    std::string nick = list.text(2);
    res.TopRankList.push_back(RES_GetRank_Item{++rank, list.i32(0), list.i32(1), nick.empty() ? "Guest" : nick});
  }
  list.reset();
  // An account without a rank gets no own row.
  if (account) {
    auto& mine = ctx.db.prepare("SELECT best_score, best_kill FROM ranks WHERE unique_id = ?").bind(1, account->id);
    if (mine.step()) {
      RES_GetRank_Item own{0, mine.i32(0), mine.i32(1), NicknameOf(*account)};
      // The row is copied into `own` before the reset, and the reset comes before the next query.
      mine.reset();
      auto& above = ctx.db.prepare("SELECT COUNT(*) FROM ranks WHERE best_score > ?").bind(1, own.BestScore);
      above.step();
      // Counts the scores strictly above, so equal scores share a rank: with 90, 80 and 80 both
      // players at 80 are second. This also works for players below the 50 listed.
      own.Rank = above.i32(0) + 1;
      above.reset();
      res.MyRank = own;
    }
    mine.reset();
  }
  return Answer(RC::Success, Write(res));
}

KindReply Handle_GetHallofFame(KindContext& ctx) {
  RES_GetHallofFame res;
  // An entry is added only when it beats all scores before it, so newest first is also highest
  // first, and number 1 is the present record.
  auto& st = ctx.db.prepare(
      "SELECT best_score, best_kill, nickname, achieved_ticks FROM hall_of_fame ORDER BY id DESC LIMIT 20");
  int rank = 0;
  while (st.step()) {
    std::string nick = st.text(2);
    res.HallofFameList.push_back(
        RES_GetHallofFame_Item{++rank, st.i32(0), st.i32(1), nick.empty() ? "Guest" : nick, TicksToIso(st.i64(3))});
  }
  st.reset();
  return Answer(RC::Success, Write(res));
}

KindReply Handle_GetGhostPlay(KindContext& ctx) {
  auto req = ReadRecord<REQ_GetGhostPlay>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  // Account ids start at 1, so 0 excludes nobody when the request has no known account.
  int64_t self = account ? account->id : 0;
  // SQLite takes a negative LIMIT as "no limit", so a negative count has to become 0 before it is
  // bound below.
  int count = std::clamp(req.Count, 0, 100);
  RES_GetGhostPlay res;
  auto& names = ctx.db
                    .prepare(
                        "SELECT nickname FROM accounts WHERE unique_id != ? AND nickname != '' AND banned = 0"
                        " ORDER BY RANDOM() LIMIT ?")
                    .bind(1, self)
                    .bind(2, count);
  while (names.step()) res.NickNameList.push_back(names.text(0));
  names.reset();
  // Both bounds at 0 mean that any score will do. The query gets this as its third value, which
  // switches the score condition off.
  bool ranged = req.UpScore > 0 || req.DownScore > 0;
  // The bounds are sorted when they are bound, because BETWEEN matches nothing when the lower
  // value stands second. Only ghosts of the client's own data version are offered, since it could
  // not be expected to replay another.
  auto& ghosts = ctx.db
                     .prepare(
                         "SELECT score, data FROM ghost_plays WHERE version = ? AND unique_id != ?"
                         " AND (? = 0 OR score BETWEEN ? AND ?) ORDER BY RANDOM() LIMIT ?")
                     .bind(1, req.GhostPlayDataVersion)
                     .bind(2, self)
                     .bind(3, ranged ? 1 : 0)
                     .bind(4, std::min(req.DownScore, req.UpScore))
                     .bind(5, std::max(req.DownScore, req.UpScore))
                     .bind(6, count);
  while (ghosts.step()) res.GhostPlayList.push_back(RES_GetGhostPlay_Item{ghosts.i32(0), ghosts.text(1)});
  ghosts.reset();
  return Answer(RC::Success, Write(res));
}

KindReply Handle_UpdateGhostPlay(KindContext& ctx) {
  auto req = ReadRecord<Tovix::REQ_UpdateGhostPlay>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  if (req.GhostPlayData.size() > kMaxTextBytes) return Answer(RC::OverAddCount);
  // Each upload adds a row and replaces none, so one player can appear with several ghosts.
  ctx.db.prepare("INSERT INTO ghost_plays(unique_id, score, data, version) VALUES(?, ?, ?, ?)")
      .bind(1, account->id)
      .bind(2, req.Score)
      .bind(3, req.GhostPlayData)
      .bind(4, req.GhostPlayDataVersion)
      .run();
  return Answer(RC::Success, Write(Tovix::RES_UpdateGhostPlay{}));
}

// ---- purchases and gifts ------------------------------------------------------------------------

namespace {

// The products and what they grant come from the store catalogue (the "store.catalogue" setting),
// which the backend checks at start.
const plat::StoreProduct* FindProduct(const std::string& id) {
  // The parsed catalogue is kept between calls together with the text it came from, and is parsed
  // again only when the setting's text differs.
  static std::string text;
  static std::optional<plat::StoreCatalogue> catalogue;
  const std::string& now = eng::Settings::instance().get("store.catalogue");
  if (!catalogue || now != text) {
    catalogue = plat::StoreCatalogue::Parse(now);
    text = now;
  }
  // The pointer leads into the kept catalogue, so it is good until a call finds a changed setting.
  // Use it within the request and do not store it. The setting has to be one that parses, as the
  // result is used at once.
  return catalogue->Find(id);
}

// A purchase token proves a purchase when its statement is signed with the store's key (the
// "backend.store_public_key" setting) and names this product and this package, which must be
// the application's ("app.package_name").
bool TokenProves(const std::string& token, const std::string& product, const std::string& package) {
  // The token has the form <statement>.<signature>, both in base64url. The signature covers the
  // decoded bytes of the statement, not their encoded form.
  const auto& settings = eng::Settings::instance();
  if (package != settings.get("app.package_name")) return false;
  size_t dot = token.find('.');
  if (dot == std::string::npos) return false;
  auto statement = eng::Base64UrlDecode(token.substr(0, dot));
  auto signature = eng::Base64UrlDecode(token.substr(dot + 1));
  if (!statement || !signature) return false;
  // Comes before the statement is parsed, so the JSON below is known to come from the holder of
  // the store's key.
  if (!eng::Ed25519Verify(settings.get("backend.store_public_key"), *statement, *signature)) return false;
  // Parses without exceptions: broken text gives a value that is no object, which the next line
  // refuses.
  Json s = Json::parse(*statement, nullptr, false);
  if (!s.is_object()) return false;
  // A field that is missing or not a text becomes empty, so the comparisons below fail on it
  // without a separate check.
  auto text = [&](const char* key) {
    auto it = s.find(key);
    return it != s.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  return !text("order").empty() && text("product") == product && text("package") == package;
}

// The reply of a grant: the balance, and for a ticket the running tickets.
KindReply GrantReply(KindContext& ctx, int64_t uid, const plat::StoreProduct& product) {
  Json res = Json::object();
  // The full balance as it now stands, not the amount added. The client can take it over as it is,
  // even when the same reply reaches it twice.
  res["Jewel"] = Jewels(ctx.db, uid);
  // The tickets travel as JSON text inside the JSON reply. A product without days sends null
  // instead.
  if (product.days > 0) res["JSONData"] = Write(RunningTickets(ctx.db, uid, ctx.now));
  else res["JSONData"] = nullptr;
  return Answer(RC::Success, res.dump());
}

}  // namespace

KindReply Handle_BuyJewel(KindContext& ctx) {
  auto req = ReadRecord<REQ_BuyJewel>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  const plat::StoreProduct* product = FindProduct(req.ProductID);
  // The cheap tests stand first, so an empty or oversized token is refused before any decoding or
  // signature work.
  if (!product || req.Token.empty() || req.Token.size() > kMaxTextBytes ||
      !TokenProves(req.Token, req.ProductID, req.Package))
    return Answer(RC::NotFindItem);

  // Each token grants once. The same account sending it again (its reply was lost) gets its
  // balance and tickets as they stand; another account gets nothing.
  auto& used = ctx.db.prepare("SELECT unique_id FROM purchases WHERE token = ?").bind(1, req.Token);
  // The owner is copied so that the statement can be reset before the grant runs its own queries.
  std::optional<int64_t> owner;
  if (used.step()) owner = used.i64(0);
  used.reset();
  // Ends the request for every token seen before, so nothing below can run twice for one token.
  if (owner) return *owner == account->id ? GrantReply(ctx, account->id, *product) : Answer(RC::NotFindItem);

  ctx.db.prepare("INSERT INTO purchases(token, unique_id, product_id, ticks) VALUES(?, ?, ?, ?)")
      .bind(1, req.Token)
      .bind(2, account->id)
      .bind(3, product->id)
      .bind(4, ctx.now)
      .run();
  if (product->jewels > 0) {
    // Adds to the stored balance. With 50 stored and a product of 100 the account holds 150.
    SetJewels(ctx.db, account->id, Jewels(ctx.db, account->id) + product->jewels);
    // The client may still send a sync written before it saw this reply. While the row is pending,
    // a synced 50 is raised to the stored 150 instead of wiping out the purchase.
    RecordGrant(ctx, account->id);
  }
  if (product->days > 0) {
    // A running ticket of the same item is extended; otherwise a new one starts now.
    auto& running = ctx.db
                        .prepare(
                            "SELECT id, end_ticks FROM period_items WHERE unique_id = ? AND item_id = ? AND"
                            " end_ticks > ? ORDER BY end_ticks DESC LIMIT 1")
                        .bind(1, account->id)
                        .bind(2, product->id)
                        .bind(3, ctx.now);
    int64_t length = product->days * kTicksPerDay;
    if (running.step()) {
      // Both values are read before the reset ends the row. The extension counts from the old end,
      // not from now: 3 days left and a 30-day product make 33 days, and the start stays as it
      // was.
      int64_t id = running.i64(0), end = running.i64(1);
      running.reset();
      ctx.db.prepare("UPDATE period_items SET end_ticks = ? WHERE id = ?").bind(1, end + length).bind(2, id).run();
    } else {
      running.reset();
      ctx.db.prepare("INSERT INTO period_items(unique_id, item_id, start_ticks, end_ticks) VALUES(?, ?, ?, ?)")
          .bind(1, account->id)
          .bind(2, product->id)
          .bind(3, ctx.now)
          .bind(4, ctx.now + length)
          .run();
    }
  }
  return GrantReply(ctx, account->id, *product);
}

KindReply Handle_PeriodInApp_GetJewel(KindContext& ctx) {
  auto req = ReadRecord<REQ_PeriodInApp_GetJewel>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  RES_PeriodInApp_GetJewel res;
  // The daily jewels follow the UTC day, unlike the attendance and login rewards, which follow the
  // local one.
  int64_t today = DayOf(ctx.now);
  struct Due {
    int64_t id;
    std::string item;
  };
  // The due tickets are collected first, so that the table is not updated while the query over it
  // is still open.
  std::vector<Due> due;
  auto& st =
      ctx.db.prepare("SELECT id, item_id FROM period_items WHERE unique_id = ? AND end_ticks > ? AND granted_day != ?")
          .bind(1, account->id)
          .bind(2, ctx.now)
          .bind(3, today);
  while (st.step()) due.push_back(Due{st.i64(0), st.text(1)});
  st.reset();
  for (const auto& d : due) {
    // A ticket whose product the catalogue no longer has, or one without daily jewels, adds no
    // gift. Its day is marked all the same.
    const plat::StoreProduct* p = FindProduct(d.item);
    if (p && p->dailyJewels > 0)
      res.GiftData.GiftItems.push_back(
          Tovix::GiftDataItem{"PeriodInApp_" + d.item, 0, p->dailyJewels, TicksToIso(ctx.now)});
    // A second request on the same day finds granted_day equal to today and gets no gift. New
    // tickets start at -1, so they are due on the day they are bought.
    ctx.db.prepare("UPDATE period_items SET granted_day = ? WHERE id = ?").bind(1, today).bind(2, d.id).run();
  }
  res.PeriodInAppItemList = RunningTickets(ctx.db, account->id, ctx.now);
  return Answer(RC::Success, Write(res));
}

KindReply Handle_Gift(KindContext& ctx) {
  auto req = ReadRecord<Tovix::REQ_Gift>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  // One claim takes the oldest gift; the others stay and come back as the rest.
  auto& oldest = ctx.db
                     .prepare(
                         "SELECT id, message, coin, jewel FROM gifts WHERE unique_id = ? AND claimed = 0"
                         " ORDER BY id LIMIT 1")
                     .bind(1, account->id);
  Tovix::RES_Gift res;
  // Gift ids start at 1, so 0 means that the mailbox was empty.
  int64_t giftId = 0;
  if (oldest.step()) {
    giftId = oldest.i64(0);
    res.Message = oldest.text(1);
    res.Coin = oldest.real(2);
    res.Jewel = oldest.i32(3);
  }
  oldest.reset();
  if (giftId == 0) return Answer(RC::Pass, Write(res));
  // Marked before the rest is listed, otherwise the claimed gift would come back among the
  // remaining ones.
  ctx.db.prepare("UPDATE gifts SET claimed = 1 WHERE id = ?").bind(1, giftId).run();
  res.RestGiftData = OpenGifts(ctx.db, account->id);
  // The claimed coins and jewels join the balance here too, so a later sync cannot drop them
  // before the client has them.
  auto goods = Goods(ctx.db, account->id);
  // Coins are added as doubles and written in a round-trip form, so reading the text again gives
  // the same number. Jewels are whole and are added as int.
  goods[0] = eng::text::FormatRoundTrip(Amount(goods[0]) + res.Coin);
  goods[1] = std::to_string(static_cast<int>(Amount(goods[1])) + res.Jewel);
  SetCategory(ctx.db, account->id, REQ_UserDatas_DataType::Goods, eng::json::write(goods, kNum));
  // Needed for the rule above: it is this row that makes a later sync compare with the stored
  // goods.
  RecordGrant(ctx, account->id);
  return Answer(RC::Success, Write(res));
}

// ---- clans --------------------------------------------------------------------------------------
//
// A clan has a unique name (1 to 16 ASCII letters, digits, "_" or Hangul syllables), one master
// and at most 50 members; a player is in one clan at most. Only the master expels, and an expelled
// player is barred from that clan for good. When the master leaves, the longest-standing member
// becomes master; the last leave removes the clan with its notes and bars. Every request acts for
// the account its common fields resolve to: a note's writer is that account, whatever the note says.

namespace {
// Limits how many notes GetNote returns for a day, not how many may be written.
constexpr int kNotesPerDay = 100;

// The payload is a JSON text inside the reply record, so a list of members or notes is encoded
// twice. The call type is echoed to tell the client which request was answered.
std::string ClanAnswer(Tovix::REQ_Clan_CallType type, std::string json) {
  return Write(Tovix::RES_Clan{type, std::move(json)});
}

// Must run before the other clan steps, because LeaveClan and Join both use this table and
// CreateKindSchema does not make it.
void EnsureClanTables(Db& db) {
  db.execConstant(
      "CREATE TABLE IF NOT EXISTS clan_bans(clan_id INTEGER NOT NULL, unique_id INTEGER NOT NULL,"
      " PRIMARY KEY(clan_id, unique_id));");
}

// Accepts the word that JoinAs and LeaveClan store as well as "1", the form in which the member
// list sends a master.
bool IsMasterType(const std::string& type) { return type == "Master" || type == "1"; }

bool IsClanMaster(Db& db, int64_t uid) {
  auto& st = db.prepare("SELECT member_type FROM clan_members WHERE unique_id = ?").bind(1, uid);
  // A player in no clan has no row and is no master.
  const bool master = st.step() && IsMasterType(st.text(0));
  st.reset();
  return master;
}

// A clan name of the client's character set: ASCII letters, digits, "_" and Hangul syllables.
bool ValidClanName(const std::string& name) {
  // Decodes like ValidNickName, one count per character, but allows 16 and has no reserved names.
  size_t points = 0;
  for (size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      ++i;
    } else if (c >= 0xEA && c <= 0xED && i + 3 <= name.size()) {
      const unsigned char c1 = static_cast<unsigned char>(name[i + 1]), c2 = static_cast<unsigned char>(name[i + 2]);
      if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) return false;
      const char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(c1 & 0x3F) << 6) | (c2 & 0x3F);
      // The lead bytes EA to ED also begin characters outside the syllables, so the decoded value
      // decides.
      if (cp < 0xAC00 || cp > 0xD7A3) return false;
      i += 3;
    } else {
      return false;
    }
    ++points;
  }
  return points >= 1 && points <= 16;
}

// Also used for an expulsion and when a member changes clans, so succession and clean-up are the
// same in all three cases. Without a clan it does nothing.
void LeaveClan(Db& db, int64_t uid) {
  int clan = ClanOf(db, uid);
  if (!clan) return;
  // Has to be asked before the delete below, since the answer is in the row that is about to go.
  const bool master = IsClanMaster(db, uid);
  db.prepare("DELETE FROM clan_members WHERE unique_id = ?").bind(1, uid).run();
  // Looked up after the delete, so the leaver cannot be chosen as heir. Members who joined at the
  // same tick are ordered by id.
  auto& next =
      db.prepare("SELECT unique_id FROM clan_members WHERE clan_id = ? ORDER BY joined_ticks, unique_id LIMIT 1")
          .bind(1, clan);
  if (next.step()) {
    int64_t heir = next.i64(0);
    next.reset();
    // The heir takes over only from a master; when a plain member leaves, the present master
    // stays.
    if (master) db.prepare("UPDATE clan_members SET member_type = 'Master' WHERE unique_id = ?").bind(1, heir).run();
  } else {
    next.reset();
    // The name becomes free for a new clan, which gets a new id and so none of the old notes or
    // bars.
    db.prepare("DELETE FROM clans WHERE clan_id = ?").bind(1, clan).run();
    db.prepare("DELETE FROM clan_notes WHERE clan_id = ?").bind(1, clan).run();
    db.prepare("DELETE FROM clan_bans WHERE clan_id = ?").bind(1, clan).run();
  }
}

// A plain insert with the player as primary key: it fails if the player is still in a clan, so
// LeaveClan must come first.
void JoinAs(Db& db, int64_t uid, int64_t clan, const char* type, int64_t now) {
  db.prepare("INSERT INTO clan_members(unique_id, clan_id, member_type, joined_ticks) VALUES(?, ?, ?, ?)")
      .bind(1, uid)
      .bind(2, clan)
      .bind(3, type)
      .bind(4, now)
      .run();
}

// The same pair as ClanCategory gives at login, so the client can store either as its Clan
// category.
std::string Joined(int clan, const std::string& name) {
  return Write(std::vector<std::string>{std::to_string(clan), name});
}

// The expelled member's user id: a bare decimal number, or the one text of an array.
int64_t BanTarget(const std::string& json) {
  std::string text = json;
  auto args = StringArgs(json);
  if (!args.empty()) text = args[0];
  try {
    size_t used = 0;
    int64_t v = std::stoll(text, &used);
    // The whole text must be the number: "12x" stops after two characters and gives 0. A number
    // too large for 64 bits throws and also gives 0, which the caller refuses as no member.
    return used == text.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}
}  // namespace

KindReply Handle_Clan(KindContext& ctx) {
  using CT = Tovix::REQ_Clan_CallType;
  auto req = ReadRecord<Tovix::REQ_Clan>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  Db& db = ctx.db;
  EnsureClanTables(db);
  // Read once, before any change. After a create or a join it still holds the former clan.
  const int own = ClanOf(db, account->id);
  auto args = StringArgs(req.JSON);
  auto answer = [&](RC code, std::string json = "") { return Answer(code, ClanAnswer(req.CallType, std::move(json))); };
  // The requests of a member name his own clan (or none).
  const bool member = own && (req.ClanID <= 0 || req.ClanID == own);
  switch (req.CallType) {
    case CT::Create: {
      std::string name = args.empty() ? "" : args[0];
      if (!ValidClanName(name)) return answer(RC::Pass);
      // Asked first so that a taken name gets its own reply code. The table's UNIQUE rule on names
      // would otherwise make the insert itself fail.
      auto& exists = db.prepare("SELECT 1 FROM clans WHERE name = ?").bind(1, name);
      bool taken = exists.step();
      exists.reset();
      if (taken) return answer(RC::AlreadyUser);
      // Only after every check has passed, so a refused request leaves the player in the present
      // clan. If the player was its last member, that clan is removed here.
      LeaveClan(db, account->id);
      db.prepare("INSERT INTO clans(name, created_ticks) VALUES(?, ?)").bind(1, name).bind(2, ctx.now).run();
      const int64_t clan = db.lastInsertId();
      JoinAs(db, account->id, clan, "Master", ctx.now);
      return answer(RC::Success, Joined(static_cast<int>(clan), name));
    }
    case CT::Join: {
      // Stays 0 when no clan is found. A positive id in the request is used alone; the name in the
      // arguments counts only without one.
      int clan = 0;
      if (req.ClanID > 0) {
        clan = ClanName(db, req.ClanID).empty() ? 0 : req.ClanID;
      } else if (!args.empty()) {
        auto& byName = db.prepare("SELECT clan_id FROM clans WHERE name = ?").bind(1, args[0]);
        if (byName.step()) clan = byName.i32(0);
        byName.reset();
      }
      if (!clan) return answer(RC::NotFindUser);
      // Joining the own clan again changes nothing, so the player keeps the join time and, if
      // master, the office. Going on would leave the clan first and lose both.
      if (clan == own) return answer(RC::Success, Joined(clan, ClanName(db, clan)));
      auto& barred =
          db.prepare("SELECT 1 FROM clan_bans WHERE clan_id = ? AND unique_id = ?").bind(1, clan).bind(2, account->id);
      const bool banned = barred.step();
      barred.reset();
      if (banned) return answer(RC::BanMember);
      auto& count = db.prepare("SELECT COUNT(*) FROM clan_members WHERE clan_id = ?").bind(1, clan);
      count.step();
      const int members = count.i32(0);
      count.reset();
      // A clan of 49 accepts one more, one of 50 does not. The count is taken before the player
      // leaves the old clan.
      if (members >= kMaxClanMembers) return answer(RC::OverAddCount);
      LeaveClan(db, account->id);
      JoinAs(db, account->id, clan, "Member", ctx.now);
      return answer(RC::Success, Joined(clan, ClanName(db, clan)));
    }
    case CT::PutNote: {
      // Stricter than `member`: the request must name the clan by its id, and an id of 0 is
      // refused here.
      if (!member || req.ClanID != own) return answer(RC::NoClanMember);
      if (req.JSON.size() > kMaxTextBytes) return answer(RC::OverAddCount);
      Tovix::RES_Clan_Note note;
      try {
        note = eng::json::read<Tovix::RES_Clan_Note>(req.JSON);
      } catch (const std::exception&) {
        return answer(RC::Pass);
      }
      // These three replace whatever the client wrote, so a member cannot post under another's
      // name or rank. The rest of the note is kept as sent.
      note.UserID = std::to_string(account->id);
      note.NickName = NicknameOf(*account);
      note.MemberType.clear();
      // The day is stored as the short date of the backend's clock, the text that GetNote compares
      // with.
      db.prepare("INSERT INTO clan_notes(clan_id, unique_id, day, note) VALUES(?, ?, ?, ?)")
          .bind(1, own)
          .bind(2, account->id)
          .bind(3, TicksToShortDate(ctx.now))
          .bind(4, Write(note))
          .run();
      return answer(RC::Success);
    }
    case CT::GetNote: {
      if (!member || req.ClanID != own) return answer(RC::NoClanMember);
      // Without an argument the day is today. A day in the request must have the form
      // TicksToShortDate writes, since the query compares texts.
      const std::string day = args.empty() ? TicksToShortDate(ctx.now) : args[0];
      std::vector<std::string> notes;
      auto& st = db.prepare("SELECT note FROM clan_notes WHERE clan_id = ? AND day = ? ORDER BY id DESC LIMIT ?")
                     .bind(1, own)
                     .bind(2, day)
                     .bind(3, kNotesPerDay);
      while (st.step()) notes.push_back(st.text(0));
      st.reset();
      // The query takes the newest notes first so that the limit cuts off the oldest; this turns
      // them back into writing order. Of 130 notes in a day the reply holds numbers 31 to 130.
      std::reverse(notes.begin(), notes.end());
      return answer(RC::Success, Write(notes));
    }
    case CT::GetMember: {
      if (!member) return answer(RC::NoClanMember);
      // The rows are collected before the details are read, because AccountById and InventoryJSON
      // run their own queries for each member.
      std::vector<std::pair<int64_t, std::string>> rows;
      auto& st =
          db.prepare(
                "SELECT unique_id, member_type FROM clan_members WHERE clan_id = ? ORDER BY joined_ticks, unique_id")
              .bind(1, own);
      while (st.step()) rows.emplace_back(st.i64(0), st.text(1));
      st.reset();
      std::vector<Tovix::RES_Clan_Note> members;
      for (const auto& [uid, type] : rows) {
        auto a = AccountById(db, uid);
        if (!a) continue;
        members.push_back(Tovix::RES_Clan_Note{std::to_string(uid), NicknameOf(*a), "", "", InventoryJSON(db, *a),
                                               IsMasterType(type) ? "1" : "0"});
      }
      return answer(RC::Success, Write(members));
    }
    case CT::Leave: {
      if (!member) return answer(RC::NoClanMember);
      LeaveClan(db, account->id);
      return answer(RC::Success);
    }
    case CT::Ban: {
      if (!member) return answer(RC::NoClanMember);
      // Only after membership is certain: the master found here is then master of the very clan
      // the request acts on.
      if (!IsClanMaster(db, account->id)) return answer(RC::Pass);
      const int64_t target = BanTarget(req.JSON);
      // The master cannot expel himself; leaving is the way out, and it passes the office on
      // without a bar.
      if (target == account->id) return answer(RC::Pass);
      // The target must be in the master's own clan. ClanOf gives 0 for a player without one,
      // which cannot equal `own` here.
      if (target <= 0 || ClanOf(db, target) != own) return answer(RC::NotFindUser);
      LeaveClan(db, target);
      // Written after the target has left. The clan still exists then, as the master is in it, so
      // LeaveClan has not removed its bars. OR IGNORE accepts a bar that is already there.
      db.prepare("INSERT OR IGNORE INTO clan_bans(clan_id, unique_id) VALUES(?, ?)").bind(1, own).bind(2, target).run();
      return answer(RC::Success);
    }
  }
  // Reached by a call type that no case names.
  return answer(RC::Pass);
}

// ---- friends ------------------------------------------------------------------------------------

namespace {
std::string FriendList(Db& db, int64_t uid) {
  // The ids are gathered first, since building each friend's summary runs further queries. A
  // friend whose account is gone is left out.
  std::vector<int64_t> ids;
  auto& st = db.prepare("SELECT friend_id FROM friends WHERE unique_id = ? ORDER BY friend_id").bind(1, uid);
  while (st.step()) ids.push_back(st.i64(0));
  st.reset();
  std::vector<Tovix::RES_Friend_Note> out;
  for (int64_t id : ids)
    if (auto a = AccountById(db, id))
      out.push_back(Tovix::RES_Friend_Note{std::to_string(id), NicknameOf(*a), InventoryJSON(db, *a)});
  return Write(out);
}

std::string FriendRequests(Db& db, int64_t uid) {
  // Oldest request first. The sender's id is listed too, and it is what OKRequest and
  // DeclineRequest expect back.
  std::vector<std::pair<int64_t, int64_t>> rows;
  auto& st =
      db.prepare("SELECT from_id, ticks FROM friend_requests WHERE to_id = ? ORDER BY ticks, from_id").bind(1, uid);
  while (st.step()) rows.emplace_back(st.i64(0), st.i64(1));
  st.reset();
  std::vector<Tovix::RES_Friend_RequestData> out;
  for (const auto& [from, ticks] : rows) {
    auto a = AccountById(db, from);
    if (!a) continue;
    int clan = ClanOf(db, from);
    auto [level, mvp] = LevelAndMvp(db, *a);
    out.push_back(Tovix::RES_Friend_RequestData{std::to_string(from), std::to_string(ticks), "47", NicknameOf(*a),
                                                std::to_string(level), std::to_string(mvp),
                                                clan ? ClanName(db, clan) : ""});
  }
  return Write(out);
}

// Looks in one direction only. AddRequest asks both ways; accepting and declining ask for the one
// sent to the player.
bool RequestPending(Db& db, int64_t from, int64_t to) {
  auto& st = db.prepare("SELECT 1 FROM friend_requests WHERE from_id = ? AND to_id = ?").bind(1, from).bind(2, to);
  bool yes = st.step();
  st.reset();
  return yes;
}

bool AreFriends(Db& db, int64_t a, int64_t b) {
  // One direction is enough, because MakeFriends writes both rows and Delete removes both.
  auto& st = db.prepare("SELECT 1 FROM friends WHERE unique_id = ? AND friend_id = ?").bind(1, a).bind(2, b);
  bool yes = st.step();
  st.reset();
  return yes;
}

int FriendCount(Db& db, int64_t uid) {
  auto& st = db.prepare("SELECT COUNT(*) FROM friends WHERE unique_id = ?").bind(1, uid);
  st.step();
  int n = st.i32(0);
  st.reset();
  return n;
}

void MakeFriends(Db& db, int64_t a, int64_t b) {
  // Stores the pair as (a, b) and (b, a), so each player's list and count come from one column. A
  // pair that exists already is left as it is.
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}})
    db.prepare("INSERT OR IGNORE INTO friends(unique_id, friend_id) VALUES(?, ?)").bind(1, x).bind(2, y).run();
  // Clears requests both ways, so an accepted friend does not stay in either player's list of
  // requests.
  db.prepare("DELETE FROM friend_requests WHERE (from_id = ? AND to_id = ?) OR (from_id = ? AND to_id = ?)")
      .bind(1, a)
      .bind(2, b)
      .bind(3, b)
      .bind(4, a)
      .run();
}
}  // namespace

KindReply Handle_Friend(KindContext& ctx) {
  using CT = Tovix::REQ_Friend_CallType;
  auto req = ReadRecord<Tovix::REQ_Friend>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  Db& db = ctx.db;
  auto reply = [&](RC code, std::string json) {
    return Answer(code, Write(Tovix::RES_Friend{req.CallType, std::move(json)}));
  };
  auto args = StringArgs(req.JSON);
  switch (req.CallType) {
    // Nobody is befriended unasked: no screen sends Add.
    case CT::Add: return reply(RC::Pass, "");
    case CT::AddRequest: {
      auto target = args.empty() ? std::nullopt : AccountByNickname(db, args[0]);
      if (target && target->id == account->id) return reply(RC::Pass, "");
      if (!target) return reply(RC::NotFindUser, "");
      if (AreFriends(db, account->id, target->id)) return reply(RC::AlreadyUser, "");
      const int limit = FriendLimit(db);
      // Both sides need room. OKRequest tests this again, because either list may have filled
      // while the request waited.
      if (FriendCount(db, account->id) >= limit || FriendCount(db, target->id) >= limit)
        return reply(RC::OverAddCount, "");
      // One request per pair: a request either way already waits.
      if (RequestPending(db, account->id, target->id) || RequestPending(db, target->id, account->id))
        return reply(RC::Success, "");
      db.prepare("INSERT INTO friend_requests(from_id, to_id, ticks) VALUES(?, ?, ?)")
          .bind(1, account->id)
          .bind(2, target->id)
          .bind(3, ctx.now)
          .run();
      return reply(RC::Success, "");
    }
    case CT::Delete: {
      auto target = args.empty() ? std::nullopt : AccountByNickname(db, args[0]);
      // A refusal still sends the present list, so a client whose copy is out of date can correct
      // it.
      if (!target || !AreFriends(db, account->id, target->id))
        return reply(RC::NotFindUser, FriendList(db, account->id));
      // Both rows go together; a single one left behind would keep the friendship in the other
      // player's list.
      db.prepare("DELETE FROM friends WHERE (unique_id = ? AND friend_id = ?) OR (unique_id = ? AND friend_id = ?)")
          .bind(1, account->id)
          .bind(2, target->id)
          .bind(3, target->id)
          .bind(4, account->id)
          .run();
      return reply(RC::Success, FriendList(db, account->id));
    }
    case CT::GetInfo: return reply(RC::Success, FriendList(db, account->id));
    case CT::GetInfo_AddRequest: return reply(RC::Success, FriendRequests(db, account->id));
    case CT::OKRequest:
    case CT::DeclineRequest: {
      // The sender is named by id here, not by nickname as in AddRequest. Unreadable text becomes
      // 0, from which no request can be pending, and so ends in the refusal below.
      int64_t from = 0;
      try {
        from = args.empty() ? 0 : std::stoll(args[0]);
      } catch (...) {
        from = 0;
      }
      // The request must exist before it can be accepted, so nobody can become a friend by naming
      // an id that did not ask.
      if (!RequestPending(db, from, account->id)) return reply(RC::NotFindUser, FriendRequests(db, account->id));
      if (req.CallType == CT::OKRequest) {
        const int limit = FriendLimit(db);
        // The request stays stored when a list is full, so it can be accepted later once there is
        // room.
        if (FriendCount(db, account->id) >= limit || FriendCount(db, from) >= limit)
          return reply(RC::OverAddCount, FriendRequests(db, account->id));
        MakeFriends(db, account->id, from);
      } else {
        // Removes only the one request; accepting does the same inside MakeFriends.
        db.prepare("DELETE FROM friend_requests WHERE from_id = ? AND to_id = ?")
            .bind(1, from)
            .bind(2, account->id)
            .run();
      }
      return reply(RC::Success, FriendRequests(db, account->id));
    }
  }
  return reply(RC::NotFindItem, "");
}

// ---- seeds ---------------------------------------------------------------------------------------

void ApplySeeds(Db& db, const Seeds& seeds, int64_t now) {
  // A seeded account waits under "seed:DEVICE" until a game whose device identifier is DEVICE
  // creates its account (Create), and is that game's account from then on.
  for (const auto& [device, nick] : seeds.accounts) {
    // Looking up the nickname first lets the same seeds run at every start: the account of the
    // first run is found again and keeps its device.
    auto a = AccountByNickname(db, nick);
    int64_t id = a ? a->id : CreateAccount(db, "seed:" + device, device, "Guest", "", now);
    db.prepare("UPDATE accounts SET nickname = ? WHERE unique_id = ?").bind(1, nick).bind(2, id).run();
  }
  // Throws when nobody has the name. The accounts above are made first so that friends, coins and
  // requests can refer to them.
  auto byNick = [&](const std::string& n) {
    auto a = AccountByNickname(db, n);
    if (!a) throw std::runtime_error("no account is called \"" + n + "\"");
    return a->id;
  };
  for (const auto& [x, y] : seeds.friends) MakeFriends(db, byNick(x), byNick(y));
  for (const auto& [nick, coins] : seeds.coins) {
    const int64_t id = byNick(nick);
    // An account that already has goods is left alone, so starting again does not put a player's
    // coins back to the seed value.
    if (!Category(db, id, REQ_UserDatas_DataType::Goods))
      SetCategory(db, id, REQ_UserDatas_DataType::Goods, Write(std::vector<std::string>{coins, "0"}));
  }
  for (const auto& [from, to] : seeds.requests)
    db.prepare("INSERT OR IGNORE INTO friend_requests(from_id, to_id, ticks) VALUES(?, ?, ?)")
        .bind(1, byNick(from))
        .bind(2, byNick(to))
        .bind(3, now)
        .run();
}

// ---- rewards ------------------------------------------------------------------------------------

KindReply Handle_GetOutGameReward(KindContext& ctx) {
  auto req = ReadRecord<REQ_GetOutGameReward>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  // The cap in minutes, 480 (eight hours) when the set does not say.
  const int cap = BalanceInt(ctx.db, "OfflineGoldTimeMinut", 480);
  // Minutes since the account's previous request (its first: since the account was made); the
  // previous request is also the time of its last grant.
  Counter last = LoadCounter(ctx.db, account->id, "OutGame");
  int64_t since = last.ticks > 0 ? last.ticks : CreatedTicks(ctx.db, account->id);
  // Whole minutes only. A starting time that is missing or lies ahead of the clock gives 0 instead
  // of a negative span.
  int64_t passed = since > 0 && ctx.now > since ? (ctx.now - since) / (60 * kTicksPerSecond) : 0;
  // The smallest of the three counts: 600 minutes asked, a cap of 480 and 75 minutes passed give
  // 75. A negative request gives 0.
  int granted = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>({req.reqTime, cap, passed})));
  // The clock starts again whatever was granted, so minutes above the cap and the started minute
  // are not carried over, and asking twice in a row grants nothing the second time.
  last.ticks = ctx.now;
  last.count += granted;
  SaveCounter(ctx.db, account->id, "OutGame", last);
  return Answer(RC::Success, Write(RES_GetOutGameReward{granted}));
}

namespace {

// The video quota of the served balance record "movieAds": further batches a day after the first,
// videos per batch, minutes of the pause after a batch (1, 4 and 30 when it cannot be read).
struct VideoLimits {
  int dayBatches = 1;
  int perBatch = 4;
  int delayMinutes = 30;
};

VideoLimits ReadVideoLimits(Db& db) {
  VideoLimits l;
  auto text = BalanceValue(db, "movieAds");
  if (!text) return l;
  // The balance value is a text that itself holds JSON, hence the second parse. Broken text gives
  // a value that is no object, and the defaults are used.
  Json j = Json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("movieAdsControl") || !j["movieAdsControl"].is_array() ||
      j["movieAdsControl"].size() != 3)
    return l;
  // Read into a local array, so one bad element leaves all three defaults in place rather than a
  // mixture.
  int values[3];
  for (int i = 0; i < 3; ++i) {
    const auto& v = j["movieAdsControl"][i];
    auto n = v.is_string() ? eng::text::ParseDouble(v.get<std::string>()) : std::nullopt;
    if (!n) return l;
    values[i] = static_cast<int>(*n);
  }
  // A batch needs at least one video, because opening a batch uses one at once and leaves perBatch
  // - 1. Zero further batches and a zero pause are valid.
  if (values[0] < 0 || values[1] < 1 || values[2] < 0) return l;
  return VideoLimits{values[0], values[1], values[2]};
}

}  // namespace

KindReply Handle_GetVideoReward(KindContext& ctx) {
  using CT = REQ_GetVideoReward_CallType;
  auto req = ReadRecord<REQ_GetVideoReward>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  const VideoLimits limits = ReadVideoLimits(ctx.db);
  // In seconds; the default of 14400 is four hours.
  const int freeGoldDelay = eng::Settings::instance().getInt("backend.free_gold_cooldown_seconds", 14400);
  const int64_t today = DayOf(ctx.now);

  // Video: count = videos left in the batch, extra = batches left today, ticks = the end of the
  // pause. A new UTC day gives the full quota back, whatever the call.
  Counter video = LoadCounter(ctx.db, account->id, "Video");
  // The ticks go back to 0 as well, so a pause still running at midnight UTC ends with the day.
  if (video.day != today) video = Counter{0, limits.perBatch, limits.dayBatches, today};
  Counter gold = LoadCounter(ctx.db, account->id, "FreeGold");
  // Only the count is per day. The ticks stay, so a free-gold wait that began before midnight runs
  // on to its end.
  if (gold.day != today) gold.count = 0, gold.day = today;

  RES_GetVideoReward_Data data;
  if (req.CallType == CT::Use_Video) {
    // Either the batch has videos left or another batch can be opened, and the pause must be over.
    data.IsVideoOK = (video.count > 0 || video.extra > 0) && ctx.now >= video.ticks;
    if (data.IsVideoOK) {
      // One video of the batch; an empty batch opens the next one with this video as its first.
      if (video.count >= 1) {
        // With 4 per batch and 1 further batch, four videos bring the count to 0 and start the
        // pause. The fifth opens the second batch and leaves 3, and after three more both numbers
        // are 0: eight videos a day.
        --video.count;
      } else {
        --video.extra;
        // This video is already the first of the new batch. With one video per batch the count is
        // 0 at once, and the pause below starts again.
        video.count = limits.perBatch - 1;
      }
      if (video.count == 0) video.ticks = ctx.now + limits.delayMinutes * 60 * kTicksPerSecond;
    }
  } else if (req.CallType == CT::Use_FreeGold) {
    data.IsFreeGoldOK = ctx.now >= gold.ticks;
    if (data.IsFreeGoldOK) {
      gold.ticks = ctx.now + int64_t{freeGoldDelay} * kTicksPerSecond;
      ++gold.count;
    }
  }
  // Saved after a plain query too, so that the new day's quota is stored with its day.
  SaveCounter(ctx.db, account->id, "Video", video);
  SaveCounter(ctx.db, account->id, "FreeGold", gold);
  // The fields carry counts, not ticks: the videos left in the batch and, on the next line, the
  // batches left today.
  data.VideoOneTicks = video.count;
  data.VideoDayTicks = video.extra;
  data.VideoRemainSeconds = SecondsUntil(ctx.now, video.ticks);
  data.VideoReqDateTime = TicksToIso(ctx.now);
  data.FreeGoldCount = gold.count;
  data.FreeGoldRemainSeconds = SecondsUntil(ctx.now, gold.ticks);
  data.FreeGoldReqDateTime = TicksToIso(ctx.now);
  // The data record travels as JSON text inside the reply.
  return Answer(RC::Success, Write(RES_GetVideoReward{req.CallType, Write(data)}));
}

KindReply Handle_TimeLoginReward(KindContext& ctx) {
  auto req = ReadRecord<REQ_TimeLoginReward>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  // The windows of "LoginReward_Time" on the backend's local clock; one reward per window and
  // local day.
  RES_TimeLoginReward res;
  const int64_t local = ctx.now + ctx.utcOffset;
  // Cuts the local time to the part of the day and then to whole hours, 0 to 23.
  const int hour = static_cast<int>((local % kTicksPerDay) / (3600 * kTicksPerSecond));
  int window = -1;
  try {
    auto rows =
        eng::json::read<std::vector<std::vector<std::string>>>(BalanceValue(ctx.db, "LoginReward_Time").value_or("[]"));
    // Looks at the first three rows and stops at the first match, so when windows overlap the
    // earlier row counts.
    for (size_t i = 0; i < rows.size() && i < 3 && window < 0; ++i) {
      if (rows[i].size() < 2) continue;
      auto start = eng::text::ParseInt32(rows[i][0]);
      auto end = eng::text::ParseInt32(rows[i][1]);
      // The start hour belongs to the window and the end hour does not: 12 to 14 covers 12:00 up
      // to just before 14:00. The start must be the smaller number, so a span across midnight
      // matches no hour.
      if (start && end && *start <= hour && hour < *end) window = static_cast<int>(i);
    }
  } catch (const std::exception&) {
    window = -1;
  }
  if (window < 0) return Answer(RC::Success, Write(res));
  // Each window has a counter of its own, named by its row, so the morning's reward does not use
  // up the evening's. Moving a row in the table moves its claims too.
  const std::string kind = "TimeLogin_" + std::to_string(window);
  Counter c = LoadCounter(ctx.db, account->id, kind.c_str());
  // Only whether the day differs matters, so a skipped day has no effect on the next reward.
  res.IsReward = c.day != DayOf(local);
  if (res.IsReward) {
    c.day = DayOf(local);
    c.ticks = ctx.now;
    ++c.count;
    SaveCounter(ctx.db, account->id, kind.c_str(), c);
  }
  return Answer(RC::Success, Write(res));
}

KindReply Handle_FreeBox(KindContext& ctx) {
  auto req = ReadRecord<REQ_FreeBox>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  // T minutes ("freeChestTime") after the last claim one chest, after 2T two; the first period
  // runs from the account's creation.
  const int64_t period =
      static_cast<int64_t>(std::max(1, BalanceInt(ctx.db, "freeChestTime", 240))) * 60 * kTicksPerSecond;
  Counter c = LoadCounter(ctx.db, account->id, "FreeBox");
  const int64_t since = c.ticks > 0 ? c.ticks : CreatedTicks(ctx.db, account->id);
  RES_FreeBox res;
  const int64_t passed = ctx.now - since;
  // With a period of 240 minutes, 239 minutes give nothing, 240 give one chest and 480 or more
  // give two; waiting longer adds no third.
  res.RewardCount = passed >= 2 * period ? 2 : passed >= period ? 1 : 0;
  if (res.RewardCount > 0) {
    // The wait starts again from now, not from the moment the chest was due: a claim after 300
    // minutes gives one chest, and the next is due 240 minutes later. A request that gives nothing
    // leaves the clock running.
    c.ticks = ctx.now;
    c.count += res.RewardCount;
    SaveCounter(ctx.db, account->id, "FreeBox", c);
  }
  return Answer(RC::Success, Write(res));
}

// The daily limit of green offer k (0 to 2): element 4 of "Shop_Chest_<k + 1>" of the balance set
// served; 3 when the set has none that reads.
int GreenChestLimit(Db& db, int k) {
  auto text = BalanceValue(db, "Shop_Chest_" + std::to_string(k + 1));
  if (!text) return 3;
  try {
    auto a = eng::json::read<std::vector<std::string>>(*text);
    // The limit is the fifth element, so a shorter list cannot have one.
    if (a.size() < 5) return 3;
    auto n = eng::text::ParseDouble(a[4]);
    // Accepts 0 to 1000 and cuts a fraction, so "2.9" gives 2. Anything outside is treated like a
    // missing value, not clamped.
    return n && *n >= 0 && *n <= 1000 ? static_cast<int>(*n) : 3;
  } catch (const std::exception&) {
    return 3;
  }
}

KindReply Handle_GetGreenChestCount(KindContext& ctx) {
  auto req = ReadRecord<REQ_GetGreenChestCount>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  // Only the three green offers are counted.
  if (req.UseType < 0 || req.UseType > 2) return Answer(RC::NotFindItem);
  // Counts per account and UTC day: a new day starts every offer at its limit.
  const int64_t today = DayOf(ctx.now);
  const char* kinds[3] = {"GreenChest_A", "GreenChest_B", "GreenChest_C"};
  Counter c[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = LoadCounter(ctx.db, account->id, kinds[i]);
    // The limit is copied into the counter when the day starts, so a balance set changed during
    // the day applies to an account's started counts from the next day.
    if (c[i].day != today) c[i] = Counter{0, GreenChestLimit(ctx.db, i), 0, today};
  }
  RES_GetGreenChestCount res;
  // UseType was checked to be 0 to 2 above, which makes it a valid index here.
  if (c[req.UseType].count > 0) {
    --c[req.UseType].count;
    c[req.UseType].ticks = ctx.now;
    res.isGet = true;
  }
  // All three are saved although one was used at most, so the other two keep the limits they began
  // the day with.
  for (int i = 0; i < 3; ++i) SaveCounter(ctx.db, account->id, kinds[i], c[i]);
  res.remainCount_A = c[0].count;
  res.remainCount_B = c[1].count;
  res.remainCount_C = c[2].count;
  return Answer(RC::Success, Write(res));
}

KindReply Handle_DailyReward(KindContext& ctx) {
  auto req = ReadRecord<REQ_DailyReward>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  // One attendance day per new local day, over the days of "Attendance" (at most 28), then again
  // from day 1; the reply marks today's day as collected.
  int days = kAttendanceDays;
  try {
    auto table = eng::json::read<std::vector<std::string>>(BalanceValue(ctx.db, "Attendance").value_or("[]"));
    // Only the length of the table matters here: 7 rows make a seven-day cycle, and 40 rows are
    // cut to 28.
    if (!table.empty()) days = std::min<int>(kAttendanceDays, static_cast<int>(table.size()));
  } catch (const std::exception&) {
  }
  const int64_t today = DayOf(ctx.now + ctx.utcOffset);
  Counter c = LoadCounter(ctx.db, account->id, "Daily");
  RES_DailyReward res;
  if (c.day != today) {
    // After day 28 of 28 comes day 1. The ">=" also covers a table that has become shorter: a
    // count of 20 with 7 days goes to 1. A missed day does not set the count back.
    c.count = c.count >= days ? 1 : c.count + 1;
    c.day = today;
    c.ticks = ctx.now;
    SaveCounter(ctx.db, account->id, "Daily", c);
    res.rewardType = RES_DailyReward_Type::Get;
  } else {
    res.rewardType = RES_DailyReward_Type::AlreadyGet;
  }
  Json list = Json::object();
  // Lists the whole cycle. After the third collection Day_1 to Day_3 are marked as collected and
  // the rest as open.
  for (int d = 1; d <= days; ++d)
    list["Day_" + std::to_string(d)] =
        static_cast<int>(d <= c.count ? RES_DailyReward_Type::AlreadyGet : RES_DailyReward_Type::None);
  res.rewardListDataJSON = list.dump();
  return Answer(RC::Success, Write(res));
}

// ---- main-menu chest slots ----------------------------------------------------------------------

namespace {
// The chests a slot can hold.
bool IsSlotChest(const std::string& id) {
  // Accepts Chest_1004 to Chest_1008 and Chest_1104 to Chest_1108, and nothing else.
  for (int base : {1000, 1100})
    for (int k = 4; k <= 8; ++k)
      if (id == "Chest_" + std::to_string(base + k)) return true;
  return false;
}

// The opening seconds of a slot chest in the served balance set (`chestBase`[3] minutes x 60).
std::optional<int> SlotChestSeconds(Db& db, const std::string& id) {
  // Gives nothing for a chest a slot cannot hold, and also for a permitted one whose data does not
  // read. Registering refuses both cases.
  if (!IsSlotChest(id)) return std::nullopt;
  auto text = BalanceValue(db, id);
  // Falls back only when no set is served at all. A served set that lacks the chest gives nothing,
  // so its gaps are not filled from the built-in one.
  if (!text && !State(db, "BalanceData")) {
    // A backend that serves no set (in-process tests) answers with the game's built-in one.
    static const std::map<std::string, std::string> builtIn = [] {
      // Filled on first use and kept for the life of the process. If the built-in set cannot be
      // read, the map stays empty or partly filled and the lookup simply finds less.
      std::map<std::string, std::string> out;
      try {
        const Json set = eng::json::parse(LoadDataSet("balance", ""));
        for (const auto& row : set.at("BalanceDataList")) out[row.value("KeyData", "")] = row.value("ValueData", "");
      } catch (const std::exception&) {
      }
      return out;
    }();
    if (auto it = builtIn.find(id); it != builtIn.end()) text = it->second;
  }
  if (!text) return std::nullopt;
  try {
    Json v = eng::json::parse(*text);
    const Json& base = v.at("chestBase");
    if (!base.is_array() || base.size() < 4 || !base[3].is_string()) return std::nullopt;
    auto minutes = eng::text::ParseInt64(base[3].get<std::string>());
    // The bound keeps the product below inside int: 1,000,000 minutes are 60,000,000 seconds.
    if (!minutes || *minutes < 0 || *minutes > 1'000'000) return std::nullopt;
    // A text of "15" gives 900 seconds.
    return static_cast<int>(*minutes * 60);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

struct Slot {
  int64_t id = 0;
  std::string chestId;
  int state = 1;  // 1 waiting, 2 counting (also once its time has run), 5 opened
  int64_t registerTicks = 0;
  // Copied from the balance set when the slot is made, so a later set does not change a slot the
  // player already has.
  int openSecond = 0;
  // Stays 0 while the slot waits. For a slot delivered with part of its time gone it lies before
  // the registration.
  int64_t startTicks = 0;
};

// The order by id is the order of registration. The client names a slot by its position in this
// order, so it must not change between a listing and the next request.
std::vector<Slot> Slots(Db& db, int64_t uid) {
  std::vector<Slot> out;
  auto& st = db.prepare(
                   "SELECT id, chest_id, state, register_ticks, open_second, start_ticks FROM slots WHERE unique_id = ?"
                   " ORDER BY id")
                 .bind(1, uid);
  while (st.step()) out.push_back(Slot{st.i64(0), st.text(1), st.i32(2), st.i64(3), st.i32(4), st.i64(5)});
  st.reset();
  return out;
}

int64_t RemainTicks(const Slot& s, int64_t now) {
  // A slot that is not counting reports its full opening time, since none of it has run.
  if (s.state != 2) return static_cast<int64_t>(s.openSecond) * kTicksPerSecond;
  // Stops at 0, so a slot left unopened for days reads as ready and not as negative.
  return std::max<int64_t>(0, s.startTicks + s.openSecond * kTicksPerSecond - now);
}
int RemainSeconds(const Slot& s, int64_t now) {
  // Rounds up, so 0 seconds are shown only when Open_Time_Chest would accept the slot.
  return static_cast<int>((RemainTicks(s, now) + kTicksPerSecond - 1) / kTicksPerSecond);
}

// The jewels of opening a slot now, as the slot views show them: one per started ten minutes of a
// waiting slot's opening time; one per whole ten minutes left on a counting one, plus one.
int SlotPrice(const Slot& s, int64_t now) {
  constexpr int64_t kTenMinutes = 600 * kTicksPerSecond;
  // Rounds up: 900 seconds give (900 + 599) / 600 = 2 jewels, 600 seconds give 1.
  if (s.state == 1) return (s.openSecond + 599) / 600;
  // Rounds down and adds one: 900 seconds left give 1 + 1 = 2 jewels, 599 give 1, and a slot whose
  // time has run still costs 1.
  return static_cast<int>(RemainTicks(s, now) / kTenMinutes + 1);
}

// The slot list as the client stores it, in States 1, 2 and 5 (a counting slot whose time has run
// stays 2). Opened slots are listed once: `dropOpened` deletes them after this listing.
std::string SlotList(Db& db, int64_t uid, int64_t now, bool dropOpened) {
  Json items = Json::array();
  // Counts listed slots only, so the positions have no gaps.
  int idx = 0;
  for (const auto& s : Slots(db, uid)) {
    if (s.state != 1 && s.state != 2 && s.state != 5) continue;
    Json item = Json::object();
    item["Idx"] = idx++;
    item["ID"] = s.chestId;
    item["State"] = s.state;
    item["ResisterTime"] = TicksToIso(s.registerTicks);
    item["RemainSecond"] = RemainSeconds(s, now);
    item["OpenSecond"] = s.openSecond;
    // For a counting slot this is when it becomes ready; for a waiting one, when it would be ready
    // if started now.
    item["OpenTime"] = TicksToIso(now + RemainSeconds(s, now) * kTicksPerSecond);
    items.push_back(std::move(item));
  }
  // Runs after the items are built, so the client sees an opened chest in this reply and its place
  // is free afterwards.
  if (dropOpened) db.prepare("DELETE FROM slots WHERE unique_id = ? AND state = 5").bind(1, uid).run();
  Json list = Json::object();
  list["ItemList"] = std::move(items);
  return list.dump();
}

// Checks neither the chest nor the number of slots; both callers do so before.
void InsertSlot(Db& db, int64_t uid, const std::string& chest, int state, int64_t registered, int openSecond,
                int64_t start) {
  db.prepare(
        "INSERT INTO slots(unique_id, chest_id, state, register_ticks, open_second, start_ticks)"
        " VALUES(?, ?, ?, ?, ?, ?)")
      .bind(1, uid)
      .bind(2, chest)
      .bind(3, state)
      .bind(4, registered)
      .bind(5, openSecond)
      .bind(6, start)
      .run();
}
}  // namespace

namespace {
// The slots of the server state "Slots" ({"ID", "Chest", "Seconds"?}) that an account has not
// received yet: without "Seconds" a waiting slot, with it a counting one with that many seconds
// left. A full account receives none.
void DeliverServerSlots(Db& db, int64_t uid, int64_t now) {
  // Run at login before the categories are listed, so new slots are part of that reply.
  auto text = State(db, "Slots");
  if (!text) return;
  Json slots;
  try {
    slots = eng::json::parse(*text);
  } catch (const std::exception&) {
    return;
  }
  if (!slots.is_array()) return;
  for (const auto& g : slots) {
    if (!g.is_object() || !g.contains("ID") || !g["ID"].is_number_integer() || !g.contains("Chest") ||
        !g["Chest"].is_string())
      continue;
    const bool counting = g.contains("Seconds") && g["Seconds"].is_number_integer();
    const int64_t id = g["ID"].get<int64_t>();
    auto& seen =
        db.prepare("SELECT 1 FROM slot_deliveries WHERE unique_id = ? AND slot_id = ?").bind(1, uid).bind(2, id);
    bool delivered = seen.step();
    seen.reset();
    if (delivered) continue;
    // Marked before the test for a free place, so an entry that met a full account is not offered
    // again at a later login.
    db.prepare("INSERT INTO slot_deliveries(unique_id, slot_id) VALUES(?, ?)").bind(1, uid).bind(2, id).run();
    if (Slots(db, uid).size() >= kMaxSlots) continue;
    const std::string chest = g["Chest"].get<std::string>();
    // The balance set decides the opening time. A chest it does not know takes the entry's own
    // seconds, or 0 for a waiting slot, which is then ready as soon as it is started.
    const int opening = SlotChestSeconds(db, chest).value_or(counting ? g["Seconds"].get<int>() : 0);
    if (!counting) {
      InsertSlot(db, uid, chest, 1, now, opening, 0);
      continue;
    }
    // A negative number becomes 0, a slot that can be opened at once.
    const int left = std::max(0, g["Seconds"].get<int>());
    // The opening time must not be shorter than what is left, or the start below would lie in the
    // future.
    const int whole = std::max(opening, left);
    // Dates the start back so that exactly `left` seconds remain: with 3600 seconds of opening and
    // 600 left the slot started 3000 seconds ago. With 7200 left the whole time becomes 7200 and
    // the start is now.
    InsertSlot(db, uid, chest, 2, now, whole, now - static_cast<int64_t>(whole - left) * kTicksPerSecond);
  }
}
// Keeps opened slots, because a listing at login must not use up the one time they are reported.
std::string SlotListAtLogin(Db& db, int64_t uid, int64_t now) { return SlotList(db, uid, now, false); }
}  // namespace

KindReply Handle_MainMenuSlot(KindContext& ctx) {
  using CT = REQ_MainMenuSlot_CallType;
  auto req = ReadRecord<REQ_MainMenuSlot>(ctx);
  auto account = Resolve(ctx.db, req.DeviceID, req.UniqueID);
  if (!account) return Answer(RC::NotFindUser);
  Db& db = ctx.db;
  auto args = StringArgs(req.JSON);
  // Opened slots already reported are gone; the positions are those of the list the client holds.
  std::vector<Slot> slots;
  // Positions from the client count these slots only, and the limit of five is tested against the
  // same list.
  for (const auto& s : Slots(db, account->id))
    if (s.state == 1 || s.state == 2) slots.push_back(s);
  RC code = RC::Success;

  auto slotAt = [&]() -> Slot* {
    if (args.empty()) return nullptr;
    // The first argument is the position from 0. Text that is no number, a negative position and
    // one past the end all give no slot.
    auto i = eng::text::ParseInt64(args[0]);
    return i && *i >= 0 && static_cast<size_t>(*i) < slots.size() ? &slots[static_cast<size_t>(*i)] : nullptr;
  };
  // Changes the table only; the copies in `slots` keep their old state. The reply reads the table
  // again and so shows the new one.
  auto setState = [&](const Slot& s, int state, int64_t start) {
    db.prepare("UPDATE slots SET state = ?, start_ticks = ? WHERE id = ?")
        .bind(1, state)
        .bind(2, start)
        .bind(3, s.id)
        .run();
  };

  switch (req.CallType) {
    case CT::Register_Chest: {
      // Needs exactly two arguments, the chest and its opening seconds. Any other number leaves
      // both values empty and is refused.
      std::optional<int> seconds = args.size() == 2 ? SlotChestSeconds(db, args[0]) : std::nullopt;
      auto sent = args.size() == 2 ? eng::text::ParseInt64(args[1]) : std::nullopt;
      // The client's seconds must equal the backend's own, so a client with another balance set is
      // refused instead of getting a slot whose time it would show wrongly.
      if (!seconds || !sent || *sent != *seconds) code = RC::NotFindItem;
      else if (slots.size() >= kMaxSlots) code = RC::AlreadyItem;
      else InsertSlot(db, account->id, args[0], 1, ctx.now, *seconds, 0);
      break;
    }
    case CT::Start_Time_Chest: {
      Slot* s = slotAt();
      // One slot counts at a time. A slot whose time has run does not block the next, although it
      // keeps state 2 until it is opened.
      const bool running = std::any_of(slots.begin(), slots.end(),
                                       [&](const Slot& x) { return x.state == 2 && RemainTicks(x, ctx.now) > 0; });
      if (!s) code = RC::NotFindItem;
      else if (running || s->state != 1) code = RC::AlreadyItem;
      else setState(*s, 2, ctx.now);
      break;
    }
    case CT::Open_Time_Chest: {
      // Opens without jewels, so the slot must have been started and its time must have run out by
      // the backend's clock.
      Slot* s = slotAt();
      if (!s) code = RC::NotFindItem;
      else if (s->state != 2 || RemainTicks(*s, ctx.now) > 0) code = RC::AlreadyItem;
      else setState(*s, 5, s->startTicks);
      break;
    }
    case CT::Open_Jewel_Cheat: {
      Slot* s = slotAt();
      if (!s) {
        code = RC::NotFindItem;
      } else {
        // Worked out here from the slot's present state, not taken from the request, so the price
        // falls as the time runs down.
        const int cost = SlotPrice(*s, ctx.now);
        const int jewels = Jewels(db, account->id);
        // Too few jewels change nothing; a balance that equals the cost is enough and ends at 0.
        if (jewels < cost) {
          code = RC::Pass;
        } else {
          SetJewels(db, account->id, jewels - cost);
          RecordGrant(ctx, account->id);
          setState(*s, 5, s->startTicks);
        }
      }
      break;
    }
  }
  // Balance and list are sent with a refusal as well, so a client that was out of step sees how
  // things really stand.
  RES_MainMenuSlot res;
  res.Jewel = Jewels(db, account->id);
  res.CallType = req.CallType;
  // Built after the change above, so a slot opened by this request is listed once as opened and
  // then removed.
  res.JSON = SlotList(db, account->id, ctx.now, true);
  // The account holds slots from now on (its logins list them); a refusal changes nothing.
  if (code == RC::Success) SetCategory(db, account->id, REQ_UserDatas_DataType::MainMenuSlot, "{}");
  return Answer(code, Write(res));
}

}  // namespace localbackend

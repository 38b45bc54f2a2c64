// The chest-slot rules of the `grumbleball-backend` process, over HTTP on a loopback port, with a
// balance set whose Bronze chest (Chest_1007) opens in 0 minutes: every request is checked in its
// reply and in the database file the process keeps.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "DataSets.h"
#include "engine/json/Record.h"
#include "platform/http/HttpClient.h"
#include "protocol/DefineType.h"
#include "protocol/NetworkData.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using RC = DefineType::ResponseCode;
using P = DefineType::Protocol;
using CT = REQ_MainMenuSlot_CallType;

// The code starts as Fail, so a call that never got an answer cannot pass for a Success. The body
// is kept as received so that two replies can be compared byte for byte.
struct Reply {
  RC code = RC::Fail;
  std::string json;
  std::string body;  // the enciphered reply as it came
};

// The backend runs on a changed balance set and a database of its own. Requests go through Call,
// while Rows, Goods and StartTicks read the database file directly, so a reply that claims more
// than was stored is noticed. A test must put its account's id in `a` before it uses Slot without
// a uid.
class SlotsProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    auto balance = eng::json::parse(localbackend::LoadDataSet("balance", ""));
    // The changed set gets a version one above the set it was made from, so the two do not share a
    // number.
    balance["BalanceDataVersion"] = balance["BalanceDataVersion"].get<int>() + 1;
    for (auto& row : balance["BalanceDataList"])
      if (row["KeyData"] == "Chest_1007") {
        // ValueData is JSON kept as text inside the row. It has to be parsed, changed and written
        // back as text, or the row would no longer have its usual form.
        auto v = eng::json::parse(row["ValueData"].get<std::string>());
        v["chestBase"][3] = "0";
        row["ValueData"] = v.dump();
      }
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the process is told to read it.
    std::ofstream(tmp.str() + "/balance.json") << balance.dump();
    db = tmp.str() + "/backend.db";
    backend = std::make_unique<gameproc::BackendProcess>(
        db, std::vector<std::string>{"--balance", tmp.str() + "/balance.json"});
    ASSERT_GT(backend->port(), 0);
  }

  // Sends any request record: the record becomes JSON text inside the root, the root is enciphered
  // and posted, and the reply is deciphered the same way back. Enums are written as numbers on
  // both levels. It blocks until the call is done.
  template <class REQ>
  Reply Call(P kind, const REQ& record, const std::string& identity = "") {
    Protocol_Request_Root root{kind, eng::json::write(record, eng::json::EnumStyle::Number)};
    plat::HttpHeaders headers{{"Content-Type", "application/json;charset=UTF-8"}};
    // The identity marks a request as a resend: sent again with the same value, it gets the
    // earlier answer. Without one, no header is sent.
    if (!identity.empty()) headers.emplace_back("X-Grumble-Request", identity);
    auto call = http->post("http://127.0.0.1:" + std::to_string(backend->port()) + "/Tovix_Protocol.aspx",
                           Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number)),
                           headers, 10);
    while (!call->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Reply r;
    // A transport failure returns the untouched Reply: code Fail with empty texts.
    if (!call->succeeded()) return r;
    r.body = call->text();
    auto reply = eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(r.body));
    r.code = reply.rCode;
    r.json = reply.JSONProtocol;
    return r;
  }
  // The user id is taken from the login reply, so making an account takes two requests.
  int Account(const std::string& device) {
    Tovix::REQ_Create c;
    c.DeviceID = device;
    c.Type = "Guest";
    EXPECT_EQ(Call(P::Create_v1, c).code, RC::Success);
    return Login(device).UserInfoData.UniqueID;
  }
  Tovix::RES_Login Login(const std::string& device) {
    Tovix::REQ_Login l;
    l.DeviceID = device;
    l.Type = "Guest";
    return eng::json::read<Tovix::RES_Login>(Call(P::Login_v4, l).json);
  }
  // The json argument is an array of texts, such as a chest and its seconds or a zero-based slot
  // index. A negative uid stands for the fixture's account `a`; passing another one lets a test
  // pair a device with a foreign id.
  Reply Slot(CT type, const std::string& json, const std::string& identity = "", const std::string& device = "dev-A",
             int uid = -1) {
    REQ_MainMenuSlot r;
    r.AppID = 47;
    r.DeviceID = device;
    r.Platform = "Android";
    r.UniqueID = uid < 0 ? a : uid;
    r.CallType = type;
    r.JSON = json;
    return Call(P::MainMenuSlot_v4, r, identity);
  }
  // The account's slots in the database file: "chest:state ...".
  std::string Rows(int uid) {
    std::string out;
    // Ordering by id gives the rows in slot order. The first six characters, "Chest_", are cut
    // off, so Chest_1007 in state 1 reads "1007:1".
    Query("SELECT chest_id, state FROM slots WHERE unique_id = " + std::to_string(uid) + " ORDER BY id",
          [&](sqlite3_stmt* st) {
            if (!out.empty()) out += " ";
            out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).substr(6) + ":" +
                   std::to_string(sqlite3_column_int(st, 1));
          });
    return out;
  }
  std::string Goods(int uid) {
    std::string out;
    Query("SELECT data FROM user_data WHERE category = 'Goods' AND unique_id = " + std::to_string(uid),
          [&](sqlite3_stmt* st) { out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0)); });
    return out;
  }
  // Looks only at rows in state 2, a running timer, and gives -1 when the chest has none.
  int64_t StartTicks(int uid, const std::string& chest) {
    int64_t out = -1;
    Query("SELECT start_ticks FROM slots WHERE state = 2 AND unique_id = " + std::to_string(uid) + " AND chest_id = '" +
              chest + "'",
          [&](sqlite3_stmt* st) { out = sqlite3_column_int64(st, 0); });
    return out;
  }
  // Results go through a callback because gtest's ASSERT macros need a function that returns void.
  // If one fails, the caller returns its starting value, such as an empty text or -1.
  template <class F>
  void Query(const std::string& sql, F row) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The backend may be writing to the same file, so a locked database is retried for up to two
    // seconds instead of failing at once.
    sqlite3_busy_timeout(h, 2000);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(st) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    sqlite3_close(h);
  }
  // Uses the same "1007:1" form as Rows, so the reply and the database can be held against the
  // same expected text.
  static std::string States(const Reply& r) {
    std::string out;
    const auto list = eng::json::parse(eng::json::read<RES_MainMenuSlot>(r.json).JSON);
    for (const auto& s : list["ItemList"]) {
      if (!out.empty()) out += " ";
      out += s["ID"].get<std::string>().substr(6) + ":" + std::to_string(s["State"].get<int>());
    }
    return out;
  }
  static int Jewel(const Reply& r) { return eng::json::read<RES_MainMenuSlot>(r.json).Jewel; }

  TempDir tmp;
  std::string db;
  std::unique_ptr<gameproc::BackendProcess> backend;
  std::unique_ptr<plat::HttpClient> http = plat::makeCurlHttpClient();
  int a = 0;
};

TEST_F(SlotsProcess, RegisterStartOpenRefuseAndReplayInReplyAndDatabase) {
  a = Account("dev-A");
  REQ_UserDatas goods;
  goods.AppID = 47;
  goods.DeviceID = "dev-A";
  goods.UniqueID = a;
  // Goods holds two texts, coins and then jewels. The 40 jewels are chosen to cover one opening at
  // 36 and not a second.
  goods.jsonDatas = std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Goods, "[\"0\",\"40\"]"}};
  ASSERT_EQ(Call(P::UserDatas_V2, goods).code, RC::Success);

  // Register, start and open by time a chest of 0 minutes.
  Reply r = Slot(CT::Register_Chest, "[\"Chest_1007\",\"0\"]");
  EXPECT_EQ(r.code, RC::Success);
  EXPECT_EQ(States(r), "1007:1");
  EXPECT_EQ(Rows(a), "1007:1");
  // State 1 is a registered chest, 2 a running timer and 5 an opened chest.
  r = Slot(CT::Start_Time_Chest, "[\"0\"]");
  EXPECT_EQ(States(r), "1007:2");
  EXPECT_EQ(Rows(a), "1007:2");
  r = Slot(CT::Open_Time_Chest, "[\"0\"]");
  EXPECT_EQ(r.code, RC::Success);
  EXPECT_EQ(States(r), "1007:5") << "listed in the reply that opens it";
  EXPECT_EQ(Rows(a), "") << "then dropped";

  // Five slots; the sixth is refused and stored nowhere.
  EXPECT_EQ(Slot(CT::Register_Chest, "[\"Chest_1004\",\"21600\"]").code, RC::Success);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Slot(CT::Register_Chest, "[\"Chest_1007\",\"0\"]").code, RC::Success);
  r = Slot(CT::Register_Chest, "[\"Chest_1007\",\"0\"]");
  // The refusal still carries the current slot list, so the caller can see what is stored.
  EXPECT_EQ(r.code, RC::AlreadyItem);
  EXPECT_EQ(States(r), "1004:1 1007:1 1007:1 1007:1 1007:1");
  EXPECT_EQ(Rows(a), "1004:1 1007:1 1007:1 1007:1 1007:1");

  // Another account's ids: not this device's account.
  const int b = Account("dev-B");
  // Both mixed pairs are tried, B's device with A's id and the reverse, since each device and each
  // id is valid on its own.
  EXPECT_EQ(Slot(CT::Open_Jewel_Cheat, "[\"0\"]", "", "dev-B", a).code, RC::NotFindUser);
  EXPECT_EQ(Slot(CT::Open_Jewel_Cheat, "[\"0\"]", "", "dev-A", b).code, RC::NotFindUser);
  EXPECT_EQ(Rows(a), "1004:1 1007:1 1007:1 1007:1 1007:1");
  EXPECT_EQ(Rows(b), "");

  // Opened for jewels (6 hours: 36), the reply lost and the request sent again: the same answer,
  // one charge, and the next slot stays.
  const Reply first = Slot(CT::Open_Jewel_Cheat, "[\"0\"]", "slotsqueue-1/0/7");
  EXPECT_EQ(first.code, RC::Success);
  // 40 - 36 = 4 jewels are left.
  EXPECT_EQ(Jewel(first), 4);
  EXPECT_EQ(States(first), "1004:5 1007:1 1007:1 1007:1 1007:1");
  // If this ran as a new request, index 0 would now mean the next chest and a second slot would
  // vanish. Comparing the enciphered bodies shows that the whole answer is the stored one.
  const Reply again = Slot(CT::Open_Jewel_Cheat, "[\"0\"]", "slotsqueue-1/0/7");
  EXPECT_EQ(again.body, first.body);
  EXPECT_EQ(Rows(a), "1007:1 1007:1 1007:1 1007:1");
  EXPECT_EQ(Goods(a), "[\"0\",\"4\"]");
  // The next request of the queue for the (new) first slot costs its own price: 0 for 0 minutes.
  r = Slot(CT::Open_Jewel_Cheat, "[\"0\"]", "slotsqueue-1/0/8");
  EXPECT_EQ(Jewel(r), 4);
  EXPECT_EQ(Rows(a), "1007:1 1007:1 1007:1");
  // Too few jewels for a 6-hour chest: Pass, nothing taken, nothing opened.
  EXPECT_EQ(Slot(CT::Register_Chest, "[\"Chest_1004\",\"21600\"]").code, RC::Success);
  // The chests at 0 to 2 are the short ones, so the new chest sits at index 3. It costs 36 and
  // only 4 jewels are left.
  r = Slot(CT::Open_Jewel_Cheat, "[\"3\"]");
  EXPECT_EQ(r.code, RC::Pass);
  EXPECT_EQ(Rows(a), "1007:1 1007:1 1007:1 1004:1");
  EXPECT_EQ(Goods(a), "[\"0\",\"4\"]");
  // No such slot.
  EXPECT_EQ(Slot(CT::Start_Time_Chest, "[\"4\"]").code, RC::NotFindItem);

  // A login after a start lists the timer as it runs; it restarts nothing.
  EXPECT_EQ(Slot(CT::Start_Time_Chest, "[\"3\"]").code, RC::Success);
  const int64_t start = StartTicks(a, "Chest_1004");
  ASSERT_GT(start, 0);
  // RemainSecond is in whole seconds, so more than one second must pass before it is sure to be
  // below 21600.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  std::string listed;
  for (const auto& c : Login("dev-A").UserDatasJSON)
    if (c.key == REQ_UserDatas_DataType::MainMenuSlot) listed = c.dataJSON;
  const auto list = eng::json::parse(listed);
  // Fatal on purpose: the checks below index the fourth entry.
  ASSERT_EQ(list["ItemList"].size(), 4u) << listed;
  EXPECT_EQ(list["ItemList"][3]["State"], 2);
  // The upper bound shows that the timer has moved on since the start; the lower one leaves a slow
  // run well over a minute.
  EXPECT_LT(list["ItemList"][3]["RemainSecond"].get<int>(), 21600);
  EXPECT_GT(list["ItemList"][3]["RemainSecond"].get<int>(), 21500);
  EXPECT_EQ(StartTicks(a, "Chest_1004"), start);
}

}  // namespace

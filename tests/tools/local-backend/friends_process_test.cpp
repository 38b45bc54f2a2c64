// The backend's friend rules against the running backend process, seeded from its command line:
// every refusal code of a request, a request per pair, the limit from the balance set, the
// answers to accept and decline, and what stays in the database across a restart.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/Record.h"
#include "protocol/NetworkData.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"
#include "support/BackendDb.h"
#include "support/BackendPost.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

using P = DefineType::Protocol;
using RC = DefineType::ResponseCode;
using CT = Tovix::REQ_Friend_CallType;

namespace {

using backendpost::Post;

using backenddb::Count;

// Checks the friend rules by sending requests to a real backend process and counting rows in its
// database. Start seeds four accounts, one friendship and one open request from the command line,
// and Claim must then run for a device before Friend can act for it. Friend returns the response
// code with the unwrapped reply, which stays default-built when the backend sent no content, so
// the code is what tells a refusal. Friendships counts two rows per friendship, one for each side,
// while Requests counts one row per pair. The folder is declared first so that it outlives the
// process object using it.
class BackendFriends : public ::testing::Test {
 protected:
  void Start() {
    // Ends the running process before another is started on the same database; this is what makes
    // a second Start a restart.
    backend.reset();
    backend = std::make_unique<gameproc::BackendProcess>(
        db, std::vector<std::string>{"--account", "d-ann=Ann", "--account", "d-ben=Ben", "--account", "d-cyd=Cyd",
                                     "--account", "d-dan=Dan", "--friends", "Ann,Ben", "--request", "Dan>Ann"});
    ASSERT_GT(backend->port(), 0);
  }
  // The game with this device identifier creates its account: it takes the seeded one.
  void Claim(const std::string& device) {
    Tovix::REQ_Create c;
    c.DeviceID = "dev-" + device;
    c.RealDeviceID = device;
    c.Type = "Guest";
    c.Platform = "Android";
    ASSERT_EQ(Post(backend->port(), P::Create_v1, c).rCode, RC::Success);
  }
  std::pair<RC, Tovix::RES_Friend> Friend(const std::string& device, CT type, const std::string& json) {
    Tovix::REQ_Friend r;
    r.DeviceID = "dev-" + device;
    r.Platform = "Android";
    r.CallType = type;
    r.JSON = json;
    auto reply = Post(backend->port(), P::Friend_v2, r);
    Tovix::RES_Friend res;
    if (!reply.JSONProtocol.empty()) res = eng::json::read<Tovix::RES_Friend>(reply.JSONProtocol);
    return {reply.rCode, res};
  }
  int Friendships() { return Count(db, "SELECT count(*) FROM friends"); }
  int Requests() { return Count(db, "SELECT count(*) FROM friend_requests"); }

  TempDir dir;
  std::string db = dir.str() + "/backend.db";
  std::unique_ptr<gameproc::BackendProcess> backend;
};

TEST_F(BackendFriends, RequestsAcceptsAndRemovalsFollowTheRulesAndSurviveARestart) {
  Start();
  for (const char* d : {"d-ann", "d-ben", "d-cyd", "d-dan"}) Claim(d);
  EXPECT_EQ(Friendships(), 2);  // Ann-Ben, both sides
  EXPECT_EQ(Requests(), 1);

  struct Case {
    const char* what;
    std::string device;
    CT type;
    std::string json;
    RC code;
  };
  // The order matters, as the cases share one backend: the repeated and the reversed request need
  // the one before them. Names go in a JSON list, whereas accept and decline take a bare user id.
  const Case cases[] = {
      {"oneself", "d-ann", CT::AddRequest, R"(["Ann"])", RC::Pass},
      {"an unknown name", "d-ann", CT::AddRequest, R"(["Nobody"])", RC::NotFindUser},
      {"a friend", "d-ann", CT::AddRequest, R"(["Ben"])", RC::AlreadyUser},
      {"befriending unasked", "d-ann", CT::Add, R"(["Cyd"])", RC::Pass},
      {"a request", "d-ann", CT::AddRequest, R"(["Cyd"])", RC::Success},
      {"the same request again", "d-ann", CT::AddRequest, R"(["Cyd"])", RC::Success},
      {"the other way round", "d-cyd", CT::AddRequest, R"(["Ann"])", RC::Success},
      {"accepting what nobody asked", "d-ben", CT::OKRequest, "4", RC::NotFindUser},
      {"declining what nobody asked", "d-ann", CT::DeclineRequest, "3", RC::NotFindUser},
  };
  for (const Case& c : cases) EXPECT_EQ(Friend(c.device, c.type, c.json).first, c.code) << c.what;
  // Dan's seeded request and the one between Ann and Cyd: repeating or reversing a request
  // succeeds but adds no row.
  EXPECT_EQ(Requests(), 2) << "one request per pair";
  EXPECT_EQ(Friendships(), 2);

  // Cyd sees Ann's request with her summary; accepting answers with the requests left.
  auto [code, list] = Friend("d-cyd", CT::GetInfo_AddRequest, "");
  ASSERT_EQ(code, RC::Success);
  auto pending = eng::json::read<std::vector<Tovix::RES_Friend_RequestData>>(list.JSON);
  ASSERT_EQ(pending.size(), 1u);
  // Ann is still the one who asked, although Cyd's request the other way was answered with
  // Success.
  EXPECT_EQ(pending[0].NickName, "Ann");
  auto accepted = Friend("d-cyd", CT::OKRequest, pending[0].FriendUserID);
  EXPECT_EQ(accepted.first, RC::Success);
  EXPECT_EQ(accepted.second.CallType, CT::OKRequest);
  // Cyd had this one request, so the list that comes back is empty.
  EXPECT_EQ(accepted.second.JSON, "[]");
  // Two rows for Ann and Ben plus two for Ann and Cyd.
  EXPECT_EQ(Friendships(), 4);
  // Ann declines Dan.
  auto dan = eng::json::read<std::vector<Tovix::RES_Friend_RequestData>>(
      Friend("d-ann", CT::GetInfo_AddRequest, "").second.JSON);
  ASSERT_EQ(dan.size(), 1u);
  EXPECT_EQ(Friend("d-ann", CT::DeclineRequest, dan[0].FriendUserID).first, RC::Success);
  // One request went with Cyd's accept, the other with Ann's decline.
  EXPECT_EQ(Requests(), 0);

  // After a restart: the friendships are there; removing one removes both sides.
  Start();
  auto friends = eng::json::read<std::vector<Tovix::RES_Friend_Note>>(Friend("d-ann", CT::GetInfo, "").second.JSON);
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[0].NickName, "Ben");
  EXPECT_EQ(friends[1].NickName, "Cyd");
  EXPECT_NE(friends[0].InventoryJSON.find("\"Datas\""), std::string::npos);
  EXPECT_EQ(Friend("d-ann", CT::Delete, R"(["Ben"])").first, RC::Success);
  // Ann asked for the removal, and both of the rows she shared with Ben went; the two with Cyd
  // remain.
  EXPECT_EQ(Friendships(), 2);
  EXPECT_EQ(Friend("d-ben", CT::GetInfo, "").second.JSON, "[]");
}

// Runs the backend once to get a database with accounts and a stored balance set, then again with
// a changed set. The database is only read in between: the new limit reaches the backend through
// the file given as --balance.
TEST_F(BackendFriends, AFullListEitherSideRefusesRequestsAndAccepts) {
  // The limit is the balance set's FriendMaxUser; a set with 1 makes Ann's list full.
  TempDir sets;
  Start();
  // Stops the process, so the test reads the database on its own.
  backend.reset();
  // Rewrite the stored balance set's FriendMaxUser to 1 and start again with it.
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT value FROM server_state WHERE key = 'BalanceData'", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The column's text belongs to the statement and ends with sqlite3_finalize, so it is parsed
  // first.
  auto balance = eng::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(h);
  // Values in the set are texts, hence "1" and not the number.
  for (auto& row : balance["BalanceDataList"])
    if (row["KeyData"] == "FriendMaxUser") row["ValueData"] = "1";
  const std::string file = sets.str() + "/balance.json";
  {
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    const std::string text = balance.dump();
    std::fwrite(text.data(), 1, text.size(), f);
    // Closing flushes the text, which must be complete before the backend is given the file.
    std::fclose(f);
  }
  // Start is not used, because its arguments name no balance file. The accounts and the friendship
  // of Ann and Ben come from the first run, and Dan's request, given both times, is still one row.
  backend = std::make_unique<gameproc::BackendProcess>(
      db, std::vector<std::string>{"--balance", file, "--request", "Dan>Ann"});
  ASSERT_GT(backend->port(), 0);
  // Nobody was claimed in the first run, so it is done here.
  for (const char* d : {"d-ann", "d-ben", "d-cyd", "d-dan"}) Claim(d);
  EXPECT_EQ(Friend("d-ann", CT::AddRequest, R"(["Cyd"])").first, RC::OverAddCount) << "Ann's list is full";
  // Cyd has no friends herself, so it is the list of the player asked that refuses.
  EXPECT_EQ(Friend("d-cyd", CT::AddRequest, R"(["Ben"])").first, RC::OverAddCount) << "Ben's list is full";
  auto dan = eng::json::read<std::vector<Tovix::RES_Friend_RequestData>>(
      Friend("d-ann", CT::GetInfo_AddRequest, "").second.JSON);
  ASSERT_EQ(dan.size(), 1u);
  // Ann has one friend, Ben, and the limit is 1, so accepting Dan would make two.
  auto refused = Friend("d-ann", CT::OKRequest, dan[0].FriendUserID);
  EXPECT_EQ(refused.first, RC::OverAddCount);
  EXPECT_EQ(Requests(), 1) << "the refused accept leaves the request";
  EXPECT_EQ(Friendships(), 2);
}

}  // namespace

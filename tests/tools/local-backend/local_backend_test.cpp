// The local backend's protocol page and simple rules, called in process without HTTP.
#include <gtest/gtest.h>

#include <fstream>

#include "DataSets.h"
#include "LocalBackend.h"
#include "ReplyStore.h"
#include "engine/core/Settings.h"
#include "engine/core/SignedToken.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"
#include "support/BackendRig.h"
#include "support/PurchaseTokens.h"

using RC = DefineType::ResponseCode;
using P = DefineType::Protocol;
using localbackend::LocalBackend;

namespace {

// Holds the decoded outcome of one Call. The code stays Fail and json stays empty unless the HTTP
// status is 200, so a refused request and a real Fail reply differ only in status.
struct Answer {
  int status = 0;
  RC code = RC::Fail;
  std::string json;
};

// Runs a LocalBackend in process on a database file in the test's own folder. GoogleTest builds a
// new fixture for each test, so accounts, kept replies and the clock never carry over between
// tests, while within one test the file outlives each backend that Open creates.
class LocalBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  // Doubles as a server restart: what was held only in the old object's memory is gone, and what
  // the new one knows must come from db.sqlite. Tests call it midway to prove that something was
  // stored.
  void Open() {
    // Destroys the old backend before the new one is built. Assigning to the pointer alone would
    // build the new one first, and both would have the same database file open for a moment.
    backend.reset();
    localbackend::BackendConfig c;
    c.dbPath = (folder.path() / "db.sqlite").string();
    c.errorLogPassword = "pw-of-twenty-chars!!";
    // The lambda reads the member at every call, so a test moves the server's time just by
    // changing now. It captures this, so the backend must not outlive the fixture.
    c.clock = [this] { return now; };
    backend = std::make_unique<LocalBackend>(c);
  }
  // Sends one record the way a client does, but without a request identity, so the backend keeps
  // no reply for it. Tests that need an identity build the root themselves and call HandleProtocol
  // with a second argument.
  template <class REQ>
  Answer Call(P kind, const REQ& record, eng::json::EnumStyle style = eng::json::EnumStyle::Number) {
    // The record is written to JSON first and then travels as a string inside the root's JSON, so
    // it is encoded twice. Both layers use the same enum style.
    Protocol_Request_Root root{kind, eng::json::write(record, style)};
    auto http = backend->HandleProtocol(Tovix::ProtocolUtil::EncryptString(eng::json::write(root, style)));
    Answer a{http.status};
    // Only a 200 body is deciphered and parsed here; for other statuses the caller gets just the
    // number.
    if (http.status == 200) {
      auto reply = eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(http.body));
      a.code = reply.rCode;
      a.json = reply.JSONProtocol;
    }
    return a;
  }
  // Fills the fields that the request records share and returns the copy, so a record can be built
  // in one expression. A uid of 0 means the test names the account by its device alone.
  template <class R>
  R Common(R r, const std::string& device = "dev-A", int uid = 0) {
    r.AppID = 47;
    r.DeviceID = device;
    r.Platform = "Android";
    r.UniqueID = uid;
    return r;
  }
  // Makes a guest account for the device and returns the user id that the login reports. It uses
  // EXPECT rather than ASSERT because GoogleTest's ASSERT macros return without a value and do not
  // compile in a function that returns int.
  int CreateAndLogin(const std::string& device) {
    Tovix::REQ_Create c;
    c.DeviceID = device;
    c.Type = "Guest";
    EXPECT_EQ(Call(P::Create_v1, c).code, RC::Success);
    Tovix::REQ_Login l;
    l.DeviceID = device;
    l.Type = "Guest";
    auto a = Call(P::Login_v4, l);
    EXPECT_EQ(a.code, RC::Success);
    return eng::json::read<Tovix::RES_Login>(a.json).UserInfoData.UniqueID;
  }

  // Declared before backend on purpose: members are destroyed in reverse order, so the backend
  // closes its database before the folder object goes away.
  backendtest::DataFolder folder;
  std::unique_ptr<LocalBackend> backend;
  // Counted in ticks, the unit of localbackend::kTicksPerSecond. Time stands still until a test
  // changes this value, so requests in a row share the same instant.
  int64_t now = 638400000000000000LL;  // 2024-01-01
};

// Each case is turned away at the HTTP level with kRefusedStatus instead of a reply with a Fail
// code. The difference matters to a sender: a Fail may succeed when sent again, these requests
// cannot.
TEST_F(LocalBackendTest, RequestsThatCanNeverBeAcceptedAreRefusedNotFailed) {
  const int refused = localbackend::kRefusedStatus;
  auto enciphered = [](const std::string& plain) { return Tovix::ProtocolUtil::EncryptString(plain); };
  EXPECT_EQ(backend->HandleProtocol("not base64!").status, refused);
  // From here on the cipher layer is in order and the content is wrong: an array instead of an
  // object, then a root without a kind, then a kind name that does not exist.
  EXPECT_EQ(backend->HandleProtocol(enciphered("[1,2]")).status, refused);
  EXPECT_EQ(backend->HandleProtocol(enciphered("{\"JSONProtocol\":\"{}\"}")).status, refused);
  EXPECT_EQ(backend->HandleProtocol(enciphered("{\"ProtocolType\":\"Nope\"}")).status, refused);
  // A kind no handler answers, and a record that does not fit its kind.
  EXPECT_EQ(Call(P::UpdateSkill_v1, REQ_FreeBox{}).status, refused);
  EXPECT_EQ(backend->HandleProtocol(enciphered("{\"ProtocolType\":99,\"JSONProtocol\":\"{}\"}")).status, refused);
  // The root is well formed and its kind has a handler, but the inner record holds text where
  // UniqueID needs a number. The refusal must therefore come from reading the record itself.
  Protocol_Request_Root bad{P::FreeBox_v4, "{\"UniqueID\":\"text\"}"};
  auto a =
      backend->HandleProtocol(enciphered(eng::json::write(bad, eng::json::EnumStyle::Number)), "queue-token-1/0/3");
  EXPECT_EQ(a.status, refused);
  // The last request carried a valid identity, so a count of zero shows that a refusal is not
  // stored for replay.
  EXPECT_EQ(backend->KeptReplyCount(), 0u);
}

// Follows one jewel balance through repeated, changed and refused sends. Each new receipt for
// item_002 adds 550, so the balance tells how many requests were really applied.
TEST_F(LocalBackendTest, ARequestSentAgainGetsItsFirstReplyAndChangesNothing) {
  int uid = CreateAndLogin("dev-A");
  REQ_BuyJewel buy = Common(REQ_BuyJewel{}, "dev-A", uid);
  buy.Package = eng::Settings::instance().get("app.package_name");
  buy.ProductID = "item_002";
  buy.Token = PurchaseToken("GPA.1", "item_002");
  // Sends a purchase under a given identity, written as queue token, a number and a slot. It
  // returns the body still enciphered, so that two replies can be compared byte for byte.
  auto send = [&](const std::string& id, const REQ_BuyJewel& r) {
    Protocol_Request_Root root{P::BuyJewel_v2, eng::json::write(r, eng::json::EnumStyle::Number)};
    auto http = backend->HandleProtocol(
        Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number)), id);
    EXPECT_EQ(http.status, 200);
    return http.body;
  };
  auto read = [](const std::string& body) {
    return eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(body));
  };
  const std::string first = send("queue-token-1/0/5", buy);
  EXPECT_EQ(read(first).rCode, RC::Success);
  EXPECT_EQ(eng::json::read<RES_BuyJewel>(read(first).JSONProtocol).Jewel, 550);
  // The reply was lost: the same request again gets the same bytes; the grant stays one.
  EXPECT_EQ(send("queue-token-1/0/5", buy), first);
  // Equal bytes alone could also come from handling the request twice with the same result. The
  // counter proves that the second answer was the kept one.
  EXPECT_EQ(backend->ReplayCount(), 1);
  // Another request with the same receipt, or another queue, is a new request: one grant per
  // receipt, the balance as it stands.
  for (const char* id : {"queue-token-1/0/6", "queue-token-2/0/5"}) {
    auto again = read(send(id, buy));
    EXPECT_EQ(again.rCode, RC::Success);
    EXPECT_EQ(eng::json::read<RES_BuyJewel>(again.JSONProtocol).Jewel, 550);
  }
  // The same identity with another envelope is never answered with the kept reply.
  buy.Token = PurchaseToken("GPA.2", "item_002");
  // Slot 6 was already used in the loop above with receipt GPA.1. The new receipt changes the
  // envelope, so the request is handled afresh and the balance goes from 550 to 1100.
  auto other = read(send("queue-token-1/0/6", buy));
  EXPECT_EQ(other.rCode, RC::Success);
  EXPECT_EQ(eng::json::read<RES_BuyJewel>(other.JSONProtocol).Jewel, 1100);
  // A malformed identity is no identity: the request is handled, nothing is kept for it.
  size_t kept = backend->KeptReplyCount();
  buy.Token = PurchaseToken("GPA.3", "item_002");
  // The space in the queue token makes the identity malformed. The purchase is still granted,
  // which takes the balance to 1650 and matters for the total checked further down.
  EXPECT_EQ(read(send("bad token/0/1", buy)).rCode, RC::Success);
  EXPECT_EQ(backend->KeptReplyCount(), kept);

  // A Fail reply is not kept: the request was not applied and will be, once.
  backend->FailNext(1);
  buy.Token = PurchaseToken("GPA.4", "item_002");
  EXPECT_EQ(read(send("queue-token-1/0/7", buy)).rCode, RC::Fail);
  auto retried = read(send("queue-token-1/0/7", buy));
  EXPECT_EQ(retried.rCode, RC::Success);
  // 1650 plus one grant for GPA.4. A grant during the Fail, or a kept Fail reply, would show here
  // as another balance or as another code.
  EXPECT_EQ(eng::json::read<RES_BuyJewel>(retried.JSONProtocol).Jewel, 2200);
  EXPECT_EQ(read(send("queue-token-1/0/7", buy)).rCode, RC::Success);

  // Kept replies survive a restart of the server, and a queue keeps only its newest.
  Open();
  EXPECT_EQ(read(send("queue-token-1/0/7", buy)).rCode, RC::Success);
  REQ_FreeBox box = Common(REQ_FreeBox{}, "dev-A", uid);
  // Sends ten requests more than one queue may keep, in rising slots, so the older replies of
  // queue-token-1, those of slots 5 to 7 included, have to make room.
  for (int slot = 8; slot < 8 + localbackend::ReplyStore::kKeptPerQueue + 10; ++slot) {
    Protocol_Request_Root root{P::FreeBox_v4, eng::json::write(box, eng::json::EnumStyle::Number)};
    backend->HandleProtocol(Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number)),
                            "queue-token-1/0/" + std::to_string(slot));
  }
  // queue-token-2 still has its single reply, which shows that the limit counts for each queue and
  // that a busy queue does not push out the replies of another.
  EXPECT_EQ(backend->KeptReplyCount(), size_t(localbackend::ReplyStore::kKeptPerQueue) + 1);  // and queue-token-2's
}

// Checks account creation, stored categories and versioned data sets, with a restart in between so
// that the later answers have to come from the database.
TEST_F(LocalBackendTest, AccountsLoginAndUserDataSurviveARestartOfTheServer) {
  Tovix::REQ_Login login;
  login.DeviceID = "dev-A";
  // Logging in does not create an account: before Create_v1 the device is unknown.
  EXPECT_EQ(Call(P::Login_v4, login).code, RC::NotFindUser);
  int uid = CreateAndLogin("dev-A");
  ASSERT_GT(uid, 0);
  Tovix::REQ_Create again;
  again.DeviceID = "dev-A";
  EXPECT_EQ(Call(P::Create_v1, again).code, RC::AlreadyUser);

  // Categories arrive with their names (the user-data writer) and come back with login.
  REQ_UserDatas ud;
  ud.DeviceID = "dev-A";
  ud.UniqueID = uid;
  ud.jsonDatas = std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Goods, "[\"10.5\",\"3\"]"},
                                             {REQ_UserDatas_DataType::UserExp, "[\"1\"]"}};
  // Sent with enum names, while most calls here send numbers. The backend has to read both styles,
  // and the update below uses numbers.
  EXPECT_EQ(Call(P::UserDatas_V2, ud, eng::json::EnumStyle::Name).code, RC::Success);
  // The device is known but the id is not its own. The pair must match, or one device could write
  // into the account of another; the categories checked after the restart show that the first
  // update still stands.
  ud.UniqueID = uid + 100;  // a user id this device does not own
  EXPECT_EQ(Call(P::UserDatas_V2, ud).code, RC::SessionFail);

  Open();  // the server restarts on the same database
  auto a = Call(P::Login_v4, login);
  ASSERT_EQ(a.code, RC::Success);
  auto res = eng::json::read<Tovix::RES_Login>(a.json);
  EXPECT_EQ(res.UserInfoData.UniqueID, uid);
  // Exactly the two categories that were sent come back, so the backend adds none of its own to
  // this account.
  ASSERT_EQ(res.UserDatasJSON.size(), 2u);
  EXPECT_EQ(res.UserDatasJSON[0].key, REQ_UserDatas_DataType::Goods);
  EXPECT_EQ(res.UserDatasJSON[0].dataJSON, "[\"10.5\",\"3\"]");

  // A data set is sent only when it is newer than the version the login carried.
  backend->SetServerState("BalanceData",
                          "{\"BalanceDataVersion\":9,\"BalanceDataList\":[{\"KeyData\":\"k\",\"ValueData\":\"1\"}]}");
  // The stored set has version 9. A login that carries 9 gets no set, and one that carries 8 gets
  // it.
  login.BalanceDataVersion = 9;
  EXPECT_FALSE(eng::json::read<Tovix::RES_Login>(Call(P::Login_v4, login).json).BalanceData.has_value());
  login.BalanceDataVersion = 8;
  auto sets = eng::json::read<Tovix::RES_Login>(Call(P::Login_v4, login).json);
  ASSERT_TRUE(sets.BalanceData.has_value());
  EXPECT_EQ(sets.BalanceData->BalanceDataList.at(0).KeyData, "k");
}

TEST_F(LocalBackendTest, NamesAndPurchasesFollowTheirRules) {
  int uid = CreateAndLogin("dev-A");
  CreateAndLogin("dev-B");
  // One attempt to take a name and the code it must give. The rows run in order and build on each
  // other: Ann is taken by dev-A first, and Bob works last because the refused tries left dev-B
  // without a name.
  struct Nick {
    std::string device, name;
    RC code;
  };
  // Names from outside go through bound parameters only: a quote is just a character.
  const Nick nicks[] = {{"dev-A", "Ann", RC::Success},
                        {"dev-B", "Ann", RC::AlreadyUser},
                        {"dev-B", "", RC::Pass},
                        {"dev-B", "Guest", RC::Pass},
                        {"dev-B", "a-name-far-too-long", RC::Pass},
                        {"dev-B", "'; DROP--", RC::Pass},
                        {"dev-B", "Bo'b", RC::Pass},
                        {"dev-B", "Bob", RC::Success}};
  for (const auto& n : nicks) {
    // No user id is passed, so UniqueID is 0 and the device alone decides whose name is set.
    Tovix::REQ_RegistNickName r = Common(Tovix::REQ_RegistNickName{}, n.device);
    r.NickName = n.name;
    EXPECT_EQ(Call(P::RegistNickName_v2, r).code, n.code) << n.name;
  }
  REQ_GetRank rank = Common(REQ_GetRank{}, "dev-B");
  EXPECT_FALSE(eng::json::read<RES_GetRank>(Call(P::GetRank_v2, rank).json).MyRank.has_value()) << "not ranked yet";

  REQ_BuyJewel buy = Common(REQ_BuyJewel{}, "dev-A", uid);
  buy.Package = eng::Settings::instance().get("app.package_name");
  buy.ProductID = "item_002";
  buy.Token = PurchaseToken("GPA.1", "item_002");
  auto first = Call(P::BuyJewel_v2, buy);
  EXPECT_EQ(first.code, RC::Success);
  EXPECT_EQ(eng::json::read<RES_BuyJewel>(first.json).Jewel, 550);
  // The same receipt without any request identity: here the receipt itself prevents a second
  // grant, and the reply is still Success with the balance unchanged at 550.
  auto again = Call(P::BuyJewel_v2, buy);  // one grant per receipt
  EXPECT_EQ(again.code, RC::Success);
  EXPECT_EQ(eng::json::read<RES_BuyJewel>(again.json).Jewel, 550);
  // A period item adds no jewels. The balance stays at 550 and the reply names the item in
  // JSONData instead.
  buy.ProductID = "period_item_004";
  buy.Token = PurchaseToken("GPA.2", "period_item_004");
  auto ticket = eng::json::read<RES_BuyJewel>(Call(P::BuyJewel_v2, buy).json);
  EXPECT_EQ(ticket.Jewel, 550);
  EXPECT_NE(ticket.JSONData.find("period_item_004"), std::string::npos);
  // The token is made for the same product id as the request, so the two agree and the refusal is
  // about the product, which is not on sale.
  buy.ProductID = "item_999";
  buy.Token = PurchaseToken("GPA.3", "item_999");
  EXPECT_EQ(Call(P::BuyJewel_v2, buy).code, RC::NotFindItem);
}

// The reward rules read the balance set the backend serves and its local clock (here UTC+9).
class RewardRulesTest : public LocalBackendTest {
 protected:
  // The base class opens a plain backend first; OpenWithSets then replaces it on the same database
  // file.
  void SetUp() override {
    LocalBackendTest::SetUp();
    OpenWithSets();
  }
  // Tests of this class restart the server with this method and not with Open, which would leave
  // out the time zone and the data sets. Installing the sets again must not undo what an account
  // has already claimed, and several tests depend on that.
  void OpenWithSets() {
    backend.reset();
    localbackend::BackendConfig c;
    c.dbPath = (folder.path() / "db.sqlite").string();
    c.errorLogPassword = "pw-of-twenty-chars!!";
    c.clock = [this] { return now; };
    c.utcOffset = [](int64_t) { return kZone; };
    backend = std::make_unique<LocalBackend>(c);
    localbackend::DataSetOptions sets;
    // Each gift is written as message, coins and jewels, so "Welcome:1500:0" gives 1500 coins and
    // no jewels. The gift test relies on this order.
    sets.gifts = {"Welcome:1500:0", "Jewels:0:30", "Both:200:5"};
    localbackend::InstallDataSets(*backend, sets);
  }
  // Sets UTC now so that the local clock reads day `day` of January 2024 at h:m.
  void LocalAt(int day, int h, int m = 0) {
    // The zone is subtracted because now is UTC and the backend adds the zone back. LocalAt(1, 6)
    // gives 31 December 21:00 UTC, which reads as 06:00 on 1 January locally.
    now = kJan1 + (day - 1) * localbackend::kTicksPerDay + (h * 60 + m) * 60 * localbackend::kTicksPerSecond - kZone;
  }
  // An offset in ticks, like the clock itself, and not in hours or seconds.
  static constexpr int64_t kZone = 9 * 3600 * localbackend::kTicksPerSecond;
  static constexpr int64_t kJan1 = 638396640000000000LL;  // 2024-01-01 00:00
};

// Three windows a day each pay once. Every step claims at a set local time and depends on what the
// earlier steps have already taken, so the rows cannot be reordered.
TEST_F(RewardRulesTest, LoginWindowsPayOncePerWindowAndLocalDay) {
  LocalAt(1, 6);
  CreateAndLogin("dev-A");
  const REQ_TimeLoginReward r = Common(REQ_TimeLoginReward{});
  auto claim = [&] { return eng::json::read<RES_TimeLoginReward>(Call(P::TimeLoginReward_v3, r).json).IsReward; };
  struct Step {
    int day, h, m;
    bool granted;
    const char* why;
  };
  // With UTC+9 the rows at 8:00 and 9:59 on day 1 fall on different UTC days, 23:00 on 31 December
  // and 00:59 on 1 January. The second claim is refused only if the backend counts days by the
  // local clock.
  const Step steps[] = {
      {1, 7, 0, false, "before window A (8-10)"},
      {1, 8, 0, true, "window A opens"},
      {1, 9, 59, false, "A again the same day"},
      {1, 10, 30, false, "between A and B"},
      {1, 12, 0, true, "window B"},
      {1, 19, 0, true, "window C"},
      {1, 23, 0, false, "after C"},
      {2, 8, 30, true, "A on the next local day"},
      {2, 13, 0, true, "B on the next local day"},
  };
  for (const Step& st : steps) {
    LocalAt(st.day, st.h, st.m);
    EXPECT_EQ(claim(), st.granted) << st.why;
    if (st.day == 1 && st.h == 12) OpenWithSets();  // a restart keeps what was claimed
  }
}

// Asking for the attendance list is also what collects the day, so every call to ask can change
// the account. The test walks through a full cycle and into the next one.
TEST_F(RewardRulesTest, AttendanceCollectsOneDayPerLocalDayOverTwentyEightDays) {
  LocalAt(1, 10);
  CreateAndLogin("dev-A");
  const REQ_DailyReward d = Common(REQ_DailyReward{});
  auto ask = [&] { return eng::json::read<RES_DailyReward>(Call(P::DailyReward, d).json); };
  // The list arrives as a JSON object with one entry for each day; a value of 1 marks a collected
  // day, and this counts those.
  auto collected = [](const RES_DailyReward& res) {
    int n = 0;
    const eng::json::Json days = eng::json::parse(res.rewardListDataJSON);
    for (const auto& [k, v] : days.items()) n += v.get<int>() == 1;
    return n;
  };
  auto first = ask();
  EXPECT_EQ(first.rewardType, RES_DailyReward_Type::Get);
  EXPECT_EQ(collected(first), 1) << "today is marked in the same reply";
  EXPECT_EQ(eng::json::parse(first.rewardListDataJSON).size(), 28u);
  LocalAt(1, 23, 59);
  auto again = ask();
  EXPECT_EQ(again.rewardType, RES_DailyReward_Type::AlreadyGet);
  EXPECT_EQ(collected(again), 1);
  OpenWithSets();
  // Two minutes after the previous request, and still the same UTC day: 14:59 and 15:01 on 1
  // January. Only the local midnight in between makes this a new day.
  LocalAt(2, 0, 1);
  EXPECT_EQ(collected(ask()), 2) << "a new local day, also after a restart";
  // These 26 days and the two before them fill all 28 entries.
  for (int day = 3; day <= 28; ++day) {
    LocalAt(day, 12);
    EXPECT_EQ(ask().rewardType, RES_DailyReward_Type::Get);
  }
  // A second request on day 28 collects nothing. It shows that the full list stays visible until
  // the next local day and does not reset at once.
  LocalAt(28, 13);
  EXPECT_EQ(collected(ask()), 28);
  LocalAt(29, 12);
  auto restart = ask();
  EXPECT_EQ(restart.rewardType, RES_DailyReward_Type::Get);
  EXPECT_EQ(collected(restart), 1) << "after the 28th day the cycle starts from day 1";
}

// Each request hands out one gift, in the order in which they were configured, together with a
// list of those still waiting.
TEST_F(RewardRulesTest, AGiftClaimTakesTheOldestAndListsTheRest) {
  CreateAndLogin("dev-A");
  const Tovix::REQ_Gift g = Common(Tovix::REQ_Gift{});
  auto first = Call(P::Gift_v2, g);
  ASSERT_EQ(first.code, RC::Success);
  auto one = eng::json::read<Tovix::RES_Gift>(first.json);
  EXPECT_EQ(one.Message, "Welcome");
  EXPECT_EQ(one.Coin, 1500);
  EXPECT_EQ(one.Jewel, 0);
  ASSERT_EQ(one.RestGiftData.GiftItems.size(), 2u);
  EXPECT_EQ(one.RestGiftData.GiftItems[0].Message, "Jewels");
  // The restart installs the same three gifts again. The next claim still gets "Jewels" with one
  // gift left, so the claimed "Welcome" does not come back.
  OpenWithSets();
  auto two = eng::json::read<Tovix::RES_Gift>(Call(P::Gift_v2, g).json);
  EXPECT_EQ(two.Jewel, 30);
  EXPECT_EQ(two.RestGiftData.GiftItems.size(), 1u);
  auto three = eng::json::read<Tovix::RES_Gift>(Call(P::Gift_v2, g).json);
  EXPECT_EQ(three.Coin, 200);
  EXPECT_EQ(three.Jewel, 5);
  EXPECT_TRUE(three.RestGiftData.GiftItems.empty());
  EXPECT_EQ(Call(P::Gift_v2, g).code, RC::Pass) << "no gift left";
}

// One chest is earned for each full period T, two after 2T. A request that hands out chests starts
// a new count at its own time, so leftover minutes are lost.
TEST_F(RewardRulesTest, TheFreeChestCountsPeriodsFromTheAccountsCreation) {
  CreateAndLogin("dev-A");
  // The clock has not moved since the account was made, so this is exactly its creation time.
  const int64_t created = now;
  const REQ_FreeBox box = Common(REQ_FreeBox{});
  auto chests = [&] { return eng::json::read<RES_FreeBox>(Call(P::FreeBox_v4, box).json).RewardCount; };
  const int64_t minute = 60 * localbackend::kTicksPerSecond;
  struct Step {
    int64_t at;  // minutes after the account was made
    int count;
    const char* why;
  };
  // The request at 239 gives nothing and must not restart the count, or 240 would give nothing
  // too. Minute 719 is 479 after the last payout, just under 480, so it pays one and loses the
  // rest; 1199 is a full 480 later and pays two.
  const Step steps[] = {
      {239, 0, "before T = 240"},      {240, 1, "at T"},           {241, 0, "a new period started"},
      {240 + 479, 1, "just under 2T"}, {240 + 479 + 480, 2, "2T"}, {240 + 479 + 480 + 1, 0, "again none"},
  };
  for (const Step& st : steps) {
    now = created + st.at * minute;
    EXPECT_EQ(chests(), st.count) << st.why;
    // A restart after every step, so the start of the period has to be read back from the database
    // each time.
    OpenWithSets();
  }
}

// The grant is the smallest of three numbers: the minutes asked for, the minutes passed since the
// previous request or the account's creation, and the cap from the balance set.
TEST_F(RewardRulesTest, OfflineGoldGrantsNoMoreMinutesThanPassedOrTheCap) {
  CreateAndLogin("dev-A");
  const int64_t minute = 60 * localbackend::kTicksPerSecond;
  auto grant = [&](int reqTime) {
    REQ_GetOutGameReward r = Common(REQ_GetOutGameReward{});
    r.reqTime = reqTime;
    return eng::json::read<RES_GetOutGameReward>(Call(P::GetOutGameReward_v2, r).json).rewardTime;
  };
  now += 90 * minute;
  EXPECT_EQ(grant(60), 60) << "what was asked, within the 90 minutes since the account was made";
  // The first request used 60 of 90 minutes. The other 30 are not saved up: ten minutes later a
  // request for 600 gets 10, not 40.
  now += 10 * minute;
  EXPECT_EQ(grant(600), 10) << "only the minutes since the previous request";
  EXPECT_EQ(grant(5), 0) << "no minute passed";
  OpenWithSets();
  now += 1000 * minute;
  EXPECT_EQ(grant(1000), 480) << "the balance cap \"OfflineGoldTimeMinut\"";
}

// The chest slots on the fake clock, with the built-in balance set (Chest_1007 opens in 60 minutes,
// Chest_1004 in 360). Each step is one request; a refused one leaves the account as it was.
TEST_F(RewardRulesTest, ChestSlotsFollowTheirRulesAndARefusalChangesNothing) {
  LocalAt(1, 6);
  const int uid = CreateAndLogin("dev-A");
  REQ_UserDatas goods = Common(REQ_UserDatas{}, "dev-A", uid);
  // The second value of Goods is the jewel balance, so the test starts with 100 jewels to pay for
  // early openings.
  goods.jsonDatas = std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Goods, "[\"0\",\"100\"]"}};
  ASSERT_EQ(Call(P::UserDatas_V2, goods, eng::json::EnumStyle::Name).code, RC::Success);
  // Loads the stored user data of the account as raw JSON. Comparing this text before and after a
  // request shows a change in any category it returns, not just in the slots.
  auto account = [&] {
    REQ_UserDatas load = Common(REQ_UserDatas{}, "dev-A", uid);
    load.CallType = REQ_UserDatas_CallType::Select;
    return Call(P::UserDatas_V2, load).json;
  };
  using CT = REQ_MainMenuSlot_CallType;
  // One request and the state expected right after it. Positions in args refer to the list as the
  // previous step left it.
  struct Step {
    const char* what;
    CT type;
    const char* args;
    int advanceSeconds;
    RC code;
    int jewels;
    const char* states;  // the reply's slots: chest number and State
  };
  // States read here: 1 waits, 2 counts down, 5 was just opened. An opened slot is listed once and
  // then dropped, so later slots move up: after "1007:5 1004:2", position 0 is Chest_1004. The
  // prices fit one jewel for each full ten minutes, plus one for a running timer: 3600 s waiting
  // cost 6, 21600 - 21000 = 600 s left cost 2, and 3600 - 3060 = 540 s left cost 1.
  const Step steps[] = {
      {"register a slot chest", CT::Register_Chest, "[\"Chest_1007\",\"3600\"]", 0, RC::Success, 100, "1007:1"},
      {"seconds other than the balance set's", CT::Register_Chest, "[\"Chest_1007\",\"60\"]", 0, RC::NotFindItem, 100,
       "1007:1"},
      {"a chest that is no slot chest", CT::Register_Chest, "[\"Chest_1010\",\"0\"]", 0, RC::NotFindItem, 100,
       "1007:1"},
      {"a second one", CT::Register_Chest, "[\"Chest_1004\",\"21600\"]", 0, RC::Success, 100, "1007:1 1004:1"},
      {"start the second", CT::Start_Time_Chest, "[\"1\"]", 0, RC::Success, 100, "1007:1 1004:2"},
      {"no second timer while one runs", CT::Start_Time_Chest, "[\"0\"]", 0, RC::AlreadyItem, 100, "1007:1 1004:2"},
      {"no opening by time while it counts", CT::Open_Time_Chest, "[\"1\"]", 0, RC::AlreadyItem, 100, "1007:1 1004:2"},
      {"no opening by time of a waiting slot", CT::Open_Time_Chest, "[\"0\"]", 0, RC::AlreadyItem, 100,
       "1007:1 1004:2"},
      {"no such slot", CT::Start_Time_Chest, "[\"7\"]", 0, RC::NotFindItem, 100, "1007:1 1004:2"},
      {"a waiting slot of 3600 s costs 6", CT::Open_Jewel_Cheat, "[\"0\"]", 0, RC::Success, 94, "1007:5 1004:2"},
      {"the opened slot was listed once", CT::Open_Jewel_Cheat, "[\"7\"]", 0, RC::NotFindItem, 94, "1004:2"},
      {"exactly 10 minutes left cost 2", CT::Open_Jewel_Cheat, "[\"0\"]", 21000, RC::Success, 92, "1004:5"},
      {"a third", CT::Register_Chest, "[\"Chest_1007\",\"3600\"]", 0, RC::Success, 92, "1007:1"},
      {"a fourth", CT::Register_Chest, "[\"Chest_1004\",\"21600\"]", 0, RC::Success, 92, "1007:1 1004:1"},
      {"start the first", CT::Start_Time_Chest, "[\"0\"]", 0, RC::Success, 92, "1007:2 1004:1"},
      {"9 minutes left cost 1", CT::Open_Jewel_Cheat, "[\"0\"]", 3060, RC::Success, 91, "1007:5 1004:1"},
      {"start the other", CT::Start_Time_Chest, "[\"0\"]", 0, RC::Success, 91, "1004:2"},
      {"a fifth", CT::Register_Chest, "[\"Chest_1007\",\"3600\"]", 21600, RC::Success, 91, "1004:2 1007:1"},
      {"a run-out timer stays counting and blocks no start", CT::Start_Time_Chest, "[\"1\"]", 0, RC::Success, 91,
       "1004:2 1007:2"},
      {"open the run-out one by time", CT::Open_Time_Chest, "[\"0\"]", 0, RC::Success, 91, "1004:5 1007:2"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    // Time moves before the snapshot is taken, so any difference found afterwards comes from the
    // request and not from the clock.
    now += static_cast<int64_t>(st.advanceSeconds) * localbackend::kTicksPerSecond;
    const std::string before = account();
    REQ_MainMenuSlot r = Common(REQ_MainMenuSlot{}, "dev-A", uid);
    r.CallType = st.type;
    r.JSON = st.args;
    Answer a = Call(P::MainMenuSlot_v4, r);
    EXPECT_EQ(a.code, st.code);
    // Read for refused requests as well: a refusal still carries the current jewels and slots, so
    // a client can correct its own view from it.
    auto res = eng::json::read<RES_MainMenuSlot>(a.json);
    EXPECT_EQ(res.Jewel, st.jewels);
    std::string states;
    const auto listed = eng::json::parse(res.JSON);
    for (const auto& s : listed["ItemList"]) {
      if (!states.empty()) states += " ";
      // Cuts off the six characters of "Chest_", so a slot with ID Chest_1007 and State 2 becomes
      // "1007:2".
      states += s["ID"].get<std::string>().substr(6) + ":" + std::to_string(s["State"].get<int>());
    }
    EXPECT_EQ(states, st.states);
    if (st.code != RC::Success) {
      EXPECT_EQ(account(), before) << "a refusal changes nothing";
    }
  }
  // A sixth slot is refused; the login lists the slots as they stand, the counting one still
  // counting down from its start.
  REQ_MainMenuSlot reg = Common(REQ_MainMenuSlot{}, "dev-A", uid);
  reg.JSON = "[\"Chest_1007\",\"3600\"]";
  // CallType keeps its default here, which registers a chest. One counting slot is left from the
  // steps, so four more make five, the most an account can hold.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Call(P::MainMenuSlot_v4, reg).code, RC::Success);
  const std::string before = account();
  EXPECT_EQ(Call(P::MainMenuSlot_v4, reg).code, RC::AlreadyItem) << "a sixth slot";
  EXPECT_EQ(account(), before);
  now += 600 * localbackend::kTicksPerSecond;
  Tovix::REQ_Login login;
  login.DeviceID = "dev-A";
  login.Type = "Guest";
  auto logged = eng::json::read<Tovix::RES_Login>(Call(P::Login_v4, login).json);
  std::string listed;
  for (const auto& c : logged.UserDatasJSON)
    if (c.key == REQ_UserDatas_DataType::MainMenuSlot) listed = c.dataJSON;
  auto list = eng::json::parse(listed)["ItemList"];
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0]["State"], 2);
  // Chest_1007 was started in the last steps without any time passing since, so after 600 seconds
  // 3000 remain. The registrations in between have not disturbed its timer.
  EXPECT_EQ(list[0]["RemainSecond"], 3600 - 600);
  // Too few jewels: Pass, and nothing changes.
  const int other = CreateAndLogin("dev-B");
  REQ_MainMenuSlot poor = Common(REQ_MainMenuSlot{}, "dev-B", other);
  poor.JSON = "[\"Chest_1007\",\"3600\"]";
  ASSERT_EQ(Call(P::MainMenuSlot_v4, poor).code, RC::Success);
  REQ_UserDatas poorLoad = Common(REQ_UserDatas{}, "dev-B", other);
  poorLoad.CallType = REQ_UserDatas_CallType::Select;
  const std::string poorBefore = Call(P::UserDatas_V2, poorLoad).json;
  poor.CallType = CT::Open_Jewel_Cheat;
  poor.JSON = "[\"0\"]";
  Answer refused = Call(P::MainMenuSlot_v4, poor);
  EXPECT_EQ(refused.code, RC::Pass);
  EXPECT_EQ(eng::json::read<RES_MainMenuSlot>(refused.json).Jewel, 0);
  // The chest is still waiting and can be opened later; a refused payment must not use it up.
  EXPECT_EQ(Call(P::UserDatas_V2, poorLoad).json, poorBefore);
  // A user-data update cannot stand in for the slots.
  goods.jsonDatas = std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::MainMenuSlot, "{\"ItemList\":[]}"}};
  ASSERT_EQ(Call(P::UserDatas_V2, goods, eng::json::EnumStyle::Name).code, RC::Success);
  logged = eng::json::read<Tovix::RES_Login>(Call(P::Login_v4, login).json);
  for (const auto& c : logged.UserDatasJSON)
    if (c.key == REQ_UserDatas_DataType::MainMenuSlot) {
      EXPECT_EQ(eng::json::parse(c.dataJSON)["ItemList"].size(), 5u);
    }
}

// Wrong and empty passwords both get 403. Just the report sent with the right password is stored,
// so ErrorLogs holds one entry, kept as the text that was sent.
TEST_F(LocalBackendTest, TheErrorLogPageChecksItsPassword) {
  EXPECT_EQ(backend->HandleErrorLog("wrong", "report").status, 403);
  EXPECT_EQ(backend->HandleErrorLog("", "report").status, 403);
  EXPECT_EQ(backend->HandleErrorLog("pw-of-twenty-chars!!", "[\"47\",\"x\"]").status, 200);
  EXPECT_EQ(backend->ErrorLogs(), std::vector<std::string>{"[\"47\",\"x\"]"});
}

// A client sends its whole balance, which may date from before a grant. Until the client can be
// assumed to know of the grant, its lower jewel number must not replace the granted one.
TEST_F(LocalBackendTest, ASyncCannotLowerABalanceWithAGrantTheClientHasNotSeen) {
  int uid = CreateAndLogin("dev-A");
  auto goods = [&] {
    REQ_UserDatas select = Common(REQ_UserDatas{}, "dev-A", uid);
    select.CallType = REQ_UserDatas_CallType::Select;
    for (const auto& c :
         eng::json::read<RES_UserDatas>(Call(P::UserDatas_V2, select, eng::json::EnumStyle::Name).json).jsonDatas)
      if (c.key == REQ_UserDatas_DataType::Goods) return c.dataJSON;
    // Reached when the account has no Goods; the empty text matches none of the expected values.
    return std::string();
  };
  // Sends Goods under an identity, since the position in a queue decides how the sync is treated.
  // The reply is not looked at; the tests read the stored result through goods.
  auto sync = [&](const std::string& value, const std::string& id) {
    REQ_UserDatas update = Common(REQ_UserDatas{}, "dev-A", uid);
    update.jsonDatas = std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Goods, value}};
    Protocol_Request_Root root{P::UserDatas_V2, eng::json::write(update, eng::json::EnumStyle::Name)};
    backend->HandleProtocol(Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Name)), id);
  };
  REQ_BuyJewel buy = Common(REQ_BuyJewel{}, "dev-A", uid);
  buy.Package = eng::Settings::instance().get("app.package_name");
  buy.ProductID = "item_002";
  buy.Token = PurchaseToken("GPA.1", "item_002");
  // This grant takes slot 4 of queue-token-1. The cases below are placed around it: slot 2 was
  // queued before it and slot 5 after it.
  Protocol_Request_Root root{P::BuyJewel_v2, eng::json::write(buy, eng::json::EnumStyle::Number)};
  backend->HandleProtocol(Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number)),
                          "queue-token-1/0/4");
  ASSERT_EQ(goods(), "[\"0\",\"550\"]");

  struct Case {
    const char* what;
    std::string value, id, expected;
  };
  // The cases run in order on one account. The coins are taken as sent every time; the jewels stay
  // at 550, neither lowered nor added up, until slot 5 shows that the queue knows of the grant.
  // From then on even a sync without identity may lower them, here to 20.
  const std::vector<Case> cases = {
      // Not seen yet: a sync from another device, from a client without identity, or one that
      // comes before the grant in the queue, keeps the granted values.
      {"another device", "[\"10\",\"0\"]", "queue-token-2/0/9", "[\"10\",\"550\"]"},
      {"no identity", "[\"10\",\"0\"]", "", "[\"10\",\"550\"]"},
      {"earlier in the queue", "[\"10\",\"3\"]", "queue-token-1/0/2", "[\"10\",\"550\"]"},
      // The queue sent a later request: it has applied the grant, and its sync is taken as sent.
      {"later in the same queue", "[\"10\",\"500\"]", "queue-token-1/0/5", "[\"10\",\"500\"]"},
      {"a spend afterwards", "[\"10\",\"20\"]", "", "[\"10\",\"20\"]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sync(c.value, c.id);
    EXPECT_EQ(goods(), c.expected);
  }
  // A login shows the balance: grants before it are seen.
  buy.Token = PurchaseToken("GPA.2", "item_002");
  root.JSONProtocol = eng::json::write(buy, eng::json::EnumStyle::Number);
  backend->HandleProtocol(Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number)));
  sync("[\"10\",\"0\"]", "");
  EXPECT_EQ(goods(), "[\"10\",\"570\"]");
  Tovix::REQ_Login login;
  login.DeviceID = "dev-A";
  login.Type = "Guest";
  EXPECT_EQ(Call(P::Login_v4, login).code, RC::Success);
  sync("[\"10\",\"0\"]", "");
  EXPECT_EQ(goods(), "[\"10\",\"0\"]");
}

// A social id counts only with a code made from it and the shared secret. Both ways in,
// SocialLogin and a Google login, must turn away ids without a matching code.
TEST_F(LocalBackendTest, SocialSignInNeedsTheSignInToken) {
  const std::string secret = eng::Settings::instance().get("signin.secret");
  auto social = [&](const std::string& device, const std::string& id) {
    Tovix::REQ_SocialLogin r;
    r.ID = id;
    r.Type = "Google";
    r.DeviceID = device;
    return Call(P::SocialLogin_v4, r).code;
  };
  CreateAndLogin("dev-A");
  EXPECT_EQ(social("dev-A", eng::SignToken(secret, "player-9")), RC::Success);
  // A token is the id, a dot and the code. In the last case substr(9) cuts off "player-8.", so a
  // genuine code is attached to an id it was not made for.
  const struct {
    const char* what;
    std::string id;
  } refused[] = {{"the bare id", "player-9"},
                 {"a forged code", "player-9." + std::string(64, 'a')},
                 {"another secret", eng::SignToken("not-the-secret", "player-9")},
                 {"a code of another id", "player-9." + eng::SignToken(secret, "player-8").substr(9)}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(social("dev-B", r.id), RC::LoginFail);
    // The same id is tried through the ordinary login too, which would otherwise be a way around
    // the check.
    Tovix::REQ_Login login;
    login.DeviceID = "dev-B";
    login.Type = "Google";
    login.ID = r.id;
    EXPECT_EQ(Call(P::Login_v4, login).code, RC::LoginFail);
  }
  // The owner keeps the account: its next request is answered.
  Tovix::REQ_Login login;
  login.DeviceID = "dev-A";
  login.Type = "Google";
  login.ID = eng::SignToken(secret, "player-9");
  EXPECT_EQ(Call(P::Login_v4, login).code, RC::Success);
  // Another device with the token adopts it, as a real sign-in on it would.
  EXPECT_EQ(social("dev-B", eng::SignToken(secret, "player-9")), RC::AlreadyUser);
}

}  // namespace

namespace {

// Nicknames: 1 to 9 letters, digits, "_" or Hangul syllables, no placeholder, no name another
// account holds in any letter case. Ranked, named accounts meet by name in the ranks and as ghosts.
TEST_F(LocalBackendTest, NicknamesFollowTheRulesAndNamedPlayersMeetInRanksAndGhosts) {
  int ann = CreateAndLogin("dev-A");
  int ben = CreateAndLogin("dev-B");
  // Returns the whole answer, because one check below also needs the name that the reply echoes.
  auto regist = [&](const std::string& device, int uid, const std::string& name) {
    Tovix::REQ_RegistNickName r = Common(Tovix::REQ_RegistNickName{}, device, uid);
    r.NickName = name;
    return Call(P::RegistNickName_v2, r);
  };
  struct Case {
    const char* name;
    RC code;
  };
  // Pairs around each limit: ten letters are refused and nine accepted; "User_77" is a
  // placeholder, "User_" without digits is not. The Hangul name has four syllables but twelve
  // bytes in UTF-8, so the limit has to count characters.
  const Case cases[] = {
      {"Guest", RC::Pass},       {"User_77", RC::Pass},      {"Abcdefghij", RC::Pass},
      {"A!", RC::Pass},          {"A b", RC::Pass},          {"", RC::Pass},
      {"User_", RC::Success},    {"Ann", RC::Success},       {"Ann_9", RC::Success},
      {"한글이름", RC::Success}, {"Abcdefghi", RC::Success},
  };
  // One account takes all accepted names in turn, so a name can be changed and the old one becomes
  // free: "Ann" is given up here and taken again just below.
  for (const Case& c : cases) EXPECT_EQ(regist("dev-A", ann, c.name).code, c.code) << c.name;
  EXPECT_EQ(regist("dev-A", ann, "Ann").code, RC::Success);
  // Registering the name the account already holds is not a clash with itself.
  auto accepted = regist("dev-A", ann, "Ann");
  EXPECT_EQ(eng::json::read<Tovix::RES_RegistNickName>(accepted.json).NickName, "Ann");
  EXPECT_EQ(regist("dev-B", ben, "ann").code, RC::AlreadyUser) << "taken in another letter case";
  EXPECT_EQ(regist("dev-B", ben, "ANN").code, RC::AlreadyUser);
  EXPECT_EQ(regist("dev-B", ben, "Ben").code, RC::Success);

  // A new account has no rank: no own row.
  REQ_GetRank rank = Common(REQ_GetRank{}, "dev-A", ann);
  auto unranked = eng::json::read<RES_GetRank>(Call(P::GetRank_v2, rank).json);
  EXPECT_FALSE(unranked.MyRank.has_value());
  EXPECT_TRUE(unranked.TopRankList.empty());

  // Two different scores give a fixed order, Ann before Ben, for the checks on the list.
  for (auto [device, uid, score] : {std::tuple{"dev-A", ann, 120}, std::tuple{"dev-B", ben, 80}}) {
    Tovix::REQ_UpdateRank u = Common(Tovix::REQ_UpdateRank{}, device, uid);
    u.Score = score;
    EXPECT_EQ(Call(P::UpdateRank_v3, u).code, RC::Success);
  }
  Open();  // what follows is read back from the database
  auto ranked = eng::json::read<RES_GetRank>(Call(P::GetRank_v2, rank).json);
  ASSERT_TRUE(ranked.MyRank.has_value());
  EXPECT_EQ(ranked.MyRank->Rank, 1);
  EXPECT_EQ(ranked.MyRank->NickName, "Ann");
  ASSERT_EQ(ranked.TopRankList.size(), 2u);
  EXPECT_EQ(ranked.TopRankList[0].NickName, "Ann");
  EXPECT_EQ(ranked.TopRankList[1].NickName, "Ben");
  EXPECT_EQ(ranked.TopRankList[1].BestScore, 80);

  auto ghostsOf = [&](const std::string& device, int uid) {
    REQ_GetGhostPlay g = Common(REQ_GetGhostPlay{}, device, uid);
    // Ten are asked for but just two accounts are ranked. Each gets the other one alone: the list
    // may be shorter than asked and leaves out the player who asks.
    g.Count = 10;
    return eng::json::read<RES_GetGhostPlay>(Call(P::GetGhostPlay_v1, g).json).NickNameList;
  };
  EXPECT_EQ(ghostsOf("dev-A", ann), std::vector<std::string>{"Ben"});
  EXPECT_EQ(ghostsOf("dev-B", ben), std::vector<std::string>{"Ann"});
}

}  // namespace

// The starter inventory comes from a file, and errors in it must show when it is installed rather
// than later in the accounts made from it.
TEST_F(LocalBackendTest, AStarterInventoryMeetsTheRulesOfAnUpdateBeforeAnyAccountGetsIt) {
  auto install = [&](const std::string& json) {
    const std::string file = (folder.path() / "starter.json").string();
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before InstallDataSets reads it. Each call replaces the previous contents.
    std::ofstream(file) << json;
    localbackend::DataSetOptions sets;
    sets.starterFile = file;
    localbackend::InstallDataSets(*backend, sets);
  };
  // Among these are a negative count, a material without itemID and negative goods.
  const char* refused[] = {
      R"({"Material": [{"grade": 0, "count": -1, "itemID": 10000, "cType": 3}]})",
      R"({"Material": [{"grade": 0, "count": 1, "cType": 3}]})",
      R"({"Goods": ["100", "-5"]})",
      R"({"Parts_1": [{"Datas": ["Parts1_400000", "0", "1", "1", "Parts_A_00"]}]})",
  };
  for (const char* json : refused) {
    SCOPED_TRACE(json);
    EXPECT_THROW(install(json), std::runtime_error);
    // The check comes before the store: after the exception no part of the inventory is in the
    // server state, so no new account could receive it.
    EXPECT_FALSE(backend->GetServerState("StarterInventory"));
  }
  // A valid one: the new account holds its materials and goods.
  install(R"({"Material": [{"grade": 7, "count": 2.5, "itemID": 10700, "cType": 3}], "Goods": ["100", "5"]})");
  CreateAndLogin("dev-A");
  auto a = Call(P::Login_v4, [] {
    Tovix::REQ_Login l;
    l.DeviceID = "dev-A";
    l.Type = "Guest";
    return l;
  }());
  ASSERT_EQ(a.code, RC::Success);
  // Keyed by category name, so the test does not depend on the order in the login reply. A
  // category that did not arrive reads as empty text and shows up as a mismatch.
  std::map<std::string, std::string> stored;
  for (const auto& c : eng::json::read<Tovix::RES_Login>(a.json).UserDatasJSON)
    stored[eng::json::enumName(c.key)] = c.dataJSON;
  // The spaces of the file are gone and the values are the same: the inventory is compared as
  // rewritten JSON, with the key order and the fraction 2.5 kept.
  EXPECT_EQ(stored["Material"], R"([{"grade":7,"count":2.5,"itemID":10700,"cType":3}])");
  EXPECT_EQ(stored["Goods"], R"(["100","5"])");
}

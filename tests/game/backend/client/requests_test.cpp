// The request classes: the records they queue, de-duplication, callbacks, the send-time user id
// and replies to requests restored after a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/http/FakeHttpClient.h"
#include "protocol/ProtocolUtil.h"
#include "support/BackendRig.h"
#include "support/Seams.h"

using RC = DefineType::ResponseCode;

namespace {

constexpr const char* kUrl = "http://backend.test/Tovix_Protocol.aspx";

// Builds what the server would send: the payload goes in as JSON text inside the outer record, and
// the whole is then enciphered. The code has to be written as a number; the transport tests show
// that a reply with "rCode":"Success" cannot be read.
std::string Reply(RC code, const std::string& json = "{}") {
  Protocol_Response_Root r;
  r.rCode = code;
  r.JSONProtocol = json;
  return Tovix::ProtocolUtil::EncryptString(eng::json::write(r, eng::json::EnumStyle::Number));
}

std::string Sent(const std::shared_ptr<plat::HttpCall>& call) {
  return Tovix::ProtocolUtil::DecryptString(call->request().body);
}

class RequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSeams();
    rig = std::make_unique<backendtest::ClientRig>(folder.path(), http, kUrl);
  }
  void TearDown() override {
    rig.reset();
    ResetSeams();
  }
  // Holds the transport busy so that requests stay in the queue.
  void Hold() { Tovix::Protocol_GetServerTime::Request(nullptr); }
  // Call numbers run through the whole test and include the hold, which is call 0. The frame after
  // the reply makes the transport take it and send the next waiting request, so Answer(i) is what
  // brings call i + 1 into being; answers have to be given in order.
  void Answer(size_t call, RC code = RC::Success, const std::string& json = "{}") {
    http.respond(call, 200, Reply(code, json));
    rig->Frame();
  }

  // Folder and client outlive the rig: the restart test builds a second rig on both, so the stored
  // queue is found again and the call numbers carry on.
  backendtest::DataFolder folder;
  plat::FakeHttpClient http;
  std::unique_ptr<backendtest::ClientRig> rig;
  std::vector<std::string> events;
};

// Compares the whole text, so the order of the fields counts as well as their values. The five
// version numbers run from 3 to 7 so that two swapped fields would show.
TEST_F(RequestsTest, QueuedLoginIsTheEnvelopeWithTheKindNumberThenTheEscapedRecord) {
  rig->info.SessionID = "g-123";
  rig->info.SessionType = "Google";
  rig->info.BalanceDataVersion = 3;
  rig->info.LocalizationDataVersion = 4;
  rig->info.NoticeDataVersion = 5;
  rig->info.CrossPromotionDataVersion = 6;
  rig->info.RewardedCrosspromotionDataVersion = 7;
  Tovix::Protocol_Login::Request(nullptr);
  EXPECT_EQ(rig->queue->Get()->ProtocolName, "Protocol_Login");
  EXPECT_EQ(rig->queue->Get()->JSONString,
            "{\"ProtocolType\":32,\"JSONProtocol\":\"{\\\"ID\\\":\\\"g-123\\\",\\\"Type\\\":\\\"Google\\\","
            "\\\"DeviceID\\\":\\\"device-1\\\",\\\"Platform\\\":\\\"Android\\\",\\\"AppID\\\":47,"
            "\\\"Localization\\\":\\\"English\\\",\\\"AppVersionCode\\\":7,\\\"RealDeviceID\\\":\\\"real-device-1\\\","
            "\\\"BalanceDataVersion\\\":3,\\\"LocalizationDataVersion\\\":4,\\\"NoticeDataVersion\\\":5,"
            "\\\"CrossPromotionDataVersion\\\":6,\\\"RewardedCrosspromotionDataVersion\\\":7}\"}");
  // The request is still the head of the queue while its reply is awaited, and it goes out exactly
  // as queued.
  EXPECT_EQ(Sent(http.calls().at(0)), rig->queue->Get()->JSONString);
}

TEST_F(RequestsTest, UserDatasStoresItsCategoriesFirstAndUsesEnumerationNames) {
  std::vector<UserDatas_JSON> list = {{REQ_UserDatas_DataType::UserExp, "[\"1\"]"},
                                      {REQ_UserDatas_DataType::Goods, "[\"10\",\"2\"]"}};
  // Sends get a 503 from here on, so the record stays at the head of the queue, where the checks
  // below can read it.
  http.setResponder([](const plat::HttpRequest&) { return std::optional<plat::FakeHttpReply>{{503, "down"}}; });
  Protocol_UserDatas::Request(nullptr, REQ_UserDatas_CallType::Update, list);
  rig->Frame();
  EXPECT_EQ(rig->lost.size(), 1u);  // the send failed, the copies are stored anyway
  EXPECT_EQ(rig->stored,
            (std::vector<std::pair<std::string, std::string>>{{"UserExp", "[\"1\"]"}, {"Goods", "[\"10\",\"2\"]"}}));
  auto env = eng::json::parse(rig->queue->Get()->JSONString);
  EXPECT_EQ(env["ProtocolType"], "UserDatas_V2");
  auto rec = eng::json::parse(env["JSONProtocol"].get<std::string>());
  EXPECT_EQ(rec["CallType"], "Update");
  EXPECT_EQ(rec["jsonDatas"][0]["key"], "UserExp");
  EXPECT_EQ(rec["jsonDatas"][1]["key"], "Goods");
  EXPECT_EQ(std::count(rig->overlay.begin(), rig->overlay.end(), true), 0);  // never shown for this kind

  // Without a list the field is there and empty (null).
  rig->queue->Next();
  Protocol_UserDatas::Request(nullptr, REQ_UserDatas_CallType::Select, std::nullopt);
  auto rec2 = eng::json::parse(eng::json::parse(rig->queue->Get()->JSONString)["JSONProtocol"].get<std::string>());
  // contains() tells a field written as null from one left out.
  EXPECT_TRUE(rec2.contains("jsonDatas"));
  EXPECT_TRUE(rec2["jsonDatas"].is_null());
}

TEST_F(RequestsTest, GetServerTimeSendsARecordWithoutFields) {
  Tovix::Protocol_GetServerTime::Request(nullptr);
  EXPECT_EQ(Sent(http.calls().at(0)), "{\"ProtocolType\":24,\"JSONProtocol\":\"{}\"}");
}

// FreeBox drops the second of two equal requests but still takes over its callback. MainMenuSlot
// queues both, yet has one callback for the kind, so the later one, slot B, gets both replies.
TEST_F(RequestsTest, DeduplicatedKindsQueueOneOfIdenticalRequestsAndTheNewestCallbackGetsTheReply) {
  Hold();
  Protocol_FreeBox::Request([&](RC, const std::string&) { events.push_back("first"); });
  Protocol_FreeBox::Request([&](RC, const std::string&) { events.push_back("second"); });
  EXPECT_EQ(rig->queue->WaitingCount(), 2);  // the hold and one FreeBox
  Protocol_MainMenuSlot::Request([&](RC, const std::string&) { events.push_back("slot A"); },
                                 REQ_MainMenuSlot_CallType::Start_Time_Chest, "[\"0\"]");
  Protocol_MainMenuSlot::Request([&](RC, const std::string&) { events.push_back("slot B"); },
                                 REQ_MainMenuSlot_CallType::Start_Time_Chest, "[\"0\"]");
  EXPECT_EQ(rig->queue->WaitingCount(), 4);  // not de-duplicated
  for (size_t i = 0; i < 4; ++i) Answer(i);
  EXPECT_EQ(events, (std::vector<std::string>{"second", "slot B", "slot B"}));
  EXPECT_EQ(http.calls().size(), 4u);
}

TEST_F(RequestsTest, ClanNotesAndLeavesAlwaysQueueAndOtherClanRequestsDropOnlyIdenticalOnes) {
  Hold();
  using CT = Tovix::REQ_Clan_CallType;
  Tovix::Protocol_Clan::Request(nullptr, CT::GetMember, 5, "");
  Tovix::Protocol_Clan::Request(nullptr, CT::GetMember, 5, "");        // identical: dropped
  Tovix::Protocol_Clan::Request(nullptr, CT::Join, -1, "[\"Owls\"]");  // another request: queued
  EXPECT_TRUE(rig->network->IsViewLoading);
  // Each leave is its own request, even when an identical one waits.
  Tovix::Protocol_Clan::Request(nullptr, CT::Leave, 5, "");
  Tovix::Protocol_Clan::Request(nullptr, CT::Leave, 5, "");
  EXPECT_TRUE(rig->network->IsViewLoading);
  Tovix::Protocol_Clan::Request(nullptr, CT::PutNote, 5, "{\"Note\":\"hi\"}");
  Tovix::Protocol_Clan::Request(nullptr, CT::PutNote, 5, "{\"Note\":\"hi\"}");
  // The flag follows the latest request: the leaves left it on, a note turns it off.
  EXPECT_FALSE(rig->network->IsViewLoading);
  // The hold, then GetMember and Join, both leaves and both notes: 7.
  EXPECT_EQ(rig->queue->WaitingCount(), 1 + 2 + 2 + 2);
}

TEST_F(RequestsTest, EachClanReplyReachesTheCallbackOfItsOwnRequest) {
  Hold();
  using CT = Tovix::REQ_Clan_CallType;
  // Makes a callback that logs its owner and the code. who is captured by value because the
  // parameter is gone by the time a reply arrives.
  auto note = [&](const char* who) {
    return [this, who](RC c, const std::string&) { events.push_back(std::string(who) + " " + std::to_string(int(c))); };
  };
  Tovix::Protocol_Clan::Request(note("ban"), CT::Ban, 5, "12");
  Tovix::Protocol_Clan::Request(note("note"), CT::PutNote, 5, "{\"Date\":\"1\"}");
  Tovix::Protocol_Clan::Request(note("leave 1"), CT::Leave, 5, "");
  Tovix::Protocol_Clan::Request(note("leave 2"), CT::Leave, 5, "");
  rig->info.UniqueID = 77;  // the records are written again when they are sent
  Answer(0);
  Answer(1, RC::Success, "{\"CallType\":6,\"JSON\":\"\"}");
  Answer(2, RC::NoClanMember);
  Answer(3, RC::Success);
  Answer(4, RC::NoClanMember);
  // The two leaves are equal in every field, yet one gets 0 and the other 8: clan callbacks are
  // matched to the request, not to the kind or the record's text. The changed user id makes the
  // sent text differ from the queued one, which must not break that match.
  EXPECT_EQ(events, (std::vector<std::string>{"ban 0", "note 8", "leave 1 0", "leave 2 8"}));
}

TEST_F(RequestsTest, FourKindsCarryTheUserIdOfTheMomentTheyAreSent) {
  Hold();
  Protocol_GetRank::Request(nullptr);
  Tovix::Protocol_RegistNickName::Request(nullptr, "Ann");
  Tovix::Protocol_UpdateLevel::Request(nullptr, 3);
  Tovix::Protocol_Clan::Request(nullptr, Tovix::REQ_Clan_CallType::GetMember, 5, "");
  Protocol_FreeBox::Request(nullptr);
  rig->info.UniqueID = 77;  // the login reply arrives meanwhile

  struct Expect {
    const char* kind;
    bool rewritten;
  };
  const Expect expect[] = {{"GetRank_v2", true},
                           {"RegistNickName_v2", true},
                           {"UpdateLevel_v1", true},
                           {"Clan_V2", true},
                           {"FreeBox_v4", false}};
  // Reply i answers call i, and the send it sets off is call i + 1, so expect[i] describes the
  // call after the one answered. With i = 0 the hold is answered and GetRank goes out.
  for (size_t i = 0; i < 5; ++i) {
    Answer(i);
    auto env = eng::json::parse(Sent(http.calls().at(i + 1)));
    auto rec = eng::json::parse(env["JSONProtocol"].get<std::string>());
    SCOPED_TRACE(expect[i].kind);
    if (expect[i].rewritten) {
      EXPECT_EQ(env["ProtocolType"], expect[i].kind);  // written again with names
      EXPECT_EQ(rec["UniqueID"], 77);
    } else {
      // A kind that is not rewritten goes out as it was queued: the number for the kind, and the
      // user id 0 from before the login.
      EXPECT_TRUE(env["ProtocolType"].is_number());
      EXPECT_EQ(rec["UniqueID"], 0);
    }
  }
  // The rewritten clan record names its call type.
  auto clan = eng::json::parse(eng::json::parse(Sent(http.calls().at(4)))["JSONProtocol"].get<std::string>());
  EXPECT_EQ(clan["CallType"], "GetMember");
}

TEST_F(RequestsTest, AReplyToARequestQueuedBeforeARestartStillStoresWhatItGrants) {
  Protocol_BuyJewel::Request([&](RC, const std::string&) { events.push_back("shop callback"); }, "item_002", "tok-1");
  ASSERT_EQ(http.calls().size(), 1u);
  // The application is closed with the purchase in flight.
  rig.reset();
  ResetSeams();

  // Same folder and same HTTP client, so the new rig finds the purchase in the stored queue and
  // its resend is call 1.
  rig = std::make_unique<backendtest::ClientRig>(folder.path(), http, kUrl);
  // The shop callback does not survive the restart; these handlers are what lets the reply store
  // its grant without one.
  InstallGrantHandlers();
  rig->jewels = 5;
  rig->network->IsSendProtocol = true;
  rig->network->Start_HTTPRequest();
  ASSERT_EQ(http.calls().size(), 2u);
  EXPECT_EQ(Sent(http.calls().at(1)), Sent(http.calls().at(0)));
  RES_BuyJewel res;
  res.Jewel = 555;
  res.JSONData =
      "[{\"AppID\":\"47\",\"UserID\":\"1\",\"ItemID\":\"period_item_004\",\"StartTicks\":\"1\",\"EndTicks\":\"2\","
      "\"RemainTicks\":\"1000\"}]";
  Answer(1, RC::Success, eng::json::write(res, eng::json::EnumStyle::Number));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(rig->jewels, 555);
  ASSERT_EQ(rig->stored.size(), 1u);
  EXPECT_EQ(rig->stored[0].first, "Ticket");
  auto tickets = eng::json::parse(rig->stored[0].second);
  // The EndTicks of 2 in the reply is not kept; the stored end is a base value plus the reply's
  // RemainTicks of 1000.
  EXPECT_EQ(tickets[0]["EndTicks"], std::to_string(638400000000000000LL + 1000));

  // A callback set in this run takes the replies again, and the grant is stored all the same.
  Protocol_BuyJewel::Request(
      [&](RC, const std::string&) { events.push_back("shop callback " + std::to_string(rig->jewels)); }, "item_001",
      "tok-2");
  Answer(2, RC::Success, "{\"Jewel\":600}");
  // The callback reads 600, the balance of this very reply, so the grant is stored before the
  // callback runs.
  EXPECT_EQ(events, std::vector<std::string>{"shop callback 600"});
  EXPECT_EQ(rig->jewels, 600);
}

}  // namespace

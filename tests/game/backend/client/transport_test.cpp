// The backend transport against an in-memory HTTP client: order, the Fail code, failures of
// every kind, the error count, the overlay, the popup and its retry, and the log-out flush.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "platform/http/FakeHttpClient.h"
#include "protocol/ProtocolUtil.h"
#include "support/BackendRig.h"
#include "support/Seams.h"

using RC = DefineType::ResponseCode;

namespace {

constexpr const char* kUrl = "http://backend.test/Tovix_Protocol.aspx";

Protocol_Request_Root Envelope(const std::shared_ptr<plat::HttpCall>& call) {
  return eng::json::read<Protocol_Request_Root>(Tovix::ProtocolUtil::DecryptString(call->request().body));
}

// The code goes out as a number, because "code as text" below is a reply the client cannot read.
// Tests that care about the code alone leave the payload as an empty object.
std::string Reply(RC code, const std::string& json = "{}") {
  Protocol_Response_Root r;
  r.rCode = code;
  r.JSONProtocol = json;
  return Tovix::ProtocolUtil::EncryptString(eng::json::write(r, eng::json::EnumStyle::Number));
}

class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSeams();
    rig = std::make_unique<backendtest::ClientRig>(folder.path(), http, kUrl);
  }
  void TearDown() override {
    rig.reset();
    ResetSeams();
  }
  // Lets the transport look at the exchange once.
  void Frames(int n = 1) {
    // A reply set on http is not seen until a frame runs, so each respond or fail below is
    // followed by at least one.
    for (int i = 0; i < n; ++i) rig->Frame();
  }
  // Counts sends, resends included, so an unchanged number shows that nothing went out.
  size_t Calls() const { return http.calls().size(); }
  std::shared_ptr<plat::HttpCall> Call(size_t i) const { return http.calls().at(i); }

  backendtest::DataFolder folder;
  plat::FakeHttpClient http;
  std::unique_ptr<backendtest::ClientRig> rig;
  std::vector<std::string> events;
};

// The first request goes out from within its own Request call; the second is just queued. One
// frame then takes a reply, runs its callback and sends the next.
TEST_F(TransportTest, RequestsOfOneFrameGoOutOneAfterTheOtherWithTheirHeaders) {
  Protocol_FreeBox::Request([&](RC c, const std::string&) { events.push_back("FreeBox " + std::to_string(int(c))); });
  Protocol_MainMenuSlot::Request([&](RC c, const std::string&) { events.push_back("Slot " + std::to_string(int(c))); },
                                 REQ_MainMenuSlot_CallType::Start_Time_Chest, "[\"0\"]");
  ASSERT_EQ(Calls(), 1u);
  const auto& req = Call(0)->request();
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.url, kUrl);
  ASSERT_EQ(req.headers.size(), 3u);
  EXPECT_EQ(req.headers[0], (std::pair<std::string, std::string>{"Content-Type", "application/json;charset=UTF-8"}));
  EXPECT_EQ(req.headers[1], (std::pair<std::string, std::string>{"Content-Length", std::to_string(req.body.size())}));
  // The request's identity: the queue's token, its rewind and the request's slot.
  EXPECT_EQ(req.headers[2].first, "X-Grumble-Request");
  EXPECT_EQ(req.headers[2].second, rig->prefs.getString("NDQ_Token") + "/0/0");
  EXPECT_EQ(rig->prefs.getString("NDQ_Token").size(), 32u);
  EXPECT_EQ(req.timeoutSeconds, 5);  // the rig's time-out setting; the game's default is 30 s
  EXPECT_EQ(NetworkManager::OptionsFromSettings(eng::Settings()).timeoutSeconds, 30);
  EXPECT_EQ(Envelope(Call(0)).ProtocolType, DefineType::Protocol::FreeBox_v4);
  EXPECT_TRUE(rig->network->IsNetwork);

  Frames(3);
  EXPECT_EQ(Calls(), 1u);  // the second waits for the first reply
  http.respond(0, 200, Reply(RC::Success, "{\"RewardCount\":1}"));
  Frames();
  EXPECT_EQ(events, std::vector<std::string>{"FreeBox 0"});
  ASSERT_EQ(Calls(), 2u);
  EXPECT_EQ(Envelope(Call(1)).ProtocolType, DefineType::Protocol::MainMenuSlot_v4);
  http.respond(1, 200, Reply(RC::AlreadyItem));
  Frames();
  // AlreadyItem is 10. A code like that is still an answer: the callback gets it and the request
  // leaves the queue, unlike Fail in the next test.
  EXPECT_EQ(events, (std::vector<std::string>{"FreeBox 0", "Slot 10"}));
  EXPECT_TRUE(rig->Idle());
  EXPECT_TRUE(rig->queue->IsEmpty());
  EXPECT_FALSE(rig->network->IsSendProtocol);
  // The overlay showed for each request and went away after each reply.
  EXPECT_EQ(rig->overlay, (std::vector<bool>{true, false, true, false}));
}

TEST_F(TransportTest, AFailReplyKeepsTheRequestFirstUntilTheNextKick) {
  Protocol_GetHallofFame::Request(
      [&](RC c, const std::string&) { events.push_back("Hall " + std::to_string(int(c))); });
  http.respond(0, 200, Reply(RC::Fail));
  Frames(3);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Calls(), 1u);  // no retry timer
  EXPECT_FALSE(rig->network->IsNetwork);
  EXPECT_TRUE(rig->lost.empty());  // a Fail reply is an answer, not a lost connection

  // A new request is a kick: the failed one goes first.
  Protocol_FreeBox::Request([&](RC c, const std::string&) { events.push_back("FreeBox " + std::to_string(int(c))); });
  ASSERT_EQ(Calls(), 2u);
  // The kick sends Hall again, with the same body, and not the request that caused it; FreeBox has
  // to wait for Hall's reply.
  EXPECT_EQ(Call(1)->request().body, Call(0)->request().body);
  http.respond(1, 200, Reply(RC::Success));
  Frames();
  ASSERT_EQ(Calls(), 3u);
  EXPECT_EQ(Envelope(Call(2)).ProtocolType, DefineType::Protocol::FreeBox_v4);
  http.respond(2, 200, Reply(RC::Success));
  Frames();
  EXPECT_EQ(events, (std::vector<std::string>{"Hall 0", "FreeBox 0"}));
}

TEST_F(TransportTest, EveryKindOfFailedExchangeKeepsTheRequestAndOpensTheNetworkPopup) {
  // The popup is a scene object, so the test first loads an empty scene to create it in. It is
  // given to the network manager before Start(), and must be inactive after it.
  eng::Engine engine;
  engine.RegisterScene("s", [](eng::Scene&) {});
  engine.LoadSceneNow("s");
  rig->network->NetworkLost = eng::GameObject::Create("NetworkLost");
  rig->network->Start();
  EXPECT_FALSE(rig->network->NetworkLost->activeSelf());

  // settle ends the call with the given index in one way of failing; state is the text that the
  // lost-connection notice is then expected to carry.
  struct Case {
    const char* what;
    std::function<void(size_t)> settle;
    std::string state;
  };
  // Enciphers a bad reply properly, so that the failure comes from the JSON inside and not from
  // the cipher.
  auto body = [&](const std::string& plain) { return Tovix::ProtocolUtil::EncryptString(plain); };
  // A status of 500 and an empty 200 both end as Finished, since the exchange itself went through;
  // a body that arrives but gives no known code ends as UnreadableReply. The order matters: the
  // report checked below is the one for cases[5], "not JSON".
  const std::vector<Case> cases = {
      {"server error", [&](size_t i) { http.respond(i, 500, "oops"); }, "Finished"},
      {"no connection", [&](size_t i) { http.fail(i); }, "Error"},
      {"time-out", [&](size_t i) { http.timeOut(i); }, "TimedOut"},
      {"empty body", [&](size_t i) { http.respond(i, 200, ""); }, "Finished"},
      {"not Base64", [&](size_t i) { http.respond(i, 200, "<html>proxy</html>"); }, "UnreadableReply"},
      {"not JSON", [&](size_t i) { http.respond(i, 200, body("nope")); }, "UnreadableReply"},
      {"no code", [&](size_t i) { http.respond(i, 200, body("{\"JSONProtocol\":\"{}\"}")); }, "UnreadableReply"},
      {"code as text", [&](size_t i) { http.respond(i, 200, body("{\"rCode\":\"Success\"}")); }, "UnreadableReply"},
      {"unknown code", [&](size_t i) { http.respond(i, 200, body("{\"rCode\":99}")); }, "UnreadableReply"},
      {"truncated cipher", [&](size_t i) { http.respond(i, 200, Reply(RC::Success).substr(0, 12)); },
       "UnreadableReply"},
  };
  // An id that is easy to find, set before the request is made; the report's copy of the record
  // must not show it.
  rig->info.DeviceID = "secret-device-42";
  Protocol_DailyReward::Request([&](RC c, const std::string&) { events.push_back("Daily " + std::to_string(int(c))); });
  // One request lives through all ten cases. Case i settles call i, and Retry() at the end sends
  // call i + 1 with the same body, so each turn starts with i + 1 calls made, and the loop leaves
  // call 10 open for the good reply.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_EQ(Calls(), i + 1);
    cases[i].settle(i);
    Frames();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(rig->network->IsNetwork);
    ASSERT_TRUE(rig->network->CurrentRecord());
    EXPECT_EQ(rig->network->CurrentRecord()->ProtocolName, "Protocol_DailyReward");
    ASSERT_EQ(rig->lost.size(), i + 1);
    EXPECT_EQ(rig->lost.back(), cases[i].state);
    EXPECT_TRUE(rig->network->NetworkLost->activeSelf());
    EXPECT_EQ(rig->network->ContinueErrorCount(), int(i + 1));
    // Five failures in a row are not reported; the sixth and every later one are.
    EXPECT_EQ(rig->reports.size(), i + 1 < 6 ? 0u : i + 1 - 5);
    rig->network->Retry();
    EXPECT_FALSE(rig->network->NetworkLost->activeSelf());
    EXPECT_EQ(Call(i + 1)->request().body, Call(0)->request().body);
  }
  const auto& report = rig->reports.front();
  EXPECT_EQ(report.title, BackendErrorTitle::NetworkManager);
  EXPECT_EQ(report.message, "Response_Error()");
  ASSERT_EQ(report.hints.size(), 4u);
  EXPECT_EQ(report.hints[0], "HTTPRequestStates = " + cases[5].state);
  EXPECT_EQ(report.hints[1], "ContinueErrorCount = 6");
  EXPECT_EQ(report.hints[2], "Protocol_DailyReward");
  EXPECT_EQ(report.hints[3].find("secret-device-42"), std::string::npos);
  // The mark has to be there too; otherwise a hint without the record would pass the check above.
  EXPECT_NE(report.hints[3].find("<redacted>"), std::string::npos);

  // An accepted reply delivers once and resets the count.
  http.respond(cases.size(), 200, Reply(RC::Success));
  Frames();
  EXPECT_EQ(events, std::vector<std::string>{"Daily 0"});
  EXPECT_EQ(rig->network->ContinueErrorCount(), 0);
  EXPECT_TRUE(rig->queue->IsEmpty());
}

// rig->overlay lists shows and hides in order, so a lone false is a hide with no show before it.
TEST_F(TransportTest, OverlayFollowsTheRequestAndIsHiddenByAnyReply) {
  // A request without the overlay sets IsNetwork but shows nothing.
  Tovix::Protocol_UpdateRank::Request(nullptr, 120);
  EXPECT_TRUE(rig->network->IsNetwork);
  EXPECT_TRUE(rig->overlay.empty());
  http.respond(0, 200, Reply(RC::Success));
  Frames();
  EXPECT_EQ(rig->overlay, std::vector<bool>{false});  // the reply still hides it
  EXPECT_TRUE(rig->queue->IsEmpty());                 // no callback: the reply is dropped
}

TEST_F(TransportTest, ACallbackThatThrowsIsReportedAndTheQueueGoesOn) {
  Protocol_FreeBox::Request([](RC, const std::string&) { throw std::runtime_error("handler broke"); });
  Protocol_DailyReward::Request([&](RC, const std::string&) { events.push_back("Daily"); });
  http.respond(0, 200, Reply(RC::Success));
  Frames();
  ASSERT_EQ(rig->reports.size(), 1u);
  EXPECT_EQ(rig->reports[0].message, "ProtocolSwitch Error / handler broke");
  // The queue moves on even though the callback threw: FreeBox is not sent again, and DailyReward
  // goes out in the same frame.
  ASSERT_EQ(Calls(), 2u);
  http.respond(1, 200, Reply(RC::Success));
  Frames();
  EXPECT_EQ(events, std::vector<std::string>{"Daily"});
}

TEST_F(TransportTest, AnUnreadableHeadSlotIsReportedAndSteppedOver) {
  rig->network->IsSendProtocol = false;
  rig->queue->Put(NetworkData{"Protocol_FreeBox", "{}"});
  rig->queue->Put(
      NetworkData{"Protocol_Gift", eng::json::write(Protocol_Request_Root{}, eng::json::EnumStyle::Number)});
  // Both copies of slot 0 have to be spoiled, since either one is enough to read it back. Removing
  // the file takes the file copy of Gift as well, but Gift keeps its preference copy.
  std::filesystem::remove(folder.path() / NetworkDataQueue::kSaveFile);
  rig->prefs.setString(NetworkDataQueue::SlotKey(0), "garbage");
  rig->network->Start_HTTPRequest();
  // One kick does both: it steps over slot 0 and sends slot 1.
  ASSERT_EQ(Calls(), 1u);
  EXPECT_EQ(rig->network->CurrentRecord()->ProtocolName, "Protocol_Gift");
  ASSERT_EQ(rig->reports.size(), 1u);
  EXPECT_NE(rig->reports[0].message.find("queue slot 0 cannot be read"), std::string::npos);

  // A consumed record left at the head (a crash between its two writes) does not hold the next.
  http.respond(0, 200, Reply(RC::Success));
  Frames();
  rig->queue->Put(
      NetworkData{"Protocol_FreeBox", eng::json::write(Protocol_Request_Root{}, eng::json::EnumStyle::Number)});
  rig->queue->Put(
      NetworkData{"Protocol_DailyReward", eng::json::write(Protocol_Request_Root{}, eng::json::EnumStyle::Number)});
  // Slots 0 and 1 are used up, so head is 2. Just the file copy there becomes the empty record;
  // the preference copy still holds FreeBox, and the slot must count as consumed all the same.
  const int head = rig->queue->GetLoadPoint();
  rig->files.save(std::to_string(head), NetworkData{}, NetworkDataQueue::kSaveFile, backendtest::QueueFileSettings());
  rig->network->Start_HTTPRequest();
  ASSERT_EQ(Calls(), 2u);
  EXPECT_EQ(rig->network->CurrentRecord()->ProtocolName, "Protocol_DailyReward");
}

TEST_F(TransportTest, ADanglingReplyForAnUnknownNameIsDroppedAfterTheQueueAdvanced) {
  // Put straight into the queue, past the request classes, so that no callback is set for the
  // name.
  rig->queue->Put(NetworkData{"Protocol_Unknown", "{\"ProtocolType\":0,\"JSONProtocol\":\"{}\"}"});
  rig->network->Start_HTTPRequest();
  http.respond(0, 200, Reply(RC::Success));
  Frames();
  EXPECT_TRUE(rig->queue->IsEmpty());
  EXPECT_TRUE(rig->reports.empty());
}

TEST_F(TransportTest, LogOutSendsWhatWaitsOrSaysItCannot) {
  std::vector<bool> done;
  // With an empty queue the callback runs inside the call, without a frame.
  rig->network->SendWaitingThenLogOut([&](bool ok) { done.push_back(ok); });
  EXPECT_EQ(done, std::vector<bool>{true});  // nothing waits

  Protocol_FreeBox::Request(nullptr);
  Tovix::Protocol_Gift::Request(nullptr);
  rig->network->SendWaitingThenLogOut([&](bool ok) { done.push_back(ok); });
  http.respond(0, 200, Reply(RC::Success));
  Frames();
  EXPECT_EQ(done.size(), 1u);
  http.respond(1, 200, Reply(RC::Success));
  Frames();
  EXPECT_EQ(done, (std::vector<bool>{true, true}));

  Protocol_FreeBox::Request(nullptr);
  rig->network->SendWaitingThenLogOut([&](bool ok) { done.push_back(ok); });
  // Call 2 is this FreeBox; calls 0 and 1 went to the pair above. Its failure ends the wait with
  // false instead of leaving the caller without an answer.
  http.fail(2);
  Frames();
  EXPECT_EQ(done, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(rig->queue->IsEmpty());  // the request is kept for later
}

TEST_F(TransportTest, RepeatedFailRepliesOpenThePopupAndWaitForItsRetryWithTheSameIdentity) {
  eng::Engine engine;
  engine.RegisterScene("s", [](eng::Scene&) {});
  engine.LoadSceneNow("s");
  rig->network->NetworkLost = eng::GameObject::Create("NetworkLost");
  rig->network->Start();
  // The X-Grumble-Request header, made of token, rewind and slot. It stays the same over resends,
  // so equal values mean the same queued request.
  auto identity = [&](size_t i) { return Call(i)->request().headers.at(2).second; };

  Protocol_GetHallofFame::Request(
      [&](RC c, const std::string&) { events.push_back("Hall " + std::to_string(int(c))); });
  // Every Fail but the last is followed by a kick, because a Fail starts no retry by itself. After
  // the last one the popup must open, and the loop stops kicking.
  for (int i = 0; i < NetworkManager::kFailRepliesBeforePopup; ++i) {
    ASSERT_EQ(Calls(), size_t(i) + 1);
    EXPECT_FALSE(rig->network->NetworkLost->activeSelf());
    http.respond(i, 200, Reply(RC::Fail));
    Frames();
    EXPECT_EQ(identity(i), identity(0));  // every send is the same request
    if (i + 1 < NetworkManager::kFailRepliesBeforePopup) rig->network->Start_HTTPRequest();
  }
  EXPECT_TRUE(rig->network->NetworkLost->activeSelf());
  // One notice for the whole run of Fails; a single Fail, as tested above, gives none.
  EXPECT_EQ(rig->lost, std::vector<std::string>{"ServerFail"});
  EXPECT_TRUE(rig->network->IsHeld());

  // Kicks wait for the player: nothing goes out, the new request queues behind.
  Protocol_FreeBox::Request([&](RC c, const std::string&) { events.push_back("FreeBox " + std::to_string(int(c))); });
  // Both the new request and this kick come while the manager is held, and neither may send.
  rig->network->Start_HTTPRequest();
  EXPECT_EQ(Calls(), size_t(NetworkManager::kFailRepliesBeforePopup));

  rig->network->Retry();
  EXPECT_FALSE(rig->network->NetworkLost->activeSelf());
  size_t n = Calls();
  ASSERT_EQ(n, size_t(NetworkManager::kFailRepliesBeforePopup) + 1);
  EXPECT_EQ(identity(n - 1), identity(0));
  http.respond(n - 1, 200, Reply(RC::Success));
  Frames();
  ASSERT_EQ(Calls(), n + 1);
  EXPECT_NE(identity(n), identity(0));  // the next request has its own
  http.respond(n, 200, Reply(RC::Success));
  Frames();
  EXPECT_EQ(events, (std::vector<std::string>{"Hall 0", "FreeBox 0"}));
}

TEST_F(TransportTest, ARefusedRequestIsReportedOnceAndTakenOutOfLine) {
  Protocol_GetHallofFame::Request(
      [&](RC c, const std::string&) { events.push_back("Hall " + std::to_string(int(c))); });
  Protocol_FreeBox::Request([&](RC c, const std::string&) { events.push_back("FreeBox " + std::to_string(int(c))); });
  // This status is final, unlike the 500 of the failure cases: the request is dropped from the
  // queue and not kept for a retry.
  http.respond(0, NetworkManager::kRefusedStatus, "refused: unsupported request kind");
  Frames();
  // The one behind it goes out at once; the refused one never again.
  ASSERT_EQ(Calls(), 2u);
  EXPECT_EQ(Envelope(Call(1)).ProtocolType, DefineType::Protocol::FreeBox_v4);
  http.respond(1, 200, Reply(RC::Success));
  Frames();
  rig->network->Start_HTTPRequest();
  EXPECT_EQ(Calls(), 2u);
  EXPECT_EQ(events, std::vector<std::string>{"FreeBox 0"});
  EXPECT_TRUE(rig->queue->IsEmpty());
  EXPECT_TRUE(rig->lost.empty());
  ASSERT_EQ(rig->reports.size(), 1u);
  EXPECT_EQ(rig->reports[0].message, "Request refused");
  EXPECT_EQ(rig->reports[0].hints,
            (std::vector<std::string>{"Protocol_GetHallofFame", "refused: unsupported request kind"}));
}

}  // namespace

// Once the ring has turned, the head of an empty queue is a consumed (dropped) slot: a kick leaves it (and
// the storage) alone, and the next request written there goes out as usual.
TEST_F(TransportTest, AKickOnAnEmptyQueueAfterTheRingTurnedWritesNothing) {
  Protocol_FreeBox::Request([&](RC c, const std::string&) { events.push_back("FreeBox " + std::to_string(int(c))); });
  Frames();
  ASSERT_EQ(Calls(), 1u);
  http.respond(0, 200, Reply(RC::Success));
  Frames();
  ASSERT_EQ(events, std::vector<std::string>{"FreeBox 0"});
  // Both points back on the consumed slot 0, one turn later.
  for (const char* key : {NetworkDataQueue::kSavePointKey, NetworkDataQueue::kLoadPointKey}) rig->prefs.setInt(key, 0);
  // The rewinds must turn together. With both points at 0, a save rewind of 1 against a load
  // rewind of 0 is a full ring of 1001 requests; 1 and 1 is an empty one.
  for (const char* key : {NetworkDataQueue::kSaveRewindKey, NetworkDataQueue::kLoadRewindKey})
    rig->prefs.setInt(key, 1);
  rig->prefs.save();
  ASSERT_TRUE(rig->queue->IsEmpty());
  ASSERT_FALSE(rig->queue->Get().has_value());  // consumed slots are dropped

  int writes = 0;
  // Installed after save(), so that the writes of the setup above are not counted.
  rig->prefs.setWriteHook([&](const std::filesystem::path&) { ++writes; });
  // The save file gets no hook here, so its time stamp serves to show a write.
  const auto fileTime = std::filesystem::last_write_time(folder.path() / NetworkDataQueue::kSaveFile);
  rig->network->Start_HTTPRequest();
  Frames(3);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(std::filesystem::last_write_time(folder.path() / NetworkDataQueue::kSaveFile), fileTime);
  EXPECT_EQ(Calls(), 1u);
  EXPECT_FALSE(rig->network->IsSendProtocol);
  EXPECT_EQ(rig->queue->GetLoadPoint(), 0);

  Protocol_DailyReward::Request([&](RC c, const std::string&) { events.push_back("Daily " + std::to_string(int(c))); });
  Frames();
  ASSERT_EQ(Calls(), 2u);
  // Slot 0 again, but on turn 1: the first request was /0/0 and this one is /1/0, so the reuse of
  // a slot does not repeat an identity.
  EXPECT_EQ(Call(1)->request().headers[2].second, rig->prefs.getString("NDQ_Token") + "/1/0");
  http.respond(1, 200, Reply(RC::Success));
  Frames();
  EXPECT_EQ(events, (std::vector<std::string>{"FreeBox 0", "Daily 0"}));
}

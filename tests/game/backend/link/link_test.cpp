// The backend client against the local backend over loopback HTTP.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "engine/core/Settings.h"
#include "engine/core/SignedToken.h"
#include "protocol/ProtocolUtil.h"
#include "support/LocalBackendFixture.h"
#include "support/PurchaseTokens.h"
#include "support/Seams.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the children
// inherit the test's environment.
extern char** environ;

using RC = DefineType::ResponseCode;
using P = DefineType::Protocol;

namespace {

class LinkTest : public backendtest::LocalBackendFixture {};

// The expected field lists are not alphabetical, so the comparisons below hold only if parse keeps
// the keys in the order of the text.
std::vector<std::string> Keys(const std::string& json) {
  std::vector<std::string> keys;
  auto j = eng::json::parse(json);
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST_F(LinkTest, RequestsOfOneFrameReachTheServerInOrderEachAfterTheReplyBefore) {
  // The flags are atomic because the interceptor runs on the server's side while the reply
  // callbacks run as the test drives the client.
  std::atomic<bool> firstDispatched{false};
  std::atomic<bool> secondSawFirstDispatched{false};
  backend->SetInterceptor([&](const localbackend::ReceivedRequest& r) -> std::optional<localbackend::HttpAnswer> {
    // This samples, at the moment the second request arrives, whether the callback of the first
    // has already run. Checking the order of arrival alone would not show that the client waited
    // for the reply.
    if (r.kind == int(P::GetServerTime_v2)) secondSawFirstDispatched = firstDispatched.load();
    // An empty result lets the backend answer in its normal way, so the interceptor only observes
    // here.
    return std::nullopt;
  });
  std::vector<std::string> events;
  Tovix::Protocol_VersionCheck::Request([&](RC c, const std::string&) {
    events.push_back("VersionCheck " + std::to_string(int(c)));
    firstDispatched = true;
  });
  Tovix::Protocol_GetServerTime::Request([&](RC c, const std::string& text) {
    events.push_back("ServerTime " + std::to_string(int(c)));
    EXPECT_FALSE(eng::json::read<Tovix::RES_GetServerTime>(text).ServerTimeUTC.empty());
  });
  ASSERT_TRUE(Drain());
  auto got = backend->Received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, int(P::VersionCheck_v1));
  EXPECT_EQ(got[1].kind, int(P::GetServerTime_v2));
  EXPECT_TRUE(secondSawFirstDispatched);
  EXPECT_EQ(events, (std::vector<std::string>{"VersionCheck 0", "ServerTime 0"}));
}

TEST_F(LinkTest, AFailReplyHoldsTheRequestFirstAndTheNextKickSendsItBeforeTheOthers) {
  std::vector<std::string> events;
  backend->FailNext(1);
  Protocol_GetHallofFame::Request(
      [&](RC c, const std::string&) { events.push_back("Hall " + std::to_string(int(c))); });
  // Both conditions are needed: the server counts the request before the client has dealt with the
  // failed reply, so the count alone would end the wait too early.
  ASSERT_TRUE(rig->RunUntil([&] { return backend->ReceivedCount() == 1 && rig->Idle(); }));
  for (int i = 0; i < 5; ++i) rig->Frame();
  EXPECT_EQ(backend->ReceivedCount(), 1u);  // nothing is re-sent by itself
  EXPECT_TRUE(events.empty());
  // The failed request is still held in the queue, and its callback has not been told of the
  // failure.
  EXPECT_EQ(rig->queue->WaitingCount(), 1);

  // Asking for something else is the kick that restarts sending. The held request goes out again
  // first, so the server sees Hall, Hall, Time.
  Tovix::Protocol_GetServerTime::Request(
      [&](RC c, const std::string&) { events.push_back("Time " + std::to_string(int(c))); });
  ASSERT_TRUE(Drain());
  auto got = backend->Received();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, int(P::GetHallofFrame_v2));
  EXPECT_EQ(got[1].kind, int(P::GetHallofFrame_v2));
  // The repeat must be the same envelope, not a newly built request.
  EXPECT_EQ(got[1].envelope, got[0].envelope);
  EXPECT_EQ(got[2].kind, int(P::GetServerTime_v2));
  // One Hall event for two deliveries shows that the callback fires for the reply that succeeded
  // and not for the failed one.
  EXPECT_EQ(events, (std::vector<std::string>{"Hall 0", "Time 0"}));
}

TEST_F(LinkTest, EveryKindArrivesWithItsNumberNameAndFieldsInOrderAndIsAnsweredWithItsRecord) {
  using CA = std::vector<std::string>;
  const CA common = {"AppID", "DeviceID", "Platform", "UniqueID"};
  // Many kinds send the four common fields first and their own after them; kinds with another
  // order spell out the full list.
  auto with = [&](CA extra) {
    CA out = common;
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
  };
  // One row per request kind: send queues it with the given callback, and readReply throws if the
  // reply text does not fit the expected record.
  struct Kind {
    std::string name;
    P kind;
    CA fields;
    std::function<void(ProtocolCallback)> send;
    std::function<void(const std::string&)> readReply;
  };
  auto& info = rig->info;
  // The argument matters only for its type. The returned function reads the text as that type and
  // drops the result, since a read without an exception is the whole check.
  auto reads = [](auto record) { return [](const std::string& text) { eng::json::read<decltype(record)>(text); }; };
  // The rows are sent in this order and the arrivals are compared by index, so order matters
  // twice. Create comes before Login, and the name-writing checks at the end use fixed positions:
  // 0 is VersionCheck, 5 is GetRank and 18 is UserDatas. Adding or moving a row means updating
  // those positions and the expected count.
  const std::vector<Kind> kinds = {
      {"Protocol_VersionCheck",
       P::VersionCheck_v1,
       {"AppVersion", "AppID", "DeviceID", "Platform"},
       [](auto cb) { Tovix::Protocol_VersionCheck::Request(cb); },
       reads(Tovix::RES_VersionCheck{})},
      {"Protocol_Create",
       P::Create_v1,
       {"ID", "Type", "DeviceID", "Platform", "AppID", "RealDeviceID"},
       [](auto cb) { Tovix::Protocol_Create::Request(cb); },
       reads(Tovix::RES_Create{})},
      {"Protocol_Login",
       P::Login_v4,
       {"ID", "Type", "DeviceID", "Platform", "AppID", "Localization", "AppVersionCode", "RealDeviceID",
        "BalanceDataVersion", "LocalizationDataVersion", "NoticeDataVersion", "CrossPromotionDataVersion",
        "RewardedCrosspromotionDataVersion"},
       [](auto cb) { Tovix::Protocol_Login::Request(cb); },
       [](const std::string& text) {
         EXPECT_EQ(Keys(text),
                   (CA{"UserInfoData", "LocalizationData", "BalanceData", "NoticeData", "CrosspromotionData",
                       "RewardedCrosspromotionData", "GiftData", "UserDatasJSON", "PeriodInAppItemList"}));
         auto res = eng::json::read<Tovix::RES_Login>(text);
         EXPECT_GT(res.UserInfoData.UniqueID, 0);
         EXPECT_FALSE(res.BalanceData.has_value());  // nothing newer on a fresh backend
       }},
      {"Protocol_SocialLogin",
       P::SocialLogin_v4,
       {"ID", "Type", "DeviceID", "Platform", "AppID", "RealDeviceID"},
       [&info](auto cb) {
         // This changes the shared info at the time of queuing, so the rows after it are queued
         // with the Google session as well. The id is signed with the signin.secret setting.
         info.SessionType = "Google";
         info.SessionID = eng::SignToken(eng::Settings::instance().get("signin.secret"), "g-1");
         Tovix::Protocol_SocialLogin::Request(cb);
       },
       reads(Tovix::RES_SocialLogin{})},
      {"Protocol_UpdateRank", P::UpdateRank_v3, with({"Score"}),
       [](auto cb) { Tovix::Protocol_UpdateRank::Request(cb, 900); }, reads(Tovix::RES_UpdateRank{})},
      {"Protocol_GetRank", P::GetRank_v2, common, [](auto cb) { Protocol_GetRank::Request(cb); }, reads(RES_GetRank{})},
      {"Protocol_GetHallofFame", P::GetHallofFrame_v2, common, [](auto cb) { Protocol_GetHallofFame::Request(cb); },
       reads(RES_GetHallofFame{})},
      {"Protocol_RegistNickName", P::RegistNickName_v2, with({"NickName"}),
       [](auto cb) { Tovix::Protocol_RegistNickName::Request(cb, "Ann"); }, reads(Tovix::RES_RegistNickName{})},
      {"Protocol_UpdateLevel", P::UpdateLevel_v1, with({"Level"}),
       [](auto cb) { Tovix::Protocol_UpdateLevel::Request(cb, 4); }, reads(Tovix::RES_UpdateLevel{})},
      {"Protocol_GetGhostPlay", P::GetGhostPlay_v1,
       with({"UpScore", "DownScore", "Count", "GhostPlayDataVersion", "RealDeviceID"}),
       [](auto cb) { Protocol_GetGhostPlay::Request(cb, 0, 0, 30); }, reads(RES_GetGhostPlay{})},
      {"Protocol_UpdateGhostPlay", P::UpdateGhostPlay_v1, with({"Score", "GhostPlayData", "GhostPlayDataVersion"}),
       [](auto cb) { Tovix::Protocol_UpdateGhostPlay::Request(cb, 900, "ghost"); },
       reads(Tovix::RES_UpdateGhostPlay{})},
      {"Protocol_BuyJewel", P::BuyJewel_v2, with({"Package", "ProductID", "Token"}),
       [](auto cb) { Protocol_BuyJewel::Request(cb, "item_001", PurchaseToken("GPA.1", "item_001")); },
       reads(RES_BuyJewel{})},
      {"Protocol_Clan", P::Clan_V2, with({"ClanID", "CallType", "JSON"}),
       [](auto cb) { Tovix::Protocol_Clan::Request(cb, Tovix::REQ_Clan_CallType::Create, -1, "[\"Owls\"]"); },
       reads(Tovix::RES_Clan{})},
      {"Protocol_Gift", P::Gift_v2, common, [](auto cb) { Tovix::Protocol_Gift::Request(cb); },
       reads(Tovix::RES_Gift{})},
      {"Protocol_Friend", P::Friend_v2, with({"CallType", "JSON"}),
       [](auto cb) { Tovix::Protocol_Friend::Request(cb, Tovix::REQ_Friend_CallType::GetInfo, ""); },
       reads(Tovix::RES_Friend{})},
      {"Protocol_GetServerTime",
       P::GetServerTime_v2,
       {},
       [](auto cb) { Tovix::Protocol_GetServerTime::Request(cb); },
       reads(Tovix::RES_GetServerTime{})},
      {"Protocol_GetOutGameReward", P::GetOutGameReward_v2, with({"reqTime"}),
       [](auto cb) { Protocol_GetOutGameReward::Request(cb, 30); }, reads(RES_GetOutGameReward{})},
      {"Protocol_GetVideoReward", P::GetVideoReward_v2, with({"CallType"}),
       [](auto cb) { Protocol_GetVideoReward::Request(cb, REQ_GetVideoReward_CallType::Get); },
       [](const std::string& text) {
         // The reply carries a second record as JSON text in one of its fields, so both layers
         // have to be read.
         eng::json::read<RES_GetVideoReward_Data>(eng::json::read<RES_GetVideoReward>(text).JSON);
       }},
      {"Protocol_UserDatas",
       P::UserDatas_V2,
       {"AppID", "DeviceID", "RealDeviceID", "Platform", "UniqueID", "CallType", "jsonDatas"},
       [](auto cb) {
         Protocol_UserDatas::Request(cb, REQ_UserDatas_CallType::Update,
                                     std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Goods, "[\"100\",\"7\"]"}});
       },
       reads(RES_UserDatas{})},
      {"Protocol_TimeLoginReward", P::TimeLoginReward_v3, common,
       [](auto cb) { Protocol_TimeLoginReward::Request(cb); }, reads(RES_TimeLoginReward{})},
      {"Protocol_FreeBox", P::FreeBox_v4, common, [](auto cb) { Protocol_FreeBox::Request(cb); }, reads(RES_FreeBox{})},
      {"Protocol_GetGreenChestCount", P::GetGreenChestCount_v4, with({"UseType"}),
       [](auto cb) { Protocol_GetGreenChestCount::Request(cb, 1); }, reads(RES_GetGreenChestCount{})},
      {"Protocol_MainMenuSlot", P::MainMenuSlot_v4, with({"CallType", "JSON"}),
       [](auto cb) {
         Protocol_MainMenuSlot::Request(cb, REQ_MainMenuSlot_CallType::Register_Chest, "[\"Chest_1004\",\"21600\"]");
       },
       reads(RES_MainMenuSlot{})},
      {"Protocol_PeriodInApp_GetJewel", P::PeriodInApp_GetJewel, common,
       [](auto cb) { Protocol_PeriodInApp_GetJewel::Request(cb); }, reads(RES_PeriodInApp_GetJewel{})},
      {"Protocol_DailyReward", P::DailyReward, common, [](auto cb) { Protocol_DailyReward::Request(cb); },
       reads(RES_DailyReward{})},
  };
  ASSERT_EQ(kinds.size(), 25u);

  // Replies are filed by name because they arrive later, while the queue is drained. The callback
  // therefore holds its own copy of the name.
  std::map<std::string, std::pair<RC, std::string>> replies;
  for (const auto& k : kinds) {
    std::string name = k.name;
    k.send([&replies, name](RC c, const std::string& text) { replies[name] = {c, text}; });
  }
  ASSERT_TRUE(Drain(20));

  auto got = backend->Received();
  // This has to stop the test on a mismatch, since the loop indexes both lists with the same
  // position.
  ASSERT_EQ(got.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].name);
    EXPECT_EQ(got[i].kind, int(kinds[i].kind));
    EXPECT_EQ(got[i].kindName, eng::json::enumName(kinds[i].kind));
    EXPECT_EQ(Keys(got[i].record), kinds[i].fields);
    // Without this check the lookup below would insert an empty reply for a missing name and hide
    // that no callback ran.
    ASSERT_TRUE(replies.count(kinds[i].name));
    const auto& [code, text] = replies[kinds[i].name];
    EXPECT_EQ(code, kinds[i].name == "Protocol_Gift" ? RC::Pass : RC::Success);  // no gift waits
    EXPECT_NO_THROW(kinds[i].readReply(text));
  }
  // The enumeration-name writer reaches the wire for the user data and the rewritten kinds.
  EXPECT_TRUE(got[18].kindWrittenAsName);
  EXPECT_TRUE(got[5].kindWrittenAsName);
  EXPECT_FALSE(got[0].kindWrittenAsName);
}

TEST_F(LinkTest, TheUserIdOfTheLoginReplyIsOnTheWireForARankRequestQueuedBeforeIt) {
  // The account has to exist before the login below. The queue is drained here so that the next
  // two requests share a frame of their own.
  Tovix::Protocol_Create::Request(nullptr);
  ASSERT_TRUE(Drain());
  // Login and a rank request in one frame, before any user id is known.
  Tovix::Protocol_Login::Request([&](RC c, const std::string& text) {
    ASSERT_EQ(c, RC::Success);
    // The id is stored inside the callback, which runs before the next queued request is sent.
    // Storing it after Drain would be too late for the rank request.
    rig->info.UniqueID = eng::json::parse(text)["UserInfoData"]["UniqueID"].get<int>();
  });
  Protocol_GetRank::Request(nullptr);
  ASSERT_TRUE(Drain());
  ASSERT_GT(rig->info.UniqueID, 0);
  auto got = backend->Received();
  // The three are Create, Login and GetRank, which puts the rank request at index 2.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].kind, int(P::GetRank_v2));
  EXPECT_TRUE(got[2].kindWrittenAsName);
  // The rank request was queued with no user id known, so finding the id here means the record was
  // brought up to date when it was sent.
  EXPECT_EQ(eng::json::parse(got[2].record)["UniqueID"], rig->info.UniqueID);
  // The queued copy kept the id it was made with.
  EXPECT_EQ(eng::json::parse(got[2].envelope)["ProtocolType"], "GetRank_v2");
}

// A real client process is killed while its purchase is in flight; the next start sends it again
// and the reply still grants the jewels.
TEST_F(LinkTest, AClientKilledWithARequestInFlightSendsItAgainAfterARestart) {
  Tovix::Protocol_Create::Request(nullptr);  // the account of "device-1"
  ASSERT_TRUE(Drain());

  std::mutex m;
  std::condition_variable cv;
  // Two flags under one mutex form a handshake: held tells the test that the purchase has reached
  // the server, and released tells the handler to let go. They are flags and not bare
  // notifications, so a signal sent before the other side waits is not lost.
  bool held = false, released = false;
  backend->SetInterceptor([&](const localbackend::ReceivedRequest& r) -> std::optional<localbackend::HttpAnswer> {
    if (r.kind != int(P::BuyJewel_v2)) return std::nullopt;
    std::unique_lock<std::mutex> lock(m);
    if (released) return std::nullopt;  // the second time through: handled normally
    held = true;
    cv.notify_all();
    // The lock is given up during the wait, so the test can take it to set released. The 20-second
    // limit keeps the handler from blocking for good if the test stops early.
    cv.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
    return localbackend::HttpAnswer{503, "the reply never reached the client"};
  });

  const std::string url = server->BaseUrl() + "Tovix_Protocol.aspx";
  const std::string dir = folder.path().string();
  rig.reset();  // the child owns the data folder now
  // The child expects exactly the data folder and then the URL, and exits with a usage message
  // otherwise. The casts are there because posix_spawn takes non-const strings.
  char* argv[] = {const_cast<char*>(BACKEND_CHILD_PATH), const_cast<char*>(dir.c_str()), const_cast<char*>(url.c_str()),
                  nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, BACKEND_CHILD_PATH, nullptr, nullptr, argv, environ), 0);
  {
    std::unique_lock<std::mutex> lock(m);
    // Waiting for held places the kill in the right window: the request has left the child, but no
    // reply has been given.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return held; }));
  }
  // SIGKILL cannot be caught, so the child gets no chance to save on exit. What the restart finds
  // is what had been written before the send.
  kill(child, SIGKILL);
  int status = 0;
  // Reaping the child also makes sure it is gone before a new rig opens the same folder.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  {
    std::lock_guard<std::mutex> lock(m);
    // With this set, the held handler returns its 503 to a dead client, and the repeated purchase
    // passes through to the normal handling.
    released = true;
  }
  cv.notify_all();

  // The next start: same data folder, no callbacks set in this run.
  ResetSeams();
  rig = std::make_unique<backendtest::ClientRig>(folder.path(), *http, url);
  InstallGrantHandlers();
  // No request has been made in this run, so the one waiting entry was loaded from the data
  // folder.
  ASSERT_EQ(rig->queue->WaitingCount(), 1);
  // Nothing new is requested here that could kick the queue, so the test enables sending and
  // starts it itself.
  rig->network->IsSendProtocol = true;
  rig->network->Start_HTTPRequest();
  ASSERT_TRUE(Drain());
  auto got = backend->Received();
  // Index 0 is Create, 1 is the child's purchase that was held, and 2 is the repeat after the
  // restart.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].envelope, got[1].envelope);  // the very same request
  EXPECT_EQ(eng::json::parse(got[2].record)["Token"], PurchaseToken("GPA.child", "item_002"));
  EXPECT_EQ(rig->jewels, 550);  // item_002 granted and stored without a shop callback
}

// The command-line server: it prints the port it bound, serves, stops cleanly on SIGTERM and keeps
// its accounts in the database file.
TEST(BackendToolTest, ServesOnTheChosenPortAndKeepsItsDatabase) {
  backendtest::DataFolder data;
  const std::string db = (data.path() / "tool.db").string();
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The tool's standard output becomes the write end of the pipe. Its copy of the read end is
  // closed because only the test reads.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Port 0 asks the system for a free port, so parallel runs do not collide; the number is learned
  // from the first line of output.
  char* argv[] = {const_cast<char*>(BACKEND_TOOL_PATH),
                  const_cast<char*>("--port"),
                  const_cast<char*>("0"),
                  const_cast<char*>("--db"),
                  const_cast<char*>(db.c_str()),
                  nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, BACKEND_TOOL_PATH, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // While the test kept its own write end open, a tool that exited early would not produce an end
  // of file, and the read loop would have to run into its timeout.
  close(out[1]);

  std::string line;
  pollfd pfd{out[0], POLLIN, 0};
  // One read may return part of a line, so pieces are joined until a newline arrives. The loop
  // also ends after 10 seconds without output, on end of file or on a read error.
  while (line.find('\n') == std::string::npos && poll(&pfd, 1, 10000) > 0) {
    char buf[256];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  // A line such as "40123" gives the port, while empty or non-numeric text gives 0 and fails the
  // check below, which prints what was read.
  const int port = std::atoi(line.c_str());
  ASSERT_GT(port, 0) << line;

  ResetSeams();
  auto http = plat::makeCurlHttpClient();
  {
    // The inner scope ends the rig before the HTTP client it was built on is reset. Its folder
    // lies beside the database file, under the same temporary folder.
    backendtest::ClientRig rig(data.path() / "client", *http,
                               "http://127.0.0.1:" + std::to_string(port) + "/Tovix_Protocol.aspx");
    std::vector<RC> codes;
    Tovix::Protocol_Create::Request([&](RC c, const std::string&) { codes.push_back(c); });
    ASSERT_TRUE(rig.RunUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<RC>{RC::Success});
  }
  ResetSeams();
  http.reset();  // closes the kept-alive connection, so the server need not wait it out
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  // A process ended by the signal itself would fail WIFEXITED, so this requires the tool to handle
  // SIGTERM and return 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The tool has exited by now, so the database file is opened here by a second backend inside the
  // test, with no server in front of it.
  localbackend::LocalBackend reopened(localbackend::BackendConfig{db, "", {}});
  Tovix::REQ_Login login;
  login.DeviceID = "device-1";
  // The login record is written to JSON text first and then placed as a string in the root record,
  // which is written to JSON again. The kind goes out as a number.
  Protocol_Request_Root root{P::Login_v4, eng::json::write(login, eng::json::EnumStyle::Number)};
  // HandleProtocol takes the body in its encrypted form and answers in the same form, so both
  // directions need the protocol helper.
  auto answer =
      reopened.HandleProtocol(Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number)));
  auto reply = eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(answer.body));
  // No Create was sent to this second backend, so the account it logs in is the one the tool
  // stored in the file.
  EXPECT_EQ(reply.rCode, RC::Success);
}

}  // namespace

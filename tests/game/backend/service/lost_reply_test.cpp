// The backend path with replies lost after the backend has answered: through a proxy that drops
// the reply, a re-sent request gets the reply of the first send and is not applied twice.
#include <gtest/gtest.h>

#include <memory>

#include "DataSets.h"
#include "engine/text/Number.h"
#include "protocol/ProtocolUtil.h"
#include "support/LocalBackendFixture.h"
#include "support/PurchaseTokens.h"
#include "support/ReplyDroppingProxy.h"

using RC = DefineType::ResponseCode;
using P = DefineType::Protocol;
using Proxy = backendtest::ReplyDroppingProxy;

namespace {

P KindOf(const std::string& body) {
  return eng::json::read<Protocol_Request_Root>(Tovix::ProtocolUtil::DecryptString(body)).ProtocolType;
}

// Drops the reply to the first request of a kind; passes every other.
Proxy::Rule DropFirst(P kind) {
  auto done = std::make_shared<bool>(false);
  return [=](const std::string& body) {
    if (*done || KindOf(body) != kind) return Proxy::Action::Pass;
    *done = true;
    return Proxy::Action::Drop;
  };
}

class LostReplyTest : public backendtest::LocalBackendFixture {
 protected:
  void SetUp() override {
    LocalBackendFixture::SetUp();
    localbackend::DataSetOptions sets;
    sets.gifts = {"Welcome:300:25"};
    localbackend::InstallDataSets(*backend, sets);
    proxy = std::make_unique<Proxy>(server->port(), nullptr);
    rig = std::make_unique<backendtest::ClientRig>(
        folder.path(), *http, "http://127.0.0.1:" + std::to_string(proxy->port()) + "/Tovix_Protocol.aspx");
    rig->network->CurrentGoods = [this] { return Goods(rig->coins, rig->jewels); };
    InstallGrantHandlers();
  }
  void TearDown() override {
    rig.reset();
    proxy.reset();
    LocalBackendFixture::TearDown();
  }
  static std::string Goods(double coins, int jewels) {
    return eng::json::write(std::vector<std::string>{eng::text::FormatRoundTrip(coins), std::to_string(jewels)},
                            eng::json::EnumStyle::Number);
  }
  // Sends until the reply has arrived, pressing the network popup's retry after each lost one.
  RC SendAndRetry(const std::function<void(ProtocolCallback)>& send, std::string* text = nullptr) {
    std::optional<RC> code;
    send([&](RC c, const std::string& t) {
      code = c;
      if (text) *text = t;
    });
    for (int attempt = 0; attempt < 5 && !code; ++attempt) {
      size_t lost = rig->lost.size();
      rig->RunUntil([&] { return code.has_value() || rig->lost.size() > lost; });
      if (!code) rig->network->Retry();
    }
    EXPECT_TRUE(Drain());
    return code.value_or(RC::Fail);
  }
  // The backend's coins and jewels, as a login reply shows them.
  std::vector<std::string> BackendGoods(Tovix::RES_Login* login = nullptr) {
    std::string text;
    EXPECT_EQ(SendAndRetry([](ProtocolCallback cb) { Tovix::Protocol_Login::Request(cb); }, &text), RC::Success);
    auto res = eng::json::read<Tovix::RES_Login>(text);
    if (login) *login = res;
    for (const auto& c : res.UserDatasJSON)
      if (c.key == REQ_UserDatas_DataType::Goods) return eng::json::read<std::vector<std::string>>(c.dataJSON);
    return {};
  }

  std::unique_ptr<Proxy> proxy;
};

TEST_F(LostReplyTest, ARePurchaseAGiftClaimAndALoginWhoseRepliesWereLostAreAppliedOnce) {
  ASSERT_EQ(SendAndRetry([](ProtocolCallback cb) { Tovix::Protocol_Create::Request(cb); }), RC::Success);
  Tovix::RES_Login login;
  BackendGoods(&login);
  ASSERT_EQ(login.GiftData.GiftItems.size(), 1u);

  // The purchase's reply is lost after the grant, and a coins-and-jewels sync queued before the
  // reply arrived waits behind it with the old balance.
  proxy->SetRule(DropFirst(P::BuyJewel_v2));
  std::vector<UserDatas_JSON> stale = {{REQ_UserDatas_DataType::Goods, Goods(0, 0)}};
  std::string bought;
  RC code = SendAndRetry(
      [&](ProtocolCallback cb) {
        Protocol_BuyJewel::Request(cb, "item_002", PurchaseToken("GPA.lost", "item_002"));
        Protocol_UserDatas::Request([](RC, const std::string&) {}, REQ_UserDatas_CallType::Update, stale);
      },
      &bought);
  EXPECT_EQ(proxy->Dropped(), 1);
  EXPECT_EQ(code, RC::Success);
  EXPECT_EQ(eng::json::read<RES_BuyJewel>(bought).Jewel, 550);
  EXPECT_EQ(rig->jewels, 550);
  EXPECT_EQ(BackendGoods(), (std::vector<std::string>{"0", "550"}));

  // The gift claim's reply is lost: the claim is answered again, the gift is not lost.
  proxy->SetRule(DropFirst(P::Gift_v2));
  std::string claimed;
  EXPECT_EQ(SendAndRetry([](ProtocolCallback cb) { Tovix::Protocol_Gift::Request(cb); }, &claimed), RC::Success);
  EXPECT_EQ(proxy->Dropped(), 2);
  EXPECT_EQ(eng::json::read<Tovix::RES_Gift>(claimed).Jewel, 25);
  EXPECT_EQ(rig->jewels, 575);
  EXPECT_EQ(rig->coins, 300);
  Protocol_UserDatas::Request(
      [](RC, const std::string&) {}, REQ_UserDatas_CallType::Update,
      std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Goods, Goods(rig->coins, rig->jewels)}});
  ASSERT_TRUE(Drain());
  EXPECT_EQ(BackendGoods(&login), (std::vector<std::string>{"300", "575"}));
  EXPECT_TRUE(login.GiftData.GiftItems.empty());

  // A login whose reply is lost is answered again from what the backend kept.
  const int64_t replays = backend->ReplayCount();
  proxy->SetRule(DropFirst(P::Login_v4));
  EXPECT_EQ(BackendGoods(), (std::vector<std::string>{"300", "575"}));
  EXPECT_EQ(backend->ReplayCount(), replays + 1);
  EXPECT_EQ(proxy->Dropped(), 3);
  EXPECT_EQ(backend->ReplayCount(), 3);  // the purchase, the claim and the login: each applied once
}

}  // namespace

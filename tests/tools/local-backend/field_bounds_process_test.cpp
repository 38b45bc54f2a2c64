// The backend bounds what it stores: a request with a field over its bound is refused over HTTP
// and leaves nothing in the database; the same request within the bounds is taken.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "FieldBounds.h"
#include "engine/json/Record.h"
#include "protocol/NetworkData.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"
#include "support/BackendDb.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

using P = DefineType::Protocol;
using RC = DefineType::ResponseCode;

namespace {

template <class REQ>
httplib::Result Post(int port, P kind, const REQ& record) {
  Protocol_Request_Root root{kind, eng::json::write(record, eng::json::EnumStyle::Number)};
  const std::string body = Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number));
  httplib::Client http("127.0.0.1", port);
  http.set_read_timeout(30, 0);
  http.set_write_timeout(30, 0);
  return http.Post("/Tovix_Protocol.aspx", body, "text/plain");
}

// Accounts stored, and the longest device id among them.
std::pair<int, int> Accounts(const std::string& db) {
  const auto rows = backenddb::Rows(db, "SELECT count(*), coalesce(max(length(device_id)), 0) FROM accounts");
  if (rows.empty() || rows[0].size() < 2) return {-1, -1};
  return {std::stoi(rows[0][0]), std::stoi(rows[0][1])};
}

}  // namespace

TEST(BackendFieldBounds, OversizedFieldsAreRefusedAndNotStored) {
  TempDir dir;
  const std::string db = dir.str() + "/backend.db";
  gameproc::BackendProcess backend(db);
  ASSERT_GT(backend.port(), 0);

  struct Case {
    const char* name;
    std::string deviceId;
    std::string nickname;
  };
  const Case refused[] = {
      {"a 5 MB device id", std::string(5u << 20, 'd'), ""},
      {"a device id one byte over", std::string(localbackend::kMaxIdBytes + 1, 'd'), ""},
      {"a 300 KB platform name inside a login", "", std::string(300u << 10, 'n')},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    auto send = [&] {
      if (c.nickname.empty()) {
        Tovix::REQ_Create create;
        create.DeviceID = c.deviceId;
        create.Type = "Guest";
        create.Platform = "Android";
        return Post(backend.port(), P::Create_v1, create);
      }
      Tovix::REQ_Login login;
      login.DeviceID = "dev-short";
      login.Type = "Guest";
      login.Platform = c.nickname;
      return Post(backend.port(), P::Login_v4, login);
    };
    httplib::Result r = send();
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 422) << r->body.substr(0, 200);
    EXPECT_NE(r->body.find("too long"), std::string::npos) << r->body.substr(0, 200);
    EXPECT_EQ(Accounts(db), std::make_pair(0, 0));
  }

  // At its bound a device id is taken and stored.
  Tovix::REQ_Create create;
  create.DeviceID = std::string(localbackend::kMaxIdBytes, 'd');
  create.Type = "Guest";
  create.Platform = "Android";
  httplib::Result r = Post(backend.port(), P::Create_v1, create);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  auto reply = eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(r->body));
  EXPECT_EQ(reply.rCode, RC::Success);
  EXPECT_EQ(Accounts(db), std::make_pair(1, static_cast<int>(localbackend::kMaxIdBytes)));
}

TEST(BackendFieldBounds, BoundsByFieldName) {
  using localbackend::FieldBound;
  using localbackend::OversizedField;
  EXPECT_EQ(FieldBound("DeviceID"), localbackend::kMaxIdBytes);
  EXPECT_EQ(FieldBound("NickName"), localbackend::kMaxNameBytes);
  EXPECT_EQ(FieldBound("JSON"), localbackend::kMaxJsonTextBytes);
  // Nested lists and objects are walked: a user-data text over the bound is found inside its list.
  const std::string big(localbackend::kMaxJsonTextBytes + 1, 'x');
  auto found = OversizedField(R"({"DeviceID":"d","jsonDatas":[{"key":1,"dataJSON":")" + big + R"("}]})");
  ASSERT_TRUE(found);
  EXPECT_NE(found->find("dataJSON"), std::string::npos);
  EXPECT_FALSE(OversizedField(R"({"DeviceID":"d","jsonDatas":[{"key":1,"dataJSON":"[]"}]})"));
  EXPECT_FALSE(OversizedField("not json"));  // left to the handler, which refuses it as unreadable
}

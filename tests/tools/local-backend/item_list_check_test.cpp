// The backend's check of owned-item lists: one table of lists, each refused by one rule or passed,
// and the update that carries a refused list stores none of its categories.
#include <gtest/gtest.h>

#include "ItemListCheck.h"
#include "LocalBackend.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"
#include "support/BackendRig.h"

using localbackend::CheckItemList;

namespace {

// Tests the item-list rules twice: CheckItemList is called directly on a table of lists, then a
// LocalBackend built inside the test shows what a refusal does to a whole update. Row and List
// build the JSON text both use, where an entry is six texts beginning with id, grade, copies and
// level. Balance stands in for the balance set in the table, while the second test uses the
// backend's built-in one. That test creates an account and logs in first, as its user-data
// requests carry the id the login returns.
std::string Row(const std::string& id, const std::string& grade, const std::string& copies, const std::string& level) {
  return "{\"Datas\":[\"" + id + "\",\"" + grade + "\",\"" + copies + "\",\"" + level + "\",\"Parts_A_00\",\"Icon\"]}";
}
// The size is over 1 once a row has followed the bracket, so commas go between rows, and no rows
// give "[]".
std::string List(std::initializer_list<std::string> rows) {
  std::string s = "[";
  for (const std::string& r : rows) s += (s.size() > 1 ? "," : "") + r;
  return s + "]";
}

// Parts 1 of grade 0 level 1 to 4; two ids in the set.
std::optional<std::string> Balance(const std::string& key) {
  // For the ids it is enough that the key exists. Parts1_410000 is known too, so its grade 1 case
  // fails for want of a level-up table, not for an unknown id.
  if (key == "Parts1_400000" || key == "Parts1_400001" || key == "Parts1_410000") return "[]";
  // Three steps, 1 to 2, 2 to 3 and 3 to 4, make level 4 the highest: the table passes 4 and
  // refuses 5.
  if (key == "Parts1_0_LvUpCount") return R"(["1","2","3"])";
  return std::nullopt;
}

TEST(ItemListCheck, EachRuleRefusesNewAndChangedEntriesOnly) {
  // Level 9 is past the cap of 4, so this entry passes just as long as it is left as stored.
  const std::string stored = List({Row("Parts1_400000", "0", "1", "9")});  // stored under an older cap
  struct Case {
    const char* what;
    std::string list;
    bool passes;
  };
  // The first three cases go together: the stored entry passes unchanged, passes beside a new
  // valid one, and is refused once its copies go from 1 to 2, since the change puts level 9 under
  // the cap. The two entries of one id are valid one by one, so only the repetition refuses them.
  const Case cases[] = {
      {"unchanged entry past today's cap", stored, true},
      {"a new entry in range", List({Row("Parts1_400000", "0", "1", "9"), Row("Parts1_400001", "0", "0", "4")}), true},
      {"the stored entry changed past the cap", List({Row("Parts1_400000", "0", "2", "9")}), false},
      {"not a list", "{\"Datas\":[]}", false},
      {"five texts", "[{\"Datas\":[\"Parts1_400001\",\"0\",\"1\",\"1\",\"x\"]}]", false},
      {"a number in place of a text", "[{\"Datas\":[\"Parts1_400001\",0,\"1\",\"1\",\"x\",\"y\"]}]", false},
      {"two entries of one id and grade",
       List({Row("Parts1_400001", "0", "1", "1"), Row("Parts1_400001", "0", "2", "2")}), false},
      {"another kind's prefix", List({Row("Parts2_400001", "0", "1", "1")}), false},
      {"an id the set does not hold", List({Row("Parts1_400009", "0", "1", "1")}), false},
      {"a grade outside the kind's", List({Row("Parts1_400001", "7", "1", "1")}), false},
      {"negative copies", List({Row("Parts1_400001", "0", "-1", "1")}), false},
      {"level 0", List({Row("Parts1_400001", "0", "1", "0")}), false},
      {"level past the cap", List({Row("Parts1_400001", "0", "1", "5")}), false},
      {"a grade without a level-up table", List({Row("Parts1_410000", "1", "1", "1")}), false},
  };
  for (const Case& c : cases) {
    // The answer is the reason for a refusal, or nothing when the list passes.
    auto why = CheckItemList(ItemKind::Parts1, c.list, stored, Balance);
    EXPECT_EQ(!why.has_value(), c.passes) << c.what << ": " << why.value_or("passed");
  }
  // Without a balance set only the shape, prefix, grade and level-from-1 rules apply.
  EXPECT_FALSE(CheckItemList(ItemKind::Parts1, List({Row("Parts1_400009", "0", "1", "30")}), std::nullopt, {}));
  // Without a set the id and level 30 passed above, but grade 9 is still refused.
  EXPECT_TRUE(CheckItemList(ItemKind::Parts1, List({Row("Parts1_400009", "9", "1", "1")}), std::nullopt, {}));
}

TEST(ItemListCheck, ARefusedListRefusesTheWholeUpdate) {
  using RC = DefineType::ResponseCode;
  using P = DefineType::Protocol;
  // Declared before the backend and so removed after it, as the database lies in this folder.
  backendtest::DataFolder folder;
  localbackend::BackendConfig config;
  config.dbPath = (folder.path() / "db.sqlite").string();
  config.errorLogPassword = "pw-of-twenty-chars!!";
  localbackend::LocalBackend backend(config);
  // Takes a request through the same wrapping a client uses: record into root, root encrypted,
  // reply decrypted. Refusals also come with status 200, so callers look at rCode.
  auto call = [&](P kind, const std::string& record) {
    Protocol_Request_Root root{kind, record};
    auto http = backend.HandleProtocol(
        Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number)));
    EXPECT_EQ(http.status, 200);
    return eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(http.body));
  };
  Tovix::REQ_Create create;
  create.DeviceID = "dev-A";
  create.Type = "Guest";
  ASSERT_EQ(call(P::Create_v1, eng::json::write(create, eng::json::EnumStyle::Number)).rCode, RC::Success);
  Tovix::REQ_Login login;
  login.DeviceID = "dev-A";
  login.Type = "Guest";
  const int uid = eng::json::read<Tovix::RES_Login>(
                      call(P::Login_v4, eng::json::write(login, eng::json::EnumStyle::Number)).JSONProtocol)
                      .UserInfoData.UniqueID;
  // CallType keeps its default, which stores the lists; reading back has to set Select.
  auto update = [&](std::vector<UserDatas_JSON> lists) {
    REQ_UserDatas u;
    u.AppID = 47;
    u.DeviceID = "dev-A";
    u.UniqueID = uid;
    u.jsonDatas = std::move(lists);
    return call(P::UserDatas_V2, eng::json::write(u, eng::json::EnumStyle::Name));
  };
  auto stored = [&] {
    REQ_UserDatas s;
    s.AppID = 47;
    s.DeviceID = "dev-A";
    s.UniqueID = uid;
    s.CallType = REQ_UserDatas_CallType::Select;
    return eng::json::read<RES_UserDatas>(
               call(P::UserDatas_V2, eng::json::write(s, eng::json::EnumStyle::Name)).JSONProtocol)
        .jsonDatas;
  };
  // The built-in set serves: a grade-0 blade at level 2 passes, at level 99 it does not.
  const std::string good = List({Row("Parts1_400000", "0", "1", "2")});
  // Differs from the good list in the level alone, so the level decides.
  const std::string bad = List({Row("Parts1_400000", "0", "1", "99")});
  // Goods comes before the bad list, so storing category by category would have left it behind.
  auto refused = update({{REQ_UserDatas_DataType::Goods, "[\"5\",\"0\"]"}, {REQ_UserDatas_DataType::Parts_1, bad}});
  EXPECT_EQ(refused.rCode, RC::NotFindItem);
  EXPECT_TRUE(stored().empty()) << "nothing of the refused update is stored, not even its goods";
  EXPECT_EQ(update({{REQ_UserDatas_DataType::Parts_1, good}}).rCode, RC::Success);
  auto after = stored();
  // One category, Parts_1: the goods of the refused update did not turn up later either.
  ASSERT_EQ(after.size(), 1u);
  // The list comes back character for character as it was sent.
  EXPECT_EQ(after[0].dataJSON, good);
}

}  // namespace

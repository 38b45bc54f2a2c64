// The backend's rules for user-data updates, against the backend process and its database: a
// valid update is stored and comes back with a login after a restart; an update with one bad
// category, or from another device under the account's user id, changes nothing stored.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UserDataRules.h"
#include "engine/json/Record.h"
#include "protocol/NetworkData.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"
#include "support/BackendPost.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

using P = DefineType::Protocol;
using RC = DefineType::ResponseCode;
using Key = REQ_UserDatas_DataType;

namespace {

using backendpost::Post;

// Logs the device in and returns its user id and stored categories.
std::pair<int, std::map<Key, std::string>> Login(int port, const std::string& device) {
  Tovix::REQ_Login login;
  login.DeviceID = device;
  login.Type = "Guest";
  login.Platform = "Android";
  auto reply = Post(port, P::Login_v4, login);
  std::map<Key, std::string> stored;
  // Stays 0 when the login is refused, so callers test for an id above 0 to know that the account
  // exists.
  int id = 0;
  if (reply.rCode != RC::Success) return {id, stored};
  auto j = eng::json::parse(reply.JSONProtocol);
  id = j["UserInfoData"]["UniqueID"].get<int>();
  // The stored text is returned unparsed, which lets the tests compare it character by character
  // with what they sent.
  for (const auto& c : j["UserDatasJSON"]) {
    UserDatas_JSON d;
    eng::json::fromJson(c, d);
    stored[d.key] = d.dataJSON;
  }
  return {id, stored};
}

// The whole list travels in one request, because the rule under test is that it is stored whole or
// not at all. Only the code comes back; what was kept has to be read with Login.
RC Update(int port, const std::string& device, int id, std::vector<UserDatas_JSON> list) {
  REQ_UserDatas req;
  req.DeviceID = device;
  req.Platform = "Android";
  req.UniqueID = id;
  req.CallType = REQ_UserDatas_CallType::Update;
  req.jsonDatas = std::move(list);
  return Post(port, P::UserDatas_V2, req).rCode;
}

// Builds a JSON array of numbers written as texts: levels(2) gives "2" followed by fourteen "1".
// The count can be changed to make a list of the wrong length.
std::string levels(int first, int count = 15, int rest = 1) {
  std::vector<std::string> v;
  for (int i = 0; i < count; ++i) v.push_back(std::to_string(i == 0 ? first : rest));
  return eng::json::write(v, eng::json::EnumStyle::Number);
}

// Each record is itself JSON text inside the array, so the outer write escapes its quotes. The
// number of records is not checked, which lets one case send four.
std::string selected(const std::vector<std::pair<std::string, int>>& five) {
  std::vector<std::string> v;
  for (auto& [id, grade] : five) v.push_back(R"({"ID":")" + id + R"(","grade":)" + std::to_string(grade) + "}");
  return eng::json::write(v, eng::json::EnumStyle::Number);
}

// A failed ASSERT leaves only this function and the caller runs on, so the callers go on to check
// the id they get from Login.
void CreateAccount(int port, const std::string& device) {
  Tovix::REQ_Create create;
  create.DeviceID = device;
  create.Type = "Guest";
  create.Platform = "Android";
  ASSERT_EQ(Post(port, P::Create_v1, create).rCode, RC::Success);
}

}  // namespace

TEST(BackendUserDataRules, AValidUpdateIsKeptAndABadCategoryRefusesTheWholeUpdate) {
  TempDir dir;
  const std::string db = dir.str() + "/backend.db";
  const std::string upgrade = levels(2), goods = R"(["933.75","3"])";
  // Declared outside the block because the id is compared again after the restart. The first
  // backend ends with the block, before the second one opens the same database.
  int id = 0;
  {
    gameproc::BackendProcess backend(db);
    ASSERT_GT(backend.port(), 0);
    CreateAccount(backend.port(), "dev-a");
    CreateAccount(backend.port(), "dev-b");
    id = Login(backend.port(), "dev-a").first;
    ASSERT_GT(id, 0);
    // NoData marks an empty place. The part in the third place has grade 6, which is accepted
    // here, while the same part with grade 7 is refused below.
    const std::string sel =
        selected({{"Spinner_80000", 0}, {"NoData", 0}, {"Parts1_3", 6}, {"NoData", 0}, {"NoData", 0}});
    ASSERT_EQ(Update(backend.port(), "dev-a", id,
                     {{Key::UserUpgrade, upgrade}, {Key::Goods, goods}, {Key::UserSelected, sel}}),
              RC::Success);

    struct Case {
      const char* what;
      Key key;
      std::string json;
    };
    // Each entry breaks one rule in an otherwise good value. For the level that is not whole, the
    // list begins with a bracket and then "1" in quotes, so characters 1 to 3 are the first level,
    // and they are replaced by "1.5".
    const Case refused[] = {
        {"fourteen levels", Key::UserUpgrade, levels(2, 14)},
        {"a level 0", Key::UserUpgrade, levels(0)},
        {"stat 0 at 101 (its cap is 100)", Key::UserUpgrade, levels(101)},
        {"a level that is not whole", Key::UserUpgrade, levels(1, 15, 1).replace(1, 3, "\"1.5\"")},
        {"negative coins", Key::Goods, R"(["-1","3"])"},
        {"coins that are not a number", Key::Goods, R"(["NaN","3"])"},
        {"jewels with a fraction", Key::Goods, R"(["10","2.5"])"},
        {"no spinner", Key::UserSelected,
         selected({{"NoData", 0}, {"NoData", 0}, {"NoData", 0}, {"NoData", 0}, {"NoData", 0}})},
        {"a part in the aura's place", Key::UserSelected,
         selected({{"Spinner_80000", 0}, {"Parts1_3", 0}, {"NoData", 0}, {"NoData", 0}, {"NoData", 0}})},
        {"a part grade of 7", Key::UserSelected,
         selected({{"Spinner_80000", 0}, {"NoData", 0}, {"Parts1_3", 7}, {"NoData", 0}, {"NoData", 0}})},
        {"four records", Key::UserSelected,
         selected({{"Spinner_80000", 0}, {"NoData", 0}, {"NoData", 0}, {"NoData", 0}})},
    };
    for (const Case& c : refused) {
      SCOPED_TRACE(c.what);
      // The bad category goes with a valid one: neither is stored.
      std::vector<UserDatas_JSON> list{{Key::Goods, R"(["1","1"])"}, {Key::UserUpgrade, levels(3)}};
      // A case for goods or levels replaces the valid entry of its key. The list has no selection
      // entry, so a selection case is appended instead. Either way the update holds one bad
      // category and at least one good one.
      for (auto& d : list)
        if (d.key == c.key) d.dataJSON = c.json;
      if (c.key == Key::UserSelected) list.push_back({c.key, c.json});
      EXPECT_EQ(Update(backend.port(), "dev-a", id, list), RC::NotFindItem);
      // Reading a missing key from this map gives an empty text, so a category that was lost fails
      // the comparison as well as one that was changed.
      auto now = Login(backend.port(), "dev-a").second;
      EXPECT_EQ(now[Key::UserUpgrade], upgrade);
      EXPECT_EQ(now[Key::Goods], goods);
      EXPECT_EQ(now[Key::UserSelected], sel);
    }
    // Another device under this account's user id.
    EXPECT_EQ(Update(backend.port(), "dev-b", id, {{Key::UserUpgrade, levels(5)}}), RC::SessionFail);
    // The level 5 sent by the other device is within the cap, so the refusal came from the device
    // and not from the value.
    EXPECT_EQ(Login(backend.port(), "dev-a").second[Key::UserUpgrade], upgrade);
  }
  // The database keeps the update over a restart.
  gameproc::BackendProcess again(db);
  // This process has only the database file to answer from, so a matching id and matching texts
  // show that the update was written to disk.
  auto [sameId, stored] = Login(again.port(), "dev-a");
  EXPECT_EQ(sameId, id);
  EXPECT_EQ(stored[Key::UserUpgrade], upgrade);
  EXPECT_EQ(stored[Key::Goods], goods);
}

TEST(BackendUserDataRules, StoredEntriesPassAndMaxLvMinusOneHasNoCap) {
  // Calls the rule function directly with a small balance set: stat 0 is capped at 10 and stat 1
  // has -1. The remaining stats have no row, and their level 1 passes.
  const std::string balance =
      R"({"BalanceDataVersion":2,"BalanceDataList":[{"KeyData":"Status_0","ValueData":"{\"MaxLv\":10}"},)"
      R"({"KeyData":"Status_1","ValueData":"{\"MaxLv\":-1}"}]})";
  std::map<Key, std::string> storedCats;
  // Stands in for the database. It captures the map by reference, so an entry added later in the
  // test is seen by the next check.
  auto stored = [&](Key k) -> std::optional<std::string> {
    auto it = storedCats.find(k);
    return it == storedCats.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  // A result that tests true is a refusal, so EXPECT_FALSE below means that the update was
  // accepted.
  auto check = [&](const std::string& json) {
    return localbackend::CheckUserDataUpdate({{Key::UserUpgrade, json}}, balance, stored);
  };
  std::vector<std::string> v(15, "1");
  v[1] = "100000";
  EXPECT_FALSE(check(eng::json::write(v, eng::json::EnumStyle::Number)));  // -1: no cap
  v[0] = "11";
  EXPECT_TRUE(check(eng::json::write(v, eng::json::EnumStyle::Number)));  // over its cap of 10
  // Stored before the cap was lowered: the same level still passes.
  storedCats[Key::UserUpgrade] = eng::json::write(v, eng::json::EnumStyle::Number);
  // Level 11 is over the cap but equal to the stored entry, so the account can still send its
  // data.
  EXPECT_FALSE(check(eng::json::write(v, eng::json::EnumStyle::Number)));
  // Having 11 stored does not lift the cap: 12 is neither within 10 nor equal to what is stored.
  v[0] = "12";
  EXPECT_TRUE(check(eng::json::write(v, eng::json::EnumStyle::Number)));
}

TEST(BackendUserDataRules, SaleUpdatesAreCheckedBeforeAnythingIsStored) {
  TempDir dir;
  gameproc::BackendProcess backend(dir.str() + "/backend.db");
  ASSERT_GT(backend.port(), 0);
  CreateAccount(backend.port(), "dev-s");
  const int id = Login(backend.port(), "dev-s").first;
  ASSERT_GT(id, 0);
  // The numbers are passed as text and pasted in as they are. This keeps forms such as 3.0
  // unchanged and lets a case send a fraction or a negative value.
  auto material = [](const std::string& grade, const std::string& count, const std::string& extra = "") {
    return R"({"grade":)" + grade + R"(,"count":)" + count + R"(,"itemID":10000,"cType":3,"ImageName":"M")" + extra +
           R"(,"statsType":0})";
  };
  // Wraps one row of texts as a parts list. A valid row has six of them, the third being the
  // copies, which is the one a case below sets to -1.
  auto parts = [](const std::vector<std::string>& datas) {
    return R"([{"Datas":)" + eng::json::write(datas, eng::json::EnumStyle::Number) + "}]";
  };
  // A list of two stacks (one of a grade no sale knows), a blade and goods: stored.
  const std::string stacks = "[" + material("0", "3.0") + "," + material("7", "2.5") + "]";
  const std::string blade = parts({"Parts1_400000", "0", "2", "1", "Parts_A_00", "Icon_Parts_A_00"});
  const std::string goods = R"(["100","50"])";
  ASSERT_EQ(Update(backend.port(), "dev-s", id, {{Key::Material, stacks}, {Key::Parts_1, blade}, {Key::Goods, goods}}),
            RC::Success);
  // A sale's shortened list with the doubled sale's goods: stored.
  const std::string kept = "[" + material("7", "2.5") + "]";
  const std::string paid = R"(["160","0"])";
  // The blade is left out of this update, and the loop below still finds it stored: a category
  // that is not sent keeps its value.
  ASSERT_EQ(Update(backend.port(), "dev-s", id, {{Key::Material, kept}, {Key::Goods, paid}}), RC::Success);
  auto now = Login(backend.port(), "dev-s").second;
  // Compared as text, so the list must come back exactly as sent, with the stack of the unknown
  // grade still in it.
  EXPECT_EQ(now[Key::Material], kept);
  EXPECT_EQ(now[Key::Goods], paid);

  struct Case {
    const char* what;
    Key key;
    std::string json;
  };
  const Case refused[] = {
      {"negative jewels", Key::Goods, R"(["220","-50"])"},
      {"a material with count -1", Key::Material, "[" + material("0", "-1") + "]"},
      {"a material with a fractional grade", Key::Material, "[" + material("1.5", "1") + "]"},
      {"a material without its itemID", Key::Material, R"([{"grade":0,"count":1,"cType":3}])"},
      {"a material that is not a record", Key::Material, R"([3])"},
      {"a material list that is not a list", Key::Material, R"({"grade":0})"},
      {"a five-text parts row", Key::Parts_1, parts({"Parts1_400000", "0", "2", "1", "Parts_A_00"})},
      {"a parts row with negative copies", Key::Parts_1,
       parts({"Parts1_400000", "0", "-1", "1", "Parts_A_00", "Icon_Parts_A_00"})},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    // The bad category goes with valid ones: nothing is stored.
    std::vector<UserDatas_JSON> list{{Key::Goods, R"(["220","0"])"}, {Key::Material, "[]"}, {Key::Parts_1, "[]"}};
    // All three keys are already in the list, so a case always replaces one entry and the other
    // two stay valid.
    for (auto& d : list)
      if (d.key == c.key) d.dataJSON = c.json;
    EXPECT_EQ(Update(backend.port(), "dev-s", id, list), RC::NotFindItem);
    // The valid entries would empty the material and parts lists and change the goods, so even a
    // partly stored update would show in one of these comparisons.
    auto after = Login(backend.port(), "dev-s").second;
    EXPECT_EQ(after[Key::Material], kept);
    EXPECT_EQ(after[Key::Parts_1], blade);
    EXPECT_EQ(after[Key::Goods], paid);
  }
}

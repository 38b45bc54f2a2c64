// The backend's shop rules against the running backend process on a clock file the test moves:
// the green chest counts per account and UTC day with the limits of its balance set, the use
// types it knows, and the default nickname an account may take back.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <fstream>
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

namespace {

using backendpost::Post;

// The count column of a counter row of the database ("GreenChest_A", ...), -1 when there is none.
int Counter(const std::string& db, const std::string& kind) {
  const auto count = backenddb::Value(db, "SELECT count FROM counters WHERE kind = ? AND unique_id = 1", {kind});
  return count ? std::stoi(*count) : -1;
}

class BackendShop : public ::testing::Test {
 protected:
  void SetUp() override {
    clockFile = dir.str() + "/clock.json";
    Shift(0);
    setenv("GRUMBLE_CLOCK_FILE", clockFile.c_str(), 1);
    backend = std::make_unique<gameproc::BackendProcess>(
        db, std::vector<std::string>{"--account", "d-ann=Ann", "--account", "d-ben=Ben"});
    unsetenv("GRUMBLE_CLOCK_FILE");
    ASSERT_GT(backend->port(), 0);
    for (const char* d : {"d-ann", "d-ben"}) {
      Tovix::REQ_Create c;
      c.DeviceID = std::string("dev-") + d;
      c.RealDeviceID = d;
      c.Type = "Guest";
      c.Platform = "Android";
      ASSERT_EQ(Post(backend->port(), P::Create_v1, c).rCode, RC::Success);
    }
  }
  // The shared clock: the system's, moved on by whole days.
  void Shift(int days) { std::ofstream(clockFile) << R"({"shift_seconds": )" << days * 86400 << "}"; }

  struct Green {
    RC code = RC::Fail;
    RES_GetGreenChestCount res;
  };
  Green Ask(int useType) {
    REQ_GetGreenChestCount r;
    r.DeviceID = "dev-d-ann";
    r.Platform = "Android";
    r.UniqueID = 1;
    r.UseType = useType;
    auto reply = Post(backend->port(), P::GetGreenChestCount_v4, r);
    Green g{reply.rCode, {}};
    if (!reply.JSONProtocol.empty()) g.res = eng::json::read<RES_GetGreenChestCount>(reply.JSONProtocol);
    return g;
  }
  RC Name(const std::string& name) {
    Tovix::REQ_RegistNickName r;
    r.DeviceID = "dev-d-ann";
    r.Platform = "Android";
    r.UniqueID = 1;
    r.NickName = name;
    return Post(backend->port(), P::RegistNickName_v2, r).rCode;
  }

  TempDir dir;
  std::string db = dir.str() + "/backend.db";
  std::string clockFile;
  std::unique_ptr<gameproc::BackendProcess> backend;
};

TEST_F(BackendShop, GreenChestsAreCountedPerUtcDayWithTheLimitsOfTheBalanceSet) {
  // Offer 3's limit is 1: granted once, then refused with the counts unchanged.
  struct Step {
    int useType;
    bool granted;
    int a, b, c;
  };
  const Step day1[] = {
      {2, true, 3, 2, 0}, {2, false, 3, 2, 0}, {1, true, 3, 1, 0},
      {1, true, 3, 0, 0}, {1, false, 3, 0, 0}, {0, true, 2, 0, 0},
  };
  for (const Step& s : day1) {
    SCOPED_TRACE(s.useType);
    Green g = Ask(s.useType);
    ASSERT_EQ(g.code, RC::Success);
    EXPECT_EQ(g.res.isGet, s.granted);
    EXPECT_EQ(std::vector<int>({g.res.remainCount_A, g.res.remainCount_B, g.res.remainCount_C}),
              std::vector<int>({s.a, s.b, s.c}));
  }
  EXPECT_EQ(Counter(db, "GreenChest_A"), 2);
  EXPECT_EQ(Counter(db, "GreenChest_B"), 0);
  EXPECT_EQ(Counter(db, "GreenChest_C"), 0);
  // Use types outside the three offers are not counted.
  for (int bad : {-1, 3, 7}) EXPECT_EQ(Ask(bad).code, RC::NotFindItem) << bad;
  EXPECT_EQ(Counter(db, "GreenChest_A"), 2);

  // The next UTC day starts every offer at its limit again.
  Shift(1);
  Green g = Ask(2);
  EXPECT_TRUE(g.res.isGet);
  EXPECT_EQ(std::vector<int>({g.res.remainCount_A, g.res.remainCount_B, g.res.remainCount_C}),
            std::vector<int>({3, 2, 0}));
  EXPECT_EQ(Counter(db, "GreenChest_A"), 3);
}

TEST_F(BackendShop, AnAccountTakesBackItsOwnDefaultNameButNotAnothers) {
  EXPECT_EQ(Name("User_2"), RC::Pass) << "Ben's default name";
  EXPECT_EQ(Name("User_1"), RC::Success) << "the own default name, longer than a typed name may be";
  EXPECT_EQ(Name("User_99"), RC::Pass) << "the default form of an id not its own";
  EXPECT_EQ(Name("Kim"), RC::Success);
}

}  // namespace

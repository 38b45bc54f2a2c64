// The backend's clan rules against the running backend process: names, one clan per player, the
// 50-member limit, who may expel whom and the bar that follows, notes written under their sender,
// the master's leave handing over, the last leave removing the clan, the clan category served
// from the membership, and all of it still so after a restart.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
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
using CT = Tovix::REQ_Clan_CallType;

namespace {

using backendpost::Post;

using backenddb::Count;

// Plays a clan's whole life against a real backend process, as one long sequence in which later
// steps rely on the members, bars and notes left by earlier ones. The fixture's helpers turn a
// player's name into requests: Clan sends a clan call and unwraps the reply, and Code, Joined,
// Members, Master and IdOf build on it. Names must be filled before Start, and a player must be
// claimed before acting. Start called again is the restart, on the same database file. Count reads
// that file directly where no member is left to ask.
std::string Array(const std::string& s) { return eng::json::Json::array({s}).dump(); }

// A player named Ann has two device ids: "d-Ann", under which the command line seeds the account,
// and "dev-Ann", which her later requests carry. Claim sends both and so ties them together.
class BackendClans : public ::testing::Test {
 protected:
  void Start() {
    // The old process object goes before the new one is built, so the two never share the database
    // file.
    backend.reset();
    std::vector<std::string> args;
    for (const std::string& n : names) {
      args.push_back("--account");
      args.push_back("d-" + n + "=" + n);
    }
    backend = std::make_unique<gameproc::BackendProcess>(db, args);
    // ASSERT needs a function returning void and leaves just that function, which is why Start and
    // Claim return nothing.
    ASSERT_GT(backend->port(), 0);
  }
  void Claim(const std::string& name) {
    Tovix::REQ_Create c;
    c.DeviceID = "dev-" + name;
    c.RealDeviceID = "d-" + name;
    c.Type = "Guest";
    c.Platform = "Android";
    ASSERT_EQ(Post(backend->port(), P::Create_v1, c).rCode, RC::Success) << name;
  }
  // Returns the response code and the inner text. The reply is nested: JSONProtocol holds a
  // RES_Clan, whose JSON field is itself JSON text. A reply without JSONProtocol gives an empty
  // text, so callers must allow for that.
  std::pair<RC, std::string> Clan(const std::string& who, CT type, int clanID, const std::string& json) {
    Tovix::REQ_Clan r;
    r.DeviceID = "dev-" + who;
    r.Platform = "Android";
    r.ClanID = clanID;
    r.CallType = type;
    r.JSON = json;
    auto reply = Post(backend->port(), P::Clan_V2, r);
    std::string out;
    if (!reply.JSONProtocol.empty()) {
      auto res = eng::json::read<Tovix::RES_Clan>(reply.JSONProtocol);
      EXPECT_EQ(res.CallType, type);
      out = res.JSON;
    }
    return {reply.rCode, out};
  }
  RC Code(const std::string& who, CT type, int clanID, const std::string& json = "") {
    return Clan(who, type, clanID, json).first;
  }
  // The clan id of a successful create or join.
  int Joined(const std::string& who, CT type, const std::string& name) {
    // The clan is given by name, so the id is sent as -1. A success answers with two texts, the id
    // and the name, for example ["7","Lions"].
    auto [code, json] = Clan(who, type, -1, Array(name));
    EXPECT_EQ(code, RC::Success) << who << " " << name;
    auto v = eng::json::read<std::vector<std::string>>(json.empty() ? "[]" : json);
    EXPECT_EQ(v.size(), 2u);
    if (v.size() == 2) {
      EXPECT_EQ(v[1], name);
    }
    // 0 stands for a reply without an id, which callers catch by comparing with a known id or
    // asking for more than 0.
    return v.empty() ? 0 : std::stoi(v[0]);
  }
  // The asker must be a member of the clan, since a refusal fails the expectation here.
  std::vector<Tovix::RES_Clan_Note> Members(const std::string& who, int clan) {
    auto [code, json] = Clan(who, CT::GetMember, clan, "");
    EXPECT_EQ(code, RC::Success);
    return json.empty() ? std::vector<Tovix::RES_Clan_Note>{}
                        : eng::json::read<std::vector<Tovix::RES_Clan_Note>>(json);
  }
  // Joins the names of all members marked "1", so comparing with a single name also proves there
  // is one master: two would give "AnnBen", none an empty text.
  std::string Master(const std::string& who, int clan) {
    std::string out;
    for (const auto& m : Members(who, clan)) {
      EXPECT_TRUE(m.MemberType == "1" || m.MemberType == "0") << m.MemberType;
      if (m.MemberType == "1") out += m.NickName;
    }
    return out;
  }
  std::string IdOf(const std::string& who, int clan, const std::string& nick) {
    for (const auto& m : Members(who, clan))
      if (m.NickName == nick) return m.UserID;
    // Finds current members only; an id needed after an expulsion has to be fetched before it.
    return "";
  }
  std::string ClanCategory(const std::string& who) {
    REQ_UserDatas r;
    r.DeviceID = "dev-" + who;
    r.Platform = "Android";
    r.CallType = REQ_UserDatas_CallType::Select;
    auto reply = Post(backend->port(), P::UserDatas_V2, r);
    EXPECT_EQ(reply.rCode, RC::Success);
    for (const auto& c : eng::json::read<RES_UserDatas>(reply.JSONProtocol).jsonDatas)
      if (c.key == REQ_UserDatas_DataType::Clan) return c.dataJSON;
    // Tells a category that was not sent at all from one sent with an empty value.
    return "(none)";
  }
  void StoreClanCategory(const std::string& who, const std::string& value) {
    REQ_UserDatas r;
    r.DeviceID = "dev-" + who;
    r.Platform = "Android";
    r.CallType = REQ_UserDatas_CallType::Update;
    r.jsonDatas = std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Clan, value}};
    ASSERT_EQ(Post(backend->port(), P::UserDatas_V2, r).rCode, RC::Success);
  }

  // Declared before db, which is built from it, and before backend, which is destroyed first: the
  // process object is gone when the folder is removed.
  TempDir dir;
  std::string db = dir.str() + "/backend.db";
  std::vector<std::string> names;
  std::unique_ptr<gameproc::BackendProcess> backend;
};

TEST_F(BackendClans, NamesMembershipExpulsionNotesAndLeavingFollowTheRulesAndSurviveARestart) {
  names = {"Ann", "Ben", "Cyd", "Dan"};
  // With Ann these 49 make exactly 50, leaving Dan as the one too many.
  for (int i = 1; i <= 49; ++i) names.push_back("M" + std::to_string(i));
  Start();
  for (const auto& n : names) Claim(n);

  // Names: of the client's character set, 1 to 16 characters, unique.
  struct NameCase {
    std::string name;
    RC code;
  };
  const NameCase bad[] = {{"", RC::Pass},
                          {"my clan", RC::Pass},
                          {"Lions!", RC::Pass},
                          {std::string(17, 'a'), RC::Pass},
                          {"'; DROP TABLE clans; --", RC::Pass}};
  // Ann is in no clan yet, so the refusals come from the names; 17 letters is one past the limit.
  // Her create just below shows they left her without a clan.
  for (const auto& c : bad) EXPECT_EQ(Code("Ann", CT::Create, -1, Array(c.name)), c.code) << c.name;
  const int lions = Joined("Ann", CT::Create, "Lions");
  ASSERT_GT(lions, 0);
  EXPECT_EQ(Code("Ben", CT::Create, -1, Array("Lions")), RC::AlreadyUser);
  EXPECT_EQ(Code("Ben", CT::Join, -1, Array("Nobody")), RC::NotFindUser);
  EXPECT_EQ(Joined("Ben", CT::Join, "Lions"), lions);
  EXPECT_EQ(Master("Ann", lions), "Ann");
  // Ben's stored text names Lions, so the later "0" answer can't come from what he stored.
  StoreClanCategory("Ben", "[\"" + std::to_string(lions) + "\",\"Lions\"]");

  // A non-member's requests are refused as such; a member's ban is refused; the master expels
  // only another member of his clan.
  const std::string ann = IdOf("Ann", lions, "Ann"), ben = IdOf("Ann", lions, "Ben");
  for (CT t : {CT::GetMember, CT::GetNote, CT::PutNote, CT::Leave, CT::Ban})
    EXPECT_EQ(Code("Cyd", t, lions, t == CT::Ban ? ben : ""), RC::NoClanMember) << eng::json::enumName(t);
  // Four outcomes of a ban: a plain member may not, the master may not expel himself, an unknown
  // id is not found, and another member is expelled.
  EXPECT_EQ(Code("Ben", CT::Ban, lions, ann), RC::Pass);
  EXPECT_EQ(Code("Ann", CT::Ban, lions, ann), RC::Pass);
  EXPECT_EQ(Code("Ann", CT::Ban, lions, "999999"), RC::NotFindUser);
  EXPECT_EQ(Code("Ann", CT::Ban, lions, ben), RC::Success);
  EXPECT_EQ(Members("Ann", lions).size(), 1u);
  // The expelled player is barred from that clan and no longer has it; another clan takes him.
  EXPECT_EQ(ClanCategory("Ben"), "[\"0\",\"\"]");
  EXPECT_EQ(Code("Ben", CT::GetMember, lions), RC::NoClanMember);
  // The bar has its own code, and it holds although Ben is in no clan at this point.
  EXPECT_EQ(Code("Ben", CT::Join, -1, Array("Lions")), RC::BanMember);
  const int tigers = Joined("Cyd", CT::Create, "Tigers");
  EXPECT_EQ(Joined("Ben", CT::Join, "Tigers"), tigers);
  // Ben never stored this text; it follows from his joining Tigers.
  EXPECT_EQ(ClanCategory("Ben"), "[\"" + std::to_string(tigers) + "\",\"Tigers\"]");

  // A note is stored under its sender, whatever it claims; the day's notes come oldest first.
  Tovix::RES_Clan_Note forged{ben, "Ben", "", "638000000000000000", "aMOpbGxv", "1"};
  // Ann sends a note that carries Ben's id and name. Success shows just that it was taken; whose
  // note it became is checked after the restart.
  EXPECT_EQ(Code("Ann", CT::PutNote, lions, eng::json::write(forged, eng::json::EnumStyle::Number)), RC::Success);
  // A second, different text lets the order of the two notes be seen later.
  forged.InventoryJSON = "c2Vjb25k";
  EXPECT_EQ(Code("Ann", CT::PutNote, lions, eng::json::write(forged, eng::json::EnumStyle::Number)), RC::Success);
  EXPECT_EQ(Code("Ann", CT::PutNote, lions, "not a note"), RC::Pass);
  // Ann is a member of Lions, not of Tigers, so the same well-formed note is refused there.
  EXPECT_EQ(Code("Ann", CT::PutNote, tigers, eng::json::write(forged, eng::json::EnumStyle::Number)), RC::NoClanMember);

  // Fifty members at most.
  for (int i = 1; i <= 49; ++i) ASSERT_EQ(Joined("M" + std::to_string(i), CT::Join, "Lions"), lions) << i;
  EXPECT_EQ(Code("Dan", CT::Join, -1, Array("Lions")), RC::OverAddCount);

  // All of it is kept across a restart.
  Start();
  // No player is claimed again: the "dev-" ids still work because the accounts are in the database
  // too.
  EXPECT_EQ(Code("Dan", CT::Create, -1, Array("Lions")), RC::AlreadyUser);
  EXPECT_EQ(Code("Dan", CT::Join, -1, Array("Lions")), RC::OverAddCount);
  EXPECT_EQ(Code("Ben", CT::Join, -1, Array("Lions")), RC::BanMember);
  EXPECT_EQ(Members("M7", lions).size(), 50u);
  auto [code, json] = Clan("M7", CT::GetNote, lions, "[]");
  ASSERT_EQ(code, RC::Success);
  // The list holds texts, each of them a note in JSON, so every entry is read a second time.
  auto notes = eng::json::read<std::vector<std::string>>(json);
  ASSERT_EQ(notes.size(), 2u);
  auto first = eng::json::read<Tovix::RES_Clan_Note>(notes[0]);
  // The forged id and name were replaced by Ann's, while the note's content came through as sent.
  EXPECT_EQ(first.UserID, ann);
  EXPECT_EQ(first.NickName, "Ann");
  EXPECT_EQ(first.InventoryJSON, "aMOpbGxv");
  EXPECT_EQ(eng::json::read<Tovix::RES_Clan_Note>(notes[1]).InventoryJSON, "c2Vjb25k");
  // A day without notes gives an empty list, not a refusal.
  EXPECT_EQ(Clan("M7", CT::GetNote, lions, Array("2001-1-1")).second, "[]");

  // The master's leave makes the longest-standing member master.
  EXPECT_EQ(Code("Ann", CT::Leave, lions), RC::Success);
  // Ben joined before M1 but was expelled, so M1 has been in Lions longest after Ann.
  EXPECT_EQ(Master("M7", lions), "M1");
  EXPECT_EQ(Code("Ann", CT::Leave, lions), RC::NoClanMember);
  // The last leave removes the clan, its notes and its bars: the name is free again.
  EXPECT_EQ(Code("Cyd", CT::Leave, tigers), RC::Success);
  // Cyd founded Tigers; her leave makes Ben, the one member left, its master.
  EXPECT_EQ(Master("Ben", tigers), "Ben");
  EXPECT_EQ(Code("Ben", CT::Leave, tigers), RC::Success);
  EXPECT_EQ(Count(db, "SELECT count(*) FROM clans WHERE name = 'Tigers'"), 0);
  EXPECT_EQ(Count(db, "SELECT count(*) FROM clan_members WHERE clan_id = " + std::to_string(tigers)), 0);
  // They leave in the order they joined, so each leave is the current master's and hands over,
  // until M49's removes the clan.
  for (int i = 1; i <= 49; ++i) ASSERT_EQ(Code("M" + std::to_string(i), CT::Leave, lions), RC::Success) << i;
  EXPECT_EQ(Count(db, "SELECT count(*) FROM clans"), 0);
  EXPECT_EQ(Count(db, "SELECT count(*) FROM clan_notes"), 0);
  EXPECT_EQ(Count(db, "SELECT count(*) FROM clan_bans"), 0);
  // Ben was barred from the former Lions; founding a clan of that name works now that the bar is
  // gone with it.
  EXPECT_GT(Joined("Ben", CT::Create, "Lions"), 0);
}

}  // namespace

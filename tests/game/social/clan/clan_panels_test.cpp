// The clan sub-tab in the running game: creating and joining by name (the filtered field, the
// price, the warnings of each refusal, the name and coins kept when the reply comes), the
// members' list (order, count, rank icons, who sees the expel button), expulsion and leaving,
// and the clan notes (their order, their text, the day they ask for, a bad one skipped).
#include <algorithm>

#include "engine/timing/Clock.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/InstantDeviceID.h"
#include "game/match/MatchLinks.h"
#include "game/social/clan/ClanFixture.h"
#include "game/types/ChatRecords.h"

namespace clan_test {
namespace {

using PT = UIPopUpManager::PopUpType;
using Reply = std::optional<std::pair<RC, std::string>>;

int Price() { return GameStart::Instance()->gameBalanceManager->clanCreateGold; }
int OwnID() { return GameStart::Instance()->instantDeviceID->GetUniqueID(); }

// Builds a player summary as JSON text: fourteen strings, all "0" except the level at index 9 and
// the MVP count at index 11. Summary(5, 3) puts "5" and "3" there.
std::string Summary(int level, int mvp) {
  std::vector<std::string> d(14, "0");
  d[9] = std::to_string(level);
  d[11] = std::to_string(mvp);
  eng::json::Json j = eng::json::Json::object();
  j["Datas"] = d;
  return j.dump();
}

// One entry of a member reply. With summary false the entry carries no InventoryJSON, and level
// and mvp are then not sent at all.
struct Member {
  std::string name;
  int level;
  int mvp;
  bool master = false;
  int id = 0;
  bool summary = true;
};
// Every value goes out as a string, the user ID and the member type included: "1" marks the
// master, "0" anyone else. The entries keep the order given, so the sorting seen on screen is the
// game's own.
std::string MemberReply(const std::vector<Member>& members) {
  eng::json::Json a = eng::json::Json::array();
  for (const Member& m : members) {
    eng::json::Json e = {{"UserID", std::to_string(m.id)},
                         {"NickName", m.name},
                         {"Note", ""},
                         {"Date", ""},
                         {"MemberType", m.master ? "1" : "0"}};
    if (m.summary) e["InventoryJSON"] = Summary(m.level, m.mvp);
    a.push_back(e);
  }
  return a.dump();
}
// The array holds strings, each of them the JSON text of one note, so a note is encoded twice.
std::string NoteReply(const std::vector<std::string>& notes) { return eng::json::Json(notes).dump(); }
// The date is a number written as text, and the message must already be in Base64; passing it
// through unchanged lets a test send a broken one.
std::string Note(const std::string& nick, const std::string& date, const std::string& text64) {
  return eng::json::Json{{"UserID", "1"}, {"NickName", nick}, {"Date", date}, {"InventoryJSON", text64}}.dump();
}

// Reads one label from each cell in index order and stops at the first cell that is missing or
// inactive, so cells left hidden after a longer list are not counted.
std::vector<std::string> Rows(eng::GameObject* list, const char* label) {
  std::vector<std::string> out;
  for (int i = 0;; ++i) {
    eng::GameObject* cell = ClanRun::At(list, "Content/Cell " + std::to_string(i));
    if (!cell || !cell->activeInHierarchy()) return out;
    out.push_back(ClanRun::Text(ClanRun::At(cell, label)));
  }
}

TEST_F(ClanRun, CreateAndJoinSendTheFilteredNameAndEachRefusalShowsItsWarning) {
  StartToMenu();
  Main_SocialClanNotJoining_Panel* p = NoClan();
  OpenClanTab();
  // Set once the tab is open: opening it banks the menu's idle gold.
  Local().SetCoin(Price() - 1);
  ASSERT_TRUE(Shown(p->gameObject()));
  EXPECT_FALSE(Shown(Members()->gameObject()));
  EXPECT_EQ(Text(Social("Main_SocialClanNotJoining_Panel/Text_Gold")), "10,000");

  // A coin short: the warning, nothing sent and nothing charged.
  TypeInto(p->InputField_ClanName_Create.get(), "Lions");
  Tap(Social("Main_SocialClanNotJoining_Panel/Button_Create"));
  Settle();
  EXPECT_TRUE(Shown(p->Text_NotGold.get()));
  EXPECT_EQ(CallsOf("Create"), 0u);

  // Coins equal to the price may create; a taken name empties the field and says so.
  Local().SetCoin(Price());
  // Only the create is answered here; other clan calls still reach the backend.
  Answer([](const ClanCall& c) -> Reply {
    if (c.type == "Create") return std::make_pair(RC::AlreadyUser, std::string());
    return std::nullopt;
  });
  Tap(Social("Main_SocialClanNotJoining_Panel/Button_Create"));
  Settle();
  ASSERT_EQ(CallsOf("Create"), 1u);
  // The name typed before the first, unpaid attempt is still in the field, so this tap sends it
  // without typing again.
  EXPECT_EQ(ClanCalls().back().json, "[\"Lions\"]");
  EXPECT_EQ(ClanCalls().back().clanID, -1);
  EXPECT_FALSE(Shown(p->Text_NotGold.get()));
  EXPECT_TRUE(Shown(p->Text_DuplicateClanName.get()));
  EXPECT_EQ(p->InputField_ClanName_Create->text(), "");
  // The coins equal the price exactly, so a charge made before the reply would show here as 0.
  EXPECT_EQ(Local().GetCoin(), Price());

  struct Case {
    RC code;
    eng::GameObject* warning;  // none: every warning hidden
  };
  // The same code can mean different things per call: AlreadyUser shows the duplicate name warning
  // on a create but none on a join. Pass shows none either.
  const Case cases[] = {{RC::AlreadyUser, nullptr},
                        {RC::NotFindUser, p->Text_NotClan.get()},
                        {RC::OverAddCount, p->Text_ClanJoinLimit.get()},
                        {RC::BanMember, p->Text_ClanJoinBlacklist.get()},
                        {RC::Pass, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    ClearCalls();
    // A copy for the lambda, which the fixture keeps after this iteration has ended.
    RC code = c.code;
    Answer([code](const ClanCall& call) -> Reply {
      if (call.type == "Join") return std::make_pair(code, std::string());
      return std::nullopt;
    });
    // The space and the exclamation mark are filtered out, so "my clan!" is both sent and
    // displayed as "myclan".
    TypeInto(p->InputField_ClanName_Join.get(), "my clan!");
    Tap(Social("Main_SocialClanNotJoining_Panel/Button_Join"));
    Settle();
    ASSERT_EQ(CallsOf("Join"), 1u) << ClanCalls().size() << " " << (ClanCalls().empty() ? "" : ClanCalls()[0].type);
    EXPECT_EQ(ClanCalls().back().json, "[\"myclan\"]");
    // A refused join keeps the typed name, unlike a create refused for a taken name, which empties
    // its field.
    EXPECT_EQ(p->InputField_ClanName_Join->text(), "myclan");
    // All six warnings are compared in each case, so one left over from the previous refusal fails
    // the test as well.
    for (eng::GameObject* w : {p->Text_DuplicateClanName.get(), p->Text_WarningPhrase.get(), p->Text_NotClan.get(),
                               p->Text_NotGold.get(), p->Text_ClanJoinLimit.get(), p->Text_ClanJoinBlacklist.get()})
      EXPECT_EQ(Shown(w), w == c.warning) << w->name();
    // 0 stands for no clan in the local data.
    EXPECT_EQ(Local().GetClanID(), 0);
  }
}

TEST_F(ClanRun, ACreateKeepsTheSentNameChecksTheCoinsAgainAndALeaveWaitsForItsReply) {
  StartToMenu();
  Main_SocialClanNotJoining_Panel* p = NoClan();
  OpenClanTab();
  Local().SetCoin(20000);

  // The field edited while the create waits: the clan is stored under the name sent.
  TypeInto(p->InputField_ClanName_Create.get(), "Lions");
  // Set before the tap, so the reply cannot arrive before the field is changed. No Answer is set
  // in this test: the backend really creates the clan.
  Hold(true);
  Tap(Social("Main_SocialClanNotJoining_Panel/Button_Create"));
  p->InputField_ClanName_Create->setText("Tigers");
  Hold(false);
  Settle();
  EXPECT_EQ(Local().GetClanName(), "Lions");
  EXPECT_GT(Local().GetClanID(), 0);
  // 20,000 less the price of 10,000 leaves 10,000, which the menu's gold label must show as well.
  EXPECT_EQ(Local().GetCoin(), 20000 - Price());
  EXPECT_EQ(Text(Main::Instance()->text_Gold->gameObject()), "10,000");
  ASSERT_TRUE(Shown(Members()->gameObject()));
  EXPECT_FALSE(Shown(p->gameObject()));
  EXPECT_EQ(Text(Social("Main_SocialClanJoining_Panel/Text_Title_Name")), "Lions");
  // The founder is the new clan's one member, out of at most 50.
  EXPECT_EQ(Text(Social("Main_SocialClanJoining_Panel/Text_UserCount")), "1/50");

  // Leaving: the membership stays until the backend has answered.
  Tap(Social("Main_SocialClanJoining_Panel/Button_Leave"));
  auto* ask = Popup<Main_ClanLeave_Panel>(PT::Main_ClanLeave_Panel);
  ASSERT_TRUE(ask && ask->IsOpen());
  Hold(true);
  Tap(At(ask->gameObject(), "Button_Yes"));
  // The question closes on the tap, while the stored clan ID and the members' panel change only
  // with the reply.
  EXPECT_FALSE(ask->IsOpen());
  EXPECT_GT(Local().GetClanID(), 0);
  EXPECT_TRUE(Shown(Members()->gameObject()));
  Hold(false);
  Settle();
  EXPECT_EQ(Local().GetClanID(), 0);
  EXPECT_EQ(Local().GetClanName(), "");
  EXPECT_TRUE(Shown(p->gameObject()));
  EXPECT_FALSE(Shown(Members()->gameObject()));

  // Coins spent while a create waits: the warning, no membership and one leave of the new clan.
  ClearCalls();
  // The first create took the price, so the coins are filled up again for this one to pass the
  // check made before sending.
  Local().SetCoin(20000);
  TypeInto(p->InputField_ClanName_Create.get(), "Bears");
  Hold(true);
  Tap(Social("Main_SocialClanNotJoining_Panel/Button_Create"));
  // One coin below the price once the request is out: the check before sending has passed, and the
  // one made on the reply fails.
  Local().SetCoin(Price() - 1);
  Hold(false);
  Settle();
  EXPECT_TRUE(Shown(p->Text_NotGold.get()));
  EXPECT_EQ(Local().GetClanID(), 0);
  EXPECT_EQ(Local().GetClanName(), "");
  // Nothing was charged: the balance is still the one set during the wait.
  EXPECT_EQ(Local().GetCoin(), Price() - 1);
  ASSERT_EQ(CallsOf("Leave"), 1u);
  // The stored clan ID is 0 before this create and after it, so a positive ID here shows that the
  // leave names the clan just created.
  EXPECT_GT(ClanCalls().back().clanID, 0);
  // The backend has left it again: the name is free.
  Local().SetCoin(20000);
  TypeInto(p->InputField_ClanName_Create.get(), "Bears");
  Tap(Social("Main_SocialClanNotJoining_Panel/Button_Create"));
  Settle();
  EXPECT_EQ(Local().GetClanName(), "Bears");
}

// Puts the player into a clan that is scripted rather than created. The interceptor reads the
// fields below at each request, on the server's thread, and the fixture's mutex does not cover
// them, so change them only while no clan request is pending.
class ClanMembers : public ClanRun {
 public:
  // A member of clan 7 whose member and note requests get the replies set here.
  void Join(bool master) {
    // The game must be running first: the player's own ID and the local data are reached through
    // it.
    StartToMenu();
    const int own = OwnID();
    // The player is always Cyd, under his own ID; the others get the IDs after it. With master
    // false, Dan joins as the master instead. The order is unsorted on purpose of the check: Ann,
    // Ben, Cyd must come out as Cyd, Ben, Ann.
    members = {{"Ann", 5, 3, false, own + 1}, {"Ben", 7, 0, false, own + 2}, {"Cyd", 5, 9, master, own}};
    if (!master) members.push_back({"Dan", 1, 0, true, own + 3});
    // The membership is written to the local data alone and must be in place before the tab opens,
    // as it decides which of the two panels appears.
    Local().SetClanID(7);
    Local().SetClanName("Lions");
    Answer([this](const ClanCall& c) -> Reply {
      if (c.type == "GetMember") return std::make_pair(RC::Success, MemberReply(members));
      if (c.type == "GetNote") return std::make_pair(noteCode, notes);
      if (c.type == "Ban") return std::make_pair(banCode, std::string());
      if (c.type == "PutNote") return std::make_pair(RC::Success, std::string());
      // Any other call, such as a leave, goes on to the backend.
      return std::nullopt;
    });
    OpenClanTab();
    ASSERT_TRUE(Shown(Members()->gameObject()));
  }
  std::vector<std::string> Names() { return Rows(Social("Main_SocialClanJoining_Panel/ScrollView"), "Text_Name"); }
  eng::GameObject* Cell(int i) {
    return Social("Main_SocialClanJoining_Panel/ScrollView/Content/Cell " + std::to_string(i));
  }
  std::vector<Member> members;
  std::string notes = "[]";
  RC noteCode = RC::Success;
  RC banCode = RC::Success;
};

TEST_F(ClanMembers, TheMasterComesFirstThenLevelAndMvpAndOnlyTheMasterSeesTheExpelButton) {
  Join(true);
  // Cyd is at level 5 and still precedes Ben at level 7 because he is the master; Ben then
  // precedes Ann, who is at level 5.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cyd", "Ben", "Ann"}));
  EXPECT_TRUE(Shown(At(Cell(0), "Icon_Master")));
  EXPECT_FALSE(Shown(At(Cell(1), "Icon_Master")));
  EXPECT_EQ(Text(At(Cell(2), "Text_MvpCount")), "3");
  EXPECT_EQ(Text(Social("Main_SocialClanJoining_Panel/Text_UserCount")), "3/50");
  EXPECT_TRUE(Members()->isMaster);

  // The master's popup offers the expel button on every member but himself.
  auto* info = Popup<Main_UserInformation_Clan>(PT::Main_UserInformation_Clan);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Tap(Cell(i));
    info = Popup<Main_UserInformation_Clan>(PT::Main_UserInformation_Clan);
    ASSERT_TRUE(info && info->IsOpen());
    EXPECT_EQ(Text(info->Text_UserName->gameObject()), Names()[i]);
    EXPECT_EQ(Text(info->Text_ClanName->gameObject()), "Lions");
    // Row 0 is the master, here the player himself, so his own popup has no expel button.
    EXPECT_EQ(Shown(info->Button_Remove.get()), i != 0);
    info->Hide();
  }

  // Expelling Ben: the question names him; a refusal leaves the popup open; Success closes it
  // and asks for the members again, even with a note sent while the expulsion waited.
  Tap(Cell(1));
  info = Popup<Main_UserInformation_Clan>(PT::Main_UserInformation_Clan);
  Tap(info->Button_Remove.get());
  auto* ask = Popup<Main_ClanForcedExpulsion>(PT::Main_ClanForcedExpulsion);
  ASSERT_TRUE(ask && ask->IsOpen());
  EXPECT_EQ(Text(ask->Text_Normal->gameObject()), "Remove Ben from the clan?");
  // Pass serves as the refusal: a code other than Success that leaves the target's popup open.
  banCode = RC::Pass;
  Tap(At(ask->gameObject(), "Button_Yes"));
  Settle();
  EXPECT_FALSE(ask->IsOpen());
  EXPECT_TRUE(info->IsOpen());
  // The payload is Ben's user ID as a bare number, not an array like the name in a create or join.
  EXPECT_EQ(ClanCalls().back().json, std::to_string(OwnID() + 2));

  banCode = RC::Success;
  ClearCalls();
  Tap(info->Button_Remove.get());
  // The expulsion is held so that the note is pushed before its reply. The popup must still react
  // to the expulsion's own result, not to whichever clan request came last.
  Hold(true);
  Tap(At(ask->gameObject(), "Button_Yes"));
  Members()->PushChatMessage(ChatWire::ToBase64("hi"));
  Frames(2);
  Hold(false);
  Settle();
  EXPECT_FALSE(info->IsOpen());
  // The log was cleared before the expulsion, so this one member request is the refresh that
  // follows its success.
  EXPECT_EQ(CallsOf("GetMember"), 1u);
}

TEST_F(ClanMembers, AMemberNeverSeesTheExpelButtonAndCountsEveryEntry) {
  Join(false);
  EXPECT_FALSE(Members()->isMaster);
  // Dan is at level 1, the lowest of the four, and comes first as the master.
  EXPECT_EQ(Names().front(), "Dan");
  // Four rows, the player's own among them; none may offer the button.
  for (int i = 0; i < 4; ++i) {
    Tap(Cell(i));
    auto* info = Popup<Main_UserInformation_Clan>(PT::Main_UserInformation_Clan);
    ASSERT_TRUE(info && info->IsOpen());
    EXPECT_FALSE(Shown(info->Button_Remove.get())) << i;
    info->Hide();
  }

  // Twelve entries, one without a summary, one of level 20: "12/50", eleven rows, rank 17.
  members.clear();
  // P0 is the master, P3 has level 20 and P5 lacks a summary; the rest are at level 1.
  for (int i = 0; i < 12; ++i)
    members.push_back({"P" + std::to_string(i), i == 3 ? 20 : 1, 0, i == 0, 100 + i, i != 5});
  // Without this the kept member list would be shown again and the twelve new entries not
  // requested. Switching to another tab first makes the next tap a fresh opening.
  Members()->BufferClear();
  Tap(BarButton(1));
  OpenClanTab();
  EXPECT_EQ(Text(Social("Main_SocialClanJoining_Panel/Text_UserCount")), "12/50");
  // P5 has no summary and gets no row, yet the count above still includes it: 12 entries, 11 rows.
  EXPECT_EQ(Members()->memberList.size(), 11u);
  auto top = std::find_if(Members()->memberList.begin(), Members()->memberList.end(),
                          [](const ScrollItem_ClanMember& r) { return r.level == 20; });
  ASSERT_NE(top, Members()->memberList.end());
  // P0 holds row 0 as the master, so the highest level comes in row 1.
  EXPECT_EQ(Names()[1], "P3");
  EXPECT_EQ(At(Cell(1), "Icon")->GetComponent<eng::Image>()->sprite().name, "ClassesImage/Rank_17");
}

TEST_F(ClanMembers, NotesShowOldestFirstSkipABadOneAndAskForTheUtcDay) {
  Join(false);
  // The notes are given out of order, with dates 300, 100, 250 and 200. The one dated 250 contains
  // characters that Base64 does not have.
  notes = NoteReply({Note("Ann", "300", ChatWire::ToBase64("third")), Note("Ben", "100", ChatWire::ToBase64("first")),
                     Note("Cyd", "250", "not*base64!"), Note("Ann", "200", "aMOpbGxv")});
  auto clock = std::make_shared<eng::FakeClock>();
  struct Day {
    int y, m, d;
    const char* asked;
  };
  for (const Day& day : {Day{2024, 3, 7, "[\"2024-3-7\"]"}, Day{2025, 1, 1, "[\"2025-1-1\"]"}}) {
    // One minute before midnight UTC: in a zone ahead of UTC the local date is already the next
    // day, so a request built from local time would ask for 2024-3-8 instead of 2024-3-7. Month
    // and day carry no leading zero.
    clock->SetUtcNow(eng::DateTime::FromCivil(day.y, day.m, day.d, 23, 59));
    eng::SetClock(clock);
    ClearCalls();
    Tap(BarButton(1));
    OpenClanTab();
    // Taken out before the ASSERT below, which returns on failure and would otherwise leave the
    // fake clock set for later tests.
    eng::SetClock(nullptr);
    // Notes are asked for at each opening of the tab, while the member list is kept.
    ASSERT_EQ(CallsOf("GetNote"), 1u);
    EXPECT_EQ(ClanCalls().back().json, day.asked);
    EXPECT_EQ(ClanCalls().back().clanID, 7);
  }
  // The kept member list is shown again without a member request, until a match's end drops it.
  EXPECT_EQ(CallsOf("GetMember"), 0u);
  Seam<MatchLinks>().ClearSocialBuffers();
  EXPECT_FALSE(Members()->bufferRDataStr.has_value());
  Tap(BarButton(1));
  OpenClanTab();
  EXPECT_EQ(CallsOf("GetMember"), 1u);
  // Sorted by date this gives 100, 200 and 300; the bad note dated 250 is dropped without losing
  // the one after it.
  EXPECT_EQ(Rows(Social("Main_SocialClanJoining_Panel/ScrollView_Note"), "TextNote"),
            (std::vector<std::string>{"Ben : first", "Ann : h\xC3\xA9llo", "Ann : third"}));

  // A written line is stored as the writer's note with its text in Base64.
  ClearCalls();
  Members()->PushChatMessage(ChatWire::ToBase64("h\xC3\xA9llo"));
  Settle();
  ASSERT_EQ(CallsOf("PutNote"), 1u);
  // The payload is a single note record, with the user ID as a string and the text still in the
  // Base64 form that was pushed.
  auto note = eng::json::read<Tovix::RES_Clan_Note>(ClanCalls().back().json);
  EXPECT_EQ(note.InventoryJSON, "aMOpbGxv");
  EXPECT_EQ(note.UserID, std::to_string(OwnID()));
  EXPECT_EQ(note.NickName, GameStart::Instance()->instantDeviceID->GetNickName());
  // A line arriving on the channel is appended.
  Members()->AddClanChat("Ben", "hey");
  EXPECT_EQ(Rows(Social("Main_SocialClanJoining_Panel/ScrollView_Note"), "TextNote").back(), "Ben : hey");
}

TEST_F(ClanMembers, NoClanMemberOnAnyReplyDropsTheMembership) {
  Join(true);
  // Each round lets one call type fail with NoClanMember while the others succeed, so the drop can
  // be traced to that reply.
  for (const char* refused : {"GetMember", "GetNote", "PutNote", "Ban"}) {
    SCOPED_TRACE(refused);
    // The previous round ended without a membership, so it is set up again. The kept member list
    // is cleared too, or the opening would send no GetMember to refuse.
    Local().SetClanID(7);
    Local().SetClanName("Lions");
    Members()->BufferClear();
    Tap(BarButton(1));
    std::string type = refused;
    Answer([this, type](const ClanCall& c) -> Reply {
      if (c.type == type) return std::make_pair(RC::NoClanMember, std::string());
      if (c.type == "GetMember") return std::make_pair(RC::Success, MemberReply(members));
      // An empty array is a valid note list, so the tab still opens when another call is the one
      // refused.
      return std::make_pair(RC::Success, std::string("[]"));
    });
    OpenClanTab();
    // Opening the tab already sends GetMember and GetNote; a note or an expulsion needs an action
    // of its own.
    if (type == "PutNote") Members()->PushChatMessage(ChatWire::ToBase64("hi"));
    if (type == "Ban") {
      // Row 1 is Ben; row 0 is the player, whose popup has no expel button.
      Tap(Cell(1));
      auto* info = Popup<Main_UserInformation_Clan>(PT::Main_UserInformation_Clan);
      ASSERT_TRUE(info && info->IsOpen());
      Tap(info->Button_Remove.get());
      Tap(At(Popup<Main_ClanForcedExpulsion>(PT::Main_ClanForcedExpulsion)->gameObject(), "Button_Yes"));
    }
    Settle();
    EXPECT_EQ(Local().GetClanID(), 0);
    EXPECT_EQ(Local().GetClanName(), "");
    EXPECT_TRUE(Shown(NoClan()->gameObject()));
    EXPECT_FALSE(Shown(Members()->gameObject()));
    // The kept member list goes with the membership, so it cannot be shown for a clan joined
    // later.
    EXPECT_FALSE(Members()->bufferRDataStr.has_value());
  }
}

TEST_F(ClanRun, TheMastersLeavePopupOnlyShowsAndHides) {
  StartToMenu();
  // Opened straight from the popup manager, so neither a clan nor the clan tab is needed.
  UIPopUp* p = Main::Instance()->uiPopUpManager->Show(PT::Main_ClanLeave_Master);
  auto* master = dynamic_cast<Main_ClanLeave_Master*>(p);
  ASSERT_NE(master, nullptr);
  EXPECT_TRUE(master->IsOpen());
  Tap(At(master->gameObject(), "Button_Yes"));
  Tap(At(master->gameObject(), "Button_No"));
  // Neither button closes the popup; the Hide call below does.
  EXPECT_TRUE(master->IsOpen());
  EXPECT_EQ(Text(At(master->gameObject(), "Text")), "You are the clan's master. Leave the clan?");
  master->Hide();
  EXPECT_FALSE(master->IsOpen());
  // The log has not been cleared since the backend started, so this also shows that reaching the
  // menu without a clan sends no clan request.
  EXPECT_TRUE(ClanCalls().empty());
}

}  // namespace
}  // namespace clan_test

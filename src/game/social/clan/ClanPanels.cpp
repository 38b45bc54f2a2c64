/*
 * Turns clan replies into list rows and drives the two clan panels and their popups: create, join,
 * leave, expel, and the day's notes. Requests go out through Protocol_Clan with a callback that
 * leads to a Protocol_Clan_Complete handler, which reads the reply and picks its branch by
 * response code and CallType. Both panels share the stored clan id and name, so those are written
 * before a panel is hidden (hiding commits them), before the chat reconnects and before the
 * members' panel opens. The members' panel also keeps its last member reply and replays it on
 * opening until something clears it. A member reply is followed by a note request, and a live chat
 * line is added to the same note list.
 */
#include "game/social/clan/ClanPanels.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/ZarqErrorManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/backend/UserDatasManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuCounters.h"
#include "game/social/Main_Friend_Panel.h"
#include "game/social/SocialCommon.h"
#include "game/social/SocialWidgets.h"
#include "game/social/Zarq_ChatManager.h"
#include "game/types/ChatRecords.h"

namespace {
using RC = DefineType::ResponseCode;
using CT = Tovix::REQ_Clan_CallType;
using PopUpType = UIPopUpManager::PopUpType;
using eng::json::Json;
constexpr const char* kTag = "clan";

using social::setText;
using social::show;
using social::toInt;

int ownUserID() {
  GameStart* a = GameStart::Instance();
  return a && a->instantDeviceID ? a->instantDeviceID->GetUniqueID() : 0;
}
// Read anew at every use, not kept, so the price shown, the check before the request and the
// deduction after the answer each follow the balance data of that moment.
int createPrice() {
  GameStart* a = GameStart::Instance();
  return a && a->gameBalanceManager ? a->gameBalanceManager->clanCreateGold : 0;
}
// Both panels' Hide end here, so a change of membership or coins has to be stored before Hide is
// called to be part of that commit.
void commitClan() {
  GameStart* a = GameStart::Instance();
  if (a && a->userDatasManager) a->userDatasManager->Update_Clan();
}
// Id and name are written as a pair; id 0 with an empty name is how this code records having no
// clan.
void storeMembership(int id, const std::string& name) {
  if (LocalDataManager* l = social::Local()) {
    l->SetClanID(id);
    l->SetClanName(name);
  }
}
int storedClanID() {
  LocalDataManager* l = social::Local();
  return l ? l->GetClanID() : 0;
}
std::string storedClanName() {
  LocalDataManager* l = social::Local();
  return l ? l->GetClanName() : std::string();
}

// An unreadable reply is logged and becomes nullopt; the handlers then return without touching the
// stored membership.
std::optional<Tovix::RES_Clan> readReply(const std::string& text) {
  try {
    return eng::json::read<Tovix::RES_Clan>(text);
  } catch (const std::exception& e) {
    eng::LogWarning(kTag, std::string("a clan reply cannot be read: ") + e.what());
    return std::nullopt;
  }
}

// The clan id of a successful create or join (element 0 of its JSON array).
std::optional<int> joinedClanID(const Tovix::RES_Clan& reply) {
  // A reply without a payload gives nullopt without a log line; the caller then stores no
  // membership.
  if (reply.JSON.empty()) return std::nullopt;
  try {
    auto v = eng::json::read<std::vector<std::string>>(reply.JSON);
    if (v.empty()) return std::nullopt;
    int id = toInt(v[0], 0);
    // Caught just below, so an id that is not positive is logged and refused the same way as an
    // array that cannot be parsed. For example ["12"] gives 12, while ["0"] gives nullopt.
    if (id <= 0) throw std::runtime_error("the clan id \"" + v[0] + "\" is not a positive number");
    return id;
  } catch (const std::exception& e) {
    eng::LogWarning(kTag, std::string("a create or join reply without a clan id: ") + e.what());
    return std::nullopt;
  }
}

// Reads a field only when it is a JSON string: "UserID":"5" gives "5", but "UserID":5 gives an
// empty text, as does a missing key.
std::string text(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

// ---- rules ----------------------------------------------------------------------------------------

namespace ClanRules {

std::string CleanName(const std::string& typed) { return FriendRules::CleanNickName(typed); }

// Going through the JSON library gives the quoting and escaping. The note request uses the same
// one-element form for its day, for example ["2024-3-7"].
std::string NameArray(const std::string& name) { return Json::array({name}).dump(); }

std::string NoteDay(eng::Ticks utc) {
  return std::to_string(eng::DateTime::Year(utc)) + "-" + std::to_string(eng::DateTime::Month(utc)) + "-" +
         std::to_string(eng::DateTime::DayOfMonth(utc));
}

std::vector<ScrollItem_ClanMember> MemberRows(const std::string& json, int ownUserID, bool& isMaster, int& entries) {
  Json list = eng::json::parse(json);
  if (!list.is_array()) throw std::runtime_error("the member list is not an array");
  // Counts every element, also those skipped below, so the member count shown can be higher than
  // the number of rows.
  entries = static_cast<int>(list.size());
  std::vector<ScrollItem_ClanMember> rows;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& e = list[i];
    if (!e.is_object()) continue;
    // The summary is JSON held as text inside the entry, so it needs a parse of its own; an entry
    // without that text gets no row.
    auto inv = e.find("InventoryJSON");
    if (inv == e.end() || !inv->is_string()) continue;
    ScrollItem_ClanMember row;
    // The position in the reply, not in the sorted list: after the sort it no longer matches the
    // row's place.
    row.memberIndex = static_cast<int>(i);
    // A separate try for the summary: a broken one costs this member only the level and MVP count,
    // while the name, type and id below are still filled in.
    try {
      Json d = eng::json::parse(inv->get<std::string>());
      auto datas = d.is_object() ? d.find("Datas") : d.end();
      if (d.is_object() && datas != d.end() && datas->is_array()) {
        // The summary values are numbers written as text. An index past the end or an element that
        // is not text gives 0, so a "Datas" of ten elements yields a level from index 9 and an MVP
        // count of 0.
        auto at = [&](size_t k) {
          return k < datas->size() && (*datas)[k].is_string() ? toInt((*datas)[k].get<std::string>()) : 0;
        };
        row.level = at(9);
        row.mvpCount = at(11);
      }
    } catch (const std::exception& ex) {
      eng::LogWarning(kTag, std::string("a member summary cannot be read; shown as level 0: ") + ex.what());
    }
    row.Name = text(e, "NickName");
    row.memberType = toInt(text(e, "MemberType"));
    row.userID = toInt(text(e, "UserID"));
    // Only ever raises the flag and leaves it alone otherwise, so the caller has to start from
    // false; the panel's Show does that. The ids are compared as text, without conversion.
    if (text(e, "MemberType") == "1" && text(e, "UserID") == std::to_string(ownUserID)) isMaster = true;
    rows.push_back(row);
  }
  // Level, then MVP count, both descending, by the exchange of every pair of positions.
  auto higher = [](const ScrollItem_ClanMember& a, const ScrollItem_ClanMember& b) {
    // Strict on purpose of the exchange below: two rows equal in both values do not count as
    // higher and are not swapped.
    return a.level > b.level || (a.level == b.level && a.mvpCount > b.mvpCount);
  };
  // The inner loop starts at 0, not at i + 1, and the order still comes out descending. Levels 1,
  // 3, 2: the pass for i = 0 changes nothing, i = 1 gives 3, 1, 2, and i = 2 gives 3, 2, 1.
  // Starting the inner loop at i + 1 with this same comparison would sort the other way round.
  // Rows that tie are not promised to keep their reply order.
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < rows.size(); ++j)
      if (higher(rows[i], rows[j])) std::swap(rows[i], rows[j]);
  auto master =
      std::find_if(rows.begin(), rows.end(), [](const ScrollItem_ClanMember& r) { return r.memberType == 1; });
  // The rotation lifts the master out and moves the rows before it down by one, keeping their
  // order: A, B, M, C becomes M, A, B, C. A plain swap would throw A out of its place.
  if (master != rows.end()) std::rotate(rows.begin(), master, master + 1);
  return rows;
}

std::vector<std::pair<std::string, std::string>> ReadNotes(const std::string& json, int* skipped) {
  // Outside the try below, so a payload that is not an array of texts throws to the caller, while
  // a single bad note only loses itself.
  auto texts = eng::json::read<std::vector<std::string>>(json);
  struct Note {
    int64_t date;
    std::string nick, text;
  };
  std::vector<Note> notes;
  for (const std::string& t : texts) {
    try {
      auto n = eng::json::read<Tovix::RES_Clan_Note>(t);
      size_t used = 0;
      const int64_t date = std::stoll(n.Date, &used);
      // stoll stops at the first character that is not a digit and reports how many it used:
      // "123abc" gives 123 with 3 of 6 characters used, which is refused here. Text without a
      // number or out of range makes stoll itself throw, and the note is skipped likewise.
      if (used != n.Date.size()) throw std::runtime_error("a date that is not a number: \"" + n.Date + "\"");
      notes.push_back({date, n.NickName, ChatWire::FromBase64(n.InventoryJSON)});
    } catch (const std::exception& e) {
      if (skipped) ++*skipped;
      eng::LogWarning(kTag, std::string("a clan note that cannot be read is skipped: ") + e.what());
    }
  }
  // Stable, so notes with the same time stay in the order of the reply.
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.date < b.date; });
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& n : notes) out.emplace_back(std::move(n.nick), std::move(n.text));
  return out;
}

// The counterpart of ReadNotes: the ids and the date are written as text because the date is read
// back from text, and text64 must already be Base64 since it is stored as given and decoded on
// reading.
std::string NoteJSON(int userID, const std::string& nickName, eng::Ticks utc, const std::string& text64) {
  Json j = Json::object();
  j["UserID"] = std::to_string(userID);
  j["NickName"] = nickName;
  j["Date"] = std::to_string(utc);
  j["InventoryJSON"] = text64;
  return j.dump();
}

}  // namespace ClanRules

// ---- the rows --------------------------------------------------------------------------------------

void MemberItem::SetItem(int level_, const std::string& Name, int mvpCount, int memberType, int userid) {
  userID = userid;
  // The capped level is what the cell keeps, so ShowInfo hands the popup the capped value and not
  // the member's real one.
  level = std::min(level_, FriendRules::kMaxRankIcon);
  if (Icon) Icon->setSprite(eng::Sprite{"ClassesImage/Rank_" + std::to_string(level)});
  setText(Text_Name, Name);
  setText(Text_MvpCount, std::to_string(mvpCount));
  if (memberType == 1) show(Icon_Master, true);
  else if (memberType == 0) show(Icon_Master, false);
}

void MemberItem::ShowInfo() {
  auto* info = dynamic_cast<Main_UserInformation_Clan*>(social::ShowPopup(PopUpType::Main_UserInformation_Clan));
  if (!info) return;
  // Has to come before SetDatas, which asks the panel whether the player is master to decide on
  // the remove button.
  info->panel = panel;
  info->SetDatas(memberIndex, level, Text_Name ? Text_Name->text() : "", Text_MvpCount ? Text_MvpCount->text() : "0",
                 storedClanName(), userID);
}

void ItemClanNote::SetItem(const std::string& nickName, const std::string& note) {
  setText(TextNote, nickName + " : " + note);
}

// ---- the panel without a clan ---------------------------------------------------------------------

void Main_SocialClanNotJoining_Panel::hideWarnings() {
  for (auto* w : {&Text_DuplicateClanName, &Text_WarningPhrase, &Text_NotClan, &Text_NotGold, &Text_ClanJoinLimit,
                  &Text_ClanJoinBlacklist})
    show(*w, false);
}

void Main_SocialClanNotJoining_Panel::Show() {
  show(Select, true);
  show(NoneSelect, false);
  gameObject()->SetActive(true);
  setText(Text_Gold, LocalizationDataManager::NumberToCommaNumber(std::to_string(createPrice())));
  hideWarnings();
}

void Main_SocialClanNotJoining_Panel::Hide() {
  show(Select, false);
  show(NoneSelect, true);
  gameObject()->SetActive(false);
  commitClan();
}

// Checks coins and name locally, then sends the request. Nothing is charged here: the coins go
// down only when the backend has confirmed the clan, in Protocol_Clan_Complete.
void Main_SocialClanNotJoining_Panel::CreateClan() {
  social::PlayClick();
  if (!social::Reachable()) return;
  hideWarnings();
  LocalDataManager* l = social::Local();
  if (!l) return;
  if (l->GetCoin() < createPrice()) {
    show(Text_NotGold, true);
    return;
  }
  const std::string name = ClanRules::CleanName(InputField_ClanName_Create ? InputField_ClanName_Create->text() : "");
  // The cleaned name is put back into the field so that the player sees exactly what is sent; if
  // nothing is left of it, no request goes out.
  if (InputField_ClanName_Create) InputField_ClanName_Create->setText(name);
  if (name.empty()) return;
  // The answer comes later, so the callback tests this reference before using the panel. The name
  // travels in the callback because it is what gets stored as the clan's name on success.
  eng::Ref<Main_SocialClanNotJoining_Panel> self(this);
  Tovix::Protocol_Clan::Request(
      [self, name](RC rCode, const std::string& rDataStr) {
        if (self) self->Protocol_Clan_Complete(rCode, rDataStr, name);
      },
      CT::Create, -1, ClanRules::NameArray(name));
}

// The same path as a create but without a price; clan id -1 is sent in both, as the player has no
// clan yet and the name identifies it.
void Main_SocialClanNotJoining_Panel::JoinClan() {
  social::PlayClick();
  if (!social::Reachable()) return;
  const std::string name = ClanRules::CleanName(InputField_ClanName_Join ? InputField_ClanName_Join->text() : "");
  if (InputField_ClanName_Join) InputField_ClanName_Join->setText(name);
  if (name.empty()) return;
  eng::Ref<Main_SocialClanNotJoining_Panel> self(this);
  Tovix::Protocol_Clan::Request(
      [self, name](RC rCode, const std::string& rDataStr) {
        if (self) self->Protocol_Clan_Complete(rCode, rDataStr, name);
      },
      CT::Join, -1, ClanRules::NameArray(name));
}

void Main_SocialClanNotJoining_Panel::Protocol_Clan_Complete(RC rCode, const std::string& rDataStr,
                                                             const std::string& sentName) {
  hideWarnings();
  auto reply = readReply(rDataStr);
  if (!reply) return;
  // The kind of request is taken from the reply itself, since create and join share this handler.
  const CT type = reply->CallType;
  if (rCode == RC::Success) {
    auto id = joinedClanID(*reply);
    if (!id) return;
    if (type == CT::Create) {
      LocalDataManager* l = social::Local();
      if (!l) return;
      // The coins may have been spent while the create waited: then the new clan is left again.
      if (l->GetCoin() < createPrice()) {
        show(Text_NotGold, true);
        eng::LogNotice(kTag, "the coins no longer cover the clan \"" + sentName + "\"; leaving it");
        // Uses the id from the reply because this membership was never stored; the answer to this
        // leave is not looked at.
        Tovix::Protocol_Clan::Request([](RC, const std::string&) {}, CT::Leave, *id, "");
        return;
      }
      l->SetCoin(l->GetCoin() - createPrice());
      if (Main* m = Main::Instance(); m && m->text_Gold) m->text_Gold->OnEnable();
      // Must precede the steps below: the clan chat's channel is named after the stored clan, Hide
      // commits the membership, and the members' panel reads the stored name and id when it shows.
      storeMembership(*id, sentName);
      if (Zarq_ChatManager* chat = social::Chat()) chat->ReConnect();
      Hide();
      if (joiningPanel) joiningPanel->Show();
    } else if (type == CT::Join) {
      // A join stores the same pair but costs nothing, and it leaves the change of panel to the
      // bottom button's handler.
      storeMembership(*id, sentName);
      if (Zarq_ChatManager* chat = social::Chat()) chat->ReConnect();
      Main* m = Main::Instance();
      if (m && m->main_Bottom_Panel) m->main_Bottom_Panel->Click_BottomButton_3();
    }
    return;
  }
  // A refusal shows a warning only where code and request kind match one of these pairs; any other
  // combination leaves the warnings hidden.
  if (rCode == RC::AlreadyUser && type == CT::Create) {
    if (InputField_ClanName_Create) InputField_ClanName_Create->setText("");
    show(Text_DuplicateClanName, true);
  } else if (rCode == RC::NotFindUser && type == CT::Join) {
    show(Text_NotClan, true);
  } else if (rCode == RC::OverAddCount && type == CT::Join) {
    show(Text_ClanJoinLimit, true);
  } else if (rCode == RC::BanMember && type == CT::Join) {
    show(Text_ClanJoinBlacklist, true);
  }
}

// ---- the members' panel ---------------------------------------------------------------------------

int Main_SocialClanJoining_Panel::ScrollView_ClanMember_Delegate::GetNumberOfCells(eng::ScrollList&) {
  return panel ? static_cast<int>(panel->memberList.size()) : 0;
}

eng::ScrollCell* Main_SocialClanJoining_Panel::ScrollView_ClanMember_Delegate::GetCellView(eng::ScrollList& list,
                                                                                           int dataIndex, int) {
  if (!panel) return nullptr;
  auto* cell = dynamic_cast<MemberItem*>(list.GetCellView(panel->cellViewPrefab));
  if (!cell) return nullptr;
  cell->gameObject()->setName("Cell " + std::to_string(dataIndex));
  const ScrollItem_ClanMember& r = panel->memberList[static_cast<size_t>(dataIndex)];
  // memberIndex is the place in the backend's reply, whereas dataIndex is the place in the sorted
  // list, so the two usually differ.
  cell->memberIndex = r.memberIndex;
  cell->panel = panel;
  cell->SetItem(r.level, r.Name, r.mvpCount, r.memberType, r.userID);
  return cell;
}

int Main_SocialClanJoining_Panel::ScrollView_ClanNote_Delegate::GetNumberOfCells(eng::ScrollList&) {
  return panel ? static_cast<int>(panel->scrollList_Note.size()) : 0;
}

eng::ScrollCell* Main_SocialClanJoining_Panel::ScrollView_ClanNote_Delegate::GetCellView(eng::ScrollList& list,
                                                                                         int dataIndex, int) {
  if (!panel) return nullptr;
  auto* cell = dynamic_cast<ItemClanNote*>(list.GetCellView(panel->cellViewPrefab_Note));
  if (!cell) return nullptr;
  cell->gameObject()->setName("Cell " + std::to_string(dataIndex));
  const ScrollItem_ClanNote& r = panel->scrollList_Note[static_cast<size_t>(dataIndex)];
  cell->SetItem(r.NickName, r.Text);
  return cell;
}

// The list stays hidden until SetMemberList has rows to put in it.
void Main_SocialClanJoining_Panel::Awake() {
  if (ScrollView) ScrollView->gameObject()->SetActive(false);
}

void Main_SocialClanJoining_Panel::Start() {
  // The delegates read their rows through this reference and report zero cells while it is unset.
  scrollView_Delegate.panel = this;
  scrollViewNote_Delegate.panel = this;
  if (ScrollView) ScrollView->setDelegate(&scrollView_Delegate);
  if (ScrollView_Note) ScrollView_Note->setDelegate(&scrollViewNote_Delegate);
}

void Main_SocialClanJoining_Panel::Show() {
  // Cleared on opening because reading the member list can only set it; without this, a former
  // master would keep the right to expel after joining another clan.
  isMaster = false;
  show(Select, true);
  show(NoneSelect, false);
  setText(Text_Title_Name, storedClanName());
  gameObject()->SetActive(true);
  GetMember();
}

void Main_SocialClanJoining_Panel::Hide() {
  show(Select, false);
  show(NoneSelect, true);
  gameObject()->SetActive(false);
  commitClan();
}

void Main_SocialClanJoining_Panel::GetMember() {
  if (bufferRDataStr) {
    // A copy, because the handler assigns bufferRDataStr from its argument, which would otherwise
    // be that very string. Replaying the kept reply saves the member request, but the notes are
    // still asked for again.
    const std::string kept = *bufferRDataStr;
    Protocol_Clan_Complete(RC::Success, kept);
    return;
  }
  eng::Ref<Main_SocialClanJoining_Panel> self(this);
  Tovix::Protocol_Clan::Request(
      [self](RC rCode, const std::string& rDataStr) {
        if (self) self->Protocol_Clan_Complete(rCode, rDataStr);
      },
      CT::GetMember, storedClanID(), "");
}

// Only opens the question; its yes button calls Leave_Process through the reference set here.
void Main_SocialClanJoining_Panel::Leave() {
  if (auto* ask = dynamic_cast<Main_ClanLeave_Panel*>(social::ShowPopup(PopUpType::Main_ClanLeave_Panel)))
    ask->panel = this;
}

void Main_SocialClanJoining_Panel::Leave_Process() {
  // The membership stays until the backend has answered the leave.
  eng::Ref<Main_SocialClanJoining_Panel> self(this);
  Tovix::Protocol_Clan::Request(
      [self](RC rCode, const std::string&) {
        // NoClanMember counts as done: the backend already has no membership, so the stored one
        // must go too.
        if (rCode != RC::Success && rCode != RC::NoClanMember) {
          eng::LogWarning(kTag, "the backend refused the leave (code " + std::to_string(static_cast<int>(rCode)) +
                                    "); still a member");
          return;
        }
        // If the panel is gone by now, the stored membership is still cleared; only the switch of
        // panels is left out.
        if (self) self->dropMembership();
        else storeMembership(0, "");
      },
      CT::Leave, storedClanID(), "");
}

void Main_SocialClanJoining_Panel::dropMembership() {
  // Cleared first, because Hide at the end commits what is stored. The kept member reply goes as
  // well, or the next clan's panel would open with the old clan's members.
  storeMembership(0, "");
  BufferClear();
  if (notJoiningPanel) notJoiningPanel->Show();
  Hide();
}

void Main_SocialClanJoining_Panel::Click_Write() {
  if (Zarq_ChatManager* chat = social::Chat()) chat->ShowMobileKeyboard_Clan();
}

void Main_SocialClanJoining_Panel::Protocol_Clan_Complete(RC rCode, const std::string& rDataStr) {
  // Decided by the code alone, before the reply is read. The information popup also forwards its
  // NoClanMember answer to this point.
  if (rCode == RC::NoClanMember) return dropMembership();
  if (rCode != RC::Success) return;
  auto reply = readReply(rDataStr);
  if (!reply) return;
  if (reply->CallType == CT::GetMember) {
    // The whole reply is kept, not just its member list, so that GetMember can pass it through
    // this handler again as if it had just arrived.
    bufferRDataStr = rDataStr;
    if (reply->JSON.empty()) return;
    SetMemberList(reply->JSON);
    // The notes are requested from here, so every pass of a member reply with a payload, fresh or
    // kept, also refreshes them. The answer to a stored note matches neither branch and changes
    // nothing.
    requestNotes();
  } else if (reply->CallType == CT::GetNote) {
    if (reply->JSON.empty()) return;
    int skipped = 0;
    try {
      SetClanNote(ClanRules::ReadNotes(reply->JSON, &skipped));
    } catch (const std::exception& e) {
      eng::LogWarning(kTag, std::string("the day's notes cannot be read: ") + e.what());
    }
  }
}

void Main_SocialClanJoining_Panel::SetMemberList(const std::string& json) {
  int entries = 0;
  // Read into a local list first: when the reply cannot be read, the members shown so far stay.
  std::vector<ScrollItem_ClanMember> rows;
  try {
    rows = ClanRules::MemberRows(json, ownUserID(), isMaster, entries);
  } catch (const std::exception& e) {
    eng::LogWarning(kTag, std::string("the member list cannot be read: ") + e.what());
    return;
  }
  setText(Text_UserCount, std::to_string(entries) + "/" + std::to_string(ClanRules::kMaxMembers));
  if (ScrollView) {
    ScrollView->ForceInitialize();
    // Covers a reply that arrives before Start has attached the delegate; otherwise the reload
    // below would not read from this panel.
    if (ScrollView->getDelegate() != &scrollView_Delegate) {
      scrollView_Delegate.panel = this;
      ScrollView->setDelegate(&scrollView_Delegate);
    }
    ScrollView->gameObject()->SetActive(true);
  }
  // Must be in place before ReloadData, since the delegate takes both the row count and the cells
  // from memberList.
  memberList = std::move(rows);
  if (ScrollView) ScrollView->ReloadData(0);
}

// Only the current UTC day is asked for, so after midnight UTC a refresh replaces the earlier
// day's lines.
void Main_SocialClanJoining_Panel::requestNotes() {
  eng::Ref<Main_SocialClanJoining_Panel> self(this);
  Tovix::Protocol_Clan::Request(
      [self](RC rCode, const std::string& rDataStr) {
        if (self) self->Protocol_Clan_Complete(rCode, rDataStr);
      },
      CT::GetNote, storedClanID(), ClanRules::NameArray(ClanRules::NoteDay(eng::DateTime::UtcNow())));
}

// Only stores the line with the backend; it does not add it to the visible list, which AddClanChat
// does for lines that arrive over the chat.
void Main_SocialClanJoining_Panel::PushChatMessage(const std::string& text64) {
  eng::Ref<Main_SocialClanJoining_Panel> self(this);
  Tovix::Protocol_Clan::Request(
      [self](RC rCode, const std::string& rDataStr) {
        if (self) self->Protocol_Clan_Complete(rCode, rDataStr);
      },
      CT::PutNote, storedClanID(),
      ClanRules::NoteJSON(ownUserID(), social::NickName(), eng::DateTime::UtcNow(), text64));
}

void Main_SocialClanJoining_Panel::AddClanChat(const std::string& nickName, const std::string& line) {
  // A line from someone the kept member list does not have: it is out of date, and the next
  // opening asks the backend again.
  if (std::none_of(memberList.begin(), memberList.end(),
                   [&](const ScrollItem_ClanMember& m) { return m.Name == nickName; }))
    BufferClear();
  // Built as a separate list because SetClanNote empties scrollList_Note before refilling it.
  std::vector<std::pair<std::string, std::string>> notes;
  for (const ScrollItem_ClanNote& n : scrollList_Note) notes.emplace_back(n.NickName, n.Text);
  notes.emplace_back(nickName, line);
  SetClanNote(notes);
}

void Main_SocialClanJoining_Panel::SetClanNote(const std::vector<std::pair<std::string, std::string>>& notes) {
  eng::LogInfo(kTag, "SetClanNote / " + std::to_string(notes.size()));
  if (ScrollView_Note) {
    ScrollView_Note->ForceInitialize();
    if (ScrollView_Note->getDelegate() != &scrollViewNote_Delegate) {
      scrollViewNote_Delegate.panel = this;
      ScrollView_Note->setDelegate(&scrollViewNote_Delegate);
    }
    ScrollView_Note->gameObject()->SetActive(true);
  }
  // The rows are replaced even when there is no list widget, so AddClanChat still has the earlier
  // lines to build on.
  scrollList_Note.clear();
  for (const auto& [nick, line] : notes) scrollList_Note.push_back(ScrollItem_ClanNote{-1, nick, line});
  if (!ScrollView_Note) return;
  ScrollView_Note->ReloadData(0);
  // The newest note in view.
  std::vector<std::string> hints;
  try {
    const int rows = static_cast<int>(scrollList_Note.size());
    auto cells = ScrollView_Note->activeCells();
    // The values are gathered in the order they become known, so a report made from the catch
    // below carries those reached before the failure.
    hints.push_back(std::to_string(rows));
    const int last = cells.empty() ? 0 : cells.back()->dataIndex;
    const int first = cells.empty() ? 0 : cells.front()->dataIndex;
    hints.push_back(std::to_string(last));
    hints.push_back(std::to_string(first));
    // Steps back from the end by the span of cells in view: with 30 rows and cells 0 to 5 active
    // it is 30 + 0 - 5 = 25. With 3 rows all in view it is 3 + 0 - 2 = 1. The clamp keeps the
    // index between 0 and rows - 1, and the test for rows is needed because an empty list would
    // give the clamp an upper bound of -1.
    if (rows > 0) ScrollView_Note->JumpToDataIndex(std::clamp(rows + first - last, 0, rows - 1));
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::Main_SocialClanJoining_Panel, e.what(), &hints);
  }
  // Also reached after a failed jump, since the catch above does not rethrow.
  ScrollView_Note->setScrollPosition(ScrollView_Note->scrollSize());
}

// ---- the popups ------------------------------------------------------------------------------------

void Main_UserInformation_Clan::SetDatas(int memberIndex_, int level, const std::string& Name,
                                         const std::string& mvpCount, const std::string& clanName, int userId) {
  userid = userId;
  memberIndex = memberIndex_;
  // Icons end at 17 here, so a level of 25 would show Rank_17.
  if (Icon) Icon->setSprite(eng::Sprite{"ClassesImage/Rank_" + std::to_string(std::min(level, 17))});
  setText(Text_UserName, Name);
  setText(Text_ClanName, clanName);
  setText(Text_MvpCount, mvpCount);
  // Hidden first, then shown only to a master looking at someone else, so a popup filled a second
  // time does not keep the button from the member before.
  show(Button_Remove, false);
  if (panel && panel->isMaster && userid != ownUserID()) show(Button_Remove, true);
}

void Main_UserInformation_Clan::Click_RemoveFriend() {
  auto* ask = dynamic_cast<Main_ClanForcedExpulsion*>(social::ShowPopup(PopUpType::Main_ClanForcedExpulsion));
  if (!ask) return;
  // The question needs this link to come back: its yes button calls Click_RemoveFriend_Process on
  // this popup, which still holds the member's user id.
  ask->information = this;
  ask->SetText(Text_UserName ? Text_UserName->text() : "");
}

void Main_UserInformation_Clan::Click_RemoveFriend_Process() {
  eng::Ref<Main_UserInformation_Clan> self(this);
  // The ban carries the user id as plain digits, not in an array as the names are.
  Tovix::Protocol_Clan::Request(
      [self](RC rCode, const std::string& rDataStr) {
        if (self) self->Protocol_Clan_Complete(rCode, rDataStr);
      },
      CT::Ban, storedClanID(), std::to_string(userid));
}

void Main_UserInformation_Clan::Protocol_Clan_Complete(RC rCode, const std::string& rDataStr) {
  if (rCode == RC::NoClanMember) {
    Hide();
    // The player is no longer in the clan, so the panel's handler takes over and drops the stored
    // membership.
    if (panel) panel->Protocol_Clan_Complete(rCode, rDataStr);
    return;
  }
  // On any other refusal the popup stays open and the member list is left as it was.
  if (rCode != RC::Success) return;
  Hide();
  if (panel) {
    // Needed before GetMember, which would otherwise replay the kept reply with the expelled
    // member still in it.
    panel->BufferClear();
    panel->GetMember();
  }
}

void Main_ClanForcedExpulsion::SetText(const std::string& name) {
  std::string t = social::Text("ClanForcedExpulsion_Normal");
  // Replaces the first placeholder only; a text without one is shown unchanged.
  if (auto at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, name);
  setText(Text_Normal, t);
}

void Main_ClanForcedExpulsion::Click_Yes() {
  if (information) information->Click_RemoveFriend_Process();
  Hide();
}

void Main_ClanLeave_Panel::Click_Yes() {
  // Only starts the request; the membership is dropped when the answer arrives, after this popup
  // has closed.
  if (panel) panel->Leave_Process();
  Hide();
}

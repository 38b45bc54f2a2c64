/*
 * Runs the friends page: three scroll tabs (friends, requests, recent players), their cells, the
 * popups that add or remove a friend, and the popup listing the players of the last match.
 * Main_Friend_Panel calls GetFriends on the chosen tab and Hide on the other two. A tab takes JSON
 * from the backend or local storage, turns it into memberList rows and reloads its scroll list,
 * which then asks GetCellView to fill cells. Clicks on a cell go back to the tab or panel. The
 * friend list in LocalDataManager is shared state: the friends tab writes it, and removing a
 * friend edits it.
 */
#include "game/social/Main_Friend_Panel.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/Record.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
#include "game/app/Scenes.h"
#include "game/backend/ProtocolRequests.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/StartControls.h"
#include "game/social/SocialCommon.h"
#include "game/social/SocialWidgets.h"
#include "game/social/Zarq_ChatManager.h"
#include "protocol/ProtocolRecords.h"

namespace {
using RC = DefineType::ResponseCode;
using CT = Tovix::REQ_Friend_CallType;
using PopUpType = UIPopUpManager::PopUpType;
constexpr const char* kTag = "friends";

using social::setText;
using social::show;
using social::toInt;
// The request takes its nicknames as JSON array text: fox7 becomes ["fox7"], with any quotes
// escaped by the JSON writer.
std::string nickArray(const std::string& nick) { return eng::json::Json::array({nick}).dump(); }

eng::PlayerPrefs& prefs() { return GameScenes::Storage().prefs(); }

// Turns a parse failure into a log line and nullopt, so that the reply callbacks need no try block
// of their own.
std::optional<Tovix::RES_Friend> readReply(const std::string& text) {
  try {
    return eng::json::read<Tovix::RES_Friend>(text);
  } catch (const std::exception& e) {
    eng::LogWarning(kTag, std::string("a friend reply cannot be read: ") + e.what());
    return std::nullopt;
  }
}
}  // namespace

// ---- rules ------------------------------------------------------------------------------------------

namespace FriendRules {

// Keeps the sprite name within the rank range: level -1 draws Rank_0, and a level above
// kMaxRankIcon draws the top icon.
int IconLevel(int level) { return std::clamp(level, 0, kMaxRankIcon); }
std::string RankSprite(int level) { return "ClassesImage/Rank_" + std::to_string(IconLevel(level)); }

// Keeps ASCII letters, digits, underscores and Hangul syllables of the UTF-8 text and drops the
// rest, so "fox 7!" becomes "fox7". The result can be empty, which the caller must check.
std::string CleanNickName(const std::string& typed) {
  std::string out;
  for (size_t i = 0; i < typed.size();) {
    unsigned char c = static_cast<unsigned char>(typed[i]);
    if (c < 0x80) {
      if (std::isalnum(c) || c == '_') out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A three-byte character: keep it when it is a Hangul syllable (U+AC00 to U+D7A3).
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    // The length test stops a character cut off at the end of the text from being read past its
    // last byte.
    if (len == 3 && i + 3 <= typed.size()) {
      // Joins the payload bits of the three bytes: EA B0 80 gives 0xA000 + 0xC00 + 0 = 0xAC00, the
      // first syllable of the range.
      unsigned cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(typed[i + 1]) & 0x3F) << 6) |
                    (static_cast<unsigned char>(typed[i + 2]) & 0x3F);
      if (cp >= 0xAC00 && cp <= 0xD7A3) out += typed.substr(i, 3);
    }
    // Skips the whole character, kept or not. A stray continuation byte counts as one, and the
    // limit lets a cut-off character end the loop exactly at the size.
    i += std::min(len, typed.size() - i);
  }
  return out;
}

// Reads the inventory as a flat list: entry 9 is the level, 11 the MVP count and 13 the clan name,
// hence the minimum of 14. A missing, empty or zero-entry inventory gives the default summary
// quietly; a malformed one gives the same default with a warning.
Summary ReadSummary(const std::string& nickName, const std::optional<std::string>& inventoryJSON) {
  static std::set<std::string> reported;
  Summary s;
  if (!inventoryJSON || inventoryJSON->empty()) return s;
  try {
    auto inv = eng::json::read<RES_UserDatas_CharacterA>(*inventoryJSON);
    const auto& d = inv.Datas;
    if (d.empty()) return s;
    if (d.size() < 14) throw std::runtime_error("only " + std::to_string(d.size()) + " entries");
    // The fallback of -1 marks text that is not a number; the check below therefore refuses real
    // negative values too.
    s.level = toInt(d[9], -1);
    s.mvpCount = toInt(d[11], -1);
    if (s.level < 0 || s.mvpCount < 0) throw std::runtime_error("a level or MVP count that is not a number");
    s.clanName = d[13];
    return s;
  } catch (const std::exception& e) {
    // Warns once per nickname for the whole run, because the same friend is read again each time
    // the list is rebuilt.
    if (reported.insert(nickName).second)
      eng::LogWarning(kTag, "the summary of \"" + nickName + "\" cannot be read (" + e.what() + "); shown as level 0");
    return Summary{};
  }
}

int StoredFriendCount() {
  auto names = Zarq_ChatManager::StoredFriendNames();
  return names ? static_cast<int>(names->size()) : 0;
}

}  // namespace FriendRules

// ---- the tab bar and the hint -----------------------------------------------------------------------

void Item_TapButtons::Move(float v) {
  if (!rectTransform) return;
  eng::Vector2 p = rectTransform->anchoredPosition();
  // Holds the bar between Bottom_Y and Top_Y however large the step. Show puts it back at
  // Bottom_Y.
  p.y = std::max(std::min(p.y + v, Top_Y), Bottom_Y);
  rectTransform->setAnchoredPosition(p);
}

void Item_TapButtons::Show() {
  if (!rectTransform) return;
  eng::Vector2 p = rectTransform->anchoredPosition();
  p.y = Bottom_Y;
  rectTransform->setAnchoredPosition(p);
}

// The hint shows until it has been tapped once; a preference that was never written reads as 0 and
// counts as not tapped.
void SmallGuide::Start() { gameObject()->SetActive(prefs().getInt(kPref, 0) == 0); }

void SmallGuide::Click_Button() {
  social::PlayClick();
  gameObject()->SetActive(false);
  prefs().setInt(kPref, 1);
}

// ---- the cells -------------------------------------------------------------------------------------

void FriendCellBase::Click_SendMessage() {
  if (Zarq_ChatManager* chat = social::Chat()) chat->ShowMobileKeyboard_Friend(UserName());
}

void FriendCellBase::Click_Info() {
  auto* info = dynamic_cast<Main_UserInformation*>(social::ShowPopup(PopUpType::Main_UserInformation));
  // Nothing is filled in when the popup manager returns no popup or one of another type.
  if (!info) return;
  // Lets a removal made in the popup redraw this list; without it the popup only rewrites the
  // stored friends.
  if (panel) info->friendList = panel->main_Friend_Panel_ScrollViewFriendList;
  // The MVP count and clan name come from the labels already drawn, with "0" and an empty text
  // when the cell has no such label.
  info->SetDatas(memberIndex, level, UserName(), Text_MvpCount ? Text_MvpCount->text() : "0",
                 Text_ClanName ? Text_ClanName->text() : "");
}

void FriendItem::SetItem(int memberIndex_, int level_, const std::string& Name, int mvpCount,
                         const std::string& clanName, const std::optional<std::string>& roomName_,
                         eng::Ticks roomOpenTime_, bool, bool, RoomTypes::RoomType roomType_) {
  roomType = roomType_;
  memberIndex = memberIndex_;
  // The cell keeps the clamped level, and Click_Info passes that one on to the popup.
  level = FriendRules::IconLevel(level_);
  roomName = roomName_;
  roomOpenTime = roomOpenTime_;
  if (Icon) Icon->setSprite(eng::Sprite{FriendRules::RankSprite(level)});
  setText(Text_UserName, Name);
  setText(Text_ClanName, clanName);
  setText(Text_MvpCount, std::to_string(mvpCount));
  show(MultplayerOn, false);
  show(MultplayerOff, false);
  // An invite can be joined while less than kJoinWindow has passed since the room opened. A friend
  // with no invite has no room name, so the off button shows.
  const bool joinable = roomName && roomOpenTime + FriendRules::kJoinWindow > eng::DateTime::UtcNow();
  show(Button_JoinOn, joinable);
  show(Button_JoinOff, !joinable);
  RefreshCellView();
}

// The status is looked up by the name on the cell, so SetItem calls this last, after the name is
// set. With no chat manager the friend shows as offline.
void FriendItem::RefreshCellView() {
  Zarq_ChatManager* chat = social::Chat();
  const auto status = chat ? chat->CheckUserStatus(UserName()) : ChatTypes::UserStatus::Offline;
  switch (status) {
    case ChatTypes::UserStatus::Offline: setText(Text_UserState, social::Text("Text_FriendState_1")); break;
    case ChatTypes::UserStatus::Online: setText(Text_UserState, social::Text("Text_FriendState")); break;
    case ChatTypes::UserStatus::Gaming: setText(Text_UserState, social::Text("Text_FriendState_2")); break;
  }
}

void FriendItem::Click_AddFriend() {
  if (panel) panel->Click_Add();
}

void FriendItem::Click_GameJoin() {
  // A second tap while the first join is still loading its map is ignored; two routines would
  // otherwise both start a game.
  if (join_.Running()) return;
  join_ = eng::StartRoutine(this, GameJoin(), "GameJoin");
}

eng::Routine FriendItem::GameJoin() {
  using RT = RoomTypes::RoomType;
  // The room name must fit its room type again: a map the room type does not have joins nothing.
  const std::string room = roomName.value_or("");
  const std::optional<RoomTypes::MapType> map = ChatWire::MapOfRoom(roomType, room);
  if (!map) {
    eng::LogWarning(kTag, "the invite's room \"" + room + "\" does not fit its room type; not joined");
    co_return;
  }
  StartControlContext& c = Seam<StartControlContext>();
  // These two room types load their map before joining, and the routine is suspended meanwhile.
  // Other types go straight on.
  if (roomType == RT::FFA) co_await c.StartMapLoad(MapLoadPosition::MapType::FFA);
  else if (roomType == RT::Team10v10) co_await c.StartMapLoad(MapLoadPosition::MapType::Team10vs10);
  // Fetched again after the wait, so that nothing taken before the suspension is relied on. The
  // network manager is likewise read only now.
  StartControlContext& after = Seam<StartControlContext>();
  if (panel) panel->LastJoinRoomItem = this;
  social::PlayClick();
  Zarq_NetworkManager* net = after.Network();
  if (net) net->JoinRoomType = roomType;
  after.LogButton("GameStart_Online_FreeForAll");
  after.CopyPlayLevel();
  // The find type, room name and map go into shared state first, because CallGameStart takes no
  // arguments and is called last.
  if (net) {
    net->CurrentFindType = Zarq_NetworkManager::FindType::JoinName;
    net->JoinRoomName = room;
    net->CurrentMapType = *map;
  }
  after.SetMapType_Team10vs10(*map);
  after.CallGameStart();
}

void Item_FriendRequest::SetItem(int level_, const std::string& Name, int mvpCount, const std::string& clanName) {
  level = FriendRules::IconLevel(level_);
  if (Icon) Icon->setSprite(eng::Sprite{FriendRules::RankSprite(level)});
  setText(Text_UserName, Name);
  setText(Text_ClanName, clanName);
  setText(Text_MvpCount, std::to_string(mvpCount));
}

void Item_FriendRequest::Click_Accept() {
  // The cell only forwards its row and user id; the requests tab sends the request and redraws
  // from the reply.
  if (panel && panel->main_Friend_Panel_ScrollViewFriendRequest)
    panel->main_Friend_Panel_ScrollViewFriendRequest->Click_Accept(dataIndex, FriendUserID);
}
void Item_FriendRequest::Click_Decline() {
  if (panel && panel->main_Friend_Panel_ScrollViewFriendRequest)
    panel->main_Friend_Panel_ScrollViewFriendRequest->Click_Decline(dataIndex, FriendUserID);
}
void Item_FriendRequest::Click_AddFriend() {
  if (panel) panel->Click_Add();
}

void Item_FriendHistory::SetItem(int level_, const std::string& Name, const std::string& clanName) {
  level = FriendRules::IconLevel(level_);
  nickName = Name;
  if (Icon) Icon->setSprite(eng::Sprite{FriendRules::RankSprite(level)});
  setText(Text_UserName, Name);
  setText(Text_ClanName, clanName);
}

void Item_FriendHistory::Click_AddFriend() {
  // The callback is set by whichever list drew the cell, the recent-players tab or the after-match
  // popup, so both can share this cell type.
  if (callBack) callBack(nickName);
}

// ---- the tabs --------------------------------------------------------------------------------------

void FriendTabBase::Start() {
  if (ScrollView) ScrollView->setDelegate(this);
}

void FriendTabBase::Update() {
  // The scroll position is compared frame by frame only while the list is visible; a hidden list
  // leaves lastScroll_ as it was.
  if (!ScrollView || !ScrollView->gameObject()->activeInHierarchy()) return;
  const float pos = ScrollView->scrollPosition();
  if (pos == lastScroll_) return;
  // A frame time of zero is replaced by 1/60 s to avoid dividing by zero. For example, 12 units in
  // 0.02 s is a velocity of 600, which moves the tab bar by 120.
  const float dt = eng::Time::unscaledDeltaTime() > 0 ? static_cast<float>(eng::Time::unscaledDeltaTime()) : 1.0f / 60;
  OnScrolled((pos - lastScroll_) / dt, true);
  lastScroll_ = pos;
}

void FriendTabBase::Hide() {
  if (ScrollView) ScrollView->gameObject()->SetActive(false);
}

// Must run before ReloadData: it initializes the list, makes this tab its delegate if Start has
// not done so yet, and makes it visible.
void FriendTabBase::Ready() {
  if (!ScrollView) return;
  ScrollView->ForceInitialize();
  if (ScrollView->getDelegate() != this) ScrollView->setDelegate(this);
  ScrollView->gameObject()->SetActive(true);
}

void FriendTabBase::OnScrolled(float velocity, bool pointerHeld) {
  if (!item_TapButtons || !ScrollView) return;
  auto cells = ScrollView->activeCells();
  // With the first row in view the bar returns to its resting place. Further down it follows the
  // scroll at a fifth of the velocity.
  if (!cells.empty() && cells.front()->dataIndex == 0) item_TapButtons->Show();
  else if (pointerHeld) item_TapButtons->Move(velocity / 5);
}

void Main_Friend_Panel_ScrollViewFriendList::GetFriends() {
  if (!TabActive()) return;
  // A kept reply only shows that the backend has answered already. The rows come from the stored
  // list instead, since a removal changes that one and not the buffer.
  if (bufferRDataStr) {
    LocalDataManager* l = social::Local();
    if (auto stored = l ? l->GetFriendData() : std::nullopt) SetMemberList(*stored);
    return;
  }
  eng::Ref<Main_Friend_Panel_ScrollViewFriendList> self(this);
  Tovix::Protocol_Friend::Request(
      [self](RC rCode, const std::string& rDataStr) {
        if (!self || rCode != RC::Success) return;
        auto reply = readReply(rDataStr);
        // The buffer is filled only by a successful GetInfo reply, so after a failure the next
        // opening asks the backend again.
        if (!reply || reply->CallType != CT::GetInfo) return;
        self->bufferRDataStr = rDataStr;
        self->SetMemberList(reply->JSON);
      },
      CT::GetInfo, "");
}

void Main_Friend_Panel_ScrollViewFriendList::SetMemberList(const std::string& json) {
  // An empty text leaves everything as it is, while "[]" is a valid list: it is stored and drawn
  // as the header row alone.
  if (json.empty()) return;
  std::vector<Tovix::RES_Friend_Note> friends;
  try {
    // Parsed before anything is stored or cleared, so that unreadable text leaves the stored
    // friends and the rows on screen untouched.
    friends = eng::json::read<std::vector<Tovix::RES_Friend_Note>>(json);
  } catch (const std::exception& e) {
    eng::LogWarning(kTag, std::string("a friend list that cannot be read is not stored: ") + e.what());
    return;
  }
  LocalDataManager* l = social::Local();
  // Must be compared before SetFriendData below, or the two would be equal. With no data manager
  // the list counts as changed.
  const bool changed = !l || l->GetFriendData() != json;
  if (l) l->SetFriendData(json);
  Ready();
  memberList.clear();
  const eng::Ticks now = eng::DateTime::UtcNow();
  // Row 0 is a header that carries the friend count, so memberList holds one row more than there
  // are friends, and friend n sits at row n + 1 counting from 0.
  ScrollItem_FriendMember header;
  header.roomOpenTime = now;
  memberList.push_back(header);
  std::vector<ChatData_CreateRoom> invites;
  if (auto stored = l ? l->GetFriendCreateRoomInfo() : std::nullopt) {
    try {
      invites = ChatWire::ReadInvites(*stored);
    } catch (const std::exception& e) {
      // Unreadable invites cost only the join buttons; the friends are still listed.
      eng::LogWarning(kTag, std::string("the stored invites cannot be read: ") + e.what());
    }
  }
  for (const auto& f : friends) {
    FriendRules::Summary s = FriendRules::ReadSummary(f.NickName, f.InventoryJSON);
    ScrollItem_FriendMember row;
    // An id that is not a number becomes -1. The removal popup later matches stored friends by
    // this number.
    row.memberIndex = toInt(f.UserID, -1);
    row.level = s.level;
    row.mvpCount = s.mvpCount;
    row.Name = f.NickName;
    row.ClanName = s.clanName;
    row.roomOpenTime = now;
    // Invites are tied to friends by nickname, and the first match in the stored order is used.
    auto it = std::find_if(invites.begin(), invites.end(),
                           [&](const ChatData_CreateRoom& i) { return i.nickName == f.NickName; });
    if (it != invites.end()) {
      row.roomName = it->gameRoomName;
      // A send time that cannot be read becomes 0, far in the past, so the row's join button stays
      // off.
      row.roomOpenTime = ChatWire::ParseTime(it->sendTimeUTC).value_or(0);
      row.roomType = it->roomType;
    }
    memberList.push_back(row);
  }
  if (ScrollView) ScrollView->ReloadData(0);
  // The chat service's presence list follows the friend list; new friends are asked their status.
  if (changed)
    if (Zarq_ChatManager* chat = social::Chat()) chat->FriendListChanged();
}

void Main_Friend_Panel_ScrollViewFriendList::RedrawCells() {
  // Nothing is redrawn while the tab is hidden, as opening it again rebuilds the rows through
  // GetFriends.
  if (TabActive() && ScrollView && ScrollView->gameObject()->activeInHierarchy()) ScrollView->RefreshActiveCellViews();
}

eng::ScrollCell* Main_Friend_Panel_ScrollViewFriendList::GetCellView(eng::ScrollList& list, int dataIndex, int) {
  auto* cell = dynamic_cast<FriendItem*>(list.GetCellView(cellViewPrefab));
  if (!cell) return nullptr;
  cell->gameObject()->setName("Cell " + std::to_string(dataIndex));
  cell->panel = panel;
  if (dataIndex == 0) {
    // Both halves are switched for either kind of row, because a cell may have drawn the other
    // kind before.
    show(cell->Item_0, true);
    show(cell->Item_1, false);
    // The header is not a friend: 4 rows show as "3/50".
    setText(cell->FriendCount, std::to_string(memberList.size() - 1) + "/50");
    return cell;
  }
  show(cell->Item_0, false);
  show(cell->Item_1, true);
  const ScrollItem_FriendMember& r = memberList[static_cast<size_t>(dataIndex)];
  cell->SetItem(r.memberIndex, r.level, r.Name, r.mvpCount, r.ClanName, r.roomName, r.roomOpenTime, false, false,
                r.roomType);
  return cell;
}

void Main_Friend_Panel_ScrollViewFriendList::Click_Add() {
  social::PlayClick();
  // The nickname popup opens strictly below the limit; a full list gives the click sound and
  // nothing more.
  if (social::Reachable() && FriendCount() < social::FriendMaxUser()) social::ShowPopup(PopUpType::Main_FriendNickName);
}

// ---- the requests tab ------------------------------------------------------------------------------

void Main_Friend_Panel_ScrollViewFriendRequest::GetFriends() {
  if (!TabActive()) return;
  // Once the reload time has passed, the kept reply is dropped and the backend asked. Before that,
  // the kept reply is run through the normal completion again, and the backend is asked only if
  // there is none.
  if (CheckReload()) {
    bufferRDataStr.reset();
  } else if (bufferRDataStr) {
    Protocol_Friend_Complete(RC::Success, *bufferRDataStr);
    return;
  }
  eng::Ref<Main_Friend_Panel_ScrollViewFriendRequest> self(this);
  Tovix::Protocol_Friend::Request(
      [self](RC rCode, const std::string& rDataStr) {
        if (self) self->Protocol_Friend_Complete(rCode, rDataStr);
      },
      CT::GetInfo_AddRequest, "");
}

// A test with a side effect: when it returns true it also moves the next reload time forward, so
// call it once per opening.
bool Main_Friend_Panel_ScrollViewFriendRequest::CheckReload() {
  const std::string stored = prefs().getString(kReloadPref, "0");
  long long t = 0;
  try {
    // The time is kept as text and read back as a 64-bit tick count; text that does not parse
    // counts as 0, which means reload now.
    t = std::stoll(stored);
  } catch (const std::exception&) {
    t = 0;
  }
  const eng::Ticks now = eng::DateTime::UtcNow();
  if (now < t) return false;
  // The wait starts with the request, not with its reply. If that request fails the buffer is
  // empty, so the next opening asks again despite the wait.
  prefs().setString(kReloadPref, std::to_string(now + FriendRules::kRequestReload));
  return true;
}

void Main_Friend_Panel_ScrollViewFriendRequest::Protocol_Friend_Complete(RC rCode, const std::string& rDataStr) {
  auto reply = readReply(rDataStr);
  if (!reply) return;
  const CT type = reply->CallType;
  // Accepting and declining are answered with the request list as well, so all three calls redraw
  // the tab from the reply alone and no row is removed locally.
  if (rCode == RC::Success && (type == CT::GetInfo_AddRequest || type == CT::DeclineRequest || type == CT::OKRequest)) {
    bufferRDataStr = rDataStr;
    SetMemberList(reply->JSON);
    // An accepted request adds to the friends too, so the friends tab is told through the panel.
    if (type == CT::OKRequest && panel) panel->BufferClear();
  } else if (rCode == RC::OverAddCount && type == CT::OKRequest) {
    // A refusal for too many friends still brings the request list, which is kept and drawn before
    // the popup opens. Other codes leave the tab unchanged.
    bufferRDataStr = rDataStr;
    SetMemberList(reply->JSON);
    social::ShowPopup(PopUpType::Main_FriendFail);
  }
}

void Main_Friend_Panel_ScrollViewFriendRequest::SetMemberList(const std::string& json) {
  if (json.empty()) return;
  std::vector<Tovix::RES_Friend_RequestData> rows;
  try {
    rows = eng::json::read<std::vector<Tovix::RES_Friend_RequestData>>(json);
  } catch (const std::exception& e) {
    eng::LogWarning(kTag, std::string("a request list that cannot be read: ") + e.what());
    return;
  }
  Ready();
  memberList.clear();
  for (const auto& r : rows)
    memberList.push_back({-1, r.NickName, toInt(r.UserLevel), toInt(r.MVPCount), r.ClanName, r.FriendUserID});
  if (ScrollView) ScrollView->ReloadData(0);
}

// The row number is ignored: the request names the user, which stays right when the rows have been
// reloaded since the cell was drawn.
void Main_Friend_Panel_ScrollViewFriendRequest::Click_Accept(int, const std::string& friendUserID) {
  eng::Ref<Main_Friend_Panel_ScrollViewFriendRequest> self(this);
  Tovix::Protocol_Friend::Request(
      [self](RC rCode, const std::string& rDataStr) {
        if (self) self->Protocol_Friend_Complete(rCode, rDataStr);
      },
      CT::OKRequest, friendUserID);
}

void Main_Friend_Panel_ScrollViewFriendRequest::Click_Decline(int, const std::string& friendUserID) {
  eng::Ref<Main_Friend_Panel_ScrollViewFriendRequest> self(this);
  Tovix::Protocol_Friend::Request(
      [self](RC rCode, const std::string& rDataStr) {
        if (self) self->Protocol_Friend_Complete(rCode, rDataStr);
      },
      CT::DeclineRequest, friendUserID);
}

void Main_Friend_Panel_ScrollViewFriendRequest::Click_Add() {
  social::PlayClick();
  // Counts the waiting requests of this tab against the limit, with no header row to subtract.
  if (social::Reachable() && static_cast<int>(memberList.size()) < social::FriendMaxUser())
    social::ShowPopup(PopUpType::Main_FriendNickName);
}

eng::ScrollCell* Main_Friend_Panel_ScrollViewFriendRequest::GetCellView(eng::ScrollList& list, int dataIndex, int) {
  auto* cell = dynamic_cast<Item_FriendRequest*>(list.GetCellView(cellViewPrefab));
  if (!cell) return nullptr;
  cell->gameObject()->setName("Cell " + std::to_string(dataIndex));
  cell->panel = panel;
  const ScrollItem_FriendRequest& r = memberList[static_cast<size_t>(dataIndex)];
  cell->SetItem(r.level, r.Name, r.mvpCount, r.ClanName);
  // Set on each draw because SetItem does not touch it; a reused cell would otherwise accept or
  // decline the user of an earlier row.
  cell->FriendUserID = r.userID;
  return cell;
}

// ---- the recent-players tab ------------------------------------------------------------------------

void Main_Friend_Panel_ScrollViewFriendHistory::GetFriends() {
  if (TabActive()) SetMemberList();
}

// Draws from local storage and makes no request. Text that cannot be read leaves an empty list,
// since the rows are cleared first.
void Main_Friend_Panel_ScrollViewFriendHistory::SetMemberList() {
  Ready();
  memberList.clear();
  LocalDataManager* l = social::Local();
  if (auto stored = l ? l->GetFriendHistory() : std::nullopt) {
    try {
      auto entries = eng::json::read<std::vector<Tovix::RES_Friend_RequestData>>(*stored);
      // Walks the stored entries backwards, so the one stored last is at the top.
      for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        memberList.push_back({it->NickName, toInt(it->UserLevel), it->ClanName, it->Ticks});
    } catch (const std::exception& e) {
      eng::LogWarning(kTag, std::string("the stored recent players cannot be read: ") + e.what());
    }
  }
  if (ScrollView) ScrollView->ReloadData(0);
}

void Main_Friend_Panel_ScrollViewFriendHistory::Click_Add(const std::string& nickName) {
  social::PlayClick();
  // With no connection the player stays in the list and can be added later.
  if (!social::Reachable()) return;
  eng::Ref<Main_Friend_Panel_ScrollViewFriendHistory> self(this);
  Tovix::Protocol_Friend::Request(
      [self](RC rCode, const std::string& rDataStr) {
        if (!self || rCode != RC::Success) return;
        auto reply = readReply(rDataStr);
        if (reply && reply->CallType == CT::GetInfo) self->bufferRDataStr = rDataStr;
      },
      CT::AddRequest, nickArray(nickName));
  // The player leaves the stored list at once, without waiting for the reply, so a failed request
  // does not bring the row back.
  LocalDataManager* l = social::Local();
  if (auto stored = l ? l->GetFriendHistory() : std::nullopt) {
    try {
      auto entries = eng::json::read<std::vector<Tovix::RES_Friend_RequestData>>(*stored);
      auto it = std::find_if(entries.begin(), entries.end(),
                             [&](const Tovix::RES_Friend_RequestData& e) { return e.NickName == nickName; });
      // Removes the first entry of that name; a second entry with the same nickname would stay.
      if (it != entries.end()) entries.erase(it);
      l->SetFriendHistory(eng::json::write(entries, eng::json::EnumStyle::Number));
    } catch (const std::exception& e) {
      eng::LogWarning(kTag, std::string("the stored recent players cannot be read: ") + e.what());
    }
  }
  GetFriends();
}

eng::ScrollCell* Main_Friend_Panel_ScrollViewFriendHistory::GetCellView(eng::ScrollList& list, int dataIndex, int) {
  auto* cell = dynamic_cast<Item_FriendHistory*>(list.GetCellView(cellViewPrefab));
  if (!cell) return nullptr;
  cell->gameObject()->setName("Cell " + std::to_string(dataIndex));
  cell->panel = panel;
  eng::Ref<Main_Friend_Panel_ScrollViewFriendHistory> self(this);
  // The row's button comes back with the nickname, not the row number, so it still fits after the
  // rows have moved.
  cell->callBack = [self](const std::string& nick) {
    if (self) self->Click_Add(nick);
  };
  const ScrollItem_InGameFriendHistory& r = memberList[static_cast<size_t>(dataIndex)];
  cell->SetItem(r.level, r.Name, r.ClanName);
  return cell;
}

// ---- the page --------------------------------------------------------------------------------------

void Main_Friend_Panel::Show() {
  // Activated before the tab is chosen, since GetFriends does nothing unless TabActive() holds.
  gameObject()->SetActive(true);
  Click_FriendList();
}

// Each tab has an on and an off picture and exactly one of the pair shows: with 1 selected, the
// request tab is on and the other two are off.
void Main_Friend_Panel::tabLooks(int selected) {
  show(Tap_On_FriendList, selected == 0);
  show(Tap_Off_FriendList, selected != 0);
  show(Tap_On_FriendRequest, selected == 1);
  show(Tap_Off_FriendRequest, selected != 1);
  show(Tap_On_FriendHistory, selected == 2);
  show(Tap_Off_FriendHistory, selected != 2);
}

void Main_Friend_Panel::Click_FriendList() {
  tabLooks(0);
  // A tab hidden before becomes visible in Ready, once its rows can be read, so while the first
  // request runs no list shows.
  if (main_Friend_Panel_ScrollViewFriendList) main_Friend_Panel_ScrollViewFriendList->GetFriends();
  if (main_Friend_Panel_ScrollViewFriendRequest) main_Friend_Panel_ScrollViewFriendRequest->Hide();
  if (main_Friend_Panel_ScrollViewFriendHistory) main_Friend_Panel_ScrollViewFriendHistory->Hide();
}

void Main_Friend_Panel::Click_FriendRequest() {
  tabLooks(1);
  if (main_Friend_Panel_ScrollViewFriendList) main_Friend_Panel_ScrollViewFriendList->Hide();
  if (main_Friend_Panel_ScrollViewFriendRequest) main_Friend_Panel_ScrollViewFriendRequest->GetFriends();
  if (main_Friend_Panel_ScrollViewFriendHistory) main_Friend_Panel_ScrollViewFriendHistory->Hide();
}

void Main_Friend_Panel::Click_FriendHistory() {
  tabLooks(2);
  if (main_Friend_Panel_ScrollViewFriendList) main_Friend_Panel_ScrollViewFriendList->Hide();
  if (main_Friend_Panel_ScrollViewFriendRequest) main_Friend_Panel_ScrollViewFriendRequest->Hide();
  if (main_Friend_Panel_ScrollViewFriendHistory) main_Friend_Panel_ScrollViewFriendHistory->GetFriends();
}

void Main_Friend_Panel::Click_Add() {
  social::PlayClick();
  const int friends =
      main_Friend_Panel_ScrollViewFriendList ? main_Friend_Panel_ScrollViewFriendList->FriendCount() : 0;
  if (social::Reachable() && friends < social::FriendMaxUser()) social::ShowPopup(PopUpType::Main_FriendNickName);
}

void Main_Friend_Panel::BufferClear() {
  if (main_Friend_Panel_ScrollViewFriendList) main_Friend_Panel_ScrollViewFriendList->BufferClear();
}

// ---- the popups ------------------------------------------------------------------------------------

void Main_FriendNickName::Show() {
  show(Text_NoneNickname, false);
  UIPopUp::Show();
  if (InputField_SetNickName) InputField_SetNickName->setText("");
}

void Main_FriendNickName::Hide() {
  social::PlayClick();
  UIPopUp::Hide();
}

void Main_FriendNickName::Click_OK() {
  social::PlayClick();
  // The cleaned text is what gets checked and sent, so typing "fox 7!" asks for fox7.
  const std::string name = FriendRules::CleanNickName(InputField_SetNickName ? InputField_SetNickName->text() : "");
  if (name.empty()) return;
  // A name that is already a friend, like the player's own name below, sends nothing and leaves
  // the popup open.
  if (auto names = Zarq_ChatManager::StoredFriendNames())
    if (std::find(names->begin(), names->end(), name) != names->end()) return;
  if (name == social::NickName()) return;
  eng::Ref<Main_FriendNickName> self(this);
  Tovix::Protocol_Friend::Request(
      [self](RC rCode, const std::string& rDataStr) {
        if (self) self->Protocol_Friend_Complete(rCode, rDataStr);
      },
      CT::AddRequest, nickArray(name));
}

void Main_FriendNickName::Protocol_Friend_Complete(RC rCode, const std::string&) {
  show(Text_NoneNickname, false);
  // AlreadyUser closes the popup just as success does.
  if (rCode == RC::Success || rCode == RC::AlreadyUser) {
    Hide();
  } else if (rCode == RC::Fail || rCode == RC::NotFindUser || rCode == RC::Pass) {
    // The hint and the cleared field invite another try. Codes not listed leave the popup open
    // with the typed text and no hint.
    show(Text_NoneNickname, true);
    if (InputField_SetNickName) InputField_SetNickName->setText("");
  }
}

void Main_UserInformation::SetDatas(int memberIndex_, int level, const std::string& Name, const std::string& mvpCount,
                                    const std::string& clanName) {
  memberIndex = memberIndex_;
  if (Icon) Icon->setSprite(eng::Sprite{FriendRules::RankSprite(level)});
  setText(Text_UserName, Name);
  setText(Text_MvpCount, mvpCount);
  setText(Text_ClanName, clanName);
}

void Main_UserInformation::Click_RemoveFriend() {
  eng::Ref<Main_UserInformation> self(this);
  // Copied now, because the popup may be showing another friend by the time the reply comes.
  const int index = memberIndex;
  Tovix::Protocol_Friend::Request(
      [self, index](RC rCode, const std::string&) {
        // The friend is removed locally only after the backend has agreed; otherwise the list and
        // the popup stay as they are.
        if (!self || rCode != RC::Success) return;
        LocalDataManager* l = social::Local();
        if (auto stored = l ? l->GetFriendData() : std::nullopt) {
          try {
            auto friends = eng::json::read<std::vector<Tovix::RES_Friend_Note>>(*stored);
            // The backend is told the nickname, but the stored entry is found by user id.
            auto it = std::find_if(friends.begin(), friends.end(),
                                   [&](const Tovix::RES_Friend_Note& f) { return f.UserID == std::to_string(index); });
            if (it != friends.end()) friends.erase(it);
            const std::string json = eng::json::write(friends, eng::json::EnumStyle::Number);
            // The tab's SetMemberList stores the shortened list and redraws it; with no tab the
            // list is only stored. Either way it is stored before the chat manager is called.
            if (self->friendList) self->friendList->SetMemberList(json);
            else l->SetFriendData(json);
            if (Zarq_ChatManager* chat = social::Chat()) chat->SetFriends();
          } catch (const std::exception& e) {
            eng::LogWarning(kTag, std::string("the stored friend list cannot be read: ") + e.what());
          }
        }
        self->Hide();
      },
      CT::Delete, nickArray(Text_UserName ? Text_UserName->text() : ""));
}

// ---- the after-match popup -------------------------------------------------------------------------

void Main_InGameFriendHistory::Show() {
  UIPopUp::Show();
  // Comes after UIPopUp::Show because GetFriends does nothing unless the popup is open.
  GetFriends();
}

void Main_InGameFriendHistory::Hide() {
  if (ScrollView) ScrollView->gameObject()->SetActive(false);
  UIPopUp::Hide();
}

void Main_InGameFriendHistory::GetFriends() {
  if (IsOpen()) SetMemberList();
}

void Main_InGameFriendHistory::SetMemberList() {
  if (ScrollView) {
    ScrollView->ForceInitialize();
    if (ScrollView->getDelegate() != this) ScrollView->setDelegate(this);
    ScrollView->gameObject()->SetActive(true);
  }
  memberList.clear();
  // The rows are a fresh copy of the match's players in their own order, so each change to that
  // list needs another call to show.
  for (const auto& e : Seam<FriendHistoryLinks>().Players())
    memberList.push_back({e.NickName, toInt(e.UserLevel), e.ClanName, e.Ticks});
  if (ScrollView) ScrollView->ReloadData(0);
}

void Main_InGameFriendHistory::Click_Add(const std::string& nickName) {
  social::PlayClick();
  if (!social::Reachable()) return;
  // The reply is ignored: the player is dropped from the match list below whether or not the
  // request succeeds.
  Tovix::Protocol_Friend::Request([](RC, const std::string&) {}, CT::AddRequest, nickArray(nickName));
  Seam<FriendHistoryLinks>().Remove(nickName);
  GetFriends();
  // Adding the last player leaves nothing to choose, so the popup closes itself.
  if (Seam<FriendHistoryLinks>().Players().empty()) Hide();
}

eng::ScrollCell* Main_InGameFriendHistory::GetCellView(eng::ScrollList& list, int dataIndex, int) {
  auto* cell = dynamic_cast<Item_FriendHistory*>(list.GetCellView(cellViewPrefab));
  if (!cell) return nullptr;
  cell->gameObject()->setName("Cell " + std::to_string(dataIndex));
  eng::Ref<Main_InGameFriendHistory> self(this);
  cell->callBack = [self](const std::string& nick) {
    if (self) self->Click_Add(nick);
  };
  const ScrollItem_InGameFriendHistory& r = memberList[static_cast<size_t>(dataIndex)];
  cell->SetItem(r.level, r.Name, r.ClanName);
  return cell;
}

// ---- the players of the match ------------------------------------------------------------------

std::vector<Tovix::RES_Friend_RequestData> FriendHistoryLinks::Players() const {
  // Both the supplier function and the list it points to may be missing, which reads as no
  // players. The result is a copy, so callers can keep it across a Remove.
  auto* list = players ? players() : nullptr;
  return list ? *list : std::vector<Tovix::RES_Friend_RequestData>{};
}

void FriendHistoryLinks::Remove(const std::string& nickName) const {
  auto* list = players ? players() : nullptr;
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(),
                         [&](const Tovix::RES_Friend_RequestData& e) { return e.NickName == nickName; });
  // Erases from the live list itself, so the next Players() no longer has the entry. An unknown
  // name changes nothing.
  if (it != list->end()) list->erase(it);
}

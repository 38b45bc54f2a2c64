#pragma once
// The friends page of the social tab: three tabs on the recycling list (the friend list, the
// friend requests, the players met in matches), the cells of each, the tab bar that follows the
// scrolling, the one-time hint, and the popups of the page: add by nickname (2), a player's
// information with remove (3), the after-match list of players met (46) and the friend limit (49).
//
// The friend list is fetched once (GetInfo), kept under "UserFriendData" and drawn from there
// until the cache is dropped (login, match reset, an accepted request). The requests tab asks at
// most once every 30 s ("ScrollViewFriendRequest_Reload") and replays its cached reply between.
// The recent-players tab draws "FriendHistoryData", newest first.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Routine.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/seams/SeamRegistry.h"
#include "game/types/ChatRecords.h"
#include "game/types/RoomTypes.h"
#include "game/types/UIPopUp.h"
#include "protocol/DefineType.h"
#include "protocol/ProtocolRecords.h"

class Main_Friend_Panel;

// The players of the match just played (`FriendHistoryManager.friendRequestData` of the battle
// root), for the after-match popup; none while unset.
struct FriendHistoryLinks {
  std::function<std::vector<Tovix::RES_Friend_RequestData>*()> players;
  std::vector<Tovix::RES_Friend_RequestData> Players() const;
  // Takes the first entry of that nickname off the match's list.
  void Remove(const std::string& nickName) const;
};

namespace FriendRules {
constexpr int kRowHeight = 120;
constexpr int kMaxRankIcon = 17;
constexpr eng::Ticks kJoinWindow = 10 * eng::ticks::kPerMinute;
constexpr eng::Ticks kRequestReload = 30 * eng::ticks::kPerSecond;
// A level as its rank icon shows it (18 and more show 17), and that icon's sprite.
int IconLevel(int level);
std::string RankSprite(int level);
// A typed nickname with everything but ASCII letters and digits, the Hangul syllables and "_" removed.
std::string CleanNickName(const std::string& typed);
// A friend's summary (the Datas of its InventoryJSON): [9] level, [11] MVP count, [13] clan.
struct Summary {
  int level = 0;
  int mvpCount = 0;
  std::string clanName;
};
// Level 0, no MVP and no clan when the summary cannot be read (logged once per friend per run).
Summary ReadSummary(const std::string& nickName, const std::optional<std::string>& inventoryJSON);
// The stored friend list's size (0 without one).
int StoredFriendCount();
}  // namespace FriendRules

// ---- the tab bar and the hint ---------------------------------------------------------------------

class Item_TapButtons : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> rectTransform;
  float Top_Y = 0;
  float Bottom_Y = 0;
  void Move(float v);
  void Show();
};

class SmallGuide : public eng::Component {
 public:
  static constexpr const char* kPref = "SmallGuide_Friend";
  // Shown until the player has closed it once.
  void Start() override;
  void Click_Button();
};

// ---- the cells ------------------------------------------------------------------------------------

// What the three cells share: the header and friend contents, the rank icon, the labels, the join
// and no-room buttons and the room fields.
class FriendCellBase : public eng::ScrollCell {
 public:
  eng::Ref<eng::GameObject> Item_0;
  eng::Ref<eng::GameObject> Item_1;
  int memberIndex = -1;
  eng::Ref<eng::Image> Icon;
  eng::Ref<eng::Label> Text_UserName;
  eng::Ref<eng::Label> Text_ClanName;
  eng::Ref<eng::Label> Text_MvpCount;
  eng::Ref<eng::GameObject> Button_JoinOn;
  eng::Ref<eng::GameObject> Button_JoinOff;
  eng::Ref<eng::GameObject> MultplayerOn;
  eng::Ref<eng::GameObject> MultplayerOff;
  int level = 0;
  std::optional<std::string> roomName;
  RoomTypes::RoomType roomType = RoomTypes::RoomType::FFA;
  eng::Ticks roomOpenTime = 0;

  std::string UserName() const { return Text_UserName ? Text_UserName->text() : std::string(); }
  void Click_SendMessage();
  void Click_Info();
  void Click_NoRoom() {}
  // The friend page every cell belongs to.
  eng::Ref<Main_Friend_Panel> panel;
};

class FriendItem : public FriendCellBase {
 public:
  eng::Ref<eng::Label> Text_UserState;
  eng::Ref<eng::Label> FriendCount;

  void SetItem(int memberIndex, int level, const std::string& Name, int mvpCount, const std::string& clanName,
               const std::optional<std::string>& roomName, eng::Ticks roomOpenTime, bool withPlay, bool isOnline,
               RoomTypes::RoomType roomType);
  // Only the online state: the friend's status as the chat client knows it now.
  void RefreshCellView() override;
  void Click_AddFriend();
  void Click_GameJoin();
  bool JoinShown() const { return Button_JoinOn && Button_JoinOn->activeSelf(); }

 private:
  eng::Routine GameJoin();
  eng::RoutineHandle join_;
};

class Item_FriendRequest : public FriendCellBase {
 public:
  std::string FriendUserID;
  void SetItem(int level, const std::string& Name, int mvpCount, const std::string& clanName);
  void Click_Accept();
  void Click_Decline();
  void Click_AddFriend();
};

class Item_FriendHistory : public FriendCellBase {
 public:
  std::function<void(const std::string&)> callBack;
  std::string FriendUserID;
  std::string nickName;
  void SetItem(int level, const std::string& Name, const std::string& clanName);
  void Click_AddFriend();
};

// ---- the rows -------------------------------------------------------------------------------------

struct ScrollItem_FriendMember {
  int memberIndex = -1;
  std::string Name;
  int level = -1;
  int mvpCount = -1;
  std::string ClanName;
  std::optional<std::string> roomName;
  eng::Ticks roomOpenTime = 0;
  RoomTypes::RoomType roomType = RoomTypes::RoomType::FFA;
};

struct ScrollItem_FriendRequest {
  int memberIndex = -1;
  std::string Name;
  int level = 0;
  int mvpCount = 0;
  std::string ClanName;
  std::string userID;
};

struct ScrollItem_InGameFriendHistory {
  std::string Name;
  int level = 0;
  std::string ClanName;
  std::string Ticks;
};

// ---- the tabs -------------------------------------------------------------------------------------

// What every tab has: its cell template, its scroll list and the tab bar it moves.
class FriendTabBase : public eng::Component, public eng::ScrollListDelegate {
 public:
  eng::Prefab cellViewPrefab;
  eng::Ref<eng::ScrollList> ScrollView;
  eng::Ref<Item_TapButtons> item_TapButtons;
  std::optional<std::string> bufferRDataStr;
  eng::Ref<Main_Friend_Panel> panel;

  void Start() override;
  // Follows the list's scrolling with the tab bar.
  void Update() override;
  void Hide();
  float GetCellViewSize(eng::ScrollList&, int) override { return FriendRules::kRowHeight; }
  // The scroll handler: the bar back at rest at the top, else moved with the scrolling.
  void OnScrolled(float velocity, bool pointerHeld);
  bool TabActive() const { return gameObject()->activeInHierarchy(); }

 protected:
  void Ready();
  float lastScroll_ = 0;
};

class Main_Friend_Panel_ScrollViewFriendList : public FriendTabBase {
 public:
  std::vector<ScrollItem_FriendMember> memberList;

  void Show() { GetFriends(); }
  void GetFriends();
  void SetMemberList(const std::string& json);
  void Click_Add();
  void BufferClear() { bufferRDataStr.reset(); }
  void DataRefresh() {}
  // The shown cells redraw their online state.
  void RedrawCells();
  int FriendCount() const { return memberList.empty() ? 0 : static_cast<int>(memberList.size()) - 1; }

  int GetNumberOfCells(eng::ScrollList&) override { return static_cast<int>(memberList.size()); }
  eng::ScrollCell* GetCellView(eng::ScrollList& list, int dataIndex, int cellIndex) override;
};

class Main_Friend_Panel_ScrollViewFriendRequest : public FriendTabBase {
 public:
  static constexpr const char* kReloadPref = "ScrollViewFriendRequest_Reload";
  std::vector<ScrollItem_FriendRequest> memberList;

  void Show() { GetFriends(); }
  void GetFriends();
  bool CheckReload();
  void Protocol_Friend_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  void SetMemberList(const std::string& json);
  void Click_Accept(int dataIndex, const std::string& friendUserID);
  void Click_Decline(int dataIndex, const std::string& friendUserID);
  void Click_Add();
  void BufferClear() { bufferRDataStr.reset(); }
  void DataRefresh() {}

  int GetNumberOfCells(eng::ScrollList&) override { return static_cast<int>(memberList.size()); }
  eng::ScrollCell* GetCellView(eng::ScrollList& list, int dataIndex, int cellIndex) override;
};

class Main_Friend_Panel_ScrollViewFriendHistory : public FriendTabBase {
 public:
  std::vector<ScrollItem_InGameFriendHistory> memberList;

  void Show() { GetFriends(); }
  void GetFriends();
  void SetMemberList();
  void Click_Add(const std::string& nickName);
  void BufferClear() { bufferRDataStr.reset(); }
  void DataRefresh() {}

  int GetNumberOfCells(eng::ScrollList&) override { return static_cast<int>(memberList.size()); }
  eng::ScrollCell* GetCellView(eng::ScrollList& list, int dataIndex, int cellIndex) override;
};

// ---- the page -------------------------------------------------------------------------------------

class Main_Friend_Panel : public eng::Component {
 public:
  eng::Ref<eng::Label> Text_UserCount;
  eng::Ref<eng::GameObject> Tap_On_FriendList, Tap_Off_FriendList;
  eng::Ref<eng::GameObject> Tap_On_FriendRequest, Tap_Off_FriendRequest;
  eng::Ref<eng::GameObject> Tap_On_FriendHistory, Tap_Off_FriendHistory;
  eng::Ref<Main_Friend_Panel_ScrollViewFriendHistory> main_Friend_Panel_ScrollViewFriendHistory;
  eng::Ref<Main_Friend_Panel_ScrollViewFriendList> main_Friend_Panel_ScrollViewFriendList;
  eng::Ref<Main_Friend_Panel_ScrollViewFriendRequest> main_Friend_Panel_ScrollViewFriendRequest;
  eng::Ref<FriendItem> LastJoinRoomItem;
  std::optional<std::string> bufferRDataStr;

  void Show();
  void Hide() { gameObject()->SetActive(false); }
  bool IsOpen() const { return gameObject()->activeInHierarchy(); }
  void Click_FriendList();
  void Click_FriendRequest();
  void Click_FriendHistory();
  void Click_Add();
  void BufferClear();
  void DataRefresh() {}

 private:
  void tabLooks(int selected);
};

// ---- the popups -----------------------------------------------------------------------------------

class Main_FriendNickName : public UIPopUp {
 public:
  eng::Ref<eng::InputField> InputField_SetNickName;
  eng::Ref<eng::GameObject> Text_NoneNickname;
  const char* PopUpClass() const override { return "Main_FriendNickName"; }
  void Show() override;
  void Hide() override;
  void Click_OK();
  void Protocol_Friend_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
};

class Main_UserInformation : public UIPopUp {
 public:
  int memberIndex = -1;
  eng::Ref<eng::Image> Icon;
  eng::Ref<eng::Label> Text_UserName;
  eng::Ref<eng::Label> Text_ClanName;
  eng::Ref<eng::Label> Text_MvpCount;
  eng::Ref<Main_Friend_Panel_ScrollViewFriendList> friendList;
  const char* PopUpClass() const override { return "Main_UserInformation"; }
  void SetDatas(int memberIndex, int level, const std::string& Name, const std::string& mvpCount,
                const std::string& clanName);
  void Click_RemoveFriend();
};

class Main_FriendFail : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_FriendFail"; }
};

class Main_InGameFriendHistory : public UIPopUp, public eng::ScrollListDelegate {
 public:
  eng::Prefab cellViewPrefab;
  std::vector<ScrollItem_InGameFriendHistory> memberList;
  eng::Ref<eng::ScrollList> ScrollView;
  std::optional<std::string> bufferRDataStr;

  const char* PopUpClass() const override { return "Main_InGameFriendHistory"; }
  void Show() override;
  void Hide() override;
  void GetFriends();
  void SetMemberList();
  void Click_Add(const std::string& nickName);
  void BufferClear() { bufferRDataStr.reset(); }
  void DataRefresh() {}

  int GetNumberOfCells(eng::ScrollList&) override { return static_cast<int>(memberList.size()); }
  float GetCellViewSize(eng::ScrollList&, int) override { return FriendRules::kRowHeight; }
  eng::ScrollCell* GetCellView(eng::ScrollList& list, int dataIndex, int cellIndex) override;
};

#pragma once
// The clan sub-tab of the social tab. A player without a clan sees the create-or-join panel; a
// member sees the members' panel: the clan's name, its member count out of 50, the members
// (master first, then by level and MVP count) and the day's clan notes, which are the clan chat.
// A member's row opens an information popup (7) in which the master can expel that member (8);
// leaving asks first (10). Popup 9 is a plain confirmation that nothing opens.
//
// Every clan reply reaches the handler of its own request. Membership is stored as "MyClanID" and
// "MyClanName"; each panel's hide commits the clan category (with the coins).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Clock.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/types/UIPopUp.h"
#include "protocol/DefineType.h"
#include "protocol/ProtocolRecords.h"

class Main_SocialClanJoining_Panel;

struct ScrollItem_ClanMember {
  int memberIndex = -1;
  std::string Name;
  int level = 0;
  int mvpCount = 0;
  int memberType = 0;
  int userID = 0;
};

struct ScrollItem_ClanNote {
  int noteIndex = -1;
  std::string NickName;
  std::string Text;
};

namespace ClanRules {
constexpr int kMaxMembers = 50;
constexpr float kRowHeight = 60;
// A typed clan name with everything but ASCII letters, digits, "_" and the Hangul syllables removed.
std::string CleanName(const std::string& typed);
// The one-name array a create or join sends.
std::string NameArray(const std::string& name);
// The UTC day a note request asks for: year-month-day without leading zeros ("2024-3-7").
std::string NoteDay(eng::Ticks utc);
// The member reply's rows (entries without a summary skipped), ordered by level and MVP count
// (both descending) with the master moved first; `isMaster` is set when the master is `ownUserID`.
// The reply's entry count goes to `entries`. Throws when the reply cannot be read.
std::vector<ScrollItem_ClanMember> MemberRows(const std::string& json, int ownUserID, bool& isMaster, int& entries);
// The note reply's notes, oldest first, as (nickname, text). A note that cannot be read or whose
// text is not Base64 of UTF-8 text is skipped (and counted in `skipped`). Throws when the reply
// itself is not an array of texts.
std::vector<std::pair<std::string, std::string>> ReadNotes(const std::string& json, int* skipped = nullptr);
// A clan note as it is stored: the writer, the time in ticks and the Base64 text.
std::string NoteJSON(int userID, const std::string& nickName, eng::Ticks utc, const std::string& text64);
}  // namespace ClanRules

// ---- the rows ------------------------------------------------------------------------------------

class MemberItem : public eng::ScrollCell {
 public:
  int memberIndex = -1;
  eng::Ref<eng::Image> Icon;
  eng::Ref<eng::Label> Text_Name;
  eng::Ref<eng::Label> Text_MvpCount;
  eng::Ref<eng::GameObject> Icon_Master;
  int level = 0;
  int userID = 0;
  eng::Ref<Main_SocialClanJoining_Panel> panel;

  void SetItem(int level, const std::string& Name, int mvpCount, int memberType, int userid);
  void ShowInfo();
  void RefreshCellView() override {}
};

class ItemClanNote : public eng::ScrollCell {
 public:
  int memberIndex = -1;
  eng::Ref<eng::Label> TextNote;

  void SetItem(const std::string& nickName, const std::string& note);
  void RefreshCellView() override {}
};

// ---- the panels ----------------------------------------------------------------------------------

class Main_SocialClanNotJoining_Panel : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Text_DuplicateClanName, Text_WarningPhrase, Text_NotClan, Text_NotGold, Text_ClanJoinLimit,
      Text_ClanJoinBlacklist;
  eng::Ref<eng::InputField> InputField_ClanName_Create, InputField_ClanName_Join;
  eng::Ref<eng::Label> Text_Gold;
  eng::Ref<eng::GameObject> Select, NoneSelect;
  // The members' panel shown after a create or join.
  eng::Ref<Main_SocialClanJoining_Panel> joiningPanel;

  void Show();
  void Hide();
  void CreateClan();
  void JoinClan();
  // `sentName` is the name the request carried.
  void Protocol_Clan_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr, const std::string& sentName);
  bool IsOpen() const { return gameObject()->activeInHierarchy(); }

 private:
  void hideWarnings();
};

class Main_SocialClanJoining_Panel : public eng::Component {
 public:
  class ScrollView_ClanMember_Delegate : public eng::ScrollListDelegate {
   public:
    eng::Ref<Main_SocialClanJoining_Panel> panel;
    int GetNumberOfCells(eng::ScrollList&) override;
    float GetCellViewSize(eng::ScrollList&, int) override { return ClanRules::kRowHeight; }
    eng::ScrollCell* GetCellView(eng::ScrollList& list, int dataIndex, int cellIndex) override;
  };
  class ScrollView_ClanNote_Delegate : public eng::ScrollListDelegate {
   public:
    eng::Ref<Main_SocialClanJoining_Panel> panel;
    int GetNumberOfCells(eng::ScrollList&) override;
    float GetCellViewSize(eng::ScrollList&, int) override { return ClanRules::kRowHeight; }
    eng::ScrollCell* GetCellView(eng::ScrollList& list, int dataIndex, int cellIndex) override;
  };

  eng::Ref<eng::Label> Text_Title_Name, Text_UserCount;
  eng::Prefab cellViewPrefab;
  std::vector<ScrollItem_ClanMember> memberList;
  eng::Ref<eng::ScrollList> ScrollView;
  ScrollView_ClanMember_Delegate scrollView_Delegate;
  eng::Prefab cellViewPrefab_Note;
  std::vector<ScrollItem_ClanNote> scrollList_Note;
  eng::Ref<eng::ScrollList> ScrollView_Note;
  ScrollView_ClanNote_Delegate scrollViewNote_Delegate;
  eng::Ref<eng::GameObject> Select, NoneSelect, ChatScrollView;
  bool isMaster = false;
  std::optional<std::string> bufferRDataStr;
  eng::Ref<Main_SocialClanNotJoining_Panel> notJoiningPanel;

  void Awake() override;
  void Start() override;
  void Show();
  void Hide();
  void GetMember();
  void BufferClear() { bufferRDataStr.reset(); }
  void Leave();
  void Leave_Process();
  // The write button under the notes: the chat client's clan keyboard.
  void Click_Write();
  void Protocol_Clan_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  void SetMemberList(const std::string& json);
  void DataRefresh() {}
  void PushChatMessage(const std::string& text64);
  void AddClanChat(const std::string& nickName, const std::string& text);
  void SetClanNote(const std::vector<std::pair<std::string, std::string>>& notes);
  bool IsOpen() const { return gameObject()->activeInHierarchy(); }

 private:
  // Drops the membership and shows the no-clan panel.
  void dropMembership();
  void requestNotes();
};

// ---- the popups ----------------------------------------------------------------------------------

class Main_UserInformation_Clan : public UIPopUp {
 public:
  int memberIndex = -1;
  eng::Ref<eng::Image> Icon;
  eng::Ref<eng::Label> Text_UserName, Text_ClanName, Text_MvpCount;
  eng::Ref<eng::GameObject> Button_Remove;
  int userid = 0;
  eng::Ref<Main_SocialClanJoining_Panel> panel;

  const char* PopUpClass() const override { return "Main_UserInformation_Clan"; }
  void SetDatas(int memberIndex, int level, const std::string& Name, const std::string& mvpCount,
                const std::string& clanName, int userId);
  void Click_RemoveFriend();
  void Click_RemoveFriend_Process();
  void Protocol_Clan_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
};

class Main_ClanForcedExpulsion : public UIPopUp {
 public:
  eng::Ref<eng::Label> Text_Normal;
  eng::Ref<Main_UserInformation_Clan> information;
  const char* PopUpClass() const override { return "Main_ClanForcedExpulsion"; }
  void SetText(const std::string& name);
  void Click_No() { Hide(); }
  void Click_Yes();
};

class Main_ClanLeave_Panel : public UIPopUp {
 public:
  eng::Ref<Main_SocialClanJoining_Panel> panel;
  const char* PopUpClass() const override { return "Main_ClanLeave_Panel"; }
  void Click_No() { Hide(); }
  void Click_Yes();
};

class Main_ClanLeave_Master : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_ClanLeave_Master"; }
  void Click_No() {}
  void Click_Yes() {}
};

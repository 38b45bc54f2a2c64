#pragma once
// The rankings panel (`Main.main_Rank_Panel`), opened by the main page's `Button_Rank`: two tabs,
// the top ranks with the player's own row above them and the hall of fame with the date of each
// entry. A tab with no rows yet asks the backend (GetRank, GetHallofFame) while the internet is
// reachable, and otherwise shows the last reply cached in the local store ("RankJSON",
// "HallofFrameJSON"). Rows, once there, stay for the run: the hall of fame keeps its rows, the
// top ranks are rebuilt from the ranking manager's data on every opening.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "protocol/DefineType.h"
#include "protocol/ProtocolRecords.h"

// "2025-03-05 ..." as the short date of the language: "3/5/2025", Korean "2025. 3. 5."; the text
// as it came when it does not start with a date.
std::string ShortDate(const std::string& dateTime, bool korean);

class RankItem : public eng::ScrollCell {
 public:
  eng::Ref<eng::GameObject> Rank;  // the rank-row look
  eng::Ref<eng::Label> Text_nickName, Text_rank, Text_score;
  eng::Ref<eng::GameObject> Frame;  // the hall-of-fame look
  eng::Ref<eng::Label> Text_week, Var_Rank, Var_UserID, Var_Score, Var_Kill;

  void SetRank(const std::string& nickName, const std::string& rank, const std::string& score);
  void SetFrame(const std::string& date, const std::string& rank, const std::string& nickName, const std::string& score,
                const std::string& kill);
};

class Main_Rank_Panel : public eng::Component {
 public:
  static constexpr const char* kRankKey = "RankJSON";
  static constexpr const char* kFameKey = "HallofFrameJSON";

  eng::Prefab cellViewTemplate;
  std::vector<RES_GetRank_Item> rankDataList;
  std::vector<RES_GetHallofFame_Item> frameDataList;
  eng::Ref<eng::ScrollList> ScrollView_Rank, ScrollView_Fame;
  eng::Ref<eng::GameObject> ItemRank;
  eng::Ref<eng::Label> textMyRank, textMyScore, textMyNickName;
  eng::Ref<eng::GameObject> textNorank, Text_Score, Text_Name;
  eng::Ref<eng::GameObject> Tap_Rank_on, Tap_Rank_off, Tap_Frame_on, Tap_Frame_off;
  eng::Ref<eng::GameObject> TopRank, HallofFrame;

  void Awake() override;
  void Show();
  void Click_Rank();
  void Click_Frame();
  void Click_Close();
  void Protocol_GetRank_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  void Protocol_GetHallofFame_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  bool IsOpen() const { return gameObject() && gameObject()->activeSelf(); }
  // Whether the top-rank tab is the selected one.
  bool RankTabSelected() const { return Tap_Rank_on && Tap_Rank_on->activeSelf(); }

 private:
  void ShowRank();
  void ShowFrame();
  void SetListRank();
  void SetListFrame(const RES_GetHallofFame& record);
  void showList(const eng::Ref<eng::ScrollList>& list);
  std::unique_ptr<eng::ScrollListDelegate> rankDelegate_, frameDelegate_;
};

// The main page's button that opens the rankings.
class Button_Rank : public eng::Component {
 public:
  eng::Ref<Main_Rank_Panel> main_Rank_Panel;
  void Click_Button();
};

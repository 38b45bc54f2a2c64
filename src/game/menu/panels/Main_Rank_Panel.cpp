/*
 * Shows the ranking and the hall of fame as two tabs over scroll lists. Choosing a tab hides both
 * lists, then takes the rows from memory, from the server when an account is connected, or from
 * the reply text saved locally. A server reply is parsed, saved as text for later offline use and
 * only then displayed. The lists hold no rows of their own: their delegates read rankDataList and
 * frameDataList directly, so those vectors must be filled before ReloadData() is called.
 */
#include "game/menu/panels/Main_Rank_Panel.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/ProtocolRequests.h"
#include "game/backend/RankingManager.h"
#include "game/menu/panels/NickNameEntry.h"

namespace {

void click() {
  if (GameStart* r = GameStart::Instance(); r && r->gameSoundManager) r->gameSoundManager->PlayClick();
}
void setActive(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
// Switches the label's whole game object, not just its text.
void showLabel(const eng::Ref<eng::Label>& l, bool on) {
  if (l) l->gameObject()->SetActive(on);
}
template <class T>
void showOf(const eng::Ref<T>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
void setText(const eng::Ref<eng::Label>& l, const std::string& text) {
  if (l) l->setText(text);
}
LocalDataManager* local() {
  GameStart* r = GameStart::Instance();
  return r ? r->localDataManager.get() : nullptr;
}
RankingManager* ranking() {
  GameStart* r = GameStart::Instance();
  return r ? r->rankingManager.get() : nullptr;
}
bool korean() {
  GameStart* r = GameStart::Instance();
  return r && r->localizationDataManager && r->localizationDataManager->language == SystemLanguage::Korean;
}

// Both tabs' cell providers: a row is 100 units high.
class RankDelegate : public eng::ScrollListDelegate {
 public:
  // Keeps a reference to the panel, not a copy of its rows, so it must not be used after the panel
  // is gone. The flag picks the vector and the cell layout: true for the hall of fame, false for
  // the ranking.
  RankDelegate(Main_Rank_Panel& panel, bool fame) : panel_(panel), fame_(fame) {}
  int GetNumberOfCells(eng::ScrollList&) override {
    return static_cast<int>(fame_ ? panel_.frameDataList.size() : panel_.rankDataList.size());
  }
  float GetCellViewSize(eng::ScrollList&, int) override { return 100; }
  eng::ScrollCell* GetCellView(eng::ScrollList& list, int row, int) override {
    auto* cell = dynamic_cast<RankItem*>(list.GetCellView(panel_.cellViewTemplate));
    // The cast gives null when the template yields no cell or one that is not a RankItem; the list
    // then gets no cell for this row.
    if (!cell) return nullptr;
    cell->gameObject()->setName("Cell " + std::to_string(row));
    const size_t i = static_cast<size_t>(row);
    if (fame_) {
      const RES_GetHallofFame_Item& it = panel_.frameDataList[i];
      cell->SetFrame(ShortDate(it.AchievementDate, korean()), std::to_string(it.Rank), it.NickName,
                     std::to_string(it.BestScore), std::to_string(it.BestKill));
    } else {
      const RES_GetRank_Item& it = panel_.rankDataList[i];
      cell->SetRank(it.NickName, std::to_string(it.Rank), std::to_string(it.BestScore));
    }
    return cell;
  }

 private:
  Main_Rank_Panel& panel_;
  bool fame_;
};

}  // namespace

// Turns "2019-03-07 12:00:00" into "2019. 3. 7." for Korean and "3/7/2019" otherwise; reading the
// parts as integers drops the leading zeros. Text shorter than 10 characters, or without dashes
// between the numbers, comes back unchanged, so "2019-3-7" stays as it is.
std::string ShortDate(const std::string& dateTime, bool isKorean) {
  int y = 0, m = 0, d = 0;
  char dash1 = 0, dash2 = 0;
  if (dateTime.size() < 10 || std::sscanf(dateTime.c_str(), "%4d%c%2d%c%2d", &y, &dash1, &m, &dash2, &d) != 5 ||
      dash1 != '-' || dash2 != '-')
    return dateTime;
  if (isKorean) return std::to_string(y) + ". " + std::to_string(m) + ". " + std::to_string(d) + ".";
  return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
}

// ---- cells ----------------------------------------------------------------------------------------

void RankItem::SetRank(const std::string& nickName, const std::string& rank, const std::string& score) {
  // One cell class serves both tabs, so each setter switches the other layout's objects off as
  // well as its own on. A cell that showed the other layout before then carries nothing over.
  setActive(Rank, true);
  setActive(Frame, false);
  for (auto* l : {&Text_nickName, &Text_rank, &Text_score}) showLabel(*l, true);
  for (auto* l : {&Text_week, &Var_Rank, &Var_UserID, &Var_Score, &Var_Kill}) showLabel(*l, false);
  setText(Text_nickName, nickName);
  setText(Text_rank, rank);
  setText(Text_score, score);
}

void RankItem::SetFrame(const std::string& date, const std::string& rank, const std::string& nickName,
                        const std::string& score, const std::string& kill) {
  setActive(Rank, false);
  setActive(Frame, true);
  for (auto* l : {&Text_nickName, &Text_rank, &Text_score}) showLabel(*l, false);
  for (auto* l : {&Text_week, &Var_Rank, &Var_UserID, &Var_Score}) showLabel(*l, true);
  // The kill count stays hidden in this layout too, although its text is filled in below.
  showLabel(Var_Kill, false);
  setText(Text_week, date);
  setText(Var_Rank, rank);
  setText(Var_UserID, nickName);
  setText(Var_Score, score);
  setText(Var_Kill, kill);
}

// ---- the panel ------------------------------------------------------------------------------------

void Main_Rank_Panel::Awake() {
  showOf(ScrollView_Rank, false);
  showOf(ScrollView_Fame, false);
  // The lists receive plain pointers, so the panel keeps the delegates in its own members. They
  // must live as long as the lists may ask for cells.
  rankDelegate_ = std::make_unique<RankDelegate>(*this, false);
  frameDelegate_ = std::make_unique<RankDelegate>(*this, true);
  if (ScrollView_Rank) ScrollView_Rank->setDelegate(rankDelegate_.get());
  if (ScrollView_Fame) ScrollView_Fame->setDelegate(frameDelegate_.get());
}

void Main_Rank_Panel::Show() {
  gameObject()->SetActive(true);
  Click_Rank();
}

void Main_Rank_Panel::Click_Close() {
  click();
  gameObject()->SetActive(false);
}

void Main_Rank_Panel::Click_Rank() {
  click();
  setActive(Tap_Rank_on, true);
  setActive(Tap_Rank_off, false);
  setActive(Tap_Frame_on, false);
  setActive(Tap_Frame_off, true);
  // Both lists go dark before any data is fetched. The ranking list reappears only once there are
  // rows to load, so a failed or slow request does not leave the other tab's list on screen.
  showOf(ScrollView_Rank, false);
  showOf(ScrollView_Fame, false);
  setActive(TopRank, true);
  setActive(HallofFrame, false);
  ShowRank();
}

void Main_Rank_Panel::Click_Frame() {
  click();
  setActive(Tap_Rank_on, false);
  setActive(Tap_Rank_off, true);
  setActive(Tap_Frame_on, true);
  setActive(Tap_Frame_off, false);
  showOf(ScrollView_Rank, false);
  showOf(ScrollView_Fame, false);
  setActive(TopRank, false);
  setActive(HallofFrame, true);
  ShowFrame();
}

// Callers that load new rows call this before ReloadData(), so the list is initialised and active
// by the time it is filled.
void Main_Rank_Panel::showList(const eng::Ref<eng::ScrollList>& list) {
  if (!list) return;
  list->ForceInitialize();
  list->gameObject()->SetActive(true);
}

void Main_Rank_Panel::ShowRank() {
  RankingManager* rm = ranking();
  // Rows already loaded are reused, so the server is asked only while the list is empty. A reply
  // without rows therefore leads to a new request the next time the tab is chosen.
  if (rankDataList.empty()) {
    if (Seam<AccountLinks>().IsConnected()) {
      // The reply may arrive after the panel was destroyed. The captured reference is tested
      // first, so the callback then does nothing.
      eng::Ref<Main_Rank_Panel> self(this);
      Protocol_GetRank::Request([self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
        if (self) self->Protocol_GetRank_Complete(rCode, rDataStr);
      });
      return;
    }
    LocalDataManager* l = local();
    auto cached = l ? l->GetData(kRankKey) : std::nullopt;
    // With no saved reply or no ranking manager the function stops, and the list stays hidden as
    // the tab click left it.
    if (!cached || !rm) return;
    try {
      rm->rankData = eng::json::read<RES_GetRank>(*cached);
    } catch (const eng::json::Error& e) {
      eng::LogWarning("rank", std::string("the cached ranking cannot be read: ") + e.what());
      return;
    }
  }
  showList(ScrollView_Rank);
  SetListRank();
}

void Main_Rank_Panel::Protocol_GetRank_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  // A failed request changes nothing: the saved copy stays and the list remains hidden.
  if (rCode != DefineType::ResponseCode::Success) return;
  RES_GetRank res;
  try {
    // Parsing into a local comes first, so an unreadable reply replaces neither the saved text nor
    // the manager's record.
    res = eng::json::read<RES_GetRank>(rDataStr);
  } catch (const eng::json::Error& e) {
    eng::LogWarning("rank", std::string("GetRank reply cannot be read: ") + e.what());
    return;
  }
  // The raw reply is saved, not the parsed record, so ShowRank() can read it back with the same
  // parser when no account is connected.
  if (LocalDataManager* l = local()) l->SetData(kRankKey, rDataStr);
  if (RankingManager* rm = ranking()) rm->rankData = std::move(res);
  showList(ScrollView_Rank);
  SetListRank();
}

void Main_Rank_Panel::SetListRank() {
  setActive(ItemRank, true);
  RankingManager* rm = ranking();
  // The player's own row needs the manager, a loaded record and a MyRank entry in it. If one is
  // missing, the own-rank labels give way to the textNorank object.
  const bool ranked = rm && rm->rankData && rm->rankData->MyRank;
  for (auto* l : {&textMyRank, &textMyScore, &textMyNickName}) showLabel(*l, ranked);
  setActive(Text_Score, ranked);
  setActive(Text_Name, ranked);
  setActive(textNorank, !ranked);
  if (ranked) {
    setText(textMyRank, std::to_string(rm->rankData->MyRank->Rank));
    setText(textMyScore, std::to_string(rm->rankData->MyRank->BestScore));
    // The name comes from the current nickname and not from the ranking record, unlike the rank
    // and score beside it.
    setText(textMyNickName, CurrentNickName());
  }
  // Clearing first means that without a record the list reloads as empty instead of keeping old
  // rows. The rows are copied, so the manager's record stays complete for the next display.
  rankDataList.clear();
  if (rm && rm->rankData) rankDataList = rm->rankData->TopRankList;
  if (ScrollView_Rank) ScrollView_Rank->ReloadData();
}

void Main_Rank_Panel::ShowFrame() {
  // Rows from an earlier load only need the list shown again; nothing is fetched or reloaded.
  if (!frameDataList.empty()) {
    showList(ScrollView_Fame);
    return;
  }
  if (Seam<AccountLinks>().IsConnected()) {
    eng::Ref<Main_Rank_Panel> self(this);
    Protocol_GetHallofFame::Request([self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
      if (self) self->Protocol_GetHallofFame_Complete(rCode, rDataStr);
    });
    return;
  }
  LocalDataManager* l = local();
  auto cached = l ? l->GetData(kFameKey) : std::nullopt;
  if (!cached) return;
  try {
    // The saved text is parsed before the list is shown, so a text that cannot be read leaves the
    // list hidden. Unlike the ranking, this record is not handed to the ranking manager; only its
    // rows are kept, in the panel.
    RES_GetHallofFame record = eng::json::read<RES_GetHallofFame>(*cached);
    showList(ScrollView_Fame);
    SetListFrame(record);
  } catch (const eng::json::Error& e) {
    eng::LogWarning("rank", std::string("the cached hall of fame cannot be read: ") + e.what());
  }
}

void Main_Rank_Panel::Protocol_GetHallofFame_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  if (rCode != DefineType::ResponseCode::Success) return;
  RES_GetHallofFame record;
  try {
    record = eng::json::read<RES_GetHallofFame>(rDataStr);
  } catch (const eng::json::Error& e) {
    eng::LogWarning("rank", std::string("GetHallofFame reply cannot be read: ") + e.what());
    return;
  }
  // Reached only with a reply that parsed, so the copy saved for offline use is always one this
  // code could read.
  if (LocalDataManager* l = local()) l->SetData(kFameKey, rDataStr);
  showList(ScrollView_Fame);
  SetListFrame(record);
}

void Main_Rank_Panel::SetListFrame(const RES_GetHallofFame& record) {
  // The rows must be replaced before the reload, because the delegate counts and reads this vector
  // while the list rebuilds.
  frameDataList = record.HallofFameList;
  if (ScrollView_Fame) ScrollView_Fame->ReloadData();
}

void Button_Rank::Click_Button() {
  click();
  if (main_Rank_Panel) main_Rank_Panel->Show();
}

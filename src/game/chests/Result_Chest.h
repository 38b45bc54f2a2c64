#pragma once
// The chest-opening screen (popup types 12 and 13, one object from the template "Result_Chest").
// Shown, it rolls every chest id of the match score's chest list, lays one closed chest per
// rolled entry on a random chest point and credits every reward at once; the player then opens
// the chests by tapping them or all of them with the open-all button (one chest every 0.2 s).
// Every opened reward joins the opened-rewards list (rows of six on the recycling list) and
// advances the present box, whose tenth reward draws a chest for a main-menu slot. OK closes the
// screen; after a match it leads on to the rating prompt and the result panel.
//
// A chest whose entry is empty opens empty: it credits nothing, adds nothing to the list or the
// present box, and counts as open.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/timing/Routine.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/chests/ChestBoxManager.h"
#include "game/types/UIPopUp.h"

namespace eng {
class Animator;
}  // namespace eng
class Item_Chest_X;

struct ScrollItem_ResultChest {
  int upgradeIndex = -1;
};

class Result_Chest : public UIPopUp {
 public:
  enum class ShowType { InGame = 0, Shop = 1 };

  static constexpr const char* kTemplate = "Result_Chest";
  static constexpr const char* kRoutineName = "AllOpen_Coroutine";
  static constexpr double kOpenStepSeconds = 0.2;
  static constexpr int kMaxPasses = 100;
  static constexpr float kRowHeight = 100;
  static constexpr const char* kChestPointPrefix = "ChestPoint_";

  ShowType CurrentShowType = ShowType::InGame;
  eng::Prefab cellViewPrefab;
  std::vector<ScrollItem_ResultChest> scrollItemList;
  eng::Ref<eng::ScrollList> ScrollView;
  class ScrollView_ResultChest_Delegate;
  std::unique_ptr<ScrollView_ResultChest_Delegate> scrollView_Delegate;
  eng::Ref<eng::GameObject> Button_CheatOpen;
  eng::Ref<eng::GameObject> Button_OK;
  eng::Ref<eng::GameObject> ChestPoints;
  eng::Ref<eng::SpriteProgressBar> BoxProgressBar;
  eng::Ref<eng::Label> BoxHoneyCount;
  eng::Ref<eng::Animator> Icon_Box_Animator;
  eng::Ref<eng::GameObject> Result_ChestSlotOver;
  std::vector<ChestBox_ReturnItemData> openItemList;
  bool IsClick_AllOpen = false;

  // The draws of the placement and the present box; the game's generator when null.
  ChestDraws* draws = nullptr;

  Result_Chest();
  ~Result_Chest() override;

  const char* PopUpClass() const override { return "Result_Chest"; }
  void SetCurrentShowType(int showType) override {
    CurrentShowType = showType == 1 ? ShowType::Shop : ShowType::InGame;
  }
  void Show() override;
  void Hide() override;
  void Awake() override;
  void Start() override;

  void Click_AllOpen();
  void Click_OKButton();
  void AddOpenItem(const ChestBox_ReturnItemData& item);
  void CheckAllOpen();
  void SetItemChest();
  void ClearChests();
  void SetChestBoxs();
  void DataRefresh() {}

  // ---- the present box ----
  void SetPresentBoxCount();
  void CheckMaxSlot();
  void AddPresentBoxCount();
  // The draw of one chest from the two bags: the drawn id ("Chest_1007"), nothing when no chest
  // was found.
  std::optional<std::string> GetPresentBox();

  // The chest cells on the screen, in chest-point and child order.
  std::vector<Item_Chest_X*> Chests() const;
  // The open-all routine's passes so far (since the last press).
  int AllOpenPasses() const { return passes_; }
  // Times the open-all routine was started since the screen was made.
  int AllOpenStarts() const { return allOpenStarts_; }
  // The chest ids rolled by the last Show, one per placed chest.
  const std::vector<int>& PlacedChestIds() const { return placed_; }

  // Regroups by type (jewels, coins, spinners, auras, parts 1 to 3, materials; other types leave)
  // keeping the order within each group.
  static void GroupByType(std::vector<ChestBox_ReturnItemData>& list);

 private:
  eng::Routine AllOpen_Coroutine();
  ChestDraws& Draws();
  int Threshold();
  void DrawCounter(int count);

  int passes_ = 0;
  int allOpenStarts_ = 0;
  std::vector<int> placed_;
};

// Builds the template "Result_Chest" (the screen, its chest points, buttons, list and present box)
// once; the cell templates come with it.
void RegisterChestScreenTemplates();

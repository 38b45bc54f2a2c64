#pragma once
// The stage list (`Main.main_Stage_Panel`), opened by the main page's level label: the stages of
// the balance table in rows of three. A stage the player has reached shows its open button, a
// stage above the player's level its closed one; pressing an open stage sets the play level,
// closes the panel and starts a match in the current start mode. A row with fewer than three
// stages has no button for the missing ones.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"

struct ScrollItem_Stage {
  int Stage_A = -1, Stage_B = -1, Stage_C = -1;
};

// Rows of three out of the stage numbers, -1 where a row has no stage.
std::vector<ScrollItem_Stage> StageRows(const std::vector<int>& stages);

class StageItem : public eng::ScrollCell {
 public:
  int stageNum_A = -1, stageNum_B = -1, stageNum_C = -1;
  eng::Ref<eng::GameObject> Button_Open[3], Button_Close[3];
  eng::Ref<eng::Label> Button_Open_Text[3], Button_Close_Text[3];

  void SetItem();
  void Click_Item_A() { Click(0); }
  void Click_Item_B() { Click(1); }
  void Click_Item_C() { Click(2); }

 private:
  void Click(int which);
  int number(int which) const { return which == 0 ? stageNum_A : which == 1 ? stageNum_B : stageNum_C; }
};

class Main_Stage_Panel : public eng::Component {
 public:
  eng::Prefab cellViewTemplate;
  std::vector<ScrollItem_Stage> stageList;
  eng::Ref<eng::ScrollList> ScrollView;

  void Awake() override;
  void Show();
  void Click_Close();
  void SetList();
  bool IsOpen() const { return gameObject() && gameObject()->activeSelf(); }

 private:
  std::unique_ptr<eng::ScrollListDelegate> delegate_;
};

/*
 * Registers the templates of the chest-opening screen and gives a battle its chest manager.
 * InstallChests is the entry point: it registers the two cell templates and the screen template,
 * then creates the manager if the battle has none. The screen's builder runs when the template is
 * instantiated and fills the Result_Chest references as it creates the widgets.
 */
#include "game/chests/ChestScreens.h"

#include <string>

#include "engine/resources/Resources.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"
#include "game/app/LocalizationItem.h"
#include "game/battle/world/GamePlay.h"
#include "game/chests/ChestBoxManager.h"
#include "game/chests/ChestCells.h"
#include "game/chests/Result_Chest.h"

namespace {

using eng::GameObject;

GameObject* node(const std::string& name, GameObject* parent, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  g->SetActive(active);
  return g;
}

// The listener goes on the button object itself, and the caption on a child named "Text".
template <class F>
GameObject* button(GameObject* parent, const std::string& name, const std::string& caption, F fn) {
  GameObject* g = node(name, parent);
  g->AddComponent<eng::Button>()->onClick.AddListener(fn);
  node("Text", g)->AddComponent<eng::Label>()->setText(caption);
  return g;
}

constexpr int kChestPoints = 5;

}  // namespace

void RegisterChestScreenTemplates() {
  // Ahead of the early return below, so the cells are registered even if the screen already is;
  // the screen's builder loads the row template by name.
  Item_Chest_X::RegisterTemplate();
  Item_Result_Chest::RegisterTemplate();
  if (eng::Resources::Exists(Result_Chest::kTemplate)) return;
  eng::Resources::Register(Result_Chest::kTemplate, [](GameObject* parent) {
    GameObject* obj = GameObject::Create(Result_Chest::kTemplate, parent);
    // The root is inactive while it is filled and stays so; showing it is left to whoever uses the
    // template.
    obj->SetActive(false);
    obj->AddComponent<eng::RectTransform>();
    auto* screen = obj->AddComponent<Result_Chest>();
    eng::Ref<Result_Chest> ref(screen);
    node("Text_Title", obj)->AddComponent<eng::Label>()->setText("Chests");
    GameObject* points = node("ChestPoints", obj);
    // Names the points prefix + "0" to prefix + "4".
    for (int i = 0; i < kChestPoints; ++i)
      node(std::string(Result_Chest::kChestPointPrefix) + std::to_string(i), points);
    screen->ChestPoints = points;
    // Both buttons capture a Ref and test it, so a click after the screen is gone does nothing.
    screen->Button_CheatOpen = button(obj, "Button_CheatOpen", "Open all", [ref] {
      if (ref) ref->Click_AllOpen();
    });
    screen->Button_OK = button(obj, "Button_OK", "OK", [ref] {
      if (ref) ref->Click_OKButton();
    });
    // Hidden at the start, while the open-all button is available at once.
    screen->Button_OK->SetActive(false);
    GameObject* list = node("ScrollView", obj);
    auto* scroll = list->AddComponent<eng::ScrollList>();
    scroll->setViewportSize(300);
    screen->ScrollView = scroll;
    screen->cellViewPrefab = eng::Resources::Load(Item_Result_Chest::kTemplate);

    GameObject* box = node("PresentBox", obj);
    auto* icon = node("Icon_Box", box)->AddComponent<eng::Animator>();
    icon->AddState("Play", 0.5f, false);
    screen->Icon_Box_Animator = icon;
    screen->BoxProgressBar = node("BoxProgressBar", box)->AddComponent<eng::SpriteProgressBar>();
    screen->BoxHoneyCount = node("BoxHoneyCount", box)->AddComponent<eng::Label>();
    // Built inactive; its text is a literal, and the LocalizationItem beside it carries the key.
    GameObject* full = node("Result_ChestSlotOver", box, false);
    full->AddComponent<eng::Label>()->setText("All chest slots are full.");
    full->AddComponent<LocalizationItem>()->key = "Popup_Text_SlotFull";
    screen->Result_ChestSlotOver = full;
    return obj;
  });
}

// Can be called again for the same battle: registered templates and an existing manager are left
// alone. A new manager sits on a child of the battle's object.
void InstallChests(GamePlay& battle) {
  RegisterChestScreenTemplates();
  if (!battle.chestBoxManager)
    battle.chestBoxManager =
        GameObject::Create("ChestBoxManager", battle.gameObject())->AddComponent<ChestBoxManager>();
}

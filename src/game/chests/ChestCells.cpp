/*
 * Builds and drives the widgets of a closed chest and of a six-slot row of opened rewards. Both
 * cells bundle their widget references into RewardWidgets for drawReward, which takes icon, plate
 * and grade visibility from RewardLook. A chest needs cID and rData set before ShowItem, because
 * SetItem picks cue and effect by cID and draws rData. ShowItem then hands the reward to the
 * Result_Chest screen, while a row finds its rewards by position in that screen's openItemList.
 * The RegisterTemplate methods create the objects and fill the references that the drawing methods
 * later rely on.
 */
#include "game/chests/ChestCells.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalizationDataManager.h"
#include "game/chests/Result_Chest.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using Type = ChestMaterialType;

// A null object is skipped, so drawing code can pass references that were never filled.
void show(eng::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}
// Switches the object that carries the widget. A Ref to a GameObject is passed with .get() at the
// call sites and so reaches the pointer overload above.
template <class W>
void show(const eng::Ref<W>& w, bool on) {
  if (w) w->gameObject()->SetActive(on);
}

void sprite(const eng::Ref<eng::Image>& image, const std::string& path) {
  if (image) image->setSprite(eng::Resources::LoadSprite(path));
}

void text(const eng::Ref<eng::Label>& label, const std::string& t) {
  if (label) label->setText(t);
}

// Null while there is no GameStart; SetItem then makes no sound but still records the cue and
// restarts the effect.
GameSoundManager* sound() {
  GameStart* root = GameStart::Instance();
  return root ? root->gameSoundManager.get() : nullptr;
}

// The widgets that draw one reward, in either cell.
struct RewardWidgets {
  eng::Ref<eng::Label> count;
  eng::Ref<eng::Label> grade;
  eng::Ref<eng::Image> gradeImage;
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Image> gradeBack;
  eng::Ref<eng::GameObject> star;
};

// Resets before applying the look, because a recycled row still carries the state of its last
// reward: grade text and star go on first and go off again when gradeShown is false. Count, icon
// and plate are not switched on here, so a caller that may have hidden them must show them itself.
void drawReward(const RewardWidgets& w, const ChestBox_ReturnItemData& item) {
  text(w.count, RewardCountText(item.count));
  show(w.gradeImage, false);
  // Grades count from zero but are shown from one: grade 0 reads "1", grade 4 reads "5".
  text(w.grade, std::to_string(item.grade + 1));
  show(w.grade, true);
  sprite(w.gradeBack, "ChestBox/Grade_Back_0");
  show(w.star.get(), true);
  const ChestRewardLook look = RewardLook(item);
  // A type without its own row in RewardLook has no icon path; the image then keeps the sprite it
  // has.
  if (!look.icon.empty()) sprite(w.icon, look.icon);
  sprite(w.gradeBack, look.gradeBack);
  if (!look.gradeShown) {
    show(w.grade, false);
    show(w.star.get(), false);
  }
}

eng::GameObject* node(const std::string& name, eng::GameObject* parent, bool active = true) {
  eng::GameObject* g = eng::GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  g->SetActive(active);
  return g;
}

eng::Image* image(const std::string& name, eng::GameObject* parent, const std::string& path, bool active = true) {
  auto* i = node(name, parent, active)->AddComponent<eng::Image>();
  i->setSprite(eng::Resources::LoadSprite(path));
  return i;
}

eng::Label* label(const std::string& name, eng::GameObject* parent) {
  return node(name, parent)->AddComponent<eng::Label>();
}

// The reward widgets of one slot under `parent`.
RewardWidgets buildReward(eng::GameObject* parent) {
  RewardWidgets w;
  w.gradeBack = image("Grade_Back_Image", parent, "ChestBox/Grade_Back_0");
  w.icon = image("Icon", parent, "ChestBox/Icon");
  // Starts inactive, and drawReward hides it again on every draw.
  w.gradeImage = image("Grade_Image", parent, "ChestBox/Grade_0", false);
  w.grade = label("GradeText", parent);
  w.count = label("ItemCount", parent);
  w.star = node("StarImage", parent);
  w.star->AddComponent<eng::Image>()->setSprite(eng::Resources::LoadSprite("ChestBox/Star"));
  return w;
}

}  // namespace

// ---- the display table ------------------------------------------------------------------------------

ChestRewardLook RewardLook(const ChestBox_ReturnItemData& item) {
  // A cType outside the listed types lands in default: no icon, plate 0, grade shown. Cash and
  // Gold have fixed pictures, while the other listed types append ImageName to their folder, so a
  // Parts_2 reward named "x" loads "Parts_B/Image/x" on plate 2.
  switch (static_cast<Type>(item.cType)) {
    case Type::Cash: return {"ResourcesImage/Cash_100", "ChestBox/Grade_Back_0", false};
    case Type::Gold: return {"ResourcesImage/Gold_101", "ChestBox/Grade_Back_0", false};
    case Type::Material: return {"ResourcesImage/" + item.ImageName, "ChestBox/Grade_Back_4", true};
    case Type::AuraParts: return {"AuraPartsImage/" + item.ImageName, "ChestBox/Grade_Back_0", true};
    case Type::Spinner: return {"SpinnerImage/" + item.ImageName, "ChestBox/Grade_Back_0", true};
    case Type::Parts_1: return {"Parts_A/Image/" + item.ImageName, "ChestBox/Grade_Back_1", true};
    case Type::Parts_2: return {"Parts_B/Image/" + item.ImageName, "ChestBox/Grade_Back_2", true};
    case Type::Parts_3: return {"Parts_C/Image/" + item.ImageName, "ChestBox/Grade_Back_3", true};
    default: return {"", "ChestBox/Grade_Back_0", true};
  }
}

std::string RewardCountText(double count) { return LocalizationDataManager::NumberToCommaNumber(count); }

// A table, since the box numbers do not follow the order of the ids: 1004 gives 6 but 1007 gives
// 4. Ids 1002, 1003 and 1102 share box 2, while 1103 has no case and gives -1.
int ChestBoxNumber(int cID) {
  switch (cID) {
    case 1000:
    case 1100: return 0;
    case 1001:
    case 1101: return 1;
    case 1002:
    case 1003:
    case 1102: return 2;
    case 1010: return 3;
    case 1007:
    case 1107: return 4;
    case 1008:
    case 1108: return 5;
    case 1004:
    case 1104: return 6;
    case 1005:
    case 1105: return 7;
    case 1006:
    case 1106: return 8;
    default: return -1;
  }
}

// ---- a chest -------------------------------------------------------------------------------------------

Result_Chest* Item_Chest_X::Screen() const {
  // An assigned screen wins over the popup manager's. The result is null when the menu, its
  // manager or the cached popup is absent, or when the popup is of another class, so callers must
  // test it.
  if (screen) return screen.get();
  Main* menu = Main::Instance();
  UIPopUp* p =
      menu && menu->uiPopUpManager ? menu->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Result_Chest) : nullptr;
  return dynamic_cast<Result_Chest*>(p);
}

void Item_Chest_X::SetBoxImage(int _cid) {
  if (fx_Open_D_B) fx_Open_D_B->gameObject()->SetActive(false);
  if (fx_Open_A_AAA_B) fx_Open_A_AAA_B->gameObject()->SetActive(false);
  // Stored before the early return below, because SetItem chooses the cue by this id even when the
  // box keeps its template picture.
  cID = _cid;
  const int k = ChestBoxNumber(_cid);
  if (k < 0) return;
  // The open picture has the closed one's path plus "-1": id 1001 gives "ChestBox/Chest_1" and
  // "ChestBox/Chest_1-1".
  const std::string box = "ChestBox/Chest_" + std::to_string(k);
  sprite(ChestClose, box);
  sprite(ChestOpen, box + "-1");
}

void Item_Chest_X::SetItem(const ChestRollEntry& item) {
  RewardWidgets w{ItemCount, GradeText, Grade_Image, Icon, Grade_Back_Image, StarImage};
  if (item) {
    eng::LogInfo("chests", "SetItem / " + std::to_string(item->cType) + " / " + std::to_string(item->itemID) + " / " +
                               std::to_string(item->grade) + " / " + item->ImageName + " / " +
                               RewardCountText(item->count) + " / " + std::to_string(item->statsType));
    drawReward(w, *item);
  } else {
    // An empty chest opens on nothing.
    text(ItemCount, "");
    show(GradeText, false);
    show(StarImage.get(), false);
    show(Icon, false);
    show(Grade_Back_Image, false);
  }
  // The effect objects are inactive after the template and after SetBoxImage, so the object is
  // activated first; Stop before Play makes the effect start over.
  auto restart = [](const eng::Ref<eng::ParticleSystem>& fx) {
    if (!fx) return;
    fx->gameObject()->SetActive(true);
    fx->Stop(true);
    fx->Play(true);
  };
  // This test must come first: 1100 and 1101 are also >= 1002 and would otherwise get the other
  // cue. An id below 1000, such as the initial 0, matches neither branch and plays nothing.
  if (cID == 1000 || cID == 1001 || cID == 1100 || cID == 1101) {
    if (GameSoundManager* s = sound()) s->Play_Chest_0_1();
    playedCue = "Fx_Chest_0-1";
    restart(fx_Open_D_B);
  } else if (cID >= 1002) {
    if (GameSoundManager* s = sound()) s->Play_Chest_2();
    playedCue = "Fx_Chest_2";
    restart(fx_Open_A_AAA_B);
  }
}

void Item_Chest_X::ShowItem() {
  if (isOpen) return;
  // Set before any other work, so a second tap, or an open-all after a tap, returns at the check
  // above and cannot report the reward twice.
  isOpen = true;
  eng::GameObject* point = gameObject()->parent();
  if (point) {
    // Point and chest each become the last child of their parent; among five points the last index
    // is 4.
    if (eng::GameObject* points = point->parent())
      point->transform().SetSiblingIndex(points->transform().childCount() - 1);
    transform().SetSiblingIndex(point->transform().childCount() - 1);
  }
  show(ChestClose, false);
  show(ChestOpen, true);
  SetItem(rData);
  if (anim) anim->Play("Open", -1, 0);
  // The reward is handed over before CheckAllOpen, so that check already runs with this chest's
  // item reported. An empty chest reports no item but still triggers the check.
  if (Result_Chest* s = Screen()) {
    if (rData) s->AddOpenItem(*rData);
    s->CheckAllOpen();
  }
  // The subscription is kept in removal_ so that OnDestroy can dispose it if the chest goes away
  // before the delay is over.
  removal_.Dispose();
  eng::GameObject* self = gameObject();
  removal_ = eng::Timer::Once(
      kRemoveSeconds, [self] { eng::GameObject::Destroy(self); }, eng::TimeKind::Scaled, this);
}

void Item_Chest_X::RegisterTemplate() {
  if (eng::Resources::Exists(kTemplate)) return;
  eng::Resources::Register(kTemplate, [](eng::GameObject* parent) {
    eng::GameObject* obj = eng::GameObject::Create("Item_Chest_X", parent);
    obj->AddComponent<eng::RectTransform>();
    auto* cell = obj->AddComponent<Item_Chest_X>();
    cell->ChestClose = image("ChestClose", obj, "ChestBox/Chest_X");
    cell->ChestOpen = image("ChestOpen", obj, "ChestBox/Chest_X-1", false);
    eng::GameObject* reward = node("Reward", obj);
    RewardWidgets w = buildReward(reward);
    cell->ItemCount = w.count;
    cell->GradeText = w.grade;
    cell->Grade_Image = w.gradeImage;
    cell->Grade_Back_Image = w.gradeBack;
    cell->Icon = w.icon;
    cell->StarImage = w.star;
    // Nothing of the reward shows before the chest opens.
    text(cell->ItemCount, "");
    show(cell->GradeText, false);
    show(cell->StarImage.get(), false);
    cell->fx_Open_D_B = node("fx_Open_D_B", obj, false)->AddComponent<eng::ParticleSystem>();
    cell->fx_Open_A_AAA_B = node("fx_Open_A_AAA_B", obj, false)->AddComponent<eng::ParticleSystem>();
    cell->fx_Open_D_B->setLoop(false);
    cell->fx_Open_A_AAA_B->setLoop(false);
    auto* animator = obj->AddComponent<eng::Animator>();
    // The state name must equal the one ShowItem plays.
    animator->AddState("Open", 0.5f, false);
    cell->anim = animator;
    // The listener holds a Ref and tests it, so a click does nothing once the cell is gone.
    eng::Ref<Item_Chest_X> ref(cell);
    obj->AddComponent<eng::Button>()->onClick.AddListener([ref] {
      if (ref) ref->ShowItem();
    });
    return obj;
  });
}

// ---- a row of opened rewards -------------------------------------------------------------------------------

void Item_Result_Chest::SetItem() {
  const std::vector<ChestBox_ReturnItemData>* list = screen ? &screen->openItemList : nullptr;
  for (int s = 0; s < kSlots; ++s) {
    // Rows cover the list in blocks of six: row 2, slot 3 is entry 15. With 14 entries, row 2
    // shows entries 12 and 13 in its first two slots and hides the other four. Without a screen
    // the whole row is hidden.
    const size_t e = static_cast<size_t>(index) * kSlots + static_cast<size_t>(s);
    if (!list || e >= list->size()) {
      show(Items[s].get(), false);
      continue;
    }
    // The row may have been used for other entries before, so whatever drawReward does not switch
    // on is shown again here.
    show(Items[s].get(), true);
    show(ItemCounts[s], true);
    show(Icons[s], true);
    show(Grade_Back_Images[s], true);
    drawReward(
        RewardWidgets{ItemCounts[s], GradeTexts[s], GradeImages[s], Icons[s], Grade_Back_Images[s], StarImages[s]},
        (*list)[e]);
  }
}

void Item_Result_Chest::RegisterTemplate() {
  if (eng::Resources::Exists(kTemplate)) return;
  eng::Resources::Register(kTemplate, [](eng::GameObject* parent) {
    eng::GameObject* obj = eng::GameObject::Create("Item_Result_Chest", parent);
    obj->AddComponent<eng::RectTransform>();
    auto* row = obj->AddComponent<Item_Result_Chest>();
    row->cellIdentifier = kTemplate;
    // The slot number is the shared index of all these arrays; SetItem takes one slot's widgets
    // from the same position in each.
    for (int s = 0; s < kSlots; ++s) {
      eng::GameObject* slot = node("Item_" + std::to_string(s), obj);
      RewardWidgets w = buildReward(slot);
      row->Items[s] = slot;
      row->ItemCounts[s] = w.count;
      row->GradeTexts[s] = w.grade;
      row->GradeImages[s] = w.gradeImage;
      row->Icons[s] = w.icon;
      row->Grade_Back_Images[s] = w.gradeBack;
      row->StarImages[s] = w.star;
    }
    return obj;
  });
}

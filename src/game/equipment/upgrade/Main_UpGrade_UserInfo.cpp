/*
 * Fills the summary's labels from the local data and the balance rows, and keeps a spinner model
 * and an aura model in step with the equipped items. SetStats runs the two stat passes and then
 * writes the currency labels. SetSpinner3D updates the aura through SetCharacter before it looks
 * at the spinner. Both model paths compare the shown object's name with the wanted one to decide
 * on a rebuild, so nothing else may rename those objects. The level and grade getters read the
 * same stored selection as the displays.
 */
#include "game/equipment/upgrade/Main_UpGrade_UserInfo.h"

#include <exception>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/resources/Resources.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/ZarqErrorManager.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/equipment/upgrade/UpgradeAccess.h"
#include "game/equipment/upgrade/UpgradeStats.h"

namespace ua = upgrade_access;
namespace us = upgrade_stats;

namespace {

// The owned entry of a category matching the equipped item by id and grade.
std::optional<RES_UserDatas_CharacterA> ownedEntry(REQ_UserDatas_DataType category,
                                                   const LocalData_SelectdSpinner& equipped) {
  // Missing local data, no stored list and a list that fails to parse all end as nullopt, so
  // callers handle a single kind of absence.
  LocalDataManager* local = ua::Local();
  auto json = local ? local->GetUserDatas(category) : std::nullopt;
  if (!json) return std::nullopt;
  std::vector<RES_UserDatas_CharacterA> items;
  try {
    items = eng::json::read<std::vector<RES_UserDatas_CharacterA>>(*json);
  } catch (const eng::json::Error&) {
    return std::nullopt;
  }
  // Stored fields are texts, so the grade is compared as text: grade 2 matches "2" but not "02".
  // The size test stands first in the condition and keeps Datas[0], Datas[1] and the callers'
  // Datas[4] in range. With duplicate entries the first one wins.
  const std::string grade = std::to_string(equipped.grade);
  for (const auto& item : items)
    if (item.Datas.size() >= 6 && item.Datas[0] == equipped.ID && item.Datas[1] == grade) return item;
  return std::nullopt;
}

// Keeps x as it is; a null object or one without a RectTransform is left alone.
void setY(eng::GameObject* obj, float y) {
  if (!obj) return;
  if (auto* rect = obj->GetComponent<eng::RectTransform>()) {
    eng::Vector2 p = rect->anchoredPosition();
    rect->setAnchoredPosition({p.x, y});
  }
}

// The name given here is what SetSpinner3D and SetCharacter later compare, so it must be the bare
// skin or aura name without the path prefix. Returns nullptr when the resource yields no object.
eng::GameObject* makeModel(const std::string& path, eng::GameObject* parent, eng::Vector3 euler,
                           const std::string& name) {
  eng::GameObject* model = eng::Resources::Instantiate(path, parent);
  if (!model) return nullptr;
  model->transform().setLocalPosition({0, 0, 0});
  model->transform().setLocalScale({1, 1, 1});
  model->transform().setLocalEulerAngles(euler);
  model->setName(name);
  Main_UpGrade_UserInfo::ChangeLayersRecursively(model, Main_UpGrade_UserInfo::kPreviewLayer);
  return model;
}

}  // namespace

void Main_UpGrade_UserInfo::SetStats() {
  SetNormalStats();
  SetPlusStats_Spinner();
  if (LocalDataManager* local = ua::Local()) {
    if (Menu_Text_Gold) Menu_Text_Gold->setText(LocalizationDataManager::NumberToCommaNumber(local->GetCoin()));
    if (Menu_Text_Cash) Menu_Text_Cash->setText(LocalizationDataManager::NumberToCommaNumber(local->GetJewel()));
  }
}

// A label's index is its stat number. A stat without a balance row is passed over, and its label
// keeps the text it had.
void Main_UpGrade_UserInfo::SetNormalStats() {
  for (size_t i = 0; i < Status_Normal_Texts.size(); ++i) {
    const int stat = static_cast<int>(i);
    const GameBalanceData_Status* row = ua::StatusRow(stat);
    if (!row || !Status_Normal_Texts[i]) continue;
    Status_Normal_Texts[i]->setText(us::SummaryValueText(stat, us::Value(*row, ua::Level(stat))));
  }
}

// Collects the bonuses per stat in sums first and writes the labels afterwards. Without local or
// balance data the sums stay 0, which hides the bonus labels instead of leaving old values on
// them.
void Main_UpGrade_UserInfo::SetPlusStats_Spinner() {
  std::vector<float> sums(Status_Up_Texts.size(), 0.0f);
  LocalDataManager* local = ua::Local();
  GameBalanceManager* balance = ua::Balance();
  if (local && balance) {
    struct Source {
      LocalData_SelectdSpinner selection;
      REQ_UserDatas_DataType category;
      bool always;
    };
    const Source sources[] = {
        {local->GetSelectdSpinner(), REQ_UserDatas_DataType::Character_A, true},
        {local->GetSelectdCharacter(), REQ_UserDatas_DataType::Character_B, false},
        {local->GetSelectd_Parts_1(), REQ_UserDatas_DataType::Parts_1, false},
        {local->GetSelectd_Parts_2(), REQ_UserDatas_DataType::Parts_2, false},
        {local->GetSelectd_Parts_3(), REQ_UserDatas_DataType::Parts_3, false},
    };
    for (const Source& s : sources) {
      // An empty aura or part slot is skipped quietly, while the spinner is looked up whatever its
      // ID is.
      if (!s.always && s.selection.ID == "NoData") continue;
      GameBalanceData_Spinner row;
      // A failed lookup costs only this item's share: it is reported and the remaining items still
      // count.
      try {
        row = balance->GetData_Spinner(s.selection.ID);
      } catch (const std::exception& e) {
        ua::ReportOnce("upgrade", "the equipped " + s.selection.ID + " adds nothing: " + e.what());
        continue;
      }
      const int level = OwnedItemLevel(local->GetUserDatas(s.category), s.selection);
      // Stops at the shortest of the labels and the row's two arrays, so a row listing fewer stats
      // adds nothing to the later ones.
      for (size_t i = 0; i < sums.size() && i < row.Status.size() && i < row.Status_LvUp.size(); ++i) {
        if (!(row.Status[i] > 0 || row.Status_LvUp[i] > 0)) continue;
        // Level 1 gives the base value alone. With base 5, gain 2 and level 4 the term is 5 + 3 *
        // 2 = 11.
        const float term = row.Status[i] + static_cast<float>(level - 1) * row.Status_LvUp[i];
        // Terms are rounded one by one before adding, so the label shows a sum of rounded terms,
        // not a rounded sum.
        sums[i] += us::RoundedTerm(static_cast<int>(i), term);
      }
    }
  }
  for (size_t i = 0; i < Status_Up_Texts.size(); ++i) {
    eng::Label* text = Status_Up_Texts[i].get();
    if (!text) continue;
    const bool shown = sums[i] > 0;
    text->gameObject()->SetActive(shown);
    if (shown) text->setText(us::BonusText(static_cast<int>(i), sums[i]));
  }
}

void Main_UpGrade_UserInfo::SetSpinner3D() {
  // Must come before the early return below: with an unchanged spinner, a changed aura would
  // otherwise not be shown.
  SetCharacter();
  LocalDataManager* local = ua::Local();
  // Stays in use when the equipped spinner has no matching owned entry.
  std::string skin = kDefaultSkin;
  try {
    if (local)
      if (auto entry = ownedEntry(REQ_UserDatas_DataType::Character_A, local->GetSelectdSpinner()))
        skin = entry->Datas[4];
    if (Spinner && Spinner->name() == skin) return;
    if (Spinner) eng::GameObject::Destroy(Spinner.get());
    // Cleared before the new model is made, so a failure below does not leave the field on the
    // destroyed model for the handler to destroy again.
    Spinner = nullptr;
    eng::GameObject* model =
        makeModel(GameCharacterManager::kSpinnerModelPrefix + skin, Rotator.get(), {0, 0, 0}, skin);
    if (!model)
      throw std::runtime_error("no spinner model " + std::string(GameCharacterManager::kSpinnerModelPrefix) + skin);
    Spinner = model;
  } catch (const std::exception& e) {
    if (ZarqErrorManager* reporter = ZarqErrorManager::Instance())
      reporter->SendLog(ZarqErrorManager::ErrorTitle::Main_UpGrade_UserInfo, e.what());
    if (Spinner) eng::GameObject::Destroy(Spinner.get());
    // The replacement carries the default skin's name. If another skin was wanted, the name test
    // fails on the next call and that skin is tried again.
    Spinner = makeModel(GameCharacterManager::kSpinnerModelPrefix + std::string(kDefaultSkin), Rotator.get(), {0, 0, 0},
                        kDefaultSkin);
  }
  // The mount belongs to the spinner model, so a new model means a new mount position. The aura
  // hangs under CharacterPos and moves along with it.
  if (Spinner && CharacterPos)
    if (auto* info = Spinner->GetComponentInChildren<SpinnerInfo>(); info && info->AuraPartsRootPos)
      CharacterPos->transform().setPosition(info->AuraPartsRootPos->transform().position());
}

// SpinnerPos has one height with an aura model and another without. Each path that ends without a
// model sets the latter, so the height and the Character field stay in agreement.
void Main_UpGrade_UserInfo::SetCharacter() {
  LocalDataManager* local = ua::Local();
  const LocalData_SelectdSpinner aura = local ? local->GetSelectdCharacter() : LocalData_SelectdSpinner{"NoData", 0};
  auto drop = [this] {
    if (Character) eng::GameObject::Destroy(Character.get());
    Character = nullptr;
  };
  if (aura.ID == "NoData") {
    setY(SpinnerPos.get(), kPosWithoutAura);
    drop();
    return;
  }
  auto entry = ownedEntry(REQ_UserDatas_DataType::Character_B, aura);
  if (!entry) {
    // An aura that is not among the owned ones shows no aura model.
    ua::ReportOnce("upgrade", "the equipped aura " + aura.ID + " is not owned: no aura model");
    setY(SpinnerPos.get(), kPosWithoutAura);
    drop();
    return;
  }
  const std::string name = entry->Datas[4];
  // The same aura is already shown, and SpinnerPos got its height when that model was built.
  if (Character && Character->name() == name) return;
  drop();
  // These three auras are placed without rotation; the others are tilted by 20 degrees around x.
  const bool upright = name == "Aura_6003" || name == "Aura_6004" || name == "Aura_6005";
  eng::GameObject* model = makeModel(GameCharacterManager::kAuraModelPrefix + name, CharacterPos.get(),
                                     upright ? eng::Vector3{0, 0, 0} : eng::Vector3{20, 0, 0}, name);
  if (!model) {
    ua::ReportOnce("upgrade", "no aura model " + std::string(GameCharacterManager::kAuraModelPrefix) + name);
    setY(SpinnerPos.get(), kPosWithoutAura);
    // drop() has already cleared Character, so the next call tries to load the model again.
    return;
  }
  Character = model;
  setY(SpinnerPos.get(), kPosWithAura);
}

void Main_UpGrade_UserInfo::ChangeLayersRecursively(eng::GameObject* trans, const std::string& name) {
  if (!trans) return;
  const int layer = eng::LayerMask::NameToLayer(name);
  // A name without a layer gives a negative index; the objects then keep the layers they have.
  if (layer < 0) return;
  trans->ForEachInTree([layer](eng::GameObject& g) { g.setLayer(layer); });
}

int Main_UpGrade_UserInfo::GetMySpinnerLevel() const {
  LocalDataManager* local = ua::Local();
  // Without local data the level is 1, at which the per-level gain counts zero times.
  if (!local) return 1;
  return OwnedItemLevel(local->GetUserDatas(REQ_UserDatas_DataType::Character_A), local->GetSelectdSpinner());
}

int Main_UpGrade_UserInfo::GetMySpinnerGrade() const {
  LocalDataManager* local = ua::Local();
  return local ? local->GetSelectdSpinner().grade : 0;
}

int Main_UpGrade_UserInfo::GetMyCharacterLevel() const {
  LocalDataManager* local = ua::Local();
  if (!local) return 1;
  return OwnedItemLevel(local->GetUserDatas(REQ_UserDatas_DataType::Character_B), local->GetSelectdCharacter());
}

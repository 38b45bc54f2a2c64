/*
 * Fills the character panel from one selected id. A click on an item or the opening of the panel
 * ends in SelectCharacter(), which stores the id, marks the matching item and then has SetInfo()
 * redraw the texts and the status image. Items carry their id in their object name, so renaming an
 * item object changes which character it selects. Widgets and managers that are not set are
 * skipped, and the remaining parts are still updated.
 */
#include "game/menu/panels/Main_Character_Panel.h"

#include "engine/core/Log.h"
#include "game/app/CharacterBalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationItem.h"
#include "game/battle/world/GamePlay.h"
#include "game/menu/Main.h"

namespace {
void click() {
  if (GameStart* r = GameStart::Instance(); r && r->gameSoundManager) r->gameSoundManager->PlayClick();
}
void put(const eng::Ref<eng::Label>& l, const std::string& text) {
  if (l) l->setText(text);
}
}  // namespace

void CharacterItemFsm::SendEvent(const std::string& event) {
  state = event;
  if (Selected) Selected->SetActive(event == "in");
}

// The prefix is optional and text after the digits is ignored: "CharacterItem_10100(Clone)" and
// "10100" both give 10100. A minus sign counts only in first place. A lone "-" or a number too
// large for int makes stoi throw, which also ends in 0.
int CharacterItem::IdOf(const std::string& objectName) {
  std::string rest = objectName;
  if (rest.rfind(kPrefix, 0) == 0) rest = rest.substr(std::string(kPrefix).size());
  size_t end = 0;
  while (end < rest.size() && ((rest[end] >= '0' && rest[end] <= '9') || (end == 0 && rest[end] == '-'))) ++end;
  try {
    return end ? std::stoi(rest.substr(0, end)) : 0;
  } catch (...) {
    return 0;
  }
}

void CharacterItem::OnEnable() { idx = IdOf(gameObject()->name()); }

void CharacterItem::OnClick() {
  eng::LogInfo("character", gameObject()->name() + " / OnClick");
  if (Main* m = Main::Instance(); m && m->main_Character_Panel) m->main_Character_Panel->SelectCharacter(idx);
}

void Main_Character_Panel::Show() {
  click();
  gameObject()->SetActive(true);
  GameStart* r = GameStart::Instance();
  // The stored choice is selected again on every opening; 100 stands in when there is no local
  // data manager.
  SelectCharacter(r && r->localDataManager ? r->localDataManager->SelectCharacterItem() : 100);
}

void Main_Character_Panel::Hide() {
  click();
  gameObject()->SetActive(false);
}

void Main_Character_Panel::SelectCharacter(int id) {
  selectedIdx = id;
  if (ScrollContent)
    for (const auto& child : ScrollContent->children()) {
      if (!child) continue;
      auto* item = child->GetComponent<CharacterItem>();
      if (!item || !item->characterFsm) continue;
      // The id is taken from the name and not from idx, which is filled in only once an item has
      // been enabled. An id that matches no item sends "out" to all of them.
      item->characterFsm->SendEvent(CharacterItem::IdOf(child->name()) == id ? "in" : "out");
    }
  SetInfo();
}

void Main_Character_Panel::SetInfo() {
  GamePlay* battle = GamePlay::Instance();
  // A battle's reader takes precedence over the panel's own. With neither, data is null, both
  // records stay unset and the panel is blanked below.
  CharacterBalanceDataManager* data = battle && battle->characterBalanceDataManager
                                          ? battle->characterBalanceDataManager.get()
                                          : characterBalance.get();
  std::optional<CharacterBalanceData_CharacterBase> base;
  std::optional<CharacterBalanceData_CharacterStatus> status;
  try {
    if (data) base = data->GetData_CharacterBase(selectedIdx);
    if (data) status = data->GetData_CharacterStatus(selectedIdx, 1);
  } catch (const BalanceDataError& e) {
    eng::LogWarning("character", e.what());
    // The status lookup can throw after base was already filled. Dropping base makes the test
    // below fail, so a half-loaded character is not shown.
    base.reset();
  }
  // Without both records the panel shows nothing of the character.
  const bool known = base && status && !status->Character_Status.empty();
  if (Text_Comment) {
    auto* item = Text_Comment->gameObject()->GetComponent<LocalizationItem>();
    if (known && item) {
      item->key = "Character_Comment_" + std::to_string(selectedIdx);
      item->SetText();
    } else {
      // The key is cleared along with the text, so it does not go on naming the previously
      // selected character.
      if (item) item->key.clear();
      Text_Comment->setText("");
    }
  }
  // Points into status, so it is valid only while that local lives. A null row blanks the labels
  // instead of leaving the last character's numbers.
  const auto* row = known ? &status->Character_Status[0] : nullptr;
  put(Var_Attack, row ? row->ATK_Base : "");
  put(Var_Defence, row ? row->DEF_Base : "");
  put(Var_Life, row ? row->HP_Base : "");
  put(Var_Stemina, row ? row->DashGauge_Base : "");
  put(Var_MoveSpeed, row ? row->MOV_Base : "");
  put(Var_Gold, known ? base->Character_Base.BuyGold : "");
  const std::pair<int, eng::Ref<eng::GameObject>*> images[] = {
      {10000, &StatusImg_10000}, {10100, &StatusImg_10100}, {10200, &StatusImg_10200}};
  bool any = false;
  for (const auto& [id, img] : images) any = any || id == selectedIdx;
  // Only the three listed ids switch the images. Any other id, such as the fallback 100, returns
  // here and leaves them as they are.
  if (!any) return;
  for (const auto& [id, img] : images)
    if (*img) (*img)->SetActive(id == selectedIdx);
}

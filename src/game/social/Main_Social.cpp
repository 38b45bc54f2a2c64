/*
 * Switches the social tab between the friends page and the clan pages, hiding one side before
 * showing the other. CurrentTabType keeps the last choice, so Show reopens that side.
 */
#include "game/social/Main_Social.h"

#include "game/app/LocalDataManager.h"
#include "game/social/Main_Friend_Panel.h"
#include "game/social/SocialCommon.h"

namespace {
void show(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void call(const std::function<void()>& f) {
  // Calling an empty std::function throws, so an unset callback is skipped.
  if (f) f();
}
}  // namespace

void Main_Social::Show() {
  gameObject()->SetActive(true);
  // Going through the click handlers also runs PlayClick on opening.
  if (CurrentTabType == TabType::Clan) Click_Clan();
  else Click_Firend();
  show(Select, true);
  show(NoneSelect, false);
}

void Main_Social::Hide() {
  social::PlayClick();
  show(Select, false);
  show(NoneSelect, true);
  gameObject()->SetActive(false);
}

void Main_Social::Click_Firend() {
  social::PlayClick();
  CurrentTabType = TabType::Friend;
  show(Friend_ON, true);
  show(Friend_OFF, false);
  show(Clan_ON, false);
  show(Clan_OFF, true);
  const ClanPanels& clan = Seam<ClanPanels>();
  // Either clan page may be up, so both are hidden.
  call(clan.hideJoining);
  call(clan.hideNotJoining);
  if (main_Friend_Panel) main_Friend_Panel->Show();
}

void Main_Social::Click_Clan() {
  social::PlayClick();
  CurrentTabType = TabType::Clan;
  show(Friend_ON, false);
  show(Friend_OFF, true);
  show(Clan_ON, true);
  show(Clan_OFF, false);
  if (main_Friend_Panel) main_Friend_Panel->Hide();
  const ClanPanels& clan = Seam<ClanPanels>();
  LocalDataManager* l = social::Local();
  // Missing local data counts as having no clan.
  if (!l || l->GetClanName().empty()) {
    call(clan.hideJoining);
    call(clan.showNotJoining);
  } else {
    call(clan.hideNotJoining);
    call(clan.showJoining);
  }
}

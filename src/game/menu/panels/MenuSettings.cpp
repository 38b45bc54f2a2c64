/*
 * Carries out the presses on the settings page, its popup and the menu's plain buttons, and
 * refreshes the best score and diamond counters. The components hold little state: they read the
 * switches, the language and the sign-in state from the managers under GameStart and show or hide
 * their objects to match. Helpers at the top reach these managers and cope with a missing one. The
 * switches change the setting first and their look afterwards, and OnEnable brings the look back
 * in line with the setting.
 */
#include "game/menu/panels/MenuSettings.h"

#include "engine/core/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/text/Number.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/AppSwitch.h"
#include "game/app/GameSettingManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/LocalizationItem.h"
#include "game/app/StaticSet.h"
#include "game/backend/RankingManager.h"
#include "game/backend/SocialSignIn.h"
#include "game/menu/Main.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/PicturePickerManager.h"
#include "game/menu/ShareScreens.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/panels/NickNameEntry.h"
#include "platform/shell/Shell.h"

namespace {

GameStart* root() { return GameStart::Instance(); }
void click() {
  if (GameStart* r = root(); r && r->gameSoundManager) r->gameSoundManager->PlayClick();
}
void setActive(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
GameSettingManager* switches() {
  GameStart* r = root();
  return r ? r->gameSettingManager.get() : nullptr;
}
void analytics(const std::string& item) {
  if (GameStart* r = root(); r && r->analyticsEventsManager) r->analyticsEventsManager->LogEvent_UI("Button", item);
}
// Takes the name of a setting, not an address; the address is looked up at the press.
void open(const char* setting) { plat::Shell::OpenURL(eng::Settings::instance().get(setting)); }
// Without GameStart or the localisation manager this is false, so the non-Korean link is the one
// shown.
bool isKorean() {
  GameStart* r = root();
  return r && r->localizationDataManager && r->localizationDataManager->language == SystemLanguage::Korean;
}
// False as well while GameStart or appSwitch is missing; MoreGames then opens the Android link and
// the picture button stays.
bool isIOS() {
  GameStart* r = root();
  return r && r->appSwitch && r->appSwitch->AppID == 48;
}

}  // namespace

// ---- settings page and popup ----------------------------------------------------------------------

void Main_Settings_Out_Panel::Show() {
  // Set from the page because a button may have switched itself off in LanguageButton::OnEnable.
  // Going through both here also brings the right one back after a change of language.
  for (const auto& b : languageButtons)
    if (b) b->gameObject()->SetActive(isKorean() == b->korean);
  setActive(Select, true);
  setActive(NoneSelect, false);
  MenuPage::Show();
}

void Main_Settings_Out_Panel::Hide() {
  click();
  setActive(Select, false);
  setActive(NoneSelect, true);
  MenuPage::Hide();
}

void Main_Settings_Panel::Show() {
  gameObject()->SetActive(true);
  // The text is rebuilt at every opening, so a nickname changed in the meantime appears.
  SetUserID();
  if (button_GoogleLogin) button_GoogleLogin->CheckButton();
}

void Main_Settings_Panel::SetUserID() {
  if (Text_Id) Text_Id->setText("ID : " + CurrentNickName());
}

void Main_Settings_Panel::Click_Close() {
  click();
  gameObject()->SetActive(false);
}

void Button_Settings::Click_Button() {
  click();
  if (main_Settings_Panel) main_Settings_Panel->Show();
}

// ---- switches -------------------------------------------------------------------------------------

void Button_BGM::SetButton(bool on) {
  // Exactly one of the two buttons shows, and it names the current state.
  setActive(Button_Sound_On, on);
  setActive(Button_Sound_Off, !on);
}
void Button_BGM::OnEnable() {
  GameSettingManager* s = switches();
  // Without a settings manager the music counts as on.
  SetButton(!s || s->IsBGM);
}
// Called by the button that shows "On", so the press switches the music off; Click_Off is the
// reverse.
void Button_BGM::Click_On() {
  if (GameSettingManager* s = switches()) s->BGM_Off();
  SetButton(false);
  if (GameStart* r = root(); r && r->gameSoundManager) r->gameSoundManager->SoundStopAll();
}
void Button_BGM::Click_Off() {
  if (GameSettingManager* s = switches()) s->BGM_On();
  click();
  SetButton(true);
  // The setting is already on when the music is asked to play.
  if (GameStart* r = root(); r && r->gameSoundManager) r->gameSoundManager->PlayBGM();
}

void Button_Sound::SetButton(bool on) {
  setActive(Button_Sound_On, on);
  setActive(Button_Sound_Off, !on);
}
void Button_Sound::OnEnable() {
  GameSettingManager* s = switches();
  SetButton(!s || s->IsSound);
}
void Button_Sound::Click_On() {
  if (GameSettingManager* s = switches()) s->Sound_Off();
  SetButton(false);
}
void Button_Sound::Click_Off() {
  if (GameSettingManager* s = switches()) s->Sound_On();
  // The click comes after the switch is on, so it is requested with sound enabled. Click_On, which
  // switches sound off, requests none.
  click();
  SetButton(true);
}

// ---- sign-in buttons ------------------------------------------------------------------------------

// Both sign-in buttons hide themselves when they are enabled, as the store build has them; the
// sign-in code refreshes them by their object names after a sign-in.
void Button_GoogleLogin::OnEnable() {
  gameObject()->SetActive(false);
  setActive(text_Normal, false);
}
void Button_GoogleLogin::CheckButton() {
  GameStart* r = root();
  const bool in = r && r->googleSignInManager && r->googleSignInManager->IsLogin();
  // Signed out, the sign-in button shows; signed in, neither does, since the sign-out button is
  // hidden in both cases. A missing manager counts as signed out.
  setActive(googleLogin, !in);
  setActive(googleLogout, false);
}
void Button_GoogleLogin::Click_GoogleLogin() {
  click();
  if (GameStart* r = root(); r && r->googleSignInManager) r->googleSignInManager->Login();
  analytics("Click_GoogleLogin");
}
void Button_GoogleLogin::Click_GoogleLogOut() {
  click();
  if (GameStart* r = root(); r && r->googleSignInManager) r->googleSignInManager->LogOut();
}

void Button_GameCenter::OnEnable() {
  gameObject()->SetActive(false);
  setActive(text_Normal, false);
}
void Button_GameCenter::CheckButton() {
  GameStart* r = root();
  const bool in = r && r->gameCenterManager && r->gameCenterManager->IsLogin();
  setActive(googleLogin, !in);
  // Unlike the button above, the text follows the sign-in button: both show while signed out and
  // both vanish after a sign-in.
  setActive(text_Normal, !in);
}
void Button_GameCenter::Click_GoogleLogin() {
  click();
  if (GameStart* r = root(); r && r->gameCenterManager) r->gameCenterManager->Login();
  analytics("Click_GameCenterLogin");
}

// ---- plain buttons --------------------------------------------------------------------------------

void MenuOutsideButtons::Credits() { click(); }
void MenuOutsideButtons::Id() { click(); }
void MenuOutsideButtons::Help() {
  click();
  open("links.social_page");
}
void MenuOutsideButtons::SendFacebook() { open("links.social_page"); }
void MenuOutsideButtons::NaverCafe() { open("links.community_page"); }
void MenuOutsideButtons::MoreGames() {
  click();
  open(isIOS() ? "links.developer_ios" : "links.developer_android");
}
void MenuOutsideButtons::Rate() {
  click();
  GameStart* r = root();
  // The store address comes from staticSet and not from the settings that open() reads; without it
  // the press only clicks.
  if (r && r->staticSet) plat::Shell::OpenURL(r->staticSet->OpenURLStore.value());
}
void MenuOutsideButtons::Share() {
  if (Main* m = Main::Instance(); m && m->share_PanelPopUp) m->share_PanelPopUp->Click_Share();
}
void MenuOutsideButtons::SelectImage() {
  click();
  if (Main* m = Main::Instance(); m && m->uiPopUpManager)
    m->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_Sel_Picture);
}
void MenuOutsideButtons::Shop() { Seam<MenuLinks>().ShowShopPage(); }

// Shows the object when its `korean` flag equals the current language test: with Korean set, the
// button flagged true stays and the one flagged false hides.
void LanguageButton::OnEnable() { gameObject()->SetActive(isKorean() == korean); }

void Button_SelectImage::OnEnable() {
  // Only ever hides; elsewhere the object keeps the state it has.
  if (isIOS()) gameObject()->SetActive(false);
}

void Main_Sel_Picture::Click_OK() {
  if (Main* m = Main::Instance(); m && m->picturePickerManager) m->picturePickerManager->SelectImageAndCrop();
}

// ---- counters -------------------------------------------------------------------------------------

void Text_Best::Refresh() {
  // The server's record comes first, then the local best if above 0, else an empty text. With 1200
  // in MyRank and 1500 stored locally the label shows 1200; a MyRank score of 0 is shown as 0.
  if (!bestText) return;
  auto* item = bestText->gameObject()->GetComponent<LocalizationItem>();
  GameStart* r = root();
  RankingManager* rm = r ? r->rankingManager.get() : nullptr;
  int score = 0;
  if (rm && rm->rankData && rm->rankData->MyRank) score = rm->rankData->MyRank->BestScore;
  else if (r && r->localDataManager && r->localDataManager->GetBestScore() > 0)
    score = r->localDataManager->GetBestScore();
  else {
    bestText->setText("");
    return;
  }
  // The LocalizationItem puts the score into its localised text; without one the bare number is
  // written.
  if (item) item->SetText(score);
  else bestText->setText(std::to_string(score));
}

void Text_Diamond::Awake() {
  // A label assigned beforehand is kept; otherwise the one on the same object is used.
  if (!rubyText) rubyText = gameObject()->GetComponent<eng::Label>();
}

void Text_Diamond::Refresh() {
  GameStart* r = root();
  if (rubyText && r && r->localDataManager)
    rubyText->setText(eng::text::FormatRoundTrip(r->localDataManager->GetCoin()));
}

// ---- the picture popup's template -----------------------------------------------------------------

void RegisterSelPictureTemplate() {
  // A second call returns here, so the template is registered once.
  if (eng::Resources::Exists("Main_Sel_Picture")) return;
  eng::Resources::Register("Main_Sel_Picture", [](eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create("Main_Sel_Picture", parent);
    // Switched off before the popup component is added, so a new instance starts closed.
    g->SetActive(false);
    g->AddComponent<eng::RectTransform>();
    // The handlers below outlive this function, so they capture a reference and test it at the
    // press.
    eng::Ref<Main_Sel_Picture> popup(g->AddComponent<Main_Sel_Picture>());
    eng::GameObject::Create("Text", g)->AddComponent<eng::Label>()->setText("Choose a picture from the gallery?");
    // Captures the popup's object by value, but is used only while the template is being built.
    auto button = [g](const char* name, const char* text, std::function<void()> fn) {
      eng::GameObject* b = eng::GameObject::Create(name, g);
      b->AddComponent<eng::RectTransform>();
      b->AddComponent<eng::Button>()->onClick.AddListener(std::move(fn));
      eng::GameObject::Create("Text", b)->AddComponent<eng::Label>()->setText(text);
    };
    button("Button_OK", "OK", [popup] {
      if (popup) popup->Click_OK();
    });
    button("Button_Close", "Close", [popup] {
      if (popup) popup->Hide();
    });
    return g;
  });
}

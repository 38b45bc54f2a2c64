/*
 * Builds the widget trees of the menu's panels in code and wires them to their components. Small
 * helpers create widgets, labels and buttons, one function per panel assembles them, and
 * BuildMenuPanels calls these in dependency order and stores the results in Main. It then hands
 * functions to the AccountLinks and MenuLinks seams, through which other code refreshes or finds
 * the panels. Cell templates have to be registered before the panels load them. DescribeMenuPanels
 * reads the same references back and writes the state of the open panels as text.
 */
#include "game/menu/panels/MenuPanels.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/app/CharacterBalanceDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalizationItem.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/RankingManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuCounters.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/panels/Main_Character_Panel.h"
#include "game/menu/panels/Main_Rank_Panel.h"
#include "game/menu/panels/Main_Stage_Panel.h"
#include "game/menu/panels/MenuSettings.h"
#include "game/menu/panels/NickNameEntry.h"
#include "game/menu/panels/UserExp.h"

namespace {

using eng::GameObject;

// With `active` false the object is switched off before the caller adds its own components, which
// is how the panels and popups here start closed: their IsOpen tests look at activeSelf.
GameObject* widget(const std::string& name, GameObject* parent, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  if (!active) g->SetActive(false);
  return g;
}

eng::Label* label(const std::string& name, GameObject* parent, const std::string& text = {}) {
  auto* l = widget(name, parent)->AddComponent<eng::Label>();
  l->setText(text);
  return l;
}

// A label that shows a localised text; `fallback` stays while the key has none.
eng::Label* text(const std::string& name, GameObject* parent, const char* key, const std::string& fallback) {
  // The fallback is written into the label first and the LocalizationItem is attached to the same
  // object afterwards, so the label has a text from the start.
  eng::Label* l = label(name, parent, fallback);
  l->gameObject()->AddComponent<LocalizationItem>()->key = key;
  return l;
}

GameObject* button(const std::string& name, GameObject* parent, const std::string& caption, std::function<void()> fn,
                   const char* key = nullptr) {
  GameObject* g = widget(name, parent);
  g->AddComponent<eng::Button>()->onClick.AddListener(std::move(fn));
  // With a key the caption serves as the fallback of a localised label; without one it is shown as
  // it is. An empty caption without a key creates no "Text" child, which buildStageItem relies on
  // to add its own.
  if (key) text("Text", g, key, caption);
  else if (!caption.empty()) label("Text", g, caption);
  return g;
}

// Binds a component and one of its methods into a button handler. The handler holds an eng::Ref
// and tests it at the press, not at build time, so a press with an empty reference does nothing.
template <class T>
std::function<void()> call(T* c, void (T::*fn)()) {
  eng::Ref<T> r(c);
  return [r, fn] {
    if (r) (r.get()->*fn)();
  };
}

eng::ScrollList* list(const std::string& name, GameObject* parent) {
  auto* l = widget(name, parent)->AddComponent<eng::ScrollList>();
  // The height the list has for its cells: with the 100 per row that the stage delegate reports,
  // six rows fit at a time.
  l->setViewportSize(600);
  return l;
}

// ---- cell templates -------------------------------------------------------------------------------

GameObject* buildRankItem(GameObject* parent) {
  // One template serves both ranking lists. The two looks hang under separate parents, "Rank" and
  // "Frame", so a cell can switch a whole look through one object instead of label by label.
  GameObject* g = widget("RankItem", parent);
  auto* cell = g->AddComponent<RankItem>();
  GameObject* rank = widget("Rank", g);
  cell->Rank = rank;
  cell->Text_rank = label("Text_rank", rank);
  cell->Text_nickName = label("Text_nickName", rank);
  cell->Text_score = label("Text_score", rank);
  GameObject* frame = widget("Frame", g);
  cell->Frame = frame;
  cell->Text_week = label("Text_week", frame);
  cell->Var_Rank = label("Var_Rank", frame);
  cell->Var_UserID = label("Var_UserID", frame);
  cell->Var_Score = label("Var_Score", frame);
  cell->Var_Kill = label("Var_Kill", frame);
  return g;
}

GameObject* buildStageItem(GameObject* parent) {
  GameObject* g = widget("StageItem", parent);
  auto* cell = g->AddComponent<StageItem>();
  static const char* const letters[] = {"A", "B", "C"};
  // The order of the handlers must match the letters and the array index: entry 0 is A, and
  // Click_Item_A passes 0 on to StageItem::Click, which looks up Button_Open[0] and stageNum_A.
  void (StageItem::*clicks[])() = {&StageItem::Click_Item_A, &StageItem::Click_Item_B, &StageItem::Click_Item_C};
  for (int i = 0; i < 3; ++i) {
    GameObject* open = button(std::string("Button_Open_") + letters[i], g, "", call(cell, clicks[i]));
    cell->Button_Open[i] = open;
    cell->Button_Open_Text[i] = label("Text", open);
    // The closed button gets the same handler as the open one. StageItem::Click ignores the press
    // unless the open button is active, so a locked stage gives the click sound and nothing more.
    GameObject* closed = button(std::string("Button_Close_") + letters[i], g, "", call(cell, clicks[i]));
    cell->Button_Close[i] = closed;
    // Filled by StageItem::SetItem, which writes the stage number into both labels whichever
    // button is shown.
    cell->Button_Close_Text[i] = label("Text", closed);
  }
  return g;
}

// ---- panels ---------------------------------------------------------------------------------------

Main_Rank_Panel* buildRankPanel(GameObject* canvas) {
  GameObject* g = widget("Main_Rank_Panel", canvas, false);
  auto* p = g->AddComponent<Main_Rank_Panel>();
  // Needs the "RankItem" template, so RegisterMenuPanelTemplates has to run before this function;
  // BuildMenuPanels calls it first.
  p->cellViewTemplate = eng::Resources::Load("RankItem");
  text("Text_Title", g, "Main_Text_Ranking", "Ranking");
  // A tab consists of two buttons, one for the selected and one for the unselected look, and both
  // call the same method. The active state of Tap_Rank_on is also the record of which tab is
  // selected: RankTabSelected reads it.
  p->Tap_Rank_on = button("Tap_Rank_on", g, "Top ranks", call(p, &Main_Rank_Panel::Click_Rank), "Rank_Tab_Top");
  p->Tap_Rank_off = button("Tap_Rank_off", g, "Top ranks", call(p, &Main_Rank_Panel::Click_Rank), "Rank_Tab_Top");
  p->Tap_Frame_on =
      button("Tap_Frame_on", g, "Hall of fame", call(p, &Main_Rank_Panel::Click_Frame), "Rank_Tab_HallOfFame");
  p->Tap_Frame_off =
      button("Tap_Frame_off", g, "Hall of fame", call(p, &Main_Rank_Panel::Click_Frame), "Rank_Tab_HallOfFame");
  p->TopRank = text("TopRank", g, "Rank_Tab_Top", "Top ranks")->gameObject();
  p->HallofFrame = text("HallofFrame", g, "Rank_Tab_HallOfFame", "Hall of fame")->gameObject();
  // The player's own row lies outside the scroll list, under its own parent. It holds the rank,
  // name and score widgets as well as the "No rank" text, so that both states can be shown in the
  // same place.
  GameObject* own = widget("ItemRank", g);
  p->ItemRank = own;
  p->textMyRank = label("textMyRank", own);
  p->Text_Name = text("Text_Name", own, "Rank_Text_Name", "Name")->gameObject();
  p->textMyNickName = label("textMyNickName", own);
  p->Text_Score = text("Text_Score", own, "Rank_Text_Score", "Score")->gameObject();
  p->textMyScore = label("textMyScore", own);
  p->textNorank = text("textNorank", own, "Rank_Text_NoRank", "No rank")->gameObject();
  p->ScrollView_Rank = list("ScrollView_Rank", g);
  p->ScrollView_Fame = list("ScrollView_Fame", g);
  button("Button_Close", g, "Close", call(p, &Main_Rank_Panel::Click_Close), "Common_Text_Close");
  return p;
}

Main_SetNickName* buildNickNamePopup(GameObject* canvas) {
  GameObject* g = widget("Main_SetNickName", canvas, false);
  auto* p = g->AddComponent<Main_SetNickName>();
  text("Text_Title", g, "NickName_Text_Title", "Choose your nickname");
  auto* field = widget("InputField_SetNickName", g)->AddComponent<eng::InputField>();
  // The popup's own input field. buildSettingsPage later gives the popup a second one,
  // InputField_SetNickName_Out, which sits on the settings page.
  p->InputField_SetNickName = field;
  p->Text_WarningPhrase =
      text("Text_WarningPhrase", g, "NickName_Text_Refused", "This nickname cannot be used.")->gameObject();
  p->Text_DuplicateNickname =
      text("Text_DuplicateNickname", g, "NickName_Text_Taken", "This nickname is already taken.")->gameObject();
  button("Button_OK", g, "OK", call(p, &Main_SetNickName::Click_OK), "Common_Text_OK");
  // Closing goes through Hide, the same method that the back key's handle for this popup calls.
  button("Button_Close", g, "Close", call(p, &Main_SetNickName::Hide), "Common_Text_Close");
  return p;
}

// A switch: two buttons, on and off; `T` is Button_BGM or Button_Sound.
template <class T>
T* buildSwitch(const char* name, GameObject* parent, const char* key, const char* caption) {
  // `T` must offer Button_Sound_On, Button_Sound_Off, Click_On and Click_Off. A button is named
  // after the state it shows, not after what a press does: pressing "On" calls Click_On, which
  // switches the sound or music off.
  GameObject* g = widget(name, parent);
  text("Text", g, key, caption);
  auto* s = g->AddComponent<T>();
  s->Button_Sound_On = button("Button_Sound_On", g, "On", call(s, &T::Click_On));
  s->Button_Sound_Off = button("Button_Sound_Off", g, "Off", call(s, &T::Click_Off));
  return s;
}

void buildSettingsPage(Main_Settings_Out_Panel* page, Main_SetNickName* popup) {
  GameObject* g = page->gameObject();
  // The two markers start in the unselected state, the same one that Main_Settings_Out_Panel::Hide
  // leaves behind; Show swaps them.
  page->Select = widget("Select", g, false);
  page->NoneSelect = widget("NoneSelect", g);
  buildSwitch<Button_BGM>("Button_BGM", g, "Settings_Text_Music", "Music");
  buildSwitch<Button_Sound>("Button_Sound", g, "Settings_Text_Sound", "Sound");
  GameObject* nameObj = widget("InputField_SetNickName", g);
  auto* field = nameObj->AddComponent<eng::InputField>();
  nameObj->AddComponent<InputField_SetNickName>();
  // Joins the page's field to the nickname popup, which is why the popup is built before this
  // page. Without a popup the field exists but is not joined.
  if (popup) popup->InputField_SetNickName_Out = field;

  // The outer object carries the component, and the sign-in and sign-out buttons are its children.
  // CheckButton can thus switch the children while the state of the outer object stays as it is.
  GameObject* google = widget("Button_GoogleLogin", g);
  auto* googleButton = google->AddComponent<Button_GoogleLogin>();
  googleButton->googleLogin =
      button("googleLogin", google, "Sign in", call(googleButton, &Button_GoogleLogin::Click_GoogleLogin));
  googleButton->googleLogout =
      button("googleLogout", google, "Sign out", call(googleButton, &Button_GoogleLogin::Click_GoogleLogOut));
  googleButton->text_Normal = label("text_Normal", google, "Games service")->gameObject();
  GameObject* center = widget("Button_GameCenter", g);
  auto* centerButton = center->AddComponent<Button_GameCenter>();
  // The component names its button googleLogin too, but this one signs in to the game center
  // through Button_GameCenter.
  centerButton->googleLogin =
      button("googleLogin", center, "Sign in", call(centerButton, &Button_GameCenter::Click_GoogleLogin));
  centerButton->text_Normal = label("text_Normal", center, "Game center")->gameObject();

  button("Button_Credits", g, "Credits", &MenuOutsideButtons::Credits, "Settings_Text_Credits");
  button("Button_Help", g, "Help", &MenuOutsideButtons::Help, "Settings_Text_Help");
  auto* social =
      button("Button_SendFacebook", g, "Our page", &MenuOutsideButtons::SendFacebook, "Settings_Text_SocialPage")
          ->AddComponent<LanguageButton>();
  // The two links exclude each other by language: this one shows when the language is not Korean,
  // the community button below when it is.
  social->korean = false;
  auto* community =
      button("Button_NaverCafe", g, "Community", &MenuOutsideButtons::NaverCafe, "Settings_Text_Community")
          ->AddComponent<LanguageButton>();
  community->korean = true;
  // The page keeps both buttons so that its Show can set them again for the current language,
  // including one that LanguageButton::OnEnable has switched off.
  page->languageButtons = {social, community};
  button("Button_MoreGames", g, "More games", &MenuOutsideButtons::MoreGames, "Settings_Text_MoreGames");
  button("Button_Rate", g, "Rate", &MenuOutsideButtons::Rate, "Settings_Text_Rate");
  button("Button_Share", g, "Share", &MenuOutsideButtons::Share, "Settings_Text_Share");
  button("Button_SelectImage", g, "Picture", &MenuOutsideButtons::SelectImage, "Settings_Text_Picture")
      ->AddComponent<Button_SelectImage>();

  // Both functions below are stored in seams and called later, so they capture references and test
  // them at each call instead of keeping the raw pointers.
  eng::Ref<Button_GoogleLogin> googleRef(googleButton);
  eng::Ref<Button_GameCenter> centerRef(centerButton);
  // Collects the current objects at the time of the call. If a component is gone, its fields in
  // the result keep their defaults.
  Seam<MenuLinks>().settingsLoginButtons = [googleRef, centerRef] {
    SettingsLoginButtons b;
    if (googleRef) {
      b.button_GoogleLogin = googleRef->gameObject();
      b.googleLogin = googleRef->googleLogin.get();
      b.googleLogout = googleRef->googleLogout.get();
    }
    if (centerRef) {
      b.button_GameCenter = centerRef->gameObject();
      b.gameCenterLogin = centerRef->googleLogin.get();
    }
    return b;
  };
  Seam<AccountLinks>().refreshSignInButton = [googleRef, centerRef](const std::string& name) {
    // The names are those given to the two outer objects above; renaming an object means changing
    // the text here and at the callers. An unknown name does nothing.
    if (name == "Button_GoogleLogin" && googleRef) googleRef->CheckButton();
    if (name == "Button_GameCenter" && centerRef) centerRef->CheckButton();
  };
}

Main_Settings_Panel* buildSettingsPopup(GameObject* canvas) {
  GameObject* g = widget("Main_Settings_Panel", canvas, false);
  auto* p = g->AddComponent<Main_Settings_Panel>();
  p->Text_Id = label("Text_Id", g);
  button("Button_Close", g, "Close", call(p, &Main_Settings_Panel::Click_Close), "Common_Text_Close");
  return p;
}

Main_Stage_Panel* buildStagePanel(GameObject* canvas) {
  GameObject* g = widget("Main_Stage_Panel", canvas, false);
  auto* p = g->AddComponent<Main_Stage_Panel>();
  // Loads the template registered under the same name, so registration has to come first here as
  // well.
  p->cellViewTemplate = eng::Resources::Load("StageItem");
  text("Text_Title", g, "Stage_Text_Title", "Stages");
  p->ScrollView = list("ScrollView", g);
  button("Button_Close", g, "Close", call(p, &Main_Stage_Panel::Click_Close), "Common_Text_Close");
  return p;
}

Main_Character_Panel* buildCharacterPanel(GameObject* canvas) {
  GameObject* g = widget("Main_Character_Panel", canvas, false);
  auto* p = g->AddComponent<Main_Character_Panel>();
  // The balance data sits on the panel's own object, so it lives and goes with the panel.
  p->characterBalance = g->AddComponent<CharacterBalanceDataManager>();
  GameObject* content = widget("ScrollContent", g);
  p->ScrollContent = content;
  // One item per character. The id goes into the object name behind CharacterItem::kPrefix, so
  // item 10100 is the prefix followed by "10100". The same ids appear in the StatusImg_ objects
  // below, so a new character needs both.
  for (int id : {10000, 10100, 10200}) {
    GameObject* item = widget(CharacterItem::kPrefix + std::to_string(id), content);
    auto* c = item->AddComponent<CharacterItem>();
    // The label starts with the bare id as its text.
    c->Text_Name = label("Text_Name", item, std::to_string(id));
    auto* fsm = item->AddComponent<CharacterItemFsm>();
    fsm->Selected = widget("Selected", item, false);
    c->characterFsm = fsm;
    // The whole item is the button: the handler is on the item object itself, not on a child.
    item->AddComponent<eng::Button>()->onClick.AddListener(call(c, &CharacterItem::OnClick));
  }
  p->Var_Attack = label("Var_Attack", g);
  p->Var_Defence = label("Var_Defence", g);
  p->Var_Life = label("Var_Life", g);
  p->Var_Stemina = label("Var_Stemina", g);
  p->Var_MoveSpeed = label("Var_MoveSpeed", g);
  p->Var_Gold = label("Var_Gold", g);
  p->Text_Comment = label("Text_Comment", g);
  // The item is added without a key, unlike the labels made by text(), because this label has no
  // fixed text at build time.
  p->Text_Comment->gameObject()->AddComponent<LocalizationItem>();
  p->StatusImage = widget("StatusImage", g);
  // The status pictures start hidden, so that none shows before one is chosen.
  p->StatusImg_10000 = widget("StatusImg_10000", g, false);
  p->StatusImg_10100 = widget("StatusImg_10100", g, false);
  p->StatusImg_10200 = widget("StatusImg_10200", g, false);
  p->BuyButton = button("BuyButton", g, "Buy", call(p, &Main_Character_Panel::Buy));
  p->UpgradeButton = button("UpgradeButton", g, "Upgrade", call(p, &Main_Character_Panel::Upgrage));
  button("Button_Close", g, "Close", call(p, &Main_Character_Panel::Hide), "Common_Text_Close");
  return p;
}

UserExp* buildLevelBar(GameObject* mainPanel) {
  GameObject* g = widget("UserExp", mainPanel);
  auto* bar = g->AddComponent<UserExp>();
  bar->Icon_UserRank = widget("Icon_UserRank", g)->AddComponent<eng::Image>();
  bar->LevelText = label("LevelText", g);
  bar->ExpSlider = widget("ExpSlider", g)->AddComponent<eng::Slider>();
  // The slider only displays progress; without this the player could drag it.
  bar->ExpSlider->setInteractable(false);
  bar->ExpText = label("ExpText", g);
  return bar;
}

}  // namespace

void RegisterMenuPanelTemplates() {
  // The Exists tests make repeated calls harmless, which matters because BuildMenuPanels calls
  // this each time it builds a menu.
  if (!eng::Resources::Exists("RankItem")) eng::Resources::Register("RankItem", buildRankItem);
  if (!eng::Resources::Exists("StageItem")) eng::Resources::Register("StageItem", buildStageItem);
  RegisterSelPictureTemplate();
}

void BuildMenuPanels(Main& main, GameObject* canvas) {
  RegisterMenuPanelTemplates();
  // The page's buttons and counters go under the main panel, while the panels and popups go
  // directly under the canvas. Without a main panel the canvas takes both.
  GameObject* mainPanel = main.Main_Panel ? main.Main_Panel->gameObject() : canvas;

  main.userExp = buildLevelBar(mainPanel);
  GameObject* best = widget("Text_Best", mainPanel);
  auto* bestText = best->AddComponent<eng::Label>();
  // The item must share the object with the label, since Text_Best::Refresh looks it up there and
  // formats the score through it.
  best->AddComponent<LocalizationItem>()->key = "Main_Text_Best";
  auto* bestCounter = best->AddComponent<Text_Best>();
  bestCounter->bestText = bestText;
  main.text_Best = bestCounter;
  GameObject* diamond = widget("Text_Diamond", mainPanel);
  // The label is added before Text_Diamond because Text_Diamond::Awake takes the label from its
  // own object.
  diamond->AddComponent<eng::Label>();
  main.text_Diamond = diamond->AddComponent<Text_Diamond>();

  main.main_Rank_Panel = buildRankPanel(canvas);
  GameObject* rankObj = widget("Button_Rank", mainPanel);
  auto* rankButton = rankObj->AddComponent<Button_Rank>();
  // The panel is built before the button that opens it, so that the reference can be set here. The
  // settings popup and its button follow the same order.
  rankButton->main_Rank_Panel = main.main_Rank_Panel;
  rankObj->AddComponent<eng::Button>()->onClick.AddListener(call(rankButton, &Button_Rank::Click_Button));
  text("Text", rankObj, "Main_Text_Ranking", "Ranking");
  main.button_Rank = rankButton;

  main.main_Settings_Panel = buildSettingsPopup(canvas);
  GameObject* settingsObj = widget("Button_Settings", mainPanel);
  auto* settingsButton = settingsObj->AddComponent<Button_Settings>();
  settingsButton->main_Settings_Panel = main.main_Settings_Panel;
  settingsObj->AddComponent<eng::Button>()->onClick.AddListener(call(settingsButton, &Button_Settings::Click_Button));
  text("Text", settingsObj, "Main_Text_Settings", "Settings");
  button("Button_Shop", mainPanel, "Shop", &MenuOutsideButtons::Shop, "Main_Text_Shop");

  main.main_Stage_Panel = buildStagePanel(canvas);
  // Main.Text_Stage is an existing label of the frame; giving it a button is what makes it open
  // the stage list.
  eng::Ref<Main_Stage_Panel> stageRef(main.main_Stage_Panel);
  if (main.Text_Stage)
    main.Text_Stage->gameObject()->AddComponent<eng::Button>()->onClick.AddListener([stageRef] {
      if (stageRef) stageRef->Show();
    });
  main.main_Character_Panel = buildCharacterPanel(canvas);
  button("Button_Character", mainPanel, "Characters",
         call(main.main_Character_Panel.get(), &Main_Character_Panel::Show), "Main_Text_Characters");

  main.main_SetNickName = buildNickNamePopup(canvas);
  if (Main_Bottom_Panel* bar = main.main_Bottom_Panel.get())
    if (auto* page = dynamic_cast<Main_Settings_Out_Panel*>(bar->main_Settings_Out_Panel.get()))
      buildSettingsPage(page, main.main_SetNickName.get());

  // The login's refreshes, the back key's panels and the rank panel of the ranking manager.
  eng::Ref<Main_SetNickName> nickRef(main.main_SetNickName);
  // The seams can be called at times this function does not control, so each stored function
  // carries a reference and tests it. Building the menu again assigns new functions, which then
  // point to the new panels.
  eng::Ref<UserExp> expRef(main.userExp);
  eng::Ref<Main_Rank_Panel> rankRef(main.main_Rank_Panel);
  AccountLinks& account = Seam<AccountLinks>();
  account.refreshNickName = [nickRef] {
    if (nickRef) nickRef->RefreshNickName();
  };
  account.checkNickName = [nickRef] {
    if (nickRef) nickRef->CheckNickName();
  };
  account.userExpSetView = [expRef] {
    if (expRef) expRef->SetView();
  };
  account.showRankPanel = [rankRef] {
    if (rankRef) rankRef->Show();
  };
  MenuLinks& links = Seam<MenuLinks>();
  // The enum value is the index into the table. The handle gives the panel's object, or null once
  // the panel is gone, and for the rankings no closing function.
  links.panel[static_cast<size_t>(MenuPanel::Rank)] = [rankRef] {
    return MenuPanelHandle{rankRef ? rankRef->gameObject() : nullptr, nullptr};
  };
  links.panel[static_cast<size_t>(MenuPanel::SetNickName)] = [nickRef] {
    // The nickname popup hands over a closing function as well. It captures its own copy of the
    // reference, so it can be kept longer than the function that returned it.
    return MenuPanelHandle{nickRef ? nickRef->gameObject() : nullptr, [nickRef] {
                             if (nickRef) nickRef->Hide();
                           }};
  };
}

std::string DescribeMenuPanels(Main& main) {
  std::string out;
  if (UserExp* bar = main.userExp.get(); bar && bar->LevelText && bar->ExpText)
    out += "  level bar: " + bar->LevelText->text() + " " + bar->ExpText->text() + "\n";
  out += "  nickname: " + CurrentNickName() + "\n";
  if (Main_SetNickName* p = main.main_SetNickName.get(); p && p->IsOpen()) {
    out += "  panel open: Main_SetNickName";
    if (p->InputField_SetNickName) out += " \"" + p->InputField_SetNickName->text() + "\"";
    if (p->Text_WarningPhrase && p->Text_WarningPhrase->activeSelf()) out += ", name refused";
    if (p->Text_DuplicateNickname && p->Text_DuplicateNickname->activeSelf()) out += ", name taken";
    out += "\n";
  }
  if (Main_Settings_Panel* p = main.main_Settings_Panel.get(); p && p->IsOpen() && p->Text_Id)
    out += "  panel open: Main_Settings_Panel \"" + p->Text_Id->text() + "\"\n";
  if (Main_Rank_Panel* p = main.main_Rank_Panel.get(); p && p->IsOpen()) {
    out +=
        std::string("  panel open: Main_Rank_Panel, ") + (p->RankTabSelected() ? "top ranks" : "hall of fame") + "\n";
    if (p->RankTabSelected()) {
      // The "No rank" text being active decides the line; otherwise the own row is read from its
      // labels, so the summary shows what the player sees.
      if (p->textNorank && p->textNorank->activeSelf()) out += "    own rank: No rank\n";
      else if (p->textMyRank)
        out += "    own rank: " + p->textMyRank->text() + " " + p->textMyNickName->text() + " " +
               p->textMyScore->text() + "\n";
      // The rows come from the panel's data and not from the cells, so entries scrolled out of
      // view are listed too.
      for (const auto& r : p->rankDataList)
        out += "    rank " + std::to_string(r.Rank) + ": " + r.NickName + " " + std::to_string(r.BestScore) + "\n";
    } else {
      for (const auto& r : p->frameDataList)
        out += "    fame " + std::to_string(r.Rank) + ": " + r.NickName + " " + std::to_string(r.BestScore) + " " +
               r.AchievementDate + "\n";
    }
  }
  if (Main_Stage_Panel* p = main.main_Stage_Panel.get(); p && p->IsOpen()) {
    out += "  panel open: Main_Stage_Panel";
    // Missing stages are printed as stored: a last row holding only stage 4 reads " (4, -1, -1)".
    for (const auto& r : p->stageList)
      out +=
          " (" + std::to_string(r.Stage_A) + ", " + std::to_string(r.Stage_B) + ", " + std::to_string(r.Stage_C) + ")";
    out += "\n";
  }
  if (Main_Character_Panel* p = main.main_Character_Panel.get(); p && p->IsOpen())
    out += "  panel open: Main_Character_Panel, selected " + std::to_string(p->selectedIdx) + "\n";
  return out;
}

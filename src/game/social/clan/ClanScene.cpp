/*
 * Assembles the clan page's object trees in code and ties their buttons to methods of the panel
 * classes. Rows and popups are registered as named factories, while the two panels are built at
 * once under the social page. Registration has to come first, because the members' panel loads its
 * row templates by name while it is being built. BuildClanPanels then links the panels to each
 * other and to the menu, and fills shared seam objects with closures through which other code
 * reaches them.
 */
#include "game/social/clan/ClanScene.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "game/social/Main_Social.h"
#include "game/social/SocialCommon.h"
#include "game/social/SocialWidgets.h"
#include "game/social/Zarq_ChatManager.h"
#include "game/social/clan/ClanPanels.h"

namespace {

using eng::GameObject;

using social::button;
using social::label;
using social::node;
using social::on;

// A warning line, hidden until a reply shows it.
GameObject* warning(const std::string& name, GameObject* parent, const char* key) {
  GameObject* g = node(name, parent, false);
  g->AddComponent<eng::Label>()->setText(social::Text(key));
  return g;
}

// The list starts inactive, so its owner has to activate it before rows can be seen. The viewport
// height is counted in rows: 6 gives a viewport six times kRowHeight tall, whatever number of rows
// the list later holds.
eng::ScrollList* scrollList(const std::string& name, GameObject* parent, int rows) {
  GameObject* g = node(name, parent, false);
  auto* list = g->AddComponent<eng::ScrollList>();
  list->setViewportSize(rows * ClanRules::kRowHeight);
  return list;
}

// Registers a factory for popup class T unless the name is already taken, in which case the
// earlier factory stays. The factory keeps its own copy of fill but only the pointer to name, so
// name must outlive the registration; the string literals passed below do. T is spelled out at
// each call because it cannot be deduced from a lambda. The built object starts inactive, which
// UIPopUp treats as closed.
template <class T>
void popup(const char* name, const std::function<void(GameObject*, T*)>& fill) {
  if (eng::Resources::Exists(name)) return;
  eng::Resources::Register(name, [name, fill](GameObject* parent) {
    GameObject* g = node(name, parent, false);
    auto* p = g->AddComponent<T>();
    fill(g, p);
    return g;
  });
}

// Factory for one member row. Unlike the popups, the row is created without the inactive flag; its
// texts and icon stay unfilled here.
GameObject* memberItem(GameObject* parent) {
  GameObject* g = node("MemberItem", parent);
  auto* c = g->AddComponent<MemberItem>();
  // The whole row opens the member's information.
  g->AddComponent<eng::Button>()->onClick.AddListener(on<MemberItem>(c, &MemberItem::ShowInfo));
  c->Icon = node("Icon", g)->AddComponent<eng::Image>();
  c->Text_Name = label("Text_Name", g);
  c->Text_MvpCount = label("Text_MvpCount", g);
  // The badge starts hidden, and its text is a child of it, so switching this one object shows or
  // hides both.
  c->Icon_Master = node("Icon_Master", g, false);
  label("Text", c->Icon_Master.get(), social::Text("Clan_Text_Master"));
  return g;
}

GameObject* noteItem(GameObject* parent) {
  GameObject* g = node("ItemClanNote", parent);
  auto* c = g->AddComponent<ItemClanNote>();
  c->TextNote = label("TextNote", g);
  return g;
}

// Each name is checked before it is registered, here for the rows and inside popup for the rest,
// so calling this again changes nothing. That matters because both public functions of this file
// call it.
void registerTemplates() {
  if (!eng::Resources::Exists("MemberItem")) eng::Resources::Register("MemberItem", memberItem);
  if (!eng::Resources::Exists("ItemClanNote")) eng::Resources::Register("ItemClanNote", noteItem);
  popup<Main_UserInformation_Clan>("Main_UserInformation_Clan", [](GameObject* g, Main_UserInformation_Clan* p) {
    p->Icon = node("Icon", g)->AddComponent<eng::Image>();
    p->Text_UserName = label("Text_UserName", g);
    p->Text_ClanName = label("Text_ClanName", g);
    p->Text_MvpCount = label("Text_MvpCount", g);
    p->Button_Remove = button("Button_Remove", g, social::Text("Clan_Text_Expel"),
                              on<Main_UserInformation_Clan>(p, &Main_UserInformation_Clan::Click_RemoveFriend));
    // Expelling is not offered by default: the button stays hidden until other code activates it.
    p->Button_Remove->SetActive(false);
    // Bound through the base class, but Hide is virtual, so an override in the popup's own class
    // is the one that runs.
    button("Button_Close", g, social::Text("Social_Text_Close"), on<UIPopUp>(p, &UIPopUp::Hide));
  });
  popup<Main_ClanForcedExpulsion>("Main_ClanForcedExpulsion", [](GameObject* g, Main_ClanForcedExpulsion* p) {
    p->Text_Normal = label("Text_Normal", g);
    button("Button_Yes", g, social::Text("Clan_Text_Yes"),
           on<Main_ClanForcedExpulsion>(p, &Main_ClanForcedExpulsion::Click_Yes));
    button("Button_No", g, social::Text("Clan_Text_No"),
           on<Main_ClanForcedExpulsion>(p, &Main_ClanForcedExpulsion::Click_No));
  });
  popup<Main_ClanLeave_Panel>("Main_ClanLeave_Panel", [](GameObject* g, Main_ClanLeave_Panel* p) {
    label("Text", g, social::Text("Clan_Text_LeaveQuestion"));
    button("Button_Yes", g, social::Text("Clan_Text_Yes"),
           on<Main_ClanLeave_Panel>(p, &Main_ClanLeave_Panel::Click_Yes));
    button("Button_No", g, social::Text("Clan_Text_No"), on<Main_ClanLeave_Panel>(p, &Main_ClanLeave_Panel::Click_No));
  });
  popup<Main_ClanLeave_Master>("Main_ClanLeave_Master", [](GameObject* g, Main_ClanLeave_Master* p) {
    label("Text", g, social::Text("Clan_Text_LeaveMaster"));
    button("Button_Yes", g, social::Text("Clan_Text_Yes"),
           on<Main_ClanLeave_Master>(p, &Main_ClanLeave_Master::Click_Yes));
    button("Button_No", g, social::Text("Clan_Text_No"),
           on<Main_ClanLeave_Master>(p, &Main_ClanLeave_Master::Click_No));
  });
}

// Builds the panel inactive; the showNotJoining link opens it later. The two input fields are kept
// apart because creating and joining each read a clan name of their own.
Main_SocialClanNotJoining_Panel* notJoiningPanel(GameObject* parent) {
  GameObject* g = node("Main_SocialClanNotJoining_Panel", parent, false);
  auto* p = g->AddComponent<Main_SocialClanNotJoining_Panel>();
  // Of the two marks, NoneSelect starts active and Select inactive, so the panel begins in the
  // unselected state. The members' panel starts the same way.
  p->Select = node("Select", g, false);
  p->NoneSelect = node("NoneSelect", g);
  label("Text_CreateTitle", g, social::Text("Clan_Text_CreateTitle"));
  p->InputField_ClanName_Create = node("InputField_ClanName_Create", g)->AddComponent<eng::InputField>();
  p->InputField_ClanName_Create->setPlaceholder(social::Text("Clan_Text_NamePlaceholder"));
  p->Text_Gold = label("Text_Gold", g);
  button("Button_Create", g, social::Text("Clan_Text_Create"),
         on<Main_SocialClanNotJoining_Panel>(p, &Main_SocialClanNotJoining_Panel::CreateClan));
  label("Text_JoinTitle", g, social::Text("Clan_Text_JoinTitle"));
  p->InputField_ClanName_Join = node("InputField_ClanName_Join", g)->AddComponent<eng::InputField>();
  p->InputField_ClanName_Join->setPlaceholder(social::Text("Clan_Text_NamePlaceholder"));
  button("Button_Join", g, social::Text("Clan_Text_Join"),
         on<Main_SocialClanNotJoining_Panel>(p, &Main_SocialClanNotJoining_Panel::JoinClan));
  // Each warning is an object with its text fixed here, so showing one needs no text change, and
  // several can be visible together unless the others are hidden.
  p->Text_DuplicateClanName = warning("Text_DuplicateClanName", g, "Clan_Text_DuplicateClanName");
  p->Text_WarningPhrase = warning("Text_WarningPhrase", g, "Clan_Text_WarningPhrase");
  p->Text_NotClan = warning("Text_NotClan", g, "Clan_Text_NotClan");
  p->Text_NotGold = warning("Text_NotGold", g, "Clan_Text_NotGold");
  p->Text_ClanJoinLimit = warning("Text_ClanJoinLimit", g, "Clan_Text_ClanJoinLimit");
  p->Text_ClanJoinBlacklist = warning("Text_ClanJoinBlacklist", g, "Clan_Text_ClanJoinBlacklist");
  return p;
}

// Needs the MemberItem and ItemClanNote templates to be registered already, since it loads both by
// name.
Main_SocialClanJoining_Panel* joiningPanel(GameObject* parent) {
  GameObject* g = node("Main_SocialClanJoining_Panel", parent, false);
  auto* p = g->AddComponent<Main_SocialClanJoining_Panel>();
  p->Select = node("Select", g, false);
  p->NoneSelect = node("NoneSelect", g);
  p->Text_Title_Name = label("Text_Title_Name", g);
  p->Text_UserCount = label("Text_UserCount", g);
  p->cellViewPrefab = eng::Resources::Load("MemberItem");
  p->ScrollView = scrollList("ScrollView", g, 6);
  p->cellViewPrefab_Note = eng::Resources::Load("ItemClanNote");
  p->ScrollView_Note = scrollList("ScrollView_Note", g, 5);
  // The same object as ScrollView_Note, held as a GameObject instead of a list component.
  // Activating or hiding it through either field affects both.
  p->ChatScrollView = p->ScrollView_Note->gameObject();
  button("Button_Write", g, social::Text("Clan_Text_Write"),
         on<Main_SocialClanJoining_Panel>(p, &Main_SocialClanJoining_Panel::Click_Write));
  button("Button_Leave", g, social::Text("Clan_Text_Leave"),
         on<Main_SocialClanJoining_Panel>(p, &Main_SocialClanJoining_Panel::Leave));
  return p;
}

}  // namespace

// Lets the templates be registered without building the panels.
void RegisterClanTemplates() { registerTemplates(); }

// Builds both panels under the social page's object and publishes them. The order is templates,
// panels, cross links, then seams, so that no closure is installed before the panel it captures is
// complete.
void BuildClanPanels(Main& main, Main_Social& social) {
  registerTemplates();
  GameObject* page = social.gameObject();
  Main_SocialClanNotJoining_Panel* none = notJoiningPanel(page);
  Main_SocialClanJoining_Panel* members = joiningPanel(page);
  // Each panel knows the other, which lets either one hand over when the player enters or leaves a
  // clan.
  none->joiningPanel = members;
  members->notJoiningPanel = none;
  main.main_SocialClanNotJoining_Panel = none;
  main.main_SocialClanJoining_Panel = members;

  // The closures below capture these Refs by value, because they outlive this function. Each one
  // tests its Ref first, so a call made when the Ref is empty does nothing.
  eng::Ref<Main_SocialClanNotJoining_Panel> n(none);
  eng::Ref<Main_SocialClanJoining_Panel> m(members);
  ClanPanels& panels = Seam<ClanPanels>();
  panels.showJoining = [m] {
    if (m) m->Show();
  };
  // A panel that is not shown has nothing to commit.
  panels.hideJoining = [m] {
    if (m && m->IsOpen()) m->Hide();
  };
  panels.showNotJoining = [n] {
    if (n) n->Show();
  };
  panels.hideNotJoining = [n] {
    if (n && n->IsOpen()) n->Hide();
  };
  ClanChatLinks& chat = Seam<ClanChatLinks>();
  // The text is handed on exactly as received; nothing is decoded at this point.
  chat.pushChatMessage = [m](const std::string& text64) {
    if (m) m->PushChatMessage(text64);
  };
  chat.addClanChat = [m](const std::string& sender, const std::string& line) {
    if (m) m->AddClanChat(sender, line);
  };
  MatchLinks& match = Seam<MatchLinks>();
  // This link is extended, not replaced: the earlier handler is copied out before the assignment
  // and runs after the member list is dropped. Reading it inside the closure instead would make
  // the closure call itself without end. The handler may be empty, hence the test. A second build
  // would therefore chain both clears, while the other links would simply point to the newer
  // panels.
  auto previousClear = match.clearSocialBuffers;
  match.clearSocialBuffers = [m, previousClear] {
    if (m) m->BufferClear();
    if (previousClear) previousClear();
  };
}

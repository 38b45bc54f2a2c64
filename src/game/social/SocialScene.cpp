/*
 * Builds the social screens in code, as trees of nodes with components, and wires their buttons to
 * those components. Cells and popups are registered as named builders, while the social page, its
 * friends panel and the chat client are created directly by BuildSocial. The order there matters:
 * the templates are registered first because the friends tabs load their cells by name, and the
 * links come last but for the clan panels because they hold the finished chat client and panel.
 * Buttons and links hold eng::Ref handles and test them at each call, so they do nothing once
 * their target is gone.
 */
#include "game/social/SocialScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameStart.h"
#include "game/backend/AccountLinks.h"
#include "game/battle/world/FriendHistoryManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/SocialLinks.h"
#include "game/social/ChatMessageUI.h"
#include "game/social/Main_Friend_Panel.h"
#include "game/social/Main_Social.h"
#include "game/social/SocialCommon.h"
#include "game/social/SocialWidgets.h"
#include "game/social/Zarq_ChatManager.h"
#include "game/social/clan/ClanScene.h"

namespace {

using eng::GameObject;

using social::button;
using social::label;
using social::node;
using social::on;

// The parts every friend cell has.
template <class Cell>
Cell* cellBase(GameObject* g) {
  // A row has two faces. The player's details and the shared buttons go on Item_1, while Item_0 is
  // left empty for the caller, which either fills it, as friendItem does, or switches it off.
  auto* c = g->AddComponent<Cell>();
  GameObject* item0 = node("Item_0", g);
  GameObject* item1 = node("Item_1", g);
  c->Item_0 = item0;
  c->Item_1 = item1;
  c->Icon = node("Icon", item1)->AddComponent<eng::Image>();
  c->Text_UserName = label("Text_UserName", item1);
  c->Text_ClanName = label("Text_ClanName", item1);
  c->Text_MvpCount = label("Text_MvpCount", item1);
  // Both markers start hidden, so a new cell claims neither state until one of them is switched
  // on.
  c->MultplayerOn = node("MultplayerOn", item1, false);
  c->MultplayerOff = node("MultplayerOff", item1, false);
  // The type is given to on() explicitly because it could not be deduced: c is a Cell pointer and
  // the handler is named through FriendCellBase, which would yield two different types for T.
  button("Button_Message", item1, social::Text("Social_Text_Message"),
         on<FriendCellBase>(c, &FriendCellBase::Click_SendMessage));
  button("Button_Info", item1, social::Text("Social_Text_Info"), on<FriendCellBase>(c, &FriendCellBase::Click_Info));
  return c;
}

// The one cell here that uses both faces: Item_0 carries the friend count and the add button,
// Item_1 a friend with a state text and the join buttons.
GameObject* friendItem(GameObject* parent) {
  GameObject* g = node("FriendItem", parent);
  auto* c = cellBase<FriendItem>(g);
  c->FriendCount = label("Text_FriendCount", c->Item_0.get());
  button("Button_Add", c->Item_0.get(), social::Text("Social_Text_AddFriend"),
         on<FriendItem>(c, &FriendItem::Click_AddFriend));
  c->Text_UserState = label("Text_UserState", c->Item_1.get());
  // Both join buttons are built visible and kept in fields, because the cell and the
  // lastJoinRoomItem link need to reach them after the build.
  c->Button_JoinOn = button("Button_JoinOn", c->Item_1.get(), social::Text("Social_Text_Join"),
                            on<FriendItem>(c, &FriendItem::Click_GameJoin));
  c->Button_JoinOff = button("Button_JoinOff", c->Item_1.get(), social::Text("Social_Text_NoRoom"),
                             on<FriendCellBase>(c, &FriendCellBase::Click_NoRoom));
  return g;
}

GameObject* requestItem(GameObject* parent) {
  GameObject* g = node("Item_FriendRequest", parent);
  auto* c = cellBase<Item_FriendRequest>(g);
  // A request row has no use for the count face, so only Item_1 stays visible.
  c->Item_0->SetActive(false);
  button("Button_Accept", c->Item_1.get(), social::Text("Social_Text_Accept"),
         on<Item_FriendRequest>(c, &Item_FriendRequest::Click_Accept));
  button("Button_Decline", c->Item_1.get(), social::Text("Social_Text_Decline"),
         on<Item_FriendRequest>(c, &Item_FriendRequest::Click_Decline));
  return g;
}

GameObject* historyItem(GameObject* parent) {
  GameObject* g = node("Item_FriendHistory", parent);
  auto* c = cellBase<Item_FriendHistory>(g);
  c->Item_0->SetActive(false);
  button("Button_Add", c->Item_1.get(), social::Text("Social_Text_AddFriend"),
         on<Item_FriendHistory>(c, &Item_FriendHistory::Click_AddFriend));
  return g;
}

// The ScrollView object starts inactive, so a list stays unseen until its owner switches it on.
// Its viewport is six rows high, measured in FriendRules::kRowHeight.
eng::ScrollList* scrollList(GameObject* parent) {
  GameObject* g = node("ScrollView", parent, false);
  auto* list = g->AddComponent<eng::ScrollList>();
  list->setViewportSize(6 * FriendRules::kRowHeight);
  return list;
}

// Registers a builder that makes an inactive root, attaches T and lets fill add the contents, so a
// popup is complete before it is first shown. T must be named at the call, since it cannot be
// deduced from a lambda. The builder keeps its own copy of fill but only the pointer of name, so
// name has to be a string literal or otherwise outlive the registration.
template <class T>
void popup(const char* name, const std::function<void(GameObject*, T*)>& fill) {
  // A name already registered is left as it is, which makes repeated registration harmless.
  if (eng::Resources::Exists(name)) return;
  eng::Resources::Register(name, [name, fill](GameObject* parent) {
    GameObject* g = node(name, parent, false);
    auto* p = g->AddComponent<T>();
    fill(g, p);
    return g;
  });
}

// The tabs' and popups' templates.
void registerTemplates() {
  // These names are also the keys that friendPanel and the match history popup pass to
  // Resources::Load, so a rename has to be made in both places.
  if (!eng::Resources::Exists("FriendItem")) eng::Resources::Register("FriendItem", friendItem);
  if (!eng::Resources::Exists("Item_FriendRequest")) eng::Resources::Register("Item_FriendRequest", requestItem);
  if (!eng::Resources::Exists("Item_FriendHistory")) eng::Resources::Register("Item_FriendHistory", historyItem);

  // The texts inside these builders are looked up when a builder runs, not when it is registered,
  // so they follow the language in use at that moment.
  popup<Main_FriendNickName>("Main_FriendNickName", [](GameObject* g, Main_FriendNickName* p) {
    label("Text", g, social::Text("Social_Text_AddByNickname"));
    p->InputField_SetNickName = node("InputField_SetNickName", g)->AddComponent<eng::InputField>();
    // Built by hand instead of with label(), which makes only active nodes and returns the Label,
    // while this field holds the GameObject and has to start hidden.
    p->Text_NoneNickname = node("Text_NoneNickname", g, false);
    p->Text_NoneNickname->AddComponent<eng::Label>()->setText(social::Text("Social_Text_NoneNickname"));
    button("Button_OK", g, social::Text("Social_Text_SendRequest"),
           on<Main_FriendNickName>(p, &Main_FriendNickName::Click_OK));
    button("Button_Close", g, social::Text("Social_Text_Close"),
           on<Main_FriendNickName>(p, &Main_FriendNickName::Hide));
  });
  popup<Main_UserInformation>("Main_UserInformation", [](GameObject* g, Main_UserInformation* p) {
    p->Icon = node("Icon", g)->AddComponent<eng::Image>();
    p->Text_UserName = label("Text_UserName", g);
    p->Text_ClanName = label("Text_ClanName", g);
    p->Text_MvpCount = label("Text_MvpCount", g);
    button("Button_RemoveFriend", g, social::Text("Social_Text_RemoveFriend"),
           on<Main_UserInformation>(p, &Main_UserInformation::Click_RemoveFriend));
    // Hide is bound through UIPopUp, so here too the type has to be spelled out for on().
    button("Button_Close", g, social::Text("Social_Text_Close"), on<UIPopUp>(p, &UIPopUp::Hide));
  });
  popup<Main_FriendFail>("Main_FriendFail", [](GameObject* g, Main_FriendFail* p) {
    label("Text", g, social::Text("Social_Text_FriendFail"));
    button("Button_OK", g, social::Text("Social_Text_OK"), on<UIPopUp>(p, &UIPopUp::Hide));
  });
  popup<Main_InGameFriendHistory>("Main_InGameFriendHistory", [](GameObject* g, Main_InGameFriendHistory* p) {
    label("Text", g, social::Text("Social_Text_MatchPlayers"));
    p->cellViewPrefab = eng::Resources::Load("Item_FriendHistory");
    p->ScrollView = scrollList(g);
    button("Button_Close", g, social::Text("Social_Text_Close"),
           on<Main_InGameFriendHistory>(p, &Main_InGameFriendHistory::Hide));
  });
}

// One tab of the friends page: its object, its scroll list and its cell template.
template <class Tab>
Tab* tab(const char* name, GameObject* parent, const char* cell, Main_Friend_Panel* panel, Item_TapButtons* bar) {
  // The tab object is active but its scroll list is not. The bar and the panel are shared by the
  // three tabs. The cell's template must already be registered when this runs.
  GameObject* g = node(name, parent);
  auto* t = g->AddComponent<Tab>();
  t->cellViewPrefab = eng::Resources::Load(cell);
  t->ScrollView = scrollList(g);
  t->item_TapButtons = bar;
  t->panel = panel;
  return t;
}

// The page starts hidden. The bar is built before the tabs because each tab is handed a pointer to
// it.
Main_Friend_Panel* friendPanel(GameObject* parent) {
  GameObject* g = node("Main_Friend_Panel", parent, false);
  auto* panel = g->AddComponent<Main_Friend_Panel>();
  GameObject* barObj = node("Item_TapButtons", g);
  auto* bar = barObj->AddComponent<Item_TapButtons>();
  bar->rectTransform = barObj->GetComponent<eng::RectTransform>();
  bar->Top_Y = 120;
  bar->Bottom_Y = 0;
  // One row of the table describes one bar button. The last two entries are pointers to members of
  // the panel, telling the loop which fields receive that button's lit and unlit marks.
  struct TabButton {
    const char* name;
    std::string text;
    void (Main_Friend_Panel::*click)();
    eng::Ref<GameObject> Main_Friend_Panel::*on;
    eng::Ref<GameObject> Main_Friend_Panel::*off;
  };
  const TabButton buttons[] = {
      {"Button_FriendList", social::Text("Social_Text_Friends"), &Main_Friend_Panel::Click_FriendList,
       &Main_Friend_Panel::Tap_On_FriendList, &Main_Friend_Panel::Tap_Off_FriendList},
      {"Button_FriendRequest", social::Text("Social_Text_Requests"), &Main_Friend_Panel::Click_FriendRequest,
       &Main_Friend_Panel::Tap_On_FriendRequest, &Main_Friend_Panel::Tap_Off_FriendRequest},
      {"Button_FriendHistory", social::Text("Social_Text_RecentPlayers"), &Main_Friend_Panel::Click_FriendHistory,
       &Main_Friend_Panel::Tap_On_FriendHistory, &Main_Friend_Panel::Tap_Off_FriendHistory},
  };
  for (const TabButton& b : buttons) {
    GameObject* bo = button(b.name, barObj, b.text, on<Main_Friend_Panel>(panel, b.click));
    // For the friend list row this writes panel->Tap_On_FriendList. The three buttons start alike,
    // lit mark shown and unlit mark hidden; no current tab is chosen here.
    panel->*b.on = node("Tap_On", bo);
    panel->*b.off = node("Tap_Off", bo, false);
  }
  GameObject* guide = node("SmallGuide", g);
  auto* hint = guide->AddComponent<SmallGuide>();
  label("Text", guide, social::Text("Social_Text_Guide"));
  button("Button_Close", guide, social::Text("Social_Text_Close"), on<SmallGuide>(hint, &SmallGuide::Click_Button));
  panel->Text_UserCount = label("Text_UserCount", g);
  panel->main_Friend_Panel_ScrollViewFriendList = tab<Main_Friend_Panel_ScrollViewFriendList>(
      "Main_Friend_Panel_ScrollViewFriendList", g, "FriendItem", panel, bar);
  panel->main_Friend_Panel_ScrollViewFriendRequest = tab<Main_Friend_Panel_ScrollViewFriendRequest>(
      "Main_Friend_Panel_ScrollViewFriendRequest", g, "Item_FriendRequest", panel, bar);
  panel->main_Friend_Panel_ScrollViewFriendHistory = tab<Main_Friend_Panel_ScrollViewFriendHistory>(
      "Main_Friend_Panel_ScrollViewFriendHistory", g, "Item_FriendHistory", panel, bar);
  return panel;
}

// The links through which the rest of the game reaches the chat client and the friends page.
void installLinks(Zarq_ChatManager* chatManager, Main_Friend_Panel* panel) {
  // The closures capture these references instead of the raw pointers, because the links can
  // outlive the menu scene they point into.
  eng::Ref<Zarq_ChatManager> chat(chatManager);
  eng::Ref<Main_Friend_Panel> friends(panel);
  SocialLinks& s = Seam<SocialLinks>();
  s.connect = [chat] {
    if (chat) chat->Connect();
  };
  s.checkConnect = [chat] {
    if (chat) chat->CheckConnect();
  };
  s.disConnect = [chat] {
    if (chat) chat->DisConnect();
  };
  Seam<MenuLinks>().reConnectChat = [chat] {
    if (chat) chat->ReConnect();
  };
  s.lastJoinRoomItem = [friends]() -> std::optional<FriendJoinRow> {
    // No value means that the page is gone or that no row is recorded as the last one joined from.
    if (!friends || !friends->LastJoinRoomItem) return std::nullopt;
    FriendItem& row = *friends->LastJoinRoomItem;
    return FriendJoinRow{row.UserName(), row.Button_JoinOff.get(), row.Button_JoinOn.get()};
  };
  MatchLinks& m = Seam<MatchLinks>();
  m.chatCanChat = [chat] { return chat && chat->CanChat(); };
  m.sendPrivateMessage = [chat](const std::string& nick, int type, const std::string& message) {
    if (chat) chat->SendPrivateMessage(nick, static_cast<ChatTypes::PrivateMessageType>(type), message);
  };
  // This copies the function, so s.connect has to be assigned before this line.
  m.connectChat = s.connect;
  // This link is shared with other code, so the handler found here is kept and run first; plain
  // assignment would silently drop its clearing.
  auto previousClear = m.clearSocialBuffers;
  m.clearSocialBuffers = [friends, previousClear] {
    if (previousClear) previousClear();
    if (friends) friends->BufferClear();
  };
  // Hands out the battle's own vector, not a copy, so the pointer must not be kept beyond the
  // battle. It is looked up at each call and is null while no battle exists.
  Seam<FriendHistoryLinks>().players = []() -> std::vector<Tovix::RES_Friend_RequestData>* {
    GamePlay* g = GamePlay::Instance();
    return g && g->friendHistoryManager ? &g->friendHistoryManager->friendRequestData : nullptr;
  };
  Seam<AccountLinks>().friendBufferClear = [friends] {
    if (friends) friends->BufferClear();
  };
}

}  // namespace

// BuildSocial registers the friends' part itself, so for that part an earlier call here is
// optional.
void RegisterSocialTemplates() {
  registerTemplates();
  RegisterClanTemplates();
}

// The toast belongs to GameStart and not to Main; the chat client finds it through
// root.chatMessageUI and skips the display when that is unset.
void BuildChatToast(GameStart& root, GameObject* canvas) {
  GameObject* g = node("ChatMessageUI", canvas);
  auto* toast = g->AddComponent<ChatMessageUI>();
  toast->Text_Name = label("Text_Name", g);
  toast->Text_Normal = label("Text_Normal", g);
  root.chatMessageUI = toast;
}

// Expects main_Bottom_Panel to be set already if the page is to be joined to the bar; without a
// bar the page is still built.
void BuildSocial(Main& main, GameObject* canvas) {
  registerTemplates();
  auto* chat = node("Zarq_ChatManager", main.gameObject())->AddComponent<Zarq_ChatManager>();
  main.zarq_ChatManager = chat;

  // The social tab takes the place of the bar's plain page.
  Main_Bottom_Panel* bar = main.main_Bottom_Panel.get();
  // The old page is destroyed before the field is overwritten, since afterwards nothing here could
  // reach it.
  if (bar && bar->main_Social) GameObject::Destroy(bar->main_Social->gameObject());
  GameObject* page = node("Main_Social", canvas, false);
  auto* social = page->AddComponent<Main_Social>();
  if (bar) bar->main_Social = social;
  GameObject* friendTab = button("Button_Friend", page, social::Text("Social_Text_Friends"),
                                 on<Main_Social>(social, &Main_Social::Click_Firend));
  // The marks match the initial CurrentTabType, Friend: the friend tab starts lit and the clan tab
  // unlit.
  social->Friend_ON = node("Friend_ON", friendTab);
  social->Friend_OFF = node("Friend_OFF", friendTab, false);
  GameObject* clanTab =
      button("Button_Clan", page, social::Text("Social_Text_Clan"), on<Main_Social>(social, &Main_Social::Click_Clan));
  social->Clan_ON = node("Clan_ON", clanTab, false);
  social->Clan_OFF = node("Clan_OFF", clanTab);
  if (bar) {
    // If the bar has no such button, Select and NoneSelect stay empty. Otherwise the tab starts as
    // not selected, in step with the hidden page.
    if (eng::Transform* t = bar->transform().Find("BottomButton_3")) {
      social->Select = node("Select", t->gameObject(), false);
      social->NoneSelect = node("NoneSelect", t->gameObject());
    }
  }
  Main_Friend_Panel* panel = friendPanel(page);
  social->main_Friend_Panel = panel;
  // Lets incoming invites and statuses refresh the friend list.
  chat->friendList = panel->main_Friend_Panel_ScrollViewFriendList;
  installLinks(chat, panel);
  BuildClanPanels(main, *social);
}

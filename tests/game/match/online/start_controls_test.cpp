// The menu's start controls: the mode display, the online/offline switch, the battle-mode popup,
// quick join, create room with the friend invites, the plain start buttons, the room-full popup,
// and a control staying disabled while its start runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/json/Record.h"
#include "engine/ui/Widgets.h"
#include "game/match/GameStartManager.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/StartControls.h"

namespace {
using RoomType = RoomTypes::RoomType;
using MapType = RoomTypes::MapType;
using Mode = LocalDataManager::LastGameMode;
using Find = Zarq_NetworkManager::FindType;

// Runs each start control against a fake context that writes the calls it receives into one
// ordered list of strings. The fixture builds a small menu scene, starts it, shows the stored mode
// and then empties that list, so a test sees just what its own clicks caused. Clicks set off
// routines that wait on frames, so a test clicks, runs a counted number of frames and then checks
// the events, the network fields and the stored mode. The empty component below gives the fake map
// load an object to run its routine on.
class Holder : public eng::Component {};

// Stands in for a map load that takes three frames. The kind is taken by value because the routine
// outlives the call that starts it, and a reference to the caller's temporary string would dangle
// after the first wait.
eng::Routine mapWait(std::vector<std::string>* events, std::string kind) {
  co_await eng::WaitFrames{3};
  events->push_back("map loaded " + kind);
}

// The recording context. Tests set its plain fields as input and read events, messages and the
// changed fields as output. The net and holder pointers stay null until the scene is built, and
// both CallGameStart and StartMapLoad need them.
struct Ctx : StartControlContext {
  Zarq_NetworkManager* net = nullptr;
  Holder* holder = nullptr;
  Mode stored = Mode::FFA_Type_1;
  bool online = true;
  bool chat = false;
  std::optional<std::string> friends;
  std::optional<std::string> invites;
  std::optional<FriendJoinRow> row;
  std::vector<std::string> events;
  std::vector<std::string> messages;

  // Two-way choice: any kind other than FFA reads as 10vs10.
  static const char* kind(MapLoadPosition::MapType k) { return k == MapLoadPosition::MapType::FFA ? "FFA" : "10vs10"; }
  Zarq_NetworkManager* Network() override { return net; }
  GameStartManager* Starter() override { return nullptr; }
  MapLoadPosition* MapLoader() override { return nullptr; }
  // Writes down the network fields as they are at the moment of the call, so a control that sets
  // the room type, map or find type too late shows up as a wrong string. Team10v10 on its second
  // map with a quick join gives "start Team10v10 map 2 find 1 online".
  void CallGameStart() override {
    events.push_back(std::string("start ") + Zarq_NetworkManager::RoomTypeName(net->JoinRoomType) + " map " +
                     std::to_string(static_cast<int>(net->CurrentMapType)) + " find " +
                     std::to_string(static_cast<int>(net->CurrentFindType)) + (online ? " online" : " offline"));
  }
  std::optional<bool> StartOnline() override { return online; }
  void SetStartOnline(bool on) override { online = on; }
  // Logged as "show map", while StartMapLoad logs "wait map", so a test can tell a map that is
  // merely displayed from one that a start waits for.
  void MapLoad(MapLoadPosition::MapType k) override { events.push_back(std::string("show map ") + kind(k)); }
  eng::RoutineHandle StartMapLoad(MapLoadPosition::MapType k) override {
    events.push_back(std::string("wait map ") + kind(k));
    return eng::StartRoutine(holder, mapWait(&events, kind(k)));
  }
  void SetMapType_Team10vs10(MapType m) override {
    events.push_back("10vs10 map " + std::to_string(static_cast<int>(m)));
  }
  void HidePopup(UIPopUpManager::PopUpType t) override {
    events.push_back("hide popup " + std::to_string(static_cast<int>(t)));
  }
  Mode LastMode() override { return stored; }
  void SetLastMode(Mode m) override { stored = m; }
  void CopyPlayLevel() override { events.push_back("play level"); }
  void PlayClick() override {}
  void LogButton(const std::string& item) override { events.push_back("log " + item); }
  void SetLoadingView(bool on) override { events.push_back(on ? "overlay on" : "overlay off"); }
  UIPopUp* ShowPopup(UIPopUpManager::PopUpType t) override {
    events.push_back("popup " + std::to_string(static_cast<int>(t)));
    // No popup object exists here, so a control that asks for one gets null.
    return nullptr;
  }
  bool ChatCanChat() override { return chat; }
  void SendPrivateMessage(const std::string& nick, int type, const std::string& msg) override {
    // One string per message, as nick|type|text. The invite test cuts at the first and the last
    // bar, so neither the nick nor the text may contain one.
    messages.push_back(nick + "|" + std::to_string(type) + "|" + msg);
  }
  std::optional<std::string> FriendData() override { return friends; }
  std::optional<std::string> FriendCreateRoomInfo() override { return invites; }
  void SetFriendCreateRoomInfo(const std::string& json) override { invites = json; }
  std::string NickName() override { return "Me"; }
  std::string UtcNowText() override { return "2026-03-01T12:00:00Z"; }
  std::optional<FriendJoinRow> LastJoinRoomItem() override { return row; }
  void Report(const std::string& m) override { events.push_back("report " + m); }

  // Counts events that begin with the prefix; rfind with position 0 tests the very start of the
  // string and nothing further in. "start" therefore counts starts of every mode, and an empty
  // prefix would count all events.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
    return n;
  }
  // Also a prefix match, so a shortened text would pass too. Spell out the whole event where its
  // ending matters, such as online or offline.
  bool has(const std::string& e) const { return count(e) > 0; }
};

class StartControlsTest : public ::testing::Test {
 protected:
  eng::Engine engine;
  Ctx ctx;
  GameModeUI* mode = nullptr;
  Button_Start* quick = nullptr;
  Button_Start_CreateRoom* create = nullptr;
  Main_BattleMode* battleMode = nullptr;

  void SetUp() override {
    // Comes before the scene loads, so a component that asks for the context while it starts
    // already finds this one.
    InstallSeam<StartControlContext>(&ctx);
    engine.RegisterScene("Controls", [this](eng::Scene&) {
      eng::GameObject* root = eng::GameObject::Create("Menu");
      ctx.holder = root->AddComponent<Holder>();
      ctx.net = eng::GameObject::Create("Zarq_NetworkManager", root)->AddComponent<Zarq_NetworkManager>();
      eng::GameObject* m = eng::GameObject::Create("GameModeUI", root);
      mode = m->AddComponent<GameModeUI>();
      mode->FreeForAll = eng::GameObject::Create("FreeForAll", m);
      mode->TeamBattle = eng::GameObject::Create("TeamBattle", m);
      eng::GameObject* q = eng::GameObject::Create("Button_Start", root);
      quick = q->AddComponent<Button_Start>();
      quick->button = q->AddComponent<eng::Button>();
      eng::GameObject* c = eng::GameObject::Create("Button_Start_CreateRoom", root);
      create = c->AddComponent<Button_Start_CreateRoom>();
      create->button = c->AddComponent<eng::Button>();
      eng::GameObject* b = eng::GameObject::Create("Main_BattleMode", root);
      battleMode = b->AddComponent<Main_BattleMode>();
      // One button is enough to see the popup disable and enable its list.
      battleMode->buttons.emplace_back(eng::GameObject::Create("Button_Join_FFA", b)->AddComponent<eng::Button>());
    });
    // Runs the builder above, which fills the fixture's pointers; they are null before this.
    engine.LoadSceneNow("Controls");
    // As in the menu: the components start, then the menu's start-up shows the stored mode.
    frames(1);
    mode->SetMode();
    // Drops what the start-up logged. Without this the exact event lists and the counts in the
    // tests would include it.
    ctx.events.clear();
  }
  // The seam holds a plain pointer to a member of this fixture, which would dangle once the test
  // object is gone.
  void TearDown() override { InstallSeam<StartControlContext>(nullptr); }
  // Sixty frames make one second of engine time, so 6 frames are 0.1 s and 95 are about 1.58 s.
  void frames(int n) { engine.RunFrames(n, 1.0 / 60); }
};

}  // namespace

TEST_F(StartControlsTest, TheModeDisplayFollowsTheStoredModeAndTheArrowsSwitchIt) {
  // First run: no stored mode reads as free-for-all.
  EXPECT_EQ(ctx.net->JoinRoomType, RoomType::FFA);
  EXPECT_EQ(ctx.net->CurrentMapType, MapType::FFAMap1);
  EXPECT_TRUE(mode->FreeForAll->activeSelf());
  EXPECT_FALSE(mode->TeamBattle->activeSelf());
  // A display whose start comes after the menu's SetMode keeps the stored mode.
  auto* late = eng::GameObject::Create("LateModeUI")->AddComponent<GameModeUI>();
  late->SetMode();
  // This frame runs the late component's own start, after SetMode has already been called on it.
  frames(1);
  EXPECT_EQ(ctx.net->JoinRoomType, RoomType::FFA);
  // The list was emptied in SetUp, so this event comes from the late display.
  EXPECT_TRUE(ctx.has("show map FFA"));
  // A stored second 10 vs 10 map shows 10 vs 10 on map 1; the quick join then picks map 2.
  ctx.stored = Mode::TeamBattle10vs10_Type_2;
  mode->SetMode();
  EXPECT_EQ(ctx.net->JoinRoomType, RoomType::Team10v10);
  EXPECT_EQ(ctx.net->CurrentMapType, MapType::Team10v10Map1);
  EXPECT_TRUE(mode->TeamBattle->activeSelf());
  EXPECT_FALSE(mode->FreeForAll->activeSelf());
  // The arrows switch the shown mode and store it.
  mode->Click_RightButton();
  EXPECT_EQ(ctx.net->JoinRoomType, RoomType::FFA);
  EXPECT_EQ(ctx.stored, Mode::FFA_Type_1);
  mode->Click_LefeButton();
  EXPECT_EQ(ctx.net->JoinRoomType, RoomType::Team10v10);
  // The arrows store the first 10 vs 10 map, so going round and back turns the stored Type_2 into
  // Type_1.
  EXPECT_EQ(ctx.stored, Mode::TeamBattle10vs10_Type_1);
}

TEST_F(StartControlsTest, TheSwitchTogglesTheStartTypeAndItsLooks) {
  eng::GameObject* obj = eng::GameObject::Create("Switch");
  auto* sw = obj->AddComponent<Button_OnOffLineMode>();
  for (auto* slot : {&sw->Online, &sw->Offline, &sw->MultplayerOn, &sw->MultplayerOff})
    *slot = eng::GameObject::Create("Look", obj);
  // Takes the looks from the context, where online is true at the start.
  sw->SetButton();
  EXPECT_TRUE(sw->Online->activeSelf());
  EXPECT_TRUE(sw->MultplayerOn->activeSelf());
  EXPECT_FALSE(sw->Offline->activeSelf());
  sw->ClickButton();
  EXPECT_FALSE(ctx.online);
  EXPECT_TRUE(sw->Offline->activeSelf());
  EXPECT_TRUE(sw->MultplayerOff->activeSelf());
  EXPECT_FALSE(sw->Online->activeSelf());
  sw->ClickButton();
  EXPECT_TRUE(ctx.online);
  EXPECT_TRUE(sw->Online->activeSelf());
  EXPECT_FALSE(sw->MultplayerOff->activeSelf());
}

TEST_F(StartControlsTest, QuickJoinWaitsForTheMapOfTheStoredModeAndIsDisabledMeanwhile) {
  ctx.stored = Mode::TeamBattle10vs10_Type_2;
  // Deliberately the other find type, so the "find 1" expected below proves that quick join sets
  // it itself.
  ctx.net->CurrentFindType = Find::Create;
  quick->Click_Button();
  // True without a frame having run: the click goes on at once as far as its first wait.
  EXPECT_TRUE(quick->Running());
  EXPECT_FALSE(quick->button->interactable());
  quick->Click_Button();  // a second click during the map load is ignored
  // One frame is less than the three of the map wait, so nothing may have started yet.
  frames(1);
  EXPECT_EQ(ctx.count("start"), 0);
  frames(5);
  // Comparing the whole list fixes the order, with the map chosen and the play level copied before
  // the start. A second click that got through would add another log and wait entry.
  EXPECT_EQ(ctx.events, (std::vector<std::string>{"log GameStart_Online_FreeForAll", "wait map 10vs10",
                                                  "map loaded 10vs10", "10vs10 map 2", "play level",
                                                  "start Team10v10 map 2 find 1 online", "hide popup 4"}));
  EXPECT_FALSE(quick->Running());
  EXPECT_TRUE(quick->button->interactable());
  // Free-for-all keeps the map the display chose.
  ctx.events.clear();
  ctx.stored = Mode::FFA_Type_1;
  // Set by hand because the first run left the 10 vs 10 map in the network manager, and a
  // free-for-all quick join does not choose a map.
  ctx.net->CurrentMapType = MapType::FFAMap1;
  quick->Click_Button();
  frames(6);
  EXPECT_TRUE(ctx.has("start FFA map 0 find 1 online"));
}

TEST_F(StartControlsTest, TheBattleModePopupStoresItsChoiceForTheNextQuickJoin) {
  battleMode->gameObject()->SetActive(true);
  battleMode->Click_Join_TB10vs10_Type_2();
  EXPECT_FALSE(battleMode->buttons[0]->interactable());
  // A different choice on purpose: had it got through, the stored mode would be free-for-all and
  // there would be two starts.
  battleMode->Click_Create_FFA_();  // ignored while the first start runs
  frames(6);
  EXPECT_EQ(ctx.stored, Mode::TeamBattle10vs10_Type_2);
  EXPECT_EQ(ctx.count("start"), 1);
  EXPECT_TRUE(ctx.has("start Team10v10 map 2 find 1 online"));
  EXPECT_TRUE(ctx.has("overlay on"));
  EXPECT_FALSE(battleMode->gameObject()->activeSelf());  // hidden at the end
  EXPECT_TRUE(battleMode->buttons[0]->interactable());
  // Create: the mode and a room name made from it.
  ctx.events.clear();
  // The first run hid the popup when it ended, so it has to be shown again.
  battleMode->gameObject()->SetActive(true);
  battleMode->Click_Create_TB10vs10_Type_1();
  frames(6);
  EXPECT_EQ(ctx.stored, Mode::TeamBattle10vs10_Type_1);
  EXPECT_TRUE(ctx.has("start Team10v10 map 1 find 0 online"));
  // Only the beginning is compared, here the mode name and map 1; the rest of the name is left
  // open.
  EXPECT_EQ(ctx.net->CreateRoomName.rfind("Team10v10_1_0_", 0), 0u) << ctx.net->CreateRoomName;
  // The next quick join plays what the popup stored.
  ctx.events.clear();
  quick->Click_Button();
  frames(6);
  EXPECT_TRUE(ctx.has("start Team10v10 map 1 find 1 online"));
}

TEST_F(StartControlsTest, CreateRoomInvitesEveryFriendAndStartsAfterTheWait) {
  ctx.chat = true;
  // Two of the entries lack InventoryJSON, and all three friends must still get an invite.
  ctx.friends = R"([{"UserID":"1","NickName":"Ann","InventoryJSON":""},{"UserID":"2","NickName":"Ben"},
                    {"UserID":"3","NickName":"Cyd"}])";
  create->Click_Button();
  frames(6);  // the map wait
  EXPECT_EQ(ctx.messages.size(), 3u);
  // The messages are already out while the start is still held back.
  EXPECT_EQ(ctx.count("start"), 0);  // 1.5 s for the invites
  EXPECT_FALSE(create->button->interactable());
  // 95 frames are about 1.58 s, just past the 1.5 s wait, which is 90 frames.
  frames(95);
  EXPECT_EQ(ctx.count("start"), 1);
  EXPECT_TRUE(ctx.has("start FFA map 0 find 0 online"));
  EXPECT_TRUE(create->button->interactable());
  const std::string room = ctx.net->CreateRoomName;
  ASSERT_EQ(room.rfind("FFA_0_0_", 0), 0u);
  const std::vector<std::string> names = {"Ann", "Ben", "Cyd"};
  for (size_t i = 0; i < 3; ++i) {
    const std::string& m = ctx.messages[i];
    EXPECT_EQ(m.substr(0, m.find('|')), names[i]);
    // Reading the text back checks the values; the exact comparison at the end of the loop also
    // catches a changed key order or a room type written as a number.
    auto invite = eng::json::read<ChatData_CreateRoom>(m.substr(m.rfind('|') + 1));
    EXPECT_EQ(invite.gameRoomName, room);
    EXPECT_EQ(invite.nickName, "Me");
    EXPECT_EQ(invite.sendTimeUTC, "2026-03-01T12:00:00Z");
    EXPECT_EQ(m.substr(m.find('|') + 1, 1), "3");  // JoinRoom
    // The wire form: the room type by its name, members in declared order.
    EXPECT_EQ(m.substr(m.rfind('|') + 1), "{\"roomType\":\"FFA\",\"gameRoomName\":\"" + room +
                                              "\",\"nickName\":\"Me\",\"sendTimeUTC\":\"2026-03-01T12:00:00Z\"}");
  }
}

TEST_F(StartControlsTest, CreateRoomWithoutFriendsOrWithoutChat) {
  // An empty friend list: no messages, the wait still comes.
  ctx.chat = true;
  ctx.friends = "[]";
  create->Click_Button();
  // One second, short of the 1.5 s; the next 60 frames bring it to two seconds and past the wait.
  frames(60);
  EXPECT_TRUE(ctx.messages.empty());
  EXPECT_EQ(ctx.count("start"), 0);
  frames(60);
  EXPECT_EQ(ctx.count("start"), 1);
  // No chat: the start comes at once after the map wait.
  ctx.chat = false;
  ctx.events.clear();
  create->Click_Button();
  // 0.1 s covers the map wait but not the invite wait, so a start within it proves that the latter
  // was skipped.
  frames(6);
  EXPECT_EQ(ctx.count("start"), 1);
  EXPECT_TRUE(ctx.has("hide popup 4"));
}

TEST_F(StartControlsTest, ThePlainButtonsStartWithTheirStartType) {
  ctx.online = false;
  eng::GameObject::Create("Button_Start_Offline")->AddComponent<Button_Start_Offline>()->Click_Button();
  // No frame has run since the click, so this button starts without waiting for a map.
  EXPECT_TRUE(ctx.has("start FFA map 0 find 1 offline"));
  // Has to be checked before the online button is clicked, because that one logs the play level
  // into the same list.
  EXPECT_FALSE(ctx.has("play level"));
  eng::GameObject::Create("Button_Start_Online")->AddComponent<Button_Start_Online>()->Click_Button();
  EXPECT_TRUE(ctx.online);
  EXPECT_TRUE(ctx.has("start FFA map 0 find 1 online"));
  EXPECT_TRUE(ctx.has("play level"));
}

TEST_F(StartControlsTest, TheRoomFullPopupDropsTheFirstInviteOfThatFriend) {
  eng::GameObject* obj = eng::GameObject::Create("Main_RoomLimits_Panel");
  obj->SetActive(false);
  auto* popup = obj->AddComponent<Main_RoomLimits_Panel>();
  eng::GameObject* off = eng::GameObject::Create("Button_JoinOff");
  eng::GameObject* on = eng::GameObject::Create("Button_JoinOn");
  // The row begins with the looks opposite to those expected after Show, so the checks below
  // cannot pass by default.
  off->SetActive(false);
  ctx.row = FriendJoinRow{"Ann", off, on};
  auto invite = [](const std::string& nick, const std::string& room) {
    ChatData_CreateRoom c;
    c.nickName = nick;
    c.gameRoomName = room;
    return c;
  };
  // The stored list holds the room type as a number, unlike the invite message, which spells out
  // its name.
  ctx.invites =
      eng::json::write(std::vector<ChatData_CreateRoom>{invite("Ben", "b"), invite("Ann", "a1"), invite("Ann", "a2")},
                       eng::json::EnumStyle::Number);
  popup->Show();
  auto left = eng::json::read<std::vector<ChatData_CreateRoom>>(*ctx.invites);
  // Of b, a1 and a2 only a1 goes: the first entry whose nick matches the row. Ben's invite and
  // Ann's later one keep their order.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].gameRoomName, "b");
  EXPECT_EQ(left[1].gameRoomName, "a2");
  EXPECT_TRUE(off->activeSelf());
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(popup->IsOpen());
  // An unreadable list is reported and left alone; no list at all only switches the buttons.
  ctx.invites = "{not json";
  popup->Show();
  EXPECT_EQ(*ctx.invites, "{not json");
  EXPECT_EQ(ctx.count("report "), 1);
  ctx.invites.reset();
  popup->Show();
  // Still absent, so the popup did not write an empty list in its place.
  EXPECT_FALSE(ctx.invites);
}

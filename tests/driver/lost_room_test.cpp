// The room of an online match ends: the room server goes away in the middle of it (the game shows
// the lost-connection popup over the match, the match plays out and ends, and the player, back at
// the menu, closes the popup with the back key; no second game over runs: no result panel comes
// back and the coins stay as the first one stored them), or the player leaves it by the pause menu
// (the room is left without that popup, and the next start enters a new one). The game's own
// scenes, a real room server on loopback and the local backend process; the presses go through
// the input layer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "driver/OnlineMatch.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/input/ScriptedInput.h"
#include "engine/timing/Clock.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/battle/world/BattlePause.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "realtime/RoomClient.h"
#include "realtime/server/Server.h"
#include "support/GameProcess.h"
#include "support/Seams.h"

namespace {

using Type = UIPopUpManager::PopUpType;

class LostRoom : public startup_test::StartupRun {
 protected:
  std::unique_ptr<gameproc::BackendProcess> backend;
  std::unique_ptr<rt::server::Server> rooms;
  std::map<std::string, std::string> saved;

  void SetUp() override {
    StartupRun::SetUp();
    ResetSeams();
    backend = std::make_unique<gameproc::BackendProcess>(temp.folder().string() + "/backend.db");
    ASSERT_GT(backend->port(), 0);
    temp.PointBackendAt(backend->port());
    rt::server::ServerConfig cfg;
    cfg.port = 0;
    rooms = std::make_unique<rt::server::Server>(cfg);
    std::string err;
    ASSERT_TRUE(rooms->startThread(&err)) << err;
    auto& s = eng::Settings::instance();
    for (const char* key : {"rooms.host", "rooms.port", "reachability.force"}) saved[key] = s.get(key);
    s.set("rooms.host", "127.0.0.1");
    s.set("rooms.port", std::to_string(rooms->port()));
    s.set("reachability.force", "online");
  }
  void TearDown() override {
    for (const auto& [key, value] : saved) eng::Settings::instance().set(key, value);
    if (rooms) rooms->stopThread();
    eng::SetClock(nullptr);
    ResetSeams();
    StartupRun::TearDown();
  }

  // One frame, paced so that game time runs twice the wall clock (the room client's time-outs
  // are on the wall clock).
  void Frame() {
    engine.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::microseconds(8333));
  }
  template <class F>
  bool FramesUntil(F done, double wallSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
    }
    return true;
  }
  static bool PopUpOpen(Type t) {
    Main* m = Main::Instance();
    UIPopUp* p = m && m->uiPopUpManager ? m->uiPopUpManager->Cached(t) : nullptr;
    return p && p->IsOpen();
  }
  // The battle's room client (the battle root lives beside the menu).
  static rt::RoomClient& Room() { return GamePlay::Instance()->zarq_NetworkManager->Room(); }
  static bool InPlay() {
    GamePlay* root = GamePlay::Instance();
    return Room().inRoom() && root->gameTimelineManager->CurrentState() == GameTimelineManager::State::GamePlay;
  }
  size_t ServerRooms() const { return rooms->stats().rooms; }
};

TEST_F(LostRoom, ClosingTheLostConnectionPopupAtTheMenuRunsNoSecondGameOver) {
  Boot();
  InstallGameTimeClock();
  std::vector<std::string> lines;
  OnlineMatchOptions o;
  o.playSeconds = 16;
  o.evade = true;
  o.print = [&](const std::string& l) { lines.push_back(l); };
  OnlineMatch* match = OnlineMatch::Begin(o);
  auto said = [&](const std::string& prefix) {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  };
  ASSERT_TRUE(FramesUntil([&] { return said("online: joined") || match->Finished(); }, 60))
      << ::testing::PrintToString(lines);
  ASSERT_TRUE(said("online: joined")) << ::testing::PrintToString(lines);
  FramesUntil([] { return false; }, 1.5);

  // The room server goes away.
  rooms->stopThread();
  rooms.reset();
  ASSERT_TRUE(FramesUntil([] { return PopUpOpen(Type::Main_ServerError_Kill); }, 30)) << "no lost-connection popup";

  // The match plays out to its result; the popup stays up over it.
  ASSERT_TRUE(FramesUntil([&] { return match->Finished(); }, 60)) << ::testing::PrintToString(lines);
  ASSERT_TRUE(said("online: result ")) << ::testing::PrintToString(lines);
  Result_Panel* panel = Main::Instance()->result_Panel.get();
  ASSERT_TRUE(panel);
  std::vector<std::string> out;
  ScriptRunner runner(engine, [&](const std::string& l) { out.push_back(l); });
  if (panel->gameObject()->activeInHierarchy()) runner.Run(Script::Parse("press Button_Main_Center\nwait 1\n"));
  ASSERT_FALSE(panel->gameObject()->activeInHierarchy());
  ASSERT_TRUE(PopUpOpen(Type::Main_ServerError_Kill));

  LocalDataManager& store = *GameStart::Instance()->localDataManager;
  const double coins = store.GetCoin();
  const int ladder = store.GetLadderScore();
  const int kills = store.GetKillCount();
  // The back key closes the popups at the menu one at a time (the menu's rewards may be up over
  // it), the lost-connection popup among them.
  for (int press = 0; press < 8 && PopUpOpen(Type::Main_ServerError_Kill); ++press)
    runner.Run(Script::Parse("back\nwait 1\n"));
  EXPECT_FALSE(PopUpOpen(Type::Main_ServerError_Kill)) << "the back key closes the popup";
  runner.Run(Script::Parse("wait 5\n"));
  EXPECT_FALSE(panel->gameObject()->activeInHierarchy()) << "no second game over";
  EXPECT_DOUBLE_EQ(store.GetCoin(), coins);
  EXPECT_EQ(store.GetLadderScore(), ladder);
  EXPECT_EQ(store.GetKillCount(), kills);
  EXPECT_TRUE(Main::Instance()->Main_UI->activeSelf());
}

// Leaving an online match by the pause menu ends its room as the player asked: the room client
// leaves the room and the server closes it, no lost-connection popup comes up at the menu, and the
// next online start from the menu enters a new room.
TEST_F(LostRoom, LeavingAnOnlineMatchByThePauseMenuEndsItsRoomWithoutTheLostConnectionPopup) {
  Boot();
  InstallGameTimeClock();
  std::vector<std::string> out;
  ScriptRunner runner(
      engine, [&](const std::string& l) { out.push_back(l); }, [this] { Frame(); });
  auto play = [&](const std::string& script) {
    try {
      runner.Run(Script::Parse(script));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << ::testing::PrintToString(out);
    }
  };
  play("menu\npress Button_Start_Online\n");
  ASSERT_TRUE(FramesUntil([] { return InPlay(); }, 60)) << ::testing::PrintToString(out);
  ASSERT_EQ(ServerRooms(), 1u);
  FramesUntil([] { return false; }, 1.0);  // a moment of play

  // The pause menu's exit (its button is pressable only while the pause panel is up).
  play("press Button_GamePause\npress Button_MainMenu\n");
  EXPECT_FALSE(Room().inRoom());
  ASSERT_TRUE(FramesUntil([&] { return ServerRooms() == 0; }, 10)) << "the left room stays open on the server";
  // Some time at the menu: nothing of the left room comes back.
  FramesUntil([] { return false; }, 1.5);
  EXPECT_FALSE(Room().inRoom());
  EXPECT_FALSE(PopUpOpen(Type::Main_ServerError_Kill)) << "leaving is no lost connection";
  EXPECT_TRUE(Main::Instance()->Main_UI->activeInHierarchy());
  EXPECT_FALSE(GamePlay::Instance()->gamePauseUI->gameObject()->activeSelf());

  // The next online start enters a room of its own.
  play("press Button_Start_Online\n");
  ASSERT_TRUE(FramesUntil([] { return InPlay(); }, 60)) << ::testing::PrintToString(out);
  EXPECT_EQ(ServerRooms(), 1u);
}

}  // namespace

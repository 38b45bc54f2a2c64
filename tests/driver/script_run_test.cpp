// Scripts run in-process against the game's own scenes: presses reach the built buttons through
// the input layer, and the commands that cannot be carried out stop with their line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "engine/timing/Clock.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
#include "game/app/startup/StartupFixture.h"
#include "game/backend/NetworkManager.h"
#include "game/compose/GameScenes.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuPage.h"
#include "game/menu/ResultPrompts.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"
#include "platform/shell/Shell.h"

namespace {

class ScriptRun : public startup_test::StartupRun {
 protected:
  void SetUp() override {
    StartupRun::SetUp();
    // Requests fail at once, so the waits for the backend end quickly.
    startup_test::LoopbackPort closed(false);
    temp.PointBackendAt(closed.port());
    Boot();
  }
  void TearDown() override {
    runner.reset();
    eng::SetClock(nullptr);
    StartupRun::TearDown();
  }
  // Runs the script text on the test's one runner; the lines it wrote.
  std::vector<std::string> Run(const std::string& text) {
    out.clear();
    if (!runner)
      runner = std::make_unique<ScriptRunner>(engine, [this](const std::string& line) { out.push_back(line); });
    runner->Run(Script::Parse(text));
    return out;
  }
  std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  // Which of the bar's pages are open, in the bar's order shop, upgrade, social, settings.
  std::string OpenPages() {
    Main_Bottom_Panel* bar = Main::Instance()->main_Bottom_Panel.get();
    std::string s;
    for (MenuPage* p : {bar->main_Shop_Panel.get(), bar->main_UpGrade_Panel.get(), bar->main_Social.get(),
                        bar->main_Settings_Out_Panel.get()})
      s += p->IsOpen() ? "1" : "0";
    return s;
  }
  std::vector<std::string> out;
  std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRun, EachBottomBarButtonOpensItsPageThroughTheInputLayer) {
  Run("menu");
  ASSERT_TRUE(Main::Instance() && Main::Instance()->Started());
  EXPECT_EQ(OpenPages(), "0000");
  // The buttons are the bar's own widgets, each with one listener bound when the menu was built.
  for (int i = 1; i <= 4; ++i) {
    auto found = ScriptRunner::Matches(engine, "Main_Bottom_Panel/BottomButton_" + std::to_string(i));
    ASSERT_EQ(found.size(), 1u);
    auto* button = found[0]->GetComponent<eng::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->onClick.listenerCount(), 1);
  }
  struct Case {
    const char* press;
    const char* open;
  };
  const Case cases[] = {
      {"BottomButton_1", "1000"},
      {"BottomButton_2", "0100"},
      {"BottomButton_3", "0010"},
      {"BottomButton_4", "0001"},
      {"BottomButton_4", "0001"},  // the open tab again keeps it open
      {"Main_Bottom_Panel/BottomButton_1", "1000"},
  };
  for (const Case& c : cases) {
    Run(std::string("press ") + c.press);
    EXPECT_EQ(OpenPages(), c.open) << c.press;
  }
  Run("back");
  EXPECT_EQ(OpenPages(), "0000") << "the back key closes the open page";

  // Held, the button is down and nothing opens yet; released on it, it clicks.
  Run("hold BottomButton_3");
  auto* social = ScriptRunner::Matches(engine, "BottomButton_3")[0]->GetComponent<eng::Button>();
  EXPECT_TRUE(social->pressed());
  EXPECT_EQ(OpenPages(), "0000");
  Run("release BottomButton_3");
  EXPECT_FALSE(social->pressed());
  EXPECT_EQ(OpenPages(), "0010");

  // The tree shows the open page and the closed ones.
  const std::string tree = Joined(Run("tree"));
  EXPECT_NE(tree.find("  Main_UI_Canvas\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("    Main_Social\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("    Main_Shop_Panel (inactive)\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("      BottomButton_2 [button]\n        Text \"Upgrade\"\n"), std::string::npos) << tree;
  EXPECT_NE(Joined(Run("show")).find("page open: Main_Social"), std::string::npos);
}

TEST_F(ScriptRun, APressStoresWhatTheButtonStoresAndStoredReadsTheLocalStore) {
  Run("menu");
  LocalDataManager* local = GameStart::Instance()->localDataManager.get();
  EXPECT_EQ(Joined(Run("stored LastPlayGameMode NoSuchKey")),
            "> stored LastPlayGameMode NoSuchKey\n"
            "  LastPlayGameMode: (none)\n  NoSuchKey: (none)\n");
  Run("press GameModeUI/Button_Right");
  EXPECT_EQ(local->GetLastPlayGameMode(), LocalDataManager::LastGameMode::TeamBattle10vs10_Type_1);
  EXPECT_EQ(Joined(Run("stored LastPlayGameMode")), "> stored LastPlayGameMode\n  LastPlayGameMode = 1\n");
  const std::string tree = Joined(Run("tree GameModeUI"));
  EXPECT_NE(tree.find("FreeForAll (inactive)"), std::string::npos) << tree;
  EXPECT_NE(tree.find("  TeamBattle\n      Text \"10 vs 10\""), std::string::npos) << tree;
}

TEST_F(ScriptRun, TheClockCommandsReachTheGameAndItsStoresAndRunOnWithTheFrames) {
  Run("menu");
  const auto out = Run("clock zone +09:00\nclock utc 2026-12-29 08:00\n");
  EXPECT_EQ(out.back(), "  clock: UTC 2026-12-29 08:00:00, local 2026-12-29 17:00:00 (+09:00)");
  const eng::Ticks set = eng::DateTime::FromCivil(2026, 12, 29, 8, 0);
  EXPECT_EQ(eng::DateTime::UtcNow(), set);
  EXPECT_EQ(eng::DateTime::LocalNow(), set + 9 * eng::ticks::kPerHour);
  EXPECT_EQ(GameScenes::Storage().utcNowTicks(), set) << "the local stores read the same clock";
  Run("wait 2");
  EXPECT_EQ(eng::DateTime::UtcNow(), set + 2 * eng::ticks::kPerSecond);
  Run("clock local 2027-01-01 00:00:30");
  EXPECT_EQ(eng::DateTime::LocalNow(), eng::DateTime::FromCivil(2027, 1, 1, 0, 0, 30));
  EXPECT_EQ(eng::DateTime::UtcNow(), eng::DateTime::FromCivil(2026, 12, 31, 15, 0, 30));
}

// `until` waits for a widget and, with a text, for a text shown on it or inside it: a text under an
// inactive panel is not shown; once the panel opens it is, whole or as a part.
TEST_F(ScriptRun, UntilWaitsForATextShownInsideTheWidget) {
  Run("menu");
  EXPECT_EQ(Joined(Run("until Main_UI_Canvas 1.1.0 5\nuntil Text_Version\n")),
            "> until Main_UI_Canvas 1.1.0 5\n  \"Main_UI_Canvas\" shows \"1.1.0\"\n> until Text_Version\n"
            "  \"Text_Version\" shown\n");
  try {
    Run("until Main_UI_Canvas \"Quit the game?\" 0.2");
    ADD_FAILURE() << "the exit question is not open";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("did not show \"Quit the game?\" within 0.2 s"), std::string::npos)
        << e.what();
  }
  Run("back");  // the exit question
  const std::string said = Joined(Run("until Main_UI_Canvas \"the game\" 5"));
  EXPECT_NE(said.find("shows \"the game\""), std::string::npos) << said;
}

// A command that cannot be carried out stops the run with its line and why.
TEST_F(ScriptRun, CommandsThatCannotBeCarriedOutStopWithTheirLine) {
  Run("menu");
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"press NoSuchButton", "no widget \"NoSuchButton\""},
      {"press Text", "\"Text\" names "},
      {"press Main_Exit_Panel",
       "cannot press \"Main_Exit_Panel\": not shown (Main/Main_UI/Main_UI_Canvas/Main_Exit_Panel"},
      {"press Text_Version", "nothing takes a press at Main/Main_UI/Main_UI_Canvas/Main_Panel/Text_Version"},
      {"press /Main_Bottom_Panel", "no widget \"/Main_Bottom_Panel\""},
      {"hold Main_Social", "cannot hold \"Main_Social\": not shown"},
      {"release BottomButton_1", "\"BottomButton_1\" is not held"},
      {"type Ann", "no field has the focus"},
      {"tree NoSuchPanel", "no widget \"NoSuchPanel\""},
      {"tree Text", "\"Text\" names "},
      {"until Text_Gold \"no such coins\" 0.2", "\"Text_Gold\" did not show \"no such coins\" within 0.2 s"},
      {"until Main_Exit_Panel \"\" 0.1", "\"Main_Exit_Panel\" was not shown within 0.1 s"},
  };
  for (const Case& c : cases) {
    try {
      Run("show\n\n" + std::string(c.line) + "\nshow\n");
      ADD_FAILURE() << "ran: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 3) << c.line;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.line << " -> " << e.what();
    }
  }
  // Holding one button, another is not held, and a second hold waits for the release.
  Run("hold BottomButton_1");
  EXPECT_THROW(Run("release BottomButton_2"), ScriptError);
  EXPECT_THROW(Run("hold BottomButton_2"), ScriptError);
}

}  // namespace

namespace {

// Every built system popup and panel is pressable: its buttons are widgets of the scene bound to
// the popup's own operations.
TEST_F(ScriptRun, TheSystemPopupsButtonsArePressable) {
  plat::Shell::Reset();
  Run("menu");
  Main* main = Main::Instance();
  using T = UIPopUpManager::PopUpType;
  auto open = [&](T type) { return main->uiPopUpManager->Show(type); };

  UIPopUp* buy = open(T::Main_InAppBuyError);
  Run("press Main_InAppBuyError/Button_OK");
  EXPECT_FALSE(buy->IsOpen());

  UIPopUp* login = open(T::Main_LoginError);
  Run("press Main_LoginError/Button_OK");
  EXPECT_FALSE(login->IsOpen());
  EXPECT_EQ(OpenPages(), "0001") << "the login error sends the player to the settings page";

  auto* logOut = dynamic_cast<Main_LogOut*>(open(T::Main_LogOut));
  ASSERT_NE(logOut, nullptr);
  int loggedOut = 0;
  logOut->callBack = [&] { ++loggedOut; };
  Run("press Main_LogOut/Button_No");
  EXPECT_FALSE(logOut->IsOpen());
  open(T::Main_LogOut);
  logOut->callBack = [&] { ++loggedOut; };
  Run("press Main_LogOut/Button_OK");
  EXPECT_EQ(loggedOut, 1);

  // The network-error panel is its own retry button: the failed request is sent again.
  NetworkManager* net = GameStart::Instance()->networkManager.get();
  ASSERT_TRUE(net->NetworkLost && net->NetworkLost->activeSelf()) << "the refused login opened it";
  Run("press Main_NetworkError_Panel");
  EXPECT_TRUE(net->IsNetwork || !net->NetworkLost->activeSelf());

  // The exit question: cancel closes it, quit ends the game and the script with it.
  Run("back\nback");  // the settings page first, then the question
  ASSERT_TRUE(main->main_Bottom_Panel && !main->main_Bottom_Panel->main_Settings_Out_Panel->IsOpen());
  Run("press Main_Exit_Panel/Button_No");
  EXPECT_TRUE(ScriptRunner::Matches(engine, "Main_Exit_Panel")[0]->activeSelf() == false);
  Run("back");
  const auto said = Run("press Main_Exit_Panel/Button_Exit");
  EXPECT_EQ(said.back(), "  the game quit");
  EXPECT_EQ(plat::Shell::QuitCount(), 1);
  try {
    Run("show");
    ADD_FAILURE() << "ran after the quit";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("the game has quit"), std::string::npos) << e.what();
  }
  plat::Shell::Reset();
}

}  // namespace

namespace {

// Typing reaches the game's own field once a press has given it the focus; Backspace edits it and
// the panel's OK reads what was typed (a name of more than nine characters is cut to nine).
TEST_F(ScriptRun, TypedTextReachesTheFocusedFieldOfTheNicknamePanel) {
  Run("menu");
  Result_SetNickName_Panel* nick = Main::Instance()->result_SetNickName_Panel.get();
  ASSERT_NE(nick, nullptr);
  nick->Show();
  EXPECT_THROW(Run("type Ann"), ScriptError) << "no field has the focus yet";
  const std::string tree =
      Joined(Run("press InputField_SetNickName\ntype \"Annabel Lee\"\nkey Backspace\n"
                 "tree Result_SetNickName_Panel"));
  EXPECT_NE(tree.find("  into Main/Main_UI/Main_UI_Canvas/Result_SetNickName_Panel/InputField_SetNickName"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("InputField_SetNickName [field \"Annabel Le\", focused]"), std::string::npos) << tree;
  Run("press Result_SetNickName_Panel/Button_OK");
  EXPECT_EQ(nick->inputField_SetNickName->text(), "") << "a blank is not a letter or digit: the field is emptied";
  Run("press InputField_SetNickName\ntype AnnabelLee99\npress Result_SetNickName_Panel/Button_OK");
  EXPECT_EQ(nick->PendingName(), "AnnabelLe");
}

// Two fields of one panel: tapping the second while the first has the focus moves the typing
// there (the clan panel's create and join names).
TEST_F(ScriptRun, TappingASecondFieldTypesIntoIt) {
  Run("menu\npress BottomButton_3\npress Button_Clan");
  const std::string tree =
      Joined(Run("press InputField_ClanName_Create\ntype Lions\npress InputField_ClanName_Join\ntype Tigers\n"
                 "key Backspace\ntree Main_SocialClanNotJoining_Panel"));
  EXPECT_NE(tree.find("InputField_ClanName_Create [field \"Lions\"]"), std::string::npos) << tree;
  EXPECT_NE(tree.find("InputField_ClanName_Join [field \"Tiger\", focused]"), std::string::npos) << tree;
}

}  // namespace

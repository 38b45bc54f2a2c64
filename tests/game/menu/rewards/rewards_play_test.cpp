// The menu rewards as the player meets them: the sample script run by the game binary against the
// local backend, both on one shared clock file, with a gift and a counting chest slot for every
// account.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/ScriptOutput.h"
#include "support/TempDir.h"

namespace {

using gameproc::BackendProcess;
using gameproc::GameRun;
using gameproc::RunGame;

using scriptout::Has;

// The output of each command, by its echoed line, in order.
scriptout::Sections Sections(const std::string& out) { return scriptout::Split(out, true); }

// The output of the nth command whose line starts with `command`.
std::string Of(const scriptout::Sections& s, const std::string& command, int nth = 0) {
  for (const auto& [c, out] : s)
    if (c.rfind(command, 0) == 0 && nth-- == 0) return out;
  return "<no command " + command + ">";
}

double CoinsIn(const std::string& out) {
  const size_t at = out.find("  Coin = ");
  return at == std::string::npos ? -1 : std::atof(out.c_str() + at + 9);
}

TEST(RewardsPlay, TheSampleScriptPaysEachRewardOnceOnTheSharedClock) {
  TempDir tmp;
  const std::string clockFile = tmp.str() + "/clock.json";
  std::ofstream(clockFile) << "{\"shift_seconds\": 0}\n";
  // The backend reads the clock file of the environment, as the game does.
  setenv("GRUMBLE_CLOCK_FILE", clockFile.c_str(), 1);
  BackendProcess backend(tmp.str() + "/backend.db", {"--gift", "Welcome:1500:0", "--slot", "Chest_1004:3600"});
  unsetenv("GRUMBLE_CLOCK_FILE");
  ASSERT_GT(backend.port(), 0);
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_CLOCK_FILE='" + clockFile +
                          "' GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" + std::to_string(backend.port());
  GameRun r = RunGame(
      env, "--headless --data '" + tmp.str() + "/game' --script '" + GRUMBLE_SOURCE_DIR + "/docs/scripts/rewards.txt'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.exitCode(), 0);
  auto s = Sections(r.out);

  EXPECT_TRUE(Has(Of(s, "clock local"), "local 2026-12-29 09:00:00"));
  // After the login: attendance day 1 collected and its 10 jewels shown.
  const std::string day1 = Of(s, "tree Main_AttendanceCheck/Day_1");
  EXPECT_TRUE(Has(day1, "    DayText \"1\"\n    DayCount \"10\"\n    DayClear\n")) << day1;
  const std::string jewels = Of(s, "tree Main_Mail_RewardJewel");
  EXPECT_TRUE(Has(jewels, "Text_Title \"Attendance reward\""));
  EXPECT_TRUE(Has(jewels, "Text_RewardGold \"<b>10</b>\""));
  // The login reward: window A offered with the gold of one claim, then paid and the badge off.
  const std::string popup = Of(s, "tree Main_LoginReward");
  EXPECT_TRUE(Has(popup, "    Text_Gold \"1,090\"\n    Button_Get [button]\n      Text \"Get\"\n")) << popup;
  EXPECT_TRUE(Has(Of(s, "tree Main_RewardGold"), "Text_RewardGold \"<b>1,090</b>\""));
  EXPECT_TRUE(Has(Of(s, "tree all Button_LoginReward"), "Button_LoginReward_Accent (inactive)"));
  // The gift.
  const std::string mail = Of(s, "tree Main_Mail_RewardGold");
  EXPECT_TRUE(Has(mail, "Text_Normal \"Welcome\""));
  EXPECT_TRUE(Has(mail, "Text_RewardGold \"<b>1,500</b>\""));
  // Local and backend goods agree: 1000 + 1090 + 1500 coins, 10 jewels.
  EXPECT_TRUE(Has(Of(s, "stored Coin Jewel"), "  Coin = 3590\n  Jewel = 10\n"));
  EXPECT_TRUE(Has(Of(s, "backend Goods"), "  backend Goods = [\"3590\",\"10\"]\n"));
  // Leaving schedules the counting slot's notification; coming back cancels it and pays 90
  // minutes of offline gold (1.5 a minute at level 1).
  EXPECT_TRUE(Has(Of(s, "pause"), "\"Your Advanced chest is ready to open!\"")) << Of(s, "pause");
  EXPECT_TRUE(Has(Of(s, "resume"), "notifications scheduled: 0"));
  EXPECT_TRUE(Has(Of(s, "tree Main_RewardGold_OffLine"), "Text_RewardGold \"<b>135</b>\""));
  // 61 s on the menu: the 75th tick of 2 banks 150.
  const double before = CoinsIn(Of(s, "stored Coin", 1));
  const double after = CoinsIn(Of(s, "stored Coin", 2));
  EXPECT_GE(before, 3590 + 135);
  EXPECT_EQ(after - before, 150);
  // Four hours later the free chest is ready, and its button claims it.
  const std::string box = Of(s, "tree FreeBox");
  EXPECT_TRUE(Has(box, "    Button_FreeBox_On [button]\n")) << box;
  EXPECT_TRUE(Has(box, "    Button_FreeBox_Off (inactive)")) << box;
  const std::string claimed = Of(s, "show");
  EXPECT_FALSE(Has(claimed, "popup open: Main_Mail_RewardGold")) << "the back key closed each popup";
  EXPECT_FALSE(Has(claimed, "popup open: Main_LoginReward"));
  EXPECT_TRUE(Has(r.out, "would open 1 chest(s) 1010") || Has(claimed, "Result_Chest")) << "one chest of 1010";

  // A second run on the same folder and day: the claims are kept on both sides.
  std::ofstream(tmp.str() + "/again.txt") << "menu\ntree all Button_Mail\nshow\n";
  GameRun again = RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + tmp.str() + "/again.txt'");
  ASSERT_EQ(again.exitCode(), 0) << again.out;
  auto a = Sections(again.out);
  EXPECT_FALSE(Has(Of(a, "menu"), "Main_AttendanceCheck"));
  EXPECT_FALSE(Has(Of(a, "show"), "popup open: Main_AttendanceCheck")) << "one attendance a day";
  EXPECT_TRUE(Has(Of(a, "tree all Button_Mail"), "Button_Mail (inactive)")) << "no gift left";
}

// Ctrl-Z, a wait and fg, as a terminal sends them: the game pauses and stops, comes back and pays
// the minutes it was away (the shared clock moved on while it was stopped).
TEST(RewardsPlay, ASuspendedGameIsPaidItsOfflineGoldWhenItContinues) {
  TempDir tmp;
  const std::string clockFile = tmp.str() + "/clock.json";
  std::ofstream(clockFile) << "{\"shift_seconds\": 0}\n";
  setenv("GRUMBLE_CLOCK_FILE", clockFile.c_str(), 1);
  BackendProcess backend(tmp.str() + "/backend.db");
  ASSERT_GT(backend.port(), 0);
  // Paced frames (no --headless): the game runs on the wall clock while the test signals it.
  const std::string script = tmp.str() + "/away.txt";
  std::ofstream(script) << "menu\nwait 25\nsettle\ntree Main_RewardGold_OffLine\nstored LogOutGameTime\n";
  setenv("GRUMBLE_DEVICE_FREE_DISK_MB", "", 1);
  setenv("GRUMBLE_BACKEND_HOST", "127.0.0.1", 1);
  setenv("GRUMBLE_BACKEND_PORT", std::to_string(backend.port()).c_str(), 1);
  setenv("DISPLAY", "", 1);
  setenv("WAYLAND_DISPLAY", "", 1);
  const std::string out = tmp.str() + "/out.txt";
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // a job of its own, as a shell starts it
    if (!freopen(out.c_str(), "w", stdout)) _exit(126);
    dup2(fileno(stdout), STDERR_FILENO);
    const std::string bin = gameproc::Binary(), data = tmp.str() + "/game";
    execl(bin.c_str(), bin.c_str(), "--data", data.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  for (const char* name :
       {"GRUMBLE_CLOCK_FILE", "GRUMBLE_DEVICE_FREE_DISK_MB", "GRUMBLE_BACKEND_HOST", "GRUMBLE_BACKEND_PORT"})
    unsetenv(name);
  ASSERT_GT(pid, 0);
  auto shown = [&](const std::string& what) {
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Has(text, what);
  };
  for (int i = 0; i < 300 && !shown("> wait 25"); ++i) usleep(100000);
  ASSERT_TRUE(shown("> wait 25")) << "the menu came up";
  usleep(500000);
  kill(pid, SIGTSTP);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  EXPECT_TRUE(WIFSTOPPED(status)) << "Ctrl-Z still suspends";
  // Four minutes pass for the game and its backend while it is stopped.
  std::ofstream(clockFile) << "{\"shift_seconds\": 240}\n";
  kill(pid, SIGCONT);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SCOPED_TRACE(text);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Has(text, "Text_RewardGold \"<b>6</b>\"")) << "four minutes of 1.5 gold";
  EXPECT_TRUE(Has(text, "  LogOutGameTime = -1\n")) << "the paid leaving is used up";
}

}  // namespace

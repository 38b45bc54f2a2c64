// The game binary's options: what each run reads and which command lines are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/RunOptions.h"

namespace {

// Builds command lines in memory, passes them to ParseRunOptions and checks either the fields of
// the options it returns or that it returns none. Parse puts a program name in front, because the
// first argument is not an option, and closes the list with a null pointer as main's argv has; the
// count passed on leaves that null out. The pointers are taken only after the insertion, which may
// move the strings, and they stay good only until Parse returns.
std::optional<RunOptions> Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "grumbleball");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ParseRunOptions(static_cast<int>(args.size()), argv.data());
}

TEST(RunOptions, EachRunReadsItsOptions) {
  auto plain = Parse({});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->headless);
  // Without --frames the count reads -1, a value the option itself refuses, so "not given" cannot
  // be mixed up with a given count.
  EXPECT_EQ(plain->frames, -1);
  EXPECT_FALSE(plain->offlineMatch);
  EXPECT_FALSE(plain->online.on);

  auto menu = Parse({"--headless", "--frames", "5", "--trace", "--data", "/tmp/d", "--picker-file", "p.png"});
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->headless);
  EXPECT_TRUE(menu->trace);
  EXPECT_EQ(menu->frames, 5);
  EXPECT_EQ(menu->dataDir, "/tmp/d");
  EXPECT_EQ(menu->pickerFile, "p.png");

  auto offline = Parse({"--offline-match", "--fast", "--seed", "7", "--match-seconds", "30.5"});
  ASSERT_TRUE(offline);
  EXPECT_TRUE(offline->offlineMatch);
  EXPECT_TRUE(offline->fast);
  // Tells a given seed from one left at its default; the online run below has no --seed and reads
  // false.
  EXPECT_TRUE(offline->seedGiven);
  EXPECT_EQ(offline->match.seed, 7u);
  EXPECT_DOUBLE_EQ(offline->match.playSeconds, 30.5);

  auto online =
      Parse({"--online-match", "10v10-2", "--speed", "4", "--ladder", "1200", "--nickname", "Ann", "--evade"});
  ASSERT_TRUE(online);
  EXPECT_TRUE(online->online.on);
  // One word chooses both the mode and the map: "10v10-2" is Team10v10 on its second map.
  EXPECT_EQ(online->online.options.mode, RoomTypes::RoomType::Team10v10);
  EXPECT_EQ(online->online.options.map, RoomTypes::MapType::Team10v10Map2);
  EXPECT_DOUBLE_EQ(online->online.speed, 4);
  EXPECT_EQ(online->online.options.ladderScore, 1200);
  EXPECT_EQ(online->online.options.nickName, "Ann");
  EXPECT_TRUE(online->online.options.evade);
  EXPECT_FALSE(online->seedGiven);

  auto script = Parse({"--headless", "--data", "/tmp/d", "--script", "bar.txt"});
  ASSERT_TRUE(script);
  EXPECT_EQ(script->scriptFile, "bar.txt");
  EXPECT_TRUE(script->headless);

  auto timed = Parse({"--headless", "--until-menu", "--data", "/tmp/d"});
  ASSERT_TRUE(timed);
  EXPECT_TRUE(timed->untilMenu);
  // Goes back to the second command line: --headless with --data alone does not turn this on.
  EXPECT_FALSE(menu->untilMenu);

  // --bogus is refused when it stands alone, but after --help the command line is still accepted.
  auto help = Parse({"--headless", "--help", "--bogus"});
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
}

TEST(RunOptions, WrongCommandLinesAreRefused) {
  // Each inner list is one whole command line. A missing value and an empty one are separate
  // cases, and "nan" needs its own because it compares false with both ends of a range. "1e30" is
  // a finite number, but larger than a 64-bit integer can hold.
  const std::vector<std::vector<std::string>> refused = {
      {"--bogus"},
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", ""},
      {"--frames", "5x"},
      {"--seed", ""},
      {"--seed", "nan"},
      {"--seed", "-3"},
      {"--seed", "1e30"},
      {"--match-seconds", "inf"},
      {"--online-match", "3v3"},
      {"--online-match"},
      {"--speed", "0"},
      {"--speed", "101"},
      {"--speed", "nan"},
      {"--ladder", "nan"},
      {"--ladder", "-1"},
      {"--nickname", ""},
      {"--script"},
      {"--script", ""},
      // A scripted run runs alone.
      {"--script", "s.txt", "--frames", "10"},
      {"--script", "s.txt", "--offline-match"},
      {"--online-match", "ffa", "--script", "s.txt"},
      {"--debug-battle", "--script", "s.txt"},
      // The timed start ends at the menu.
      {"--until-menu", "--script", "s.txt"},
      {"--until-menu", "--offline-match"},
      {"--online-match", "ffa", "--until-menu"},
      {"--debug-battle", "--until-menu"},
  };
  for (const auto& args : refused) {
    std::string line;
    // The quotes make an empty argument visible in the failure message, as ''.
    for (const auto& a : args) line += " '" + a + "'";
    EXPECT_FALSE(Parse(args)) << line;
  }
}

}  // namespace

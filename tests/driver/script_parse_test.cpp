// The command language of scripted runs: what each line reads as, and the lines it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/Script.h"

namespace {

using Verb = ScriptCommand::Verb;

TEST(ScriptParse, ReadsEveryCommandWithItsLineAndSkipsCommentsAndBlankLines) {
  // The first two lines give no command and every later line gives exactly one, which the line
  // check below relies on. Keep new comment or blank lines out of the middle, or the command's
  // index no longer tells its line.
  const std::string text =
      "# a comment\n"
      "\n"
      "menu\n"
      "  press Main_Bottom_Panel/BottomButton_1   # the shop tab\n"
      "hold \"Button With Blanks\"\n"
      "release /Main/Main_UI\r\n"
      "back\n"
      "key Backspace\n"
      "hold-key Space\n"
      "release-key Space\n"
      "stick -1 0.5\n"
      "release-stick\n"
      "type \"Ann \\\"the #1\\\"\"\n"
      "wait 1.5\n"
      "clock utc 2026-12-29 08:30\n"
      "clock local 2026-12-29T17:30:15\n"
      "clock zone -03:30\n"
      "tree\n"
      "tree all Main_Shop_Panel\n"
      "stored Coin SelectdSpinner\n"
      "show\n"
      "settle\n"
      "until \"Cell 1/Text_UserState\" Online\n";
  std::vector<ScriptCommand> c = Script::Parse(text);
  // Stops the test here on a wrong count, since the checks below index up to command 20.
  ASSERT_EQ(c.size(), 21u);
  const Verb verbs[] = {Verb::Menu,     Verb::Press,      Verb::Hold,      Verb::Release,      Verb::Back, Verb::Key,
                        Verb::HoldKey,  Verb::ReleaseKey, Verb::Stick,     Verb::ReleaseStick, Verb::Type, Verb::Wait,
                        Verb::ClockUtc, Verb::ClockLocal, Verb::ClockZone, Verb::Tree,         Verb::Tree, Verb::Stored,
                        Verb::Show,     Verb::Settle,     Verb::Until};
  for (size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(c[i].verb, verbs[i]) << "command " << i;
    EXPECT_EQ(c[i].line, static_cast<int>(i) + 3) << "command " << i;
  }
  EXPECT_EQ(c[1].target, "Main_Bottom_Panel/BottomButton_1");
  // The blanks in front of the command are gone as well.
  EXPECT_EQ(c[1].source, "press Main_Bottom_Panel/BottomButton_1") << "echoed without its comment";
  EXPECT_EQ(c[2].target, "Button With Blanks");
  EXPECT_EQ(c[3].target, "/Main/Main_UI") << "a carriage return ends the line";
  EXPECT_EQ(c[5].key, eng::KeyCode::Backspace);
  EXPECT_EQ(c[6].key, eng::KeyCode::Space);
  EXPECT_FLOAT_EQ(c[8].x, -1);
  EXPECT_FLOAT_EQ(c[8].y, 0.5f);
  // After the C++ escapes the script line reads type "Ann \"the #1\"". The backslashes keep the
  // inner quotes from ending the word, and the # does not start a comment there.
  EXPECT_EQ(c[10].target, "Ann \"the #1\"") << "quotes and # inside a quoted word";
  EXPECT_DOUBLE_EQ(c[11].seconds, 1.5);
  // Date and time may be two words, as here, or one word joined by T, as in the next command; the
  // seconds may be left out.
  EXPECT_EQ(c[12].ticks, eng::DateTime::FromCivil(2026, 12, 29, 8, 30));
  EXPECT_EQ(c[13].ticks, eng::DateTime::FromCivil(2026, 12, 29, 17, 30, 15));
  // The sign covers the minutes as well as the hours: -03:30 is -210 minutes, not -3 hours plus 30
  // minutes, which would be -150.
  EXPECT_EQ(c[14].ticks, -(3 * 60 + 30) * eng::ticks::kPerMinute);
  EXPECT_FALSE(c[15].all);
  EXPECT_EQ(c[15].target, "");
  // The word "all" becomes a flag and does not end up as the widget's name; the name is the word
  // after it.
  EXPECT_TRUE(c[16].all);
  EXPECT_EQ(c[16].target, "Main_Shop_Panel");
  // Keys keep their order and their exact spelling.
  EXPECT_EQ(c[17].keys, (std::vector<std::string>{"Coin", "SelectdSpinner"}));
  EXPECT_EQ(c[20].target, "Cell 1/Text_UserState");
  EXPECT_EQ(c[20].text, "Online");
}

TEST(ScriptParse, UntilTakesAWidgetATextAndAWallClockLimit) {
  // The words after the widget are read by position, so a limit without a text needs "" in the
  // text's place, as the last line shows.
  std::vector<ScriptCommand> c = Script::Parse(
      "until ScrollView_Note \"Ann : hi\"\nuntil ChatMessageUI done 90\nuntil Button_JoinOn\n"
      "until Result_Panel \"\" 2.5\n");
  ASSERT_EQ(c.size(), 4u);
  for (const ScriptCommand& k : c) EXPECT_EQ(k.verb, Verb::Until) << k.source;
  EXPECT_EQ(c[0].target, "ScrollView_Note");
  EXPECT_EQ(c[0].text, "Ann : hi");
  // This is the limit whenever the third word is absent; a written one must be above 0 and at most
  // 600.
  EXPECT_DOUBLE_EQ(c[0].seconds, 120) << "the default limit";
  EXPECT_EQ(c[1].target, "ChatMessageUI");
  EXPECT_EQ(c[1].text, "done");
  EXPECT_DOUBLE_EQ(c[1].seconds, 90);
  EXPECT_EQ(c[2].text, "") << "shown is enough";
  EXPECT_EQ(c[3].text, "") << "an empty text with a limit: shown is enough";
  EXPECT_DOUBLE_EQ(c[3].seconds, 2.5);
}

// The shorter forms: `tap` is a press, `clock +DURATION` moves the clock on as `advance` does.
TEST(ScriptParse, TapIsAPressAndClockPlusIsAnAdvance) {
  std::vector<ScriptCommand> c = Script::Parse("tap ChestBox_Advanced\nclock +1d\nclock +90m\n");
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].verb, Verb::Press);
  EXPECT_EQ(c[0].target, "ChestBox_Advanced");
  // "clock +" gives a different verb from the clock commands that set a time, and its amount goes
  // into seconds, not ticks.
  EXPECT_EQ(c[1].verb, Verb::Advance);
  // One day is 24 * 3600 = 86400 seconds; below, 90 minutes are 90 * 60 = 5400.
  EXPECT_DOUBLE_EQ(c[1].seconds, 86400);
  EXPECT_DOUBLE_EQ(c[2].seconds, 5400);
}

// Each bad line is refused with its line number and what is wrong, before anything runs.
TEST(ScriptParse, RefusesBadLinesWithTheirLineNumber) {
  struct Case {
    const char* line;
    // Only a part of the expected error text, looked up inside the whole message, so it can leave
    // out the rest of a usage line.
    const char* message;
  };
  // In most pairs a wrong number of words brings the usage line, while the right number with a bad
  // value brings a message about the value: "stick 0" against "stick x 0". Dates fail in two
  // stages: "8:30" lacks a digit and has the wrong form, while 2026-02-30 and 24:00 have the right
  // form but do not exist. Command and key names must match exactly, so "Press" is unknown.
  const Case cases[] = {
      {"presss BottomButton_1", "unknown command \"presss\""},
      {"Press BottomButton_1", "unknown command \"Press\""},
      {"press", "usage: press WIDGET"},
      {"press a b", "usage: press WIDGET"},
      {"press \"\"", "an empty widget name"},
      {"tap", "usage: tap WIDGET"},
      {"clock +", "usage: clock"},
      {"clock +1d extra", "usage: clock +DURATION"},
      {"hold", "usage: hold WIDGET"},
      {"release", "usage: release WIDGET"},
      {"back now", "usage: back"},
      {"menu 3", "usage: menu"},
      {"key Esc", "unknown key \"Esc\""},
      {"hold-key", "usage: hold-key NAME"},
      {"stick 2 0", "from -1 to 1"},
      {"stick 0", "usage: stick X Y"},
      {"stick x 0", "from -1 to 1"},
      {"type", "usage: type TEXT"},
      {"type two words", "usage: type TEXT"},
      {"type \"\"", "nothing to type"},
      {"type \"open", "a quoted word is not closed"},
      {"type \"a\"b", "a quoted word runs into the next"},
      {"type a\"b\"", "a quote inside a word"},
      {"wait", "usage: wait SECONDS"},
      {"wait -1", "from 0 to 86400"},
      {"wait 1s", "from 0 to 86400"},
      {"wait nan", "from 0 to 86400"},
      {"wait 100000", "from 0 to 86400"},
      {"clock", "usage: clock"},
      {"clock now", "usage: clock"},
      {"clock utc", "expected a date and time"},
      {"clock utc 2026-12-29", "expected a date and time"},
      {"clock utc 2026-12-29 8:30", "expected a date and time"},
      {"clock utc 2026-02-30 08:30", "no such date and time: 2026-02-30T08:30"},
      {"clock local 2026-12-29 24:00", "no such date and time"},
      {"clock utc 2026-12-29 08:30 extra", "expected a date and time"},
      {"clock zone 9", "expected a time zone offset"},
      {"clock zone +15:00", "expected a time zone offset"},
      {"clock zone +09:60", "expected a time zone offset"},
      {"tree all a b", "usage: tree [all] [WIDGET]"},
      {"tree a b", "usage: tree [all] [WIDGET]"},
      {"stored", "usage: stored KEY..."},
      {"show me", "usage: show"},
      {"settle 5", "usage: settle"},
      {"until", "usage: until WIDGET [TEXT [SECONDS]]"},
      {"until a b c d", "usage: until WIDGET [TEXT [SECONDS]]"},
      {"until \"\"", "an empty widget name"},
      {"until ScrollView_Note hi 0", "above 0, at most 600"},
      {"until ScrollView_Note hi 601", "above 0, at most 600"},
      {"until ScrollView_Note hi soon", "above 0, at most 600"},
      {"await ScrollView_Note hi", "unknown command \"await\""},
  };
  for (const Case& k : cases) {
    // The bad line stands third, after a good command and a comment, so the expected number also
    // proves that comment lines are counted. The good first command does not keep Parse from
    // refusing the whole text.
    const std::string text = "menu\n# the bad line comes next\n" + std::string(k.line) + "\nshow\n";
    try {
      Script::Parse(text);
      // Reached only if Parse did not throw; it records the failure and the loop goes on to the
      // next case.
      ADD_FAILURE() << "accepted: " << k.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 3) << k.line;
      // The number must be in the message too, not only in line().
      EXPECT_NE(std::string(e.what()).find("line 3: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << k.line << " -> " << e.what();
    }
  }
}

TEST(ScriptParse, AFileThatCannotBeReadIsAnErrorOfNoLine) {
  try {
    Script::ParseFile("/nonexistent/folder/script.txt");
    ADD_FAILURE() << "read a missing file";
  } catch (const ScriptError& e) {
    // Script lines count from 1, so 0 cannot be mistaken for a place in the script.
    EXPECT_EQ(e.line(), 0);
    EXPECT_NE(std::string(e.what()).find("cannot read the script /nonexistent/folder/script.txt"), std::string::npos);
  }
}

}  // namespace

/*
 * Exercises local sharing, the shell and the debug console. The first two write to an event log of
 * one JSON record per line, which lines() reads back so that the tests can compare fields. The
 * console test needs no log and works through a switch function and counters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/save/AtomicFile.h"
#include "platform/analytics/EventLog.h"
#include "platform/debug/DebugConsole.h"
#include "platform/sharing/Sharing.h"
#include "platform/shell/Shell.h"
#include "support/TempDir.h"

namespace {

// Cuts the text at each newline and parses the pieces in order; when the read yields nothing the
// result is an empty vector, and a piece that is not JSON throws.
std::vector<nlohmann::json> lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  auto text = eng::readWholeFile(file);
  size_t start = 0;
  while (text && start < text->size()) {
    size_t end = text->find('\n', start);
    out.push_back(nlohmann::json::parse(text->substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

TEST(Sharing, SharesAreWrittenToTheEventLogWithTheKeptScreenshot) {
  TempDir dir;
  plat::EventLog log(dir.path() / "events.jsonl");
  plat::LocalSharing sharing(log, dir.path() / "shots");
  EXPECT_FALSE(sharing.IsShareFinished());
  EXPECT_TRUE(sharing.KeptScreenshotPath().empty());

  sharing.Share(plat::ShareTarget::Any, "Grumbleball", "https://store.test/app");
  EXPECT_TRUE(sharing.IsShareFinished());
  EXPECT_TRUE(sharing.IsShareCompleted());
  EXPECT_EQ(sharing.ActivityType(), plat::ShareActivityType::Other);

  sharing.CaptureScreenshot();
  EXPECT_TRUE(sharing.KeptScreenshotPath().empty());  // captured, not kept yet
  sharing.RetainLastScreenshot();
  std::string shot = sharing.KeptScreenshotPath();
  ASSERT_FALSE(shot.empty());
  auto bytes = eng::readWholeFile(shot);
  ASSERT_TRUE(bytes);
  // P6 is the signature of a binary PPM image, so a real picture was written and not an empty
  // file.
  EXPECT_EQ(bytes->substr(0, 2), "P6");

  sharing.Share(plat::ShareTarget::Facebook, "Grumbleball", "market://x");
  EXPECT_EQ(sharing.ActivityType(), plat::ShareActivityType::Facebook);
  // A cancelled share still counts as finished, but not as completed, and its activity type is
  // Other although the target was Twitter.
  sharing.CancelNextShare();
  sharing.Share(plat::ShareTarget::Twitter, "t", "l");
  EXPECT_TRUE(sharing.IsShareFinished());
  EXPECT_FALSE(sharing.IsShareCompleted());
  EXPECT_EQ(sharing.ActivityType(), plat::ShareActivityType::Other);

  // Filtering by type keeps the count of three independent of other records. The first share has
  // an empty image because it was made before a screenshot was kept.
  std::vector<nlohmann::json> shares;
  for (auto& l : lines(log.path()))
    if (l["type"] == "share") shares.push_back(l);
  ASSERT_EQ(shares.size(), 3u);
  EXPECT_EQ(shares[0]["target"], "Any");
  EXPECT_EQ(shares[0]["text"], "Grumbleball");
  EXPECT_EQ(shares[0]["link"], "https://store.test/app");
  EXPECT_EQ(shares[0]["image"], "");
  EXPECT_EQ(shares[1]["image"], shot);
  EXPECT_EQ(shares[2]["completed"], false);
}

TEST(Shell, OpenedAddressesAreLoggedAndQuitUsesTheQuitAction) {
  TempDir dir;
  plat::EventLog log(dir.path() / "events.jsonl");
  // The shell's state is static, so it is reset before and after; log and quits are locals that
  // must not be used once the test ends.
  plat::Shell::Reset();
  plat::Shell::SetEventLog(&log);
  int quits = 0;
  plat::Shell::SetQuitAction([&] { ++quits; });
  plat::Shell::OpenURL("market://details?id=com.tovix.grumbleball");
  plat::Shell::Quit();
  EXPECT_EQ(plat::Shell::LastOpenedURL(), "market://details?id=com.tovix.grumbleball");
  EXPECT_EQ(quits, 1);
  auto l = lines(log.path());
  // A single line shows that Quit adds no record of its own.
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0]["type"], "open_url");
  plat::Shell::Reset();
}

TEST(DebugConsole, EntriesAreOfferedAndRunOnlyWhileTheSwitchIsOn) {
  plat::DebugConsole console;
  bool on = false;
  int runs = 0;
  // The switch is a function asked at the time of use: entries added while it is off appear as
  // soon as on becomes true, with no second Add.
  console.SetSwitch([&] { return on; });
  console.Add("A", [&] { ++runs; });
  console.Add("B", [] {});
  EXPECT_TRUE(console.Names().empty());
  EXPECT_FALSE(console.Invoke("A"));
  on = true;
  EXPECT_EQ(console.Names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(console.Invoke("A"));
  EXPECT_FALSE(console.Invoke("C"));
  EXPECT_EQ(runs, 1);
}

}  // namespace

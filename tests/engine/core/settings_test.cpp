// The settings file: a bad file is an error that says where the fault is and never quotes what
// it read (the file holds the save password and the protocol key).
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/Settings.h"
#include "support/TempDir.h"

namespace {

std::string Write(const TempDir& dir, const std::string& text) {
  const std::string path = dir.str() + "/settings.json";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace

TEST(SettingsFile, MalformedFileNamesThePlaceAndNotTheText) {
  const std::string secret = "Hunter2SecretPassw0rd";
  struct Case {
    const char* name;
    std::string text;
    const char* where;
  };
  const Case cases[] = {
      {"unquoted value", "{\n  \"save.password\": " + secret + "\n}\n", "line 2, column 20"},
      {"missing comma", "{\"backend.host\": \"h\"\n \"save.password\": \"" + secret + "\"}", "line 2, column 16"},
      {"cut short", "{\"save.password\": \"" + secret, "line 1, column 41"},
      {"stray text after the object", "{\"save.password\": \"x\"} " + secret, "line 1, column 24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = Write(dir, c.text);
    eng::Settings s;
    try {
      s.loadFile(path);
      ADD_FAILURE() << "a malformed file was read";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(c.where), std::string::npos) << what;
      EXPECT_EQ(what.find(secret.substr(0, 6)), std::string::npos) << what;
    }
    // Nothing of the broken file was taken.
    EXPECT_EQ(s.get("save.password"), eng::Settings().get("save.password"));
  }
}

TEST(SettingsFile, WellFormedFileIsTakenWithItsUnknownKeysListed) {
  TempDir dir;
  const std::string path = Write(dir, "{\"backend.port\": \"9001\", \"rooms.port\": 7000, \"no.such\": \"x\"}");
  eng::Settings s;
  const auto unknown = s.loadFile(path);
  EXPECT_EQ(s.get("backend.port"), "9001");
  EXPECT_EQ(s.getInt("rooms.port"), 7000);
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown[0], "no.such");
}

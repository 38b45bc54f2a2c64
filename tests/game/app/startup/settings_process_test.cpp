// A settings file that is not valid JSON stops the game and the local backend with an error that
// names the file and the place of the fault; neither prints the text it read, so the save
// password in the file never reaches the console.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

struct ProcessRun {
  int code = -1;
  std::string out;
};

ProcessRun RunWithSettings(const std::string& settingsFile, const std::string& cmd) {
  ProcessRun r;
  FILE* p = popen(("DISPLAY= GRUMBLE_SETTINGS='" + settingsFile + "' " + cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

TEST(SettingsFileProcess, MalformedFileIsReportedWithoutTheSecret) {
  const std::string password = "Zq8PlainPasswordInFile1";
  TempDir dir;
  const std::string file = dir.str() + "/settings.json";
  std::ofstream(file) << "{\n  \"backend.host\": \"127.0.0.1\",\n  \"save.password\": " << password << "\n}\n";
  const std::string game = "'" + gameproc::Binary() + "' --headless --frames 5 --data '" + dir.str() + "/data'";
  const std::string backend = "'" + std::string(GRUMBLE_BINARY_DIR) +
                              "/tools/local-backend/grumbleball-backend' --port 0 --db '" + dir.str() + "/b.db'";
  for (const std::string& cmd : {game, backend}) {
    SCOPED_TRACE(cmd);
    ProcessRun r = RunWithSettings(file, cmd);
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_LT(r.code, 128) << "ends with its message, not by a signal (an abort leaves a core behind)\n" << r.out;
    EXPECT_NE(r.out.find(file), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 3, column 20"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(password.substr(0, 8)), std::string::npos) << r.out;
  }
}

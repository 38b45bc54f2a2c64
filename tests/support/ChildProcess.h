#pragma once
// Runs one test of this same binary in a fresh process: the parent re-executes itself with a gtest
// filter and GRUMBLE_CHILD_ROLE / GRUMBLE_CHILD_DIR set, and gets the child's exit code. The child
// test skips itself when no role is set, so a normal run lists it but does nothing.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace childproc {

inline int run(const std::string& testName, const std::string& role, const std::string& dir) {
  std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=" + testName, "--gtest_brief=1"};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s(*e);
    if (s.rfind("GRUMBLE_CHILD_", 0) != 0) env.push_back(s);
  }
  env.push_back("GRUMBLE_CHILD_ROLE=" + role);
  env.push_back("GRUMBLE_CHILD_DIR=" + dir);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string role() {
  const char* r = std::getenv("GRUMBLE_CHILD_ROLE");
  return r ? r : "";
}
inline std::string dir() {
  const char* d = std::getenv("GRUMBLE_CHILD_DIR");
  return d ? d : "";
}

}  // namespace childproc

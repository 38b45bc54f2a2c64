/*
 * Answers device questions from the settings, the file system and a few process-wide variables.
 * The free-space overloads all end in ReadFreeDiskMegabytes with a settings object, which tries
 * the forced value before asking the file system.
 */
#include "platform/device/DeviceFacts.h"

#include <sys/statvfs.h>

#include <string>

#include "engine/core/Settings.h"

namespace plat {

namespace {
int g_sleepTimeout = DeviceFacts::kSystemSetting;
bool g_socialInit = false;
int g_activations = 0;

// Accepts the text only if the number reaches its end: "12" passes, "12abc" stops after two
// characters and fails. stoll throws on text without a number or out of range; that also gives
// false, and out is untouched.
bool parseWhole(const std::string& text, long long& out) {
  if (text.empty()) return false;
  try {
    size_t used = 0;
    long long v = std::stoll(text, &used, 10);
    if (used != text.size()) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace

long long DeviceFacts::FreeDiskMegabytes() { return FreeDiskMegabytes(eng::Settings::instance()); }

long long DeviceFacts::FreeDiskMegabytes(const eng::Settings& settings) {
  return ReadFreeDiskMegabytes(settings).value_or(0);
}

std::optional<long long> DeviceFacts::ReadFreeDiskMegabytes() {
  return ReadFreeDiskMegabytes(eng::Settings::instance());
}

std::optional<long long> DeviceFacts::ReadFreeDiskMegabytes(const eng::Settings& settings) {
  long long forced = 0;
  if (parseWhole(settings.get("device.free_disk_mb"), forced)) {
    if (forced == 0) return std::nullopt;
    return forced;
  }
  struct statvfs st {};
  std::string folder = settings.dataFolder();
  if (statvfs(folder.c_str(), &st) != 0) return std::nullopt;
  // Widened before multiplying so large disks do not overflow. 262144 available blocks of 4096
  // bytes give 1024; a remainder below one megabyte is dropped.
  unsigned long long bytes = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
  return static_cast<long long>(bytes / (1024ULL * 1024ULL));
}

void DeviceFacts::SetSleepTimeout(int timeout) { g_sleepTimeout = timeout; }
int DeviceFacts::SleepTimeout() { return g_sleepTimeout; }

bool SocialSdk::IsInitialized() { return g_socialInit; }
void SocialSdk::Init(const std::function<void()>& onInitComplete) {
  // Set first, so the callback already sees IsInitialized() as true. A repeated Init runs its
  // callback again.
  g_socialInit = true;
  if (onInitComplete) onInitComplete();
}
void SocialSdk::ActivateApp() { ++g_activations; }
int SocialSdk::ActivationCount() { return g_activations; }
void SocialSdk::Reset() {
  g_socialInit = false;
  g_activations = 0;
}

}  // namespace plat

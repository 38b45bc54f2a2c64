#pragma once
// What the game asks of the device: free storage, the screen's sleep timeout, the platform name.
// On Linux these are stand-ins: the free space is read from the file system that holds the data
// folder, and the setting "device.free_disk_mb" forces the reading (tests, low-storage drills).
#include <functional>
#include <optional>
#include <string>

namespace eng {
class Settings;
}

namespace plat {

class DeviceFacts {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  // Free space of the external storage in whole megabytes, 0 when it cannot be read. A non-empty
  // "device.free_disk_mb" is returned as it is (it may be 0 or negative); a value that is not a
  // whole number is ignored and the storage is read.
  static long long FreeDiskMegabytes();
  static long long FreeDiskMegabytes(const eng::Settings& settings);
  // The same reading, told apart from no reading: nothing when the free space cannot be read (or
  // "device.free_disk_mb" forces "0", the platform's own word for no value). A file system that
  // is full reads 0.
  static std::optional<long long> ReadFreeDiskMegabytes();
  static std::optional<long long> ReadFreeDiskMegabytes(const eng::Settings& settings);

  // The platform the game runs as: our Linux build is the Android store build.
  static const char* PlatformName() { return "Android"; }
  static bool IsIOS() { return false; }

  // Screen sleep timeout (kNeverSleep keeps the screen on). Headless this is only recorded.
  static void SetSleepTimeout(int timeout);
  static int SleepTimeout();
};

// The social-network SDK as the root object uses it at creation: initialise once, report each
// activation of the application. The stand-in records what it was told.
class SocialSdk {
 public:
  static bool IsInitialized();
  // Completes at once; the callback runs when initialisation is done.
  static void Init(const std::function<void()>& onInitComplete);
  static void ActivateApp();
  static int ActivationCount();
  // Back to the state of a fresh process (tests).
  static void Reset();
};

}  // namespace plat

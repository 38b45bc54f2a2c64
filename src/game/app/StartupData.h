#pragma once
// The data work of the start-up that the root runs before the main scene loads: the stored
// data-set versions, and the preparation of the local data (device id, the built-in balance and
// localisation sets once per application version, the first coins, the default spinner).
#include <string>

class StartupData {
 public:
  // The stored balance, localisation and notice versions into StaticSet (each when one is stored).
  static void CopyStoredVersions();
  // True when the built-in sets are going to be installed (first run of this build).
  static bool WillInstallBuiltInData();
  // LocalDataManager's start-up preparation, run once per run on the frame after ManagedStart.
  static void ReadyGameStart();
  // Install the built-in balance [localisation] set: on the fast path once per version code and
  // whenever the stored set does not read back whole, on the slow path when its marker has gone
  // missing from the store.
  static void LoadDataBalance();
  static void LoadDataLocalization();

  // Whether this build has the debug grant (coins and jewels on every start with logging on):
  // Debug builds only; a release build never grants them, whatever the settings say.
  static bool DebugGrantBuilt();

  // The equipped-spinner default granted on the first start, as stored in the spinner category.
  static std::string DefaultSpinnerJSON();
};

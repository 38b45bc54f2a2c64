/*
 * Copies stored data-set versions into the shared constants and prepares the local data, reaching
 * each manager through the root. ReadyGameStart works in a fixed order, because the first coins
 * are read from the balance set installed before them. Its steps run inside guarded, which turns
 * an exception into a report and a trace step so that the next one still runs. Values already in
 * the store keep the coin and spinner grants from being repeated.
 */
#include "game/app/StartupData.h"

#include <exception>
#include <vector>

#include "engine/json/Record.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/BalanceValue.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/Scenes.h"
#include "game/app/StartupTrace.h"
#include "game/app/StaticSet.h"
#include "game/backend/NoticeManager.h"
#include "protocol/ProtocolRecords.h"

namespace {

// Without a root or its constants the code is 1, so any stored install version of 1 or more then
// counts as current.
int appVersionCode() {
  GameStart* root = GameStart::Instance();
  return root && root->staticSet ? root->staticSet->AppVersionCode.value() : 1;
}

void report(const std::string& text) { GameScenes::Storage().report("LocalDataManager.ReadyGameStart / " + text); }

// Runs one preparation step; a failure is reported and the start-up goes on with what it has.
template <class Fn>
void guarded(const char* what, Fn&& fn) {
  // Only exceptions derived from std::exception are absorbed; anything else leaves the start-up.
  // What the step stored before failing stays stored.
  try {
    fn();
  } catch (const std::exception& e) {
    report(std::string(what) + ": " + e.what());
    StartupTrace::Step(std::string(what) + ": failed (" + e.what() + ")");
  }
}

const char* installName(BuiltInInstall i) {
  switch (i) {
    case BuiltInInstall::None: return "already installed";
    case BuiltInInstall::Fast: return "installed (fast path)";
    case BuiltInInstall::Slow: return "installed (slow path)";
    case BuiltInInstall::Again: return "did not read back whole, installed again (fast path)";
    case BuiltInInstall::Failed: return "not installed (reported)";
  }
  // Reached only by a value outside the enumerators. With no default label, a compiler that checks
  // switches can point out a newly added enumerator.
  return "?";
}

// Pairs a test for the key with a way to set it. Both lambdas capture the raw pointer, so the
// marker must not outlive the local store.
BuiltInMarker marker(LocalDataManager* local, const std::string& key) {
  return {[local, key] { return local->GetData(key).has_value(); }, [local, key] { local->SetData(key, "Loaded"); }};
}

}  // namespace

void StartupData::CopyStoredVersions() {
  GameStart* root = GameStart::Instance();
  if (!root) return;
  // Each manager is asked on its own, so a missing one does not hold back the others' versions.
  if (root->balanceDataManager) root->balanceDataManager->VersionCheck();
  if (root->localizationDataManager) root->localizationDataManager->VersionCheck();
  if (root->noticeManager) root->noticeManager->VersionCheck();
  StartupTrace::Step("data-set versions copied: balance " +
                     std::to_string(root->staticSet ? root->staticSet->BalanceDataVersion.value() : 0) +
                     ", localisation " +
                     std::to_string(root->staticSet ? root->staticSet->LocalizationDataVersion.value() : 0) +
                     ", notice " + std::to_string(root->staticSet ? root->staticSet->NoticeDataVersion.value() : 0));
}

bool StartupData::WillInstallBuiltInData() {
  // A preference never written reads as 0, so with version code 110 the test 0 < 110 holds. Once
  // 110 is stored it fails, until a build with a higher code runs.
  return GameScenes::Storage().prefs().getInt(BalanceDataManager::kInitPref, 0) < appVersionCode();
}

void StartupData::ReadyGameStart() {
  StartupTrace::Step("LocalDataManager.ReadyGameStart");
  GameStart* root = GameStart::Instance();
  if (!root) return;
  LocalDataManager* local = root->localDataManager.get();

  guarded("device id", [&] {
    InstantDeviceID* ids = root->instantDeviceID.get();
    if (!ids) return;
    // An existing id is kept; a new one is made only when the stored one is empty.
    if (!ids->GetDeviceID().empty()) {
      StartupTrace::Step("device id: kept");
    } else {
      StartupTrace::Step(ids->SetDeviceID() ? "device id: made" : "device id: could not be made (reported)");
    }
  });
  // Everything below reads or writes the local store, so without it the preparation ends here,
  // after the device id.
  if (!local) {
    StartupTrace::Step("local data: no local store");
    return;
  }
  // Must come before the first coins, which take their amount from the balance data.
  guarded("built-in balance set", [&] { LoadDataBalance(); });
  guarded("built-in localisation set", [&] { LoadDataLocalization(); });

  guarded("first coins", [&] {
    double coins = local->GetCoin();
    bool granted = local->GetData("FirstCoin").has_value();
    // Either sign is enough to refuse: a player who has spent everything has 0 coins but still
    // carries the "FirstCoin" entry, and a player with coins is not topped up even without it.
    if (coins != 0 || granted) {
      StartupTrace::Step("first coins: none granted");
      return;
    }
    // The grant is marked only when it can be paid, so a start with unreadable data grants later.
    std::optional<int32_t> gold;
    if (root->balanceDataManager)
      if (auto text = root->balanceDataManager->GetData("defaultGold")) gold = BalanceValue::ParseInt(*text);
    // Leaves "FirstCoin" unset, so the next start tries the grant again.
    if (!gold) {
      report("the balance value \"defaultGold\" is missing or not an integer; no first coins granted");
      StartupTrace::Step("first coins: defaultGold unreadable (reported)");
      return;
    }
    // Marked before the coins are set, so a start interrupted between the two does not grant a
    // second time.
    local->SetData("FirstCoin", "Get");
    local->SetCoin(*gold);
    StartupTrace::Step("first coins: " + std::to_string(*gold) + " granted");
  });

  guarded("default spinner", [&] {
    // Stored spinners are never overwritten; the default goes in only when the category holds
    // nothing.
    if (local->GetUserDatas(REQ_UserDatas_DataType::Character_A)) {
      StartupTrace::Step("default spinner: spinners already stored");
      return;
    }
    local->SetUserDatas(REQ_UserDatas_DataType::Character_A, DefaultSpinnerJSON());
    StartupTrace::Step("default spinner: stored");
  });

  // Needs both the logging switch and a build that contains the grant. It sets the totals instead
  // of adding to them, so it replaces the balance on each such start.
  if (root->staticSet && root->staticSet->IsLog) {
    if (DebugGrantBuilt()) {
      guarded("debug grant", [&] {
        local->SetCoin(1000000000000.0);
        local->SetJewel(10000);
        StartupTrace::Step("debug grant: coins and jewels set");
      });
    } else {
      StartupTrace::Step("debug grant: not in this build");
    }
  }
}

void StartupData::LoadDataBalance() {
  GameStart* root = GameStart::Instance();
  if (!root || !root->balanceDataManager || !root->localDataManager) return;
  // The marker below captures this raw pointer; the root keeps the store alive during the call.
  LocalDataManager* local = root->localDataManager.get();
  BuiltInInstall done = root->balanceDataManager->InstallBuiltIn(local->resourceFolderKey, local->balanceTXTKey,
                                                                 marker(local, "DataBalance"));
  StartupTrace::Step(std::string("built-in balance set: ") + installName(done));
}

void StartupData::LoadDataLocalization() {
  GameStart* root = GameStart::Instance();
  if (!root || !root->localizationDataManager || !root->localDataManager) return;
  LocalDataManager* local = root->localDataManager.get();
  BuiltInInstall done = root->localizationDataManager->InstallBuiltIn(
      local->resourceFolderKey, local->localizationTXTKey, marker(local, "DataLocalization"));
  StartupTrace::Step(std::string("built-in localisation set: ") + installName(done));
}

bool StartupData::DebugGrantBuilt() {
#ifdef GRUMBLE_DEBUG_GRANT
  return true;
#else
  return false;
#endif
}

// Builds a list with one record, because the category is stored as a JSON array. The entries of
// Datas are positional, so their order matters, and enums are written as numbers.
std::string StartupData::DefaultSpinnerJSON() {
  std::vector<RES_UserDatas_CharacterA> spinners(1);
  spinners[0].Datas = {"Spinner_80000", "0", "1", "1", "Skin_80000", "Icon_Skin_80000"};
  return eng::json::write(spinners, eng::json::EnumStyle::Number);
}

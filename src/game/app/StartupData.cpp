#include "game/app/StartupData.h"

#include "engine/save/PlayerPrefs.h"
#include "game/app/GameStart.h"
#include "game/app/StartupTrace.h"
#include "game/app/StaticSet.h"

namespace {
int appVersionCode() {
  GameStart* root = GameStart::Instance();
  return root && root->staticSet ? root->staticSet->AppVersionCode.value() : 1;
}
}  // namespace

void StartupData::CopyStoredVersions() {
  StartupTrace::Step("data-set versions copied (not built yet)");
}

bool StartupData::WillInstallBuiltInData() {
  return eng::PlayerPrefs::instance().getInt("InitDataBalance", 0) < appVersionCode();
}

void StartupData::ReadyGameStart() {
  StartupTrace::Step("LocalDataManager.ReadyGameStart");
  StartupTrace::Step("device id (not built yet)");
  LoadDataBalance();
  LoadDataLocalization();
  StartupTrace::Step("first coins (not built yet)");
  StartupTrace::Step("default spinner (not built yet)");
}

void StartupData::LoadDataBalance() { StartupTrace::Step("built-in balance set (not built yet)"); }
void StartupData::LoadDataLocalization() { StartupTrace::Step("built-in localisation set (not built yet)"); }

std::string StartupData::DefaultSpinnerJSON() {
  return R"([{"Datas":["Spinner_80000","0","1","1","Skin_80000","Icon_Skin_80000"]}])";
}

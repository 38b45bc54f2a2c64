/*
 * Asks the backend about a newer application version and opens the panel that fits the answer.
 * CheckVersion queues the request, and its reply goes to Protocol_VersionCheck_Complete, which
 * shows the forced notice or the optional offer under their common root. SetPanels hides whatever
 * it is given, so the reply handler has to switch on both the root and one panel.
 */
#include "game/backend/VersionChecker.h"

#include "engine/json/Record.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/StartupTrace.h"
#include "game/backend/ProtocolRequests.h"

namespace Tovix {

namespace {
void setActive(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void GameVersionChecker::HidePanels() {
  setActive(VersionCheck, false);
  setActive(Main_NewUpdateAvailable_Panel, false);
  setActive(Main_NewUpdate_Panel, false);
}

void GameVersionChecker::SetPanels(eng::GameObject* versionCheck, eng::GameObject* available, eng::GameObject* forced) {
  VersionCheck = versionCheck;
  Main_NewUpdateAvailable_Panel = available;
  Main_NewUpdate_Panel = forced;
  HidePanels();
}

void GameVersionChecker::CheckVersion() {
  // The handler tests this Ref, so a reply that arrives after the checker is gone is dropped.
  eng::Ref<GameVersionChecker> self(this);
  Protocol_VersionCheck::Request([self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
    if (self) self->Protocol_VersionCheck_Complete(rCode, rDataStr);
  });
}

void GameVersionChecker::Protocol_VersionCheck_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  if (rCode != DefineType::ResponseCode::Success) return;
  auto res = eng::json::read<RES_VersionCheck>(rDataStr);
  if (!res.IsUpdate) return;
  if (res.UpdateType == 2) {
    StartupTrace::Step("version check: forced update to " + std::to_string(res.AppVersion));
    setActive(VersionCheck, true);
    setActive(Main_NewUpdate_Panel, true);
  } else if (res.UpdateType == 1) {
    GameStart* root = GameStart::Instance();
    // CheckDaily comes last, after the pointer tests. The key holds the version: 120 gives
    // "VersionCheck120", so 121 has its own daily offer.
    if (root && root->balanceDataManager && root->balanceDataManager->CheckDaily(DailyKey(res.AppVersion))) {
      StartupTrace::Step("version check: update " + std::to_string(res.AppVersion) + " offered");
      setActive(VersionCheck, true);
      setActive(Main_NewUpdateAvailable_Panel, true);
    }
  }
}

}  // namespace Tovix

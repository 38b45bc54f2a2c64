#pragma once
// The application version check, made after the login on every run but the first: no update, an
// optional update offered at most once per UTC day for each offered version, or a forced update.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "protocol/DefineType.h"

namespace Tovix {

class GameVersionChecker : public eng::Component {
 public:
  // Scene objects: the root of the update panels, the optional-update offer and the forced-update
  // notice. Hidden when the checker is created (and whenever SetPanels gives new ones).
  eng::Ref<eng::GameObject> VersionCheck;
  eng::Ref<eng::GameObject> Main_NewUpdateAvailable_Panel;
  eng::Ref<eng::GameObject> Main_NewUpdate_Panel;

  void Awake() override { HidePanels(); }
  void SetPanels(eng::GameObject* versionCheck, eng::GameObject* available, eng::GameObject* forced);

  // Queues the version check with Protocol_VersionCheck_Complete as its handler.
  void CheckVersion();
  // Called by the optional-update offer's buttons after they close it; no effect.
  void NextStep() {}
  void Protocol_VersionCheck_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);

  // The daily key of the optional update for a server version.
  static std::string DailyKey(int appVersion) { return "VersionCheck" + std::to_string(appVersion); }

 private:
  void HidePanels();
};

}  // namespace Tovix

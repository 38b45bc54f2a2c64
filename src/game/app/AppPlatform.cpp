/*
 * Builds the platform services as one component and connects the game's wrappers to them.
 * AddPlatformWrappers creates PlatformServices first, because the wrappers are constructed with
 * its members, and AnalyticsEventsManager keeps a reference to one. While it lives, the component
 * is reachable through Current() and lends its event log to the Shell.
 */
#include "game/app/AppPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Widgets.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/DebugConsoleOptions.h"
#include "game/app/GameStart.h"
#include "game/app/LocalNotificationManager.h"
#include "game/app/ReachabilityManager.h"
#include "game/backend/NetworkManager.h"
#include "game/menu/SystemPopups.h"
#include "platform/debug/DebugConsole.h"
#include "platform/shell/Shell.h"

namespace {
PlatformServices* g_current = nullptr;

std::filesystem::path eventLogPath(const eng::Settings& settings, const std::filesystem::path& dataFolder) {
  const std::string& file = settings.get("analytics.file");
  return file.empty() ? dataFolder / "events.jsonl" : std::filesystem::path(file);
}
}  // namespace

// Members are built in the order the class declares them, so eventLog must stay declared ahead of
// the services that are given it here.
PlatformServices::PlatformServices(const eng::Settings& settings, const std::filesystem::path& dataFolder,
                                   plat::HttpClient& http)
    : eventLog(eventLogPath(settings, dataFolder)),
      analytics(eventLog),
      notifications({.desktop = plat::LocalNotifications::DesktopAvailable(), .appName = "Grumbleball"}, &eventLog),
      reachability(http, plat::HostReachability::OptionsFromSettings(settings)),
      picker(plat::FileImagePicker::FileFromSettings(settings)),
      sharing(eventLog, dataFolder) {
  g_current = this;
  plat::Shell::SetEventLog(&eventLog);
}

PlatformServices::~PlatformServices() {
  // Only the instance that is still current clears the globals. If a newer one has taken over,
  // destroying the older must not unhook it.
  if (g_current == this) {
    g_current = nullptr;
    // Runs before the members are destroyed, so the Shell drops its pointer while the log still
    // exists.
    plat::Shell::SetEventLog(nullptr);
  }
}

PlatformServices* PlatformServices::Current() { return g_current; }

void AddPlatformWrappers(eng::GameObject* rootObj, GameStart* root, eng::GameObject* canvas,
                         const eng::Settings& settings, const std::filesystem::path& dataFolder,
                         plat::HttpClient& http) {
  using eng::GameObject;
  auto* services =
      GameObject::Create("PlatformServices", rootObj)->AddComponent<PlatformServices>(settings, dataFolder, http);
  root->localNotificationManager = GameObject::Create("LocalNotificationManager", rootObj)
                                       ->AddComponent<LocalNotificationManager>(services->notifications);
  root->analyticsEventsManager =
      GameObject::Create("AnalyticsEventsManager", rootObj)->AddComponent<AnalyticsEventsManager>(services->analytics);
  root->reachabilityManager =
      GameObject::Create("ReachabilityManager", rootObj)->AddComponent<ReachabilityManager>(services->reachability);
  GameObject::Create("DebugConsoleOptions", rootObj)->AddComponent<DebugConsoleOptions>(plat::DebugConsole::Instance());

  GameObject* lost = GameObject::Create("Main_NetworkError_Panel", canvas);
  lost->SetActive(false);
  // The click handler holds a Ref and tests it before use, so a click after the panel is gone does
  // nothing.
  eng::Ref<Main_NetworkError_Panel> lostPanel(lost->AddComponent<Main_NetworkError_Panel>());
  // The whole panel is its retry button.
  lost->AddComponent<eng::Button>()->onClick.AddListener([lostPanel] {
    if (lostPanel) lostPanel->Click_Button();
  });
  GameObject::Create("Text", lost)
      ->AddComponent<eng::Label>()
      ->setText("The connection to the game server was lost. Tap to try again.");
  // Without a networkManager the popup is still created, hidden, but nothing is told about it.
  if (root->networkManager) root->networkManager->NetworkLost = lost;
}

#pragma once
// The platform services of the running game (the local stand-ins of the notification, analytics,
// reachability, image-picker and sharing services, all writing to one event log) and the root's
// wrappers around them. The services live on the root object, so the main scene's screens reach
// them for as long as the root lives.
#include <filesystem>

#include "engine/core/Component.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/EventLog.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/picker/ImagePicker.h"
#include "platform/reachability/Reachability.h"
#include "platform/sharing/Sharing.h"

namespace eng {
class GameObject;
class Settings;
}  // namespace eng
namespace plat {
class HttpClient;
}
class GameStart;

class PlatformServices : public eng::Component {
 public:
  // The event log is "analytics.file", else events.jsonl in `dataFolder`; screenshots go to
  // `dataFolder`. Desktop notifications are shown when the desktop offers them.
  PlatformServices(const eng::Settings& settings, const std::filesystem::path& dataFolder, plat::HttpClient& http);
  ~PlatformServices() override;

  // The services of the live root, or null.
  static PlatformServices* Current();

  plat::EventLog eventLog;
  plat::LocalAnalytics analytics;
  plat::LocalNotifications notifications;
  plat::HostReachability reachability;
  plat::FileImagePicker picker;
  plat::LocalSharing sharing;

  // Delivers the notifications that are due.
  void Update() override { notifications.Poll(); }
};

// Adds the services and the root's wrappers (notifications, analytics, reachability, debug
// options) under the root object, and the network-error popup under the root's canvas as the
// transport's network-lost object. Call after the transport is built.
void AddPlatformWrappers(eng::GameObject* rootObj, GameStart* root, eng::GameObject* canvas,
                         const eng::Settings& settings, const std::filesystem::path& dataFolder,
                         plat::HttpClient& http);

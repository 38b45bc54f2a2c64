#pragma once
// Local notifications for the main-menu chest slots (`GameStart.localNotificationManager`). When
// the application goes to the background it schedules one notification for every slot whose
// opening timer is still running, due when the chest can be opened; when the application comes
// back it cancels them all and clears the badge. The menu's application-state watcher calls
// OnPause and OnFocus.
//
// The slots come from the stored user-data category "MainMenuSlot" (its JSON: "ItemList", each
// slot with "ID", "State" and "OpenTime"); the texts from the localisation table ("LocalPushTitle",
// and "LocalPush" followed by the slot's id). Both are read through replaceable functions, so the
// chest slots and texts can be faked. A failure during a pass is reported under the error title
// LocalNotificationManager with the step hints reached, and play goes on.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/timing/Clock.h"
#include "platform/notifications/LocalNotifications.h"

class LocalNotificationManager : public eng::Component {
 public:
  static constexpr int kFirstId = 1004;
  static constexpr int kCountingState = 2;

  explicit LocalNotificationManager(plat::LocalNotificationService& service) : service_(service) {}
  ~LocalNotificationManager() override;

  // The last notification the user tapped (kept, not read).
  std::optional<plat::LocalNotification> m_clickedNotification;
  bool m_notificationsEnabled = false;
  // Id of the next scheduled notification.
  int ScheduledNotificationId = 1;

  // The stored slot list JSON; nothing when none is stored. The root's local store when unset.
  std::function<std::optional<std::string>()> ReadSlotList;
  // The text of a localisation key in the current language (empty when it has none). The root's
  // localisation table when unset.
  std::function<std::string(const std::string& key)> Localize;
  // Where failures go; ZarqErrorManager when unset.
  std::function<void(const std::string& message, const std::vector<std::string>& hints)> Report;

  // Registers the tap handler with the service, then Initialize.
  void Start() override;
  // Lets go of the service's tap event.
  void OnDestroy() override;
  void Initialize();
  // The scheduling pass.
  void OnPause();
  void OnFocus() { AllClear_LocalNotification(); }
  void AllClear_LocalNotification();
  void Set_LocalNotification(int second, const std::string& title, const std::string& text);
  void OnNotificationClicked(const plat::LocalNotification& notification) { m_clickedNotification = notification; }

  struct Slot {
    std::string ID;
    int State = 0;
    eng::Ticks OpenTime = 0;  // UTC
  };
  // The slots of a stored slot list, in list order; nothing when "ItemList" is absent. Throws
  // std::exception on text that is not such a list. "OpenTime" is read as a UTC date and time
  // ("2024-03-01T09:30:00", optionally with a fraction of up to 7 digits and "Z" or an offset)
  // or as a tick count.
  static std::optional<std::vector<Slot>> ReadSlots(const std::string& json);
  // The tick count of such a date and time; throws std::invalid_argument when it is not one.
  static eng::Ticks ParseDateTime(const std::string& text);

 private:
  std::optional<std::string> StoredSlotList();
  std::string Text(const std::string& key);

  plat::LocalNotificationService& service_;
  int clickListener_ = 0;
};

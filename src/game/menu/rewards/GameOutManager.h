#pragma once
// The application-state watcher of the menu (`Main.gameOutManager`). Leaving the foreground
// commits the idle gold, stores the moment of leaving ("LogOutGameTime", UTC ticks) and schedules
// the chest-slot notifications; coming back cancels them, claims the offline gold for the whole
// minutes away (through the backend, at most "OfflineGoldTimeMinut"), checks the chat connection
// and the free disk space. The menu's start-up claims once too, for time spent with the game
// closed. Each change acts once: a second pause without a focus between does nothing.
//
// The log-out time is reset only by a successful reply (a failed one loses no minutes), and only
// when no leaving was stored since the claim was sent; no second claim is sent while one waits.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "protocol/DefineType.h"

class GameOutManager : public eng::Component {
 public:
  enum class State { None = 0, OnFocus = 1, OnPause = 2 };

  // Offline gold may be paid: false from a match start until the match returns to the menu.
  bool isGetPossible = true;
  State CurrentState = State::None;

  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  void OnPause();
  void OnFocus();
  // Sends the offline-gold claim; true when one was sent.
  bool GetGold();
  void CheckPeriodJewel();
  void Protocol_GetOutGameReward_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);

  // The gold of `minutes` granted: minutes × (BaseStatus + (level − 1) × LvUpStatus) of row 4.
  static double OfflineGold(int minutes);
  // Credits a granted reply (also one restored after a restart); returns the gold.
  static double PayReply(const std::string& rDataStr);

  bool ClaimWaiting() const { return claimFrom_.has_value(); }

 private:
  // The stored log-out time the waiting claim was made from.
  std::optional<std::string> claimFrom_;
};

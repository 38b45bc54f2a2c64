#pragma once
// The menu's free chest: ready T minutes (balance "freeChestTime") after the last claim, fuller
// after 2T. While waiting the menu shows the disabled button with a countdown; when ready the
// enabled button with the one- or two-level picture. A click asks the backend, which decides how
// many chests (id 1010) the claim gives; they open on the chest-opening screen (popup 13), and the
// period starts again. The last claim is kept under "FreeBoxManager_Time" (UTC ticks); the first
// look of a new player stores now.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/timing/Clock.h"
#include "engine/ui/Widgets.h"
#include "protocol/DefineType.h"

class FreeBoxManager : public eng::Component {
 public:
  static constexpr const char* kKey = "FreeBoxManager_Time";
  static constexpr int kChestId = 1010;
  enum class State { Waiting, Ready_1, Ready_2 };

  eng::Ref<eng::GameObject> Button_FreeBox_On;
  eng::Ref<eng::GameObject> Button_FreeBox_Off;
  eng::Ref<eng::Label> Button_FreeBox_Off_Time;
  eng::Ref<eng::GameObject> Box_1;
  eng::Ref<eng::GameObject> Box_2;
  eng::Subscription freeCoinTimer;

  void CheckFreeBox();
  void Click_Box();
  void Protocol_FreeBox_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);

  eng::Ticks GetTimeData();
  void SetTimeData(eng::Ticks ticks);

  // The state at UTC now from the last claim and T (minutes).
  static State StateAt(eng::Ticks lastClaim, int minutes, eng::Ticks utcNow);
  // "freeChestTime" of the balance set (240 when absent).
  static int PeriodMinutes();
  // Opens `count` chests of id 1010 on the chest-opening screen; without the screen it logs that
  // they would open.
  static void OpenChests(int count);
  // Chests granted while the chest-opening screen could not be reached (a reply restored before
  // the menu was up); opened at the next look.
  static inline int pendingChests = 0;

 private:
  void SetTimer();
  State state_ = State::Waiting;
  eng::Subscription recheck_;
};

#pragma once
// Daily attendance: after a successful login the menu asks the backend once per local day of the
// month (player preference "CheckDaily_Reward"); the reply lists the attendance days collected.
// The attendance popup (type 83) shows every day of the balance table "Attendance" with the
// collected ones marked, and when the backend has just granted today's reward the jewels of the
// last collected day are credited and shown in the jewel popup (type 45).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/types/UIPopUp.h"
#include "protocol/DefineType.h"

class DailyRewardManager : public eng::Component {
 public:
  static constexpr const char* kPrefKey = "CheckDaily_Reward";
  static constexpr int kMaxDays = 28;

  // Sends the attendance request unless a Get reply came on this day of the month.
  void CheckDailyReward();
  void Protocol_DailyReward_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);

  // The number of days marked AlreadyGet in a reply's day list, in its order; throws on a list
  // that does not read.
  static int CollectedDays(const std::string& rewardListDataJSON);
};

class Main_AttendanceCheck : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_AttendanceCheck"; }

  // One element per day slot, in day order.
  std::vector<eng::Ref<eng::GameObject>> DayClear;
  std::vector<eng::Ref<eng::Label>> DayText;
  std::vector<eng::Ref<eng::Label>> DayCount;

  // Fills the days and marks the collected ones; with isGet credits the last collected day's
  // jewels and shows them in the jewel popup. Returns the jewels credited.
  int SetDatas(const std::string& jsonData, bool isGet);
};

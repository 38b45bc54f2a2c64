#pragma once
// The timed messages of the battle display:
//   the centre message (GameMessageText): a localised line with an animation, shown for 4 s;
//   the guide talk box (GuideTalkUI): slides in from below with a voice, shown for 3 s;
//   the message box (InGameMsg): a given text, shown for 3 s.
// Each keeps its one-shot timer in a field and cancels it before arming a new one, so a new
// message restarts the full time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"

class TextLabel;

class GameMessageText : public eng::Component {
 public:
  static constexpr double kShowSeconds = 4.0;
  static constexpr const char* kAnimState = "Play";

  eng::Ref<TextLabel> messageText;
  eng::Subscription textTimer;

  // Guide talks.
  void Show_GameStart();
  void Show_DecreaseMap();
  // Centre messages.
  void Show_Resurrection();
  void Show_GameStart_TeamBattle();
  void Show_GameStart_TeamBattle_BoosterTime();
  void Show_GameStart_TeamBattle_RemainingTime();
  void Show_GameStart_TeamBattle_AdditionalTime();
  void Show_GameStart_TeamBattle10vs10_Start();
  void Show_GameStart_TeamBattle10vs10_End();
  // Hides the centre message at once and cancels its timer.
  void Hide();

  // Shows the localised line of the key in the centre, every "{0}" replaced by `value` when given.
  void ShowCentre(const std::string& key, const int* value);
  // Passes the localised line of the key to the guide talk box.
  void ShowGuide(const std::string& key);
};

class GuideTalkUI : public eng::Component {
 public:
  static constexpr double kShowSeconds = 3.0;
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kDownY = -400.0f;

  eng::Ref<TextLabel> MessageText;
  eng::Ref<eng::GameObject> Mover;
  // Empty while the box is down.
  eng::Subscription ShowTimer;

  // Cancels the timer and parks the box out of view.
  void Init();
  // Shows the message: slides the box up when it is down, and keeps it up for 3 s after the last
  // message.
  void ShowText(const std::string& message);
  // Slides the box down without touching the timer.
  void HideText();
  void TestRun() { ShowText("123"); }

  bool IsUp() const { return !ShowTimer.Empty(); }

 private:
  void Slide(float toY);
  eng::Tweener slide_;
};

class InGameMsg : public eng::Component {
 public:
  static constexpr double kShowSeconds = 3.0;

  eng::Ref<TextLabel> Text_Msg;
  eng::Subscription ShowTimer;

  // Shows the box with the text for 3 s.
  void Show(const std::string& text);
};

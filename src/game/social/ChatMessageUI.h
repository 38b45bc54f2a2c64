#pragma once
// The chat toast on the persistent root (`GameStart.chatMessageUI`): a friend's chat line or room
// invite under the friend's name, shown for 3.5 s after the last one came.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Widgets.h"

class ChatMessageUI : public eng::Component {
 public:
  static constexpr double kShowSeconds = 3.5;

  // ---- the record, in declared order ----
  // The toast's "Show" animation: counts the times it was played from its start.
  int anim = 0;
  eng::Ref<eng::Label> Text_Name;
  eng::Ref<eng::Label> Text_Normal;
  eng::Subscription ShowTimer;

  void Awake() override { gameObject()->SetActive(false); }
  void OnDestroy() override { ShowTimer.Dispose(); }
  void Show(const std::string& name, const std::string& text);
  bool IsShown() const { return gameObject()->activeSelf(); }
};

/*
 * Puts a new line in the toast and restarts its hide timer, so a second message 2 s after the
 * first keeps it up until 5.5 s.
 */
#include "game/social/ChatMessageUI.h"

#include "engine/core/GameObject.h"
#include "engine/timing/Timer.h"

void ChatMessageUI::Show(const std::string& name, const std::string& text) {
  gameObject()->SetActive(true);
  if (Text_Name) Text_Name->setText(name);
  if (Text_Normal) Text_Normal->setText(text);
  ++anim;
  ShowTimer.Dispose();
  eng::Ref<eng::GameObject> self(gameObject());
  ShowTimer = eng::Timer::Once(
      kShowSeconds,
      [self] {
        if (self) self->SetActive(false);
      },
      eng::TimeKind::Scaled, gameObject());
}

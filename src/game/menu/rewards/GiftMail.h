#pragma once
// The menu's gift-mail button (on `Main.Button_Mail`): each click claims the oldest gift of the
// mailbox. The backend removes it and returns what it held and the gifts that remain. The coins
// and jewels are credited when the reply arrives (the gift grant handler of the request class,
// which also pays a reply to a claim sent before a restart); the button shows the gold popup
// (type 1) for coins and the jewel popup (type 45) for jewels, the jewel popup opening as the gold
// one closes when a gift holds both, and stores the remaining mailbox.
#include <string>

#include "engine/core/Component.h"
#include "protocol/DefineType.h"

class Button_GiftMail : public eng::Component {
 public:
  void ButtonClick();
  void Protocol_Gift_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
};

#pragma once
// What the menu (its refresh, the room-full popup) asks of the chat client and the friend page,
// which come with the social screens: connect, and the friend row whose join button was pressed
// last. (The nickname entry's reconnect is `MenuLinks::reConnectChat`.) The social screens set the links when
// they are built; unset, nothing happens (and there is no last row).
//
//   Seam<SocialLinks>().Connect();
#include <functional>
#include <optional>
#include <string>

#include "game/seams/SeamRegistry.h"

namespace eng {
class GameObject;
}

// The friend row whose join button was pressed last (`Main_Friend_Panel.LastJoinRoomItem`).
struct FriendJoinRow {
  std::string userName;  // its `Text_UserName`
  eng::GameObject* buttonJoinOff = nullptr;
  eng::GameObject* buttonJoinOn = nullptr;
};

struct SocialLinks {
  // `Zarq_ChatManager.Connect`, `CheckConnect` and `DisConnect`.
  std::function<void()> connect;
  std::function<void()> checkConnect;
  std::function<void()> disConnect;
  // `Main_Friend_Panel.LastJoinRoomItem`.
  std::function<std::optional<FriendJoinRow>()> lastJoinRoomItem;

  // Through the links; false when the link is unset.
  bool Connect() const;
  void CheckConnect() const;
  void DisConnect() const;
  std::optional<FriendJoinRow> LastJoinRoomItem() const;
};

// The links of the running game: Seam<SocialLinks>() (one set per process; ResetSeams puts the defaults back).

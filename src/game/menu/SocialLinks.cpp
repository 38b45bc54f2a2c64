/*
 * Passes the menu's chat and friend-row requests to whichever links are set; Connect alone reports
 * whether its link was there.
 */
#include "game/menu/SocialLinks.h"

bool SocialLinks::Connect() const {
  if (!connect) return false;
  connect();
  return true;
}
void SocialLinks::CheckConnect() const {
  if (checkConnect) checkConnect();
}
void SocialLinks::DisConnect() const {
  if (disConnect) disConnect();
}
std::optional<FriendJoinRow> SocialLinks::LastJoinRoomItem() const {
  return lastJoinRoomItem ? lastJoinRoomItem() : std::nullopt;
}

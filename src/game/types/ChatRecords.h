#pragma once
// The records the chat service carries between players, in their one wire form: a private message
// is the JSON of ChatData_PrivateMessage (members in declared order, enumerations by name, the send
// time as UTC text to the second with a trailing "Z"), and a room invite travels as the JSON of
// ChatData_CreateRoom inside a JoinRoom message. The chat manager, the match's invite and leave
// senders and the friend list all read and write them here.
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Record.h"
#include "engine/timing/Clock.h"
#include "game/types/RoomTypes.h"

// Names of the room types on the wire ("FFA", "Team10v10", "Team3v3").
GB_ENUM_NAMES(RoomTypes::RoomType, FFA, Team10v10, Team3v3)

struct ChatTypes {
  // `Zarq_ChatManager.PrivateMessageType`.
  enum class PrivateMessageType { Chat = 0, Where_Q, Where_A, JoinRoom, OutRoom, UserStatus_Q, UserStatus_A };
  // `Zarq_ChatManager.UserStatus`.
  enum class UserStatus { Offline = 0, Online = 1, Gaming = 2 };
  // `Zarq_ChatManager.SendMessageType`.
  enum class SendMessageType { Clan = 0, Friend = 1 };
  GB_NESTED_ENUM_NAMES(PrivateMessageType, Chat, Where_Q, Where_A, JoinRoom, OutRoom, UserStatus_Q, UserStatus_A)
};

// One private message.
struct ChatData_PrivateMessage {
  ChatTypes::PrivateMessageType pmType = ChatTypes::PrivateMessageType::Chat;
  std::string message;
  std::string sendTimeUTC;
  GB_RECORD(ChatData_PrivateMessage, pmType, message, sendTimeUTC)
};

// A room invite: the room a friend opened or entered.
struct ChatData_CreateRoom {
  RoomTypes::RoomType roomType = RoomTypes::RoomType::FFA;
  std::string gameRoomName;
  std::string nickName;
  std::string sendTimeUTC;
  GB_RECORD(ChatData_CreateRoom, roomType, gameRoomName, nickName, sendTimeUTC)
};

namespace ChatWire {
// "2024-05-01T12:00:00Z": the UTC time to the whole second (rounded down).
std::string TimeText(eng::Ticks utc);
// The time of a text in that form, or nothing for any other text.
std::optional<eng::Ticks> ParseTime(std::string_view text);
// The current UTC time of the game's clock in that form.
std::string NowText();

std::string Write(const ChatData_PrivateMessage& m);
std::string Write(const ChatData_CreateRoom& invite);
// Reads a message body; throws std::runtime_error (with the reason) when it is not one: not a JSON
// object, a member missing or of the wrong kind, a time not in the wire form.
ChatData_PrivateMessage ReadMessage(std::string_view text);
ChatData_CreateRoom ReadInvite(std::string_view text);
// A stored invite list (a JSON array of invites); throws on a malformed list.
std::vector<ChatData_CreateRoom> ReadInvites(std::string_view text);
std::string WriteInvites(const std::vector<ChatData_CreateRoom>& invites);

// The invite a player sends for the room they are in, stamped now.
ChatData_CreateRoom Invite(RoomTypes::RoomType roomType, const std::string& roomName, const std::string& nickName);

// Base64 of the UTF-8 bytes of a text, and back (throws on text that is not Base64).
std::string ToBase64(const std::string& text);
std::string FromBase64(std::string_view text64);

// Whether a room name's map field ("FFA_0_...", "Team10v10_2_...") fits its room type: 0 for a
// free-for-all, 1 or 2 for 10 vs 10; nothing else fits. Gives the map when it fits.
std::optional<RoomTypes::MapType> MapOfRoom(RoomTypes::RoomType roomType, const std::string& roomName);
}  // namespace ChatWire

/*
 * Converts chat records to and from their wire text and checks what comes in. Reading runs in a
 * fixed order: parse to an object, check that the members are present, convert to the record, then
 * check the send time. The single-record readers turn failures along that path into
 * std::runtime_error with a reason. Times, Base64 text and room names have their own small
 * converters.
 */
#include "game/types/ChatRecords.h"

#include <cstdio>
#include <stdexcept>

#include "protocol/XTea.h"

namespace ChatWire {

namespace {
using eng::json::Json;
constexpr auto kNames = eng::json::EnumStyle::Name;

// Reads n digits from position at, so "2024" builds up as 2, 20, 202, 2024. Signs and spaces give
// -1. The caller must make sure that at + n lies within the text.
int digits(std::string_view s, size_t at, size_t n) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

Json object(std::string_view text, const char* what) {
  Json j;
  try {
    j = eng::json::parse(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(what) + " is not JSON: " + e.what());
  }
  if (!j.is_object()) throw std::runtime_error(std::string(what) + " is not a JSON object");
  return j;
}

// Tests presence only; the kind of the value is left to the later steps.
void need(const Json& j, const char* member, const char* what) {
  if (!j.contains(member)) throw std::runtime_error(std::string(what) + " has no " + member);
}

void checkTime(const std::string& text, const char* what) {
  // Tests whether a time came back, not its value, so a valid time of zero ticks passes.
  if (!ParseTime(text)) throw std::runtime_error(std::string(what) + " has a send time not in the wire form: " + text);
}
}  // namespace

// The "Z" is fixed text, so the argument must already be UTC; no conversion happens here.
std::string TimeText(eng::Ticks utc) {
  eng::CivilTime c = eng::DateTime::ToCivil(utc);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

std::optional<eng::Ticks> ParseTime(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SSZ
  if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != 'Z')
    return std::nullopt;
  const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
  const int h = digits(s, 11, 2), mi = digits(s, 14, 2), se = digits(s, 17, 2);
  // A failed field is -1. Year 0 is refused too, while a month such as 13 passes here and is left
  // to FromCivil, whose exceptions become an empty result.
  if (y < 1 || mo < 0 || d < 0 || h < 0 || mi < 0 || se < 0) return std::nullopt;
  try {
    return eng::DateTime::FromCivil(y, mo, d, h, mi, se);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string NowText() { return TimeText(eng::DateTime::UtcNow()); }

std::string Write(const ChatData_PrivateMessage& m) { return eng::json::write(m, kNames); }
std::string Write(const ChatData_CreateRoom& invite) { return eng::json::write(invite, kNames); }

ChatData_PrivateMessage ReadMessage(std::string_view text) {
  Json j = object(text, "the message");
  for (const char* m : {"pmType", "message", "sendTimeUTC"}) need(j, m, "the message");
  // Refuses a number or null as the text before the conversion has to interpret it.
  if (!j["message"].is_string()) throw std::runtime_error("the message's text is not a string");
  ChatData_PrivateMessage out;
  try {
    eng::json::fromJson(j, out, "message");
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("the message cannot be read: ") + e.what());
  }
  checkTime(out.sendTimeUTC, "the message");
  return out;
}

// Does not compare the room name with the room type; MapOfRoom does that.
ChatData_CreateRoom ReadInvite(std::string_view text) {
  Json j = object(text, "the invite");
  for (const char* m : {"roomType", "gameRoomName", "nickName", "sendTimeUTC"}) need(j, m, "the invite");
  ChatData_CreateRoom out;
  try {
    eng::json::fromJson(j, out, "invite");
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("the invite cannot be read: ") + e.what());
  }
  checkTime(out.sendTimeUTC, "the invite");
  return out;
}

// Skips the member and send time checks of ReadInvite, so callers must expect that ParseTime may
// return nothing for an entry.
std::vector<ChatData_CreateRoom> ReadInvites(std::string_view text) {
  return eng::json::read<std::vector<ChatData_CreateRoom>>(std::string(text));
}

std::string WriteInvites(const std::vector<ChatData_CreateRoom>& invites) { return eng::json::write(invites, kNames); }

ChatData_CreateRoom Invite(RoomTypes::RoomType roomType, const std::string& roomName, const std::string& nickName) {
  ChatData_CreateRoom invite;
  invite.roomType = roomType;
  invite.gameRoomName = roomName;
  invite.nickName = nickName;
  invite.sendTimeUTC = NowText();
  return invite;
}

std::string ToBase64(const std::string& text) {
  return Tovix::Base64Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Decoded bytes are copied as they are, without a check that they form UTF-8.
std::string FromBase64(std::string_view text64) {
  Tovix::Bytes b = Tovix::Base64Decode(text64);
  return std::string(b.begin(), b.end());
}

// For "Team10v10_2_x" the underscores are at 9 and 11, the field is "2" and the result is
// Team10v10Map2. Without a second underscore the field runs to the end. The part before the first
// underscore is not read.
std::optional<RoomTypes::MapType> MapOfRoom(RoomTypes::RoomType roomType, const std::string& roomName) {
  const size_t a = roomName.find('_');
  if (a == std::string::npos) return std::nullopt;
  const size_t b = roomName.find('_', a + 1);
  const std::string field = roomName.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  if (field.size() != 1 || field[0] < '0' || field[0] > '9') return std::nullopt;
  const int map = field[0] - '0';
  using RT = RoomTypes::RoomType;
  if (roomType == RT::FFA && map == 0) return RoomTypes::MapType::FFAMap1;
  // The cast holds because the map digits 1 and 2 equal the enum values. Team3v3 has no map and
  // falls through.
  if (roomType == RT::Team10v10 && (map == 1 || map == 2)) return static_cast<RoomTypes::MapType>(map);
  return std::nullopt;
}

}  // namespace ChatWire

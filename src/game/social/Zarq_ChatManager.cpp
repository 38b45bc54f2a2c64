/*
 * Keeps one chat connection under the player's nickname and carries private messages, clan lines,
 * presence and room invites over it. Update services the client, whose listener callbacks come
 * back to this same object. Once connected it asks the friends for their status and subscribes to
 * the clan channel; incoming private messages are checked for age, type and friendship before they
 * reach the toast, the stored invites or the status map. A null chatClient means no connection,
 * and most sends then only start one. Discarded clients wait in retired_ until a later frame, so
 * none is deleted inside its own callback.
 */
#include "game/social/Zarq_ChatManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/json/Record.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/ReachabilityManager.h"
#include "game/app/StaticSet.h"
#include "game/app/ZarqErrorManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/Main.h"
#include "game/social/ChatMessageUI.h"
#include "game/social/Main_Friend_Panel.h"
#include "game/social/SocialCommon.h"
#include "protocol/ProtocolRecords.h"

namespace {

constexpr const char* kTag = "chat";
using PM = ChatTypes::PrivateMessageType;

GameStart* app() { return GameStart::Instance(); }
LocalDataManager* local() { return social::Local(); }
std::string nickName() { return social::NickName(); }
bool reachable() { return social::Reachable(); }
std::string localized(const std::string& key) { return social::Text(key); }

// A decimal integer and nothing else.
std::optional<int> decimal(const std::string& s) {
  // At most nine characters, sign included, keeps the result inside an int: the largest is
  // 999999999. For "-12" the loop starts at index 1, v becomes 1 and then 12, and -12 is returned.
  // A lone "-", a "+" or a space gives no value.
  if (s.empty() || s.size() > 9) return std::nullopt;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  int v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return s[0] == '-' ? -v : v;
}

// The room the player is in on the real-time service, if any.
std::optional<std::string> currentRoomName() {
  // There is no battle world while the player is only in the menu, so a missing GamePlay simply
  // means no room.
  GamePlay* g = GamePlay::Instance();
  if (!g || !g->zarq_NetworkManager) return std::nullopt;
  rt::RoomClient& room = g->zarq_NetworkManager->Room();
  if (!room.inRoom() || !room.room()) return std::nullopt;
  return room.room()->name;
}

// Used when no makeClient factory has been set.
std::unique_ptr<rt::ChatClient> defaultClient() { return std::make_unique<rt::ChatSession>(); }

}  // namespace

// No value means that the store is missing, empty or unreadable, while an empty vector is a
// readable list without friends. The stored text is parsed at each call, so a changed friend list
// counts from the next message on.
std::optional<std::vector<std::string>> Zarq_ChatManager::StoredFriendNames() {
  LocalDataManager* l = local();
  if (!l) return std::nullopt;
  auto stored = l->GetFriendData();
  if (!stored) return std::nullopt;
  try {
    std::vector<std::string> names;
    for (const auto& f : eng::json::read<std::vector<Tovix::RES_Friend_Note>>(*stored)) names.push_back(f.NickName);
    return names;
  } catch (const std::exception& e) {
    eng::LogWarning(kTag, std::string("the stored friend list cannot be read: ") + e.what());
    return std::nullopt;
  }
}

// When the list cannot be read nobody counts as a friend, and private messages are then ignored.
bool Zarq_ChatManager::isFriend(const std::string& nick) const {
  auto names = StoredFriendNames();
  return names && std::find(names->begin(), names->end(), nick) != names->end();
}

// ---- connection ------------------------------------------------------------------------------------

void Zarq_ChatManager::Connect() {
  if (!reachable()) return;
  // Read before the early return below, so a call made while a client exists still updates the
  // channel that PublishMessage writes to.
  if (LocalDataManager* l = local()) selectedChannelName = l->GetClanName();
  const std::string nick = nickName();
  // Recorded even when the attempt goes no further. After a try as Guest, a later real nickname
  // differs from triedNick_, and that is what makes Update connect.
  triedNick_ = nick;
  if (chatClient || nick == "Guest") return;
  // Statuses from an earlier connection may be out of date; after this a friend reads as Offline
  // until heard from.
  friendStatus.clear();
  chatClient = makeClient ? makeClient() : defaultClient();
  // Set before connect so that no early callback is missed.
  chatClient->setListener(this);
  eng::Settings& s = eng::Settings::instance();
  rt::ChatSettings cs;
  cs.host = s.get("rooms.host");
  // Clamped before narrowing: a setting of 70000 becomes 65535, where the bare cast would wrap it
  // to 4464.
  cs.port = static_cast<uint16_t>(std::clamp(s.getInt("rooms.port", 5055), 0, 65535));
  cs.appId = s.get("chat.app_id");
  GameStart* a = app();
  cs.appVersion = std::to_string(a && a->staticSet ? a->staticSet->GameServerVersion.value() : 1);
  cs.userId = nick;
  // Kept apart from the current nickname, which may change while this connection still runs under
  // the old one; onPrivateMessage compares senders with it.
  userId_ = nick;
  eng::LogInfo(kTag, "connecting as " + nick);
  if (!chatClient->connect(cs)) {
    eng::LogWarning(kTag, "the chat client could not start connecting");
    retire();
  }
}

// For a client that has ended or never started, so it is not told to disconnect. The listener is
// removed first, and the move leaves chatClient null, which the other methods read as no
// connection.
void Zarq_ChatManager::retire() {
  if (!chatClient) return;
  chatClient->setListener(nullptr);
  retired_.push_back(std::move(chatClient));
}

void Zarq_ChatManager::DisConnect() {
  if (!chatClient) return;
  // Moved out and stripped of its listener before disconnect(), so a close the player asked for
  // does not come back through onDisconnected.
  std::unique_ptr<rt::ChatClient> c = std::move(chatClient);
  c->setListener(nullptr);
  c->disconnect();
  retired_.push_back(std::move(c));
}

// Connect alone would return early while a client exists, so the old one has to go first.
void Zarq_ChatManager::ReConnect() {
  DisConnect();
  Connect();
}

// Any state other than Connected, a connection still being made included, leads to a fresh start.
void Zarq_ChatManager::CheckConnect() {
  if (chatClient && chatClient->state() == rt::ChatState::Connected) return;
  ReConnect();
}

void Zarq_ChatManager::OnApplicationFocus(bool focused) {
  if (focused) CheckConnect();
}

// No later Update will empty retired_, so it is cleared here, after DisConnect has added the last
// client to it.
void Zarq_ChatManager::OnDestroy() {
  DisConnect();
  keyboard.reset();
  retired_.clear();
}

// ---- every frame -------------------------------------------------------------------------------------

void Zarq_ChatManager::Update() {
  // Emptied before service(): a client that retires itself during service() is still on the call
  // stack and must survive until the next frame.
  retired_.clear();
  if (chatClient) chatClient->service();
  // A nickname that came after the last connect (the first login's reply) connects once, on the
  // menu, checked once a second.
  if (!chatClient && Main::Instance() && Main::Instance()->Started() && eng::Time::unscaledTime() >= nextNickCheck_) {
    nextNickCheck_ = eng::Time::unscaledTime() + 1.0;
    const std::string nick = nickName();
    // A name already tried is not tried again here, so a failed connection is not repeated every
    // second. CheckConnect, a regained focus or a send can still retry it.
    if (nick != "Guest" && nick != triedNick_) Connect();
  }
  if (keyboard && keyboard->done()) {
    // The text is copied out first, because reset() destroys the keyboard that holds it.
    sendText = keyboard->text();
    keyboard.reset();
    // A keyboard closed without a line sends nothing.
    if (!sendText.empty()) {
      if (CurrentSendMessageType == SendMessageType::Friend) SendPrivateMessage(sendNickName, PM::Chat, sendText);
      else PublishMessage(sendText);
    }
  }
}

// ---- sending -----------------------------------------------------------------------------------------

void Zarq_ChatManager::SendPrivateMessage(const std::string& nickName, PrivateMessageType pmType,
                                          const std::string& data) {
  // The message is not queued. The call only starts a connection, and the caller has to send again
  // once it is up.
  if (!chatClient) {
    Connect();
    return;
  }
  try {
    ChatData_PrivateMessage pm;
    pm.pmType = pmType;
    // Only chat text is Base64; the other types carry their data as it is, and handleMessage
    // decodes by the same rule.
    pm.message = pmType == PM::Chat ? ChatWire::ToBase64(data) : data;
    pm.sendTimeUTC = ChatWire::NowText();
    if (!chatClient->sendPrivateMessage(nickName, ChatWire::Write(pm)))
      eng::LogInfo(kTag, "not sent to " + nickName + ": the chat client cannot send now");
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::Zarq_ChatManager, e.what());
  }
}

void Zarq_ChatManager::PublishMessage(const std::string& line) {
  if (line.empty()) return;
  if (!chatClient) {
    Connect();
    return;
  }
  const std::string text64 = ChatWire::ToBase64(line);
  // The clan screens get the player's own line here, in its encoded form and before publishing, so
  // it reaches them whatever publish returns.
  if (const auto& push = Seam<ClanChatLinks>().pushChatMessage) push(text64);
  if (!chatClient->publish(selectedChannelName, text64))
    eng::LogInfo(kTag, "not published on \"" + selectedChannelName + "\"");
}

void Zarq_ChatManager::ShowMobileKeyboard_Friend(const std::string& nickName) {
  if (!chatClient) {
    Connect();
    return;
  }
  // The target is stored before the keyboard opens, since the line is sent from Update some frames
  // later.
  CurrentSendMessageType = SendMessageType::Friend;
  sendNickName = nickName;
  keyboard = plat::TouchScreenKeyboard::Open("");
}

void Zarq_ChatManager::ShowMobileKeyboard_Clan() {
  if (!chatClient) {
    Connect();
    return;
  }
  CurrentSendMessageType = SendMessageType::Clan;
  keyboard = plat::TouchScreenKeyboard::Open("");
}

// ---- presence ----------------------------------------------------------------------------------------

Zarq_ChatManager::UserStatus Zarq_ChatManager::CheckUserStatus(const std::string& nickName) const {
  // A friend who has not been heard from has no entry and counts as Offline.
  auto it = friendStatus.find(nickName);
  return it == friendStatus.end() ? UserStatus::Offline : it->second;
}

// Tells the friends this player's status and asks for theirs. Known entries drop to Offline first,
// so those who do not answer stay that way; friends without an entry already read as Offline.
void Zarq_ChatManager::SetUserStatus_Q(UserStatus status) {
  if (!chatClient) return;
  auto names = StoredFriendNames();
  if (!names) return;
  for (const std::string& n : *names) {
    if (auto it = friendStatus.find(n); it != friendStatus.end()) it->second = UserStatus::Offline;
    SendPrivateMessage(n, PM::UserStatus_Q, std::to_string(static_cast<int>(status)));
  }
}

void Zarq_ChatManager::SetUserStatus_A(const std::string& name, UserStatus status) {
  if (!chatClient) return;
  SendPrivateMessage(name, PM::UserStatus_A, std::to_string(static_cast<int>(status)));
}

void Zarq_ChatManager::SetFriends() {
  if (!chatClient) return;
  auto names = StoredFriendNames();
  if (!names || names->empty()) return;
  chatClient->removeFriends(*names);
  chatClient->addFriends(*names);
}

// ---- the listener ------------------------------------------------------------------------------------

void Zarq_ChatManager::onConnected() {
  eng::LogInfo(kTag, "connected as " + userId_);
  SetUserStatus_Q(UserStatus::Online);
  SetFriends();
  // An empty name means there is no clan channel to join.
  if (chatClient && !selectedChannelName.empty()) chatClient->subscribe({selectedChannelName});
}

// Nothing reconnects from here, whatever the cause. After Replaced that matters most: two devices
// under one name, each reconnecting at once, would keep closing each other.
void Zarq_ChatManager::onDisconnected(rt::DisconnectCause cause) {
  if (cause == rt::DisconnectCause::Replaced) {
    ++replaced_;
    eng::LogNotice(kTag,
                   "the chat connection of \"" + userId_ + "\" was closed: the same user connected again elsewhere");
  } else {
    eng::LogInfo(kTag, std::string("disconnected: ") + rt::causeName(cause));
  }
  // The client may still be inside service() at this point, so it is set aside and not deleted.
  retire();
}

void Zarq_ChatManager::onStateChanged(rt::ChatState state) {
  eng::LogInfo(kTag, "state " + std::to_string(static_cast<int>(state)));
}

void Zarq_ChatManager::onChannelMessages(const std::string& channel, const std::vector<std::string>& senders,
                                         const std::vector<std::string>& messages) {
  // Lines from a channel that is no longer the selected one are ignored.
  if (channel != selectedChannelName || senders.empty()) return;
  // Senders and messages are paired by index and the loop stops at the shorter list: three senders
  // with two messages give two lines. A line that cannot be decoded is skipped without losing the
  // rest.
  for (size_t i = 0; i < senders.size() && i < messages.size(); ++i) {
    std::string text;
    try {
      text = ChatWire::FromBase64(messages[i]);
    } catch (const std::exception& e) {
      drop(senders[i], std::string("a clan line that is not Base64: ") + e.what());
      continue;
    }
    if (const auto& add = Seam<ClanChatLinks>().addClanChat) add(senders[i], text);
  }
}

void Zarq_ChatManager::onStatusUpdate(const std::string& user, rt::ChatStatus status) {
  eng::LogInfo(kTag, "presence: " + user + (status == rt::ChatStatus::Online ? " online" : " offline"));
  // Only Offline is taken from the service. Other statuses come from the friends' own UserStatus
  // messages, which carry the exact value.
  if (status != rt::ChatStatus::Offline || !isFriend(user)) return;
  friendStatus[user] = UserStatus::Offline;
  redrawFriendCells();
}

// Counts and logs malformed messages only; expired ones and those from strangers are ignored
// without a trace.
void Zarq_ChatManager::drop(const std::string& sender, const std::string& why) {
  ++dropped_;
  eng::LogWarning(kTag, "dropped a message from \"" + sender + "\": " + why);
}

void Zarq_ChatManager::onPrivateMessage(const std::string& sender, const std::string& message, const std::string&) {
  // The player's own messages are skipped if the service returns them.
  if (sender == userId_) return;
  ChatData_PrivateMessage pm;
  try {
    pm = ChatWire::ReadMessage(message);
  } catch (const std::exception& e) {
    return drop(sender, e.what());
  }
  const eng::Ticks sent = *ChatWire::ParseTime(pm.sendTimeUTC);
  // Age is measured from the time the sender wrote into the message, so it depends on both clocks.
  // A message exactly kMessageLifetime old still passes.
  if (sent + kMessageLifetime < eng::DateTime::UtcNow()) return;
  const int type = static_cast<int>(pm.pmType);
  // The type arrives as a number and may lie outside the enum, so it is checked as an int.
  // UserStatus_A is taken as the highest value; a type added after it would be ignored here until
  // this bound is moved.
  if (type < 0 || type > static_cast<int>(PM::UserStatus_A)) return;
  handleMessage(sender, pm);
}

// Expects the age and type checks of onPrivateMessage to have been made.
void Zarq_ChatManager::handleMessage(const std::string& sender, const ChatData_PrivateMessage& pm) {
  // Where-are-you answers and statuses are for friends only, like every other message.
  if (pm.pmType == PM::Where_A || !isFriend(sender)) return;
  GameStart* a = app();
  switch (pm.pmType) {
    case PM::Chat: {
      std::string text;
      try {
        text = ChatWire::FromBase64(pm.message);
      } catch (const std::exception& e) {
        return drop(sender, std::string("a chat line that is not Base64: ") + e.what());
      }
      if (a && a->chatMessageUI) a->chatMessageUI->Show(sender, text);
      return;
    }
    case PM::Where_Q: SendPrivateMessage(sender, PM::Where_A, currentRoomName().value_or("NoRoom")); return;
    case PM::JoinRoom: {
      ChatData_CreateRoom invite;
      try {
        invite = ChatWire::ReadInvite(pm.message);
      } catch (const std::exception& e) {
        return drop(sender, e.what());
      }
      if (!ChatWire::MapOfRoom(invite.roomType, invite.gameRoomName))
        return drop(sender, "an invite whose room \"" + invite.gameRoomName + "\" does not fit its room type");
      // The invite is the sender's, whatever name it carries.
      invite.nickName = sender;
      // Shown before the store is touched, so the player sees the notice even when the invite
      // cannot be saved.
      if (a && a->chatMessageUI) a->chatMessageUI->Show(sender, localized("Msg_Text_CreatedRoom"));
      std::vector<ChatData_CreateRoom> invites;
      LocalDataManager* l = local();
      if (!l) return;
      if (auto stored = l->GetFriendCreateRoomInfo()) {
        try {
          // If this throws, invites stays empty and the new invite replaces the unreadable text
          // below.
          invites = ChatWire::ReadInvites(*stored);
        } catch (const std::exception& e) {
          eng::LogWarning(kTag, std::string("the stored invites cannot be read; starting anew: ") + e.what());
        }
      }
      // One invite is kept per sender, the newest last. With A in room 1 and B in room 2 stored, a
      // new invite from A to room 3 leaves B in room 2, then A in room 3.
      std::erase_if(invites, [&](const ChatData_CreateRoom& i) { return i.nickName == invite.nickName; });
      invites.push_back(invite);
      l->SetFriendCreateRoomInfo(ChatWire::WriteInvites(invites));
      refreshFriendList();
      return;
    }
    case PM::OutRoom: {
      LocalDataManager* l = local();
      if (!l) return;
      if (auto stored = l->GetFriendCreateRoomInfo()) {
        try {
          auto invites = ChatWire::ReadInvites(*stored);
          auto it = std::find_if(invites.begin(), invites.end(),
                                 [&](const ChatData_CreateRoom& i) { return i.nickName == sender; });
          // Removing the first match is enough, because JoinRoom stores no more than one invite
          // per sender.
          if (it != invites.end()) invites.erase(it);
          l->SetFriendCreateRoomInfo(ChatWire::WriteInvites(invites));
        } catch (const std::exception& e) {
          // Unlike JoinRoom, this leaves an unreadable list untouched, as there is nothing new to
          // save.
          eng::LogWarning(kTag, std::string("the stored invites cannot be read: ") + e.what());
        }
      }
      refreshFriendList();
      return;
    }
    case PM::UserStatus_Q:
    case PM::UserStatus_A: {
      auto v = decimal(pm.message);
      if (!v) return drop(sender, "a status that is not a decimal number: \"" + pm.message + "\"");
      friendStatus[sender] = static_cast<UserStatus>(*v);
      // Only a question is answered. Replying to an answer as well would keep two clients sending
      // to each other without end.
      if (pm.pmType == PM::UserStatus_Q) SetUserStatus_A(sender, UserStatus::Online);
      redrawFriendCells();
      return;
    }
    // Already turned away at the top; listed so that the switch names this type too.
    case PM::Where_A: return;
  }
}

// Used after the stored invites change. While the menu is hidden nothing is requested; the invites
// stay in the store.
void Zarq_ChatManager::refreshFriendList() {
  Main* m = Main::Instance();
  if (!m || !m->Main_UI || !m->Main_UI->activeInHierarchy()) return;
  if (friendList) friendList->GetFriends();
}

// A status change alters only the map that CheckUserStatus reads, so the cells are redrawn without
// calling GetFriends.
void Zarq_ChatManager::redrawFriendCells() {
  Main* m = Main::Instance();
  if (!m || !m->Main_UI || !m->Main_UI->activeInHierarchy()) return;
  if (friendList) friendList->RedrawCells();
}

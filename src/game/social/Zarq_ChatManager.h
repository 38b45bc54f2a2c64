#pragma once
// The game's one client of the chat service, on the menu root (`Main.zarq_ChatManager`). It keeps
// one connection whose user id is the player's nickname, carries the private messages between
// players (chat lines between friends, presence, room invites and room leaving, each the JSON of a
// ChatData_PrivateMessage), publishes and receives the clan chat on the channel named after the
// player's clan, services the client every frame and takes the on-screen keyboard's text.
//
// Who it listens to: a chat line, an invite, a leave, a where-are-you or a status message counts
// only from a player of the stored friend list ("UserFriendData"), keyed on the sender the chat
// service stamps. Messages older than 10 minutes, one's own and unknown types are ignored; a body
// that cannot be read is logged and dropped, and the next message is handled as usual. A friend
// the service reports gone is shown Offline. A player still called "Guest" never connects.
//
// The client is never destroyed inside its own service call: a client that went down is kept
// until the next frame.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/seams/SeamRegistry.h"
#include "game/types/ChatRecords.h"
#include "platform/keyboard/TouchScreenKeyboard.h"
#include "realtime/ChatClient.h"

class Main_Friend_Panel_ScrollViewFriendList;

// The clan chat's end on the members' clan panel, which the clan screens bring: a line written
// here goes to `pushChatMessage` (Base64) before it is published, and each line arriving on the
// clan channel to `addClanChat` (sender, decoded text). Unset: nothing is stored or shown.
struct ClanChatLinks {
  std::function<void(const std::string& text64)> pushChatMessage;
  std::function<void(const std::string& sender, const std::string& text)> addClanChat;
};

class Zarq_ChatManager : public eng::Component, public rt::ChatListener {
 public:
  using PrivateMessageType = ChatTypes::PrivateMessageType;
  using UserStatus = ChatTypes::UserStatus;
  using SendMessageType = ChatTypes::SendMessageType;
  static constexpr eng::Ticks kMessageLifetime = 10 * eng::ticks::kPerMinute;

  // ---- the record, in declared order ----
  eng::Ref<eng::Label> SmallChatText;
  std::unique_ptr<rt::ChatClient> chatClient;
  std::string sendText;
  std::unique_ptr<plat::TouchScreenKeyboard> keyboard;
  std::string selectedChannelName = "Channel_1";
  SendMessageType CurrentSendMessageType = SendMessageType::Friend;
  std::string sendNickName;
  std::map<std::string, UserStatus> friendStatus;

  // ---- what comes with other screens ----
  // The friend list tab redrawn when an invite comes or ends (outside a match).
  eng::Ref<Main_Friend_Panel_ScrollViewFriendList> friendList;
  // Makes the client; unset, a chat session to the service of the settings.
  std::function<std::unique_ptr<rt::ChatClient>()> makeClient;

  // ---- operations ----
  void Connect();
  void DisConnect();
  void ReConnect();
  void CheckConnect();
  void SendPrivateMessage(const std::string& nickName, PrivateMessageType pmType, const std::string& data);
  void PublishMessage(const std::string& sendText);
  void ShowMobileKeyboard_Friend(const std::string& nickName);
  void ShowMobileKeyboard_Clan();
  UserStatus CheckUserStatus(const std::string& nickName) const;
  void SetUserStatus_Q(UserStatus status);
  void SetUserStatus_A(const std::string& name, UserStatus status);
  void SetFriends();
  void ChangeNickName(const std::string&) {}
  // The client exists and reports that it can chat.
  bool CanChat() const { return chatClient && chatClient->canChat(); }

  // Messages dropped because they could not be read (for the logs and tests).
  int DroppedMessages() const { return dropped_; }
  // Times this client was closed because the same user id connected again elsewhere.
  int ReplacedCount() const { return replaced_; }

  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override { DisConnect(); }
  void OnDestroy() override;

  // ---- the chat service's listener ----
  void onConnected() override;
  void onDisconnected(rt::DisconnectCause cause) override;
  void onStateChanged(rt::ChatState state) override;
  void onChannelMessages(const std::string& channel, const std::vector<std::string>& senders,
                         const std::vector<std::string>& messages) override;
  void onPrivateMessage(const std::string& sender, const std::string& message, const std::string& target) override;
  void onStatusUpdate(const std::string& user, rt::ChatStatus status) override;

  // The stored friends' nicknames, in stored order (none when no list is stored or it cannot be read).
  static std::optional<std::vector<std::string>> StoredFriendNames();

 private:
  void handleMessage(const std::string& sender, const ChatData_PrivateMessage& pm);
  bool isFriend(const std::string& nick) const;
  void refreshFriendList();
  // The shown friend cells redraw their online state (no request).
  void redrawFriendCells();
  void drop(const std::string& sender, const std::string& why);
  void retire();

  std::string userId_;
  std::string triedNick_ = "Guest";
  double nextNickCheck_ = 0;
  std::vector<std::unique_ptr<rt::ChatClient>> retired_;
  int dropped_ = 0;
  int replaced_ = 0;
};

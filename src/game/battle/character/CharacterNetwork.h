#pragma once
// The characters' side of the room service: every copy of a character created in the room becomes
// an object from the character templates, calls addressed to a character reach its handlers (when
// the sender may send them), a joined player gets the re-send of every character this client owns,
// and a removed character takes its object with it.
//
// CharacterNetwork is one part of the room's network registry: it builds the copies of the
// character templates and takes the calls for them through the characters' call table.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/net/NetRegistry.h"
#include "realtime/RoomClient.h"

class CharacterContext;
class GameCharacter;

// The networked identity of one character copy.
class CharacterNetView : public eng::Component {
 public:
  rt::RoomClient* client = nullptr;
  int viewId = 0;

  rt::NetObject* object() const;
  bool IsMine() const;
  bool IsRoomObject() const;
  // The actor whose calls count for this character: its owner, or the master client for a room
  // object. 0 outside a room.
  int ControllerActor() const;

  bool SendOthers(const std::string& method, rt::ValueArray args) const;
  bool SendTo(int actor, const std::string& method, rt::ValueArray args) const;
};

class CharacterNetwork : public NetComponent, public rt::RoomListener {
 public:
  static constexpr const char* kPlayerTemplate = "GameCharacter";
  static constexpr const char* kBotTemplate = "GameCharacter_AI";
  static bool IsCharacterTemplate(const std::string& templateName);

  // Works through context.room, which must be set to the registry's room.
  explicit CharacterNetwork(CharacterContext& context);
  ~CharacterNetwork() override;

  bool Builds(const std::string& templateName) const override { return IsCharacterTemplate(templateName); }
  void onNetInstantiate(rt::NetObject& object) override;
  void onNetDestroy(rt::NetObject& object) override;
  CallRefusal ReceiveObjectCall(rt::NetObject& object, const CallSenders& who, const rt::RpcCall& call,
                                std::string* why) override;
  const CallTableBase* ObjectCalls() const override;
  void onPlayerEntered(const rt::Player& player) override;

  GameCharacter* Character(int viewId) const;
  // The characters of the room on this client, by view id.
  std::vector<GameCharacter*> Characters() const;

 protected:
  // Also listens to the room, for the players who join.
  void OnAttached(NetRegistry& registry) override;
  void OnDetaching(NetRegistry& registry) override;

 private:
  CharacterContext& context_;
};

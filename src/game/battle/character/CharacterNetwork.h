#pragma once
// The characters' side of the room service: every copy of a character created in the room becomes
// an object from the character templates, calls addressed to a character reach its handlers (when
// the sender may send them), a joined player gets the re-send of every character this client owns,
// and a removed character takes its object with it.
//
// CharacterNetwork is the room client's object handler while only characters are networked; the
// match code that networks other objects too hands the character templates' events to it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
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

class CharacterNetwork : public rt::ObjectHandler, public rt::RoomListener {
 public:
  static constexpr const char* kPlayerTemplate = "GameCharacter";
  static constexpr const char* kBotTemplate = "GameCharacter_AI";
  static bool IsCharacterTemplate(const std::string& templateName);

  // Works through context.room, which must be set.
  explicit CharacterNetwork(CharacterContext& context);
  ~CharacterNetwork() override;
  CharacterNetwork(const CharacterNetwork&) = delete;
  CharacterNetwork& operator=(const CharacterNetwork&) = delete;

  // Becomes the room client's object handler and one of its listeners; Detach undoes it.
  void Attach();
  void Detach();

  void onNetInstantiate(rt::NetObject& object) override;
  void onNetDestroy(rt::NetObject& object) override;
  void onRpc(rt::NetObject* object, const rt::RpcCall& call) override;
  void onPlayerEntered(const rt::Player& player) override;

  GameCharacter* Character(int viewId) const;
  // The characters of the room on this client, by view id.
  std::vector<GameCharacter*> Characters() const;
  // Calls refused so far (wrong sender, unknown method, bad arguments, no such character).
  uint64_t RefusedCalls() const { return refused_; }

 private:
  void Refuse(const rt::RpcCall& call, const std::string& why);

  CharacterContext& context_;
  bool attached_ = false;
  uint64_t refused_ = 0;
};

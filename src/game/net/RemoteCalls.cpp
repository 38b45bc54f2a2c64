/*
 * Decides whether one incoming remote call may run, and words the reason when it may not.
 * CallSenders::Of notes which actors count for the receiving view. Check then holds the call
 * against its table entry in a fixed order: name, sender, argument count, argument types, and the
 * first failed test decides the refusal. On success it hands back the entry's index, under which
 * CallTable finds the matching handler.
 */
#include "game/net/RemoteCalls.h"

const char* CallSenderName(CallSender from) {
  switch (from) {
    case CallSender::Owner: return "the view's controller";
    case CallSender::Master: return "the master client";
    case CallSender::AnyPlayer: return "a player in the room";
    case CallSender::Named: return "the player the call names";
  }
  return "?";
}

const char* CallRefusalName(CallRefusal refusal) {
  switch (refusal) {
    case CallRefusal::None: return "accepted";
    case CallRefusal::NoView: return "no view";
    case CallRefusal::UnknownCall: return "unknown call";
    case CallRefusal::Sender: return "wrong sender";
    case CallRefusal::ArgumentCount: return "argument count";
    case CallRefusal::ArgumentType: return "argument type";
    case CallRefusal::Rejected: return "rejected";
  }
  return "?";
}

// Bit t of the mask stands for the value type numbered t, so a mask of two types reads as their
// two names joined by "or".
std::string CallArg::Describe() const {
  std::string out;
  for (uint32_t t = 0; t < 32; ++t) {
    if (!(mask_ & (1u << t))) continue;
    if (!out.empty()) out += " or ";
    out += rt::valueTypeName(static_cast<rt::ValueType>(t));
  }
  return out.empty() ? "nothing" : out;
}

// Without a room both actors stay 0 and InRoom answers false for everyone.
CallSenders CallSenders::Of(const rt::RoomClient* room, const rt::NetObject* object) {
  CallSenders who;
  who.room = room;
  if (!room) return who;
  who.master = room->masterActor();
  who.controller = !object || object->isRoomObject() ? who.master : object->ownerActor();
  return who;
}

bool CallSenders::InRoom(int actor) const { return room && actor != 0 && room->player(actor) != nullptr; }

const CallEntry* CallTableBase::Find(const std::string& name) const {
  for (const CallEntry& s : entries_)
    if (s.name == name) return &s;
  return nullptr;
}

// A duplicate name throws before anything is stored. CallTable adds its handler only after this
// returns, which keeps both lists in step by index.
void CallTableBase::AddEntry(CallEntry entry) {
  if (Find(entry.name)) throw std::logic_error(component_ + " lists the call " + entry.name + " twice");
  entries_.push_back(std::move(entry));
}

CallRefusal CallTableBase::Refuse(CallRefusal r, std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return r;
}

std::string CallTableBase::SenderText(const CallEntry& entry, const CallSenders& who, int sender) {
  std::string allowed;
  if (entry.from == CallSender::Owner) allowed = " (actor " + std::to_string(who.controller) + ")";
  if (entry.from == CallSender::Master) allowed = " (actor " + std::to_string(who.master) + ")";
  return entry.name + " sent by actor " + std::to_string(sender) + ", but only " + CallSenderName(entry.from) +
         allowed + " may send it";
}

// Writes index only when the call is accepted; on a refusal the caller's value stays as it was.
CallRefusal CallTableBase::Check(const CallSenders& who, const rt::RpcCall& call, size_t* index,
                                 std::string* why) const {
  size_t i = 0;
  while (i < entries_.size() && entries_[i].name != call.method) ++i;
  if (i == entries_.size())
    return Refuse(CallRefusal::UnknownCall, why, "no call " + call.method + " on " + component_);
  const CallEntry& entry = entries_[i];
  int allowed = -1;  // -1: any player in the room; a Named call's rule runs later
  if (entry.from == CallSender::Owner) allowed = who.controller;
  if (entry.from == CallSender::Master) allowed = who.master;
  // Actor 0 never counts as in the room, so a view whose controller is 0 accepts no Owner call.
  const bool senderOk =
      entry.from == CallSender::Named || (who.InRoom(call.sender) && (allowed == -1 || call.sender == allowed));
  if (!senderOk) return Refuse(CallRefusal::Sender, why, SenderText(entry, who, call.sender));
  // The count must match before the types are compared, because the loop below reads call.args by
  // the entry's positions.
  if (call.args.size() != entry.args.size())
    return Refuse(CallRefusal::ArgumentCount, why,
                  entry.name + " takes " + std::to_string(entry.args.size()) + " argument(s), not " +
                      std::to_string(call.args.size()));
  for (size_t a = 0; a < entry.args.size(); ++a)
    if (!entry.args[a].Accepts(call.args[a].type()))
      return Refuse(CallRefusal::ArgumentType, why,
                    entry.name + " argument " + std::to_string(a) + " is " + rt::valueTypeName(call.args[a].type()) +
                        ", not " + entry.args[a].Describe());
  *index = i;
  return CallRefusal::None;
}

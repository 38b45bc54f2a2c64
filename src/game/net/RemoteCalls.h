#pragma once
// Remote-call tables: every networked part of the game lists the calls it answers in one table,
// built once when the part is made and never changed afterwards. Per call: its name on the wire,
// who may send it, the exact argument types, and the handler. A call that fails any of these is
// refused before its handler runs, so a refused call changes nothing; a handler may still refuse
// a call whose values it cannot take (out of range, nothing to act on) before it changes anything.
//
//   static const CallTable<Clock>& Calls() {
//     static const CallTable<Clock> table = [] {
//       CallTable<Clock> t("clock");
//       t.Add("PunRPC_SetTime", CallSender::Master, {CallArg::Int},
//             [](Clock& c, const rt::RpcCall& call) { c.Set(call.args[0].asInt()); });
//       return t;
//     }();
//     return table;
//   }
//   Calls().Receive(clock, CallSenders::Of(room, object), call, &why);
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "realtime/RoomClient.h"
#include "realtime/Value.h"

// Who may send a call.
enum class CallSender : uint8_t {
  Owner,      // the controller of the receiving view: its owner; the master client for a room object or scene view
  Master,     // the master client
  AnyPlayer,  // any player in the room
  Named,      // a player the call itself names (the table's rule reads who from the arguments)
};
const char* CallSenderName(CallSender from);

// Why a call was refused (None: it was accepted).
enum class CallRefusal : uint8_t { None, NoView, UnknownCall, Sender, ArgumentCount, ArgumentType, Rejected };
const char* CallRefusalName(CallRefusal refusal);

// The wire types one argument takes.
class CallArg {
 public:
  static const CallArg Bool, Int, Long, Float, String, Vector3;

  constexpr explicit CallArg(uint32_t mask) : mask_(mask) {}
  constexpr CallArg operator|(CallArg other) const { return CallArg(mask_ | other.mask_); }
  constexpr bool Accepts(rt::ValueType t) const { return (mask_ & Bit(t)) != 0; }
  std::string Describe() const;
  static constexpr uint32_t Bit(rt::ValueType t) { return 1u << static_cast<uint32_t>(t); }

 private:
  uint32_t mask_;
};
inline constexpr CallArg CallArg::Bool{Bit(rt::ValueType::Bool)};
inline constexpr CallArg CallArg::Int{Bit(rt::ValueType::Int)};
inline constexpr CallArg CallArg::Long{Bit(rt::ValueType::Long)};
inline constexpr CallArg CallArg::Float{Bit(rt::ValueType::Float)};
inline constexpr CallArg CallArg::String{Bit(rt::ValueType::String)};
inline constexpr CallArg CallArg::Vector3{Bit(rt::ValueType::Vector3)};

// The actors that count for one view when a call for it arrives.
struct CallSenders {
  const rt::RoomClient* room = nullptr;
  int controller = 0;  // the view's owner; the master client for a room object or a scene view
  int master = 0;

  // For an object's view (object null: a scene view).
  static CallSenders Of(const rt::RoomClient* room, const rt::NetObject* object);
  bool InRoom(int actor) const;
};

// What a table says of one call, without its handler.
struct CallEntry {
  std::string name;
  CallSender from = CallSender::Owner;
  std::vector<CallArg> args;
};

class CallTableBase {
 public:
  explicit CallTableBase(std::string component) : component_(std::move(component)) {}

  const std::string& Component() const { return component_; }
  const std::vector<CallEntry>& Entries() const { return entries_; }
  const CallEntry* Find(const std::string& name) const;

 protected:
  // The table-level checks of one call: the name, the sender (but for Named calls, whose table
  // rule runs after the arguments are known to be sound), the argument count and types.
  CallRefusal Check(const CallSenders& who, const rt::RpcCall& call, size_t* index, std::string* why) const;
  void AddEntry(CallEntry entry);
  static CallRefusal Refuse(CallRefusal r, std::string* why, std::string reason);
  static std::string SenderText(const CallEntry& entry, const CallSenders& who, int sender);

 private:
  std::string component_;
  std::vector<CallEntry> entries_;
};

template <class T>
class CallTable : public CallTableBase {
 public:
  // Runs the accepted call.
  using Handler = std::function<void(T&, const rt::RpcCall&)>;
  // Runs the call unless its values are refused: false, with the reason, before anything changed.
  using CheckedHandler = std::function<bool(T&, const rt::RpcCall&, std::string* why)>;
  // The actors a Named call names.
  using Names = std::function<std::vector<int>(T&, const CallSenders&, const rt::RpcCall&)>;

  using CallTableBase::CallTableBase;

  CallTable& Add(std::string name, CallSender from, std::vector<CallArg> args, Handler h) {
    return AddChecked(std::move(name), from, std::move(args),
                      [h = std::move(h)](T& t, const rt::RpcCall& c, std::string*) {
                        h(t, c);
                        return true;
                      });
  }
  CallTable& AddChecked(std::string name, CallSender from, std::vector<CallArg> args, CheckedHandler h) {
    if (from == CallSender::Named) throw std::logic_error("the call " + name + " names its sender: AddNamed");
    AddEntry({std::move(name), from, std::move(args)});
    entries_.push_back({nullptr, std::move(h)});
    return *this;
  }
  CallTable& AddNamed(std::string name, std::vector<CallArg> args, Names names, CheckedHandler h) {
    AddEntry({std::move(name), CallSender::Named, std::move(args)});
    entries_.push_back({std::move(names), std::move(h)});
    return *this;
  }

  // Checks and runs one call for `target`.
  CallRefusal Receive(T& target, const CallSenders& who, const rt::RpcCall& call, std::string* why) const {
    size_t i = 0;
    if (CallRefusal r = Check(who, call, &i, why); r != CallRefusal::None) return r;
    const Entry& e = entries_[i];
    if (e.names) {
      bool named = false;
      for (int actor : e.names(target, who, call)) named = named || (actor != 0 && actor == call.sender);
      if (!named || !who.InRoom(call.sender))
        return Refuse(CallRefusal::Sender, why, SenderText(Entries()[i], who, call.sender));
    }
    std::string reason;
    bool accepted = false;
    try {
      accepted = e.handler(target, call, &reason);
    } catch (const rt::TypeError& err) {
      reason = std::string("bad values: ") + err.what();
    }
    if (!accepted) return Refuse(CallRefusal::Rejected, why, reason.empty() ? "refused by " + Component() : reason);
    return CallRefusal::None;
  }

 private:
  struct Entry {
    Names names;
    CheckedHandler handler;
  };
  std::vector<Entry> entries_;
};

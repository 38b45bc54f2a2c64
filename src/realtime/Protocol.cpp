/*
 * Turns messages into packets and back. Each message lists its fields once in a templated io(),
 * which runs against a Writer in encode() and a Reader in decode(), so both directions share one
 * field order and the same limits. Neither class throws on bad data: the first failure is kept as
 * text, and encode() or decode() checks it at the end and returns no message. The kind byte stands
 * in front of the fields and selects the variant alternative to read.
 */
#include "realtime/Protocol.h"

#include <cmath>
#include <cstring>

namespace rt {

const char* causeName(DisconnectCause c) {
  switch (c) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::ClientRequest: return "ClientRequest";
    case DisconnectCause::Timeout: return "Timeout";
    case DisconnectCause::CannotConnect: return "CannotConnect";
    case DisconnectCause::InvalidApplication: return "InvalidApplication";
    case DisconnectCause::ProtocolMismatch: return "ProtocolMismatch";
    case DisconnectCause::ServerShutdown: return "ServerShutdown";
    case DisconnectCause::ProtocolViolation: return "ProtocolViolation";
    case DisconnectCause::ServerFull: return "ServerFull";
    case DisconnectCause::HandshakeTimeout: return "HandshakeTimeout";
    case DisconnectCause::InvalidUser: return "InvalidUser";
    case DisconnectCause::BackgroundTimeout: return "BackgroundTimeout";
    case DisconnectCause::Replaced: return "Replaced";
  }
  // Covers numbers cast to the enumeration that match no enumerator, so callers always get
  // printable text.
  return "Unknown";
}

const char* errorName(ErrorCode c) {
  switch (c) {
    case ErrorCode::Ok: return "Ok";
    case ErrorCode::RoomExists: return "RoomExists";
    case ErrorCode::RoomNotFound: return "RoomNotFound";
    case ErrorCode::RoomFull: return "RoomFull";
    case ErrorCode::RoomClosed: return "RoomClosed";
    case ErrorCode::NoMatch: return "NoMatch";
    case ErrorCode::NotAllowed: return "NotAllowed";
    case ErrorCode::NotMaster: return "NotMaster";
    case ErrorCode::NotOwner: return "NotOwner";
    case ErrorCode::InvalidArgument: return "InvalidArgument";
    case ErrorCode::ServerLimit: return "ServerLimit";
  }
  return "Unknown";
}

namespace {

// ---------------------------------------------------------------- writer
class Writer {
 public:
  std::vector<uint8_t> out;
  std::string error;
  int depth = 0;

  bool ok() const { return error.empty(); }
  void fail(std::string e) {
    // Only the first failure is kept, as later ones may just follow from it. Writing may continue
    // after it, because encode() discards the bytes.
    if (error.empty()) error = std::move(e);
  }

  void raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  template <class T>
  void le(T v) {  // little-endian on the (little-endian) hosts we build for
    static_assert(std::is_trivially_copyable_v<T>);
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    raw(b, sizeof(T));
  }

  void u8(uint8_t& v) { le(v); }
  void u8(uint8_t& v, uint8_t lo, size_t hi) {
    if (v < lo || v > hi) fail("u8 out of range");
    le(v);
  }
  void u16(uint16_t& v) { le(v); }
  void boolean(bool& v) { le(static_cast<uint8_t>(v ? 1 : 0)); }
  void i32(int32_t& v, int32_t lo, int32_t hi) {
    if (v < lo || v > hi) fail("i32 out of range: " + std::to_string(v));
    le(v);
  }
  void i64(int64_t& v) { le(v); }
  void f32(float& v) {
    if (!std::isfinite(v)) fail("float not finite");
    le(v);
  }
  void f64(double& v) {
    if (!std::isfinite(v)) fail("double not finite");
    le(v);
  }
  // "abc" takes five bytes: the length 3 in two bytes, then the text. An oversized string is
  // refused before its length is narrowed to 16 bits.
  void str(std::string& s, size_t maxBytes) {
    if (s.size() > maxBytes) {
      fail("string of " + std::to_string(s.size()) + " bytes over its limit of " + std::to_string(maxBytes));
      return;
    }
    le(static_cast<uint16_t>(s.size()));
    raw(s.data(), s.size());
  }
  void vec3(eng::Vector3& v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  void quat(eng::Quaternion& q) {
    f32(q.x);
    f32(q.y);
    f32(q.z);
    f32(q.w);
  }
  template <class E>
  void e8(E& e, E maxValue) {
    auto v = static_cast<uint8_t>(e);
    if (v > static_cast<uint8_t>(maxValue)) fail("enumeration out of range");
    le(v);
  }
  void kind(Kind& k) { le(static_cast<uint8_t>(k)); }
  // Returning false tells the caller to skip the items, so a list over its limit writes neither
  // count nor content.
  bool count(size_t n, size_t maxItems) {
    if (n > maxItems) {
      fail("list of " + std::to_string(n) + " items over its limit of " + std::to_string(maxItems));
      return false;
    }
    le(static_cast<uint16_t>(n));
    return true;
  }
  template <class T>
  void list(std::vector<T>& items, size_t maxItems) {
    if (!count(items.size(), maxItems)) return;
    for (auto& it : items) it.io(*this);
  }
  void strings(std::vector<std::string>& items, size_t maxItems, size_t maxBytes) {
    if (!count(items.size(), maxItems)) return;
    for (auto& s : items) str(s, maxBytes);
  }
  void value(Value& v) {
    le(static_cast<uint8_t>(v.type()));
    switch (v.type()) {
      case ValueType::Null: break;
      case ValueType::Bool: {
        bool b = v.asBool();
        boolean(b);
        break;
      }
      case ValueType::Int: le(v.asInt()); break;
      case ValueType::Long: le(v.asLong()); break;
      case ValueType::Float: {
        float f = v.asFloat();
        f32(f);
        break;
      }
      case ValueType::Double: {
        double d = v.asDouble();
        f64(d);
        break;
      }
      // The casts here and in the array case only satisfy the shared signatures; the Writer does
      // not change the value.
      case ValueType::String: str(const_cast<std::string&>(v.asString()), limits::kMaxTextBytes); break;
      case ValueType::Vector3: {
        auto x = v.asVector3();
        vec3(x);
        break;
      }
      case ValueType::Quaternion: {
        auto q = v.asQuaternion();
        quat(q);
        break;
      }
      case ValueType::Array:
        // With a limit of 4, arrays open at depths 0 to 3 and a fifth level fails. The outer list
        // of a message is not counted, since io() calls values() directly.
        if (depth >= limits::kMaxValueDepth) {
          fail("arrays nested too deep");
          break;
        }
        ++depth;
        values(const_cast<ValueArray&>(v.asArray()));
        --depth;
        break;
    }
  }
  void values(ValueArray& a) {
    if (!count(a.size(), limits::kMaxArrayItems)) return;
    for (auto& v : a) value(v);
  }
  void props(Properties& p) {
    if (!count(p.size(), limits::kMaxPropertyKeys)) return;
    // Pairs go out in the table's own iteration order, and Reader accepts them only if the keys
    // are strictly ascending.
    for (auto& [k, v] : p) {
      str(const_cast<std::string&>(k), limits::kMaxKeyBytes);
      value(v);
    }
  }
};

// ---------------------------------------------------------------- reader
class Reader {
 public:
  Reader(const uint8_t* d, size_t n) : p_(d), end_(d + n) {}
  std::string error;
  int depth = 0;

  bool ok() const { return error.empty(); }
  bool atEnd() const { return p_ == end_; }
  size_t remaining() const { return static_cast<size_t>(end_ - p_); }
  void fail(std::string e) {
    if (error.empty()) error = std::move(e);
    // With the position at the end nothing remains, and raw() also refuses once an error is set,
    // so io() can run through its remaining fields without touching the packet.
    p_ = end_;  // stop reading
  }

  bool raw(void* dst, size_t n) {
    if (!ok()) return false;
    if (remaining() < n) {
      fail("truncated");
      return false;
    }
    std::memcpy(dst, p_, n);
    p_ += n;
    return true;
  }
  template <class T>
  T le() {
    // A failed read yields zero. The range checks in the callers therefore test ok() first and do
    // not judge that placeholder.
    T v{};
    raw(&v, sizeof(T));
    return v;
  }

  void u8(uint8_t& v) { v = le<uint8_t>(); }
  void u8(uint8_t& v, uint8_t lo, size_t hi) {
    v = le<uint8_t>();
    if (ok() && (v < lo || v > hi)) fail("u8 out of range");
  }
  void u16(uint16_t& v) { v = le<uint16_t>(); }
  void boolean(bool& v) {
    uint8_t b = le<uint8_t>();
    if (ok() && b > 1) fail("bool not 0 or 1");
    v = b == 1;
  }
  void i32(int32_t& v, int32_t lo, int32_t hi) {
    v = le<int32_t>();
    if (ok() && (v < lo || v > hi)) fail("i32 out of range: " + std::to_string(v));
  }
  void i64(int64_t& v) { v = le<int64_t>(); }
  void f32(float& v) {
    v = le<float>();
    if (ok() && !std::isfinite(v)) fail("float not finite");
  }
  void f64(double& v) {
    v = le<double>();
    if (ok() && !std::isfinite(v)) fail("double not finite");
  }
  void str(std::string& s, size_t maxBytes) {
    uint16_t n = le<uint16_t>();
    if (!ok()) return;
    if (n > maxBytes) {
      fail("string of " + std::to_string(n) + " bytes over its limit of " + std::to_string(maxBytes));
      return;
    }
    if (remaining() < n) {
      fail("truncated string");
      return;
    }
    s.assign(reinterpret_cast<const char*>(p_), n);
    p_ += n;
  }
  void vec3(eng::Vector3& v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  void quat(eng::Quaternion& q) {
    f32(q.x);
    f32(q.y);
    f32(q.z);
    f32(q.w);
  }
  template <class E>
  void e8(E& e, E maxValue) {
    uint8_t v = le<uint8_t>();
    if (ok() && v > static_cast<uint8_t>(maxValue)) fail("enumeration out of range");
    e = static_cast<E>(v);
  }
  void kind(Kind& k) {
    uint8_t v = le<uint8_t>();
    // Numbers that kindName() does not know are refused, such as 20, which lies between State (16)
    // and Welcome (64). A new kind must be added to that switch too, or it cannot be named in
    // OpRejected.
    if (ok() && !kindName(static_cast<Kind>(v))[0]) fail("unknown message kind");
    k = static_cast<Kind>(v);
  }
  // Reads a count and checks it against the limit and against the bytes left (every item
  // takes at least minItemBytes), so a forged count cannot make us reserve much memory.
  bool count(size_t& n, size_t maxItems, size_t minItemBytes) {
    n = le<uint16_t>();
    if (!ok()) return false;
    if (n > maxItems) {
      fail("list of " + std::to_string(n) + " items over its limit of " + std::to_string(maxItems));
      return false;
    }
    // A list claiming 200 strings needs at least 400 bytes for their lengths alone, so with 50
    // bytes left it fails before anything is allocated.
    if (n * minItemBytes > remaining()) {
      fail("truncated list");
      return false;
    }
    return true;
  }
  template <class T>
  void list(std::vector<T>& items, size_t maxItems) {
    size_t n = 0;
    if (!count(n, maxItems, 1)) return;
    items.clear();
    items.reserve(n);
    // Testing ok() on each round stops at the first bad item instead of filling the list with
    // defaults.
    for (size_t i = 0; i < n && ok(); ++i) {
      items.emplace_back();
      items.back().io(*this);
    }
  }
  void strings(std::vector<std::string>& items, size_t maxItems, size_t maxBytes) {
    size_t n = 0;
    if (!count(n, maxItems, 2)) return;
    items.assign(n, {});
    for (size_t i = 0; i < n && ok(); ++i) str(items[i], maxBytes);
  }
  void value(Value& v) {
    uint8_t tag = le<uint8_t>();
    if (!ok()) return;
    switch (static_cast<ValueType>(tag)) {
      case ValueType::Null: v = Value(); break;
      case ValueType::Bool: {
        bool b = false;
        boolean(b);
        v = Value(b);
        break;
      }
      case ValueType::Int: v = Value(le<int32_t>()); break;
      case ValueType::Long: v = Value(le<int64_t>()); break;
      case ValueType::Float: {
        float f = 0;
        f32(f);
        v = Value(f);
        break;
      }
      case ValueType::Double: {
        double d = 0;
        f64(d);
        v = Value(d);
        break;
      }
      case ValueType::String: {
        std::string s;
        str(s, limits::kMaxTextBytes);
        v = Value(std::move(s));
        break;
      }
      case ValueType::Vector3: {
        eng::Vector3 x;
        vec3(x);
        v = Value(x);
        break;
      }
      case ValueType::Quaternion: {
        eng::Quaternion q;
        quat(q);
        v = Value(q);
        break;
      }
      case ValueType::Array: {
        // Same rule as in the Writer. It also bounds the recursion between value() and values(),
        // whose depth would otherwise be set by the packet.
        if (depth >= limits::kMaxValueDepth) {
          fail("arrays nested too deep");
          break;
        }
        ++depth;
        ValueArray a;
        values(a);
        // Reached after a failed read as well, since failures are recorded rather than thrown, so
        // the counter stays balanced.
        --depth;
        v = Value(std::move(a));
        break;
      }
      default: fail("unknown value tag " + std::to_string(tag));
    }
  }
  void values(ValueArray& a) {
    size_t n = 0;
    if (!count(n, limits::kMaxArrayItems, 1)) return;
    a.clear();
    a.reserve(n);
    for (size_t i = 0; i < n && ok(); ++i) {
      a.emplace_back();
      value(a.back());
    }
  }
  void props(Properties& p) {
    size_t n = 0;
    // Three bytes is the smallest pair: two for the length of an empty key and one for the tag of
    // a null value.
    if (!count(n, limits::kMaxPropertyKeys, 3)) return;
    p.clear();
    const std::string* last = nullptr;
    for (size_t i = 0; i < n && ok(); ++i) {
      std::string k;
      str(k, limits::kMaxKeyBytes);
      Value v;
      value(v);
      if (!ok()) return;
      // The comparison is strict, so both "b" then "a" and "a" then "a" are refused. A repeated
      // key thus cannot silently replace or lose a value.
      if (last && !(*last < k)) {
        fail("property keys not unique and ascending");
        return;
      }
      // Ascending keys make the end the right insertion hint. As k has been moved from, last must
      // point to the key stored in the table.
      auto it = p.emplace_hint(p.end(), std::move(k), std::move(v));
      last = &it->first;
    }
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// Decodes the alternative of Message whose kind byte matches, by walking the variant.
template <size_t I = 0>
bool decodeAlternative(Kind k, Reader& r, std::optional<Message>& out) {
  if constexpr (I == std::variant_size_v<Message>) {
    return false;
  } else {
    using T = std::variant_alternative_t<I, Message>;
    if (T::kKind == k) {
      T m;
      m.io(r);
      if (r.ok()) out.emplace(std::in_place_index<I>, std::move(m));
      return true;
    }
    return decodeAlternative<I + 1>(k, r, out);
  }
}

}  // namespace

const char* kindName(Kind k) {
  switch (k) {
    // clang-format off
#define RT_KIND(x) case Kind::x: return #x;
    RT_KIND(Hello) RT_KIND(JoinLobby) RT_KIND(LeaveLobby) RT_KIND(CreateRoom) RT_KIND(JoinRoom)
    RT_KIND(JoinRandom) RT_KIND(LeaveRoom) RT_KIND(SetRoomFlags) RT_KIND(SetProperties)
    RT_KIND(SetMaster) RT_KIND(Instantiate) RT_KIND(Destroy) RT_KIND(TransferOwnership)
    RT_KIND(RequestOwnership) RT_KIND(Rpc) RT_KIND(State) RT_KIND(Welcome) RT_KIND(Refused)
    RT_KIND(JoinedLobby) RT_KIND(LeftLobby) RT_KIND(RoomList) RT_KIND(Joined) RT_KIND(JoinFailed)
    RT_KIND(LeftRoom) RT_KIND(PlayerEntered) RT_KIND(PlayerLeft) RT_KIND(MasterChanged)
    RT_KIND(RoomFlags) RT_KIND(PropertiesChanged) RT_KIND(Instantiated) RT_KIND(Destroyed)
    RT_KIND(OwnerChanged) RT_KIND(OwnershipRequested) RT_KIND(RpcEvent) RT_KIND(StateEvent)
    RT_KIND(OpRejected) RT_KIND(ChatHello) RT_KIND(Subscribe) RT_KIND(Unsubscribe) RT_KIND(Publish)
    RT_KIND(SendPrivate) RT_KIND(AddFriends) RT_KIND(RemoveFriends) RT_KIND(Subscribed)
    RT_KIND(Unsubscribed) RT_KIND(ChannelMessage) RT_KIND(PrivateMessage) RT_KIND(StatusUpdate)
    // clang-format on
#undef RT_KIND
  }
  return "";
}

Kind kindOf(const Message& m) {
  return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kKind; }, m);
}

// Goes by number range alone, so unassigned numbers get a direction too: 17 counts as
// ToRoomServer. Kinds must be numbered inside their block for this to hold.
Direction directionOf(Kind k) {
  auto v = static_cast<uint8_t>(k);
  if (v < 64) return Direction::ToRoomServer;
  if (v < 128) return Direction::FromRoomServer;
  if (v < 160) return Direction::ToChatServer;
  return Direction::FromChatServer;
}

DecodeResult decode(const uint8_t* data, size_t size) {
  DecodeResult res;
  if (size == 0 || data == nullptr) {
    res.error = "empty packet";
    return res;
  }
  // Size is checked before any field is read, so an oversized packet costs no decoding work.
  if (size > limits::kMaxPacketBytes) {
    res.error = "packet of " + std::to_string(size) + " bytes over the limit";
    return res;
  }
  Reader r(data + 1, size - 1);
  auto k = static_cast<Kind>(data[0]);
  // The kind byte is already consumed, so the Reader sees only the fields.
  if (!decodeAlternative(k, r, res.message)) {
    res.error = "unknown message kind " + std::to_string(data[0]);
    return res;
  }
  if (!r.ok()) {
    res.message.reset();
    res.error = std::string(kindName(k)) + ": " + r.error;
    return res;
  }
  // Leftover bytes mean the two sides disagree about the layout. JoinLobby has no fields, so a
  // three-byte packet of that kind is refused with 2 bytes left over.
  if (!r.atEnd()) {
    res.message.reset();
    res.error = std::string(kindName(k)) + ": " + std::to_string(r.remaining()) + " bytes left over";
  }
  return res;
}

std::optional<std::vector<uint8_t>> encode(const Message& m, std::string* error) {
  Writer w;
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        w.le(static_cast<uint8_t>(T::kKind));
        // The cast lets a const message use the shared io(); the Writer only reads the fields.
        const_cast<T&>(x).io(w);
      },
      m);
  // Fields within their own limits can still add up to too much: 256 string values of 8 KiB come
  // to 2 MiB.
  if (w.ok() && w.out.size() > limits::kMaxPacketBytes) w.fail("message over the packet limit");
  if (!w.ok()) {
    if (error) *error = std::string(kindName(kindOf(m))) + ": " + w.error;
    return std::nullopt;
  }
  // The explicit move is needed because a member of a local object would otherwise be copied into
  // the result.
  return std::move(w.out);
}

// Includes the two-byte pair count, so an empty table is 2 bytes and one pair "a": true is 7: 2
// for the count, 3 for the key, 2 for the value. The figure is meaningful only for data within the
// limits, as a refused string or list is not written.
size_t encodedSize(const Properties& p) {
  Writer w;
  w.props(const_cast<Properties&>(p));
  return w.out.size();
}

// Counted the same way: two Int values take 2 + 5 + 5 = 12 bytes, each being a tag and four bytes.
size_t encodedSize(const ValueArray& a) {
  Writer w;
  w.values(const_cast<ValueArray&>(a));
  return w.out.size();
}

}  // namespace rt

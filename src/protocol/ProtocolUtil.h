#pragma once
// The fixed-key text and binary cipher shared with the backend and the local stores, the
// ticket-keyed forms, and the small time helpers of the protocol.
//
// The protocol key and the four ticket words come from the deployment settings "protocol.key"
// (four 32-bit words as text, e.g. "0x01234567 0x89ABCDEF ...") and "protocol.magic1".."4". They
// are read from eng::Settings::instance() on first use unless Configure() was called.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "protocol/XTea.h"

namespace Tovix {

class ProtocolUtil {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // Base64 of the binary frame of the UTF-8 text under the protocol key.
  static std::string EncryptString(const std::string& data);
  // The reverse. Throws CipherError for text that is not Base64, a frame that deframes to nothing
  // or a frame whose declared length does not fit. Invalid UTF-8 becomes U+FFFD.
  static std::string DecryptString(const std::string& data);

  static Bytes EncryptBinary(const Bytes& data);
  // Nothing for a frame that is too short or not whole blocks; throws CipherError for a bad length.
  static std::optional<Bytes> DecryptBinary(Bytes data);
  // Ticket-keyed forms: key words = ticketHash XOR magic1..magic4.
  static Bytes EncryptBinary(int32_t ticketHash, const Bytes& data);
  static std::optional<Bytes> DecryptBinary(int32_t ticketHash, Bytes data);

  // magic1..magic4 for 1..4, 0 otherwise.
  static uint32_t GetMagicKey(int num);

  // Whole seconds since 1970-01-01 00:00:00 UTC of the current UTC time.
  static uint32_t GetServerTimeSecond();
  static TimePoint GetServerTime();
  // "yyyy-MM-dd HH:mm:ss" of the date-time (read as UTC).
  static std::string ConvertTimestamp(TimePoint value);
  // Parses "yyyy-MM-dd HH:mm:ss" (also "yyyy-MM-ddTHH:mm:ss", an optional fraction of a second,
  // or the date alone). Throws std::invalid_argument for anything else.
  static TimePoint ConvertDateTime(const std::string& timeStamp);

  // ---- configuration ---------------------------------------------------------------------------
  // Reads the key and the ticket words from the settings. Throws std::invalid_argument naming the
  // setting (never its value) when one does not parse.
  static void Configure(const eng::Settings& settings);
  static void SetProtocolKey(const std::array<uint32_t, 4>& key);
  static std::array<uint32_t, 4> ProtocolKey();
  // Replaces the clock (tests); an empty function restores the system clock.
  static void SetClock(std::function<TimePoint()> clock);

  // "a b c d" -> four words (decimal or 0x hex, separated by spaces, commas or tabs).
  static std::array<uint32_t, 4> ParseKey(const std::string& text);
  static uint32_t ParseWord(const std::string& text);

 private:
  static XTea ProtocolCipher();
  static XTea TicketCipher(int32_t ticketHash);
};

}  // namespace Tovix

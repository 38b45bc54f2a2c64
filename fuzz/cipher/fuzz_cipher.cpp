// Feeds arbitrary bytes to every deciphering and deframing operation of the protocol cipher.
// Rejections must come as "nothing" or as a CipherError; anything else (a crash, another
// exception, a result longer than its frame) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/ProtocolUtil.h"
#include "protocol/XTea.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Tovix::Bytes;
  // The first byte picks a key so different keys get exercised; the rest is the input.
  const uint8_t keyByte = size ? data[0] : 0;
  const Bytes input(data + (size ? 1 : 0), data + size);
  const std::string text(input.begin(), input.end());
  Tovix::XTea tea(0x01020304u * keyByte, 0x9E3779B9u, keyByte, 0xDEADBEEFu ^ keyByte);

  try {
    Bytes frame = input;
    if (auto plain = tea.DecryptBinary(frame)) check(plain->size() + 4 <= input.size());
  } catch (const Tovix::CipherError&) {
  }
  {
    Bytes frame = input;
    if (auto s = tea.DecryptString(frame)) check(s->size() <= input.size() * 3);
  }
  for (auto op : {0, 1, 2, 3}) {
    try {
      switch (op) {
        case 0: (void)tea.DecryptBinaryWithBase64(text); break;
        case 1: (void)tea.DecryptStringWithBase64(text); break;
        case 2: (void)Tovix::ProtocolUtil::DecryptString(text); break;
        case 3: (void)Tovix::ProtocolUtil::DecryptBinary(static_cast<int32_t>(keyByte) * 7919, input); break;
      }
    } catch (const Tovix::CipherError&) {
    }
  }
  try {
    (void)Tovix::ProtocolUtil::DecryptBinary(input);
  } catch (const Tovix::CipherError&) {
  }
  // Whatever deframes must round-trip: encipher the deframed data and decipher it again.
  try {
    Bytes frame = input;
    if (auto plain = tea.DecryptBinary(frame)) {
      Bytes again = tea.EncryptBinary(*plain);
      auto back = tea.DecryptBinary(again);
      check(back && *back == *plain);
    }
  } catch (const Tovix::CipherError&) {
  }
  // Base64 decoding accepts only what the encoder can produce.
  try {
    const Bytes decoded = Tovix::Base64Decode(text);
    check(Tovix::Base64Encode(decoded).size() == text.size());
  } catch (const Tovix::CipherError&) {
  }
  return 0;
}

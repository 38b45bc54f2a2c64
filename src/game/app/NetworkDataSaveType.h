#pragma once
// Save-file codec of a queued backend request: ProtocolName, then JSONString, as two strings.
#include "engine/save/SaveFile.h"
#include "protocol/NetworkData.h"

class NetworkDataSaveType : public eng::SaveCodec<NetworkData> {
 public:
  static constexpr const char* kTypeName = "NetworkData";

  using eng::SaveCodec<NetworkData>::Read;
  void Write(const NetworkData& value, eng::SaveWriter& writer) const override;
  void Read(eng::SaveReader& reader, NetworkData& value) const override;

  // Registers the codec for NetworkData (idempotent).
  static void Register();
};

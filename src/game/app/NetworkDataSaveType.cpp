/*
 * Stores a request as two untagged strings, so reading must follow the order of writing.
 */
#include "game/app/NetworkDataSaveType.h"

#include <memory>

void NetworkDataSaveType::Write(const NetworkData& value, eng::SaveWriter& writer) const {
  writer.writeString(value.ProtocolName);
  writer.writeString(value.JSONString);
}

void NetworkDataSaveType::Read(eng::SaveReader& reader, NetworkData& value) const {
  value.ProtocolName = reader.readString();
  value.JSONString = reader.readString();
}

void NetworkDataSaveType::Register() {
  // The lookup comes first, so repeated calls leave the codec already registered in place.
  if (!eng::SaveCodecs::find<NetworkData>())
    eng::SaveCodecs::add<NetworkData>(kTypeName, std::make_shared<NetworkDataSaveType>());
}

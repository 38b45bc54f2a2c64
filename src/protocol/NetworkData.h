#pragma once
// The two envelopes of the backend protocol and the queued form of a request.
#include <cstdint>
#include <string>

#include "engine/json/Record.h"
#include "protocol/DefineType.h"

// The request envelope: the kind and the JSON text of the kind's request record.
struct Protocol_Request_Root {
  DefineType::Protocol ProtocolType = DefineType::Protocol::VersionCheck_v1;
  std::string JSONProtocol;
  GB_RECORD(Protocol_Request_Root, ProtocolType, JSONProtocol)
};

// The reply envelope. JSONProtocol is handed to the request's callback unparsed.
struct Protocol_Response_Root {
  DefineType::ResponseCode rCode = DefineType::ResponseCode::Success;
  std::string JSONProtocol;
  std::string Error;
  int64_t RunTime = 0;
  GB_RECORD(Protocol_Response_Root, rCode, JSONProtocol, Error, RunTime)
};

// One queued request: the request class's name (the reply is dispatched by it) and the JSON text
// of the whole request envelope. A consumed queue slot holds the record with both texts empty.
struct NetworkData {
  std::string ProtocolName;
  std::string JSONString;
  GB_RECORD(NetworkData, ProtocolName, JSONString)

  bool IsConsumed() const { return ProtocolName.empty() && JSONString.empty(); }
  bool operator==(const NetworkData&) const = default;
};

#pragma once
#include <httplib.h>

#include <string>

#include "engine/json/Record.h"
#include "protocol/DefineType.h"
#include "protocol/NetworkData.h"
#include "protocol/ProtocolUtil.h"

// One request to a local backend process on loopback, in the game's own envelope and cipher.
namespace backendpost {

// The decrypted reply root. No answer, or an HTTP status other than 200, reads as Fail, so a test
// that expects Success can never pass on a backend that did not answer.
template <class REQ>
Protocol_Response_Root Post(int port, DefineType::Protocol kind, const REQ& record) {
  Protocol_Request_Root root{kind, eng::json::write(record, eng::json::EnumStyle::Number)};
  const std::string body = Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number));
  httplib::Client http("127.0.0.1", port);
  http.set_read_timeout(30, 0);
  httplib::Result r = http.Post("/Tovix_Protocol.aspx", body, "text/plain");
  if (!r || r->status != 200) {
    Protocol_Response_Root failed;
    failed.rCode = DefineType::ResponseCode::Fail;
    return failed;
  }
  return eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(r->body));
}

}  // namespace backendpost

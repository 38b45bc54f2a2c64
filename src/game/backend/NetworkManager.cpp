/*
 * Moves one request at a time from the stored queue through the cipher and an HTTP post to a
 * polled reply. Start_HTTPRequest loads the head into netData, adjusts it and posts it; Poll later
 * finds the call finished, and FinishExchange sorts the outcome into accepted, refused or failed.
 * An accepted or refused request is dropped with Next and the one behind it is kicked at once,
 * while a failed one keeps its place until a kick comes from elsewhere. IsNetwork must be cleared
 * before any such kick, because Start_HTTPRequest returns at once while it is set.
 */
#include "game/backend/NetworkManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/ProtocolRequests.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"

// Static, so one address serves every instance: the constructor built last sets where all posts
// go.
eng::MaskedString NetworkManager::ServerURL;
std::recursive_mutex NetworkManager::SyncObj;

namespace {

// Used only for the warning text. A 3xx status becomes "Redirect" and other unlisted ones an empty
// phrase, so 418 is logged as "418-".
const char* ReasonPhrase(long status) {
  switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return status >= 300 && status < 400 ? "Redirect" : "";
  }
}

// Keeps a long error page from flooding the log: 600 characters come back as 515, the first 512
// and three dots.
std::string Shorten(const std::string& s, size_t max = 512) { return s.size() <= max ? s : s.substr(0, max) + "..."; }

// Puts the current user id into a queued request of kind REQ, writing record and envelope with
// enumeration names.
template <class REQ>
void RewriteUniqueID(NetworkData& data, int uniqueID) {
  // The record is JSON text stored as a string inside the envelope's JSON, so it takes two reads
  // to reach it and two writes, inner first, to put it back. data changes only in the last
  // assignment, after everything that can throw on bad text.
  auto root = eng::json::read<Protocol_Request_Root>(data.JSONString);
  auto record = eng::json::read<REQ>(root.JSONProtocol);
  record.UniqueID = uniqueID;
  root.JSONProtocol = eng::json::write(record, eng::json::EnumStyle::Name);
  data.JSONString = eng::json::write(root, eng::json::EnumStyle::Name);
}

}  // namespace

NetworkManager::Options NetworkManager::OptionsFromSettings(const eng::Settings& settings) {
  Options o;
  // Joined without a separator, so the base address has to bring its own trailing slash.
  o.serverURL = plat::backendBaseUrl(settings) + kProtocolPage;
  int t = settings.getInt("backend.timeout_seconds", 30);
  // Zero or a negative setting would leave no usable time limit, so both 0 and -5 give 30 seconds.
  o.timeoutSeconds = t > 0 ? t : 30;
  return o;
}

NetworkManager::NetworkManager(plat::HttpClient& http, NetworkDataQueue& queue, Options options)
    : http_(http), queue_(queue), options_(std::move(options)) {
  // Read from options_, not from the parameter, which has been moved from by now.
  ServerURL = options_.serverURL;
  Report = ErrorLogReporter();
}

NetworkManager::~NetworkManager() {
  // Ends a call still under way without going through FinishExchange. Next is not called, so the
  // request stays at the head of the stored queue and keeps its identity for a later send.
  if (call_ && !call_->isDone()) call_->fail(plat::HttpState::Cancelled, "transport destroyed");
}

void NetworkManager::Start() {
  if (NetworkLost) NetworkLost->SetActive(false);
}

void NetworkManager::Update() { Poll(eng::Time::unscaledTime()); }

void NetworkManager::Log(const std::string& line) { eng::LogInfo("network", line); }

void NetworkManager::Warn(const std::string& line) { eng::LogWarning("network", line); }

// Callers test this before building a log line, which spares them redacting a whole JSON body that
// nobody would see.
bool NetworkManager::Logging() const { return eng::LogEnabled(eng::LogLevel::Info); }

void NetworkManager::SendReport(const std::string& message, const std::vector<std::string>& hints) {
  if (Report) Report(BackendErrorTitle::NetworkManager, message, hints);
}

// The result tells only whether the request was stored, not whether it was sent. The kick follows
// even after a refusal, so a full ring still gets its chance to drain.
bool NetworkManager::Request(const NetworkData& netData_) {
  bool queued = queue_.Put(netData_);
  if (IsSendProtocol) Start_HTTPRequest();
  return queued;
}

void NetworkManager::Start_HTTPRequest() {
  std::lock_guard<std::recursive_mutex> lock(SyncObj);
  if (IsNetwork) return;
  if (held_) {
    // Waiting for the popup's retry: a log-out waiting on the queue learns it now.
    CheckLogOut(true);
    return;
  }
  // Consumed and unreadable slots at the head are stepped over in the same kick, so they never
  // hold the requests behind them; the bound is one full turn of the ring.
  for (int step = 0; step <= NetworkDataQueue::kSlotCount; ++step) {
    // After a transport failure netData and requestId_ are still set, so the kick resends that
    // record without reading the queue. After a Fail reply they are empty and the head is read
    // afresh.
    if (!netData) {
      try {
        netData = queue_.Get();
        if (netData) requestId_ = queue_.HeadIdentity();
      } catch (const NetworkDataQueue::UnreadableSlot& e) {
        SendReport(std::string("Start_HTTPRequest / ") + e.what(), {});
        queue_.Next();
        continue;
      }
      if (!netData) {
        // With nothing left to send the flag goes off, and from then on Request only stores;
        // sending resumes once the flag is set again.
        IsSendProtocol = false;
        CheckLogOut(false);
        return;
      }
    }
    if (netData->ProtocolName.empty()) {
      // A consumed slot at the head: on an empty queue (the ring has turned) it stays as it is,
      // there being nothing behind it to step on to.
      netData.reset();
      if (queue_.IsEmpty()) {
        IsSendProtocol = false;
        CheckLogOut(false);
        return;
      }
      queue_.Next();
      if (queue_.IsEmpty()) {
        IsSendProtocol = false;
        CheckLogOut(false);
        return;
      }
      continue;
    }
    if (netData->JSONString.empty()) {
      // Nothing that could be sent: reported and stepped over.
      SendReport("Start_HTTPRequest_Coroutine / netData = null", {});
      netData.reset();
      queue_.Next();
      continue;
    }
    // Has to come before the post, as the body is enciphered from JSONString as it stands then. A
    // resend passes through here too and picks up the values current at that moment.
    ChangeNewDatas();
    if (Logging()) Log("Start_HTTPRequest / " + netData->ProtocolName + " / " + RedactJsonText(netData->JSONString));
    if (IsViewLoading) SetIsNetwork(true);
    // Set even when IsViewLoading is off and SetIsNetwork was skipped, since this flag is what
    // stops a second post from starting.
    IsNetwork = true;
    Start_HTTPRequest_Coroutine();
    return;
  }
  IsSendProtocol = false;
}

void NetworkManager::ChangeNewDatas() {
  if (!netData) return;
  if (netData->ProtocolName == "Protocol_UserDatas") return FillInGoods();
  const std::string& name = netData->ProtocolName;
  if (name != "Protocol_GetRank" && name != "Protocol_RegistNickName" && name != "Protocol_UpdateLevel" &&
      name != "Protocol_Clan")
    return;
  // The work is done on a copy, so if reading or writing throws halfway, netData is still the
  // record as queued, and that is what gets sent after the report.
  NetworkData rewritten = *netData;
  try {
    int uid = GetUniqueID ? GetUniqueID() : 0;
    if (name == "Protocol_GetRank") RewriteUniqueID<REQ_GetRank>(rewritten, uid);
    else if (name == "Protocol_RegistNickName") RewriteUniqueID<Tovix::REQ_RegistNickName>(rewritten, uid);
    else if (name == "Protocol_UpdateLevel") RewriteUniqueID<Tovix::REQ_UpdateLevel>(rewritten, uid);
    else RewriteUniqueID<Tovix::REQ_Clan>(rewritten, uid);
    netData = std::move(rewritten);
  } catch (const std::exception& e) {
    std::vector<std::string> hints;
    if (!netData->JSONString.empty() && !netData->ProtocolName.empty()) {
      hints.push_back(RedactJsonText(netData->JSONString));
      hints.push_back(netData->ProtocolName);
    }
    SendReport(std::string("ChangeNewDatas() / ") + e.what(), hints);
  }
}

// Swaps the Goods entry of a queued Update for the store's present value. Only netData changes,
// not the stored copies. An empty answer from the hook keeps the queued value, other categories
// are left alone, and if nothing differs the envelope text is not rewritten.
void NetworkManager::FillInGoods() {
  if (!CurrentGoods) return;
  try {
    auto root = eng::json::read<Protocol_Request_Root>(netData->JSONString);
    auto record = eng::json::read<REQ_UserDatas>(root.JSONProtocol);
    if (record.CallType != REQ_UserDatas_CallType::Update || !record.jsonDatas) return;
    bool changed = false;
    for (auto& c : *record.jsonDatas) {
      if (c.key != REQ_UserDatas_DataType::Goods) continue;
      std::string now = CurrentGoods();
      if (now.empty() || now == c.dataJSON) continue;
      c.dataJSON = std::move(now);
      changed = true;
    }
    if (!changed) return;
    root.JSONProtocol = eng::json::write(record, eng::json::EnumStyle::Name);
    netData->JSONString = eng::json::write(root, eng::json::EnumStyle::Name);
  } catch (const std::exception& e) {
    SendReport(std::string("ChangeNewDatas() / ") + e.what(), {netData->ProtocolName});
  }
}

void NetworkManager::Start_HTTPRequest_Coroutine() {
  if (!netData || netData->JSONString.empty() || netData->ProtocolName.empty()) {
    SendReport("Start_HTTPRequest_Coroutine / netData = null", {});
    SetIsNetwork(false);
    return;
  }
  const std::string body = Tovix::ProtocolUtil::EncryptString(netData->JSONString);
  plat::HttpHeaders headers = {{"Content-Type", "application/json;charset=UTF-8"},
                               {"Content-Length", std::to_string(body.size())}};
  if (!requestId_.empty()) headers.emplace_back(kRequestHeader, requestId_);
  call_ = http_.post(ServerURL.value(), body, headers, options_.timeoutSeconds);
  // Counted from the time of the last Poll, the only clock this class knows.
  nextPollAt_ = now_ + kPollSeconds;
}

void NetworkManager::Poll(double now) {
  now_ = now;
  if (!call_) return;
  // The client is polled by its one owner, the root's HttpPump, once a frame; this only looks at
  // the call every kPollSeconds (a pending call's isDone() steps its transfer, as for any caller).
  if (now + 1e-9 < nextPollAt_) return;
  if (!call_->isDone()) {
    nextPollAt_ = now + kPollSeconds;
    return;
  }
  FinishExchange();
}

void NetworkManager::FinishExchange() {
  // Taken out of call_ before anything is handled, because Refused and Response_OK can post the
  // next request, which stores its own call in call_. Clearing the member afterwards would drop
  // that new call.
  std::shared_ptr<plat::HttpCall> call = std::move(call_);
  call_.reset();
  switch (call->state()) {
    // Done means only that a reply arrived. The refused status is tested first, since the general
    // error branch would keep the request in line and resend it; an empty body counts as a failure
    // as well.
    case plat::HttpState::Done:
      if (call->statusCode() == kRefusedStatus) {
        Refused(Shorten(call->text()));
      } else if (!call->succeeded()) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "Request finished Successfully, but the server sent an error. Status Code: %ld-%s Message: ",
                      call->statusCode(), ReasonPhrase(call->statusCode()));
        Warn(line + Shorten(call->text()));
        TransportFailure("Finished");
      } else if (call->text().empty()) {
        Warn("NetworkManager / the backend answered with an empty body");
        TransportFailure("Finished");
      } else if (netData && !netData->ProtocolName.empty() && !netData->JSONString.empty()) {
        const std::string name = netData->ProtocolName;
        Response_OK(name, call->text());
      } else {
        SetIsNetwork(false);
      }
      break;
    case plat::HttpState::Failed: TransportFailure("Error"); break;
    case plat::HttpState::Cancelled: TransportFailure("Aborted"); break;
    case plat::HttpState::TimedOut: TransportFailure("TimedOut"); break;
    case plat::HttpState::Pending: break;
  }
}

// Response_Error comes first because it clears IsNetwork: a retry made from the popup's hook would
// otherwise return without sending. A waiting log-out is then told that it failed.
void NetworkManager::TransportFailure(const std::string& state) {
  Response_Error(state);
  // The request stays current; the popup's retry (or any other kick) sends it again.
  OpenNetworkLost(state);
  CheckLogOut(true);
}

void NetworkManager::OpenNetworkLost(const std::string& state) {
  if (NetworkLost) NetworkLost->SetActive(true);
  if (OnNetworkLost) OnNetworkLost(state);
}

void NetworkManager::Refused(const std::string& why) {
  std::lock_guard<std::recursive_mutex> lock(SyncObj);
  // The name is collected before netData is cleared below.
  std::vector<std::string> hints;
  if (netData) hints.push_back(netData->ProtocolName);
  hints.push_back(why);
  Warn("NetworkManager / the backend refused the request: " + why);
  SendReport("Request refused", hints);
  // Out of line: nothing answers it, and the requests behind it go on.
  netData.reset();
  requestId_.clear();
  continueErrorCount = 0;
  failReplies_ = 0;
  SetIsNetwork(false);
  // Next must precede the kick, or the refused request would be read from the head and sent again.
  // With A and B waiting, a refusal of A sends B in this same call.
  queue_.Next();
  CheckLogOut(false);
  Start_HTTPRequest();
}

void NetworkManager::Response_OK(const std::string& protocolNameIn, const std::string& rDataStr) {
  std::lock_guard<std::recursive_mutex> lock(SyncObj);
  const std::string protocolName = protocolNameIn;  // the caller may pass the current record's own text
  std::string text;
  Protocol_Response_Root root;
  // Nothing in the queue changes until the text has been deciphered, parsed as an object and found
  // to carry a known integer rCode.
  try {
    text = Tovix::ProtocolUtil::DecryptString(rDataStr);
    if (Logging()) Log("NetworkManager / Response_OK / " + protocolName + " / " + RedactJsonText(text));
    eng::json::Json j = eng::json::parse(text);
    if (!j.is_object()) throw eng::json::Error("the reply is not an object");
    auto code = j.find("rCode");
    if (code == j.end() || !code->is_number_integer()) throw eng::json::Error("the reply has no numeric rCode");
    eng::json::fromJson(j, root);
    if (!DefineType::IsKnown(root.rCode))
      throw eng::json::Error("unknown rCode " + std::to_string(static_cast<int>(root.rCode)));
  } catch (const std::exception& e) {
    // A reply that cannot be read is a failed exchange: the request stays first in line.
    Warn(std::string("NetworkManager / Response_OK / unreadable reply: ") + e.what());
    TransportFailure("UnreadableReply");
    return;
  }

  // Fail is the only known code that keeps the request; every other one consumes it and goes on to
  // the handler, which receives the code.
  const bool failed = root.rCode == DefineType::ResponseCode::Fail;
  if (failed) {
    // Called while netData is still set, as the report takes its hints from it.
    Response_Error("ServerCode Fail / Response = " + RedactJsonText(text));
    // The request stays first in line, and the next kick sends it again with the same identity.
    netData.reset();
    requestId_.clear();
    // Transport failures do not reset this count: Fail, timeout, Fail, Fail opens the popup at the
    // last one. An accepted reply, a refusal or Retry sets it back to zero.
    if (++failReplies_ >= kFailRepliesBeforePopup) {
      held_ = true;
      OpenNetworkLost("ServerFail");
    }
    CheckLogOut(true);
    return;
  }
  answered_ = std::move(netData);
  // Moving from an optional leaves it holding a moved-from record, so it must be reset to count as
  // idle.
  netData.reset();
  requestId_.clear();
  failReplies_ = 0;
  continueErrorCount = 0;
  SetIsNetwork(false);
  // Consumed before the handler runs, so a handler that throws cannot cause a resend, and one that
  // queues or looks up requests no longer finds this one waiting. If it starts a send itself, the
  // kick at the end returns at once.
  queue_.Next();
  try {
    ProtocolSwitch(protocolName, root);
  } catch (const std::exception& e) {
    if (Logging()) Log(std::string("ProtocolSwitch Error / ") + e.what());
    SendReport(std::string("ProtocolSwitch Error / ") + e.what(), {});
  }
  answered_.reset();
  CheckLogOut(false);
  Start_HTTPRequest();
}

void NetworkManager::Response_Error(const std::string& state) {
  Warn("NetworkManager / Response_Error");
  // Counts transport failures and Fail replies alike, without a break between them: the first five
  // only warn, and from the sixth on each one is reported.
  ++continueErrorCount;
  if (continueErrorCount >= kReportFromFailure) {
    std::vector<std::string> hints = {"HTTPRequestStates = " + state,
                                      "ContinueErrorCount = " + std::to_string(continueErrorCount)};
    if (netData && !netData->ProtocolName.empty() && !netData->JSONString.empty()) {
      hints.push_back(netData->ProtocolName);
      hints.push_back(RedactJsonText(netData->JSONString));
    }
    SendReport("Response_Error()", hints);
  }
  SetIsNetwork(false);
}

// The overlay hook runs only when the flag changes, so repeated calls with the same value do not
// reach the screen.
void NetworkManager::SetIsNetwork(bool trigger) {
  if (IsNetwork && !trigger) {
    if (SetLoadingView) SetLoadingView(false);
  } else if (!IsNetwork && trigger) {
    if (SetLoadingView) SetLoadingView(true);
  }
  IsNetwork = trigger;
}

void NetworkManager::ProtocolSwitch(const std::string& protocolName, const Protocol_Response_Root& root) {
  const auto& table = ProtocolResponseTable();
  auto it = table.find(protocolName);
  // A name without a table entry is passed over silently; its request has already been consumed.
  if (it != table.end()) it->second(root.rCode, root.JSONProtocol);
}

void NetworkManager::Retry() {
  // Must be cleared before the kick, which otherwise stops at the held check and sends nothing.
  held_ = false;
  failReplies_ = 0;
  Start_HTTPRequest();
  if (NetworkLost) NetworkLost->SetActive(false);
}

void NetworkManager::SendWaitingThenLogOut(std::function<void(bool sent)> done) {
  if (!IsNetwork && !netData && queue_.IsEmpty()) {
    if (done) done(true);
    return;
  }
  logOutDone_ = std::move(done);
  // The callback is stored before the kick because the kick may already settle it: while sending
  // is held, done(false) is called from inside this call.
  IsSendProtocol = true;
  Start_HTTPRequest();
}

void NetworkManager::CheckLogOut(bool failed) {
  if (!logOutDone_) return;
  // Success needs all three: no call in flight, no record loaded and an empty queue. With two
  // requests waiting, the first accepted reply leaves one and returns here; the second leaves none
  // and calls done(true).
  if (!failed && (IsNetwork || netData || !queue_.IsEmpty())) return;
  // Moved out and cleared before the call, so that it runs once even if the callback leads back
  // here.
  auto done = std::move(logOutDone_);
  logOutDone_ = nullptr;
  done(!failed);
}

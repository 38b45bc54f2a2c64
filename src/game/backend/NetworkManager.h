#pragma once
// The backend transport: sends the queued requests one at a time, in queue order, to the
// backend's protocol page, and hands each accepted reply to the request class that sent it.
//
// A request is taken from the head of the persistent queue only after the reply to the one before
// has been accepted. Bodies are enciphered with the protocol's text cipher. There is no retry
// timer: a request that failed is sent again at the next kick (another request handed over, a
// request class finding its kind already waiting, or the network-error popup's retry).
//
// The exchange is polled every 0.1 s. Poll(now) drives it; as a component the frame loop calls
// it from Update with the unscaled time (the backend keeps talking while the game is paused).
// Tests call Poll with their own clock.
//
// Hooks for the screens, connected by the start-up:
//   SetLoadingView   the busy overlay (TXSceneManager.SetLoadingView)
//   OnNetworkLost    after a transport failure, when the network-error popup (NetworkLost) opens
// Failures are reported through Report (the client error log).
//
// Each request carries its identity (kRequestHeader), so the backend answers a request sent again
// with the reply it gave the first time. A request the backend refuses (kRefusedStatus: it can
// never be accepted) is reported once and taken out of line, so it holds nothing behind it. After
// kFailRepliesBeforePopup Fail replies to one request the network-error popup opens and the kicks
// wait for its retry.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/values/Masked.h"
#include "game/backend/BackendReport.h"
#include "platform/http/HttpClient.h"
#include "protocol/NetworkData.h"

namespace eng {
class Settings;
}
class NetworkDataQueue;

class NetworkManager : public eng::Component {
 public:
  static constexpr const char* kProtocolPage = "Tovix_Protocol.aspx";
  static constexpr double kPollSeconds = 0.1;
  static constexpr int kReportFromFailure = 6;
  // The header that names each request to the backend (NetworkDataQueue::HeadIdentity): a request
  // sent again, after a lost reply or a restart, is answered without being applied twice.
  static constexpr const char* kRequestHeader = "X-Grumble-Request";
  // The status of a request the backend can never accept.
  static constexpr long kRefusedStatus = 422;
  // Fail replies to one request before the network-error popup opens and sending stops until
  // the player retries.
  static constexpr int kFailRepliesBeforePopup = 3;

  struct Options {
    std::string serverURL;       // the protocol page's address
    double timeoutSeconds = 30;  // a request without a complete reply by then has failed
  };
  // "backend.scheme", "backend.host", "backend.port", "backend.path" and
  // "backend.timeout_seconds".
  static Options OptionsFromSettings(const eng::Settings& settings);

  NetworkManager(plat::HttpClient& http, NetworkDataQueue& queue, Options options);
  ~NetworkManager() override;

  // ---- state read by the rest of the game ----
  bool IsSendProtocol = false;            // sending is wanted
  bool IsNetwork = false;                 // a request is in flight
  bool IsViewLoading = true;              // show the busy overlay while the next request is in flight
  eng::Ref<eng::GameObject> NetworkLost;  // the network-error popup
  static eng::MaskedString ServerURL;
  // The send lock; re-entrant, as reading a reply kicks the next send while holding it.
  static std::recursive_mutex SyncObj;

  // ---- hooks ----
  std::function<void(bool)> SetLoadingView;
  std::function<void(const std::string& state)> OnNetworkLost;
  BackendReporter Report;  // the client error log unless replaced
  // The server's user id now (InstantDeviceID.GetUniqueID), for the send-time rewrite.
  std::function<int()> GetUniqueID;
  // The coins-and-jewels category as the local store holds it now (UserDatasManager.GoodsJSON).
  // A queued sync of it is filled in when it is sent, so it carries every grant whose reply was
  // applied before it, even when it was queued before that reply arrived.
  std::function<std::string()> CurrentGoods;

  // ---- operations ----
  // Queues the request, then kicks when IsSendProtocol is set. False when the queue refused it.
  bool Request(const NetworkData& netData);
  // The kick: sends the current or head request unless one is in flight.
  void Start_HTTPRequest();
  // Rewrites the current record with the current user id for the kinds that need it.
  void ChangeNewDatas();
  void Response_OK(const std::string& protocolName, const std::string& rDataStr);
  void Response_Error(const std::string& state);
  void SetIsNetwork(bool trigger);
  void ProtocolSwitch(const std::string& protocolName, const Protocol_Response_Root& root);

  // The network-error popup's retry: sends the head request again and closes the popup.
  void Retry();

  // Before a log-out wipes the queue: sends what waits and then calls done(true), or done(false)
  // as soon as a send fails (the caller then tells the player the log-out has to wait). With
  // nothing waiting done(true) is called at once.
  void SendWaitingThenLogOut(std::function<void(bool sent)> done);

  // Drives the exchange in flight; `now` in seconds on any steady clock.
  void Poll(double now);

  void Start() override;
  void Update() override;

  // The record being sent (or held after a failure); nothing when idle.
  const std::optional<NetworkData>& CurrentRecord() const { return netData; }
  // While a reply is handed to its request class: the record it answers.
  const std::optional<NetworkData>& AnsweredRecord() const { return answered_; }
  int ContinueErrorCount() const { return continueErrorCount; }
  // Sending waits for the popup's retry after repeated Fail replies.
  bool IsHeld() const { return held_; }
  NetworkDataQueue& Queue() { return queue_; }

 private:
  void Start_HTTPRequest_Coroutine();
  void FinishExchange();
  void TransportFailure(const std::string& state);
  void Log(const std::string& line);
  void Warn(const std::string& line);
  bool Logging() const;
  void SendReport(const std::string& message, const std::vector<std::string>& hints);
  void CheckLogOut(bool failed);
  void Refused(const std::string& why);
  void FillInGoods();
  void OpenNetworkLost(const std::string& state);

  plat::HttpClient& http_;
  NetworkDataQueue& queue_;
  Options options_;

  std::optional<NetworkData> netData;
  std::string requestId_;  // the identity of netData
  std::optional<NetworkData> answered_;
  int continueErrorCount = 0;
  int failReplies_ = 0;  // Fail replies to the current request
  bool held_ = false;

  std::shared_ptr<plat::HttpCall> call_;
  double now_ = 0;
  double nextPollAt_ = 0;
  std::function<void(bool)> logOutDone_;
};

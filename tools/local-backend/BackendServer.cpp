#include "BackendServer.h"

#include <httplib.h>

#include "ReplyStore.h"

#include <sys/socket.h>

#include <chrono>
#include <stdexcept>

namespace localbackend {

namespace {
std::string Prefix(const std::string& path) {
  std::string p;
  for (char c : path) {
    if (c == '/' && (p.empty() || p.back() == '/')) continue;
    p += c;
  }
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p.empty() ? "/" : "/" + p + "/";
}
}  // namespace

BackendServer::BackendServer(LocalBackend& backend, ServerOptions options)
    : backend_(backend), options_(std::move(options)) {
  if (options_.certFile.empty() != options_.keyFile.empty())
    throw std::runtime_error("HTTPS needs both a certificate and a key");
  if (tls()) {
    auto ssl = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
    if (!ssl->is_valid()) throw std::runtime_error("cannot load the certificate or the key");
    server_ = std::move(ssl);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  server_->set_payload_max_length(options_.maxBodyBytes);
  // Replies are small and written in pieces; without this each would wait on a delayed ACK.
  server_->set_tcp_nodelay(true);
  // Each connection holds a worker while it is open: enough workers for many clients at once,
  // and short waits, so idle or stalled connections give their worker back soon.
  const size_t workers = options_.workers > 0 ? options_.workers : 64;
  server_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  server_->set_keep_alive_timeout(options_.idleSeconds);
  server_->set_keep_alive_max_count(1000);
  // The library listens with a backlog of 5: many clients connecting at once would have their
  // connections dropped and retried. The listening socket is kept to widen it after the bind.
  server_->set_socket_options([this](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenSocket_ = sock;
  });
  server_->set_read_timeout(options_.readSeconds, 0);
  server_->set_write_timeout(options_.readSeconds, 0);

  const std::string prefix = Prefix(options_.pathPrefix);
  server_->Post(prefix + "Tovix_Protocol.aspx", [this](const httplib::Request& req, httplib::Response& res) {
    HttpAnswer a = backend_.HandleProtocol(req.body, req.get_header_value(ReplyStore::kHeader));
    res.status = a.status;
    res.set_content(a.body, a.contentType.c_str());
  });
  server_->Get(prefix + "Utils/clientErrorlog.aspx", [this](const httplib::Request& req, httplib::Response& res) {
    HttpAnswer a = backend_.HandleErrorLog(req.get_param_value("password"), req.get_param_value("errorlog"));
    res.status = a.status;
    res.set_content(a.body, a.contentType.c_str());
  });
}

BackendServer::~BackendServer() { Stop(); }

void BackendServer::Bind() {
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(options_.host.c_str());
  } else {
    port_ = server_->bind_to_port(options_.host.c_str(), options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) throw std::runtime_error("cannot bind " + options_.host + ":" + std::to_string(options_.port));
  if (listenSocket_ >= 0) ::listen(listenSocket_, kBacklog);
}

void BackendServer::Start() {
  Bind();
  // The socket listens from here on; connections wait in its backlog until the loop runs.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

void BackendServer::Run() {
  Bind();
  server_->listen_after_bind();
}

void BackendServer::Stop() {
  if (!thread_.joinable()) {
    if (server_) server_->stop();
    return;
  }
  // stop() only reaches a loop that runs; give a freshly started one the moment it needs.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_->stop();
  thread_.join();
}

std::string BackendServer::BaseUrl() const {
  return std::string(tls() ? "https" : "http") + "://" + options_.host + ":" + std::to_string(port_) +
         Prefix(options_.pathPrefix);
}

}  // namespace localbackend

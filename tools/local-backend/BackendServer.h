#pragma once
// The local backend behind cpp-httplib: plain HTTP by default, HTTPS when a certificate and a key
// are given. Pages: "<path>/Tovix_Protocol.aspx" (POST) and "<path>/Utils/clientErrorlog.aspx"
// (GET with "password" and "errorlog").
#include <memory>
#include <string>
#include <thread>

#include "LocalBackend.h"

namespace httplib {
class Server;
}

namespace localbackend {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: a free port chosen by the system
  std::string certFile;
  std::string keyFile;
  std::string pathPrefix;  // e.g. "game" for "/game/Tovix_Protocol.aspx"
  size_t maxBodyBytes = 8u << 20;
  // Connections served at once (one worker each); more wait for a free worker.
  size_t workers = 64;
  // An open connection without a request is closed after idleSeconds; a request or a reply that
  // stalls for readSeconds is dropped.
  int idleSeconds = 2;
  int readSeconds = 5;
};

class BackendServer {
 public:
  BackendServer(LocalBackend& backend, ServerOptions options);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Binds and starts serving on a thread of its own. Throws std::runtime_error when the socket
  // cannot be bound or the certificate cannot be loaded.
  void Start();
  // Binds and serves on the calling thread until Stop() (the command-line tool).
  void Run();
  void Stop();

  int port() const { return port_; }
  bool tls() const { return !options_.certFile.empty(); }
  std::string BaseUrl() const;

 private:
  void Bind();

  LocalBackend& backend_;
  ServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  int listenSocket_ = -1;
  static constexpr int kBacklog = 512;
};

}  // namespace localbackend

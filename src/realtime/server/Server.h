#pragma once
// The room and chat server on ENet: one UDP port, both services. Runs on the calling thread
// (run/poll) or on a thread of its own (startThread), so tests can host it in-process.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "realtime/server/ServerCore.h"

namespace rt::server {

struct ServerConfig {
  std::string host = "127.0.0.1";  // address to bind
  uint16_t port = 0;               // 0: any free port (see Server::port())
  size_t maxPeers = 1024;          // connections served at once
  // Connections from one source address at once; more are refused at connect (ServerFull), so
  // one address cannot take the places of everyone else.
  size_t maxPeersPerAddress = 64;
  uint32_t peerTimeoutMs = 10000;  // a peer that stops acknowledging for this long is dropped
  CoreConfig core;
};

struct ServerStats {
  CoreStats core;
  uint64_t packetsIn = 0;
  uint64_t packetsOut = 0;
  uint64_t peers = 0;  // connected now
  size_t rooms = 0;
};

class Server {
 public:
  explicit Server(ServerConfig config);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds the socket. False (with *error) when the address cannot be bound.
  bool start(std::string* error = nullptr);
  uint16_t port() const { return port_; }

  // One turn: waits up to timeoutMs for traffic, handles it, runs the core's timers.
  void poll(int timeoutMs);
  // Turns until stop becomes true, then tells every peer the server is shutting down.
  void run(const std::atomic<bool>& stop);

  // run() on a thread of its own; stopThread() (or the destructor) ends it.
  bool startThread(std::string* error = nullptr);
  void stopThread();
  // CPU time used by the server thread so far, in seconds (0 when not threaded).
  double threadCpuSeconds() const;

  ServerStats stats() const;  // safe from any thread

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace rt::server

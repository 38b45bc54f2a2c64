#pragma once
// A loopback HTTP proxy in front of the local backend that can lose replies after the backend has
// answered: each request is passed on and its reply read back, then, as the test's rule says, the
// reply is passed to the client, dropped (the client's connection is closed without it) or held
// until released (then dropped). It speaks just enough HTTP/1.1 for the game's client.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backendtest {

class ReplyDroppingProxy {
 public:
  enum class Action { Pass, Drop, Hold };
  // The body (enciphered envelope) of a request that the backend has answered -> what to do.
  using Rule = std::function<Action(const std::string& body)>;

  ReplyDroppingProxy(int backendPort, Rule rule) : backendPort_(backendPort), rule_(std::move(rule)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listen_, 64) == 0 &&
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  ~ReplyDroppingProxy() {
    stopping_ = true;
    Release();
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    acceptor_.join();
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(m_);
      for (int fd : open_) shutdown(fd, SHUT_RDWR);
      workers.swap(workers_);
    }
    for (auto& t : workers) t.join();
  }
  ReplyDroppingProxy(const ReplyDroppingProxy&) = delete;
  ReplyDroppingProxy& operator=(const ReplyDroppingProxy&) = delete;

  int port() const { return port_; }
  void SetRule(Rule rule) {
    std::lock_guard<std::mutex> lock(m_);
    rule_ = std::move(rule);
  }
  // Replies lost so far, and whether one is being held now.
  int Dropped() const { return dropped_; }
  bool Holding() const { return holding_; }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(m_);
      released_ = true;
    }
    cv_.notify_all();
  }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) {
        if (stopping_) return;
        continue;
      }
      std::lock_guard<std::mutex> lock(m_);
      open_.push_back(fd);
      workers_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  static bool ReadRequest(int fd, std::string& buffer, std::string& head, std::string& body) {
    size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
      char chunk[4096];
      ssize_t n = read(fd, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(n));
    }
    head = buffer.substr(0, end + 2);
    size_t length = 0;
    std::string lower = head;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (auto p = lower.find("content-length:"); p != std::string::npos) length = std::stoul(lower.substr(p + 15));
    while (buffer.size() < end + 4 + length) {
      char chunk[4096];
      ssize_t n = read(fd, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(n));
    }
    body = buffer.substr(end + 4, length);
    buffer.erase(0, end + 4 + length);
    return true;
  }

  static std::string Header(const std::string& head, const std::string& name) {
    std::string lower = head, key = name + ":";
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto p = lower.find(key);
    if (p == std::string::npos) return {};
    auto e = head.find("\r\n", p);
    std::string v = head.substr(p + key.size(), e - p - key.size());
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    return v;
  }

  void Serve(int fd) {
    httplib::Client backend("127.0.0.1", backendPort_);
    backend.set_read_timeout(30, 0);
    std::string buffer, head, body;
    while (!stopping_ && ReadRequest(fd, buffer, head, body)) {
      std::string target = head.substr(head.find(' ') + 1);
      target = target.substr(0, target.find(' '));
      httplib::Headers headers;
      if (auto id = Header(head, "X-Grumble-Request"); !id.empty()) headers.emplace("X-Grumble-Request", id);
      const bool post = head.rfind("POST ", 0) == 0;
      auto res = post ? backend.Post(target.c_str(), headers, body, "application/json;charset=UTF-8")
                      : backend.Get(target.c_str(), headers);  // the error-log page, passed as it is
      if (!res) break;
      Rule rule;
      {
        std::lock_guard<std::mutex> lock(m_);
        rule = rule_;
      }
      Action action = Action::Pass;
      if (rule && post) {
        try {
          action = rule(body);
        } catch (const std::exception&) {
          action = Action::Pass;  // a body the rule cannot read is passed on
        }
      }
      if (action == Action::Hold) {
        holding_ = true;
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return released_ || stopping_.load(); });
        holding_ = false;
      }
      if (action != Action::Pass) {
        ++dropped_;
        break;  // the backend has answered; the client never hears it
      }
      std::string out = "HTTP/1.1 " + std::to_string(res->status) +
                        " OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(res->body.size()) +
                        "\r\n\r\n" + res->body;
      if (write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size())) break;
    }
    shutdown(fd, SHUT_RDWR);
    std::lock_guard<std::mutex> lock(m_);
    for (auto it = open_.begin(); it != open_.end(); ++it)
      if (*it == fd) {
        open_.erase(it);
        break;
      }
    close(fd);
  }

  int backendPort_;
  Rule rule_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> dropped_{0};
  std::atomic<bool> holding_{false};
  bool released_ = false;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<int> open_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace backendtest

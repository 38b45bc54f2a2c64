#pragma once
// Many independent clients of the protocol at once against a backend on a loopback port: each
// has its own device and queue, creates its account, then for the given time writes its
// coins-and-jewels with a new value and reads it back, each request with its identity. Every
// answer is checked: status 200, the code Success, the value just written.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"

namespace backendtest {

struct LoadResult {
  int64_t answers = 0;  // correct answers
  int64_t wrong = 0;    // an answer with another code or value
  int64_t refused = 0;  // no answer: refused or dropped connections, time-outs
  double seconds = 0;
  std::string firstProblem;  // what the first unanswered request met
  double PerSecond() const { return seconds > 0 ? answers / seconds : 0; }
};

inline LoadResult RunLoadClients(int port, int clients, double seconds) {
  std::atomic<int64_t> answers{0}, wrong{0}, refused{0};
  std::mutex problemMutex;
  std::string problem;
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client http("127.0.0.1", port);
      http.set_keep_alive(true);
      http.set_read_timeout(10, 0);
      const std::string device = "load-device-" + std::to_string(c);
      const std::string queue = "load-queue-" + std::to_string(c) + "-token";
      int slot = 0;
      auto call = [&](DefineType::Protocol kind, const std::string& record) -> std::optional<Protocol_Response_Root> {
        Protocol_Request_Root root{kind, record};
        httplib::Headers headers{
            {"X-Grumble-Request", queue + "/" + std::to_string(slot / 1001) + "/" + std::to_string(slot % 1001)}};
        ++slot;
        auto res = http.Post("/Tovix_Protocol.aspx", headers,
                             Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Name)),
                             "application/json;charset=UTF-8");
        if (!res || res->status != 200) {
          ++refused;
          std::lock_guard<std::mutex> lock(problemMutex);
          if (problem.empty())
            problem = res ? "status " + std::to_string(res->status) : "no reply: " + httplib::to_string(res.error());
          return std::nullopt;
        }
        try {
          return eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(res->body));
        } catch (const std::exception&) {
          ++wrong;
          return std::nullopt;
        }
      };
      Tovix::REQ_Create create;
      create.DeviceID = device;
      create.Type = "Guest";
      auto made = call(DefineType::Protocol::Create_v1, eng::json::write(create, eng::json::EnumStyle::Name));
      if (!made || made->rCode != DefineType::ResponseCode::Success) {
        if (made) ++wrong;
        return;
      }
      for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
        REQ_UserDatas update;
        update.DeviceID = device;
        const std::string goods = "[\"" + std::to_string(i) + "\",\"" + std::to_string(c) + "\"]";
        update.jsonDatas = std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Goods, goods}};
        auto wrote = call(DefineType::Protocol::UserDatas_V2, eng::json::write(update, eng::json::EnumStyle::Name));
        if (!wrote) continue;
        if (wrote->rCode != DefineType::ResponseCode::Success) {
          ++wrong;
          continue;
        }
        ++answers;
        update.CallType = REQ_UserDatas_CallType::Select;
        update.jsonDatas.reset();
        auto read = call(DefineType::Protocol::UserDatas_V2, eng::json::write(update, eng::json::EnumStyle::Name));
        if (!read) continue;
        bool ok = read->rCode == DefineType::ResponseCode::Success;
        if (ok) {
          ok = false;
          for (const auto& d : eng::json::read<RES_UserDatas>(read->JSONProtocol).jsonDatas)
            if (d.key == REQ_UserDatas_DataType::Goods) ok = d.dataJSON == goods;
        }
        ok ? ++answers : ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  LoadResult r;
  r.answers = answers;
  r.wrong = wrong;
  r.refused = refused;
  r.firstProblem = problem;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

}  // namespace backendtest

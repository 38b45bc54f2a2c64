#pragma once
// Drives an HttpClient from the frame loop: put one on a long-lived object and every frame's
// update advances the client's transfers (the calls then settle on the main thread).
#include "engine/core/Component.h"
#include "platform/http/HttpClient.h"

namespace plat {

class HttpPump : public eng::Component {
 public:
  explicit HttpPump(HttpClient& client) : client_(client) {}
  void Update() override { client_.poll(); }

 private:
  HttpClient& client_;
};

}  // namespace plat

/*
 * Creates the process's HTTP client on first request, holds it in a function-local static and
 * hands out references that Close makes invalid.
 */
#include "game/app/HttpService.h"

#include <memory>

#include "engine/core/Settings.h"
#include "platform/http/HttpClient.h"

namespace {
std::unique_ptr<plat::HttpClient>& Held() {
  static std::unique_ptr<plat::HttpClient> client;
  return client;
}
}  // namespace

plat::HttpClient& HttpService::Client() {
  auto& client = Held();
  if (!client) client = plat::makeCurlHttpClient(plat::HttpClientOptions::fromSettings(eng::Settings::instance()));
  return *client;
}

void HttpService::Close() { Held().reset(); }

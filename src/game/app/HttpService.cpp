#include "game/app/HttpService.h"

#include <memory>

#include "engine/core/Settings.h"
#include "platform/http/HttpClient.h"

plat::HttpClient& HttpService::Client() {
  static std::unique_ptr<plat::HttpClient> client =
      plat::makeCurlHttpClient(plat::HttpClientOptions::fromSettings(eng::Settings::instance()));
  return *client;
}

#pragma once
// The application's HTTP client: one libcurl client for the process, with the options of the
// settings, made on first use. A plat::HttpPump on the root drives it every frame.
namespace plat {
class HttpClient;
}

class HttpService {
 public:
  static plat::HttpClient& Client();
  // Closes the client and its open connections; the next Client() makes a new one. Only for a
  // process whose scenes are gone (nothing may still hold the old client).
  static void Close();
};

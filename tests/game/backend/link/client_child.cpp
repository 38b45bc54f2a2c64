// A client process for the restart test: on the given data folder it queues one purchase to the
// given protocol page and keeps the transport running until it is killed.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/http/HttpClient.h"
#include "support/BackendRig.h"
#include "support/PurchaseTokens.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER URL\n", argv[0]);
    return 2;
  }
  auto http = plat::makeCurlHttpClient();
  backendtest::ClientRig rig(argv[1], *http, argv[2]);
  Protocol_BuyJewel::Request(nullptr, "item_002", PurchaseToken("GPA.child", "item_002"));
  for (int i = 0; i < 200000; ++i) {
    rig.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 1;  // never reached in the test: the parent kills this process first
}

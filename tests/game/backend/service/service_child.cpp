// A game process for the service tests: the game's own start-up on the data folder and backend of
// the settings, then one step a player's screen would take through the game's own queue.
//
//   backend_service_child buy      once logged in, buys the 550-jewel pack and runs on (until killed)
//   backend_service_child refused  queues a request the backend can never accept, then ends
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/compose/GameScenes.h"
#include "support/PurchaseTokens.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "buy" && mode != "refused") return 2;
  eng::Engine engine;
  GameScenes::Boot(engine);
  bool done = false;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    engine.Step(1.0 / 60.0);
    GameStart* root = GameStart::Instance();
    if (!root || !root->networkDataQueue || !root->networkManager) continue;
    if (mode == "refused" && !done) {
      Protocol_Request_Root envelope{DefineType::Protocol::UpdateSkill_v1, "{}"};
      done = root->networkDataQueue->Put(
          NetworkData{"Protocol_UpdateSkill", eng::json::write(envelope, eng::json::EnumStyle::Number)});
      std::printf("queued\n");
      std::fflush(stdout);
      return done ? 0 : 1;
    }
    if (mode == "buy" && !done && root->instantDeviceID && root->instantDeviceID->GetUniqueID() > 0 &&
        !root->networkManager->IsNetwork && root->networkDataQueue->IsEmpty()) {
      Protocol_BuyJewel::Request([](DefineType::ResponseCode, const std::string&) {}, "item_002",
                                 PurchaseToken("GPA.restart", "item_002"));
      std::printf("bought\n");
      std::fflush(stdout);
      done = true;
    }
    usleep(2000);
  }
  return 1;
}

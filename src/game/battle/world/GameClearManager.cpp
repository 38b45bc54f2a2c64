/*
 * Runs the end of a match in two stages: GameOver latches, changes the match state and starts a
 * timer, and CleanUp does the teardown when that timer fires. CheckOnePlayer is a second way in,
 * which ends an offline match without delay. CleanUp's order matters, because networked objects
 * are destroyed through the room before it is disconnected, and the result screens come last.
 * Reset must run between matches to lift the latches.
 */
#include "game/battle/world/GameClearManager.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/timing/Timer.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/match/GameStartManager.h"
#include "game/match/MasterClientManager.h"
#include "game/match/MatchLinks.h"
#include "game/match/Zarq_NetworkManager.h"
#include "protocol/ProtocolRecords.h"
#include "realtime/RoomClient.h"

namespace {
GamePlay* battle() { return GamePlay::Instance(); }

// Also false while the battle root or its start manager is missing, so such a state is treated as
// online.
bool offlineStart() {
  GamePlay* root = battle();
  return root && root->gameStartManager &&
         root->gameStartManager->CurrentGameStartType == GameStartManager::GameStartType::Offline;
}
}  // namespace

void GameClearManager::Step(const std::string& what) {
  if (onStep) onStep(what);
}

void GameClearManager::CheckOnePlayer(int count) {
  // A count of 0 is ignored like any count above 1, and the latch keeps repeated reports of one
  // survivor from opening the panel again.
  if (count != 1 || isCheckOnePlayer) return;
  isCheckOnePlayer = true;
  if (!offlineStart()) {
    Seam<MatchLinks>().ShowLastSurvivorPanel();
    return;
  }
  GameOver(0.0);
}

void GameClearManager::GameOver(double time) {
  // The first call wins: a GameOver_Force during a pending three-second delay returns here and
  // does not shorten it.
  if (onlyOneGameOver) return;
  onlyOneGameOver = true;
  GamePlay* root = battle();
  // The master role goes while the match is still in play.
  if (root && root->masterClientManager) root->masterClientManager->ChangeMasterClient();
  if (root && root->gameTimelineManager)
    root->gameTimelineManager->SetState(GameTimelineManager::State::GameClear_GameOver);
  Seam<MatchLinks>().LogEvent("GameOver");
  Step("GameOver " + std::to_string(time));
  GameOverTimer.Dispose();
  // The delay runs on scaled time, so it stretches or shrinks with the game's time scale.
  GameOverTimer = eng::Timer::Once(
      time, [this] { CleanUp(); }, eng::TimeKind::Scaled, this);
}

void GameClearManager::CleanUp() {
  GamePlay* root = battle();
  MatchLinks& links = Seam<MatchLinks>();
  rt::RoomClient* room = root && root->zarq_NetworkManager ? &root->zarq_NetworkManager->Room() : nullptr;

  // 1. The offline room's networked objects.
  if (offlineStart() && room) {
    // The view ids are copied out first, since destroying an object may change the room's object
    // list while it is being walked.
    std::vector<int> views;
    for (rt::NetObject* o : room->objects()) views.push_back(o->viewId());
    for (int v : views) room->destroy(v);
    Step("destroy networked objects " + std::to_string(views.size()));
  }
  // 2. The ground items.
  if (root && root->groundItemManager) {
    root->groundItemManager->StopGroundItem();
    root->groundItemManager->StopCombo();
    root->groundItemManager->StopDestroyObjects();
  }
  Step("stop ground items");
  // 3. The room service.
  if (room) room->disconnect();
  Step("disconnect");
  // 4. The players met.
  links.SaveFriendHistory();
  Step("save friend history");
  // 5. The friends hear that the player left.
  GameStart* app = GameStart::Instance();
  // Skipped without a word when chat is unavailable or no friend list is stored.
  if (links.ChatCanChat() && app && app->localDataManager) {
    if (auto stored = app->localDataManager->GetFriendData()) {
      try {
        // The whole list is parsed before the first message goes out, so an unreadable one sends
        // nothing. The error is reported and caught here, which lets the clean-up go on to the
        // result screens.
        auto friends = eng::json::read<std::vector<Tovix::RES_Friend_Note>>(*stored);
        for (const auto& f : friends)
          links.SendPrivateMessage(f.NickName, GameStartManager::kPrivateMessageOutRoom, "");
        Step("tell friends " + std::to_string(friends.size()));
      } catch (const std::exception& e) {
        links.Report(ZarqErrorManager::ErrorTitle::Zarq_ChatManager,
                     std::string("GameOver / the stored friend list cannot be read: ") + e.what());
      }
    }
  }
  // 6. Collected chests open first.
  if (root && root->gameScoreManager && !root->gameScoreManager->ChestBoxList.empty()) {
    // True means the chest screen has taken over, so neither the rating prompt nor the result
    // panel is opened from here.
    if (links.ShowChestResult()) {
      Step("chest result");
      return;
    }
    ShowResultWithoutChestScreen();
    return;
  }
  // 7. The rating prompt and the result panel.
  ShowRatingAndResult();
}

void GameClearManager::ShowRatingAndResult() {
  Seam<MatchLinks>().ShowRatingPrompt();
  Step("rating prompt");
  if (result_Panel) result_Panel->Show();
  Step("result panel");
}

void GameClearManager::ShowResultWithoutChestScreen() {
  GamePlay* root = battle();
  const size_t chests = root && root->gameScoreManager ? root->gameScoreManager->ChestBoxList.size() : 0;
  eng::LogNotice("GameClearManager", "game over with " + std::to_string(chests) +
                                         " chest(s) collected: no chest-opening screen is installed, so the "
                                         "rating prompt and the result panel stand in for it");
  Step("chest result fallback");
  ShowRatingAndResult();
}

void GameClearManager::Reset() {
  // Left set, this flag would make the next match's GameOver return at once.
  onlyOneGameOver = false;
  IsGameClear = false;
  isCheckOnePlayer = false;
  GameOverTimer.Dispose();
}

// The timer's callback captures this object, so it must not outlive it.
void GameClearManager::OnDestroy() { GameOverTimer.Dispose(); }

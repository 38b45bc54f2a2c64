#include "driver/OfflineMatch.h"

#include <cstdio>
#include <sstream>

#include "driver/MatchAutopilot.h"
#include "driver/MatchLookups.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/random/Random.h"
#include "engine/text/Number.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/battle/world/Map_X.h"
#include "game/battle/world/Result_Panel.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/compose/MatchSetup.h"
#include "game/match/GameStartManager.h"
#include "game/match/MasterClientManager.h"
#include "game/match/UIPlayers.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/Main.h"

namespace {
using State = GameTimelineManager::State;

constexpr double kJoinSeconds = 10.0;
constexpr double kEndingSeconds = 60.0;

using match_lookup::battle;
using match_lookup::own;
using match_lookup::resultPanel;
using match_lookup::timeline;

std::string fixed(double v) { return eng::text::FormatFixed(v, 2, false); }

// splitmix64: the drops' own numbers, apart from the game's generator.
uint64_t nextDraw(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
float drawBetween(uint64_t& state, float lo, float hi) {
  const double u = static_cast<double>(nextDraw(state) >> 11) * (1.0 / 9007199254740992.0);
  return lo + static_cast<float>(u) * (hi - lo);
}
}  // namespace

int OfflineMatch::ItemsOnTheGround() {
  GamePlay* root = battle();
  GroundItemManager* g = root ? root->groundItemManager.get() : nullptr;
  if (!g) return 0;
  return GroundItemManager::ActiveChildren(g->StarPointPos) + GroundItemManager::ActiveChildren(g->HealKitPos) +
         GroundItemManager::ActiveChildren(g->ComboPos) + GroundItemManager::ActiveChildren(g->DestroyObjectPos);
}

void OfflineMatch::HoldGroundItems() {
  GamePlay* root = battle();
  GroundItemManager* items = root ? root->groundItemManager.get() : nullptr;
  Map_X* map = root && root->mapLoadPosition ? root->mapLoadPosition->map_A.get() : nullptr;
  if (!items || !map || !map->BoundPositon_L || !map->BoundPositon_R || !map->BoundPositon_T || !map->BoundPositon_B)
    return;
  const eng::Vector3 l = map->BoundPositon_L->transform().position();
  const eng::Vector3 r = map->BoundPositon_R->transform().position();
  const eng::Vector3 t = map->BoundPositon_T->transform().position();
  const eng::Vector3 b = map->BoundPositon_B->transform().position();
  for (int n = ItemsOnTheGround(); n < options.groundItems; ++n) {
    const float x = drawBetween(dropState_, l.x, r.x);
    const float z = drawBetween(dropState_, b.z, t.z);
    if (!items->Make_StarPoint({x, r.y, z})) return;
  }
}

OfflineMatch* OfflineMatch::Begin(OfflineMatchOptions options, std::function<void(const OfflineMatchResult&)> onDone) {
  eng::GameObject* obj = eng::GameObject::Create("OfflineMatch");
  // It waits through the start-up's scene loads.
  eng::GameObject::DontDestroyOnLoad(obj);
  auto* run = obj->AddComponent<OfflineMatch>();
  run->options = std::move(options);
  run->onDone = std::move(onDone);
  return run;
}

void OfflineMatch::Print(const std::string& line) {
  result.lines.push_back(line);
  if (options.print) {
    options.print(line);
  } else {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

void OfflineMatch::Fail(const std::string& why) {
  Print("offline match: " + why);
  phase = Phase::Failed;
  if (onDone) onDone(result);
}

void OfflineMatch::StartMatch() {
  GamePlay* root = battle();
  if (!root || !InstallMatch(*root)) return Fail("no battle root");
  eng::Random::Seed(options.seed);
  dropState_ = options.seed;
  Zarq_NetworkManager& net = *root->zarq_NetworkManager;
  net.JoinRoomType = RoomTypes::RoomType::FFA;
  net.CurrentMapType = RoomTypes::MapType::FFAMap1;
  root->gameStartManager->CurrentGameStartType = GameStartManager::GameStartType::Offline;
  if (root->mapLoadPosition) root->mapLoadPosition->LoadNow(MapLoadPosition::MapType::FFA);
  result.botsCreated = 0;
  root->masterClientManager->aiCountOverride = options.headCount;
  if (root->groundItemManager) root->groundItemManager->starPointCountOverride = options.starPoints;
  const int botsBefore = root->masterClientManager->botsMade;
  root->masterClientManager->onBotMade = [this, botsBefore](GameCharacter& bot, const rt::ValueArray& data) {
    GamePlay* r = battle();
    result.botsCreated = r ? r->masterClientManager->botsMade - botsBefore : result.botsCreated + 1;
    result.botTimes.push_back(eng::Time::time());
    result.botDataSizes.push_back(data.size());
    result.botNames.push_back(bot.NickName);
  };
  Print("offline match: seed " + std::to_string(options.seed) + ", free-for-all, starting");
  root->gameStartManager->CallGameStart();
  joinDeadline_ = eng::Time::time() + kJoinSeconds;
  phase = Phase::Joining;
}

void OfflineMatch::SecondLine() {
  GamePlay* root = battle();
  GameCharacter* gc = own();
  const int alive = root && root->uiPlayers ? UIPlayers::CountActive(root->CharacterPos.get()) +
                                                  UIPlayers::CountActive(root->OtherPlayerPos.get()) +
                                                  UIPlayers::CountActive(root->AIPlayerPos.get())
                                            : 0;
  GameScoreManager* score = root ? root->gameScoreManager.get() : nullptr;
  std::ostringstream line;
  line << "t=" << nextSecond_ << "s alive " << alive << " energy ";
  if (gc) line << gc->currentEnergy << "/" << gc->maxEnergy << (gc->isDead ? " (down)" : "");
  else line << "-";
  line << " kills " << (score ? score->currentKillCount.value() : 0) << " stars "
       << (score ? score->currentStarPoint.value() : 0);
  Print(line.str());
}

void OfflineMatch::ReadResult() {
  GamePlay* root = battle();
  Result_Panel* panel = resultPanel();
  GameStart* app = GameStart::Instance();
  LocalDataManager* store = app ? app->localDataManager.get() : nullptr;
  GameScoreManager* score = root ? root->gameScoreManager.get() : nullptr;
  if (panel) {
    result.score = panel->text_Score ? eng::text::ParseInt32(panel->text_Score->text()).value_or(0) : 0;
    result.boxes = panel->openItemCount;
    result.boxGold = panel->lastBoxGold;
  }
  if (store) {
    result.best = store->GetBestScore();
    result.ladderScore = store->GetLadderScore();
    result.killsStored = store->GetKillCount();
    result.coinsStored = store->GetCoin();
  }
  result.matchKills = score ? score->currentKillCount.value() : 0;
  Print("result: score " + std::to_string(result.score) + ", best " + std::to_string(result.best) + ", honey boxes " +
        std::to_string(result.boxes) + " paying " + fixed(result.boxGold) + " gold");
  // Only what is on disk is called stored.
  if (panel && panel->ResultNotSaved()) {
    Print("result not saved: " + (panel->Text_NotSaved ? panel->Text_NotSaved->text() : std::string()));
    return;
  }
  Print("result stored: ladder score " + std::to_string(result.ladderScore) + ", kills " +
        std::to_string(result.killsStored) + " (this match " + std::to_string(result.matchKills) + "), coins " +
        fixed(result.coinsStored));
}

void OfflineMatch::Update() {
  GamePlay* root = battle();
  switch (phase) {
    case Phase::WaitMenu: {
      Main* menu = Main::Instance();
      if (root && menu && menu->Started()) StartMatch();
      break;
    }
    case Phase::Joining:
      if (timeline() == State::GamePlay && own()) {
        result.started = true;
        startedAt_ = eng::Time::time();
        nextSecond_ = 1;
        if (options.autopilot && !root->gameObject()->GetComponent<MatchAutopilot>())
          root->gameObject()->AddComponent<MatchAutopilot>();
        if (auto* pilot = root->gameObject()->GetComponent<MatchAutopilot>()) pilot->setEnabled(options.autopilot);
        Print("offline match: joined the offline room, own spinner placed");
        phase = Phase::Playing;
      } else if (eng::Time::time() > joinDeadline_) {
        Fail("the offline room was not joined in time");
      }
      break;
    case Phase::Playing: {
      const double played = eng::Time::time() - startedAt_;
      if (options.invulnerable) {
        if (GameCharacter* gc = own()) {
          gc->isShield = true;
          gc->currentEnergy = gc->maxEnergy;  // the lava is not stopped by the shield
        }
      }
      if (options.groundItems > 0) HoldGroundItems();
      while (played >= static_cast<double>(nextSecond_)) {
        SecondLine();
        ++nextSecond_;
      }
      if (timeline() == State::GameClear_GameOver) {
        result.playedSeconds = played;
        Print("offline match: game over after " + fixed(played) + " s");
        endingSince_ = eng::Time::time();
        phase = Phase::Ending;
      } else if (played >= options.playSeconds) {
        result.leftByTime = true;
        Print("offline match: leaving after " + fixed(played) + " s of play");
        if (root && root->gameClearManager) root->gameClearManager->GameOver();
      }
      break;
    }
    case Phase::Ending: {
      Result_Panel* panel = resultPanel();
      if (panel && panel->gameObject()->activeSelf() && panel->CountingDone()) {
        result.ended = true;
        if (auto* pilot = root ? root->gameObject()->GetComponent<MatchAutopilot>() : nullptr) pilot->setEnabled(false);
        ReadResult();
        phase = Phase::Result;
      } else if (eng::Time::time() - endingSince_ > kEndingSeconds) {
        Fail("the result panel did not finish counting");
      }
      break;
    }
    case Phase::Result:
      if (!options.returnToMenu) {
        phase = Phase::Done;
        if (onDone) onDone(result);
        break;
      }
      // The panel's menu button, pressed as a player presses it.
      if (Result_Panel* panel = resultPanel(); panel && panel->Button_Main_Center)
        eng::Input::Scripted().Tap(panel->Button_Main_Center.get());
      leaveFrames_ = 0;
      phase = Phase::Leaving;
      break;
    case Phase::Leaving: {
      Main* menu = Main::Instance();
      Result_Panel* panel = resultPanel();
      const bool menuShown = menu && menu->Main_UI && menu->Main_UI->activeSelf();
      const bool panelHidden = !panel || !panel->gameObject()->activeSelf();
      if (menuShown && panelHidden) {
        result.backAtMenu = true;
        Print("offline match: back at the menu");
        phase = Phase::Done;
        if (onDone) onDone(result);
      } else if (++leaveFrames_ > 20) {
        Fail("the menu did not come back");
      }
      break;
    }
    case Phase::Done:
    case Phase::Failed: break;
  }
}

/*
 * Takes a match from the start button to the running battle and back to the menu. CallGameStart
 * prepares the scores and either enters offline mode or requests ghost names, whose answer leads
 * to the server connection. GameStart_AfterJoinRoom then opens the battle for free-for-all and 10
 * vs 10, while 3 vs 3 waits on a timer for the room's state. ResetGame undoes the opening by room
 * type. Steps that belong to other systems go through the MatchLinks seam or through optional
 * hooks, which are tested before use.
 */
#include "game/match/GameStartManager.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "engine/core/Transform.h"
#include "engine/json/Record.h"
#include "engine/pool/Pool.h"
#include "engine/random/Random.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/TXSceneManager.h"
#include "game/battle/character/BattleControls.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/character/PositionRules.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/InGameUI.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/battle/world/Map_TeamBattle10vs10.h"
#include "game/battle/world/Map_X.h"
#include "game/battle/world/Result_Panel.h"
#include "game/battle/world/WorldPool.h"
#include "game/match/MasterClientManager.h"
#include "game/match/MasterClientManager_FFAMode.h"
#include "game/match/MatchLinks.h"
#include "game/match/UIPlayers.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/SystemPopups.h"
#include "realtime/RoomClient.h"

namespace {
using RoomType = RoomTypes::RoomType;
using Title = ZarqErrorManager::ErrorTitle;

GamePlay* battle() { return GamePlay::Instance(); }
GameStart* app() { return GameStart::Instance(); }

// The network manager's room type wins; the battle links answer when there is no battle root or no
// network manager yet.
RoomType roomType() {
  GamePlay* root = battle();
  return root && root->zarq_NetworkManager ? root->zarq_NetworkManager->JoinRoomType
                                           : Seam<BattleLinks>().JoinRoomType();
}

void loadingView(bool on) {
  if (GameStart* root = app(); root && root->txSceneManager) root->txSceneManager->SetLoadingView(on);
}

GameSoundManager* sound() {
  GameStart* root = app();
  return root ? root->gameSoundManager.get() : nullptr;
}

// Switches the whole object that carries the component, not the component itself; an empty
// reference is skipped.
template <class C>
void showComponentObject(const eng::Ref<C>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

const std::vector<std::string>& GameStartManager::PreloadedTexts() {
  static const std::vector<std::string> keys = {"Message_001", "Message_002", "Message_003",
                                                "Message_004", "Message_005", "UserKill"};
  return keys;
}

void GameStartManager::Show(const eng::Ref<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

// ---- match start ------------------------------------------------------------------------------------------

void GameStartManager::ResetScoreAndRecordStartCoins(GamePlay& root) {
  // The score is reset before the coins are read, so the recorded amount is what the match really
  // begins with. Without a score manager neither step happens.
  if (!root.gameScoreManager) return;
  root.gameScoreManager->ResetScore();
  // The result panel pays the gain against this match's own starting coins.
  if (Main* menu = Main::Instance(); menu && menu->result_Panel)
    menu->result_Panel->coinsAtMatchStart = root.gameScoreManager->currentGold.value();
}

void GameStartManager::CallGameStart() {
  // The returned texts are dropped; the lookup itself is the purpose here.
  for (const std::string& key : PreloadedTexts()) (void)Seam<BattleLinks>().Localize(key);
  MatchLinks& links = Seam<MatchLinks>();
  // A result commit that waited for the user-data synchroniser goes now.
  links.FlushPendingCommits();
  // This and the commit flush come before the room type is checked and outside the try block, so
  // they run for any room type and their exceptions are not caught here.
  links.SaveIdleCoin();

  // Short marks that go into the error report if a later step throws; free-for-all adds two more.
  std::vector<std::string> hints{"1"};
  try {
    GamePlay* root = battle();
    if (!root) throw std::runtime_error("no battle root");
    showComponentObject(root->uiPlayers, false);
    showComponentObject(root->time_Team10vs10, false);
    links.ResetFriendHistory();
    // Characters listed by the previous match are forgotten before new ones can be added.
    if (root->gamePlayManager) root->gamePlayManager->gameCharacterPoolList.clear();

    const RoomType type = roomType();
    // Other room types leave here, before the play count, the score or the timeline is touched.
    if (type != RoomType::FFA && type != RoomType::Team10v10) return;
    links.LogEvent("GameStart");
    if (root->gameTimelineManager) root->gameTimelineManager->SetState(GameTimelineManager::State::GameStart);
    if (GameStart* a = app(); a && a->localDataManager) a->localDataManager->AddPlayCount();
    ResetScoreAndRecordStartCoins(*root);
    // Stays off for the length of the match; PoseReset turns it on again on the way back to the
    // menu.
    links.SetOfflineGoldPossible(false);
    // Only a missing connection changes the start type here; with a connection the value set
    // earlier stands.
    if (!links.InternetReachable()) CurrentGameStartType = GameStartType::Offline;

    if (type == RoomType::FFA) {
      if (root->masterClientManager && root->masterClientManager->masterClientManager_FFAMode)
        root->masterClientManager->masterClientManager_FFAMode->Init();
      hints.push_back("2");
      hints.push_back("4");
    }
    loadingView(true);
    if (CurrentGameStartType == GameStartType::Offline) {
      // A refusal by the room client is turned into an exception, so it reaches the same report as
      // the other failures.
      if (!root->zarq_NetworkManager || !root->zarq_NetworkManager->StartOffline())
        throw std::runtime_error("the room client cannot enter its offline mode");
    } else {
      // The online path goes on in Protocol_GetGhostPlay_Complete once the ghost names arrive;
      // this call does not wait for them.
      GetNickName();
    }
  } catch (const std::exception& e) {
    links.Report(Title::MainMenuSlotManager, e.what(), &hints);
  }
}

void GameStartManager::GetNickName() {
  const RoomType type = roomType();
  if (type != RoomType::FFA && type != RoomType::Team10v10) return;
  // The answer can come after this manager is gone, so the callback holds a Ref and tests it
  // instead of capturing this.
  eng::Ref<GameStartManager> self(this);
  Seam<MatchLinks>().RequestGhostPlay(
      [self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
        if (self) self->Protocol_GetGhostPlay_Complete(rCode, rDataStr);
      },
      0, 0, kGhostCount);
}

void GameStartManager::Protocol_GetGhostPlay_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  using RC = DefineType::ResponseCode;
  // Handled ahead of the room type check, so an expired session takes the loading view down and
  // shows the login error whatever the mode.
  if (rCode == RC::SessionFail) {
    loadingView(false);
    Seam<MatchLinks>().ShowLoginError();
    return;
  }
  const RoomType type = roomType();
  if (type != RoomType::FFA && type != RoomType::Team10v10) return;
  if (rCode != RC::Success && rCode != RC::AlreadyUser) return;
  try {
    // A text that cannot be parsed throws, which ends in the report and takes the loading view
    // down.
    ghostData = eng::json::read<RES_GetGhostPlay>(rDataStr);
    std::string own;
    if (GameStart* a = app(); a && a->instantDeviceID) own = a->instantDeviceID->GetNickName();
    auto& names = ghostData.NickNameList;
    // The index advances only when nothing was erased, because the next name slides into the freed
    // place. With a, me, me, b and own name me, both middle entries go and a, b remain. This keeps
    // a bot from carrying the player's own nickname.
    for (size_t i = 0; i < names.size();) {
      if (names[i] == own) names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
      else ++i;
    }
    loadingView(true);
    GamePlay* root = battle();
    if (!root || !root->zarq_NetworkManager) throw std::runtime_error("no network manager");
    // An earlier offline match may have left the room client in offline mode, so it is switched
    // off before connecting.
    root->zarq_NetworkManager->Room().setOfflineMode(false);
    root->zarq_NetworkManager->ConnectServer();
  } catch (const std::exception& e) {
    Seam<MatchLinks>().Report(Title::GameStartManager, e.what());
    loadingView(false);
  }
}

// The part of the opening that free-for-all and 10 vs 10 share. The three scene objects switch
// even without a battle root; the action button and joystick need one.
void GameStartManager::CommonOpening() {
  GamePlay* root = battle();
  Show(main_UI, false);
  Show(gamePlay_2D, true);
  Show(gamePlay_3D, true);
  if (root) {
    Show(root->Button_Action, true);
    Show(root->Joystick, true);
  }
}

// Expects the own character to exist already, since the camera is attached to it. Without one the
// attachment is skipped, but the menu's dummies are still hidden.
void GameStartManager::CameraBlock(GameCharacter* own) {
  GamePlay* root = battle();
  if (own && attachBattleCamera) attachBattleCamera(*own);
  if (!root) return;
  Show(root->Joystick, true);
  Show(root->CharacterDummy, false);
  Show(root->AuraPartsDummy, false);
  showComponentObject(root->uiPlayers, false);
}

void GameStartManager::SetCharacter() {
  GamePlay* root = battle();
  if (!root || !root->gameCharacterManager) return;
  // The character is made before the map is checked, so it exists even when there is no map or
  // start point; it then stays where it was made.
  GameCharacter* own = root->gameCharacterManager->MakeMyGameCharacter();
  Map_X* map = root->mapLoadPosition ? root->mapLoadPosition->map_A.get() : nullptr;
  if (!own || !map || map->PlayerStartPoints.empty()) return;
  // The index relies on Range leaving out its upper bound: 4 start points give 0 to 3.
  const int k = eng::Random::Range(0, static_cast<int>(map->PlayerStartPoints.size()));
  if (const auto& point = map->PlayerStartPoints[static_cast<size_t>(k)])
    own->transform().setPosition(point->transform().position());
}

void GameStartManager::GameStart_AfterJoinRoom() {
  GamePlay* root = battle();
  if (!root) return;
  const RoomType type = roomType();
  // A function rather than a stored pointer, because the character is made later in this method
  // and must be looked up after that.
  auto ownCharacter = [root]() -> GameCharacter* {
    return root->gameCharacterManager ? root->gameCharacterManager->gameCharacter.get() : nullptr;
  };
  auto battleMusic = [] {
    if (GameSoundManager* s = sound()) {
      s->SoundStopAll();
      s->PlayGameBGM();
    }
  };
  if (type == RoomType::FFA) {
    loadMapName = kMapFFA;
    CommonOpening();
    if (root->inGameUI_FreeForAll) root->inGameUI_FreeForAll->SetEnable();
    if (root->inGameUI_TeamBattle) root->inGameUI_TeamBattle->SetDisable();
    if (root->gamePlayRank) root->gamePlayRank->Reset();
    // Has to come before CameraBlock, which needs the character this call makes.
    SetCharacter();
    CameraBlock(ownCharacter());
    Show(root->mainMenuMap, false);
    Show(Camera_1, true);
    Show(root->inGameDirectionalLight, true);
    if (root->mapLoadPosition && root->mapLoadPosition->map_A) root->mapLoadPosition->map_A->Init();
    if (root->gameTimelineManager) root->gameTimelineManager->SetState(GameTimelineManager::State::GamePlay);
    if (root->gamePlayManager) root->gamePlayManager->SetSkySlopGold();
    if (root->guideTalkUI) root->guideTalkUI->Init();
    battleMusic();
    // The loading view goes down after the map, character and timeline are set up, so the player
    // does not watch them being built; the start message follows, when it can be seen.
    loadingView(false);
    if (root->gameMessageText) root->gameMessageText->Show_GameStart();
  } else if (type == RoomType::Team10v10) {
    CommonOpening();
    showComponentObject(root->time_Team10vs10, true);
    if (root->inGameUI_FreeForAll) root->inGameUI_FreeForAll->SetDisable();
    if (root->inGameUI_TeamBattle) root->inGameUI_TeamBattle->SetEnable();
    if (root->gamePlayRank) root->gamePlayRank->Reset();
    // Takes the place of SetCharacter in this mode, so no free-for-all start point is used.
    if (root->gameCharacterManager) root->gameCharacterManager->MakeMyGameCharacter_Team10vs10();
    CameraBlock(ownCharacter());
    if (root->gameTimelineManager) root->gameTimelineManager->SetState(GameTimelineManager::State::GamePlay);
    battleMusic();
    // Runs when the timeline is already in GamePlay and the own character has been made.
    if (team10vs10Start) team10vs10Start();
    if (root->gameMessageText) root->gameMessageText->Show_GameStart_TeamBattle10vs10_Start();
    loadingView(false);
  }
  // Reached for any room type as long as there is a battle root, even when neither branch above
  // ran.
  SendRoomInvites();
}

// Sends one chat invitation to each stored friend. Nothing is sent when chat is not ready or no
// friend list is stored, and an unreadable list is reported without stopping the match.
void GameStartManager::SendRoomInvites() {
  MatchLinks& links = Seam<MatchLinks>();
  GameStart* a = app();
  if (!links.ChatCanChat() || !a || !a->localDataManager) return;
  auto stored = a->localDataManager->GetFriendData();
  if (!stored) return;
  try {
    auto friends = eng::json::read<std::vector<Tovix::RES_Friend_Note>>(*stored);
    std::string roomName;
    GamePlay* root = battle();
    if (root && root->zarq_NetworkManager) {
      // Outside a room the name stays empty and the invitation is still sent.
      if (const rt::RoomState* r = root->zarq_NetworkManager->Room().room()) roomName = r->name;
    }
    const std::string nick = a->instantDeviceID ? a->instantDeviceID->GetNickName() : std::string();
    // Written once before the loop, since the text is the same for each friend.
    const std::string json = ChatWire::Write(ChatWire::Invite(roomType(), roomName, nick));
    for (const auto& f : friends) links.SendPrivateMessage(f.NickName, kPrivateMessageJoinRoom, json);
  } catch (const std::exception& e) {
    links.Report(Title::GameStartManager,
                 std::string("room invite / the stored friend list cannot be read: ") + e.what());
  }
}

// ---- return to the menu ----------------------------------------------------------------------------------

void GameStartManager::FirstSetting() {
  GamePlay* root = battle();
  if (!root) return;
  if (root->inGameUI_FreeForAll) root->inGameUI_FreeForAll->SetDisable();
  if (root->inGameUI_TeamBattle) root->inGameUI_TeamBattle->SetDisable();
}

// The part of the return that all three handled room types share: it clears the match's results
// and score, then swaps the battle screens for the menu ones. It can run without a battle root or
// a menu, as each is tested where it is used.
void GameStartManager::MenuRestore() {
  GamePlay* root = battle();
  Main* menu = Main::Instance();
  if (root && root->gameClearManager) root->gameClearManager->Reset();
  if (root && root->gameScoreManager) root->gameScoreManager->ResetScore();
  if (menu && menu->result_Panel) menu->result_Panel->Hide();
  Show(main_UI, true);
  if (menu && menu->main_Bottom_Panel) menu->main_Bottom_Panel->gameObject()->SetActive(true);
  Show(main_Panel, true);
  Show(gamePlay_2D, false);
  if (root && root->inGameUI_FreeForAll) root->inGameUI_FreeForAll->SetDisable();
  if (root && root->inGameUI_TeamBattle) root->inGameUI_TeamBattle->SetDisable();
  Seam<MatchLinks>().DeleteSharedScreenshot();
  if (menu) menu->ForceOnEnable();
  // Disables both in-game screens once more after ForceOnEnable, so they end disabled whatever
  // that call switched on.
  FirstSetting();
  if (root) showComponentObject(root->gameMessageText, false);
}

// Returns leftover jewels and star points to the game-play pool, so the next match starts with
// empty containers.
void GameStartManager::ItemSweep() {
  GamePlay* root = battle();
  if (!root || !root->groundItemManager) return;
  GroundItemManager& items = *root->groundItemManager;
  auto sweep = [](const eng::Ref<eng::GameObject>& container) {
    if (!container) return;
    // Children are collected first and despawned in a second pass, because a despawn can change
    // the child list while it is being walked. Objects the pool does not count as spawned stay
    // where they are.
    std::vector<eng::GameObject*> out;
    for (const auto& c : container->children())
      if (c && WorldPool::IsSpawned(WorldPool::kGamePlayPool, c.get())) out.push_back(c.get());
    for (eng::GameObject* c : out) WorldPool::Despawn(WorldPool::kGamePlayPool, c);
  };
  // At most six jewel containers are swept, and a shorter list is fine.
  for (size_t i = 0; i < items.JewelPos.size() && i < 6; ++i) sweep(items.JewelPos[i]);
  sweep(items.StarPointPos);
}

// Brings back the menu's character dummies and hides the battle controls. The pause screen and
// last-survivor panel are dealt with before the root is tested, so they close even without a
// battle.
void GameStartManager::PoseReset() {
  GamePlay* root = battle();
  if (hidePauseUI) hidePauseUI();
  Seam<MatchLinks>().HideLastSurvivorPanel();
  if (!root) return;
  Show(root->CharacterDummy, true);
  Show(root->AuraPartsDummy, true);
  Seam<MatchLinks>().SetOfflineGoldPossible(true);
  if (resetCameraRig) resetCameraRig();
  Show(root->Button_Action, false);
  Show(root->Joystick, false);
  Show(root->Transform_2D, true);
}

// Ends the room first, then does the steps common to all modes, then those of the room type. The
// type is read after the room has ended, so it must outlast the room.
void GameStartManager::ResetGame() {
  GamePlay* root = battle();
  MatchLinks& links = Seam<MatchLinks>();
  // A match left before its game over (the pause menu's exits) still holds its room, with its
  // characters playing on: it ends here, or it would reach its game over behind the menu and the
  // next match could not enter a room. After a game over the room is gone already.
  if (root && root->zarq_NetworkManager) root->zarq_NetworkManager->EndKeptRoom();
  if (root) {
    showComponentObject(root->uiPlayers, false);
    showComponentObject(root->time_Team10vs10, false);
  }
  links.ClearSocialBuffers();
  // No dash carries over into the menu or the next match.
  if (root && root->Button_Action)
    if (auto* dash = root->Button_Action->GetComponent<Button_Action>()) dash->ResetDash();
  if (GameSoundManager* s = sound()) {
    s->SoundStopAll();
    s->PlayBGM();
  }
  MasterClientManager* upkeep = root ? root->masterClientManager.get() : nullptr;
  GroundItemManager* items = root ? root->groundItemManager.get() : nullptr;
  // Called ahead of ItemSweep where it is used, so the sweep works on containers whose item
  // routines have already been told to stop.
  auto stopItems = [items] {
    if (!items) return;
    items->StopGroundItem();
    items->StopCombo();
    items->StopDestroyObjects();
  };
  // A room type without a case gets the common steps and the slot refresh, but no MenuRestore or
  // PoseReset.
  switch (roomType()) {
    case RoomType::FFA:
      MenuRestore();
      if (root) Show(root->mainMenuMap, true);
      if (root && root->mapLoadPosition) root->mapLoadPosition->Reset();
      Show(Camera_1, false);
      if (root) Show(root->inGameDirectionalLight, false);
      // Free-for-all alone puts back the skybox, together with the menu map and the lights it
      // switched in its opening.
      if (root) eng::RenderSettings::setSkybox(eng::Material{root->SkyBoxMat});
      if (upkeep) upkeep->CheckObjects_Stop();
      stopItems();
      ItemSweep();
      if (upkeep) upkeep->ResetMapSize();
      PoseReset();
      break;
    case RoomType::Team3v3:
      MenuRestore();
      if (team3vs3Stop) team3vs3Stop();
      if (team3vs3Routine) team3vs3Routine("AsynchronousMapUnLoad");
      if (upkeep) upkeep->CheckObjects_Stop();
      ItemSweep();
      PoseReset();
      // Stops a wait for the room's start state that is still running; otherwise it could open the
      // battle over the menu.
      GameStart_AfterMatchUsers_TeamBattle3vs3Timer.Dispose();
      break;
    case RoomType::Team10v10:
      MenuRestore();
      if (upkeep) upkeep->CheckObjects_Stop();
      stopItems();
      ItemSweep();
      PoseReset();
      if (team10vs10Stop) team10vs10Stop();
      break;
  }
  links.RefreshMenuSlots();
}

// ---- positions --------------------------------------------------------------------------------------------

eng::Vector3 GameStartManager::CheckPositionArea(eng::Vector3 src, eng::Vector3 dir) {
  return PositionRules::CheckPositionArea(src, dir);
}

// Picks a spawn point by room type and item. Jewels, room types not handled here and failures all
// give 0, 0, 0, so a caller cannot tell an error from that point; errors are reported, not thrown.
eng::Vector3 GameStartManager::GetRandomPosition(GroundItemManager::GroundItemType itemType) {
  using T = GroundItemManager::GroundItemType;
  eng::Vector3 result{0, 0, 0};
  std::vector<std::string> hints;
  try {
    GamePlay* root = battle();
    const RoomType type = roomType();
    // A range test, which works as long as Jewel_0 to Jewel_5 stay next to each other in the enum.
    const bool jewel = itemType >= T::Jewel_0 && itemType <= T::Jewel_5;
    // Picks a point in a square around the origin that is turned 45 degrees, so it lies as a
    // diamond across the world axes. Each missing object leaves a hint for the report before the
    // throw.
    auto squareRule = [&]() -> eng::Vector3 {
      if (!root) {
        hints.push_back("GamePlay.Instance = null");
        throw std::runtime_error("no battle root");
      }
      if (!root->MapPos) {
        hints.push_back("GamePlay.Instance.MapPos = null");
        throw std::runtime_error("no map root");
      }
      // The volatile makes each product be stored as a float in turn, so the compiler cannot merge
      // the three factors and change the rounding. A map scale of 3 goes 1.5, 15, then about 100,
      // so x and z each run from about -100 to 100.
      volatile float c = root->MapPos->transform().localScale().x;
      c = c * 0.5f;
      c = c * 10.0f;
      c = c * 6.6666665f;
      const float half = c;
      const float x = eng::Random::Range(-half, half);
      const float z = eng::Random::Range(-half, half);
      // The turn is about the y axis, so the height stays 1, while a corner at 100, 100 ends up
      // about 141 from the centre along one axis.
      return eng::Quaternion::Euler({0, 45, 0}) * eng::Vector3{x, 1, z};
    };
    if (type == RoomType::FFA) {
      hints.push_back("FFA");
      if (jewel) return result;
      Map_X* map = root && root->mapLoadPosition ? root->mapLoadPosition->map_A.get() : nullptr;
      if (!map) throw std::runtime_error("no free-for-all map");
      // The map's bound rectangle; the item type is not read there.
      result = map->GetRandomPosition(Map_X::ItemType::Chest);
    } else if (type == RoomType::Team10v10) {
      hints.push_back("Team10v10");
      if (jewel) return result;
      // Without a network manager the first map is assumed, which leads to the square rule below.
      RoomTypes::MapType map = root && root->zarq_NetworkManager ? root->zarq_NetworkManager->CurrentMapType
                                                                 : RoomTypes::MapType::Team10v10Map1;
      // On the second map heal kits and stars have placed points; its other items use the square
      // rule like the first map.
      if (map == RoomTypes::MapType::Team10v10Map2 && (itemType == T::HealKit || itemType == T::Star)) {
        Map_TeamBattle10vs10* b =
            root && root->mapLoadPosition ? root->mapLoadPosition->Map_TeamBattle10vs10_Type_B.get() : nullptr;
        if (!b) throw std::runtime_error("no second 10 vs 10 map");
        const auto& points = itemType == T::Star ? b->StarPoints : b->HealKitPoints;
        if (points.empty()) throw std::runtime_error("the second 10 vs 10 map has no points of this kind");
        // An empty list was refused just above, so the range holds at least one index.
        const auto& p = points[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(points.size())))];
        if (!p) throw std::runtime_error("a point of the second 10 vs 10 map is gone");
        result = p->transform().position();
        // The point's own height is replaced, so items lie at the same height as those from the
        // square rule.
        result.y = 1;
      } else {
        result = squareRule();
      }
    }
  } catch (const std::exception& e) {
    // The hints show how far the choice got, for example the room type and which object was null.
    Seam<MatchLinks>().Report(Title::GameStartManager, e.what(), &hints);
  }
  return result;
}

// ---- 3 vs 3 -----------------------------------------------------------------------------------------------

void GameStartManager::GameStart_TeamBattle3vs3() {
  // Without a connection the match goes through the common start, which can choose offline mode.
  // Otherwise the same preparation as there is done here, but a map load follows instead of a
  // ghost request.
  MatchLinks& links = Seam<MatchLinks>();
  if (!links.InternetReachable()) {
    CallGameStart();
    return;
  }
  GamePlay* root = battle();
  links.LogEvent("GameStart");
  if (root && root->gameTimelineManager) root->gameTimelineManager->SetState(GameTimelineManager::State::GameStart);
  if (GameStart* a = app(); a && a->localDataManager) a->localDataManager->AddPlayCount();
  if (root) ResetScoreAndRecordStartCoins(*root);
  links.SetOfflineGoldPossible(false);
  CurrentGameStartType = GameStartType::Online;
  // The map name is set before the load routine is started, so it is in place when that routine
  // runs.
  loadMapName = kMap3vs3;
  if (team3vs3Routine) team3vs3Routine("AsynchronousMapLoad_TeamBattle3vs3");
}

void GameStartManager::GameStart_AfterJoinRoom_TeamBattle3vs3() {
  if (team3vs3AfterJoin) team3vs3AfterJoin();
}

void GameStartManager::GameStart_AfterMatchUsers_TeamBattle3vs3() {
  // Ends an earlier wait, so two timers can never open the same match twice.
  GameStart_AfterMatchUsers_TeamBattle3vs3Timer.Dispose();
  GameStart_AfterMatchUsers_TeamBattle3vs3Timer = eng::Timer::Interval(
      0.1,
      [this] {
        GamePlay* root = battle();
        // This and the returns below leave the timer running, so the check is repeated at the next
        // tick, 0.1 seconds later.
        if (!root || !root->zarq_NetworkManager) return;
        const rt::RoomState* r = root->zarq_NetworkManager->Room().room();
        if (!r) return;
        auto it = r->properties.find("State");
        // The type is tested before asString, because a room property can hold something other
        // than text.
        if (it == r->properties.end() || it->second.type() != rt::ValueType::String ||
            it->second.asString() != "GameStart")
          return;
        Show(main_UI, false);
        Show(gamePlay_2D, true);
        Show(gamePlay_3D, true);
        Show(root->Button_Action, true);
        Show(root->Joystick, true);
        if (root->inGameUI_FreeForAll) root->inGameUI_FreeForAll->SetDisable();
        if (root->inGameUI_TeamBattle) root->inGameUI_TeamBattle->SetEnable();
        if (root->gamePlayRank) root->gamePlayRank->Reset();
        // Makes and places the character before the camera step on the next line looks it up.
        SetCharacter();
        CameraBlock(root->gameCharacterManager ? root->gameCharacterManager->gameCharacter.get() : nullptr);
        Show(DummyMap, false);
        if (root->gameTimelineManager) root->gameTimelineManager->SetState(GameTimelineManager::State::GamePlay);
        if (GameSoundManager* s = sound()) {
          s->SoundStopAll();
          s->PlayGameBGM();
        }
        if (root->gameMessageText) root->gameMessageText->Show_GameStart_TeamBattle();
        // The hook runs last in the opening, with the character, timeline and music already set.
        if (team3vs3Begin) team3vs3Begin();
        // The opening must run once: without this, the state would still read GameStart at the
        // next tick and a second character would be made.
        GameStart_AfterMatchUsers_TeamBattle3vs3Timer.Dispose();
      },
      eng::TimeKind::Scaled, this);
}

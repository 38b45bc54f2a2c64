/*
 * Answers a battle character's questions about the room, the battle and the application, and
 * passes its events on to their managers. The battle and application roots are looked up again on
 * each call, and where a tested manager is absent the call does nothing or gives a neutral answer
 * such as null, 0 or level 1; SpinnerRow throws instead. Other calls go through Seam to the linked
 * contexts. Hiding the field statuses leaves a list behind that the matching show call consumes,
 * so the two belong together.
 */
#include "game/battle/character/CharacterContext.h"

#include <any>

#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/json/Record.h"
#include "engine/text/Number.h"
#include "engine/view/View.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/ZarqErrorManager.h"
#include "game/battle/character/BattleControls.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterTeamBattle.h"
#include "game/battle/character/PositionRules.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/CharacterPickups.h"
#include "game/battle/world/DestroyObjects.h"
#include "game/battle/world/FriendHistoryManager.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GameController.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/GroundItems.h"
#include "game/battle/world/InGameUI.h"
#include "game/battle/world/TeamBattleClock.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/match/GameStartManager.h"
#include "protocol/ProtocolRecords.h"
#include "realtime/RoomClient.h"

namespace {
// Either root can be null, for example when no battle is set up, so callers test it before each
// use.
GamePlay* battle() { return GamePlay::Instance(); }
GameStart* app() { return GameStart::Instance(); }
}  // namespace

// Without a room client the character counts as offline, and the ping below reads 0.
bool CharacterContext::IsConnected() const { return room && room->isConnected(); }
int CharacterContext::PingMs() const { return room ? room->pingMs() : 0; }

RoomTypes::RoomType CharacterContext::JoinRoomType() { return Seam<BattleLinks>().JoinRoomType(); }

RoomTypes::Team CharacterContext::WhereMyTeam(GameCharacter& gc) { return Seam<BattleLinks>().WhereMyTeam(gc); }
void CharacterContext::SetMyPosition(GameCharacter& gc) { Seam<BattleLinks>().SetMyPosition(gc); }
void CharacterContext::RefreshPlayerCount() { Seam<BattleLinks>().RefreshPlayerCount(); }
// Does nothing until the start manager has its Camera_1 and that object carries a camera
// component.
void CharacterContext::SetBattleCameraSize(float orthographicSize) {
  if (!battle() || !battle()->gameStartManager || !battle()->gameStartManager->Camera_1) return;
  if (auto* cam = battle()->gameStartManager->Camera_1->GetComponent<eng::Camera>())
    cam->setOrthographicSize(orthographicSize);
}
void CharacterContext::AddFriendHistory(const std::string& nickName, const std::string& level,
                                        const std::string& clanName) {
  if (battle() && battle()->friendHistoryManager) battle()->friendHistoryManager->AddData(nickName, level, clanName);
}

// This and the four getters below return null without a battle root or when the root's reference
// is empty, so callers must test the result.
eng::GameObject* CharacterContext::CharacterPos() { return battle() ? battle()->CharacterPos.get() : nullptr; }
eng::GameObject* CharacterContext::OtherPlayerPos() { return battle() ? battle()->OtherPlayerPos.get() : nullptr; }
eng::GameObject* CharacterContext::AIPlayerPos() { return battle() ? battle()->AIPlayerPos.get() : nullptr; }
eng::GameObject* CharacterContext::CharacterDummy() { return battle() ? battle()->CharacterDummy.get() : nullptr; }
eng::GameObject* CharacterContext::AuraPartsDummy() { return battle() ? battle()->AuraPartsDummy.get() : nullptr; }

void CharacterContext::RegisterCollider(eng::SphereCollider* collider) {
  if (battle() && battle()->gamePlayManager) battle()->gamePlayManager->gameCharacterPoolList.emplace_back(collider);
}

void CharacterContext::SetMatchLadderScore(int ladderScore) {
  if (battle() && battle()->gameScoreManager) battle()->gameScoreManager->LadderScore = ladderScore;
}

void CharacterContext::ShowBattleMessage(const std::string& text) {
  if (battle() && battle()->inGameMsg) battle()->inGameMsg->Show(text);
}

void CharacterContext::SetRankText(const std::string& name, const std::string& score) {
  if (battle() && battle()->gamePlayRank) battle()->gamePlayRank->SetText(name, score);
}

// Unlike SetRankText, this passes the actor number along with the name, which selects the other
// SetText overload.
void CharacterContext::SetRankTextFor(int actor, const std::string& name, const std::string& score) {
  if (battle() && battle()->gamePlayRank) battle()->gamePlayRank->SetText(actor, name, score);
}

void CharacterContext::RefreshTeamStarTotals() {
  if (battle() && battle()->inGameUI_TeamBattle) battle()->inGameUI_TeamBattle->SetTeamStarPoint();
}

GameBalanceManager* CharacterContext::Balance() { return app() ? app()->gameBalanceManager.get() : nullptr; }

// An empty optional can mean that the balance store is absent, not just that the store gave no
// text for the key.
std::optional<std::string> CharacterContext::BalanceText(const std::string& key) {
  if (!app() || !app()->balanceDataManager) return std::nullopt;
  return app()->balanceDataManager->GetData(key);
}

GameBalanceData_Spinner CharacterContext::SpinnerRow(const std::string& id) {
  GameBalanceManager* balance = Balance();
  // A missing cache is an error here, since there is no neutral item row to return; the message
  // carries the row id.
  if (!balance) throw BalanceDataError("no balance cache for the item row " + id);
  return balance->GetData_Spinner(id);
}

std::optional<std::string> CharacterContext::Localize(const std::string& key) {
  auto item = Seam<BattleLinks>().Localize(key);
  if (!item) return std::nullopt;
  return item->Localization_Data;
}

// Finds the level of an equipped item in a stored category. A row holds the id in field 0, the
// grade as text in field 1 and the level in field 3: with id "A" and grade 2 equipped, the row
// "A", "2", "0", "7" gives 7. Absent text, unreadable JSON or no matching row gives level 1, so a
// caller cannot tell these from a real level 1.
int OwnedItemLevel(const std::optional<std::string>& categoryJson, const LocalData_SelectdSpinner& equipped) {
  if (!categoryJson) return 1;
  try {
    auto items = eng::json::read<std::vector<RES_UserDatas_CharacterA>>(*categoryJson);
    const std::string grade = std::to_string(equipped.grade);
    for (const auto& item : items) {
      // The size test must come first, because fields up to index 3 are read. Id and grade must
      // both match, so the same item owned at another grade is passed over.
      if (item.Datas.size() < 4 || item.Datas[0] != equipped.ID || item.Datas[1] != grade) continue;
      auto level = eng::text::ParseInt32(item.Datas[3]);
      // The first matching row decides: if its level is not a number the answer is 1, and later
      // rows are not tried.
      return level ? *level : 1;
    }
  } catch (const std::exception&) {
  }
  return 1;
}

// Fills the profile from whichever managers exist; fields whose source is absent keep the defaults
// of MyCharacterProfile.
MyCharacterProfile CharacterContext::ReadMyProfile() {
  MyCharacterProfile p;
  GameStart* root = app();
  if (!root) return p;
  if (root->instantDeviceID) p.nickName = root->instantDeviceID->GetNickName();
  if (LocalDataManager* local = root->localDataManager.get()) {
    p.clanName = local->GetClanName();
    p.level = local->GetLevel();
    p.ladderScore = local->GetLadderScore();
    p.spinner = local->GetSelectdSpinner();
    p.aura = local->GetSelectdCharacter();
    p.spinnerGrade = p.spinner.grade;
    // The equipped spinner must be read first, as its id and grade pick the row. Spinner levels
    // come from Character_A and aura levels from Character_B; swapping the two would usually find
    // no row and yield level 1.
    p.spinnerLevel = OwnedItemLevel(local->GetUserDatas(REQ_UserDatas_DataType::Character_A), p.spinner);
    p.auraLevel = OwnedItemLevel(local->GetUserDatas(REQ_UserDatas_DataType::Character_B), p.aura);
  }
  // Copies upgrades 0 to 9, so upgradeLevels needs room for at least ten entries.
  if (GameLocalDataManager* game = root->gameLocalDataManager.get())
    for (int i = 0; i < 10; ++i) p.upgradeLevels[i] = game->GetUpgradeLevel(i);
  return p;
}

// ---- the room ------------------------------------------------------------------------------------------

bool CharacterContext::IsMasterClient() const { return room && room->inRoom() && room->isMasterClient(); }

int CharacterContext::LocalActor() const { return room ? room->localActor() : 0; }

// Returns a copy of the property, so the result stays valid when the room state changes
// afterwards.
std::optional<rt::Value> CharacterContext::RoomProperty(const std::string& key) const {
  const rt::RoomState* state = room ? room->room() : nullptr;
  if (!state) return std::nullopt;
  auto it = state->properties.find(key);
  // A property that is present but null is reported just like one that is absent.
  if (it == state->properties.end() || it->second.isNull()) return std::nullopt;
  return it->second;
}

// Searches the room's network objects for a character by the name of its game object, and returns
// the first match. An empty name is refused at once, so it cannot match an unnamed object.
GameCharacter* CharacterContext::FindCharacter(const std::string& objectName) {
  if (!room || objectName.empty()) return nullptr;
  for (rt::NetObject* o : room->objects()) {
    // The pointer form of any_cast gives null instead of throwing when userData holds another
    // type, so network objects that are not characters are skipped. The Ref is tested too, as its
    // character may be gone.
    const auto* ref = std::any_cast<eng::Ref<GameCharacter>>(&o->userData);
    if (ref && *ref && (*ref)->gameObject()->name() == objectName) return ref->get();
  }
  return nullptr;
}

// ---- steering and the battle screen ---------------------------------------------------------------

eng::StickState CharacterContext::ReadStick() {
  // The on-screen stick takes precedence whenever it exists, even while it is not pressed; the
  // general input is read when there is none.
  if (battle() && battle()->gameController && battle()->gameController->touchStickControl) {
    const eng::Joystick& stick = *battle()->gameController->touchStickControl;
    return {stick.pressed(), stick.x(), stick.y()};
  }
  return eng::Input::stick();
}

Button_Action* CharacterContext::DashButton() {
  return battle() && battle()->gameController ? battle()->gameController->button_Action.get() : nullptr;
}

CameraFollow* CharacterContext::CameraRig() { return battle() ? battle()->cameraFollow.get() : nullptr; }

eng::Camera* CharacterContext::BattleCamera() {
  // The start manager's camera is preferred. If it cannot be found, the rig is searched, since
  // AttachBattleCamera puts the battle camera beneath it.
  if (battle() && battle()->gameStartManager && battle()->gameStartManager->Camera_1)
    if (auto* cam = battle()->gameStartManager->Camera_1->GetComponent<eng::Camera>()) return cam;
  CameraFollow* rig = CameraRig();
  return rig ? rig->gameObject()->GetComponentInChildren<eng::Camera>(true) : nullptr;
}

eng::Vector3 CharacterContext::CheckPositionArea(GameCharacter& gc, eng::Vector3 src, eng::Vector3 dir) {
  return PositionRules::CheckPositionArea(src, dir, PositionRules::SkipMoverAndOtherGames(gc));
}

// Hides the status displays of breakables, chests and other players during a slide, and brings
// them back afterwards. With five statuses of which two are already hidden, the slide records
// three and the show call restores those three.
void CharacterContext::ShowFieldStatuses(bool shown) {
  if (shown) {
    // Only what the slide hid comes back (a status hidden by a death meanwhile stays hidden).
    for (const auto& obj : hiddenForSliding_)
      if (obj) obj->SetActive(true);
    // Emptying the list makes a second show call harmless: it cannot switch on something that was
    // hidden for another reason since.
    hiddenForSliding_.clear();
    return;
  }
  auto hide = [this](eng::GameObject* obj) {
    // Recording just the active objects keeps earlier hidden ones hidden, and a repeated hide call
    // adds nothing twice.
    if (!obj || !obj->activeSelf()) return;
    obj->SetActive(false);
    hiddenForSliding_.emplace_back(obj);
  };
  if (battle())
    if (GroundItemManager* items = battle()->groundItemManager.get()) {
      // Breakables lose their status display and stay visible, while for chests the whole object
      // is hidden.
      if (items->DestroyObjectPos)
        for (const auto& obj : items->DestroyObjectPos->children())
          if (auto* breakable = obj->GetComponent<DestroyObjects_X>(); breakable && breakable->StatusInfo)
            hide(breakable->StatusInfo.get());
      if (items->ChestBoxPos)
        for (const auto& chest : items->ChestBoxPos->children()) hide(chest.get());
    }
  if (eng::GameObject* others = OtherPlayerPos())
    for (const auto& obj : others->children())
      if (auto* gc = obj->GetComponent<GameCharacter>(); gc && gc->StatusInfo) hide(gc->StatusInfo->gameObject());
}

// Removes an item through its own component's DestroyObject, so each kind can do its own clean-up.
// The first component found decides, and an object with none of these four is left alone.
void CharacterContext::SweepGroundItem(eng::GameObject& item) {
  if (auto* star = item.GetComponent<StarPoint>()) star->DestroyObject();
  else if (auto* jewel = item.GetComponent<GroundItem_Jewel>()) jewel->DestroyObject();
  else if (auto* kit = item.GetComponent<HealKit>()) kit->DestroyObject();
  else if (auto* chest = item.GetComponent<ChestBox>()) chest->DestroyObject();
}

// A default-made material takes the place of the current sky box.
void CharacterContext::RemoveSkyBox() { eng::RenderSettings::setSkybox(eng::Material{}); }

// ---- sounds ------------------------------------------------------------------------------------------

void CharacterContext::PlaySound(Sound sound) {
  GameSoundManager* s = app() ? app()->gameSoundManager.get() : nullptr;
  if (!s) return;
  switch (sound) {
    case Sound::Crash: s->Play_Crash(); break;
    case Sound::Wind: s->Play_Wind(); break;
    case Sound::ScreamMan: s->Play_FX_Scream_Man(); break;
    case Sound::Explosion: s->Fx_Explosion_0(); break;
  }
}

// ---- the match around a death ---------------------------------------------------------------------

void CharacterContext::GameOver() {
  // The clear manager ends the match; without one a warning is logged, so the request leaves a
  // trace.
  if (battle() && battle()->gameClearManager) {
    battle()->gameClearManager->GameOver();
    return;
  }
  Warn("game over was asked, but nothing ends the match yet");
}

void CharacterContext::DeleteRankText(const std::string& name) {
  if (battle() && battle()->gamePlayRank) battle()->gamePlayRank->DeleteText(name);
}

void CharacterContext::AddKillCount() {
  if (battle() && battle()->gameScoreManager) battle()->gameScoreManager->AddKillCount();
}

void CharacterContext::MakeStarPoint(eng::Vector3 pos) {
  if (battle() && battle()->groundItemManager) battle()->groundItemManager->Make_StarPoint(pos);
}

void CharacterContext::MakeJewel(int kind, eng::Vector3 pos) {
  if (battle() && battle()->groundItemManager) battle()->groundItemManager->Make_Jewel(kind, pos);
}

void CharacterContext::TransformGolem(GameCharacter& gc) {
  CharacterPickups::Transform_Golem(gc, Seam<GroundItemContext>());
}

// A character that has no ground state component counts as not transformed.
bool CharacterContext::IsGolem(GameCharacter& gc) {
  auto* state = gc.gameObject()->GetComponent<CharacterGroundState>();
  return state && state->golem.IsTransformation;
}

// A team battle context set on this object takes precedence over the one from Seam. When it has no
// clock, the mode reads as Normal, so callers get a valid mode number either way.
int CharacterContext::TeamBattleClockMode() {
  Text_EndTime* clock = (teamBattle ? *teamBattle : Seam<TeamBattleContext>()).Clock();
  return clock ? static_cast<int>(clock->CurrentMode) : static_cast<int>(Text_EndTime::Mode::Normal);
}

void CharacterContext::TeamBattlePlayerDead(GameCharacter& gc) { TeamBattleCharacter::TeamBattle_PlayerDead(gc); }

void CharacterContext::Log(const std::string& line) { eng::LogInfo("character", line); }

// Goes to the error manager under the GameCharacter title, while Log and Warn write to the engine
// log under "character".
void CharacterContext::Report(const std::string& message) {
  ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::GameCharacter, message);
}

void CharacterContext::Warn(const std::string& line) { eng::LogWarning("character", line); }

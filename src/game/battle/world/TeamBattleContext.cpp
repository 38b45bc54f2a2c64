/*
 * Answers the team battle's questions by looking up the room client and the root objects anew on
 * each call, keeping no copies of what it finds. Room queries go through InRoom, while scene
 * lookups start at the battle root or the app root and give null or a neutral default when a link
 * is absent. Most lookups and operations are virtual, and the ones built on others, such as Map on
 * Manager, follow an override of the inner call.
 */
#include "game/battle/world/TeamBattleContext.h"

#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GroundItems.h"
#include "game/battle/world/TeamBattleCrowns.h"
#include "game/battle/world/TeamResults.h"
#include "game/match/GameStartManager.h"
#include "game/match/TeamBattleManager.h"
#include "game/menu/Main.h"
#include "realtime/RoomClient.h"

namespace {
// Read on every use, so a battle root that is replaced or gone is noticed at the next call.
GamePlay* battle() { return GamePlay::Instance(); }
}  // namespace

// ---- the room ------------------------------------------------------------------------------------------------

rt::RoomClient* TeamBattleContext::Room() const { return room ? room : Seam<CharacterContext>().room; }

// True only when the client reports being in a room and the room object exists. Methods below rely
// on this to dereference Room() and its room() without further checks.
bool TeamBattleContext::InRoom() const {
  rt::RoomClient* r = Room();
  return r && r->inRoom() && r->room();
}

bool TeamBattleContext::IsConnected() const {
  rt::RoomClient* r = Room();
  return r && r->isConnected();
}

bool TeamBattleContext::IsMasterClient() const { return InRoom() && Room()->isMasterClient(); }

// 0 is also the answer outside a room, so check InRoom before treating the result as an actor
// number.
int TeamBattleContext::LocalActor() const { return InRoom() ? Room()->localActor() : 0; }

int TeamBattleContext::MasterActor() const { return InRoom() ? Room()->masterActor() : 0; }

bool TeamBattleContext::Send(int viewId, const std::string& method, rt::RpcTarget target, rt::ValueArray args) {
  // Returns before the arguments are moved on; outside a room nothing is sent.
  if (!InRoom()) return false;
  return Room()->rpc(viewId, method, target, std::move(args));
}

rt::NetObject* TeamBattleContext::CreateRoomObject(const std::string& templateName, rt::ValueArray data) {
  // A client that is not the master gets null without a warning, while a failed creation also logs
  // one. Callers must handle null in both cases.
  if (!IsMasterClient()) return nullptr;
  rt::InstantiateOptions o;
  o.position = {2000, 0, 0};
  o.rotation = eng::Quaternion::identity();
  o.group = 0;
  o.roomObject = true;
  o.data = std::move(data);
  rt::NetObject* obj = Room()->instantiate(templateName, o);
  if (!obj) Warn("could not create the room object " + templateName);
  return obj;
}

std::string TeamBattleContext::RoomPropertyText(const std::string& key) const {
  if (!InRoom()) return "";
  const rt::Properties& props = Room()->room()->properties;
  auto it = props.find(key);
  // The type is checked before the text is read, so a property holding a number gives the same
  // empty result as an absent key.
  if (it == props.end() || it->second.type() != rt::ValueType::String) return "";
  return it->second.asString();
}

// ---- values ----------------------------------------------------------------------------------------------------

const GameBalanceManager& TeamBattleContext::Balance() {
  GameStart* app = GameStart::Instance();
  if (app && app->gameBalanceManager) return *app->gameBalanceManager;
  // Built once on first use and kept until the program ends, so the returned reference stays
  // valid. Every context without an app root shares this one object, which is why it is const.
  static const GameBalanceManager defaults;
  return defaults;
}

int TeamBattleContext::PickIndex(int n) { return eng::Random::Range(0, n); }

float TeamBattleContext::PickFloat(float a, float b) { return eng::Random::Range(a, b); }

// ---- the battle root ------------------------------------------------------------------------------------------

CrownUI* TeamBattleContext::Crowns() { return battle() ? battle()->crownUI.get() : nullptr; }

Text_EndTime* TeamBattleContext::Clock() { return battle() ? battle()->text_EndTime.get() : nullptr; }

TeamBattleManager* TeamBattleContext::Manager() { return battle() ? battle()->teamBattleManager.get() : nullptr; }

Map_TeamBattle3vs3* TeamBattleContext::Map() {
  // Goes through the virtual Manager(), so a context that overrides only the manager also changes
  // the map found here.
  TeamBattleManager* m = Manager();
  return m ? m->map_TeamBattle3vs3.get() : nullptr;
}

GameMessageText* TeamBattleContext::Messages() { return battle() ? battle()->gameMessageText.get() : nullptr; }

eng::GameObject* TeamBattleContext::BattleRoot() { return battle() ? battle()->gameObject() : nullptr; }

eng::GameObject* TeamBattleContext::DestroyBufferPos() { return battle() ? battle()->DestroyBufferPos.get() : nullptr; }

void TeamBattleContext::PlaySound(Sound sound) {
  GameStart* app = GameStart::Instance();
  GameSoundManager* s = app ? app->gameSoundManager.get() : nullptr;
  // Without an app root or a sound manager the request is dropped silently; sound is not needed
  // for the match to go on.
  if (!s) return;
  switch (sound) {
    case Sound::Star: s->Play_Star(); break;
    case Sound::Heal: s->Play_Heal(); break;
    case Sound::Click: s->PlayClick(); break;
  }
}

void TeamBattleContext::ShowStar(eng::GameObject& star) {
  // An object without the StarPoint component is left as it is.
  if (auto* s = star.GetComponent<StarPoint>()) s->ShowAnim();
}

void TeamBattleContext::ShowJewel(eng::GameObject& jewel, int type, int value) {
  if (auto* j = jewel.GetComponent<GroundItem_Jewel>()) {
    // Type and value are written before ShowAnim, so the jewel already carries its new data when
    // the animation starts. Pooled jewels may still hold the values of their previous use.
    j->index = type;
    j->exp = value;
    j->ShowAnim();
  }
}

// ---- characters ------------------------------------------------------------------------------------------------

GameCharacter* TeamBattleContext::OwnCharacter() {
  GamePlay* root = battle();
  return root && root->gameCharacterManager ? root->gameCharacterManager->gameCharacter.get() : nullptr;
}

RoomTypes::Team TeamBattleContext::OwnTeam() {
  TeamBattleManager* m = Manager();
  // None stands for no manager, so comparisons with a real team fail instead of matching by
  // accident.
  return m ? m->CurrentTeam : RoomTypes::Team::None;
}

std::vector<GameCharacter*> TeamBattleContext::Characters() {
  std::vector<GameCharacter*> out;
  if (!InRoom()) return out;
  for (rt::NetObject* o : Room()->objects()) {
    // The pointer form of any_cast gives null when the user data holds another type, where the
    // reference form would throw. Objects that are not characters are skipped this way, and the
    // check below drops references whose character is gone.
    if (const auto* ref = std::any_cast<eng::Ref<GameCharacter>>(&o->userData))
      if (GameCharacter* gc = ref->get()) out.push_back(gc);
  }
  return out;
}

// ---- operations of other parts -----------------------------------------------------------------------------------

Main_SearchingForPlayers* TeamBattleContext::SearchingPopup() {
  Main* menu = Main::Instance();
  return menu ? menu->main_SearchingForPlayers.get() : nullptr;
}

Main_SearchingForPlayers_Not* TeamBattleContext::NoMatchPopup() {
  Main* menu = Main::Instance();
  return menu ? menu->main_SearchingForPlayers_Not.get() : nullptr;
}

void TeamBattleContext::StopController(GameCharacter& gc) { gc.StopController(); }

void TeamBattleContext::GameOver() {
  GamePlay* root = battle();
  // Returning the void call ends the method here, so the log line is reached only when there is no
  // manager to run the game over.
  if (root && root->gameClearManager) return root->gameClearManager->GameOver();
  Log("TeamBattle / no game over");
}

void TeamBattleContext::ShowVictoryPanel() {
  CrownUI* crowns = Crowns();
  if (crowns && crowns->result_TeamBattle_Panel) return crowns->result_TeamBattle_Panel->Show();
  Log("TeamBattle / no victory panel");
}

void TeamBattleContext::MapSpeedUp(GameCharacter& gc) { gc.Map_SpeedUp(); }

void TeamBattleContext::ResetGame() {
  // The linked match start wins over the battle root's, so a context with its own link resets its
  // own match. Only one of the two is ever reset.
  if (matchStart) return matchStart->ResetGame();
  GamePlay* root = battle();
  if (root && root->gameStartManager) return root->gameStartManager->ResetGame();
  Log("TeamBattle / no match reset");
}

bool TeamBattleContext::AfterMatchUsers() {
  // Unlike ResetGame, this does not fall back to the battle root: false tells the caller that
  // nothing was started. True means the call was made, not that the match is already running.
  if (!matchStart) return false;
  matchStart->GameStart_AfterMatchUsers_TeamBattle3vs3();
  return true;
}

int TeamBattleContext::UpgradeLevel(int index) {
  GameStart* app = GameStart::Instance();
  // Without a save store each upgrade counts as level 1, whatever the index.
  return app && app->gameLocalDataManager ? app->gameLocalDataManager->GetUpgradeLevel(index) : 1;
}

// ---- failures -------------------------------------------------------------------------------------------------------

void TeamBattleContext::Warn(const std::string& line) { eng::LogWarning("team-battle", line); }

void TeamBattleContext::Log(const std::string& line) { eng::LogInfo("team-battle", line); }

// Lets callers skip building a log line when info logging is off; Log itself does not ask.
bool TeamBattleContext::LogOn() { return eng::LogEnabled(eng::LogLevel::Info); }

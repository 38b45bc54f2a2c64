/*
 * Turns the data that came with a networked character into a working copy, takes it down again,
 * and receives the calls sent to it. OnNetInstantiate picks a creation path by room type; each
 * path runs BeginCreation, reads the player or bot items, applies level, energy, shield and
 * movement, and ends in the Idle state. CreationEpilogue then starts the controller parts. Bad
 * character data is thrown as an exception and caught in OnNetInstantiate, which reports it.
 * Received calls go through one shared table that checks sender and arguments before a handler
 * runs.
 */
#include "game/battle/character/GameCharacter.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterControllers.h"
#include "game/battle/character/CharacterData.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacterCombo.h"
#include "game/battle/character/GameCharacterTeamBattle.h"
#include "realtime/RoomClient.h"

namespace {
// Character data that does not have the layout its readers rely on.
class CharacterDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Must stay equal to the prefix under which CharacterTemplates.cpp registers the models; otherwise
// the lookup in MakeSpinnerModel finds none of them.
constexpr const char* kSpinnerModelPrefix = "Spinner3D/Skin_";
}  // namespace

// ---- identity ---------------------------------------------------------------------------------------

CharacterContext& GameCharacter::Context() const { return context ? *context : Seam<CharacterContext>(); }

// A copy without a network view counts as not owned, so owner-only steps are skipped for it.
bool GameCharacter::IsMine() const { return photonView && photonView->IsMine(); }

bool GameCharacter::FollowsStream() const {
  rt::NetObject* o = photonView ? photonView->object() : nullptr;
  return o && o->syncsTransform() && !o->isMine();
}

// 0 stands for a copy without a network view.
int GameCharacter::ViewID() const { return photonView ? photonView->viewId : 0; }

// False when there is no view to send through; the caller's local change stands either way.
bool GameCharacter::SendOthers(const char* method, rt::ValueArray args) {
  return photonView && photonView->SendOthers(method, std::move(args));
}

bool GameCharacter::SendTo(const rt::Player& p, const char* method, rt::ValueArray args) {
  return photonView && photonView->SendTo(p.actorNumber, method, std::move(args));
}

// Throws on a missing item instead of returning an empty value, so a short record ends the
// creation rather than producing a character with made-up stats. The negative check comes first
// because the cast to size_t would turn -1 into a huge index.
const rt::Value& GameCharacter::Item(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= instantiationData.size())
    throw CharacterDataError("the character data has " + std::to_string(instantiationData.size()) + " items; item " +
                             std::to_string(index) + " is missing");
  return instantiationData[static_cast<size_t>(index)];
}

// ---- the creation handler ------------------------------------------------------------------------------

void GameCharacter::OnNetInstantiate() {
  // Runs before the creation paths because they already start the shield through Play_Shield.
  if (gameCharacterEffectController) gameCharacterEffectController->Init();
  try {
    // A room type without a case goes straight to the epilogue: no data is read and the player
    // type stays None.
    switch (Context().JoinRoomType()) {
      case RoomTypes::RoomType::FFA: CreateFreeForAll(); break;
      case RoomTypes::RoomType::Team10v10: CreateTeam10vs10(); break;
      case RoomTypes::RoomType::Team3v3: CreateTeam3vs3(); break;
      default: break;
    }
    // Skipped when a creation path throws, so the collider of a half-built copy is not registered
    // here and its controller parts are not initialised.
    CreationEpilogue();
  } catch (const std::exception& e) {
    // The copy keeps what was set so far.
    Context().Report("creation of " + gameObject()->name() + " (view " + std::to_string(ViewID()) + ") stopped / " +
                     e.what());
  }
}

// Accepts the type only when it agrees with the network ownership: bot data on a player's object
// is refused, and so is player data on a room object. Without a network object the ownership
// cannot be compared and the type alone decides.
void GameCharacter::ReadPlayerType() {
  const int type = Item(CharacterData::Type).toInt();
  if (type != CharacterData::kPlayerType && type != CharacterData::kBotType)
    throw CharacterDataError("item 0 is " + std::to_string(type) + ", neither a player nor a bot");
  // A bot belongs to the room; a player's character to its player.
  if (photonView && photonView->object() && (type == CharacterData::kBotType) != photonView->IsRoomObject())
    throw CharacterDataError(type == CharacterData::kBotType ? "a bot that is not owned by the room"
                                                             : "a player's character owned by the room");
  // The cast relies on the data constants having the same numbers as the enum: AI is 1 and Player
  // is 2.
  currentPlayerType = static_cast<PlayerType>(type);
  // The data says Player on all clients alike. Only the owner's copy keeps that; elsewhere it
  // becomes OtherPlayer, and ReadPlayerItems tells the two apart by it.
  if (currentPlayerType == PlayerType::Player && !IsMine()) currentPlayerType = PlayerType::OtherPlayer;
}

// Has to run before ReadCommonItems, which chooses the item layout by the player type found here.
// The state stays None until a creation path has finished, so a copy whose data was refused does
// not reach Idle.
void GameCharacter::BeginCreation() {
  currentStateType = StateType::None;
  PlayerNum = -1;
  mTransform = &transform();
  ReadPlayerType();
  // Without a balance the dash values of a new component remain: power 2, time 2 and delay 5.
  if (GameBalanceManager* balance = Context().Balance()) {
    dashPower = balance->DashSpeed;
    dashTime = balance->DashTime;
    dashDelayTime = balance->DashCoolTime;
  }
  // The stars are the starting look for all room types; CreateTeam3vs3 swaps them for crowns
  // afterwards.
  if (StatusInfo) {
    GameCharacterStatusInfo& bar = *StatusInfo;
    GameCharacterStatusInfo::SetShown(bar.RankImage, true);
    if (bar.CrownCount) bar.CrownCount->gameObject()->SetActive(false);
    GameCharacterStatusInfo::SetShown(bar.CrownImage, false);
    if (bar.StarCount) bar.StarCount->gameObject()->SetActive(true);
    GameCharacterStatusInfo::SetText(bar.StarCount, "0");
    GameCharacterStatusInfo::SetShown(bar.StarImage, true);
  }
}

// The team is cleared first and Idle is set last, after the data was read and the movement
// started.
void GameCharacter::CreateFreeForAll() {
  CurrentTeam = Team::None;
  BeginCreation();
  if (StatusInfo) StatusInfo->SetNormalColor();
  ReadCommonItems(false);
  CompleteCreation(false);
  currentStateType = StateType::Idle;
}

void GameCharacter::CreateTeam3vs3() {
  BeginCreation();
  // Must follow BeginCreation, which has just shown the stars and hidden the crown. Image and
  // count are separate objects, so both are switched.
  if (StatusInfo) {
    GameCharacterStatusInfo& bar = *StatusInfo;
    if (bar.StarCount) bar.StarCount->gameObject()->SetActive(false);
    GameCharacterStatusInfo::SetShown(bar.StarImage, false);
    GameCharacterStatusInfo::SetShown(bar.CrownImage, true);
    if (bar.CrownCount) bar.CrownCount->gameObject()->SetActive(true);
    GameCharacterStatusInfo::SetText(bar.CrownCount, "0");
  }
  ReadCommonItems(false);
  // The same steps as CompleteCreation(false), without the star score text and the player count.
  SetLevel(RankLevel);
  SetPowerBaseLevel();
  transform().setLocalScale({1, 1, 1});
  currentEnergy = maxEnergy;
  SetEnergy(maxEnergy);
  Play_Shield();
  Move_Start();
  currentStateType = StateType::Idle;
}

void GameCharacter::CreateTeam10vs10() {
  BeginCreation();
  teamStarPoint = 0;
  ReadCommonItems(true);
  CompleteCreation(true);

  // The team: the owner's choice reaches the other copies, which guess until it arrives.
  CurrentTeam = Context().WhereMyTeam(*this);
  // Slot 3 stands for blue and slot 0 for red. With any other team PlayerNum keeps the -1 from
  // BeginCreation.
  if (CurrentTeam == Team::Blue) PlayerNum = 3;
  else if (CurrentTeam == Team::Red) PlayerNum = 0;
  // The owner runs the handler itself, since SendOthers reaches only the other copies. For blue
  // both the local call and the message carry 3.
  if (IsMine()) {
    PunRPC_SetTeam(PlayerNum);
    SendOthers(kSetTeam, {rt::Value(static_cast<int32_t>(PlayerNum))});
  }
  // Placed after the team choice, so the team is already set on the character when its position is
  // decided.
  Context().SetMyPosition(*this);
  currentStateType = StateType::Idle;
}

// ReadPlayerType has ruled out any type but bot and player by now, so the else branch means the
// own or another player.
void GameCharacter::ReadCommonItems(bool team10vs10) {
  if (currentPlayerType == PlayerType::AI) ReadBotItems(team10vs10);
  else ReadPlayerItems(team10vs10);
}

// Reads the items one after another; the first missing one throws and leaves the later fields at
// their defaults. The P_ indices belong to players, while those without a prefix are shared with
// ReadBotItems.
void GameCharacter::ReadPlayerItems(bool team10vs10) {
  using D = CharacterData;
  const bool own = currentPlayerType == PlayerType::Player;
  gameObject()->setName("Player_" + std::to_string(ViewID()));
  // The own character does not stand in the way of its own movement checks.
  if (own) gameObject()->setTag("Player");
  // Only copies of other players are moved under the common parent object; the own character keeps
  // the parent it was created with.
  if (!own)
    if (eng::GameObject* pos = Context().OtherPlayerPos()) transform().SetParent(&pos->transform(), true);
  // The own character's ground marker shows in free-for-all rooms, the other copies hide theirs;
  // 10 vs 10 rooms leave the model as it is.
  MakeSpinnerModel(Item(D::P_Skin).toInt(), team10vs10 ? 0 : (own ? 1 : -1));
  // These are levels, not final stats. They must all be in place before SetPowerBaseLevel runs in
  // the creation path.
  attackLevel = Item(D::P_Attack).asInt();
  lifeLevel = Item(D::P_Life).asInt();
  moveLevel = Item(D::P_Move).asInt();
  defLevel = Item(D::P_Defence).asInt();
  ignoreDefLevel = Item(D::P_IgnoreDefence).asInt();
  dashTimeLevel = Item(D::P_DashTime).asInt();
  RankLevel = Item(D::P_Rank).asInt();
  healingPlusLevel = Item(D::Healing).asInt();
  dashAttackPlusLevel = Item(D::DashAttack).asInt();
  SetNickName(Item(D::P_NickName).toString());
  SetClanName(Item(D::P_ClanName).toString());
  SpinnerGrade = Item(D::SpinnerGrade).asInt();
  SpinnerLevel = Item(D::SpinnerLevel).asInt();
  LadderScore = Item(D::LadderScore).asInt();
  if (own) Context().SetMatchLadderScore(LadderScore);
  SpinnerID = Item(D::SpinnerID).toString();
  // Comes after SetNickName because the message contains the name, and only the own copy asks for
  // it, so one joining player does not trigger it on each client.
  if (own) ShowJoinMessage();
}

// The bot's counterpart of ReadPlayerItems, with B_ indices for the items whose place differs. It
// also starts the AI, once levels, grade and spinner are known.
void GameCharacter::ReadBotItems(bool team10vs10) {
  using D = CharacterData;
  gameObject()->setName("AI_" + std::to_string(ViewID()));
  if (eng::GameObject* pos = Context().AIPlayerPos()) transform().SetParent(&pos->transform(), true);
  // Read in all room types, so a record without a position is refused even in 10 vs 10 rooms,
  // where the value is not used and SetMyPosition places the bot later.
  eng::Vector3 start = Item(D::B_Position).asVector3();
  if (!team10vs10) transform().setPosition(start);
  // A bot's ground marker is hidden, except in 10 vs 10 rooms, where the model is left as it is.
  MakeSpinnerModel(Item(D::B_Skin).asInt(), team10vs10 ? 0 : -1);
  // The name is the one optional item: it is looked up without Item(), which would throw. If it is
  // absent, the reference binds to an empty value that lives until the end of the function, and
  // the bot is called "NoName".
  const rt::Value& nick =
      instantiationData.size() > static_cast<size_t>(D::B_NickName) ? instantiationData[D::B_NickName] : rt::Value();
  NickName = nick.isNull() ? std::string(kNoName) : nick.toString();
  if (StatusInfo) GameCharacterStatusInfo::SetText(StatusInfo->Name, NickName);
  attackLevel = Item(D::B_Attack).asInt();
  lifeLevel = Item(D::B_Life).asInt();
  moveLevel = Item(D::B_Move).asInt();
  defLevel = Item(D::B_Defence).asInt();
  ignoreDefLevel = Item(D::B_IgnoreDefence).asInt();
  dashTimeLevel = Item(D::B_DashTime).asInt();
  RankLevel = Item(D::B_Rank).asInt();
  healingPlusLevel = Item(D::Healing).asInt();
  dashAttackPlusLevel = Item(D::DashAttack).asInt();
  SpinnerGrade = Item(D::SpinnerGrade).asInt();
  SpinnerLevel = Item(D::SpinnerLevel).asInt();
  LadderScore = Item(D::LadderScore).asInt();
  SpinnerID = Item(D::SpinnerID).toString();
  // The template builder adds the AI part but does not store it in the character, so it is looked
  // up here. An object without one is still set up, just without an AI.
  gameCharacter_AI = gameObject()->GetComponent<GameCharacter_AI>();
  if (gameCharacter_AI) gameCharacter_AI->Start_AI(this);
  SetClanName("");
  if (team10vs10 && gameCharacter_AI) gameCharacter_AI->StartMove_Team10vs10();
}

// Loads the model for a skin below Spinner_Root, or below the character itself if there is no such
// child. For skin 80003 the path is "Spinner3D/Skin_80003"; for a number that was not registered,
// the default skin's path is used after a warning.
void GameCharacter::MakeSpinnerModel(int skin, int marker) {
  std::string path = kSpinnerModelPrefix + std::to_string(skin);
  if (!eng::Resources::Exists(path)) {
    // A skin this build does not have (it came from another copy of the game): the default look.
    Context().Warn(gameObject()->name() + ": no spinner model " + path + "; the default model stands in");
    path = kSpinnerModelPrefix + std::to_string(CharacterData::kDefaultSkin);
  }
  eng::GameObject* parent = Spinner_Root ? Spinner_Root.get() : gameObject();
  eng::GameObject* model = eng::Resources::Instantiate(path, parent);
  // Stored even when instantiation gave nothing, so Spinner can be null and its users have to
  // check.
  Spinner = model;
  if (!model) return;
  model->transform().setLocalPosition({0, 0, 0});
  model->transform().setLocalEulerAngles({0, 0, 0});
  model->transform().setLocalScale({1, 1, 1});
  SpinnerInfo* info = model->GetComponentInChildren<SpinnerInfo>(true);
  if (!info) return;
  if (marker > 0) info->ShowDecal();
  if (marker < 0) info->HideDecal();
}

// Fills the player's name into the localized text and shows it as a game message. A missing text
// costs only the message; the creation goes on.
void GameCharacter::ShowJoinMessage() {
  auto text = Context().Localize("UserJoinRoom");
  if (!text) {
    Context().Warn("the text \"UserJoinRoom\" is missing; no join message");
    return;
  }
  std::string msg = *text;
  const std::string token = "{0}";
  // The search goes on behind the inserted name, so a name that itself contains the token cannot
  // keep the loop running. With "{0} joined" and the name "a{0}", the first replacement is at 0
  // and the next search starts at 4, finding nothing.
  for (size_t at = msg.find(token); at != std::string::npos; at = msg.find(token, at + NickName.size()))
    msg.replace(at, token.size(), NickName);
  SetGameMsg(msg);
}

// The level comes first, since the 10 vs 10 size is computed from the current level. Energy is
// filled after SetPowerBaseLevel, so it uses whatever maximum holds by then.
void GameCharacter::CompleteCreation(bool team10vs10) {
  SetLevel(RankLevel);
  SetPowerBaseLevel();
  if (team10vs10) SetTeam10vs10Size();
  else transform().setLocalScale({1, 1, 1});
  currentEnergy = maxEnergy;
  SetEnergy(maxEnergy);
  SetScoreText();
  Play_Shield();
  Move_Start();
  // Left out for 10 vs 10 rooms; the 3 vs 3 path does not come through here at all.
  if (!team10vs10) Context().RefreshPlayerCount();
}

// Runs after the creation path because the parts start from a character that already has its type,
// levels and model. Each part is checked first, so a character built without one of them still
// works through the rest.
void GameCharacter::CreationEpilogue() {
  SaveGameFriendData();
  if (mSphereCollider) Context().RegisterCollider(mSphereCollider.get());
  // The warning is cleared before the periodic signal check starts, so a later result is not
  // overwritten.
  if (StatusInfo) StatusInfo->SetNoWifi(false);
  CheckWifi();
  SetAuraParts();
  if (gameCharacterMovements) gameCharacterMovements->Init();
  if (gameCharacterPhysics) gameCharacterPhysics->Init();
  if (gameCharacterComboController) gameCharacterComboController->Init();
  if (gameCharacterLavaController) gameCharacterLavaController->Init();
  if (gameCharacterTransformationController) gameCharacterTransformationController->Init();
}

// ---- tear-down
// ---------------------------------------------------------------------------------------------

void GameCharacter::OnDestroy() {
  // The subscriptions are ended here so that no pending callback runs on a character that is gone.
  // StopCheckWifi, Spin_End and Move_End do the same for the signal, spin and movement timers; a
  // new timer field needs its own line here.
  CollisionOtherTimer.Dispose();
  RemoveTimer.Dispose();
  SparkTimer.Dispose();
  SparkTimer_DashDamage.Dispose();
  ShieldTimer.Dispose();
  WindTimer.Dispose();
  KillMeTimer.Dispose();
  StopCheckWifi();
  Spin_End();
  Move_End();
  // Only bots have an AI to stop. The pointer is also null when creation ended before ReadBotItems
  // looked it up.
  if (currentPlayerType == PlayerType::AI && gameCharacter_AI) gameCharacter_AI->Stop_AI();
  IsMapSpeedUp = false;
  Map_SpeedUpTimer.Dispose();
}

void GameCharacter::LateUpdate() {
  // Null until the epilogue has made an aura, and it stays null for a character without one.
  if (AuraParts) RotateAuraParts();
}

// ---- received calls -----------------------------------------------------------------------------------------

void GameCharacter::AddStateCalls(CallTable<GameCharacter>& t) {
  using A = CallArg;
  // The calls of this group change a character's own state, so only its controlling actor may send
  // them: the player, or the master client for a bot.
  constexpr CallSender owner = CallSender::Owner;
  // The declared argument types are checked before the lambda runs, which is why args[0] is read
  // without a test. The lambdas use the PunRPC_ handlers, not the plain setters, because the
  // setters are the side that sends to other copies.
  t.Add(kSetNickName, owner, {A::String},
        [](GameCharacter& g, const rt::RpcCall& c) { g.PunRPC_SetNickName(c.args[0].asString()); });
  t.Add(kSetClanName, owner, {A::String},
        [](GameCharacter& g, const rt::RpcCall& c) { g.PunRPC_SetClanName(c.args[0].asString()); });
  t.Add(kSetMsg, owner, {A::String},
        [](GameCharacter& g, const rt::RpcCall& c) { g.PunRPC_SetMsg(c.args[0].asString()); });
  t.Add(kSetLevel, owner, {A::Int},
        [](GameCharacter& g, const rt::RpcCall& c) { g.PunRPC_SetLevel(c.args[0].asInt()); });
  t.Add(kSetEnergy, owner, {A::Int},
        [](GameCharacter& g, const rt::RpcCall& c) { g.PunRPC_SetEnergy(c.args[0].asInt()); });
  t.Add(kSetCurrentStarPoint, owner, {A::Int},
        [](GameCharacter& g, const rt::RpcCall& c) { g.PunRPC_SetCurrentStarPoint(c.args[0].asInt()); });
  t.Add(kSetTeamStarPoint, owner, {A::Int},
        [](GameCharacter& g, const rt::RpcCall& c) { g.PunRPC_SetTeamStarPoint(c.args[0].asInt()); });
  // Carries the slot sent by CreateTeam10vs10, for example 0 for red or 3 for blue.
  t.Add(kSetTeam, owner, {A::Int}, [](GameCharacter& g, const rt::RpcCall& c) { g.PunRPC_SetTeam(c.args[0].asInt()); });
  t.Add(kSetCanDashAttack, owner, {A::Bool},
        [](GameCharacter& g, const rt::RpcCall& c) { g.PunRPC_SetCanDashAttack(c.args[0].asBool()); });
  t.Add(kSetNoWifi, owner, {A::Bool},
        [](GameCharacter& g, const rt::RpcCall& c) { g.PunRPC_SetNoWifi(c.args[0].asBool()); });
}

// Joins the calls of four parts into one table; a part whose AddCalls is not listed here gets no
// calls through it. It is a friend of GameCharacter because the first two adders are private.
CallTable<GameCharacter> BuildCharacterCalls() {
  CallTable<GameCharacter> t("character");
  GameCharacter::AddStateCalls(t);
  GameCharacter::AddCombatCalls(t);
  GameCharacterComboController::AddCalls(t);
  GameCharacterTeamBattle::AddCalls(t);
  return t;
}

// Built on the first use and then shared by all characters; the language guarantees a single
// initialisation.
const CallTable<GameCharacter>& GameCharacter::Calls() {
  static const CallTable<GameCharacter> table = BuildCharacterCalls();
  return table;
}

// Collects the actors against which a sender is compared. Without a view or client the default
// value is returned, with no room set. Both actors are read anew for each call, so a change of
// master client takes effect at once.
CallSenders GameCharacter::Senders() const {
  CallSenders who;
  if (!photonView || !photonView->client) return who;
  who.room = photonView->client;
  who.master = photonView->client->masterActor();
  who.controller = photonView->ControllerActor();
  return who;
}

// Looks up the call, checks it and runs the handler in one step. The reason in why is optional and
// may be null.
bool GameCharacter::ReceiveCall(const rt::RpcCall& call, std::string* why) {
  return Calls().Receive(*this, Senders(), call, why) == CallRefusal::None;
}

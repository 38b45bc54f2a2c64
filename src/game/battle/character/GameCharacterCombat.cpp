// Contact between characters: which copy computes a hit, the hit call, the knock-back, the damage
// per room type with the dash bonus, and the hit sparks. Also the table of the remote calls of
// contact, death and movement, with the rules for who may send them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/text/Number.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/BattleControls.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterControllers.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterMovements.h"
#include "realtime/RoomClient.h"

namespace {
constexpr float kHitPower = 1.0f;
constexpr float kHitTime = 0.1f;

bool teamRoom(RoomTypes::RoomType t) {
  return t == RoomTypes::RoomType::Team10v10 || t == RoomTypes::RoomType::Team3v3;
}

// Climbs from the touched object to its parents, since the collider may sit on a child of the
// character; the nearest character wins.
GameCharacter* characterOn(eng::GameObject* obj) {
  for (eng::GameObject* g = obj; g; g = g->parent())
    if (auto* gc = g->GetComponent<GameCharacter>()) return gc;
  return nullptr;
}

int clampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// ---- the contact handler -----------------------------------------------------------------------------------

void GameCharacter::OnTriggerStay(eng::Collider* other) {
  if (other) OnContact(other->gameObject());
}

void GameCharacter::OnCollisionStay(const eng::Collision& c) { OnContact(c.gameObject); }

void GameCharacter::OnContact(eng::GameObject* obj) {
  if (!obj) return;
  // Reported before the search for a character, because an object without one leaves the method
  // just below.
  if (gameCharacterMovements) gameCharacterMovements->OnGroundContact(obj->name());
  GameCharacter* other = characterOn(obj);
  if (!other || other == this) return;
  // A character of another game running in this process.
  if (&other->Context() != &Context()) return;
  // One shield is enough to cancel the contact for both sides, with no damage and no knock-back.
  if (isShield || other->isShield) return;
  const RoomTypes::RoomType room = Context().JoinRoomType();
  if (teamRoom(room) && CurrentTeam == other->CurrentTeam) return;

  // These flags decide which copy computes a contact. An own bot touching another client's player
  // matches neither branch, since that player's client handles it as its own remote hit. For an
  // own player and an own bot, only the player's handler acts.
  const bool selfOwnPlayer = currentPlayerType == PlayerType::Player && IsMine();
  const bool selfOwnBot = currentPlayerType == PlayerType::AI && IsMine();
  const bool otherOwnBot = other->currentPlayerType == PlayerType::AI && other->IsMine();
  const eng::Vector3 here = transform().position();
  const eng::Vector3 there = other->transform().position();

  if (selfOwnPlayer && !other->IsMine()) {
    // Remote hit: the other side goes to the other character's owner first, so that a kill
    // report which this side's damage may cause reaches a client that already knows of the hit;
    // then this client's own side.
    const std::string otherName = other->gameObject()->name();
    // Taken without a dash bonus: CalcPlusDashDamage reads the dash button of this context, which
    // says nothing about the other player's dash.
    const int otherDamage = other->currentDamagePower;
    HitRemote(*other);
    BeHit(here - there, kHitPower, kHitTime, otherName, otherDamage);
    return;
  }
  if ((selfOwnPlayer && otherOwnBot) || (selfOwnBot && otherOwnBot)) {
    // Local hit: both characters are owned here.
    NoteHit(*other);
    other->NoteHit(*this);
    // The damage to this side can end in Dead(), so the other character is held through a Ref and
    // tested before it is touched again.
    eng::Ref<GameCharacter> keep(other);
    CollisionOther(here - there);
    AddDamage(other->gameObject()->name(), other->currentDamagePower, false);
    if (!keep) return;
    other->CollisionOther(there - here);
    // CalcPlusDashDamage uses up the dash charge when it grants the bonus, so it may run only once
    // per hit. In a 3 vs 3 room it is skipped here and the charge stays.
    const int d = room == RoomTypes::RoomType::Team3v3 ? currentDamagePower : CalcPlusDashDamage(currentDamagePower);
    other->AddDamage(gameObject()->name(), d, false);
  }
}

bool GameCharacter::HitRemote(GameCharacter& other) {
  if (currentPlayerType != PlayerType::Player || !IsMine() || other.IsMine()) return false;
  // Noted before the hit is sent, so that a kill report coming back from the victim's client finds
  // its entry in hitVictims.
  NoteHit(other);
  const eng::Vector3 dir = other.transform().position() - transform().position();
  SendBeHit(dir, kHitPower, kHitTime, gameObject()->name(), CalcPlusDashDamage(currentDamagePower), other);
  // True means the hit was noted and handed on. The result of the send is dropped in SendBeHit, so
  // it does not confirm delivery.
  return true;
}

// ---- the hit call ------------------------------------------------------------------------------------------

bool GameCharacter::SendToController(const GameCharacter& target, const char* method, rt::ValueArray args) {
  CharacterNetView* view = target.photonView.get();
  // Without a view, a room client or a networked object there is nobody to address, and the call
  // is reported as not sent.
  if (!view || !view->client || !view->object()) return false;
  // A bot has no owning player: a call for its owner goes to every other copy.
  if (view->IsRoomObject()) return view->client->rpc(view->viewId, method, rt::RpcTarget::Owner, std::move(args));
  return view->client->rpcToPlayer(view->viewId, method, view->object()->ownerActor(), std::move(args));
}

namespace {
rt::ValueArray hitArgs(eng::Vector3 dir, float power, float time, const std::string& enemyName, int d) {
  return {rt::Value(dir), rt::Value(power), rt::Value(time), rt::Value(enemyName), rt::Value(static_cast<int32_t>(d))};
}
}  // namespace

void GameCharacter::BeHit(eng::Vector3 dir, float power, float time, const std::string& enemyName, int d) {
  if (!IsMine()) return;
  // Addressed to this client's own copy: it runs here at once.
  PunRPC_BeHit(dir, power, time, enemyName, d);
}

void GameCharacter::SendBeHit(eng::Vector3 dir, float power, float time, const std::string& enemyName, int d,
                              GameCharacter& other) {
  if (!IsMine()) return;
  // The call goes out on the victim's view, so the handler runs on the victim's copy there, while
  // enemyName names the attacking character.
  SendToController(other, kBeHit, hitArgs(dir, power, time, enemyName, d));
}

void GameCharacter::PunRPC_BeHit(eng::Vector3 dir, float power, float time, const std::string& enemyName, int d) {
  // The knock-back comes first because AddDamage may end in Dead(); the other way round, it would
  // overwrite the heading and state that the death leaves behind.
  CollisionOther(dir);
  AddDamage(enemyName, d, false);
}

int GameCharacter::MaxHitDamage() const {
  // The factor never falls below 1, so a plain hit stays within the limit even when the dash
  // factor is smaller. Power 100 with factor 1.5 gives 150, and with 0.5 it gives 100. A factor
  // that is not a number also counts as 1.
  const double factor = std::max(1.0, static_cast<double>(currentDashAttackDamagePower));
  return std::max(0, eng::text::TruncToInt32(static_cast<double>(currentDamagePower) * factor));
}

float GameCharacter::ContactDistance(const GameCharacter& other) const {
  auto reach = [](const GameCharacter& c) {
    if (!c.mSphereCollider) return 0.0f;
    const eng::Vector3 s = c.transform().lossyScale();
    // Uses the largest axis of the scale, taken as positive because a mirrored object has negative
    // scale. Radius 0.5 at scale (2,1,2) reaches 1.0, so two such characters touch at 2.0. A
    // character without a collider adds 0.
    return c.mSphereCollider->radius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  };
  return reach(*this) + reach(other);
}

// Judges a hit by what this client knows of the attacker. The pointer why must not be null, and it
// is written only when the hit is refused.
bool GameCharacter::AcceptsHitFrom(const GameCharacter& attacker, int d, std::string* why) const {
  if (d < 0) {
    *why = "a hit of negative damage " + std::to_string(d);
    return false;
  }
  if (d > attacker.MaxHitDamage()) {
    *why = "a hit of " + std::to_string(d) + " from " + attacker.NickName + ", whose hits reach " +
           std::to_string(attacker.MaxHitDamage()) + " here";
    return false;
  }
  eng::Vector3 a = transform().position();
  eng::Vector3 b = attacker.transform().position();
  // Height is left out, so only the distance along the ground counts against the reach.
  a.y = b.y = 0;
  const float apart = eng::Vector3::Distance(a, b);
  // Both positions are this client's copies and can trail what the attacker's client saw, so
  // contact distance alone would refuse genuine hits.
  const float reach = ContactDistance(attacker) + kHitLagTolerance;
  if (apart > reach) {
    *why = "a hit from " + attacker.NickName + " " + eng::text::FormatFixed(apart, 1, false) +
           " units away (contact reaches " + eng::text::FormatFixed(reach, 1, false) + ")";
    return false;
  }
  return true;
}

// ---- knock-back ------------------------------------------------------------------------------------------

void GameCharacter::CollisionOther(eng::Vector3 dir) {
  const eng::Vector3 n = dir.normalized();
  // While this state lasts, a bot's Steer leaves moveDir alone, so its decisions do not cancel the
  // push.
  currentStateType = StateType::Collision;
  // An earlier knock-back's timer must not fire during the new one, or it would end the push early
  // and restore its own saved heading.
  CollisionOtherTimer.Dispose();
  const eng::Vector3 before = moveDir;
  // The height is dropped after normalising, so a slanted push is weaker: direction (3,4,0)
  // becomes (0.6,0.8,0) and then (1.2,0,0).
  moveDir = {2 * n.x, 0, 2 * n.z};
  CollisionOtherTimer = eng::Timer::Once(
      kKnockBackSeconds,
      [this, before] {
        moveDir = before;
        currentStateType = StateType::Idle;
      },
      eng::TimeKind::Scaled, this);
}

// ---- damage ------------------------------------------------------------------------------------------------

int GameCharacter::CalcPlusDashDamage(int srcDamage) {
  Button_Action* button = Context().DashButton();
  // The bonus needs both a running dash and an unspent charge; otherwise the damage comes back
  // unchanged.
  if (!button || !button->isRun || !CanDashAttack) return srcDamage;
  // Also cleared by the spark call below, but that one does nothing for a character not owned
  // here, so the charge has to be spent on this line too.
  CanDashAttack = false;
  Play_Spark_DashDamage();
  const float product = static_cast<float>(srcDamage) * currentDashAttackDamagePower;
  int result = 0;
  // Converting a float outside the int range is undefined, so the limits are tested first. The
  // largest int rounds up to 2147483648 as a float, which is why the test is >= and not >. A
  // product that is not a number fails all three tests and leaves 0.
  if (product >= static_cast<float>(std::numeric_limits<int>::max())) result = std::numeric_limits<int>::max();
  else if (product <= static_cast<float>(std::numeric_limits<int>::min())) result = std::numeric_limits<int>::min();
  else if (product == product) result = static_cast<int>(product);
  Context().Log("CalcPlusDashDamage / " + std::to_string(result) + " / " +
                std::to_string(currentDashAttackDamagePower));
  return result;
}

void GameCharacter::TakeEnergy(const std::string& enemyName, int64_t d) {
  // Subtracted in 64 bits and then clamped, so a huge hit stops at the smallest int instead of
  // wrapping round to positive energy.
  currentEnergy = clampToInt(int64_t{currentEnergy} - d);
  SetEnergy(currentEnergy);
  // Told of the hit even when the defence absorbed all of it, so a Defencer also fights back after
  // 0 damage. A name that matches no character leaves the bot's state alone.
  if (currentPlayerType == PlayerType::AI && gameCharacter_AI) {
    if (GameCharacter* attacker = Context().FindCharacter(enemyName))
      gameCharacter_AI->OnDamaged(attacker->gameObject());
  }
}

void GameCharacter::AddDamage(const std::string& enemyName, int d, bool IgnoringDefense) {
  const RoomTypes::RoomType room = Context().JoinRoomType();
  const bool ownPlayer = IsMine() && currentPlayerType == PlayerType::Player;
  // Floored at 0 so that a strong defence cannot heal: damage 20 against defence 30 takes 0, not
  // -10.
  auto defended = [&](int64_t dmg) { return std::max<int64_t>(0, dmg - currentDefencePower); };
  switch (room) {
    case RoomTypes::RoomType::FFA:
    case RoomTypes::RoomType::Team10v10: {
      Play_Spark();
      if (ownPlayer) Context().PlaySound(CharacterContext::Sound::Crash);
      int64_t dmg = d;
      // Lava ignores the defence in free-for-all rooms only.
      if (!IgnoringDefense || room == RoomTypes::RoomType::Team10v10) dmg = defended(dmg);
      TakeEnergy(enemyName, dmg);
      if (currentEnergy > 0) return;
      // Only this branch reports a kill, and it does so before Dead() runs; the 3 vs 3 branch goes
      // straight to Dead().
      KillReport(enemyName);
      Dead();
      return;
    }
    case RoomTypes::RoomType::Team3v3: {
      Play_Spark();
      // IgnoringDefense is not consulted in this room type, so the defence is subtracted in every
      // case.
      int64_t dmg = d;
      const int mode = Context().TeamBattleClockMode();
      if (mode == 1 || mode == 2) {
        GameBalanceManager* balance = Context().Balance();
        // The boost applies before the defence: damage 100 with boost 1.5 against defence 30 takes
        // 150 - 30 = 120, whereas boosting afterwards would take 105. Without balance data the
        // factor is 1.
        const float boosted = static_cast<float>(d) * (balance ? balance->Team_ATK_Boost : 1.0f);
        // The self-comparison fails only for a value that is not a number, which then counts as 0;
        // other values are clamped before the conversion so that it stays defined.
        dmg = boosted == boosted ? static_cast<int64_t>(std::clamp(boosted, -2.0e9f, 2.0e9f)) : 0;
      }
      if (ownPlayer) Context().PlaySound(CharacterContext::Sound::Crash);
      TakeEnergy(enemyName, defended(dmg));
      if (currentEnergy <= 0) Dead();
      return;
    }
  }
}

// ---- sparks ------------------------------------------------------------------------------------------------

void GameCharacter::Play_Spark() {
  eng::Ref<eng::ParticleSystem> fx = gameCharacterEffectController ? gameCharacterEffectController->fx_Hit_A : nullptr;
  if (!fx) return;
  ShowEffect(fx.get(), true);
  // Each hit restarts the display time; a timer left from an earlier hit would hide the spark too
  // soon.
  SparkTimer.Dispose();
  SparkTimer = eng::Timer::Once(
      kSparkSeconds,
      [fx] {
        if (fx) fx->gameObject()->SetActive(false);
      },
      eng::TimeKind::Scaled, this);
}

void GameCharacter::Play_Spark_DashDamage() {
  if (!IsMine()) return;
  // The owner runs the same method as the remote copies, so the charge and the effects change
  // alike everywhere.
  PunRPC_Play_Spark_DashDamage();
  SendOthers(kPlaySparkDashDamage, {});
}

void GameCharacter::PunRPC_Play_Spark_DashDamage() {
  // Cleared before the effects are looked up, so that a copy without an effect controller still
  // loses the charge.
  CanDashAttack = false;
  GameCharacterEffectController* fx = gameCharacterEffectController.get();
  if (!fx) return;
  if (fx->fx_DashAtkUp) fx->fx_DashAtkUp->gameObject()->SetActive(false);
  eng::Ref<eng::ParticleSystem> spark = fx->fx_Hit_B;
  if (!spark) return;
  ShowEffect(spark.get(), true);
  SparkTimer_DashDamage.Dispose();
  SparkTimer_DashDamage = eng::Timer::Once(
      kSparkSeconds,
      [spark] {
        if (spark) spark->gameObject()->SetActive(false);
      },
      eng::TimeKind::Scaled, this);
}

// ---- who hit whom ------------------------------------------------------------------------------------------

void GameCharacter::NoteHit(const GameCharacter& victim) {
  // Only the owner keeps this list, because kill reports are accepted only on the owner's client.
  if (!IsMine() || !victim.photonView) return;
  const int view = victim.ViewID();
  const int controller = victim.photonView->ControllerActor();
  for (HitVictim& h : hitVictims)
    if (h.view == view) {
      // Controller 0 stands for none known and must not replace one recorded earlier. The taken
      // flags are left as they are, so hitting the same victim again does not open a second
      // report.
      if (controller != 0) h.controller = controller;
      return;
    }
  hitVictims.push_back({view, controller, false, false});
}

bool GameCharacter::TakeVictimReport(int sender, bool ladder) {
  for (HitVictim& h : hitVictims) {
    // Ladder score and kill count are ticked off separately, so one victim can yield one of each.
    bool& taken = ladder ? h.ladderTaken : h.killTaken;
    if (taken) continue;
    int controller = h.controller;
    // The victim's controller may have changed since the hit (a bot's master handed over).
    if (CharacterNetView* v = photonView.get(); v && v->client)
      if (rt::NetObject* o = v->client->object(h.view))
        controller = o->isRoomObject() ? v->client->masterActor() : o->ownerActor();
    // Either the present or the recorded controller may report. Each accepted report uses up the
    // first open entry that fits: if actor 3 controls two victims, two kill reports pass and a
    // third is refused.
    if (controller != sender && h.controller != sender) continue;
    taken = true;
    return true;
  }
  return false;
}

// ---- the call table ------------------------------------------------------------------------------------------

void GameCharacter::AddCombatCalls(CallTable<GameCharacter>& t) {
  using A = CallArg;
  constexpr CallSender owner = CallSender::Owner;
  t.Add(GameCharacterMovements::kSetState, owner, {A::Int}, [](GameCharacter& g, const rt::RpcCall& c) {
    if (g.gameCharacterMovements) g.gameCharacterMovements->PunRPC_SetState(c.args[0].asInt());
  });
  t.Add(kPlaySparkDashDamage, owner, {},
        [](GameCharacter& g, const rt::RpcCall&) { g.PunRPC_Play_Spark_DashDamage(); });
  t.Add(kPlayWind, owner, {}, [](GameCharacter& g, const rt::RpcCall&) { g.PunRPC_Play_Wind(); });
  // The drops of a death: once per life.
  t.AddChecked(kDropStarPoint, owner, {}, [](GameCharacter& g, const rt::RpcCall&, std::string* why) {
    // A checked handler refuses a call by filling why and returning false, so its tests have to
    // come before anything is changed.
    if (g.starDropTaken) {
      *why = "a second star drop in one life";
      return false;
    }
    g.PunRPC_DropStarPoint();
    return true;
  });
  t.AddChecked(kDropJewel, owner, {}, [](GameCharacter& g, const rt::RpcCall&, std::string* why) {
    if (g.jewelDropTaken) {
      *why = "a second jewel drop in one life";
      return false;
    }
    g.PunRPC_DropJewel();
    return true;
  });
  // Sent by a character's owner to the master client, which alone counts.
  t.Add(kAddDeadCount, owner, {}, [](GameCharacter& g, const rt::RpcCall&) { g.PunRPC_AddDeadCount(); });

  // A hit: from this character's own controller (its own side of a contact), or from the
  // controller of the attacker it names.
  auto attackerController = [](GameCharacter& g, const std::string& enemyName) {
    GameCharacter* attacker = g.Context().FindCharacter(enemyName);
    // An unknown name or a character without a view gives 0, the same value that NoteHit treats as
    // no known controller.
    return attacker && attacker->photonView ? attacker->photonView->ControllerActor() : 0;
  };
  t.AddNamed(
      kBeHit, {A::Vector3, A::Float, A::Float, A::String, A::Int},
      [attackerController](GameCharacter& g, const CallSenders& who, const rt::RpcCall& c) {
        // The second permitted sender depends on the name inside the call itself, so the list has
        // to be built for each call.
        return std::vector<int>{who.controller, attackerController(g, c.args[3].asString())};
      },
      [](GameCharacter& g, const rt::RpcCall& c, std::string* why) {
        const std::string& enemyName = c.args[3].asString();
        GameCharacter* attacker = g.Context().FindCharacter(enemyName);
        const int ownController = g.photonView ? g.photonView->ControllerActor() : 0;
        // The attacker's side of a contact, from its client: checked against what this copy sees.
        if (c.sender != ownController) {
          if (!attacker || attacker == &g) {
            *why = "a hit naming no other character";
            return false;
          }
          if (!g.AcceptsHitFrom(*attacker, c.args[4].asInt(), why)) return false;
        }
        // The exchange counts both ways: the attacker also takes damage on its own client and may
        // die of it, and this entry lets its controller report that kill here. It is made before
        // the damage below, which may end this character's life.
        if (attacker && attacker != &g && attacker->photonView && c.sender == attacker->photonView->ControllerActor())
          g.NoteHit(*attacker);
        g.PunRPC_BeHit(c.args[0].asVector3(), c.args[1].asFloat(), c.args[2].asFloat(), enemyName, c.args[4].asInt());
        return true;
      });
  // A kill report for this client's own character: only from the controller of a character it
  // exchanged hits with, once per victim.
  t.AddChecked(kSendLadderScore, CallSender::AnyPlayer, {A::Int},
               [](GameCharacter& g, const rt::RpcCall& c, std::string* why) {
                 // Ownership is tested first, because TakeVictimReport marks an entry as used and
                 // a refused call must not spend one.
                 if (!g.IsMine()) {
                   *why = "a ladder score for a character this client does not own";
                   return false;
                 }
                 if (!g.TakeVictimReport(c.sender, true)) {
                   *why = "a ladder score from actor " + std::to_string(c.sender) +
                          ", whose characters this one has not hit (or already reported)";
                   return false;
                 }
                 g.PunRPC_SendLadderScore(c.args[0].asInt());
                 return true;
               });
  t.AddChecked(kSendKillCount, CallSender::AnyPlayer, {}, [](GameCharacter& g, const rt::RpcCall& c, std::string* why) {
    if (!g.IsMine()) {
      *why = "a kill count for a character this client does not own";
      return false;
    }
    // Passing false selects the kill flag, so an earlier ladder score for the same victim does not
    // block this report.
    if (!g.TakeVictimReport(c.sender, false)) {
      *why = "a kill count from actor " + std::to_string(c.sender) +
             ", whose characters this one has not hit (or already reported)";
      return false;
    }
    g.PunRPC_SendKillCount();
    return true;
  });
}

/*
 * Moves a conveyor, pays for cups that reach its end and handles the sugar lumps that fall into
 * them. A lump entering a cup's inner trigger marks the cup as sugared and adds score; when the
 * cup later passes the delete position, that mark decides which gold amount is paid. Lumps that
 * miss are cleared by two areas, one fading them out and one despawning them at once. Flags on the
 * lump keep it from scoring twice or being removed by both, and cups and lumps alike return to the
 * shared pool.
 */
#include "game/legacy/CupConveyor.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/pool/Pool.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameStart.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"

namespace {

eng::Pool& GamePool() { return eng::PoolManager::Pools("GamePlayPoolManager"); }

bool Named(const eng::GameObject* g, const char* part) { return g && g->name().find(part) != std::string::npos; }

GameScoreManager* Score() {
  GamePlay* root = GamePlay::Instance();
  return root ? root->gameScoreManager.get() : nullptr;
}

void SetAlpha(eng::TintedSprite* s, float a) {
  if (!s) return;
  eng::Color c = s->color();
  c.a = a;
  s->setColor(c);
}

// Asking for the state already playing does nothing, so repeated Open or Close calls do not
// restart the motion.
void PlayIfNot(eng::Animator* anim, const char* state) {
  if (anim && anim->currentState() != state) anim->Play(state, 0, 0);
}

}  // namespace

void ConveyorBelt::StartMove() {
  // A tween still running from an earlier start would move the strip as well, so it ends first.
  tween.Kill();
  eng::GameObject* strip = MovingPos.get();
  if (!strip) return;
  eng::Ref<ConveyorBelt> self = this;
  const float from = strip->transform().localPosition().x;
  eng::Ref<eng::GameObject> stripRef = strip;
  // Each two-second loop starts where the last one ended, so `speed` is the distance per loop:
  // with -3, a strip at 0 reaches -3, then -6. The images are checked on every update, which keeps
  // the belt filled while the strip drifts on without end. The callbacks hold checked references,
  // as the strip or belt may go first.
  tween = eng::Tweens::To([stripRef] { return stripRef ? stripRef->transform().localPosition().x : 0.0f; },
                          [stripRef](float x) {
                            if (eng::GameObject* g = stripRef.get()) {
                              eng::Vector3 p = g->transform().localPosition();
                              p.x = x;
                              g->transform().setLocalPosition(p);
                            }
                          },
                          from + speed, 2.0f)
              .SetEase(eng::Ease::Linear)
              .SetLoops(-1, eng::LoopType::Incremental)
              .SetTarget(strip)
              .OnUpdate([self] {
                if (ConveyorBelt* b = self.get()) b->WrapImages();
              });
}

void ConveyorBelt::StopMove() { tween.Kill(); }

void ConveyorBelt::WrapImages() {
  if (!CheckPos) return;
  const float line = CheckPos->transform().position().x;
  for (auto& ref : Imgs) {
    eng::GameObject* img = ref.get();
    // The test uses world x, but the shift is applied to local x. Local y and z are set to 0, so
    // images must be laid out on that line.
    if (!img || img->transform().position().x >= line) continue;
    img->transform().setLocalPosition({img->transform().localPosition().x + kWrap, 0, 0});
  }
}

void CoffeCupPos::StartMove() {
  isSpeedChange = false;
  makeCupPos = transform().position() + eng::Vector3{4.5f, 0, 0};
  // Both positions are fixed here in world space, so DeleteCup needs StartMove to have run.
  // Without a LeftAnchor the delete line is the object's own place.
  deleteCupPos = LeftAnchor ? LeftAnchor->transform().position() : transform().position();
}

void CoffeCupPos::EndMove() {
  // The tween ends before x is reset, otherwise it could move the object away from 0 again.
  if (tween) tween.Kill();
  tween = eng::Tweener();
  eng::Vector3 p = transform().localPosition();
  p.x = 0;
  transform().setLocalPosition(p);
}

void CoffeCupPos::DeleteCup() {
  eng::Pool& pool = GamePool();
  for (auto it = cups.begin(); it != cups.end(); ++it) {
    eng::GameObject* g = it->get();
    // A cup counts once it is at or left of the delete line. Empty references and cups already
    // back in the pool are passed over and stay in the list.
    if (!g || g->transform().position().x > deleteCupPos.x || !pool.IsSpawned(g)) continue;
    ::Cup* cup = g->GetComponent<::Cup>();
    // A cup that caught sugar pays goodGold, any other badGold; an object without the Cup
    // component pays 0.
    const int gold = cup ? (cup->IsInSugar ? cup->goodGold : cup->badGold) : 0;
    GameStart* app = GameStart::Instance();
    // The same amount goes to two places: the saved coins and the score of the current game.
    if (app && app->gameLocalDataManager) app->gameLocalDataManager->AddCoin(gold);
    if (GameScoreManager* score = Score()) score->AddGold(gold);
    pool.Despawn(g);
    cups.erase(it);
    // Erasing invalidates the iterator, so the loop stops here and one call pays for at most one
    // cup.
    return;
  }
}

void CoffeMachine::Open() { PlayIfNot(Opener.get(), "Open"); }
void CoffeMachine::Close() { PlayIfNot(Opener.get(), "Close"); }

void Cup::SetScale(int s) {
  scale = s;
  if (ScaleUpText) ScaleUpText->setText(std::to_string(s) + "X");
  // Sugar and coupon marks are cleared along with the new scale, so a cup reused from the pool
  // does not keep its last round's state.
  IsInSugar = false;
  IsCoupon = 0;
  if (CoffeeCouPon) CoffeeCouPon->SetActive(false);
}

void Cup_Inner::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !Named(other->gameObject(), "Sugar")) return;
  ::Sugar* lump = other->gameObject()->GetComponent<::Sugar>();
  ::Cup* owner = cup.get();
  if (!lump || !owner || lump->isGetScore) return;
  // Set before scoring, so a lump that enters another cup's trigger, or this one again, adds
  // nothing more.
  lump->isGetScore = true;
  owner->IsInSugar = true;
  if (lump->image && owner->Images_Cup) lump->image->setColor(owner->Images_Cup->color());
  // The coupon moves from 1 to 2 with the first lump and its picture goes; later lumps find 2 and
  // leave it.
  if (owner->IsCoupon == 1) {
    owner->IsCoupon = 2;
    if (owner->CoffeeCouPon) owner->CoffeeCouPon->SetActive(false);
  }
  // The cup's scale is the score of one lump: a cup labelled 3X passes 3.
  if (GameScoreManager* score = Score()) score->AddScore(owner->scale);
}

void Sugar::Show() {
  if (rigidbody2D) rigidbody2D->simulated = true;
  SetAlpha(image.get(), 1);
  isGetScore = false;
  isDelete = false;
}

// A hidden lump stays in the scene, faint at alpha 0.2 and out of the physics simulation, until
// Show brings it back. Ending a running fade is left to Reset.
void Sugar::Hide() {
  if (rigidbody2D) rigidbody2D->simulated = false;
  SetAlpha(image.get(), 0.2f);
  isGetScore = false;
  isDelete = false;
}

void Sugar::Reset() {
  tween.Kill();
  tween = eng::Tweener();
}

void Sugar::Delete() {
  // DeleteBallArea calls this for as long as the contact lasts; without the guard each call would
  // restart the fade and the lump would not vanish.
  if (isDelete) return;
  isDelete = true;
  tween.Kill();
  eng::Ref<Sugar> self = this;
  tween = eng::Tweens::To(1.0f, 0.0f, kFadeSeconds,
                          [self](float a) {
                            if (Sugar* s = self.get()) SetAlpha(s->image.get(), a);
                          })
              .SetEase(eng::Ease::Linear)
              .SetTarget(this)
              .OnComplete([self] {
                // The lump may have left the pool's spawned set during the fade, so this is
                // checked again at the end.
                if (Sugar* s = self.get(); s && GamePool().IsSpawned(s->gameObject()))
                  GamePool().Despawn(s->gameObject());
              });
}

void DeleteBallArea::OnCollisionStay2D(const eng::Collision2D& c) {
  eng::GameObject* g = c.otherCollider ? c.otherCollider->gameObject() : nullptr;
  if (!Named(g, "Sugar") || !GamePool().IsSpawned(g)) return;
  if (::Sugar* lump = g->GetComponent<::Sugar>()) lump->Delete();
}

void RefreshBallArea::OnTriggerEnter2D(eng::Collider2D* other) {
  eng::GameObject* g = other ? other->gameObject() : nullptr;
  if (!Named(g, "Sugar") || !GamePool().IsSpawned(g)) return;
  ::Sugar* lump = g->GetComponent<::Sugar>();
  // A lump already fading is left to its own tween, which despawns it on completion.
  if (lump && lump->isDelete) return;
  GamePool().Despawn(g);
}

// Good and Bad are left as they are, since both Play methods set the pair anew.
void Speech_bubble::NoMotion() {
  if (Gold) Gold->SetActive(false);
  if (Bubble) Bubble->SetActive(false);
  if (animator) animator->Play("NoMotion");
}

void Speech_bubble::Play_Good(int goldCount) {
  if (Gold) Gold->SetActive(true);
  if (Bubble) Bubble->SetActive(true);
  if (Good) Good->SetActive(true);
  if (Bad) Bad->SetActive(false);
  if (goldText) goldText->setText("+" + std::to_string(goldCount));
  if (animator) animator->Play("speech bubble_Good");
}

// Differs from Play_Good in the face shown and the animation state; the amount has a plus sign
// here too, so 5 reads "+5".
void Speech_bubble::Play_ToBad(int goldCount) {
  if (Gold) Gold->SetActive(true);
  if (Bubble) Bubble->SetActive(true);
  if (Good) Good->SetActive(false);
  if (Bad) Bad->SetActive(true);
  if (goldText) goldText->setText("+" + std::to_string(goldCount));
  if (animator) animator->Play("speech bubble_Toobad");
}

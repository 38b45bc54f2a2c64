#pragma once
// An earlier 2D game on this framework: cups travel along a row over a looping conveyor belt,
// sugar lumps (2D bodies) drop into them, a coffee machine opens and closes and a speech bubble
// shows the gold won. A lump in a cup adds the cup's multiplier to the match score; a cup that
// leaves the row pays goodGold when it holds sugar and badGold otherwise, to the stored coins and
// the match gold. Lumps and cups come from the pool "GamePlayPoolManager"; nothing in the arena
// game spawns them.
#include <list>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"

class ConveyorBelt : public eng::Component {
 public:
  static constexpr float kWrap = 20;  // a belt image that passes the line moves back by this
  float speed = -4;                   // local x per 2 s loop
  eng::Ref<eng::GameObject> CheckPos;
  eng::Ref<eng::GameObject> MovingPos;
  std::vector<eng::Ref<eng::GameObject>> Imgs;
  eng::Tweener tween;

  void StartMove();
  void StopMove();
  // Moves each image past the line back behind the others (run after every step of the motion).
  void WrapImages();
};

class CoffeCupPos : public eng::Component {
 public:
  float speed = -4;  // no step reads it
  bool isSpeedChange = false;
  eng::Ref<eng::GameObject> LeftAnchor;
  eng::Vector3 makeCupPos;
  eng::Vector3 deleteCupPos;
  std::list<eng::Ref<eng::GameObject>> cups;  // front first
  eng::Tweener tween;

  void StartMove();
  void ChangeMove() {}
  void EndMove();
  // Pays and removes the front cup that has passed the leave line, if any.
  void DeleteCup();
};

class CoffeMachine : public eng::Component {
 public:
  eng::Ref<eng::Animator> Opener;
  void Open();
  void Close();
};

class Cup_Inner;

class Cup : public eng::Component {
 public:
  int scale = 1;
  bool IsInSugar = false;
  int goodGold = 10;
  int badGold = 10;
  int IsCoupon = 0;  // 0 none, 1 shown, 2 used
  eng::Ref<eng::GameObject> CoffeeCouPon;
  eng::Ref<Cup_Inner> cup_Inner;
  eng::Ref<eng::TextWidget> ScaleUpText;
  eng::Ref<eng::TintedSprite> Images_Cup;

  void SetScale(int s);
  void CheckCoupon() {}
};

// The trigger inside a cup: a lump that enters scores once.
class Cup_Inner : public eng::Component {
 public:
  eng::Ref<::Cup> cup;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};

class Sugar : public eng::Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;
  eng::Ref<eng::TintedSprite> image;
  eng::Ref<eng::Rigidbody2D> rigidbody2D;
  bool isGetScore = false;
  bool isDelete = false;
  eng::Tweener tween;

  void Show();
  void Hide();
  void Reset();
  void Delete();
};

class SugarStartPos : public eng::Component {
 public:
  eng::Ref<eng::GameObject> StartLine, LeftLine, RightLine;
};

// A lump that stays in touch with it fades out and goes.
class DeleteBallArea : public eng::Component {
 public:
  void OnCollisionStay2D(const eng::Collision2D& c) override;
};

// A lump that enters it goes at once, unless it is already fading.
class RefreshBallArea : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};

class RefreshCupArea : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D*) override {}
};

class Speech_bubble : public eng::Component {
 public:
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::TextWidget> goldText;
  eng::Ref<eng::GameObject> Good, Bad, Gold, Bubble;

  void NoMotion();
  void Play_Good(int goldCount);
  void Play_ToBad(int goldCount);
};

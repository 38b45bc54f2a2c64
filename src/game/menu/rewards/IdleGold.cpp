/*
 * Adds gold in small steps while the main page shows. Update compares the page's visibility with
 * the last reading and acts only on a change: Idle_Start arms a one-shot timer, and each Tick
 * fills the buffer, spawns a label and arms the next one through GetIdleCoin. When the page goes
 * away the buffer is committed and the timer dropped. Until SaveLocalCoin runs, the gold exists
 * only in getCoinCount.
 */
#include "game/menu/rewards/IdleGold.h"

#include "engine/pool/Pool.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Timer.h"
#include "game/app/GameBalanceData.h"
#include "game/app/LocalDataManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/rewards/GameOutManager.h"
#include "game/menu/rewards/RewardCommon.h"

// ---- GoldUp -------------------------------------------------------------------------------------

void GoldUp::RegisterTemplate() {
  eng::Pool& pool = eng::PoolManager::Pools(kPool);
  // Makes repeated calls harmless, so Tick can call this before every spawn.
  if (pool.HasTemplate(kTemplate)) return;
  pool.RegisterTemplate(kTemplate, eng::Prefab(kTemplate, [](eng::GameObject* parent) {
                          eng::GameObject* g = eng::GameObject::Create(kTemplate, parent);
                          g->AddComponent<eng::RectTransform>();
                          auto* label = eng::GameObject::Create("GoldText", g)->AddComponent<eng::Label>();
                          auto* animator = g->AddComponent<eng::Animator>();
                          animator->AddState("Show", 2.0f);
                          auto* up = g->AddComponent<GoldUp>();
                          up->GoldText = label;
                          up->mAnimator = animator;
                          return g;
                        }));
}

void GoldUp::ShowText(double count) {
  if (GoldText) GoldText->setText("+" + rewards::Grouped(count));
  if (mAnimator) mAnimator->Play("Show", -1, 0);
  // Labels are reused, so a timer left from an earlier showing must go; it could otherwise return
  // the label to the pool too soon.
  ShowTextTimer.Dispose();
  ShowTextTimer = eng::Timer::Once(
      2.0,
      [this] {
        eng::Pool& pool = eng::PoolManager::Pools(kPool);
        // The label may have gone back to the pool by another way before the timer fires, and must
        // not be despawned twice.
        if (pool.IsSpawned(gameObject())) pool.Despawn(gameObject());
      },
      eng::TimeKind::Scaled, this);
}

// ---- IdleGameManager ----------------------------------------------------------------------------

double IdleGameManager::TickAmount() {
  const GameBalanceData_Status row = rewards::UpgradeRow(13);
  // BaseStatus 5, LvUpStatus 0.5 and level 11 give 10 a tick. The result is widened to double only
  // afterwards, so the rounding is that of single precision.
  const float a = row.BaseStatus + row.LvUpStatus * static_cast<float>(rewards::UpgradeLevel(13) - 1);
  return static_cast<double>(a);
}

bool IdleGameManager::MainPageShows() {
  Main* main = Main::Instance();
  if (!main || !main->Started()) return false;
  if (!main->Main_UI || !main->Main_UI->activeSelf()) return false;
  if (!main->Main_Panel || !main->Main_Panel->gameObject()->activeInHierarchy()) return false;
  // A missing bar or page counts as closed and does not stop the idle gold.
  if (Main_Bottom_Panel* bar = main->main_Bottom_Panel.get())
    for (const eng::Ref<MenuPage>* page :
         {&bar->main_Shop_Panel, &bar->main_UpGrade_Panel, &bar->main_Settings_Out_Panel, &bar->main_Social})
      if (*page && (*page)->IsOpen()) return false;
  if (GameOutManager* out = main->gameOutManager.get()) {
    if (out->CurrentState == GameOutManager::State::OnPause) return false;
    if (!out->isGetPossible) return false;  // a match runs
  }
  return true;
}

void IdleGameManager::Idle_Start() {
  IdleTrigger = true;
  GetIdleCoin();
}

void IdleGameManager::Idle_End() {
  IdleTrigger = false;
  IdleGetTimer.Dispose();
}

void IdleGameManager::GetIdleCoin() {
  // Dropping the old timer first keeps at most one tick pending, even if Idle_Start is called
  // twice.
  IdleGetTimer.Dispose();
  if (!IdleTrigger) return;
  IdleGetTimer = eng::Timer::Once(
      kTickSeconds, [this] { Tick(); }, eng::TimeKind::Scaled, this);
}

void IdleGameManager::Tick() {
  const double a = TickAmount();
  getCoinCount += a;
  GoldUp::RegisterTemplate();
  if (IdleGameGoldUpPos) {
    eng::GameObject* label = eng::PoolManager::Pools(GoldUp::kPool).Spawn(GoldUp::kTemplate, IdleGameGoldUpPos.get());
    label->transform().setLocalPosition({0, 0, 0});
    label->transform().setLocalScale({1, 1, 1});
    if (auto* up = label->GetComponent<GoldUp>()) up->ShowText(a);
  }
  ++saveLocalCount;
  // 75 ticks of 0.8 s make a commit about once a minute; a commit from elsewhere restarts the
  // count.
  if (saveLocalCount >= kCommitTicks) SaveLocalCoin();
  GetIdleCoin();
}

void IdleGameManager::SaveLocalCoin() {
  if (getCoinCount <= 0) return;
  const double v = getCoinCount;
  // Emptied before the coins are written, so a second call right after adds nothing.
  getCoinCount = 0;
  saveLocalCount = 0;
  if (LocalDataManager* store = rewards::Store()) store->SetCoin(store->GetCoin() + v);
}

void IdleGameManager::Update() {
  const bool shows = mainPageShows ? mainPageShows() : MainPageShows();
  // The first call always passes, since shown_ holds no real reading yet. Otherwise a page hidden
  // from the start would leave IdleTrigger at its initial true.
  if (watching_ && shows == shown_) return;
  watching_ = true;
  shown_ = shows;
  if (shows) {
    Idle_Start();
  } else {
    SaveLocalCoin();
    Idle_End();
  }
}

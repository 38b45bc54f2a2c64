/*
 * Settles a finished match on the result screen: it books score, kills and coins in the local
 * store, turns the match's honey into boxes and coins, and offers the buttons that follow. Show
 * does the booking and SetInfo fixes the number of boxes and the leftover honey, before a routine
 * animates the same count; the box gold is paid after the animation. The routine shows the centre
 * button last, and CountingDone takes that button as its sign of completion. coinsAtMatchStart
 * must hold the coins from the start of the match before Show runs.
 */
#include "game/battle/world/Result_Panel.h"

#include <exception>

#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/text/Number.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"
#include "game/app/BalanceValue.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
#include "game/app/LocalizationItem.h"
#include "game/app/Scenes.h"
#include "game/backend/NetworkManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/match/GameStartManager.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/SystemPopups.h"

namespace {
using Title = ZarqErrorManager::ErrorTitle;

GameStart* app() { return GameStart::Instance(); }
LocalDataManager* local() {
  GameStart* root = app();
  return root ? root->localDataManager.get() : nullptr;
}
GameBalanceManager* balance() {
  GameStart* root = app();
  return root ? root->gameBalanceManager.get() : nullptr;
}
GameScoreManager* score() {
  GamePlay* root = GamePlay::Instance();
  return root ? root->gameScoreManager.get() : nullptr;
}
void show(eng::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}
void playClick() {
  if (GameStart* root = app(); root && root->gameSoundManager) root->gameSoundManager->PlayClick();
}
int parseInt(const std::string& text, int fallback) {
  auto v = eng::text::ParseInt32(text);
  return v ? *v : fallback;
}
// Gives the fallback when the balance manager is missing, the list is too short or the entry is
// not a number. Entry 0 is the honey a box takes; entries 1 and 2 bound the random factor of its
// gold.
int boxEntry(size_t i, int fallback) {
  GameBalanceManager* b = balance();
  if (!b || i >= b->resultCoinBox.size()) return fallback;
  auto v = BalanceValue::ParseInt(b->resultCoinBox[i]);
  return v ? *v : fallback;
}
}  // namespace

// ---- formulas ---------------------------------------------------------------------------------------------

double Result_Panel::FlightGap(int honey) { return honey >= 11 ? 2.0 / honey : 0.1; }

// Every box draws its own factor m and adds levelSum / goldRatio * m. With levelSum 40, goldRatio
// 8 and draws of 3 and 5, two boxes give 15 + 25 = 40. No boxes give 0, and goldRatio must not be
// zero.
double Result_Panel::BoxGold(int boxes, int levelSum, double goldRatio, int lo, int hi, eng::Rng& rng) {
  double sum = 0;
  for (int i = 0; i < boxes; ++i) {
    const int m = rng.Range(lo, hi);
    sum += static_cast<double>(levelSum) / goldRatio * m;
  }
  return sum;
}

// Adds only the gain of the match, so coins that reached the store in the meantime are kept: 120
// stored, 100 at the start and 150 at the end give 170.
double Result_Panel::CoinsAfterMatch(double storedNow, double coinsAtStart, double coinsAtEnd) {
  return storedNow + (coinsAtEnd - coinsAtStart);
}

int Result_Panel::CountedUpgradeLevels() {
  GameStart* root = app();
  GameLocalDataManager* game = root ? root->gameLocalDataManager.get() : nullptr;
  int sum = 0;
  // Rows 3 and 4 do not count. Without local game data each of the eight rows counts as 1, so the
  // sum is 8.
  for (int row : {0, 1, 2, 5, 6, 7, 8, 9}) sum += game ? game->GetUpgradeLevel(row) : 1;
  return sum;
}

// A size that is not positive is reported but still returned, so callers have to test it before
// they divide.
int Result_Panel::HoneyPerBox() const {
  const int n = boxEntry(0, 0);
  if (n <= 0)
    Seam<MatchLinks>().Report(Title::GameStartManager, "Result_Panel / ResultCoinBox[0] is not a positive box size");
  return n;
}

// ---- show and hide ----------------------------------------------------------------------------------------

void Result_Panel::Show() {
  GamePlay* root = GamePlay::Instance();
  Main* menu = Main::Instance();
  if (root && root->gameStartManager) show(root->gameStartManager->gamePlay_2D.get(), false);
  if (menu) {
    show(menu->Main_UI.get(), true);
    show(menu->BackPanel.get(), false);
    if (menu->Main_Panel) show(menu->Main_Panel->gameObject(), false);
    if (menu->main_Bottom_Panel) show(menu->main_Bottom_Panel->gameObject(), false);
  }
  gameObject()->SetActive(true);

  show(OnNetwork_ForMulti.get(), true);
  show(Button_Main_Center.get(), false);
  show(ButtonVideoGold.get(), false);
  show(ButtonFreeGold.get(), false);
  // The height for a panel without an offer; CheckMiddleMenuCount moves the menu if there is one.
  PlaceHeight(HoneyMenu.get(), Pos_1_1);

  LocalDataManager* store = local();
  GameScoreManager* s = score();
  // Read once, so that the label and the new coin total start from the same amount.
  const double storedCoins = store ? store->GetCoin() : 0.0;
  if (Text_Gold) Text_Gold->setText(eng::text::FormatRoundTrip(storedCoins));
  if (store && s) {
    store->SetLadderScore(s->LadderScore);
    store->SetKillCount(store->GetKillCount() + s->currentKillCount);
    store->SetCoin(CoinsAfterMatch(storedCoins, coinsAtMatchStart, s->currentGold.value()));
  }
  // Must come before the two steps below it: it sets currentHoney and openItemCount, which the
  // counting routine uses, and the score text, which the rank update parses.
  SetInfo();
  PlayHoneyBox();
  RefreshSaveNotice();
  // The score sent is read back from the label; a missing label or text that is not a number sends
  // 0.
  if (Seam<MatchLinks>().InternetReachable())
    Seam<MatchLinks>().SendRankUpdate(parseInt(text_Score ? text_Score->text() : std::string(), 0));
}

void Result_Panel::Hide() { gameObject()->SetActive(false); }

void Result_Panel::RefreshSaveNotice() {
  LocalDataManager* store = local();
  const bool pending = store && store->storage().writesPending();
  // Update comes through here again and again, so the label is touched only when its state has to
  // change.
  if (Text_NotSaved && Text_NotSaved->gameObject()->activeSelf() != pending)
    Text_NotSaved->gameObject()->SetActive(pending);
}

bool Result_Panel::ResultNotSaved() const { return Text_NotSaved && Text_NotSaved->gameObject()->activeSelf(); }

void Result_Panel::Update() { RefreshSaveNotice(); }

// Takes over only the world height of the anchor; the object keeps its x and z. Without an object
// or an anchor nothing moves.
void Result_Panel::PlaceHeight(eng::GameObject* obj, const eng::Ref<eng::GameObject>& anchor) {
  if (!obj || !anchor) return;
  eng::Vector3 p = obj->transform().position();
  p.y = anchor->transform().position().y;
  obj->transform().setPosition(p);
}

void Result_Panel::SetInfo() {
  GameScoreManager* s = score();
  LocalDataManager* store = local();
  if (!s) return;
  // The star points of the match become its honey, and the honey becomes its score.
  s->currentHoney = s->currentStarPoint.value();
  s->currentScore = s->currentHoney.value();
  const int honey = s->currentHoney;
  if (store) store->SetBestScore(s->currentScore);
  if (text_Score) text_Score->setText(std::to_string(s->currentScore.value()));
  // Read after SetBestScore, so that this match is already taken into account.
  const int best = store ? store->GetBestScore() : 0;
  if (text_Best) {
    if (auto* binder = text_Best->gameObject()->GetComponent<LocalizationItem>()) binder->SetText(best);
    else text_Best->setText(std::to_string(best));
  }
  if (text_Honey) text_Honey->setText(std::to_string(honey));
  const int stored = store ? store->GetHoney() : 0;
  // The box display starts from the honey stored before this match; each flight that lands then
  // adds one.
  SetHoneyBoxCount(stored);
  const int n = HoneyPerBox();
  // Without a valid box size no box opens and the stored honey is left as it is; the check also
  // keeps the division below from dividing by zero.
  if (n <= 0) {
    openItemCount = 0;
    return;
  }
  // With 7 stored, 15 earned and 10 per box, 22 / 10 opens 2 boxes and 22 % 10 leaves 2 in the
  // store.
  openItemCount = (stored + honey) / n;
  if (store) store->SetHoney((stored + honey) % n);
}

void Result_Panel::SetHoneyBoxCount(int count) {
  if (boxHoneyCount) boxHoneyCount->setText(std::to_string(count));
  // Reads the size directly, without the report that HoneyPerBox makes. If it is not positive the
  // text still changes and the bar keeps its value.
  const int n = boxEntry(0, 0);
  if (HoneyBoxProgressBar && n > 0) HoneyBoxProgressBar->setValue(static_cast<float>(count) / static_cast<float>(n));
}

// ---- the counting -------------------------------------------------------------------------------------------

void Result_Panel::PlayHoneyBox() {
  honeyFlights = 0;
  lastBoxGold = 0;
  eng::StartRoutine(this, PlayHoneyBox_Coroutine(), kRoutineName);
}

eng::Routine Result_Panel::PlayHoneyBox_Coroutine() {
  GameScoreManager* s = score();
  // Taken once, so the number of flights and the gap between them stay fixed for the whole run.
  const int honey = s ? s->currentHoney.value() : 0;
  if (honey >= 1) {
    co_await eng::WaitSeconds{0.5};
    for (int i = 0; i < honey; ++i) {
      // The match's honey counts down as each icon leaves, while AddHoneyBoxCount counts the box
      // up as each one lands.
      if (text_Honey) text_Honey->setText(std::to_string(parseInt(text_Honey->text(), 0) - 1));
      FlyHoney();
      // Up to 10 icons leave 0.1 s apart. From 11 on the gap is 2 / honey, so the launches take
      // about 2 s however many there are: 40 icons leave 0.05 s apart.
      co_await eng::WaitSeconds{FlightGap(honey)};
    }
    co_await eng::WaitSeconds{0.8};
    if (openItemCount >= 1) GetHoneyBoxReward(openItemCount);
  }
  CheckMiddleMenuCount();
  // Looked up again, because the score manager found at the start may have gone during the waits.
  if (GameScoreManager* after = score()) after->currentHoney = 0;
  show(Button_Main_Center.get(), true);
}

void Result_Panel::FlyHoney() {
  ++honeyFlights;
  eng::GameObject* parent = EffectPos ? EffectPos.get() : gameObject();
  // The copy stays inactive while it flies.
  eng::GameObject* copy =
      eng::GameObject::Create(HoneyIcon ? HoneyIcon->name() + "(Clone)" : "HoneyIcon(Clone)", parent);
  copy->SetActive(false);
  copy->transform().setLocalScale({1, 1, 1});
  const eng::Vector3 start = HoneyStartPos ? HoneyStartPos->transform().position() : eng::Vector3{};
  const eng::Vector3 end = HoneyEndPos ? HoneyEndPos->transform().position() : eng::Vector3{};
  copy->transform().setPosition(start);
  // Halfway in x and y but already at the depth of the end: from (0, 0, 0) to (4, 2, 6) the middle
  // point is (2, 1, 6).
  const eng::Vector3 mid{(start.x + end.x) / 2, (start.y + end.y) / 2, end.z};
  // The copy or the panel may be gone when the flight ends, so the callback holds references and
  // checks both.
  eng::Ref<eng::GameObject> ref(copy);
  eng::Ref<Result_Panel> self(this);
  eng::Tweener t = eng::Tweens::DOPath(copy->transform(), {mid, end}, kFlightSeconds, eng::PathType::CatmullRom);
  t.SetTarget(copy).OnComplete([ref, self] {
    if (ref) eng::GameObject::Destroy(ref.get());
    if (self) self->AddHoneyBoxCount();
  });
  // Kept so that OnDestroy can stop a flight that is still under way.
  tweens_.push_back(t);
}

void Result_Panel::AddHoneyBoxCount() {
  if (HoneyJarAnim) HoneyJarAnim->Play("Play", -1, 0);
  const int n = boxEntry(0, 0);
  int count = parseInt(boxHoneyCount ? boxHoneyCount->text() : std::string(), 0) + 1;
  // A full box starts again at 0, which brings the display to the leftover that SetInfo stored:
  // from 7, with 10 per box, 15 landings pass 10 twice and end at 2.
  if (count == n) count = 0;
  if (boxHoneyCount) boxHoneyCount->setText(std::to_string(count));
  if (HoneyBoxProgressBar && n > 0) HoneyBoxProgressBar->setValue(static_cast<float>(count) / static_cast<float>(n));
}

void Result_Panel::GetHoneyBoxReward(int count) {
  GameBalanceManager* b = balance();
  const double ratio = b ? b->outRewardGoldRatio : 1.0;
  double sum = 0;
  for (int i = 0; i < count; ++i) {
    const int levels = CountedUpgradeLevels();
    // One call per box, drawing from the shared random source, so that the boxes of one match
    // differ in gold.
    sum += BoxGold(1, levels, ratio, boxEntry(1, 0), boxEntry(2, 0), eng::Random::Shared());
  }
  lastBoxGold = sum;
  // The coins are stored before the reward is shown, so the payment does not wait for the display.
  if (LocalDataManager* store = local()) store->SetCoin(sum + store->GetCoin());
  Seam<MatchLinks>().ShowRewardGold(kHoneyRewardKind, sum);
}

void Result_Panel::CheckMiddleMenuCount() {
  show(ButtonVideoGold.get(), false);
  show(ButtonFreeGold.get(), false);
  // Ends as 0 or 1, never 2: when both offers are available, free gold takes the place of the
  // video button.
  int count = 0;
  eng::GameObject* chosen = nullptr;
  if (Seam<MatchLinks>().RewardedVideoAllowedAndLoaded()) {
    show(ButtonVideoGold.get(), true);
    chosen = ButtonVideoGold.get();
    count = 1;
  }
  LocalDataManager* store = local();
  const int64_t now = GameScenes::Storage().utcNowTicks();
  // The offer is open from the very tick of the stored time onwards.
  if (store && now >= store->GetFreeCoinTime()) {
    show(ButtonFreeGold.get(), true);
    if (!chosen) count += 1;
    else show(chosen, false);
    chosen = ButtonFreeGold.get();
  }
  if (count == 0) {
    PlaceHeight(HoneyMenu.get(), Pos_1_1);
    return;
  }
  if (chosen && Pos_2_1) {
    eng::Vector3 p = chosen->transform().position();
    // The button's own x is remembered as the target before the button is moved aside by kSlideIn.
    // It takes its new height at once and then slides back in x only.
    const float x = p.x;
    p.x = x + kSlideIn;
    p.y = Pos_2_1->transform().position().y;
    chosen->transform().setPosition(p);
    tweens_.push_back(
        eng::Tweens::DOMove(chosen->transform(), {x, p.y, p.z}, kLayoutSeconds).SetEase(eng::Ease::Linear));
  }
  if (HoneyMenu && Pos_2_2) {
    eng::Vector3 p = HoneyMenu->transform().position();
    p.y = Pos_2_2->transform().position().y;
    tweens_.push_back(eng::Tweens::DOMove(HoneyMenu->transform(), p, kLayoutSeconds).SetEase(eng::Ease::Linear));
  }
}

bool Result_Panel::CountingDone() const { return Button_Main_Center && Button_Main_Center->activeSelf(); }

// Flights and layout moves must not go on after the panel has gone; their targets can outlive it.
void Result_Panel::OnDestroy() {
  for (auto& t : tweens_) t.Kill();
  tweens_.clear();
}

// ---- leaving and the other buttons ----------------------------------------------------------------------------

namespace {
void resetGame() {
  GamePlay* root = GamePlay::Instance();
  if (root && root->gameStartManager) root->gameStartManager->ResetGame();
}
void busyOverlayFlagOn() {
  if (GameStart* root = app(); root && root->networkManager) root->networkManager->IsViewLoading = true;
}
}  // namespace

void Result_Panel::Click_Main() {
  MatchLinks& links = Seam<MatchLinks>();
  links.HideBanner();
  playClick();
  resetGame();
  // A failure while counting the interstitial is reported and goes no further, so the steps below
  // still run and the player can leave.
  try {
    links.CountInterstitial();
  } catch (const std::exception& e) {
    links.Report(Title::AdNetworkManager, e.what());
  }
  busyOverlayFlagOn();
  links.CommitResultCategories();
}

// Leaves like Click_Main, but without hiding the banner, counting an interstitial or committing
// the result categories.
void Result_Panel::Click_Main_NoAds() {
  playClick();
  resetGame();
  busyOverlayFlagOn();
}

void Result_Panel::Click_Main_ResetGameSaveData() {
  // The saved game data is reset before Click_Main resets the match and leaves.
  if (GameStart* root = app(); root && root->gameLocalDataManager) root->gameLocalDataManager->ResetGameDatas();
  Click_Main();
}

// Does nothing without a connection. The label is read from the store again once the claim call
// has returned.
void Result_Panel::Click_FreeGold() {
  MatchLinks& links = Seam<MatchLinks>();
  if (!links.InternetReachable()) return;
  links.ClaimFreeGold();
  if (Text_Gold && local()) Text_Gold->setText(eng::text::FormatRoundTrip(local()->GetCoin()));
}

void Result_Panel::Click_VideoGold() {
  MatchLinks& links = Seam<MatchLinks>();
  if (links.InternetReachable()) links.StartVideoGold();
}

void Result_Panel::Click_ButtonDiamondAds() {
  playClick();
  MatchLinks& links = Seam<MatchLinks>();
  // Asks only whether a video is loaded, whereas CheckMiddleMenuCount also asks whether one is
  // allowed. The event is logged only when a video is about to be shown.
  if (!links.RewardedVideoLoaded()) return;
  links.LogEvent("ShowRewardedVideo");
  links.ShowRewardedVideo();
}

void Result_Panel::Click_ButtonDiamondBonus() {
  playClick();
  Seam<MatchLinks>().LogEvent("DiamondBonus_10");
  // The bonus goes to the same coin balance that the box gold is paid into.
  if (LocalDataManager* store = local()) store->SetCoin(store->GetCoin() + 10);
}

void Result_Panel::Click_AddFriend() {
  Seam<MatchLinks>().LogScreenEvent("Button", "Click_AddFriend_ResultPanel");
  Seam<MatchLinks>().ShowFriendHistoryPopup();
}

void Result_Panel::Click_Rate() {
  Seam<MatchLinks>().LogScreenEvent("Button", "Rate");
  Seam<MatchLinks>().OpenStorePage();
}

void Result_Panel::Click_EditNickName() {
  playClick();
  Seam<MatchLinks>().ShowNicknamePanel();
}

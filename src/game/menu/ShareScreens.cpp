/*
 * Drives the share dialogs and the screens that show a captured screenshot. Share_PanelPopUp
 * starts a share and then polls the sharing service from Update until it ends, while both it and
 * SharePhoto put the kept screenshot on an image through ShowKeptScreenshot, two frames after
 * being asked. ScreenShot fills in its labels and then triggers the capture. Scores and names come
 * from optional callbacks first and from the game's root objects otherwise.
 */
#include "game/menu/ShareScreens.h"

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/timing/Timer.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationItem.h"
#include "game/app/StaticSet.h"
#include "game/app/ViewHelpers.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"

namespace {

StaticSet* staticSet() {
  GameStart* root = GameStart::Instance();
  return root ? root->staticSet.get() : nullptr;
}

int matchScore() {
  GamePlay* battle = GamePlay::Instance();
  return battle && battle->gameScoreManager ? battle->gameScoreManager->currentScore.value() : 0;
}

}  // namespace

void ShowKeptScreenshot(plat::SharingService& sharing, eng::GameObject& owner, eng::Image* image,
                        std::shared_ptr<PictureTexture>& texture) {
  owner.SetActive(true);
  // The kept path is asked for after this call, so it refers to the screenshot just retained.
  sharing.RetainLastScreenshot();
  int w = AppScreen::Width();
  auto t = std::make_shared<PictureTexture>();
  // The screen width serves for both sides, as a square. LoadImage replaces it with the real size
  // when the file is a known image; otherwise the texture stays this size without bytes.
  t->width = w;
  t->height = w;
  std::string path = sharing.KeptScreenshotPath();
  try {
    if (!path.empty())
      if (auto data = eng::readWholeFile(path)) t->LoadImage(std::vector<std::uint8_t>(data->begin(), data->end()));
  } catch (const std::exception& e) {
    eng::LogInfo("share", std::string("screenshot not read: ") + e.what());
  }
  // Replaced even when nothing could be read, so an older screenshot never stays behind.
  texture = t;
  if (image)
    image->setSprite(eng::Sprite{"screenshot:" + path + "#0,0," + std::to_string(w) + "," + std::to_string(w)});
}

// ---- Share_PanelPopUp ------------------------------------------------------------------------

void Share_PanelPopUp::Click_Share() {
  gameObject()->SetActive(true);
  StaticSet* s = staticSet();
  shareUrl = s ? s->OpenURLStoreForShare.value() : std::string();
  shareText = s ? s->AppName.value() : std::string();
  sharing_.Share(plat::ShareTarget::Any, shareText, shareUrl);
  // True means a share was started and its end is still to be noticed; Update clears it.
  // Completion is reset here so an earlier result does not carry over.
  ShareIsFinish = true;
  ShareIsCompleted = false;
}

void Share_PanelPopUp::ShareImage_Facebook() {
  if (GameStart* root = GameStart::Instance(); root && root->analyticsEventsManager)
    root->analyticsEventsManager->LogEvent("ShareImage_Facebook");
  StaticSet* s = staticSet();
  shareUrl = s ? s->OpenURLStore.value() : std::string();
  shareText = s ? s->AppName.value() : std::string();
  sharing_.Share(plat::ShareTarget::Facebook, shareText, shareUrl);
  ShareIsFinish = true;
  ShareIsCompleted = false;
}

// Arms the polling in Update without starting a share itself.
void Share_PanelPopUp::ShareStart() {
  ShareIsFinish = true;
  ShareIsCompleted = false;
}

void Share_PanelPopUp::Show() {
  int score = CurrentScore ? CurrentScore() : matchScore();
  int best = 0;
  if (BestScore) best = BestScore();
  else if (GameStart* root = GameStart::Instance(); root && root->localDataManager)
    best = root->localDataManager->GetBestScore();
  // Only a strictly higher score opens the panel: 41 against 40 does, 40 against 40 does not. The
  // stored best must not yet include this match.
  if (score > best) ShowForce();
}

// Skips the score check. The panel becomes active only when the delayed call runs, since
// ShowKeptScreenshot does the activating.
void Share_PanelPopUp::ShowForce() {
  display_ = eng::Timer::OnceFrames(
      2, [this] { ShowKeptScreenshot(sharing_, *gameObject(), image.get(), screenshot); }, this);
}

void Share_PanelPopUp::Hide() { gameObject()->SetActive(false); }

void Share_PanelPopUp::Update() {
  if (!ShareIsFinish || !sharing_.IsShareFinished()) return;
  // Cleared first so one finished share is handled once, not on every later frame.
  ShareIsFinish = false;
  // Stands for a share that ended without completing; a completed one overwrites it below. The
  // panel hides in both cases.
  ShareActivityType = plat::ShareActivityType::Other;
  if (sharing_.IsShareCompleted()) {
    eng::LogInfo("share", "Share Is Completed.");
    ShareIsCompleted = true;
    ShareActivityType = sharing_.ActivityType();
  }
  Hide();
}

// ---- SharePhoto ------------------------------------------------------------------------------

void SharePhoto::SetImg() {
  display_ = eng::Timer::OnceFrames(
      2, [this] { ShowKeptScreenshot(sharing_, *gameObject(), img.get(), screenshot); }, this);
}

// ---- ScreenShot ------------------------------------------------------------------------------

void ScreenShot::CaptureScreenshot() {
  gameObject()->SetActive(true);
  std::string nick;
  if (NickName) nick = NickName();
  else if (GameStart* root = GameStart::Instance(); root && root->instantDeviceID)
    nick = root->instantDeviceID->GetNickName();
  // The labels are filled before the capture is requested, so the picture can include the current
  // name and score.
  if (CreateBy) CreateBy->setText("Created by " + nick);
  if (Label_Top_2) Label_Top_2->SetText(CurrentScore ? CurrentScore() : matchScore());
  RefreshText();
  sharing_.CaptureScreenshot();
}

void ScreenShot::RefreshText() { ++refreshes_; }

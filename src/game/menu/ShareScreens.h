#pragma once
// Sharing from the main menu. `Share_PanelPopUp` (`Main.share_PanelPopUp`) shares the game's name
// and a store link through the sharing plug-in, to one social network or to the phone's share
// sheet, and hides itself once the plug-in reports the share ended; after a new best score it can
// show the last kept screenshot as a square. `ScreenShot` (`Main.screenShot`) dresses the share
// card with the nickname and the match score and asks the capture camera for a screenshot.
// `SharePhoto` shows the kept screenshot the way the panel does.
//
// The screenshot display runs two frames after it is asked for: it shows the object, keeps the
// capture camera's last screenshot, loads its bytes into a W x W texture (W the screen width) and
// shows the lower-left W x W square of it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Widgets.h"
#include "game/menu/PicturePickerManager.h"
#include "platform/sharing/Sharing.h"

class LocalizationItem;

// The screenshot display on an image; `texture` receives the loaded picture.
void ShowKeptScreenshot(plat::SharingService& sharing, eng::GameObject& owner, eng::Image* image,
                        std::shared_ptr<PictureTexture>& texture);

class Share_PanelPopUp : public eng::Component {
 public:
  explicit Share_PanelPopUp(plat::SharingService& sharing) : sharing_(sharing) {}

  eng::Ref<eng::Image> image;
  std::string shareUrl = "https://example.invalid/share";
  std::string shareText = "share test";
  bool ShareIsFinish = false;
  bool ShareIsCompleted = false;
  plat::ShareActivityType ShareActivityType = plat::ShareActivityType::Other;
  // The screenshot shown on `image`.
  std::shared_ptr<PictureTexture> screenshot;

  // The match score (GameScoreManager.currentScore) and the stored best score; read from the
  // battle root and the local store when unset.
  std::function<int()> CurrentScore;
  std::function<int()> BestScore;

  void Click_Share();
  void ShareImage_Facebook();
  void ShareStart();
  // With a match score above the best score: ShowForce.
  void Show();
  void ShowForce();
  void Hide();
  void Update() override;

 private:
  plat::SharingService& sharing_;
  eng::Subscription display_;
};

class SharePhoto : public eng::Component {
 public:
  explicit SharePhoto(plat::SharingService& sharing) : sharing_(sharing) {}
  eng::Ref<eng::Image> img;
  std::shared_ptr<PictureTexture> screenshot;
  void SetImg();

 private:
  plat::SharingService& sharing_;
  eng::Subscription display_;
};

class ScreenShot : public eng::Component {
 public:
  explicit ScreenShot(plat::SharingService& sharing) : sharing_(sharing) {}

  eng::Ref<LocalizationItem> Label_Top_1;
  eng::Ref<LocalizationItem> Label_Top_2;
  eng::Ref<LocalizationItem> Label_Bottom_1;
  eng::Ref<eng::TextMesh> AppName;
  eng::Ref<eng::TextMesh> CreateBy;
  std::vector<eng::Ref<eng::TextMesh>> Texts;

  // The nickname and the match score; the root's device identity and the battle root when unset.
  std::function<std::string()> NickName;
  std::function<int()> CurrentScore;

  void CaptureScreenshot();
  // Rebuilds the card's text meshes (the mesh layout is the renderer's; here it is counted).
  void RefreshText();
  int Refreshes() const { return refreshes_; }

 private:
  plat::SharingService& sharing_;
  int refreshes_ = 0;
};

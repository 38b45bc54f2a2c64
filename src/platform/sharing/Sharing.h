#pragma once
// The social-sharing plug-in as the game uses it: share a text and a link to one social network
// or to any application the phone offers, ask whether the last share has finished, whether it was
// completed and where it went; and its capture camera: take a screenshot, keep the last one and
// tell the kept file's path.
//
// The stand-in writes every share (target, text, link and the kept screenshot's path) to the event
// log and finishes it at once: completed, to Facebook or Twitter when that was the target, to
// Other for the share sheet. A test can make the next share a cancelled one. The capture camera
// has no picture to take; it writes a small placeholder image file (binary PPM) so that the rest
// of the flow has a real file to read.
#include <filesystem>
#include <string>

namespace plat {

class EventLog;

enum class ShareTarget { Facebook = 0, Twitter = 1, Any = 2 };
enum class ShareActivityType { Facebook = 0, Twitter = 1, Other = 2 };
const char* toString(ShareTarget t);

class SharingService {
 public:
  virtual ~SharingService() = default;
  virtual void Share(ShareTarget target, const std::string& text, const std::string& link) = 0;
  virtual bool IsShareFinished() const = 0;
  virtual bool IsShareCompleted() const = 0;
  virtual ShareActivityType ActivityType() const = 0;

  // Capture camera.
  virtual void CaptureScreenshot() = 0;
  virtual void RetainLastScreenshot() = 0;
  // Empty while nothing has been captured.
  virtual std::string KeptScreenshotPath() const = 0;
};

class LocalSharing : public SharingService {
 public:
  // Screenshots go to `folder`/screenshot.ppm.
  LocalSharing(EventLog& log, std::filesystem::path folder) : log_(log), folder_(std::move(folder)) {}

  void Share(ShareTarget target, const std::string& text, const std::string& link) override;
  bool IsShareFinished() const override { return finished_; }
  bool IsShareCompleted() const override { return completed_; }
  ShareActivityType ActivityType() const override { return activity_; }

  void CaptureScreenshot() override;
  void RetainLastScreenshot() override { retained_ = captured_; }
  std::string KeptScreenshotPath() const override { return retained_; }
  // The last captured file (kept or not) and how many captures failed.
  const std::string& CapturedPath() const { return captured_; }
  int FailedCaptures() const { return failedCaptures_; }

  void CancelNextShare() { cancelNext_ = true; }
  int ShareCount() const { return shares_; }

 private:
  EventLog& log_;
  std::filesystem::path folder_;
  bool finished_ = false;
  bool completed_ = false;
  ShareActivityType activity_ = ShareActivityType::Other;
  bool cancelNext_ = false;
  int shares_ = 0;
  std::string captured_;
  std::string retained_;
  int failedCaptures_ = 0;
};

}  // namespace plat

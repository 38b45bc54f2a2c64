#pragma once
// The image picker as the game uses it: browse the gallery for an image (with a crop flag and a
// crop aspect), events for a selected image (path and orientation), a loaded image, a selected
// video, an error and a cancellation, and the runtime storage permission.
//
// The stand-in picks a file given in advance: the setting "picker.file" (or the game's
// --picker-file option, which sets it). Browsing raises "image selected" with that path, or an
// error when no file is set or it is not a readable regular file. The permission query is
// answered by the stand-in (granted unless a test says otherwise).
#include <functional>
#include <string>

#include "engine/ui/Event.h"

namespace eng {
class Settings;
}

namespace plat {

enum class Permission { ExternalStorageWrite };

class ImagePicker {
 public:
  virtual ~ImagePicker() = default;
  virtual void BrowseImage(bool cropping, float cropAspect) = 0;
  virtual bool HasPermission(Permission p) const = 0;
  // Asks for the permission; one of the two callbacks runs once the answer is known.
  virtual void RequestPermission(Permission p, std::function<void()> granted, std::function<void()> denied) = 0;

  eng::Event<const std::string&, int> ImageSelected;  // path, orientation
  eng::Event<const std::string&> ImageLoaded;         // path
  eng::Event<const std::string&> VideoSelected;       // path
  eng::Event<const std::string&> Error;               // message
  eng::Event<> Cancelled;
};

class FileImagePicker : public ImagePicker {
 public:
  explicit FileImagePicker(std::string file) : file_(std::move(file)) {}
  // "picker.file".
  static std::string FileFromSettings(const eng::Settings& settings);

  void BrowseImage(bool cropping, float cropAspect) override;
  bool HasPermission(Permission) const override { return granted_; }
  void RequestPermission(Permission p, std::function<void()> granted, std::function<void()> denied) override;

  void SetFile(std::string file) { file_ = std::move(file); }
  const std::string& File() const { return file_; }
  // What the permission query answers (tests).
  void SetPermissionGranted(bool on) { granted_ = on; }
  // The next browse is cancelled by the "user" (tests).
  void CancelNextBrowse() { cancelNext_ = true; }
  int BrowseCount() const { return browses_; }
  float LastCropAspect() const { return lastAspect_; }
  bool LastCropping() const { return lastCropping_; }

 private:
  std::string file_;
  bool granted_ = true;
  bool cancelNext_ = false;
  int browses_ = 0;
  float lastAspect_ = 0;
  bool lastCropping_ = false;
};

}  // namespace plat

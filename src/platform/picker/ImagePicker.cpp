/*
 * Answers browse and permission requests inside the call itself, so listeners must be attached
 * beforehand. A browse raises exactly one of Cancelled, Error or ImageSelected.
 */
#include "platform/picker/ImagePicker.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Settings.h"

namespace plat {

std::string FileImagePicker::FileFromSettings(const eng::Settings& settings) { return settings.get("picker.file"); }

void FileImagePicker::BrowseImage(bool cropping, float cropAspect) {
  ++browses_;
  lastCropping_ = cropping;
  lastAspect_ = cropAspect;
  if (cancelNext_) {
    // Cleared before the event, so a listener that browses again is not cancelled too.
    cancelNext_ = false;
    Cancelled.Invoke();
    return;
  }
  if (file_.empty()) {
    Error.Invoke("no picture file is set (picker.file)");
    return;
  }
  std::error_code ec;
  // With the error code argument, a failed lookup gives false instead of throwing.
  if (!std::filesystem::is_regular_file(file_, ec)) {
    Error.Invoke("the picture file is not a readable file: " + file_);
    return;
  }
  if (!std::ifstream(file_, std::ios::binary)) {
    Error.Invoke("the picture file cannot be read: " + file_);
    return;
  }
  ImageSelected.Invoke(file_, 0);
}

void FileImagePicker::RequestPermission(Permission, std::function<void()> granted, std::function<void()> denied) {
  if (granted_) {
    if (granted) granted();
  } else if (denied) {
    denied();
  }
}

}  // namespace plat

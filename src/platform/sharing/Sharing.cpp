/*
 * Records each share in the event log and settles it within the same call, so the query methods
 * answer for the latest share only. A capture writes a file and remembers its path, but a share
 * carries that path only after RetainLastScreenshot has copied it, so the order is capture,
 * retain, share.
 */
#include "platform/sharing/Sharing.h"

#include "engine/save/AtomicFile.h"
#include "platform/analytics/EventLog.h"

namespace plat {

const char* toString(ShareTarget t) {
  switch (t) {
    case ShareTarget::Facebook: return "Facebook";
    case ShareTarget::Twitter: return "Twitter";
    case ShareTarget::Any: return "Any";
  }
  return "?";
}

void LocalSharing::Share(ShareTarget target, const std::string& text, const std::string& link) {
  ++shares_;
  // The cancel request is taken and cleared here, so it affects one share. A cancelled share still
  // counts and still ends as finished, with activity Other whatever its target.
  bool cancelled = cancelNext_;
  cancelNext_ = false;
  nlohmann::ordered_json f;
  f["target"] = toString(target);
  f["text"] = text;
  f["link"] = link;
  f["image"] = retained_;
  f["completed"] = !cancelled;
  log_.Append("share", f);
  finished_ = true;
  completed_ = !cancelled;
  if (cancelled) activity_ = ShareActivityType::Other;
  else if (target == ShareTarget::Facebook) activity_ = ShareActivityType::Facebook;
  else if (target == ShareTarget::Twitter) activity_ = ShareActivityType::Twitter;
  else activity_ = ShareActivityType::Other;
}

void LocalSharing::CaptureScreenshot() {
  // An 8 x 8 grey picture.
  constexpr int kSide = 8;
  std::string image = "P6\n" + std::to_string(kSide) + " " + std::to_string(kSide) + "\n255\n";
  // Three bytes per pixel: 8 * 8 * 3 = 192 bytes of 0x80 after the text header.
  image.append(static_cast<size_t>(kSide * kSide * 3), static_cast<char>(0x80));
  std::filesystem::path file = folder_ / "screenshot.ppm";
  try {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    eng::writeFileAtomic(file, image);
    // Reached only once the write has returned, so a failed capture leaves the previous path in
    // place.
    captured_ = file.string();
    log_.Append("screenshot", {{"path", captured_}});
  } catch (const std::exception& e) {
    ++failedCaptures_;
    log_.Append("screenshot_failed", {{"error", e.what()}});
  }
}

}  // namespace plat

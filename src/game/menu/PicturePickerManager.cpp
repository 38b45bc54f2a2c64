/*
 * Reads a picture's size straight from PNG, JPEG or PPM header bytes, and runs the path from a
 * gallery pick to a shown profile picture. OnEnable attaches five picker listeners and reloads the
 * kept picture; OnDisable and the destructor detach them. A pick reaches OnImageSelect, which
 * copies the file under a name from Destination, records that path in the preferences, then hands
 * it to SystemIOFileLoad. That last step is shared with LoadMyPicture, so a new pick and a later
 * start show the same copy. Failures while copying leave the preference and the texture as they
 * were.
 */
#include "game/menu/PicturePickerManager.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/PlayerPrefs.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"

namespace {

int be16(const std::vector<std::uint8_t>& d, size_t i) { return (d[i] << 8) | d[i + 1]; }
// The first byte is widened to 64 bits before the shift, so a value with the top bit set stays
// positive and the range check in pngSize can reject it. Bytes 00 00 02 80 give 640.
long long be32(const std::vector<std::uint8_t>& d, size_t i) {
  return (static_cast<long long>(d[i]) << 24) | (d[i + 1] << 16) | (d[i + 2] << 8) | d[i + 3];
}

bool pngSize(const std::vector<std::uint8_t>& d, int& w, int& h) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes cover the 8-byte signature, the first chunk's length and type (4 each), then width at
  // 16 and height at 20, so no read below passes the end.
  if (d.size() < 24) return false;
  for (int i = 0; i < 8; ++i)
    if (d[i] != sig[i]) return false;
  if (d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return false;
  long long lw = be32(d, 16), lh = be32(d, 20);
  // Sides up to 65536 pass, which also makes the casts to int lossless.
  if (lw <= 0 || lh <= 0 || lw > 1 << 16 || lh > 1 << 16) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

bool jpegSize(const std::vector<std::uint8_t>& d, int& w, int& h) {
  if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  // Walks the segments that follow the two-byte start marker until a frame header gives the size.
  size_t i = 2;
  while (i + 4 <= d.size()) {
    if (d[i] != 0xFF) return false;
    std::uint8_t marker = d[i + 1];
    // Extra FF bytes may pad the space before a marker; stepping one byte keeps the last FF as the
    // marker's prefix.
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // end of image or start of scan before a frame
    // The length counts its own two bytes but not the marker. A segment at 2 with length 16
    // therefore puts the next one at 2 + 2 + 16 = 20, and a length below 2 is malformed.
    int len = be16(d, i + 2);
    if (len < 2) return false;
    // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
    // coding conditioning), whose bytes at these offsets are not a size.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Marker 2, length 2, precision 1, height 2 and width 2 make the nine bytes needed; height
      // comes before width.
      if (i + 9 > d.size()) return false;
      h = be16(d, i + 5);
      w = be16(d, i + 7);
      return w > 0 && h > 0;
    }
    i += 2 + static_cast<size_t>(len);
  }
  return false;
}

bool ppmSize(const std::vector<std::uint8_t>& d, int& w, int& h) {
  if (d.size() < 3 || d[0] != 'P' || d[1] != '6') return false;
  size_t i = 2;
  long long v[2] = {0, 0};
  // Reads width, then height: "P6 640 480 255" gives 640 and 480. Digits stop being taken once the
  // value exceeds 65536, so a long run of digits cannot overflow and is refused by the range check
  // below.
  for (long long& x : v) {
    while (i < d.size() && std::isspace(d[i])) ++i;
    if (i >= d.size() || !std::isdigit(d[i])) return false;
    while (i < d.size() && std::isdigit(d[i]) && x <= 1 << 16) x = x * 10 + (d[i++] - '0');
  }
  if (v[0] <= 0 || v[1] <= 0 || v[0] > 1 << 16 || v[1] > 1 << 16) return false;
  w = static_cast<int>(v[0]);
  h = static_cast<int>(v[1]);
  return true;
}

// "" or "." followed by 1 to 10 letters or digits.
bool plainExtension(const std::string& ext) {
  if (ext.empty()) return true;
  // The dot counts towards the size, hence 2 to 11 for 1 to 10 characters.
  if (ext.size() < 2 || ext.size() > 11 || ext[0] != '.') return false;
  for (size_t i = 1; i < ext.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(ext[i]))) return false;
  return true;
}

}  // namespace

bool PictureTexture::ImageSize(const std::vector<std::uint8_t>& data, int& w, int& h) {
  return pngSize(data, w, h) || jpegSize(data, w, h) || ppmSize(data, w, h);
}

bool PictureTexture::LoadImage(const std::vector<std::uint8_t>& data) {
  // Locals are needed because jpegSize can write a size before it refuses a zero side; width and
  // height must change only on success.
  int w = 0, h = 0;
  if (!ImageSize(data, w, h)) return false;
  width = w;
  height = h;
  bytes = data;
  return true;
}

PicturePickerManager::PicturePickerManager(plat::ImagePicker& picker, eng::PlayerPrefs& prefs,
                                           std::filesystem::path dataFolder, std::function<int()> uniqueId)
    : picker_(picker), prefs_(prefs), dataFolder_(std::move(dataFolder)), uniqueId_(std::move(uniqueId)) {}

// The listeners capture this, so they must be gone before the object is.
PicturePickerManager::~PicturePickerManager() { Unsubscribe(); }

void PicturePickerManager::Note(const std::string& line, bool append) {
  eng::LogInfo("picker", line);
  if (append) log += line + "\n";
}

void PicturePickerManager::Subscribe() {
  // Dropping earlier listeners first keeps a second OnEnable from handling each event twice. The
  // order of the additions below is the order Unsubscribe relies on.
  Unsubscribe();
  listeners_.push_back(picker_.ImageSelected.AddListener(
      [this](const std::string& path, int orientation) { OnImageSelect(path, orientation); }));
  listeners_.push_back(picker_.ImageLoaded.AddListener([this](const std::string& path) { OnImageLoad(path); }));
  listeners_.push_back(picker_.VideoSelected.AddListener([this](const std::string& path) { OnVideoSelect(path); }));
  listeners_.push_back(picker_.Error.AddListener([this](const std::string& msg) { OnError(msg); }));
  listeners_.push_back(picker_.Cancelled.AddListener([this] { OnCancel(); }));
}

void PicturePickerManager::Unsubscribe() {
  // Ids are matched to events by position, so adding or reordering a listener in Subscribe means
  // changing this count and the indexes below.
  if (listeners_.size() != 5) {
    listeners_.clear();
    return;
  }
  picker_.ImageSelected.RemoveListener(listeners_[0]);
  picker_.ImageLoaded.RemoveListener(listeners_[1]);
  picker_.VideoSelected.RemoveListener(listeners_[2]);
  picker_.Error.RemoveListener(listeners_[3]);
  picker_.Cancelled.RemoveListener(listeners_[4]);
  listeners_.clear();
}

void PicturePickerManager::OnEnable() {
  Subscribe();
  LoadMyPicture();
}

void PicturePickerManager::OnDisable() { Unsubscribe(); }

void PicturePickerManager::LoadMyPicture() {
  std::string path = prefs_.getString(kPrefKey, kNoData);
  std::error_code ec;
  // The error_code overload makes a failing lookup count as "not there" instead of throwing during
  // OnEnable.
  if (path != kNoData && std::filesystem::exists(path, ec)) SystemIOFileLoad(path);
}

void PicturePickerManager::ShowPopUp() {
  if (Main* m = Main::Instance(); m && m->uiPopUpManager)
    m->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_Sel_Picture);
}

void PicturePickerManager::SelectImageAndCrop() {
  if (picker_.HasPermission(plat::Permission::ExternalStorageWrite)) {
    if (Main* m = Main::Instance(); m && m->uiPopUpManager)
      if (UIPopUp* popup = m->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Main_Sel_Picture)) popup->Hide();
    picker_.BrowseImage(true, 1.0f);
  } else {
    // Only asks: neither answer does anything (the player presses OK again once it is granted).
    picker_.RequestPermission(
        plat::Permission::ExternalStorageWrite, [] {}, [] {});
  }
}

std::filesystem::path PicturePickerManager::Destination(const std::string& pickedPath) const {
  std::string ext = std::filesystem::path(pickedPath).extension().string();
  if (!plainExtension(ext)) return {};
  // With id 57, "holiday.PNG" becomes "57_img.PNG". A later pick with the same extension gets the
  // same path and replaces that copy; another extension gives a second file. Without an id source
  // the number is 0.
  std::string name = std::to_string(uniqueId_ ? uniqueId_() : 0) + "_img" + ext;
  return dataFolder_ / name;
}

void PicturePickerManager::OnImageSelect(const std::string& imgPath, int imgOrientation) {
  Note("Image Location : " + imgPath, true);
  Note("Image Orientation : " + std::to_string(imgOrientation), true);
  std::filesystem::path dest = Destination(imgPath);
  if (dest.empty()) {
    Note("Picture not kept: the file name's extension is not a plain one", true);
    return;
  }
  try {
    auto data = eng::readWholeFile(imgPath);
    if (!data) {
      Note("Picture not kept: the picked file is gone", true);
      return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    // The outcome of creating the folder is not looked at; a write that throws ends in the catch
    // below, before the preference is touched.
    eng::writeFileAtomic(dest, *data);
  } catch (const std::exception& e) {
    Note(std::string("Picture not kept: ") + e.what(), true);
    return;
  }
  // Stored only once the copy is written, so a failed pick leaves the old path in place.
  prefs_.setString(kPrefKey, dest.string());
  SystemIOFileLoad(dest.string());
}

void PicturePickerManager::OnImageLoad(const std::string& imgPath) { Note("Image Location : " + imgPath, false); }

void PicturePickerManager::OnVideoSelect(const std::string& vidPath) {
  Note("Video Location : " + vidPath, true);
  lastMovie_ = "file://" + vidPath;
}

void PicturePickerManager::OnError(const std::string& errorMsg) { Note("Error : " + errorMsg, true); }

void PicturePickerManager::OnCancel() { Note("Cancel by user", true); }

void PicturePickerManager::SystemIOFileLoad(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    if (auto data = eng::readWholeFile(path)) bytes.assign(data->begin(), data->end());
  } catch (const std::exception& e) {
    Note(std::string("Picture not read: ") + e.what(), false);
  }
  // An unreadable or empty file skips this block and the previous texture stays on the material. A
  // fresh texture is built instead of altering the old one, which others may still hold through
  // the shared pointer.
  if (!bytes.empty()) {
    auto t = std::make_shared<PictureTexture>();
    // Bytes of an unknown format are still kept, with the default 2 by 2 size.
    if (!t->LoadImage(bytes)) t->bytes = bytes;
    tex = t;
  }
  material.mainTexture = tex;
}

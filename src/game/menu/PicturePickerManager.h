#pragma once
// The player's profile picture (`Main.picturePickerManager`): the player picks a picture from the
// phone's gallery, a copy is kept in the data folder under "<unique id>_img<extension>", its path
// is kept in the plain player preference "MyPicturePath" ("NoData" while none was chosen), and
// the picture is shown on a material.
//
// The kept copy is joined to the data folder with a separator and its name is checked: the
// extension of the picked file must be a dot and 1 to 10 letters or digits (or none), so a picked
// name cannot lead the copy out of the folder. A pick that fails the check, or whose copy cannot
// be written, keeps the previous picture and is written to the log.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "platform/picker/ImagePicker.h"

namespace eng {
class PlayerPrefs;
}

// A picture's pixels as the game holds them: the file's bytes and the image's size (read from a
// PNG, JPEG or binary PPM header; a texture keeps its size when the bytes are none of these).
struct PictureTexture {
  int width = 2;
  int height = 2;
  std::vector<std::uint8_t> bytes;
  // Takes the image's bytes and size; false (size unchanged) when they are not a known image.
  bool LoadImage(const std::vector<std::uint8_t>& data);
  // The size of a PNG, JPEG or binary PPM image; false when the bytes are none of these.
  static bool ImageSize(const std::vector<std::uint8_t>& data, int& w, int& h);
};

struct PictureMaterial {
  std::string name;
  std::shared_ptr<const PictureTexture> mainTexture;
};

class PicturePickerManager : public eng::Component {
 public:
  static constexpr const char* kPrefKey = "MyPicturePath";
  static constexpr const char* kNoData = "NoData";

  // `dataFolder`: the application's persistent data path; `uniqueId`: the server's id of the
  // player (InstantDeviceID.GetUniqueID).
  PicturePickerManager(plat::ImagePicker& picker, eng::PlayerPrefs& prefs, std::filesystem::path dataFolder,
                       std::function<int()> uniqueId);
  ~PicturePickerManager() override;

  std::string log;
  PictureMaterial material;
  std::shared_ptr<PictureTexture> tex;

  void OnEnable() override;
  void OnDisable() override;

  void LoadMyPicture();
  // Opens the profile-picture popup (type 82).
  void ShowPopUp();
  // The popup's OK: with the storage permission, hides the popup and opens the gallery with a 1:1
  // crop; without it, asks for it (the player presses OK again after granting).
  void SelectImageAndCrop();

  void OnImageSelect(const std::string& imgPath, int imgOrientation);
  void OnImageLoad(const std::string& imgPath);
  void OnVideoSelect(const std::string& vidPath);
  void OnError(const std::string& errorMsg);
  void OnCancel();
  void SystemIOFileLoad(const std::string& path);

  // The kept copy's path for a picked file, or empty when the picked name fails the check.
  std::filesystem::path Destination(const std::string& pickedPath) const;
  // The last movie asked for ("file://" + path), shown full screen on a phone.
  const std::string& LastMovie() const { return lastMovie_; }

 private:
  void Subscribe();
  void Unsubscribe();
  void Note(const std::string& line, bool append);

  plat::ImagePicker& picker_;
  eng::PlayerPrefs& prefs_;
  std::filesystem::path dataFolder_;
  std::function<int()> uniqueId_;
  std::vector<int> listeners_;
  std::string lastMovie_;
};

/*
 * Drives the file-backed picker through its three events and its permission switch. The listeners
 * copy what they hear into one record, which is read straight after BrowseImage returns, so the
 * events have to fire inside that call. Between scenarios the record is cleared while the
 * listeners stay attached.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Settings.h"
#include "platform/picker/ImagePicker.h"
#include "support/TempDir.h"

namespace {

struct Heard {
  std::string selected, error;
  int cancels = 0;
};

// The lambdas keep a reference to h, so the record has to outlive the browsing; assigning h = {}
// later resets it in place.
void listen(plat::ImagePicker& p, Heard& h) {
  p.ImageSelected.AddListener([&h](const std::string& path, int) { h.selected = path; });
  p.Error.AddListener([&h](const std::string& msg) { h.error = msg; });
  p.Cancelled.AddListener([&h] { ++h.cancels; });
}

TEST(ImagePicker, BrowsingPicksTheConfiguredFileOrReportsWhyNot) {
  TempDir dir;
  std::string file = (dir.path() / "me.png").string();
  std::ofstream(file) << "png";
  eng::Settings settings;
  settings.set("picker.file", file);

  plat::FileImagePicker picker(plat::FileImagePicker::FileFromSettings(settings));
  Heard h;
  listen(picker, h);
  picker.BrowseImage(true, 1.0f);
  EXPECT_EQ(h.selected, file);
  EXPECT_TRUE(picker.LastCropping());
  EXPECT_FLOAT_EQ(picker.LastCropAspect(), 1.0f);

  // An empty path, a file that was never created and a directory must all end in Error.
  for (const std::string& bad : {std::string(), (dir.path() / "gone.png").string(), dir.str()}) {
    h = {};
    picker.SetFile(bad);
    picker.BrowseImage(true, 1.0f);
    EXPECT_TRUE(h.selected.empty()) << bad;
    EXPECT_FALSE(h.error.empty()) << bad;
  }

  h = {};
  picker.SetFile(file);
  // The file is valid again here, so an empty selection can come from the cancel alone.
  picker.CancelNextBrowse();
  picker.BrowseImage(true, 1.0f);
  EXPECT_EQ(h.cancels, 1);
  EXPECT_TRUE(h.selected.empty());
}

TEST(ImagePicker, ThePermissionIsAnsweredByTheStandIn) {
  plat::FileImagePicker picker("");
  EXPECT_TRUE(picker.HasPermission(plat::Permission::ExternalStorageWrite));
  int granted = 0, denied = 0;
  picker.RequestPermission(
      plat::Permission::ExternalStorageWrite, [&] { ++granted; }, [&] { ++denied; });
  picker.SetPermissionGranted(false);
  EXPECT_FALSE(picker.HasPermission(plat::Permission::ExternalStorageWrite));
  picker.RequestPermission(
      plat::Permission::ExternalStorageWrite, [&] { ++granted; }, [&] { ++denied; });
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(denied, 1);
}

}  // namespace

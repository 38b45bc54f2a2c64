/*
 * Runs the app's wrappers for analytics, reachability, picture picking, sharing and the debug
 * console against local implementations, and checks what they pass on and what state they keep. A
 * picture selection has taken effect when the call returns, whereas the reachability and
 * share-panel tests advance an eng::Engine frame by frame before looking for a change. The picture
 * and share tests use fixtures whose members are built in declaration order, so a later member can
 * be given an earlier one. Files are written only below temporary folders.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/PlayerPrefs.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/DebugConsoleOptions.h"
#include "game/app/GameStart.h"
#include "game/app/ReachabilityManager.h"
#include "game/app/StaticSet.h"
#include "game/menu/PicturePickerManager.h"
#include "game/menu/ShareScreens.h"
#include "platform/analytics/EventLog.h"
#include "platform/debug/DebugConsole.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/picker/ImagePicker.h"
#include "platform/sharing/Sharing.h"
#include "support/TempDir.h"

namespace {

// Records calls; throws while `fail` is set.
class RecordingAnalytics : public plat::AnalyticsService {
 public:
  // Forwards with an empty parameter list, so both overloads obey `fail` and record in one place.
  void LogEvent(const std::string& name) override { LogEvent(name, {}); }
  void LogEvent(const std::string& name, const std::vector<plat::AnalyticsParameter>& p) override {
    // Throws before recording, so a failed call leaves no entry in `events`.
    if (fail) throw plat::AnalyticsError("service down");
    // Keeps the event name and the first parameter's name but no value: a score of 99 is recorded
    // as "post_score score".
    events.push_back(name + (p.empty() ? "" : " " + p[0].name));
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    properties.push_back(name + "=" + value);
  }
  bool fail = false;
  std::vector<std::string> events, properties;
};

TEST(AppWrappers, AnalyticsLogsOnPhonesOnlyAndSurvivesAFailingService) {
  RecordingAnalytics service;
  AnalyticsEventsManager desktop(service);
  // Set before Start, so that Start itself already runs as a desktop and its own event is held
  // back too.
  desktop.platformName = "LinuxPlayer";
  desktop.Start();
  desktop.LogEvent("Click_Shop");
  EXPECT_TRUE(service.events.empty());
  ASSERT_EQ(service.properties.size(), 1u);
  // rfind with position 0 is a starts-with test; the country itself is not compared.
  EXPECT_EQ(service.properties[0].rfind("Country=", 0), 0u);

  AnalyticsEventsManager phone(service);  // the device's platform: Android
  phone.Start();
  phone.LogEvent_UI("Main", "Shop");
  phone.LogEvent_GamePlay_Score(99);
  // "login" comes from Start. The desktop manager shares this service, so the exact list also
  // shows that it added nothing.
  EXPECT_EQ(service.events, (std::vector<std::string>{"login", "view_item item_category", "post_score score"}));
  service.fail = true;
  EXPECT_NO_THROW(phone.LogEvent("Click_Shop"));
}

TEST(AppWrappers, ReachabilityIsConnectedOnlyWhenVerified) {
  // Locals are destroyed in reverse order: declared before the engine, the client and the verifier
  // outlive the component that was given the verifier.
  plat::FakeHttpClient http;
  plat::HostReachability::Options o;
  o.url = "http://127.0.0.1:1/";
  plat::HostReachability verifier(http, o);
  eng::Engine engine;  // its objects go first
  eng::GameObject* obj = eng::GameObject::Create("ReachabilityManager");
  auto* manager = obj->AddComponent<ReachabilityManager>(verifier);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(manager->IsConnected());  // pending
  // Exactly one request is out after the first frame. The assert also guards the reply below,
  // which addresses that request by index 0.
  ASSERT_EQ(http.calls().size(), 1u);
  http.respond(0, 200, "");
  engine.Step(1.0 / 60);
  EXPECT_TRUE(manager->IsConnected());
}

// Keeps the picked files and the game's data in separate folders, so a file found under `data`
// must have been put there by the manager.
class Picture : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& bytes) {
    std::string path = (picked.path() / name).string();
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Builds only the start of a PNG: signature, IHDR and the two sizes, then zero bytes. There is
  // no pixel data, so it serves code that reads sizes, not a full decoder.
  static std::string png(int w, int h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal starts with NUL bytes; without it the string would
    // be empty.
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (int v : {w, h}) {
      // PNG stores sizes with the high byte first: 64 becomes 00 00 00 40.
      s += static_cast<char>((v >> 24) & 0xff);
      s += static_cast<char>((v >> 16) & 0xff);
      s += static_cast<char>((v >> 8) & 0xff);
      s += static_cast<char>(v & 0xff);
    }
    return s + std::string(13, '\0');
  }

  TempDir data, picked;
  eng::PlayerPrefs prefs{data.path()};
  plat::FileImagePicker picker{""};
  // The callback's 4711 becomes the front of the kept name, as in "4711_img.png". The manager
  // comes last because it is given the picker, the preferences and the data path.
  PicturePickerManager manager{picker, prefs, data.path() / "files", [] { return 4711; }};
};

TEST_F(Picture, APickedPictureIsKeptInTheDataFolderAndShown) {
  manager.OnEnable();
  EXPECT_EQ(manager.material.mainTexture, nullptr);
  picker.SetFile(file("me.png", png(64, 32)));
  manager.SelectImageAndCrop();
  std::filesystem::path kept = data.path() / "files" / "4711_img.png";
  EXPECT_EQ(prefs.getString(PicturePickerManager::kPrefKey), kept.string());
  ASSERT_TRUE(std::filesystem::exists(kept));
  ASSERT_NE(manager.tex, nullptr);
  EXPECT_EQ(manager.tex->width, 64);
  EXPECT_EQ(manager.tex->height, 32);
  EXPECT_EQ(manager.material.mainTexture, manager.tex);
  EXPECT_TRUE(picker.LastCropping());
  EXPECT_FLOAT_EQ(picker.LastCropAspect(), 1.0f);

  // The same extension again overwrites the kept file; another one is kept beside it.
  picker.SetFile(file("me2.png", png(8, 8)));
  // "me2.png" maps to the same kept name as "me.png", so width 8 shows that the picture was loaded
  // again although its path did not change.
  manager.SelectImageAndCrop();
  EXPECT_EQ(manager.tex->width, 8);
  // The length is needed for the NUL bytes inside. JPEG stores height before width: 00 10 is 16
  // and 00 20 is 32.
  picker.SetFile(file("me.jpg", std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x00\x20\x03", 12)));
  manager.SelectImageAndCrop();
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ(prefs.getString(PicturePickerManager::kPrefKey), (data.path() / "files" / "4711_img.jpg").string());
  EXPECT_EQ(manager.tex->width, 32);
  EXPECT_EQ(manager.tex->height, 16);

  // An empty picture leaves the texture on the material.
  auto before = manager.tex;
  manager.SystemIOFileLoad(file("empty.png", ""));
  EXPECT_EQ(manager.material.mainTexture, before);
}

TEST_F(Picture, PickedNamesThatWouldLeaveTheFolderAreRefused) {
  manager.OnEnable();
  for (const char* name : {"a.p$g", "a.png\n", "a.verylongextension"}) {
    SCOPED_TRACE(name);
    // The content is a usable picture each time, so a refusal can only come from the name.
    picker.SetFile(file(name, png(4, 4)));
    manager.SelectImageAndCrop();
    EXPECT_FALSE(prefs.hasKey(PicturePickerManager::kPrefKey));
    EXPECT_EQ(manager.tex, nullptr);
  }
  // Neither the source's folder nor its base name is taken over; with no extension to carry, only
  // the prefix is left.
  EXPECT_EQ(manager.Destination("/x/../../etc/passwd").filename(), "4711_img");
  EXPECT_EQ(manager.Destination("/x/photo.JPEG").parent_path(), data.path() / "files");
  EXPECT_NE(manager.log.find("not a plain one"), std::string::npos);
}

TEST_F(Picture, AStoredPictureThatIsGoneIsIgnoredAndNoPermissionMeansNoGallery) {
  // Stored before OnEnable, which is where a kept picture would be loaded again.
  prefs.setString(PicturePickerManager::kPrefKey, (data.path() / "gone.png").string());
  manager.OnEnable();
  EXPECT_EQ(manager.tex, nullptr);

  picker.SetPermissionGranted(false);
  picker.SetFile(file("me.png", png(4, 4)));
  manager.SelectImageAndCrop();
  // A refused permission stops the selection before the picker is opened at all.
  EXPECT_EQ(picker.BrowseCount(), 0);

  // Picker errors and cancellations only go to the log.
  picker.SetPermissionGranted(true);
  picker.CancelNextBrowse();
  manager.SelectImageAndCrop();
  picker.SetFile("");
  manager.SelectImageAndCrop();
  EXPECT_NE(manager.log.find("Cancel by user"), std::string::npos);
  EXPECT_NE(manager.log.find("Error : "), std::string::npos);
  manager.OnDisable();
  picker.SetFile(file("later.png", png(4, 4)));
  // Browses on the picker directly, so only a subscription left over from OnEnable could still set
  // the texture.
  picker.BrowseImage(true, 1);
  EXPECT_EQ(manager.tex, nullptr);  // no longer listening
}

// Builds a small scene by hand: a root that holds the share texts and a hidden panel. The raw
// pointers refer to components on engine objects, and the fixture does not delete them.
class Share : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::GameObject* rootObj = eng::GameObject::Create("GameStart");
    root = rootObj->AddComponent<GameStart>();
    // Must come before the first Step, or the root would begin the game's start-up.
    root->setEnabled(false);  // no start-up
    root->staticSet = eng::GameObject::Create("StaticSet", rootObj)->AddComponent<StaticSet>();
    root->staticSet->AppName = std::string("Grumbleball");
    root->staticSet->OpenURLStoreForShare = std::string("https://store.test/share");
    root->staticSet->OpenURLStore = std::string("market://details?id=x");
    eng::GameObject* panelObj = eng::GameObject::Create("Share_PanelPopUp");
    panelObj->SetActive(false);
    panel = panelObj->AddComponent<Share_PanelPopUp>(sharing);
    panel->image = eng::GameObject::Create("Image", panelObj)->AddComponent<eng::Image>();
    engine.Step(1.0 / 60);
  }

  eng::Engine engine;
  TempDir dir;
  plat::EventLog log{dir.path() / "events.jsonl"};
  plat::LocalSharing sharing{log, dir.path()};
  GameStart* root = nullptr;
  Share_PanelPopUp* panel = nullptr;
};

TEST_F(Share, TheShareSheetGetsTheNameAndLinkAndThePanelHidesWhenItEnds) {
  panel->Click_Share();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->shareText, "Grumbleball");
  EXPECT_EQ(panel->shareUrl, "https://store.test/share");
  // The share has already ended inside Click_Share, but the panel stays up until the next frame,
  // which hides it and clears this flag.
  EXPECT_TRUE(panel->ShareIsFinish);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->ShareIsFinish);
  EXPECT_TRUE(panel->ShareIsCompleted);

  // A cancelled share sheet: hidden, not completed, activity Other.
  sharing.CancelNextShare();
  panel->Click_Share();
  engine.Step(1.0 / 60);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // The first share left this true, so false here shows that a cancelled share resets it.
  EXPECT_FALSE(panel->ShareIsCompleted);
  EXPECT_EQ(panel->ShareActivityType, plat::ShareActivityType::Other);
}

TEST_F(Share, ANewBestScoreShowsTheKeptScreenshotTwoFramesLater) {
  int score = 100, best = 100;
  // Captures by reference, so raising `score` to 101 later reaches the panel without setting the
  // callback again.
  panel->CurrentScore = [&] { return score; };
  panel->BestScore = [&] { return best; };
  sharing.CaptureScreenshot();
  panel->Show();  // equal to the best: nothing
  // Runs as many frames as the successful case below, so a panel that was merely late would be
  // noticed.
  engine.RunFrames(3);
  EXPECT_FALSE(panel->gameObject()->activeSelf());

  score = 101;
  panel->Show();
  engine.Step(1.0 / 60);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  engine.Step(1.0 / 60);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  ASSERT_NE(panel->screenshot, nullptr);
  EXPECT_EQ(panel->screenshot->width, 8);  // the kept file's own size
  EXPECT_EQ(panel->image->sprite().name, "screenshot:" + sharing.KeptScreenshotPath() + "#0,0,1080,1080");
}

TEST(AppWrappers, DebugEntriesOnlyWithLoggingOn) {
  // Declared outside the block so that the console outlives the options and can be inspected after
  // they are gone.
  plat::DebugConsole console;
  bool log = false;
  std::vector<std::string> bought;
  int videos = 0;
  {
    DebugConsoleOptions options(console);
    options.IsLog = [&] { return log; };
    options.buyProductID = [&](const std::string& id) { bought.push_back(id); };
    options.showRewardBasedVideo = [&] { ++videos; };
    options.Awake();
    EXPECT_TRUE(console.Names().empty());
    EXPECT_FALSE(console.Invoke("Test_Inapp_003"));
    log = true;
    // Awake ran while logging was off and is not repeated: the switch is asked again on use, so
    // the entries appear at once.
    EXPECT_EQ(console.Names(), DebugConsoleOptions::EntryNames());
    EXPECT_TRUE(console.Invoke("Test_Inapp_003"));
    EXPECT_TRUE(console.Invoke("ShowRewardVideo"));
    EXPECT_TRUE(console.Invoke("ShowchartBoost"));
  }
  // A single purchase: the Invoke made with logging off returned false and bought nothing.
  EXPECT_EQ(bought, std::vector<std::string>{"item_003"});
  EXPECT_EQ(videos, 1);
  EXPECT_TRUE(console.Names().empty());  // the options took their entries with them
}

}  // namespace

// Server notice, gift mailbox, ranking and cross-promotion with the picture cache.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>

#include "AccountFixture.h"
#include "DataSets.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/StaticSet.h"
#include "game/backend/CrossPromotion.h"
#include "game/backend/CrossPromotionImages.h"
#include "game/backend/GiftManager.h"
#include "game/backend/NoticeManager.h"
#include "game/backend/RankingManager.h"
#include "platform/shell/Shell.h"

using namespace logintest;
using RC = DefineType::ResponseCode;
using PopUpType = UIPopUpManager::PopUpType;

namespace {

// Pictures over loopback HTTP: "/pic/<bytes>/<name>" answers that many bytes; hits are counted.
class PictureServer {
 public:
  PictureServer() {
    server_.Get(R"(/pic/(\d+)/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits;
      res.set_content(std::string(std::stoul(req.matches[1].str()), 'p'), "image/png");
    });
    server_.Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = 404;
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~PictureServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::atomic<int> hits{0};

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

constexpr const char* kNoticeSet =
    R"({"NoticeDataVersion":3,"NoticeDataList":[{"ID":5,"NoticeTitle":"T","NoticeDetail":"Welcome back",)"
    R"("NoticeImageURL":"","NoticeType":0},{"ID":6,"NoticeDetail":"second"}]})";

}  // namespace

TEST_F(AccountTest, NoticeShowsOncePerRunUnlessHiddenForTheDay) {
  backend->SetServerState("NoticeData", kNoticeSet);
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  auto* notice = dynamic_cast<Main_Notice*>(PopUp(PopUpType::Main_Notice));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->IsOpen());
  EXPECT_EQ(notice->ID, 5);
  EXPECT_EQ(notice->contentText->text(), "Welcome back");
  EXPECT_EQ(Local().storage().prefs().getInt(NoticeManager::kVersionPref, -1), 3);
  // Once per run, whatever logins follow.
  notice->Hide();
  Root()->noticeManager->ShowNotice();
  EXPECT_FALSE(notice->IsOpen());

  // Hidden for the rest of UTC day 5 (the check box stores the day).
  notice->toggle->setIsOn(true);
  EXPECT_EQ(Local().storage().prefs().getInt("Notice_5", -1), 5);
  StopGame();
  backend->ClearReceived();
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  EXPECT_EQ(eng::json::read<Tovix::REQ_Login>(backend->Received().at(0).record).NoticeDataVersion, 3);
  EXPECT_FALSE(PopUpOpen(PopUpType::Main_Notice));

  struct Day {
    eng::Ticks at;
    bool shown;
  };
  const eng::Ticks day = eng::ticks::kPerDay;
  for (Day d : {Day{kNow + day, true}, Day{kNow + 31 * day, false}, Day{kNow + 32 * day, true}}) {
    clock->SetUtcNow(d.at);
    EXPECT_EQ(Root()->noticeManager->IsShowToday(5), d.shown) << eng::DateTime::DayOfMonth(d.at);
  }
  // An empty notice list keeps the stored notice; on day 6 it shows again; unticking stores -1.
  Root()->noticeManager->SetNoticeData(Tovix::PData_Notice{9, {}});
  EXPECT_EQ(Local().storage().prefs().getInt(NoticeManager::kVersionPref, -1), 3);
  clock->SetUtcNow(kNow + day);
  Root()->noticeManager->ShowNotice();
  notice = dynamic_cast<Main_Notice*>(PopUp(PopUpType::Main_Notice));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->IsOpen());
  EXPECT_EQ(notice->ID, 5);
  notice->toggle->setIsOn(true);
  EXPECT_EQ(Local().storage().prefs().getInt("Notice_5", -1), 6);
  notice->toggle->setIsOn(false);
  EXPECT_EQ(Local().storage().prefs().getInt("Notice_5", 0), -1);
}

TEST_F(AccountTest, MailButtonFollowsTheGiftsThatCarrySomething) {
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  GiftManager& gifts = *Root()->giftManager;
  eng::GameObject* button = Main::Instance()->Button_Mail.get();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->activeSelf());

  Tovix::GiftData empty;
  Tovix::GiftData nothing{{{"hello", 0, 0, "2024-03-05T10:00:00"}}};
  Tovix::GiftData coins{{{"a", 0, 0, ""}, {"b", 25.5, 0, ""}}};
  gifts.SetGiftData(nothing);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(Local().GetData(GiftManager::kKey).value_or(""), eng::json::write(nothing, eng::json::EnumStyle::Number));
  gifts.SetGiftData(coins);
  EXPECT_TRUE(button->activeSelf());
  gifts.SetGiftData(empty);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(Local().GetData(GiftManager::kKey).value_or(""), "NoData");

  // A login without gift data keeps the mailbox and still sets the button.
  gifts.SetGiftData(coins);
  Main::Instance()->Button_Mail->SetActive(false);
  Root()->loginManager->Protocol_Login_Complete(RC::Success, R"({"UserInfoData":{"UniqueID":3,"NickName":"N"}})");
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(Local().GetData(GiftManager::kKey).value_or(""), eng::json::write(coins, eng::json::EnumStyle::Number));
}

TEST_F(AccountTest, RankingIsFetchedOnlineAndReadFromTheCacheOffline) {
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  int shown = 0;
  bool online = true;
  Seam<AccountLinks>().showRankPanel = [&shown] { ++shown; };
  Seam<AccountLinks>().isConnected = [&online] { return online; };
  RankingManager& ranking = *Root()->rankingManager;

  online = false;
  ranking.GetRanking();  // no cache yet
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(ranking.rankData.has_value());

  online = true;
  ranking.GetRanking();
  ASSERT_TRUE(RunUntil([&] { return shown == 1; }));
  ASSERT_TRUE(ranking.rankData.has_value());
  EXPECT_FALSE(ranking.rankData->MyRank.has_value()) << "a new account has no rank";
  const std::string cached = Local().GetData(RankingManager::kCacheKey).value_or("");
  EXPECT_FALSE(cached.empty());

  ranking.SetMyRank(4, 900, "Ace");
  ASSERT_TRUE(ranking.rankData->MyRank.has_value()) << "the own row is made";
  EXPECT_EQ(ranking.rankData->MyRank->BestScore, 900);
  EXPECT_EQ(Local().GetData(RankingManager::kCacheKey).value_or(""), cached);
  ranking.Protocol_GetRank_Complete(RC::Pass, "{}");
  EXPECT_EQ(ranking.rankData->MyRank->NickName, "Ace");

  online = false;
  ranking.GetRanking();
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(ranking.rankData->MyRank.has_value()) << "the cached reply again";
}

TEST_F(AccountTest, CrossPromotionListIsKeptAndShownOncePerRun) {
  PictureServer pictures;
  const std::string list = R"({"CrossPromotionDataVersion":4,"CrosspromotionDataList":[{"CrossPromotion_AppID":9,)"
                           R"("CrossPromotion_Title":"Other Game","CrossPromotion_Detail":"Try it",)"
                           R"("CrossPromotion_StoreURL":"https://store.example/other",)"
                           R"("CrossPromotion_ImageURL_L":")" +
                           pictures.Url("/pic/300/large.png") + R"(","CrossPromotion_ImageURL_S":")" +
                           pictures.Url("/pic/150/small.png") + R"(","CrossPromotion_VideoURL":""}]})";
  backend->SetServerState("CrosspromotionData", list);
  Folder device;
  StartGame(device);
  const int before = Root()->staticSet->CrossPromotionDataVersion;
  ASSERT_TRUE(LoggedIn());
  CrosspromotionManager& manager = *Root()->crosspromotionManager;
  ASSERT_TRUE(manager.crossPromotionData.has_value());
  EXPECT_EQ(manager.crossPromotionData->CrosspromotionDataList.at(0).CrossPromotion_Title, "Other Game");
  EXPECT_EQ(Root()->staticSet->CrossPromotionDataVersion.value(), before);  // until the next start
  EXPECT_EQ(manager.GetData(CrosspromotionManager::kVersionKey).value_or(""), "4");

  // The popup: once per run, with the large picture downloaded into the cache.
  PopUp_CrossPromotion_Normal& popup = *manager.PopUp_CrossPromotion_Normal;
  manager.Show();
  EXPECT_TRUE(popup.gameObject()->activeSelf());
  EXPECT_EQ(popup.textTitle->text(), "Other Game");
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(popup.crossPromotionImage->sprite()); }));
  const std::string file = ImagebufferManager::FileNameFor(popup.imageURL_L);
  EXPECT_EQ(popup.crossPromotionImage->sprite().name, "file://" + (device.path() / file).string());
  popup.Click_Download();
  EXPECT_EQ(plat::Shell::LastOpenedURL(), "https://store.example/other");
  EXPECT_FALSE(popup.gameObject()->activeSelf());
  manager.Show();
  EXPECT_FALSE(popup.gameObject()->activeSelf());

  // The next start: version in StaticSet, list read back from the store, the picture from disk.
  StopGame();
  StartGame(device);
  EXPECT_EQ(Root()->staticSet->CrossPromotionDataVersion.value(), 4);
  ASSERT_TRUE(Root()->crosspromotionManager->crossPromotionData.has_value());
  const int hits = pictures.hits;
  Root()->crosspromotionManager->Show();
  EXPECT_TRUE(
      static_cast<bool>(Root()->crosspromotionManager->PopUp_CrossPromotion_Normal->crossPromotionImage->sprite()));
  EXPECT_EQ(pictures.hits, hits);

  // An empty list replaces the stored one and still uses up the run's showing.
  auto& m2 = *Root()->crosspromotionManager;
  m2.onlyOne = false;
  m2.SetDatas(Tovix::PData_Crosspromotion{5, {}});
  m2.PopUp_CrossPromotion_Normal->gameObject()->SetActive(false);
  m2.Show();
  EXPECT_TRUE(m2.onlyOne);
  EXPECT_FALSE(m2.PopUp_CrossPromotion_Normal->gameObject()->activeSelf());
  // Offline, the popup is not shown at all.
  m2.onlyOne = false;
  Seam<AccountLinks>().isConnected = [] { return false; };
  m2.Show();
  EXPECT_FALSE(m2.onlyOne);
}

TEST_F(AccountTest, PictureCacheNamesFilesByDigestAndKeepsFilesAbove100Bytes) {
  PictureServer pictures;
  Folder device;
  StartGame(device);
  ImagebufferManager& images = *Root()->imagebufferManager;
  std::vector<std::string> got;
  auto keep = [&got](const std::string& path) { got.push_back(path); };

  // Two addresses ending in the same file name get two files.
  const std::string a = pictures.Url("/pic/101/same.png"), b = pictures.Url("/pic/100/x/same.png");
  EXPECT_NE(ImagebufferManager::FileNameFor(a), ImagebufferManager::FileNameFor(b));
  EXPECT_EQ(ImagebufferManager::FileNameFor(a).size(), 64u + 4u);
  EXPECT_EQ(ImagebufferManager::FileNameFor("https://h/p/pic.JPEG?size=2").substr(64), ".jpeg");
  EXPECT_EQ(ImagebufferManager::FileNameFor("https://h/p/../../etc/passwd").find('/'), std::string::npos);

  images.GetImage(keep, a, ImagebufferManager::FileNameFor(a));
  images.GetImage(keep, b, ImagebufferManager::FileNameFor(b));
  ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(pictures.hits, 2);
  // 101 bytes count as cached (answered at once), exactly 100 bytes are downloaded again.
  images.GetImage(keep, a, ImagebufferManager::FileNameFor(a));
  EXPECT_EQ(got.size(), 3u);
  images.GetImage(keep, b, ImagebufferManager::FileNameFor(b));
  ASSERT_TRUE(RunUntil([&] { return got.size() == 4; }));
  EXPECT_EQ(pictures.hits, 3);

  // Refused names and addresses call nothing back; a failed download neither.
  reports.clear();
  for (const char* name : {"", ".", "..", "a/b.png", "..\\x"}) images.GetImage(keep, a, name);
  images.GetImage(keep, "file:///etc/passwd", "x.png");
  images.GetImage(keep, pictures.Url("/missing.png"), "missing.png");
  ASSERT_TRUE(RunUntil([&] { return images.PendingCount() == 0; }));
  EXPECT_EQ(got.size(), 4u);
  EXPECT_EQ(reports.size(), 6u);
  EXPECT_FALSE(std::filesystem::exists(device.path() / "missing.png"));

  // Only https and store links are opened.
  struct Link {
    const char* url;
    bool opened;
  };
  for (Link l :
       {Link{"https://store.example/a", true}, Link{"market://details?id=x", true},
        Link{"itms-apps://itunes.apple.com/app/1", true}, Link{"http://store.example/a", false},
        Link{"javascript:alert(1)", false}, Link{"file:///etc/passwd", false}, Link{"https://bad example", false}})
    EXPECT_EQ(CrosspromotionManager::OpenLink(l.url), l.opened) << l.url;
}

TEST_F(AccountTest, PromotionButtonShowsAPictureBeforeItCanBeClicked) {
  PictureServer pictures;
  Folder device;
  StartGame(device);
  Root()->crosspromotionManager->SetDatas(Tovix::PData_Crosspromotion{
      2, {{1, "t", "d", "https://store.example/b", "", pictures.Url("/pic/200/s.png"), ""}}});
  eng::GameObject* obj = eng::GameObject::Create("Button_CrossPromotion");
  obj->SetActive(false);
  auto* button = obj->AddComponent<Button_CrossPromotion>();
  button->crossPromotionImage = eng::GameObject::Create("Image", obj)->AddComponent<eng::Image>();
  button->CrossText = eng::GameObject::Create("CrossText", obj);
  const int opened = plat::Shell::OpenedCount();
  obj->SetActive(true);
  EXPECT_FALSE(button->CrossText->activeSelf());
  EXPECT_EQ(button->crossPromotionImage->color().a, 0.0f);
  button->Click_Download();  // no picture yet: inert
  EXPECT_EQ(plat::Shell::OpenedCount(), opened);
  ASSERT_TRUE(RunUntil([&] { return button->isLoaded; }));
  EXPECT_TRUE(button->CrossText->activeSelf());
  EXPECT_EQ(button->crossPromotionImage->color().a, 1.0f);
  button->Click_Download();
  EXPECT_EQ(plat::Shell::LastOpenedURL(), "https://store.example/b");
  button->Click_Cancel();
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(AccountTest, ToolServesTheBuiltInSetsUnlessNewerOnesAndGivesEachGiftOnce) {
  localbackend::DataSetOptions sets;
  sets.gifts = {"Welcome: have some gold:500:0", "Jewels:0:5"};
  localbackend::InstallDataSets(*backend, sets);
  localbackend::InstallDataSets(*backend, sets);  // the same gifts are not added twice
  EXPECT_EQ(eng::json::parse(backend->GetServerState("Gifts").value_or("[]")).size(), 2u);
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  // The built-in balance set is the one the client has: nothing newer was installed.
  EXPECT_EQ(Root()->staticSet->BalanceDataVersion.value(), 1);
  EXPECT_TRUE(Main::Instance()->Button_Mail->activeSelf());
  auto mailbox = Root()->giftManager->StoredGiftData();
  ASSERT_TRUE(mailbox.has_value());
  ASSERT_EQ(mailbox->GiftItems.size(), 2u);
  EXPECT_EQ(mailbox->GiftItems[0].Message, "Welcome: have some gold");
  EXPECT_EQ(mailbox->GiftItems[0].Coin, 500);
  EXPECT_EQ(mailbox->GiftItems[1].Jewel, 5);

  // A newer set given to the tool reaches the next login; each gift came only once.
  Folder files;
  const std::string balance = (files.path() / "balance.json").string();
  {
    std::ofstream out(balance);
    out << R"({"BalanceDataVersion":12,"BalanceDataList":[{"KeyData":"vs10_Time","ValueData":"500"}]})";
  }
  sets = {};
  sets.balanceFile = balance;
  localbackend::InstallDataSets(*backend, sets);
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  EXPECT_EQ(Root()->staticSet->BalanceDataVersion.value(), 12);
  EXPECT_EQ(Root()->gameBalanceManager->vs10_Time, 500);
  ASSERT_TRUE(Root()->giftManager->StoredGiftData().has_value());
  EXPECT_EQ(Root()->giftManager->StoredGiftData()->GiftItems.size(), 2u);

  // Files that are not sets of their kind, and malformed gifts, are refused.
  {
    std::ofstream out(balance);
    out << R"({"LocalizationDataVersion":3,"LocalizationDataList":[]})";
  }
  EXPECT_THROW(localbackend::LoadDataSet("balance", balance), std::runtime_error);
  EXPECT_THROW(localbackend::LoadDataSet("notice", (files.path() / "absent.json").string()), std::runtime_error);
  sets = {};
  sets.gifts = {"no amounts"};
  EXPECT_THROW(localbackend::InstallDataSets(*backend, sets), std::runtime_error);
}

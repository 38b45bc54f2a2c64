#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "engine/save/AtomicFile.h"
#include "game/app/NetworkDataSaveType.h"
#include "protocol/ProtocolUtil.h"
#include "support/ChildProcess.h"

namespace {

std::string bytesOf(const std::filesystem::path& p) { return eng::readWholeFile(p).value_or(""); }

}  // namespace

// One process writes progress under its device id and exits; a second one reads it back.
TEST_F(StoreTest, ProgressSurvivesAProcessRestart) {
  ASSERT_EQ(childproc::run("StoreChild.Role", "write", dir.str()), 0);
  Stores& s = restart();
  const std::string id = s.device->GetDeviceID();
  EXPECT_EQ(id.substr(0, 4), "lnx1");
  EXPECT_EQ(s.local->GetCoin(), 123456.0);
  EXPECT_EQ(s.local->GetSelectdSpinner().ID, "Spinner_80123");
  EXPECT_EQ(s.game->GetUpgradeLevel(2), 5);
  EXPECT_TRUE(reports.empty());
}

TEST(StoreChild, Role) {
  if (childproc::role().empty()) GTEST_SKIP() << "child-process half of a restart test";
  eng::Settings settings;
  settings.set("device.id_source", "fixed:lnx1-test-device");
  Stores s(childproc::dir(), settings, nullptr, nullptr);
  ASSERT_EQ(s.device->GetDeviceID(), "");
  ASSERT_TRUE(s.device->SetDeviceID());
  s.local->SetCoin(123456);
  s.local->SetSelectdSpinner({"Spinner_80123", 2});
  s.game->SetUpgradeLevel(2, 5);
}

// Either persistent layer alone is enough to read a value back in the next run.
TEST_F(StoreTest, EachLayerCoversTheLossOfTheOther) {
  {
    Stores& s = restart();
    s.device->SetDeviceID();
    s.local->SetCoin(77);
    s.game->SetUpgradeLevel(0, 4);
  }
  const std::string saveFile = stores->local->SaveFileName();
  stores->storage.files().deleteFile(saveFile);
  stores->storage.files().deleteFile(stores->game->SaveFileName());
  {
    Stores& s = restart();  // the preferences hold the values
    EXPECT_EQ(s.local->GetCoin(), 77);
    EXPECT_EQ(s.game->GetUpgradeLevel(0), 4);
    s.local->SetCoin(88);  // restores every layer
    s.game->SetUpgradeLevel(0, 6);
  }
  stores->storage.prefs().deleteAll();
  {
    Stores& s = restart();  // the files hold them (the device id too)
    EXPECT_EQ(s.local->GetCoin(), 88);
    EXPECT_EQ(s.game->GetUpgradeLevel(0), 6);
    // The file is read once per key and run: later reads come from memory.
    s.storage.files().deleteFile(saveFile);
    EXPECT_EQ(s.local->GetCoin(), 88);
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(StoreTest, AnotherDeviceIdSeesOnlyDefaults) {
  Stores& s = restart();
  s.device->SetDeviceID();
  s.local->SetCoin(500);
  s.local->SetJewel(9);
  ticks += 1234567;
  ASSERT_TRUE(s.device->SetDeviceID());  // a new id, as after a reinstall
  Stores& t = restart();
  EXPECT_EQ(t.local->GetCoin(), 0);
  EXPECT_EQ(t.local->GetJewel(), 0);
  EXPECT_EQ(t.local->GetSelectdSpinner().ID, "Spinner_80000");
}

TEST_F(StoreTest, StoredFilesNeverHoldTheValueInTheClear) {
  Stores& s = restart();
  s.device->SetDeviceID();
  s.local->SetClanName("ClanOfTheVisibleName");
  s.session->SetSessionID("SessionVisibleValue");
  const std::string prefs = bytesOf(s.storage.prefs().path());
  ASSERT_FALSE(prefs.empty());
  EXPECT_EQ(prefs.find("ClanOfTheVisibleName"), std::string::npos);
  EXPECT_EQ(prefs.find("SessionVisibleValue"), std::string::npos);
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string bytes = bytesOf(e.path());
    EXPECT_EQ(bytes.find("ClanOfTheVisibleName"), std::string::npos) << e.path();
    EXPECT_EQ(bytes.find("SessionVisibleValue"), std::string::npos) << e.path();
  }
  // The preference entry deciphers to the value.
  auto stored = s.storage.prefs().findString(s.local->PrefKey("MyClanName"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(Tovix::ProtocolUtil::DecryptString(*stored), "ClanOfTheVisibleName");
}

// Damaged preference values and a damaged save file read as absent, are reported, and never throw.
TEST_F(StoreTest, DamagedStorageReadsAsAbsentAndIsReported) {
  Stores& s = restart();
  s.device->SetDeviceID();
  for (const char* bad : {"not base64 at all!", "QUJD", "AAAAAAAAAAAAAAA="}) {
    reports.clear();
    s.storage.prefs().setString(s.local->PrefKey("Jewel"), bad);
    EXPECT_EQ(Stores(dir.path(), settings, &reports, &ticks).local->GetJewel(), 0) << bad;
    EXPECT_TRUE(reported("SaveFileStore: GetPlayerPref_String")) << bad;
    EXPECT_FALSE(reported(s.device->GetDeviceID())) << "reports name the key, not the entry";
  }
  s.local->SetJewel(5);
  eng::writeFileAtomic(dir.path() / s.local->SaveFileName(), "garbage");
  reports.clear();
  Stores& t = restart();
  EXPECT_EQ(t.local->GetJewel(), 5);
  // Set aside once and reported once; the fresh file is rebuilt from the preference copies, and
  // later reads and writes of it work without a report.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reported("SaveFileStore: Load / SaveData_47.es / set aside as SaveData_47.es.damaged"));
  EXPECT_EQ(bytesOf(dir.path() / "SaveData_47.es.damaged"), "garbage");  // kept for inspection
  EXPECT_EQ(t.storage.ReadFileString("SaveData_47.es", t.local->FileTag("Jewel")), "5");
  t.local->SetJewel(6);
  EXPECT_EQ(t.local->GetCoin(), 0);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(t.storage.ReadFileString("SaveData_47.es", t.local->FileTag("Jewel")), "6");
  EXPECT_EQ(restart().local->GetJewel(), 6);
  EXPECT_EQ(reports.size(), 1u);

  // A damaged preferences file is set aside and reported; the file layer still answers.
  std::filesystem::remove(dir.path() / "SaveData_47.es");
  restart().local->SetJewel(7);
  eng::writeFileAtomic(stores->storage.prefs().path(), "not preferences");
  reports.clear();
  EXPECT_EQ(restart().local->GetJewel(), 7);
  EXPECT_TRUE(reported("player preferences could not be read"));
}

TEST_F(StoreTest, ResetDatasTriesEveryDeletion) {
  Stores& s = restart();
  s.device->SetDeviceID();
  s.local->SetCoin(10);
  s.session->SetSessionType("Google");
  for (const char* f : {"LocalData_48.es", "GameSaveData_47.es", "x12iG.es"})
    s.storage.files().saveString("t", "v", f, s.storage.encrypted());
  // "SaveData_48.es" cannot be deleted: a folder stands in its place.
  std::filesystem::create_directories(dir.path() / "SaveData_48.es" / "inner");
  reports.clear();
  EXPECT_FALSE(s.local->ResetDatas());
  EXPECT_TRUE(reported("DeleteFile / SaveData_48.es"));
  EXPECT_EQ(reports.size(), 1u);  // missing files count as deleted
  for (const char* f :
       {"LocalData_47.es", "SaveData_47.es", "GameSaveData_47.es", "x12iG.es", "LocalData_48.es", "GameSaveData_48.es"})
    EXPECT_FALSE(std::filesystem::exists(dir.path() / f)) << f;
  EXPECT_EQ(s.storage.prefs().size(), 0u);
  EXPECT_EQ(s.local->GetCoin(), 10);  // memory keeps what this run read or wrote
  EXPECT_EQ(s.local->GetJewel(), 0);
  Stores& t = restart();
  EXPECT_EQ(t.local->GetCoin(), 0);
  EXPECT_EQ(t.device->GetDeviceID(), "");
  EXPECT_EQ(t.session->GetSessionType(), "Guest");
  std::filesystem::remove_all(dir.path() / "SaveData_48.es");
  EXPECT_TRUE(t.local->ResetDatas());
}

TEST_F(StoreTest, TypedKeysDefaultsAndRules) {
  Stores& s = restart();
  s.device->SetDeviceID();
  LocalDataManager& l = *s.local;
  // Defaults of a new store.
  EXPECT_EQ(l.GetCoin(), 0);
  EXPECT_EQ(l.GetLevel(), 0);
  EXPECT_EQ(l.GetClanName(), "");
  EXPECT_EQ(l.SelectCharacterItem(), 100);
  EXPECT_EQ(l.SelectFlagItem(), 200);
  EXPECT_EQ(l.GetGreenBoxCount(2), 3);
  EXPECT_EQ(l.GetItemLevelUpCount(1, 4), 0);
  EXPECT_EQ(l.GetLastPlayGameMode(), LocalDataManager::LastGameMode::FFA_Type_1);
  EXPECT_FALSE(l.GetUserDatas(REQ_UserDatas_DataType::Character_A));
  EXPECT_EQ(l.GetSelectdSpinner(), (LocalData_SelectdSpinner{"Spinner_80000", 0}));
  EXPECT_EQ(l.GetSelectd_Parts_2(), (LocalData_SelectdSpinner{"NoData", 0}));
  EXPECT_FALSE(l.GetData("SelectdSpinner"));  // the default record is not stored
  EXPECT_EQ(l.GetLadderScore(), 8);           // every upgrade level counts 1

  // Round trips.
  l.SetCoin(1234567890123.0);
  l.SetJewel(-3);
  l.SetGreenBoxCount(2, 0);
  l.SetItemLevelUpCount(1, 4, 7);
  l.SetLastPlayGameMode(LocalDataManager::LastGameMode::TeamBattle10vs10_Type_2);
  l.SetUserDatas(REQ_UserDatas_DataType::Character_A, "[1,2]");
  l.SetSelectd_Parts_3({"Parts3_7", 2});
  l.AddPlayCount();
  l.AddPlayCount();
  Stores& t = restart();
  EXPECT_EQ(t.local->GetCoin(), 1234567890123.0);
  EXPECT_EQ(t.local->GetJewel(), -3);
  EXPECT_EQ(t.local->GetGreenBoxCount(2), 0);
  EXPECT_EQ(t.local->GetItemLevelUpCount(1, 4), 7);
  EXPECT_EQ(t.local->GetLastPlayGameMode(), LocalDataManager::LastGameMode::TeamBattle10vs10_Type_2);
  EXPECT_EQ(t.local->GetUserDatas("Character_A"), "[1,2]");
  EXPECT_EQ(t.local->GetSelectd_Parts_3().ID, "Parts3_7");
  EXPECT_EQ(t.local->GetPlayCount(), 2);

  // Best score only rises; ladder score is at least the upgrade sum.
  t.local->SetBestScore(10);
  t.local->SetBestScore(7);
  EXPECT_EQ(t.local->GetBestScore(), 10);
  t.local->SetLadderScore(5);
  EXPECT_EQ(t.local->GetLadderScore(), 8);
  t.game->SetUpgradeLevel(9, 10);  // sum 17
  t.game->SetUpgradeLevel(3, 50);  // not counted
  EXPECT_EQ(t.local->GetLadderScore(), 17);
  t.local->SetLadderScore(30);
  EXPECT_EQ(t.local->GetLadderScore(), 30);

  // Invites live in memory only.
  t.local->SetFriendCreateRoomInfo("[{\"room\":1}]");
  EXPECT_EQ(t.local->GetFriendCreateRoomInfo(), "[{\"room\":1}]");
  EXPECT_FALSE(restart().local->GetFriendCreateRoomInfo());

  // A stored value that does not parse gives the default and a report.
  stores->local->SetData("Jewel", "12abc");
  EXPECT_EQ(stores->local->GetJewel(), 0);
  EXPECT_TRUE(reported("Jewel / not an integer"));
}

TEST_F(StoreTest, LogOutMinutes) {
  Stores& s = restart();
  s.device->SetDeviceID();
  EXPECT_EQ(s.local->GetLogOutGameTime_PerMin(), 0);
  s.local->SetLogOutGameTime();
  const struct {
    int64_t seconds;
    int minutes;
  } cases[] = {{59, 0}, {61, 1}, {3600, 60}, {-61, -1}, {-59, 0}};
  const int64_t at = ticks;
  for (const auto& c : cases) {
    ticks = at + c.seconds * LocalStorage::kTicksPerSecond;
    EXPECT_EQ(s.local->GetLogOutGameTime_PerMin(), c.minutes) << c.seconds;
  }
  s.local->ResetLogOutGameTime();
  EXPECT_EQ(s.local->GetLogOutGameTime_PerMin(), 0);
}

TEST_F(StoreTest, PeriodItems) {
  Stores& s = restart();
  s.device->SetDeviceID();
  EXPECT_FALSE(s.local->CheckUsePeriodItem("period_item_001"));
  const std::string past = std::to_string(ticks - 1), future = std::to_string(ticks + 1);
  s.local->SetUserDatas(REQ_UserDatas_DataType::Ticket,
                        "[{\"ItemID\":\"period_item_001\",\"EndTicks\":\"" + past +
                            "\"},{\"ItemID\":\"period_item_001\",\"EndTicks\":\"" + future +
                            "\"},{\"ItemID\":\"period_item_004\",\"EndTicks\":\"" + past + "\"}]");
  EXPECT_TRUE(s.local->CheckUsePeriodItem("period_item_001"));   // the second entry runs
  EXPECT_FALSE(s.local->CheckUsePeriodItem("period_item_004"));  // expired
  EXPECT_FALSE(s.local->CheckUsePeriodItem("period_item_005"));
  EXPECT_FALSE(s.local->CheckUsePeriodItem("tx417a_period_item_001"));  // the prefix is an iOS matter
  s.storage.setAppId(48);
  s.local->SetUserDatas(REQ_UserDatas_DataType::Ticket,
                        "[{\"ItemID\":\"period_item_001\",\"EndTicks\":\"" + future + "\"}]");
  EXPECT_TRUE(s.local->CheckUsePeriodItem("tx417a_period_item_001"));
  s.local->SetUserDatas(REQ_UserDatas_DataType::Ticket, "{broken");
  EXPECT_FALSE(s.local->CheckUsePeriodItem("period_item_001"));
}

TEST_F(StoreTest, GameSaveStore) {
  restart().device->SetDeviceID();
  EXPECT_EQ(stores->game->GetData("GameSaveData"), "NoData");
  EXPECT_EQ(stores->game->GetUpgradeLevel(2), 1);
  stores->game->SetUpgradeLevel(2, 5);
  EXPECT_EQ(stores->game->GetUpgradeLevel(2), 5);
  EXPECT_EQ(restart().game->GetUpgradeLevel(2), 5);

  // A stored "NoData" counts as absent, so the preferences are asked.
  stores->storage.prefs().setString(stores->game->PrefKey("Other"), Tovix::ProtocolUtil::EncryptString("pref"));
  stores->storage.files().saveString(stores->game->FileTag("Other"), "NoData", stores->game->SaveFileName(),
                                     stores->storage.encrypted());
  EXPECT_EQ(stores->game->GetData("Other"), "pref");

  // Cached coins: load then save writes nothing; added coins are written once.
  GameLocalDataManager& h = *stores->game;
  stores->local->SetLevel(4);
  h.LoadLocalData();
  EXPECT_EQ(h.CurrentLevel.value(), 4);
  h.SaveLocalData();
  EXPECT_FALSE(stores->storage.prefs().hasKey(stores->local->PrefKey("Coin")));
  h.AddCoin(25);
  h.SaveLocalData();
  EXPECT_EQ(stores->local->GetCoin(), 25);
  EXPECT_FALSE(h.isChaged);

  // Cleared levels.
  h.ClearLevel(3);
  EXPECT_EQ(stores->local->GetData("ClearLevel"), "{\"GameClearList\":{\"3\":true}}");
  EXPECT_FALSE(h.IsClearLevel(4));
  EXPECT_TRUE(restart().game->IsClearLevel(3));
  EXPECT_TRUE(reports.empty());
}

TEST_F(StoreTest, QueuedRequestCodec) {
  Stores& s = restart();
  NetworkData d{"Protocol_Login", "{\"ProtocolType\":3,\"JSONProtocol\":\"{}\"}"};
  s.storage.files().save("0", d, "x12iG.es", s.storage.encrypted());
  auto back = s.storage.files().load<NetworkData>("0", "x12iG.es", s.storage.encrypted());
  EXPECT_EQ(back, d);
  // Exactly two strings: the codec's own reader sees the same.
  eng::SaveWriter w;
  NetworkDataSaveType().Write(d, w);
  eng::SaveReader r(w.bytes());
  EXPECT_EQ(r.readString(), d.ProtocolName);
  EXPECT_EQ(r.readString(), d.JSONString);
  EXPECT_TRUE(r.atEnd());
}

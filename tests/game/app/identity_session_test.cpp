/*
 * Checks how the device identity and session stores fall back from memory to the save file and
 * then to the preferences. Each test writes through one set of objects, removes or bypasses a
 * layer, and calls restart() so memory cannot answer. Since restart() destroys the previous set,
 * later steps go through stores or a newly returned reference.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "engine/save/AtomicFile.h"

TEST_F(StoreTest, DeviceIdIsMadeOnceAndFoundAgain) {
  Stores& s = restart();
  EXPECT_EQ(s.device->GetDeviceID(), "");
  EXPECT_EQ(s.device->GetUniqueID(), 0);
  EXPECT_EQ(s.device->GetNickName(), "Guest");
  ASSERT_TRUE(s.device->SetDeviceID());
  const std::string id = s.device->deviceID;
  // The id is the first four characters of the identifier source followed by the clock's ticks: 4
  // + 18 digits gives the 22 characters checked next.
  EXPECT_EQ(id, "lnx1" + std::to_string(kStartTicks));
  EXPECT_EQ(id.size(), 22u);
  // Ticks count 100 ns from year 1, so (638396640000000000 - 621355968000000000) / 10000000 =
  // 1704067200.
  EXPECT_EQ(s.device->getPOSIXTime(), 1704067200);

  EXPECT_EQ(restart().device->GetDeviceID(), id);
  // With the file gone every value comes back from the preferences.
  stores->device->SetUniqueID(4711);
  stores->device->SetNickName("Spinmaster");
  stores->storage.files().deleteFile(stores->device->FileName());
  Stores& t = restart();
  EXPECT_EQ(t.device->GetDeviceID(), id);
  EXPECT_EQ(t.device->GetUniqueID(), 4711);
  EXPECT_EQ(t.device->GetNickName(), "Spinmaster");
  // Reset forgets only the file copy of the device id.
  t.device->SetDeviceID();
  const std::string second = t.device->deviceID;
  t.device->Reset();
  EXPECT_EQ(restart().device->GetDeviceID(), second);
  EXPECT_TRUE(reports.empty());
}

TEST_F(StoreTest, NicknameInTheFileOnlyAndGuestFallsThrough) {
  Stores& s = restart();
  // Written straight to the file, so the preferences hold no nickname and cannot be the source of
  // the answer.
  s.storage.files().saveString("NickName", "FileOnly", s.device->FileName(), s.storage.encrypted());
  EXPECT_EQ(s.device->GetNickName(), "FileOnly");
  s.device->SetNickName("Guest");
  // Stored after SetNickName, which can write this same preference entry and would otherwise
  // replace it.
  s.storage.SetPlayerPref_String(s.device->PrefKey("NickName"), "FromPrefs");
  EXPECT_EQ(s.device->GetNickName(), "FromPrefs");  // a stored Guest looks further
}

// The three blocks share one folder, so each starts with what the previous one stored.
TEST_F(StoreTest, DeviceIdentifierSources) {
  {
    settings.set("device.id_source", "fixed:ab");  // too short to make an id
    Stores& s = restart();
    EXPECT_FALSE(s.device->SetDeviceID());
    EXPECT_TRUE(reported("shorter than 4 characters"));
    EXPECT_EQ(s.device->GetDeviceID(), "");
    EXPECT_EQ(restart().device->GetDeviceID(), "");  // nothing was stored
  }
  {
    settings.set("device.id_source", "random");
    Stores& s = restart();
    ASSERT_TRUE(s.device->SetDeviceID());
    const auto made = eng::readWholeFile(dir.path() / InstantDeviceID::kIdentifierFile);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->size(), 33u);  // 32 hex digits and a line end
    EXPECT_EQ(s.device->deviceID.substr(0, 4), made->substr(0, 4));
    EXPECT_EQ(restart().device->DeviceUniqueIdentifier(), made->substr(0, 32));  // kept, not remade
  }
  {
    // A device id from the random block is already stored here, yet an unknown source still makes
    // SetDeviceID fail.
    settings.set("device.id_source", "bogus");
    reports.clear();
    EXPECT_FALSE(restart().device->SetDeviceID());
    EXPECT_TRUE(reported("unknown device.id_source"));
  }
}

TEST_F(StoreTest, SessionStore) {
  Stores& s = restart();
  EXPECT_EQ(s.session->GetSessionType(), "Guest");
  EXPECT_EQ(s.session->GetSessionID(), "");
  s.session->SetSessionType("Google");
  s.session->SetSessionID("g-123");
  // Setting the default type or an empty id leaves the earlier value in place; clearing takes
  // Reset.
  s.session->SetSessionType("Guest");  // never stored
  s.session->SetSessionID("");
  EXPECT_EQ(s.session->GetSessionType(), "Google");
  EXPECT_EQ(s.session->GetSessionID(), "g-123");
  // The preference key is the file name without its extension joined to the field name, while the
  // file uses the bare field name.
  EXPECT_TRUE(s.storage.prefs().hasKey("LocalData_47SessionType"));
  EXPECT_TRUE(s.storage.files().keyExists("SessionID", "LocalData_47.es", s.storage.encrypted()));

  s.storage.files().deleteFile("LocalData_47.es");
  EXPECT_EQ(restart().session->GetSessionType(), "Google");  // from the preferences
  // Unlike the device store's Reset, this one also clears the preference copy, the only persistent
  // one left for the type after the file was deleted.
  stores->session->Reset();
  EXPECT_EQ(stores->session->GetSessionType(), "Guest");
  EXPECT_EQ(stores->session->GetSessionID(), "");
  stores->session->SetSessionType("GameCenter");
  stores->session->Reset();
  EXPECT_EQ(restart().session->GetSessionType(), "Guest");
  EXPECT_TRUE(reports.empty());
}

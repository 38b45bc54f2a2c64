// The stores on a data folder whose file system fills up: writes the disk refuses stay in memory
// (and read back in this run), the failure is reported once per file and step, and once space is
// back the pending writes reach the disk, so the next start reads them; the request queue keeps
// its requests the same way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "game/app/LocalStorage.h"
#include "game/backend/NetworkDataQueue.h"
#include "support/TempDir.h"

namespace {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& at) : at_(at) {
    std::filesystem::create_directories(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=1m") == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  void Fill() {
    int fd = ::open((at_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char> block(64 * 1024, 'f');
    for (size_t n = block.size(); fd >= 0 && n > 0; n /= 2)
      while (::write(fd, block.data(), n) > 0) {
      }
    if (fd >= 0) ::close(fd);
  }
  void Free() { std::filesystem::remove(at_ + "/filler"); }

 private:
  std::string at_;
  bool mounted_ = false;
  std::string why_;
};

NetworkData Request(const std::string& name) { return NetworkData{name, "{\"n\":\"" + name + "\"}"}; }

}  // namespace

TEST(FullDisk, RefusedWritesWaitInMemoryAndReachTheDiskOnceSpaceIsBack) {
  TempDir dir;
  SmallFileSystem fs(dir.str() + "/mnt");
  if (!fs.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << fs.why() << ")";
  const std::string folder = dir.str() + "/mnt/data";
  eng::Settings settings;
  std::vector<std::string> reports;
  auto reporter = [&](ZarqErrorManager::ErrorTitle, const std::string& m) { reports.push_back(m); };
  std::vector<std::string> queueReports;
  BackendReporter queueReporter = [&](BackendErrorTitle, const std::string& m, const std::vector<std::string>&) {
    queueReports.push_back(m);
  };
  {
    LocalStorage storage(folder, settings);
    storage.setReporter(reporter);
    ASSERT_TRUE(storage.WriteFileString("SaveData_47.es", "Coin", "1000"));
    NetworkDataQueue queue(storage.prefs(), storage.files(), storage.encrypted(), queueReporter);
    ASSERT_TRUE(queue.Put(Request("Protocol_First")));
    EXPECT_FALSE(storage.writesPending());

    fs.Fill();
    for (const char* coins : {"1100", "1200", "1300"}) {
      EXPECT_FALSE(storage.WriteFileString("SaveData_47.es", "Coin", coins));
      storage.SetPlayerPref_String("SaveData_47Coin", coins);
    }
    ASSERT_TRUE(queue.Put(Request("Protocol_Second")));
    EXPECT_TRUE(storage.writesPending());
    // This run reads what it wrote, and the queue still hands out its requests in order.
    EXPECT_EQ(storage.ReadFileString("SaveData_47.es", "Coin"), "1300");
    EXPECT_EQ(storage.GetPlayerPref_String("SaveData_47Coin"), "1300");
    EXPECT_EQ(queue.WaitingCount(), 2);
    EXPECT_EQ(queue.Get()->ProtocolName, "Protocol_First");
    // One report per failing file and step, however many writes failed.
    std::string all;
    for (const auto& r : reports) all += r + "\n";
    EXPECT_EQ(reports.size(), 2u) << all;  // the save file and the preference file
    EXPECT_EQ(queueReports.size(), 1u);

    EXPECT_FALSE(storage.retryPendingWrites());  // still full
    fs.Free();
    EXPECT_TRUE(storage.retryPendingWrites());
    EXPECT_FALSE(storage.writesPending());
    EXPECT_EQ(reports.size(), 2u);
  }
  // The next start reads what was pending.
  LocalStorage storage(folder, settings);
  storage.setReporter(reporter);
  EXPECT_EQ(storage.ReadFileString("SaveData_47.es", "Coin"), "1300");
  EXPECT_EQ(storage.GetPlayerPref_String("SaveData_47Coin"), "1300");
  NetworkDataQueue queue(storage.prefs(), storage.files(), storage.encrypted(), queueReporter);
  EXPECT_EQ(queue.WaitingCount(), 2);
  EXPECT_EQ(queue.Get()->ProtocolName, "Protocol_First");
  queue.Next();
  EXPECT_EQ(queue.Get()->ProtocolName, "Protocol_Second");
}

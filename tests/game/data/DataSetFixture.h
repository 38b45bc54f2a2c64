#pragma once
// One start of the game over a data folder: a root object with the store switch, the constants,
// the local store and the data-set managers, on fresh objects (empty memory layers) each time, so
// a second GameRun over the same folder is a second start. Reports are captured instead of sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "game/app/AppSwitch.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/CharacterBalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/StaticSet.h"
#include "protocol/ProtocolUtil.h"

namespace data_test {

// A fresh folder under the system temp folder, removed with the object.
class Folder {
 public:
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "grumble-data-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::filesystem::path SourceDir() { return GRUMBLE_SOURCE_DIR; }

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    had_ = std::getenv(name) != nullptr;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Writes a set as the data tool does: compact JSON, enciphered, under <dir>/QA46OqbmdA/TX417/<file>.
template <class Set>
void WriteResource(const std::filesystem::path& dir, const std::string& file, const Set& set) {
  std::filesystem::create_directories(dir / "QA46OqbmdA" / "TX417");
  std::ofstream(dir / "QA46OqbmdA" / "TX417" / file, std::ios::binary)
      << Tovix::ProtocolUtil::EncryptString(eng::json::write(set, eng::json::EnumStyle::Number));
}

struct GameRun {
  GameRun(const std::filesystem::path& dir, eng::Settings& settings, std::vector<std::string>* reports)
      : storage(dir, settings) {
    storage.setReporter([reports](ZarqErrorManager::ErrorTitle t, const std::string& msg) {
      if (reports) reports->push_back(std::string(ZarqErrorManager::TitleName(t)) + ": " + msg);
    });
    eng::GameObject* obj = eng::GameObject::Create("GameStart");
    root = obj->AddComponent<GameStart>();
    root->appSwitch = obj->AddComponent<AppSwitch>();
    root->staticSet = obj->AddComponent<StaticSet>();
    root->staticSet->ApplyStore(static_cast<int>(AppSwitch::AppIDType::Tovix_417_Android));
    local = obj->AddComponent<LocalDataManager>(storage, [] { return std::string("data-test-device"); });
    root->localDataManager = local;
    balance = obj->AddComponent<BalanceDataManager>();
    root->balanceDataManager = balance;
    cache = obj->AddComponent<GameBalanceManager>();
    root->gameBalanceManager = cache;
    texts = obj->AddComponent<LocalizationDataManager>();
    root->localizationDataManager = texts;
    characters = obj->AddComponent<CharacterBalanceDataManager>();
  }

  BuiltInMarker Marker(const char* key) {
    return {[this, key] { return local->GetData(key).has_value(); }, [this, key] { local->SetData(key, "Loaded"); }};
  }
  // The start-up installs, as the local store runs them.
  BuiltInInstall InstallBalance() {
    return balance->InstallBuiltIn(local->resourceFolderKey, local->balanceTXTKey, Marker("DataBalance"));
  }
  BuiltInInstall InstallLocalization() {
    return texts->InstallBuiltIn(local->resourceFolderKey, local->localizationTXTKey, Marker("DataLocalization"));
  }

  LocalStorage storage;
  eng::Engine engine;
  GameStart* root = nullptr;
  LocalDataManager* local = nullptr;
  BalanceDataManager* balance = nullptr;
  GameBalanceManager* cache = nullptr;
  LocalizationDataManager* texts = nullptr;
  CharacterBalanceDataManager* characters = nullptr;
};

class DataSetTest : public ::testing::Test {
 protected:
  void SetUp() override { settings.set("device.id_source", "fixed:data-test-device"); }
  // A new start of the game over the same folder (the previous one is torn down first).
  GameRun& Start() {
    run.reset();
    run = std::make_unique<GameRun>(folder.path(), settings, &reports);
    return *run;
  }
  bool Reported(const std::string& part) const {
    for (const auto& r : reports)
      if (r.find(part) != std::string::npos) return true;
    return false;
  }

  Folder folder;
  eng::Settings settings;
  std::vector<std::string> reports;
  std::unique_ptr<GameRun> run;
};

}  // namespace data_test

/*
 * Resolves deployment settings from three layers, each written over the one before: the defaults
 * in table(), a JSON file, then environment variables. reload() runs them in that order, and get()
 * with its typed readers works on the merged map. Values stay text and are parsed when read. The
 * table fixes which keys exist: get and set throw for others, while extra keys in a file are
 * skipped and listed. The map has no lock, so set or reload must not run while another thread
 * reads.
 */
#include "engine/core/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {

// The one place where deployment defaults live.
const std::vector<SettingInfo>& Settings::table() {
  // A key is known only through its row here: the constructor copies the rows into values_, and
  // loadFile, loadEnvironment and set then touch existing keys only. Row order is also the print
  // order of describe(). A value that must not be printed needs the third field set to true.
  static const std::vector<SettingInfo> t = {
      {"protocol.key", "0x7A3F1C52 0x19E4B6D0 0xC2585F3B 0x6D0E9A17", true, "backend protocol key: four 32-bit words"},
      {"protocol.magic1", "0x3B9A71C4", true, "ticket key word 1"},
      {"protocol.magic2", "0x5D2E08F6", true, "ticket key word 2"},
      {"protocol.magic3", "0x81C47A2B", true, "ticket key word 3"},
      {"protocol.magic4", "0xE6F0935D", true, "ticket key word 4"},
      {"save.password", "gRo0Yz7rOc8Bd7Jo6KiP", true, "20-character password of the save files and the error log"},
      {"signin.secret", "Wq4nT8vL2xR6zB1mK9cF3hJ7", true,
       "secret of the sign-in tokens: the sign-in service signs them, the backend verifies them"},
      {"backend.scheme", "http", false, "http or https"},
      {"backend.host", "127.0.0.1", false, "backend host"},
      {"backend.port", "8380", false, "backend port"},
      {"backend.path", "", false, "path prefix before the protocol page"},
      {"backend.ca_file", "", false, "CA bundle that signs a private backend's certificate"},
      {"backend.timeout_seconds", "30", false, "request time-out"},
      {"rooms.host", "127.0.0.1", false, "room and chat service host"},
      {"rooms.port", "5055", false, "room and chat service UDP port"},
      {"rooms.app_id", "grumbleball-rooms-dev", false, "room service application id"},
      {"chat.app_id", "grumbleball-chat-dev", false, "chat service application id"},
      {"store.link_android", "https://play.google.com/store/apps/details?id=com.tovix.grumbleball", false,
       "store page (Android)"},
      {"store.link_ios", "https://apps.apple.com/app/id0000000000", false, "store page (iOS)"},
      {"links.social_page", "https://example.invalid/grumbleball/social", false, "the maker's social-network page"},
      {"links.community_page", "https://example.invalid/grumbleball/community", false,
       "the maker's community page (Korean devices)"},
      {"links.developer_android", "https://play.google.com/store/apps/developer?id=Tovix", false,
       "the maker's developer page (Android store)"},
      {"links.developer_ios", "https://apps.apple.com/developer/id0000000000", false,
       "the maker's developer page (iOS store)"},
      {"shop.cash_info_url", "https://example.invalid/grumbleball/cash-info", false,
       "the shop's cash-information page"},
      {"app.package_name", "com.tovix.grumbleball", false, "package name"},
      {"data.folder", "", false, "data folder (default $XDG_DATA_HOME/grumbleball)"},
      {"device.id_source", "random", false,
       "device identifier: random (created once, kept in the data folder), machine-id, or fixed:<id>"},
      {"device.free_disk_mb", "", false, "force the free disk space reading (MB; 0 = no reading); empty reads it"},
      {"device.language", "", false, "force the system language (e.g. Korean); empty reads the locale"},
      {"log.enabled", "false", false, "console logging (StaticSet.IsLog)"},
      {"clock.file", "", false,
       "shared clock file of the game and the local backend (shift and zone); empty: the system clock"},
      {"reachability.force", "", false, "force internet reachability: online, offline or empty"},
      {"picker.file", "", false, "image the picker returns"},
      {"analytics.file", "", false, "event log file (default <data folder>/events.jsonl)"},
      {"store.catalogue",
       "[{\"id\":\"item_001\",\"price\":\"$0.99\",\"jewels\":100},{\"id\":\"item_002\",\"price\":\"$4.99\",\"jewels\":"
       "550},{\"id\":\"item_003\",\"price\":\"$9.99\",\"jewels\":1200},{\"id\":\"item_004\",\"price\":\"$19.99\","
       "\"jewels\":2500},{\"id\":\"item_005\",\"price\":\"$49.99\",\"jewels\":6500},{\"id\":\"item_006\",\"price\":\"$"
       "99.99\",\"jewels\":14000},{\"id\":\"period_item_001\",\"price\":\"$2.99\",\"days\":7},{\"id\":\"period_item_"
       "004\",\"price\":\"$4.99\",\"days\":7,\"dailyJewels\":50},{\"id\":\"period_item_005\",\"price\":\"$19.99\","
       "\"days\":30,\"jewels\":2000,\"dailyJewels\":100},{\"id\":\"period_item_006\",\"price\":\"$9.99\",\"days\":100}"
       "]",
       false, "store products (JSON array): id, price text, available, jewels, days, dailyJewels"},
      {"store.init", "ok", false, "store stand-in initialisation: ok or fail"},
      {"store.outcomes", "", false,
       "store stand-in: outcomes of the coming purchases, comma list of success, cancelled, failed, pending"},
      {"store.settle_pending", "false", false, "store stand-in: a pending purchase is delivered at the next start"},
      {"store.signing_key", "926b71f804749faf4fba0fda1a549891c42e2285d865ac6326149caba7032d5e", true,
       "store stand-in: Ed25519 private seed (hex) that signs purchase tokens"},
      {"backend.store_public_key", "12d1306d29fe68318acce8f69be5786950dfb93c6ad921b1d2f2a82bfa8756dd", true,
       "backend: Ed25519 public key (hex) that checks purchase tokens"},
      {"backend.free_gold_cooldown_seconds", "14400", false, "backend: seconds between two free-gold claims"},
      {"ads.outcomes", "", false,
       "ads stand-in: outcomes of the coming ads, comma list of watched, skipped, failed, nofill"},
      {"ads.unit.banner_android", "grumble-banner-android", false, "banner unit (Android)"},
      {"ads.unit.banner_ios", "grumble-banner-ios", false, "banner unit (iOS)"},
      {"ads.unit.interstitial_android", "grumble-interstitial-android", false, "interstitial unit (Android)"},
      {"ads.unit.interstitial_ios", "grumble-interstitial-ios", false, "interstitial unit (iOS)"},
      {"ads.unit.rewarded_android", "grumble-rewarded-android", false, "rewarded-video unit (Android)"},
      {"ads.unit.rewarded_ios", "grumble-rewarded-ios", false, "rewarded-video unit (iOS)"},
  };
  return t;
}

Settings::Settings() {
  for (const auto& s : table()) values_[s.key] = s.defaultValue;
}

Settings& Settings::instance() {
  // A settings file that cannot be read throws out of here; the half-made object goes with it.
  static Settings* s = [] {
    // If reload() throws, the static stays uninitialised and the next call to instance() tries
    // again from the start. On success the object is released and never deleted, so code that runs
    // during static destruction can still read settings.
    std::unique_ptr<Settings> p(new Settings());
    p->reload();
    return p.release();
  }();
  return *s;
}

// The reference points into the map and stays valid, since no entry is ever erased, but a later
// set or reload changes the text seen through it. Copy the value to keep it.
const std::string& Settings::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) throw std::out_of_range("unknown setting: " + key);
  return it->second;
}

// The fallback covers bad values, not bad keys: get() stands outside the try, so an unknown key
// still throws.
int Settings::getInt(const std::string& key, int fallback) const {
  const std::string& v = get(key);
  try {
    size_t used = 0;
    // Base 0 takes the base from the prefix: "0x10" reads as 16, "010" as octal 8. Text left over
    // after the number, as in "30s", gives the fallback through the length check; empty or
    // overflowing text makes stoi throw and gives it too.
    int n = std::stoi(v, &used, 0);
    return used == v.size() ? n : fallback;
  } catch (...) {
    return fallback;
  }
}

bool Settings::getBool(const std::string& key) const {
  std::string v = get(key);
  // The cast to unsigned char matters because tolower is undefined for negative char values, which
  // non-ASCII bytes can be. Words outside the list below, and empty text, read as false.
  for (auto& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return v == "1" || v == "true" || v == "yes" || v == "on";
}

// Refusing unknown keys keeps the map's keys equal to the table's, which describe() relies on when
// it calls at(). The change lasts until the next reload().
void Settings::set(const std::string& key, const std::string& value) {
  auto it = values_.find(key);
  if (it == values_.end()) throw std::out_of_range("unknown setting: " + key);
  it->second = value;
}

Settings::TextPosition Settings::positionOf(const std::string& text, size_t byte) {
  // The parser counts bytes from 1 and points one past the last byte it read.
  const size_t end = std::min(text.size(), byte > 0 ? byte - 1 : 0);
  TextPosition at;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}

// Parsing and the object check come before the first write to values_, so a malformed file leaves
// the settings as they were. Keys the file does not name keep their present value.
std::vector<std::string> Settings::loadFile(const std::string& path) {
  std::vector<std::string> unknown;
  // Binary mode keeps line endings untranslated, so the parser's byte count matches the bytes on
  // disk.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read settings file " + path);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text, nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's own message quotes the text around the fault, and a settings file holds
    // secrets: the error names only the place.
    const TextPosition at = positionOf(text, e.byte);
    throw std::runtime_error("settings file " + path + ": not valid JSON at line " + std::to_string(at.line) +
                             ", column " + std::to_string(at.column));
  }
  if (!j.is_object()) throw std::runtime_error("settings file is not a JSON object: " + path);
  for (auto& [k, v] : j.items()) {
    if (!values_.count(k)) {
      unknown.push_back(k);
      continue;
    }
    // Strings are taken without their quotes, which dump() would keep. Other types become their
    // JSON text: 8380 gives "8380" and true gives "true", which getInt and getBool can read.
    values_[k] = v.is_string() ? v.get<std::string>() : v.dump();
  }
  return unknown;
}

// The mapping cannot be undone, because a dot and an underscore both end up as an underscore:
// "rooms.app_id" gives GRUMBLE_ROOMS_APP_ID. That is why lookups go from key to name.
static std::string envName(const std::string& key) {
  std::string n = "GRUMBLE_";
  for (char c : key) n += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return n;
}

void Settings::loadEnvironment() {
  for (auto& [k, v] : values_) {
    // A variable that is set but empty still overrides, and so can blank out a value from the
    // file; only an unset one leaves the value alone.
    if (const char* e = std::getenv(envName(k).c_str())) v = e;
  }
}

// Values given through set() are lost here. If the file throws, the defaults are already back in
// place and the environment has not been applied.
void Settings::reload() {
  for (const auto& s : table()) values_[s.key] = s.defaultValue;
  std::string file;
  // A file named this way must exist, or loadFile throws. Setting the variable to empty text
  // leaves file empty and skips the default location too, which gives a run on defaults and
  // environment alone.
  if (const char* f = std::getenv("GRUMBLE_SETTINGS")) {
    file = f;
  } else {
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME")) base = std::string(h) + "/.config";
    // The default file is optional, so its presence is checked first instead of letting loadFile
    // fail.
    if (!base.empty() && std::filesystem::exists(base + "/grumbleball/settings.json"))
      file = base + "/grumbleball/settings.json";
  }
  if (!file.empty()) loadFile(file);
  loadEnvironment();
}

std::string Settings::describe() const {
  std::ostringstream os;
  // Walks the table instead of the map to keep the table's order and reach the secret flag. A
  // secret shows as "<set>" even when its value is empty.
  for (const auto& s : table()) {
    os << s.key << " = " << (s.secret ? std::string("<set>") : values_.at(s.key)) << "\n";
  }
  return os.str();
}

// An explicit data.folder wins, then XDG_DATA_HOME when it is not empty, then HOME, and last a
// folder under the working directory.
std::string Settings::dataFolder() const {
  std::string dir = get("data.folder");
  if (dir.empty()) {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) dir = std::string(x) + "/grumbleball";
    else if (const char* h = std::getenv("HOME")) dir = std::string(h) + "/.local/share/grumbleball";
    else dir = "./grumbleball-data";
  }
  // With an error_code, create_directories reports failure without throwing; the path is returned
  // either way, and a caller meets the failure when it opens a file there.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace eng

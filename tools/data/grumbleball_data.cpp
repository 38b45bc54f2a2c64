// grumbleball-data: turns the readable data-set sources into the game's built-in resources.
//
//   grumbleball-data balance <balance.json> <output>
//   grumbleball-data localization <localization.json> <output>
//
// The source is read as a balance (localisation) set, so a source that is not one fails the
// build; its compact JSON is enciphered with the protocol's text cipher (the key comes from the
// deployment settings, as in the game) and written atomically. The key is never printed.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/json/Record.h"
#include "engine/save/AtomicFile.h"
#include "protocol/PData_Balance.h"
#include "protocol/PData_Localization.h"
#include "protocol/ProtocolUtil.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: grumbleball-data balance <balance.json> <output>\n"
               "       grumbleball-data localization <localization.json> <output>\n");
  return 2;
}

std::string readSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class Set>
std::string compact(const std::string& text, const std::string& path, size_t* items) {
  Set set;
  try {
    set = eng::json::read<Set>(text);
  } catch (const eng::json::Error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  if constexpr (std::is_same_v<Set, PData_Balance>) *items = set.BalanceDataList.size();
  else *items = set.LocalizationDataList.size();
  return eng::json::write(set, eng::json::EnumStyle::Number);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return usage();
  const std::string kind = argv[1];
  const std::string source = argv[2];
  const std::filesystem::path output = argv[3];
  try {
    const std::string text = readSource(source);
    size_t items = 0;
    std::string json;
    if (kind == "balance") json = compact<PData_Balance>(text, source, &items);
    else if (kind == "localization") json = compact<PData_Localization>(text, source, &items);
    else return usage();
    if (items == 0) throw std::runtime_error(source + ": the set has no entries");
    const std::string enciphered = Tovix::ProtocolUtil::EncryptString(json);
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path());
    eng::writeFileAtomic(output, enciphered);
    // An application resource, readable by whoever runs the game.
    std::filesystem::permissions(output, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    std::printf("grumbleball-data: %s set, %zu entries -> %s\n", kind.c_str(), items, output.string().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grumbleball-data: %s\n", e.what());
    return 1;
  }
}

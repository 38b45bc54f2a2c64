#pragma once
// The data sets and account settings the local backend serves, as the command-line tool sets
// them up at start: the balance and localisation sets are the game's built-in ones (the enciphered
// resources the game installs at its first start) unless a file with a newer set is given; the
// notice and the cross-promotion list only when a file is given; the application versions for
// the version check and the gifts every account receives once, when given.
//
// The login sends a set only to a client whose version of it is older (KindHandlers).
#include <optional>
#include <string>
#include <vector>

namespace localbackend {

class LocalBackend;

struct DataSetOptions {
  std::string balanceFile;            // a PData_Balance; empty: the built-in set
  std::string localizationFile;       // a PData_Localization; empty: the built-in set
  std::string noticeFile;             // a Tovix.PData_Notice
  std::string crosspromotionFile;     // a Tovix.PData_Crosspromotion
  std::optional<int> latestVersion;   // AppVersion.Latest: older clients are offered an update
  std::optional<int> minimumVersion;  // AppVersion.Minimum: older clients must update
  std::vector<std::string> gifts;     // "message:coins:jewels", each given to every account once
  std::vector<std::string> slots;     // "CHEST[:SECONDS]", a chest slot each account gets once
  // A starter inventory every new account gets (development and tests): a JSON object of category
  // name ("Character_A", "Parts_1", "Goods", ...) to the category's JSON value. Its item lists are
  // checked against the balance set served, and every category by the rules of an update.
  std::string starterFile;
};

// Stores the sets and settings in the backend's server state. Throws std::runtime_error naming
// the file when a set cannot be read or is not a set of its kind, or a gift is malformed.
void InstallDataSets(LocalBackend& backend, const DataSetOptions& options);

// The text of a set file (or of the built-in set of that name when `file` is empty), checked to
// be a set of its kind and written compactly. `kind` is "balance", "localization", "notice" or
// "crosspromotion".
std::string LoadDataSet(const std::string& kind, const std::string& file);

}  // namespace localbackend

#pragma once
// Reading the built-in data sets: a resource enciphered with the protocol's text cipher that holds
// one balance or localisation set. The game installs them at start-up; the local backend serves
// them as its default sets.
#include <stdexcept>
#include <string>

#include "protocol/PData_Balance.h"
#include "protocol/PData_Localization.h"

// A built-in set that cannot be loaded (missing resource, undecipherable, not a set).
class DataSetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads folderKey + "/TX417/" + fileKey from the built-in resources, deciphers it and reads it as
// a set. Throws DataSetError.
PData_Balance LoadBuiltInBalance(const std::string& resourceFolderKey, const std::string& fileKey);
PData_Localization LoadBuiltInLocalization(const std::string& resourceFolderKey, const std::string& fileKey);

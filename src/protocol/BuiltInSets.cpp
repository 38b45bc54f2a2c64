/*
 * Turns two path parts into a typed data set: LoadText fetches the enciphered text, DecryptString
 * deciphers it and eng::json::read fills the record. Both public loaders share one template and
 * differ in the record type and the word used in error messages.
 */
#include "protocol/BuiltInSets.h"

#include "engine/json/Record.h"
#include "protocol/BuiltInResources.h"
#include "protocol/ProtocolUtil.h"

namespace {

template <class Set>
Set LoadBuiltIn(const std::string& resourceFolderKey, const std::string& fileKey, const std::string& kind) {
  const std::string path = resourceFolderKey + "/TX417/" + fileKey;
  std::string text;
  // Separate try blocks tell an unreadable resource from readable text of the wrong shape. This
  // one also catches bad cipher settings, which DecryptString can meet on first use.
  try {
    text = Tovix::ProtocolUtil::DecryptString(BuiltInResources::LoadText(path));
  } catch (const std::exception& e) {
    throw DataSetError("built-in " + kind + " set " + path + ": " + e.what());
  }
  try {
    return eng::json::read<Set>(text);
  } catch (const eng::json::Error& e) {
    throw DataSetError("built-in " + kind + " set " + path + " is not a " + kind + " set: " + e.what());
  }
}

}  // namespace

PData_Balance LoadBuiltInBalance(const std::string& resourceFolderKey, const std::string& fileKey) {
  return LoadBuiltIn<PData_Balance>(resourceFolderKey, fileKey, "balance");
}

PData_Localization LoadBuiltInLocalization(const std::string& resourceFolderKey, const std::string& fileKey) {
  return LoadBuiltIn<PData_Localization>(resourceFolderKey, fileKey, "localisation");
}

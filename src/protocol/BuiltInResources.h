#pragma once
// The application's built-in resources: the enciphered balance and localisation sets that the data
// tool (tools/data, target `grumble_resources`) writes at build time.
//
// Folder() finds the resource folder:
//   1. the environment variable GRUMBLE_RESOURCES_DIR when it is set and not empty;
//   2. else the first folder named "resources" in the running binary's folder or one of its
//      parents (the build tree puts it at <build>/resources, next to src/, tests/ and tools/);
//   3. else "<binary folder>/resources", which then fails to load with a clear error.
// A resource path is relative to that folder, "/"-separated, without an extension
// ("QA46OqbmdA/TX417/klyO538HMz").
#include <filesystem>
#include <stdexcept>
#include <string>

class BuiltInResources {
 public:
  static std::filesystem::path Folder();
  // The text of a resource. Throws ResourceError when the path is not a plain relative path,
  // or the resource is missing or cannot be read.
  static std::string LoadText(const std::string& path);
};

class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

#pragma once
// The one error type of player preferences and save files.
#include <stdexcept>
#include <string>

namespace eng {

enum class SaveErrorKind {
  Io,            // the file system refused a read, write, rename or delete
  Damaged,       // the file is truncated, altered, or was written under another password
  Encryption,    // encrypted where plain was expected, or the other way round
  MissingFile,   // load from a file that does not exist
  MissingTag,    // load of a tag the file does not hold
  TypeMismatch,  // the tag holds another type of value
  BadName,       // a file name that is not a plain name inside the folder
};

const char* toString(SaveErrorKind kind);

class SaveError : public std::runtime_error {
 public:
  SaveError(SaveErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  SaveErrorKind kind() const { return kind_; }

 private:
  SaveErrorKind kind_;
};

}  // namespace eng

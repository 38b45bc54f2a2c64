#pragma once
// Where the balance and localisation data sets keep their layers: the local storage of the root's
// local store (the process storage without a root, or the one a test hands a manager), and the
// root's application constants.
#include <string>

class LocalStorage;
class StaticSet;

class DataSetStore {
 public:
  // `chosen` when given, else the root local store's storage, else LocalStorage::instance().
  static LocalStorage& Storage(LocalStorage* chosen);
  // The root's constants, or null without a root.
  static StaticSet* Static();
};

#pragma once
// The process-wide seams of the game: the links structs (what a part asks of the parts that come
// with other screens) and the default contexts (what a part asks of the roots around it). Every
// one of them is reached the same way,
//
//   Seam<MatchLinks>().showRewardGold = ...;     Seam<CharacterContext>().room
//
// and every one of them goes back to its defaults through one call, ResetSeams(), which the test
// fixtures make through the shared test support. A seam object is made, with its defaults, the
// first time it is asked for. A part that brings its own object in place of the defaults installs
// it (InstallSeam) and takes it away again (InstallSeam<T>(nullptr)); the reset takes every
// installed object away.
//
// A seam is either a virtual whose default lives on the root that owns it, or one slot of a links
// struct that the part bringing the answer sets; never both for the same seam.
#include <type_traits>

namespace seam_detail {
// Registers a reset made by ResetSeams; returns true so it can initialise a flag.
bool AddReset(void (*reset)());

template <class T>
struct Entry {
  T defaults{};
  T* installed = nullptr;
};

template <class T>
Entry<T>& EntryOf() {
  static Entry<T>* const entry = [] {
    static Entry<T> made;
    AddReset([] {
      Entry<T>& e = EntryOf<T>();
      e.installed = nullptr;
      e.defaults = T{};
    });
    return &made;
  }();
  return *entry;
}
}  // namespace seam_detail

// The seam object of type T of the running game: the installed one, or the defaults.
template <class T>
T& Seam() {
  static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                "a seam object is made with its defaults and reset by assignment");
  seam_detail::Entry<T>& e = seam_detail::EntryOf<T>();
  return e.installed ? *e.installed : e.defaults;
}

// Puts an object of the caller's in place of the defaults of T (nullptr: the defaults again). The
// caller keeps the object alive while it is installed.
template <class T>
void InstallSeam(T* object) {
  seam_detail::EntryOf<T>().installed = object;
}

// Every seam object back to its defaults, every installed object taken away, and the extra resets
// (process-wide callbacks that are not kept in a seam object) run.
void ResetSeams();

// A reset of process-wide state that is not kept in a seam object (for example the completion
// callbacks of the request classes); ResetSeams runs it.
inline bool AddSeamReset(void (*reset)()) { return seam_detail::AddReset(reset); }

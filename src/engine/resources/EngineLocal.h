#pragma once
// State that lives exactly as long as one engine (a physics world, the input state, the tween
// list, the pools, ...). It is made on first use for the current engine and owned by a hook of
// that engine, so it goes away with the engine's hook table; tests may create and destroy engines
// freely. T is constructed with the engine; its destructor must not call back into the engine.
#include <climits>
#include <memory>

#include "engine/core/Engine.h"

namespace eng {

template <class T>
class EngineLocal {
 public:
  // The instance of the current engine, made on first use.
  static T& get() {
    Engine& e = Engine::current();
    Slot& s = slot();
    if (s.engine == &e && !s.weak.expired()) return *s.raw;
    auto owned = std::make_shared<T>(e);
    s.engine = &e;
    s.weak = owned;
    s.raw = owned.get();
    // The hook does nothing but keep the instance alive until the engine is gone.
    e.AddHook(
        Phase::Destroy, [owned] {}, INT_MAX);
    return *s.raw;
  }

  // The instance of the current engine, or null when none was made (or there is no engine).
  static T* find() {
    Engine* e = Engine::tryCurrent();
    Slot& s = slot();
    if (!e || s.engine != e || s.weak.expired()) return nullptr;
    return s.raw;
  }

  // A weak handle, for holders that may outlive the engine.
  static std::weak_ptr<T> weak() {
    get();
    return slot().weak;
  }

 private:
  struct Slot {
    Engine* engine = nullptr;
    std::weak_ptr<T> weak;
    T* raw = nullptr;
  };
  static Slot& slot() {
    static Slot s;
    return s;
  }
};

}  // namespace eng

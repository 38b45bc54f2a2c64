#pragma once
// A value with observers. Every Set notifies, also when the value does not change.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace eng {

template <class T>
class Observable {
 public:
  using Observer = std::function<void(const T&)>;

  Observable() : core_(std::make_shared<Core>()) {}
  explicit Observable(T initial) : core_(std::make_shared<Core>()) { core_->value = std::move(initial); }
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;
  ~Observable() { core_->closed = true; }

  const T& Value() const { return core_->value; }
  operator const T&() const { return core_->value; }

  // Stores the value and notifies every observer, in subscription order.
  void Set(T v) {
    core_->value = std::move(v);
    Notify();
  }
  Observable& operator=(T v) {
    Set(std::move(v));
    return *this;
  }

  // The observer is called at once with the current value when `emitCurrent` is true, then on
  // every Set until the subscription is disposed.
  [[nodiscard]] Subscription Subscribe(Observer fn, bool emitCurrent = true) {
    auto obs = std::make_shared<Entry>();
    obs->fn = std::move(fn);
    core_->observers.push_back(obs);
    if (emitCurrent) {
      Observer copy = obs->fn;  // the observer may dispose itself
      copy(core_->value);
    }
    return Subscription(obs);
  }

  size_t ObserverCount() const {
    size_t n = 0;
    for (auto& o : core_->observers)
      if (o->Alive()) ++n;
    return n;
  }

 private:
  struct Entry : Disposable {
    Observer fn;
    bool disposed = false;
    void Dispose() override { disposed = true; }
    bool Alive() const override { return !disposed; }
  };
  struct Core {
    T value{};
    std::vector<std::shared_ptr<Entry>> observers;
    bool closed = false;
  };

  void Notify() {
    // Observers added or removed during a notification take effect from the next one.
    auto core = core_;
    auto list = core->observers;
    for (auto& o : list) {
      if (o->disposed) continue;
      Observer fn = o->fn;
      fn(core->value);
      if (core->closed) return;
    }
    auto& obs = core->observers;
    obs.erase(std::remove_if(obs.begin(), obs.end(), [](auto& o) { return o->disposed; }), obs.end());
  }

  std::shared_ptr<Core> core_;
};

}  // namespace eng

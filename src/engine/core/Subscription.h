#pragma once
// A handle to something that runs until it is disposed: a timer, an observer, a routine.
//
// Subscription owns its target: destroying or reassigning it disposes the target, so a field
// that is re-armed (`timer = Timer::Once(...)`) cancels what it held before. Detach() lets the
// target run on without a holder. Disposing is idempotent, safe on an empty subscription, and
// safe from inside the target's own callback.
#include <memory>
#include <utility>

namespace eng {

class Disposable {
 public:
  virtual ~Disposable() = default;
  virtual void Dispose() = 0;
  // False once disposed or finished on its own (a one-shot that fired).
  virtual bool Alive() const = 0;
};

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<Disposable> target) : target_(std::move(target)) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& o) noexcept : target_(std::move(o.target_)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Dispose();
      target_ = std::move(o.target_);
    }
    return *this;
  }
  ~Subscription() { Dispose(); }

  void Dispose() {
    // Released before the call, so a callback that disposes its own holder again is harmless.
    if (auto t = std::move(target_)) t->Dispose();
  }
  // Lets the target run on unheld; it can no longer be cancelled through this handle.
  void Detach() { target_.reset(); }
  // True while the target is armed.
  bool Active() const { return target_ && target_->Alive(); }
  explicit operator bool() const { return Active(); }
  bool Empty() const { return target_ == nullptr; }

 private:
  std::shared_ptr<Disposable> target_;
};

}  // namespace eng

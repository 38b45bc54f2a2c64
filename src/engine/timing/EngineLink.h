#pragma once
// Lets an engine service attach its phase hooks lazily to whichever engine currently exists.
//
// The hooks capture a token; when the engine is destroyed its hooks go with it, the token dies
// and the service is told to drop the state that belonged to that engine. The next use with a
// new engine attaches again.
#include <functional>
#include <memory>

#include "engine/core/Engine.h"

namespace eng::detail {

class EngineLink {
 public:
  struct Token {
    std::function<void()> onGone;
    ~Token() {
      if (onGone) onGone();
    }
  };
  using Attach = std::function<void(Engine&, const std::shared_ptr<Token>&)>;

  // Returns the current engine, attaching first when this service is not attached to it.
  // `onGone` runs when the attached engine is destroyed.
  Engine& Ensure(const Attach& attach, std::function<void()> onGone) {
    Engine& e = Engine::current();
    if (engine_ == &e && !token_.expired()) return e;
    auto token = std::make_shared<Token>();
    token->onGone = [this, fn = std::move(onGone)] {
      engine_ = nullptr;
      fn();
    };
    engine_ = &e;
    token_ = token;
    attach(e, token);
    return e;
  }
  bool Attached() const { return engine_ != nullptr && !token_.expired(); }

 private:
  Engine* engine_ = nullptr;
  std::weak_ptr<Token> token_;
};

}  // namespace eng::detail

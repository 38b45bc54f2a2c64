#pragma once
// Base of scene objects and components, and references that become null once their target is
// destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

struct ObjectHandle {
  bool alive = true;
};

class Object {
 public:
  Object() : handle_(std::make_shared<ObjectHandle>()), id_(++nextId_) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { handle_->alive = false; }

  const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }
  // Unique, increasing creation number.
  std::uint64_t instanceId() const { return id_; }
  // False once destruction has begun.
  bool alive() const { return handle_->alive; }

 protected:
  void markDead() { handle_->alive = false; }

 private:
  std::shared_ptr<ObjectHandle> handle_;
  std::uint64_t id_;
  static inline std::uint64_t nextId_ = 0;
};

// A stored reference to a scene object or component. It reads as null once the target is
// destroyed, so holders can test it the way game code tests a destroyed object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : handle_(p ? p->handle() : nullptr), ptr_(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return handle_ && handle_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    handle_.reset();
    ptr_ = nullptr;
  }

 private:
  std::shared_ptr<ObjectHandle> handle_;
  T* ptr_ = nullptr;
};

}  // namespace eng

#pragma once
// A scene: a named set of root objects built by registered code.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// State of an asynchronous scene load, polled by the caller.
struct AsyncOperation {
  std::string sceneName;
  bool isDone = false;
  float progress = 0.0f;
};

}  // namespace eng

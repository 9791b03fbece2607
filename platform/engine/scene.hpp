#pragma once
// Scenes and the record of a scene operation. A scene owns its root objects (and through them
// every object below); the SceneManager keeps every scene record it made for its own lifetime, so
// a Scene* stays valid after the scene is unloaded (isLoaded() is false then).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/event.hpp"

namespace lv::engine {

class GameObject;
class SceneManager;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  // Unique among the scenes of the process.
  std::int32_t handle() const { return handle_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  // The root objects in order.
  std::vector<GameObject*> GetRootGameObjects() const { return roots_; }

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;

  Scene(std::string name, std::int32_t handle) : name_(std::move(name)), handle_(handle) {}

  std::string name_;
  std::int32_t handle_;
  bool loaded_ = false;
  bool suspended_ = false;  // being built: its objects get Awake/OnEnable when the build ends
  bool hidden_ = false;     // the staging area of instantiation: never searched, never listed
  std::vector<GameObject*> roots_;
};

// The record of a scene load or unload. Scene operations run at the end of the frame (the frame
// loop's Cleanup phase) in the order they were asked for; progress is 0 until then and 1 after.
// A failed operation is done with a non-empty error text.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  const std::string& error() const { return error_; }
  bool succeeded() const { return done_ && error_.empty(); }
  // Raised once when the operation is done (after sceneLoaded / sceneUnloaded).
  Event<AsyncOperation&> completed;

 private:
  friend class SceneManager;
  bool done_ = false;
  float progress_ = 0;
  std::string error_;
};

}  // namespace lv::engine

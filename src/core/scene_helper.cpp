/*
 * Starts scene operations on the current scene manager and hands each one to a detached task that
 * polls it and then runs the callback. Without a scene manager the call logs an error, starts
 * nothing and never runs the callback.
 */
#include "core/scene_helper.hpp"

#include <memory>
#include <utility>

#include "engine/debug.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

namespace {

// Takes its arguments by value: the caller has returned by the time the task resumes, so the
// coroutine itself must own the operation and the callback.
lv::engine::Task<void> CallWhenDone(std::shared_ptr<lv::engine::AsyncOperation> operation,
                                    SceneHelpler::Callback callback) {
  // The raw pointer stays valid while polling because the operation parameter lives as long as the
  // coroutine.
  const lv::engine::AsyncOperation* op = operation.get();
  auto done = [op] { return op->isDone(); };
  co_await lv::engine::WaitUntil(done);
  if (callback) callback();
}

lv::engine::SceneManager* Manager(const char* what) {
  lv::engine::SceneManager* manager = lv::engine::SceneManager::Current();
  if (manager == nullptr) lv::engine::Debug::LogError(std::string("[SceneHelpler] ") + what + ": no scene manager");
  return manager;
}

}  // namespace

void SceneHelpler::LoadScene(const std::string& sceneName, Callback callback) {
  if (auto* manager = Manager("LoadScene")) {
    CallWhenDone(manager->LoadScene(sceneName, lv::engine::LoadSceneMode::Single), std::move(callback)).Forget();
  }
}

void SceneHelpler::LoadAdditionScene(const std::string& sceneName, Callback callback) {
  if (auto* manager = Manager("LoadAdditionScene")) {
    CallWhenDone(manager->LoadScene(sceneName, lv::engine::LoadSceneMode::Additive), std::move(callback)).Forget();
  }
}

void SceneHelpler::RemoveAdditionScene(const std::string& sceneName, Callback callback) {
  if (auto* manager = Manager("RemoveAdditionScene")) {
    CallWhenDone(manager->UnloadScene(sceneName), std::move(callback)).Forget();
  }
}

}  // namespace Lumaville

#pragma once
// SceneHelpler: scene loads and unloads with a completion callback. Each call starts the scene
// manager's operation and a fire-and-forget task that checks once per frame until the operation
// is done, then runs the callback (also when the operation failed; its error is logged by the
// scene manager). Main thread.
#include <functional>
#include <string>

namespace Lumaville {

class SceneHelpler {
 public:
  SceneHelpler() = delete;
  using Callback = std::function<void()>;

  // Loads the scene alone (every other loaded scene is unloaded).
  static void LoadScene(const std::string& sceneName, Callback callback = {});
  // Loads the scene beside the loaded ones.
  static void LoadAdditionScene(const std::string& sceneName, Callback callback = {});
  // Unloads the first loaded scene of that name.
  static void RemoveAdditionScene(const std::string& sceneName, Callback callback = {});
};

}  // namespace Lumaville

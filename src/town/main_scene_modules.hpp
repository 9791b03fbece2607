#pragma once
// MainSceneModules: the modules of the running main scene that belong to a feature (held by the
// main scene's module controller, looked up by the feature that owns them). The application
// implements it over the running main scene; each answers null while none runs. Main thread.

namespace Lumaville {

class CouplePrivilegeManager;

class MainSceneModules {
 public:
  virtual ~MainSceneModules() = default;
  // The couple lines of the running main scene.
  virtual CouplePrivilegeManager* CouplePrivilege() const = 0;
};

}  // namespace Lumaville

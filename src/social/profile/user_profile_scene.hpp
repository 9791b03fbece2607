#pragma once
// UserProfileScene: the root of the additive scene of node UserProfile. It holds every part of the
// profile screen as a component in three arrays, filled in three passes one after another: the
// pre-init components with the target data before the show animation, the main components under the
// dimming overlay after it, the post-init components last. Each component is initialised, given the
// scene's two callbacks, registered under its value and filled, strictly one after another; a
// component that faults is logged and left out, and the ones after it still run. A component asks
// for values to be filled again (under the clear overlay); the scene fills every registered
// component of each value in registration order. When the scene goes, its components are disposed,
// the opener's close callback gets the change record and the target data is reset.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "social/profile/base_profile_component.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine {
class SceneManager;
}  // namespace lv::engine

namespace Lumaville {
class SlotList;
}

namespace Lumaville::Profile {

class UserProfileScene : public NavigationScene, public lv::core::WithLifetime {
 public:
  using Components = std::vector<lv::engine::Ref<BaseProfileComponent>>;

  Components preInitProfileComponents;
  Components profileComponents;
  Components postInitProfileComponents;
  lv::engine::Ref<lv::engine::GameObject> mainPanel;
  lv::engine::Ref<lv::engine::GameObject> overlayPopupObject;
  std::map<ProfileComponentValue, Components> mapProfileComponent;

  // After TargetProfileData::SetData: the target data and the pre-init components under the
  // dimming overlay, then the show animation and the tutorial message. Not awaited.
  void PreInitailize();
  lv::engine::Task<void> PreInitializeAndSetValue();
  // The own data read again from the server, or the other player's friend state, skills, follow
  // state and club.
  static lv::engine::Task<void> InitalizeProfileData();
  lv::engine::Task<void> InitializeAndSetValue();
  lv::engine::Task<void> InitializeAndSetValueComponents(Components components);
  lv::engine::Task<void> UpdateComponentValues(std::vector<ProfileComponentValue> profileComponents);

  void WhenReOpen(OpenNodeParameters parameters) override;
  void OnClose() override;

  // Whether each pass has finished.
  bool IsPreInitialized() const { return preInitialized_; }
  bool IsInitialized() const { return initialized_; }

  // The scene "UserProfile": its root with the screen's panels and the registered components
  // (composition root).
  static void RegisterScene(lv::engine::SceneManager& scenes);

  // The pass a registered component is filled in.
  enum class Pass { PreInit, Main, PostInit };
  // Makes one component of the screen under the main panel; the popups it opens go under the
  // popup layer (the screen's root).
  using ComponentBuilder =
      std::function<BaseProfileComponent*(lv::engine::Transform* panel, lv::engine::Transform* popupLayer)>;
  // Each new screen makes the registered components, in registration order within each pass.
  static void RegisterComponent(Pass pass, ComponentBuilder builder);
  static std::size_t RegisteredComponentCount();
  static void ClearRegisteredComponents();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

 protected:
  void Initialize() override;
  void OnDestroy() override;

 private:
  bool preInitialized_ = false;
  bool initializeRequested_ = false;
  bool initialized_ = false;
};

}  // namespace Lumaville::Profile

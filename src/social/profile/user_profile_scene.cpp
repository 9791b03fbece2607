/*
 * Builds the profile screen and brings its components up in three passes: pre-init, main and
 * post-init. PreInitailize loads the target data and runs the first pass; an Initialize that comes
 * earlier is held back until that is done, then runs the other two. Registered components are kept
 * by kind in mapProfileComponent, through which UpdateComponentValues refreshes them when a
 * component reports a change. The scene can be destroyed during a wait, so tasks check a lifetime
 * token or a Ref before going on.
 */
#include "social/profile/user_profile_scene.hpp"

#include "core/slot_list.hpp"

#include <exception>
#include <string>
#include <utility>

#include "base/exception_text.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui_animation.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "social/profile/profile_layout.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/target_profile_data.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/popups/base_popup.hpp"

namespace Lumaville::Profile {

namespace {

std::string FaultText(const std::exception_ptr& fault) { return lv::DescribeException(fault, "an unknown fault"); }

void LogComponentFault(BaseProfileComponent& component, const char* step, const std::exception_ptr& fault) {
  lv::engine::Debug::LogError("The profile component " + std::string(ProfileComponentName(component.ProfileComponent())) +
                              " failed in " + step + ": " + FaultText(fault));
}

}  // namespace

void UserProfileScene::PreInitailize() {
  // The passes register components again, so entries left here would be listed twice and refreshed
  // twice.
  mapProfileComponent.clear();
  lv::engine::Ref<UserProfileScene> self(this);
  ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() -> lv::engine::Task<void> {
    if (!self) return lv::engine::CompletedTask();
    return self->PreInitializeAndSetValue();
  });
}

lv::engine::Task<void> UserProfileScene::PreInitializeAndSetValue() {
  const lv::core::LifetimeToken alive = AliveToken();
  co_await InitalizeProfileData();
  if (!alive) co_return;
  co_await InitializeAndSetValueComponents(preInitProfileComponents);
  if (!alive) co_return;
  // From here Initialize runs at once. A call that came during the waits above only set
  // initializeRequested_ and is made up for at the end of this method.
  preInitialized_ = true;
  if (uiAnimation) uiAnimation->Show();
  TutorialPanel::ShowTutorialMessage(TutorialKey::Character_Info, nullptr, nullptr);
  // The main pass waits for the target data: it runs now when the scene asked for it meanwhile.
  if (initializeRequested_) Initialize();
}

lv::engine::Task<void> UserProfileScene::InitalizeProfileData() {
  TargetProfileData::Initialize();
  if (TargetProfileData::IsSelf()) {
    // The refresh is awaited first, because InitSelfData copies what PlayerData holds at that
    // moment.
    co_await PlayerHub::RefreshMetadata(true, ::Lumaville::Metadata());
    TargetProfileData::InitSelfData();
  } else {
    co_await TargetProfileData::InitOtherPlayerData();
  }
}

void UserProfileScene::Initialize() {
  if (!preInitialized_) {
    initializeRequested_ = true;
    return;
  }
  initializeRequested_ = false;
  const lv::core::LifetimeToken alive = AliveToken();
  lv::engine::Task<void> task = InitializeAndSetValue();
  if (task.IsFaulted()) {
    lv::engine::Debug::LogError("The profile screen's initialisation failed");
    return;
  }
  task.Forget();
}

lv::engine::Task<void> UserProfileScene::InitializeAndSetValue() {
  const lv::core::LifetimeToken alive = AliveToken();
  lv::engine::Ref<UserProfileScene> self(this);
  std::exception_ptr fault;
  try {
    OverlayUITaskExecute::TaskFunction<void> mainPass = [self]() -> lv::engine::Task<void> {
      if (!self) return lv::engine::CompletedTask();
      return self->InitializeAndSetValueComponents(self->profileComponents);
    };
    // Only the main pass runs inside the alpha overlay call; the post-init components start once
    // that call has completed.
    co_await ProfileTown::Overlays().ExecuteWithAlphaOverlay(std::move(mainPass));
    if (alive) co_await InitializeAndSetValueComponents(postInitProfileComponents);
  } catch (...) {
    fault = std::current_exception();
  }
  if (fault) {
    lv::engine::Debug::LogError("The profile screen's initialisation failed: " + FaultText(fault));
    co_return;
  }
  // Reached even when single components failed, as their faults are caught in
  // InitializeAndSetValueComponents.
  if (alive) initialized_ = true;
}

// Brings the components up one after another. The list is taken by value, so the task keeps its
// own copy across the waits. With A, B and C, a fault in B's InitializeAsync leaves B
// unregistered, while A and C still come up.
lv::engine::Task<void> UserProfileScene::InitializeAndSetValueComponents(Components components) {
  const lv::core::LifetimeToken alive = AliveToken();
  lv::engine::Ref<UserProfileScene> self(this);
  for (const lv::engine::Ref<BaseProfileComponent>& ref : components) {
    if (!alive) co_return;
    BaseProfileComponent* component = ref.Get();
    if (!component) continue;
    std::exception_ptr fault;
    try {
      co_await component->InitializeAsync();
    } catch (...) {
      fault = std::current_exception();
    }
    if (!alive) co_return;
    // The scene is still there, but this component may have been destroyed during the wait; it is
    // dropped before its pointer is used.
    if (!ref) continue;
    if (fault) {
      LogComponentFault(*component, "InitializeAsync", fault);
      continue;
    }
    // Set between the two steps, so that the callbacks are in place when SetValueAsync runs. The
    // first refreshes the reported kinds, the second shows or hides the popup overlay.
    component->SetActionUpdateComponent(
        [self](std::vector<ProfileComponentValue> values) {
          if (!self) return;
          ProfileTown::Overlays().ExecuteWithClearOverlayVoid([self, values]() -> lv::engine::Task<void> {
            if (!self) return lv::engine::CompletedTask();
            return self->UpdateComponentValues(values);
          });
        },
        [self](bool active) {
          if (self && self->overlayPopupObject) self->overlayPopupObject->SetActive(active);
        });
    Components& registered = mapProfileComponent[component->ProfileComponent()];
    // Registered before SetValueAsync, so an update that arrives during that wait reaches this
    // component too.
    registered.push_back(ref);
    try {
      co_await component->SetValueAsync();
    } catch (...) {
      fault = std::current_exception();
    }
    if (!alive) co_return;
    if (fault) {
      // Left out: the screen goes on without it.
      LogComponentFault(*component, "SetValueAsync", fault);
      // The map is searched anew, since PreInitailize may have cleared it during the wait, which
      // would end the reference taken above.
      std::erase(mapProfileComponent[ref->ProfileComponent()], ref);
    }
  }
}

lv::engine::Task<void> UserProfileScene::UpdateComponentValues(std::vector<ProfileComponentValue> values) {
  const lv::core::LifetimeToken alive = AliveToken();
  for (ProfileComponentValue value : values) {
    if (!alive) co_return;
    auto it = mapProfileComponent.find(value);
    if (it == mapProfileComponent.end()) continue;
    // A copy, because components may be added to or erased from the registered list while a
    // SetValueAsync below is waiting.
    const Components registered = it->second;
    for (const lv::engine::Ref<BaseProfileComponent>& ref : registered) {
      if (!alive) co_return;
      BaseProfileComponent* component = ref.Get();
      if (!component) continue;
      std::exception_ptr fault;
      try {
        co_await component->SetValueAsync();
      } catch (...) {
        fault = std::current_exception();
      }
      // Unlike in the first pass, the component stays registered and is tried again at the next
      // update.
      if (fault && alive && ref) LogComponentFault(*ref, "SetValueAsync", fault);
    }
  }
}

void UserProfileScene::WhenReOpen(OpenNodeParameters parameters) {
  static_cast<void>(parameters);
  if (mainPanel) mainPanel->SetActive(true);
  initParameters = OpenNodeParameters();
}

void UserProfileScene::OnClose() {
  // The panel is hidden, not taken down: WhenReOpen can show it again, and the target data stays
  // until OnDestroy.
  if (mainPanel) mainPanel->SetActive(false);
  NavigationScene::OnClose();
}

void UserProfileScene::OnDestroy() {
  // Comes first, so that waiting tasks find their token ended at the next check and stop.
  EndLifetime();
  for (auto& [value, components] : mapProfileComponent) {
    for (const lv::engine::Ref<BaseProfileComponent>& ref : components) {
      if (BaseProfileComponent* component = ref.Get()) component->Dispose();
    }
  }
  mapProfileComponent.clear();
  // Runs before Reset, which drops the change record the callback receives.
  TargetProfileData::TriggerOnClose();
  TargetProfileData::Reset();
}

namespace {

std::vector<std::pair<UserProfileScene::Pass, UserProfileScene::ComponentBuilder>>& RegisteredComponents() {
  // A local static is built on first use, so registration does not depend on the order in which
  // source files initialise their globals.
  static std::vector<std::pair<UserProfileScene::Pass, UserProfileScene::ComponentBuilder>> builders;
  return builders;
}

}  // namespace

void UserProfileScene::RegisterComponent(Pass pass, ComponentBuilder builder) {
  // The order of registration is the order of bring-up within a pass. The builders run when a
  // scene is built, so a later registration reaches only scenes built after it.
  RegisteredComponents().emplace_back(pass, std::move(builder));
}

std::size_t UserProfileScene::RegisteredComponentCount() { return RegisteredComponents().size(); }

void UserProfileScene::ClearRegisteredComponents() { RegisteredComponents().clear(); }

void UserProfileScene::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::UserProfile)), [](lv::engine::Scene&) {
    // The root is a widget, so that the navigator gives the screen its canvas: without one nothing of
    // it would be drawn or reached by the pointer. The panels fill it.
    lv::engine::GameObject* root = lv::engine::GameObject::Create("UserProfile");
    auto* rootRect = root->AddComponent<lv::engine::RectTransform>();
    auto* scene = root->AddComponent<UserProfileScene>();
    scene->mainPanel = PopupParts::Fill("MainPanel", rootRect)->gameObject();
    scene->overlayPopupObject = PopupParts::Fill("OverlayPopup", rootRect)->gameObject();
    scene->overlayPopupObject->SetActive(false);
    // Components are sorted into passes here: registered as post-init X, main Y and pre-init Z,
    // they come up as Z, Y, X. A builder that returns null adds nothing.
    for (const auto& [pass, builder] : RegisteredComponents()) {
      BaseProfileComponent* component = builder(scene->mainPanel->transform(), root->transform());
      if (component == nullptr) continue;
      Components& components = pass == Pass::PreInit ? scene->preInitProfileComponents
                               : pass == Pass::Main  ? scene->profileComponents
                                                     : scene->postInitProfileComponents;
      components.emplace_back(component);
    }
    scene->closeButton = LayOutProfileScreen(dynamic_cast<lv::engine::RectTransform*>(scene->mainPanel->transform()));
  });
}

void UserProfileScene::AddSlots(SlotList& list) {
  // One registered component is enough for the check to pass; it does not show that each call
  // named below was made.
  list.Add("`UserProfileScene::RegisterComponent` the profile screen's components by pass", "social/profile",
           "`Profile::SelectionPopupComponent::RegisterFields();`, `Profile::RegisterRelationshipActions();`, "
           "`Profile::RegisterIdentityComponents();`, `Profile::RegisterLookComponents();`, "
           "`Profile::RegisterAvatarComponent();`, `Profile::RegisterActionMenus();`, "
           "`Profile::RegisterCollectionComponents();`, `Profile::RegisterStatusComponents();`, "
           "`Profile::GiveGift::Register();`, `Profile::GivePop::Register();`, `Profile::SplashWater::Register();`",
           [] { return RegisteredComponentCount() != 0; }, &ClearRegisteredComponents);
}

}  // namespace Lumaville::Profile

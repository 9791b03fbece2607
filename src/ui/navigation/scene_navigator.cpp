/*
 * Opens and closes the game's nodes over a stack of pointers into a table of NodeData records, and
 * restarts the game. An opening runs through GoTo, OpenNode and then OpenPanel or OpenScene, with
 * a callback in between that closes or hides panels and pushes the record. Back pops the top
 * record, closes it and, when others lie below, reopens the next one. The loading helpers use the
 * content system when one is present and the engine's own loading otherwise. Analytics and restart
 * steps live in static wiring apart from the navigator.
 */
#include "ui/navigation/scene_navigator.hpp"

#include "core/slot_list.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <utility>

#include "base/exception_text.hpp"
#include "content/additive_scene_handler.hpp"
#include "content/addressable_helper.hpp"
#include "content/sprite_loader.hpp"
#include "core/main_game_message.hpp"
#include "core/navigation_hooks.hpp"
#include "core/pooling.hpp"
#include "core/restart_event.hpp"
#include "core/ui_extensions.hpp"
#include "engine/application.hpp"
#include "engine/camera.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "net/network_environment.hpp"
#include "net/realtime/network_service.hpp"
#include "player/game_data.hpp"
#include "services/analytics/analytics.hpp"
#include "services/content/content_system.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/navigation_internal.hpp"
#include "ui/navigation/navigation_scene.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/navigator_features.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/screen_fit.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Task;
using SceneInstance = lv::services::content::SceneInstance;

namespace {

// The nodes gone back to with the parameters they were last opened with, their panel having been
// released meanwhile: the shops, which show the shop their id names. The others (the leaderboard
// acts on its parameters at each opening) get none when gone back to.
bool KeepsParameters(Node node) { return node == Node::Shop || node == Node::ExchangeShop; }

constexpr float kPanelPadding = 30.0f;
// Where a panel's unplaced widgets stand on the 1920 x 1080 canvas, clear of the screen's edges (the
// panel's sheet covers the whole screen).
constexpr lv::engine::Vector2 kPanelArea{1400, 820};
constexpr std::int64_t kSignOutPauseMilliseconds = 100;

// The named restart steps, in the order the restart runs them (the last one replaces the socket's
// disconnection).
constexpr std::array<std::string_view, 4> kRestartStepOrder = {
    SceneNavigator::kResetClubRoomEditorInfo, SceneNavigator::kResetQuestManager, SceneNavigator::kResetInitTutorial,
    SceneNavigator::kForceLeaveAndDisconnect};

struct Wiring {
  lv::services::analytics::AnalyticsService* analytics = nullptr;
  std::map<std::string, SceneNavigator::RestartStep, std::less<>> restartSteps;
};

// A function-local static is built at first use, so SetAnalytics and SetRestartStep may run before
// a navigator is made, and what they set outlasts a navigator that is destroyed; ResetForTests
// empties it.
Wiring& Wired() {
  static Wiring wiring;
  return wiring;
}

bool HasContentSystem() { return lv::services::content::ContentSystem::Current() != nullptr; }

// Uses Current() without a null check, so HasContentSystem must be asked first, as
// CreateNavigatorCanvas does through the short-circuit of its condition. The catalog is asked by
// full address, prefix and extension included.
bool CanvasInContent() {
  const std::string address = std::string(AddressableHelper::DefaultResourcePath) +
                              std::string(kCanvasPath) + std::string(AddressableHelper::PrefabExtension);
  return lv::services::content::ContentSystem::Current()->CurrentCatalog().HasKey(address);
}

// The panels a person uses while looking at the world behind them (the room being arranged, the
// photo's view, the character's emotes, a conversation with the one in front): they get no sheet.
bool OverTheWorld(Node node) {
  switch (node) {
    case Node::RoomEditor:
    case Node::CameraMode:
    case Node::Selfie:
    case Node::Emotional:
    case Node::NpcDialog:
      return true;
    default:
      return false;
  }
}

// An additive scene whose root is a widget without a canvas of its own (one built from the
// settings kit's parts) is given one, and laid out and sheeted as a panel is: without it nothing of
// the scene would be drawn or reached by the pointer. A scene with its own canvas lays itself out.
void DressSceneRoot(NavigationScene& scene, Node node) {
  GameObject* root = scene.gameObject();
  auto* rect = root ? dynamic_cast<lv::engine::RectTransform*>(root->transform()) : nullptr;
  if (rect == nullptr || root->GetComponent<lv::engine::ui::Canvas>() != nullptr) return;
  scene.canvas = root->AddComponent<lv::engine::ui::Canvas>();
  setting_page::FitToScreen(root);
  root->AddComponent<lv::engine::ui::GraphicRaycaster>();
  setting_page::FillUnsizedRoot(rect);
  setting_page::ArrangeUnplaced(rect, {}, kPanelArea);
  root->AddComponent<setting_page::ArrangeLater>()->area = kPanelArea;
  if (!OverTheWorld(node)) setting_page::CoverScreen(rect);
  setting_page::NameBlankPictures(rect);
}

// Makes the panel from its address, for Node::Bag "Prefabs/SceneNavigator/Panel/Bag". The result
// may be null or lack a NavigationNode; OpenPanel checks for both.
GameObject* InstantiatePanel(Node node, lv::engine::Transform* parent) {
  const std::string address = PanelAddress(node);
  if (HasContentSystem()) return AddressableHelper::InstantiatePrefabSync(address, parent);
  return lv::engine::PrefabRegistry::Instantiate(address, parent);
}

// Accepts null, so it may be called for a record whose panel is already gone. When ReleaseInstance
// returns false the object is destroyed directly. The caller must clear the record's nodeObject
// afterwards, or it would point at a dead panel.
void ReleasePanel(NavigationNode* panel) {
  if (panel == nullptr || panel->gameObject() == nullptr) return;
  GameObject* object = panel->gameObject();
  if (HasContentSystem() && lv::services::content::ContentSystem::Current()->ReleaseInstance(object)) return;
  lv::engine::Object::Destroy(object);
}

// Waits for an engine scene operation; false when it failed. The waiter resumes when the
// operation completes, before the new scene's behaviours start.
Task<bool> AwaitOperation(std::shared_ptr<lv::engine::AsyncOperation> operation) {
  // An operation already finished is answered from its state at once; otherwise the handler keeps
  // a copy of the completion source, so the task can be completed after this function has
  // returned.
  if (operation->isDone()) return lv::engine::FromResult(operation->succeeded());
  lv::engine::CompletionSource<bool> done;
  operation->completed.Add([done](lv::engine::AsyncOperation& op) mutable { done.TrySetResult(op.succeeded()); });
  return done.GetTask();
}

lv::engine::SceneManager& Scenes() {
  lv::engine::SceneManager* scenes = lv::engine::SceneManager::Current();
  if (scenes == nullptr) throw std::logic_error("The navigator needs a scene manager");
  return *scenes;
}

// Both arguments name one scene: for a node Travel, path is "SceneNavigator/Travel.scene" and
// sceneName is "Travel". In the engine branch a failed load gives an empty SceneInstance and no
// exception, and GetSceneRootComponent then finds null.
Task<SceneInstance> LoadAdditive(std::string path, std::string sceneName) {
  if (HasContentSystem()) {
    SceneInstance loaded = co_await AddressableHelper::LoadSceneAdditiveAsync(path);
    co_return loaded;
  }
  lv::engine::SceneManager& scenes = Scenes();
  auto operation = scenes.LoadScene(sceneName, lv::engine::LoadSceneMode::Additive);
  const bool loaded = co_await AwaitOperation(operation);
  SceneInstance scene;
  if (!loaded) {
    Debug::LogError("Failed to load scene: " + path);
    co_return scene;
  }
  // The scene just loaded is the last of that name.
  for (int i = scenes.sceneCount() - 1; i >= 0; --i) {
    // Searching from the end matters when a name occurs twice: with MainGame, Travel, Travel
    // loaded, i starts at 2 and the newer Travel is taken.
    if (scenes.GetSceneAt(i)->name() == sceneName) {
      scene.scene = scenes.GetSceneAt(i);
      break;
    }
  }
  if (scene.scene != nullptr) scenes.SetActiveScene(scene.scene);
  co_return scene;
}

// An empty scene is no error in the engine branch; there is nothing to unload. The arguments are
// values because the coroutine may need them after a suspension, when the caller's copies could
// have changed.
Task<void> UnloadAdditive(std::string path, SceneInstance scene) {
  if (HasContentSystem()) {
    co_await AddressableHelper::UnLoadSceneAsync(path, scene);
    co_return;
  }
  if (!scene.IsValid()) co_return;
  auto operation = Scenes().UnloadScene(scene.scene);
  const bool unloaded = co_await AwaitOperation(operation);
  if (!unloaded) throw std::runtime_error("The scene " + path + " did not unload: " + operation->error());
}

// A failed engine load is logged and not thrown, so OpenScene still reaches onFinish, which lowers
// the clear overlay GoTo raised.
Task<void> LoadSingle(std::string name) {
  if (HasContentSystem()) {
    co_await AddressableHelper::LoadSceneAsyncProgress(name);
    co_return;
  }
  auto operation = Scenes().LoadScene(name, lv::engine::LoadSceneMode::Single);
  const bool loaded = co_await AwaitOperation(operation);
  if (!loaded) Debug::LogError("Failed to load scene: " + name);
}

Task<void> RunRestartStep(std::string_view name) {
  const auto it = Wired().restartSteps.find(name);
  if (it == Wired().restartSteps.end()) {
    Debug::Log("[SceneNavigator] No restart step is registered for " + std::string(name) + "; skipped");
    co_return;
  }
  // Copied out of the map so that the function and its captures stay alive until the awaited step
  // ends, even if SetRestartStep replaces or removes the entry meanwhile.
  const SceneNavigator::RestartStep step = it->second;
  co_await step();
}

bool MainGameInitialized() { return NavigatorFeatures::Current().MainGameInitialized(); }

// Checks once per frame until the main scene has finished its start-up, then opens the HUD.
Task<void> OpenMainGameUiWhenReady() {
  co_await lv::engine::WaitUntil(&MainGameInitialized);
  NavigatorFeatures::Current().OpenMainGameUi();
}


}  // namespace

// ---- wiring

void SceneNavigator::InstallHooks() {
  // ParseNode also accepts "Unknown" and "Total", which have no row in the node table; they are
  // turned away here because Record would throw for them.
  NavigationHooks::SetNodeOpener([](std::string name) {
    const std::optional<Node> node = ParseNode(name);
    if (!node || *node == Node::Unknown || *node == Node::Total) {
      Debug::LogWarning("[SceneNavigator] No node is named " + name);
      return;
    }
    SceneNavigator::Instance()->GoTo(*node);
  });
  NavigationHooks::SetNodeCloser([] { SceneNavigator::CloseCurrentNode(); });
  NavigationHooks::SetRestarter([] { SceneNavigator::Instance()->RestartGame(); });
  // GetExitInstance is used so that asking about the progress makes no navigator; without one a
  // default RestartProgress is reported.
  NavigationHooks::SetRestartProgressReader([] {
    const SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    if (navigator == nullptr) return NavigationHooks::RestartProgress{};
    return NavigationHooks::RestartProgress{navigator->IsRestarting(), navigator->RestartEpoch()};
  });
  NavigationHooks::SetMessagePopupShower([](UIAlertPopupData data) { NavigatorState::ShowAlertPopup(std::move(data)); });
}

void SceneNavigator::SetAnalytics(lv::services::analytics::AnalyticsService* analytics) {
  Wired().analytics = analytics;
}

bool SceneNavigator::SetRestartStep(std::string_view name, RestartStep step) {
  // Restart runs only the names in kRestartStepOrder, so a misspelt one is refused here instead of
  // being stored and never run.
  if (std::find(kRestartStepOrder.begin(), kRestartStepOrder.end(), name) == kRestartStepOrder.end()) {
    Debug::LogWarning("[SceneNavigator] The restart has no step named " + std::string(name));
    return false;
  }
  navigation_internal::PutOrErase(Wired().restartSteps, name, std::move(step));
  return true;
}

bool SceneNavigator::HasRestartStep(std::string_view name) { return Wired().restartSteps.contains(name); }

// ---- set-up

void SceneNavigator::Awake() {
  // The order counts: AddActiveSceneToStack finds its record in the table InitNodeData fills, so
  // with an empty table the running scene would be missing from the stack.
  InitNodeData();
  AddActiveSceneToStack();
  CreateNavigatorCanvas();
}

// Gives each table row its own heap record with a fixed address, because the stack and callbacks
// keep raw pointers to them. Clearing the map destroys the records, so this must not run once the
// stack holds any.
void SceneNavigator::InitNodeData() {
  sceneAndNodeDict_.clear();
  for (const NodeEntry& entry : NodeTable()) {
    sceneAndNodeDict_.emplace(entry.node, std::make_unique<NodeData>(entry.node, entry.type));
  }
}

void SceneNavigator::AddActiveSceneToStack() {
  lv::engine::SceneManager* scenes = lv::engine::SceneManager::Current();
  if (scenes == nullptr || scenes->GetActiveScene() == nullptr) return;
  // The scene's name is matched to a node ignoring case. A name that fits no node, or fits Unknown
  // or Total, leaves the stack empty, and GetCurrentNode then throws until something is opened.
  const std::optional<Node> node = ParseNode(scenes->GetActiveScene()->name());
  if (!node) return;
  if (auto it = sceneAndNodeDict_.find(*node); it != sceneAndNodeDict_.end()) stack_.push_back(it->second.get());
}

void SceneNavigator::CreateNavigatorCanvas() {
  // Calling this again replaces the canvas. Both members are cleared before the new one is made,
  // so a failure leaves no canvas rather than a destroyed one, and OpenPanel then parents panels
  // to the navigator's own transform.
  if (canvasObject_ != nullptr && navigatorCanvas_) lv::engine::Object::DestroyImmediate(canvasObject_);
  canvasObject_ = nullptr;
  navigatorCanvas_ = nullptr;
  GameObject* instance = nullptr;
  // The canvas comes from the content once its catalog has it; before the first download (the
  // splash) the built-in template the content names stands in.
  if (HasContentSystem() && CanvasInContent()) {
    instance = AddressableHelper::InstantiatePrefabSync(kCanvasPath, transform());
  } else {
    instance = lv::engine::PrefabRegistry::Instantiate(kCanvasPath, transform());
  }
  NavigatorCanvas* canvas = instance ? instance->GetComponent<NavigatorCanvas>() : nullptr;
  if (canvas == nullptr) {
    Debug::LogError("[SceneNavigator] The navigator canvas could not be made from " + std::string(kCanvasPath));
    return;
  }
  canvasObject_ = instance;
  navigatorCanvas_ = canvas;
  canvas->Init();
}

// A null camera switches the canvas back to ScreenSpaceOverlay. Without a canvas the call does
// nothing and the camera is not remembered for a canvas made later.
void SceneNavigator::SetCanvasCamera(lv::engine::Camera* camera) {
  NavigatorCanvas* canvas = navigatorCanvas_.Get();
  if (canvas == nullptr || canvas->canvas == nullptr) return;
  canvas->canvas->SetRenderMode(camera ? lv::engine::ui::RenderMode::ScreenSpaceCamera
                                       : lv::engine::ui::RenderMode::ScreenSpaceOverlay);
  canvas->canvas->SetWorldCamera(Ref<lv::engine::Camera>(camera));
  canvas->canvas->SetSortingLayerName(std::string(kUiSortingLayer));
}

// ---- lookups

NodeData& SceneNavigator::Record(Node node) {
  // Throws rather than returning null, so callers can use the reference unchecked. Node::Unknown
  // and Node::Total end in the throw, since InitNodeData makes records only for table rows.
  const auto it = sceneAndNodeDict_.find(node);
  if (it == sceneAndNodeDict_.end()) {
    throw std::out_of_range("The node " + std::string(NodeName(node)) + " is not in the node table");
  }
  return *it->second;
}

NodeData& SceneNavigator::GetCurrentNode() {
  if (stack_.empty()) throw std::out_of_range("The node stack is empty");
  return *stack_.back();
}

std::vector<NodeData*> SceneNavigator::GetNodeStack() {
  SceneNavigator* navigator = GetExitInstance();
  if (navigator == nullptr) return {};
  // Reverse iterators put the top first: a stack of MainGame, Bag, Craft comes back as Craft, Bag,
  // MainGame. The vector is a copy, but its pointers lead to the navigator's live records.
  return std::vector<NodeData*>(navigator->stack_.rbegin(), navigator->stack_.rend());
}

// Looks past panels and additive scenes to the nearest whole scene: with a Scene node below two
// panels the answer is that scene. A stack without one gives StartGame.
Node SceneNavigator::GetCurrentSceneNode() const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if ((*it)->nodeType == NodeType::Scene) return (*it)->node;
  }
  return Node::StartGame;
}

bool SceneNavigator::IsPanelShowing() const {
  if (stack_.empty()) throw std::out_of_range("The node stack is empty");
  return stack_.back()->nodeType == NodeType::Panel;
}

void SceneNavigator::SetMinigameNodeForChat(bool isOpen) {
  if (stack_.empty() || stack_.back()->nodeObject == nullptr) return;
  NavigatorFeatures::Current().SetMinigameNodeForChat(stack_.back()->nodeObject, isOpen);
}

// ---- opening

void SceneNavigator::GoTo(Node node, Action onFinish, bool clearStack, bool additive,
                          OpenNodeParameters openNodeParameters) {
  NavigatorState::ShowClearOverlay();
  NodeData& record = Record(node);
  // A node already on top is not opened again and onFinish does not run, so the overlay raised
  // above is lowered here. Only the top is compared; a node deeper in the stack goes on to
  // OpenNode.
  if (!stack_.empty() && stack_.back()->node == node) {
    NavigatorState::HideClearOverlay();
    return;
  }
  // The overlay is lowered before the caller's callback, so a callback that opens another node
  // raises it anew and this completion does not take it down again.
  Action completion = [onFinish = std::move(onFinish)] {
    NavigatorState::HideClearOverlay();
    if (onFinish) onFinish();
  };
  OpenNode(record, clearStack, additive, std::move(completion), std::move(openNodeParameters));
}

void SceneNavigator::GoTo(Node node, OpenNodeParameters openNodeParameters) {
  GoTo(node, nullptr, false, false, std::move(openNodeParameters));
}

void SceneNavigator::GoToNode(Node node, NodeAction onFinishNode, bool clearStack, bool additive,
                              OpenNodeParameters openNodeParameters) {
  NodeData* record = &Record(node);
  Action finish;
  // The panel is read from the record when the callback runs, since it may not exist yet at this
  // point. The record pointer can be kept because the table owns the record.
  if (onFinishNode) finish = [record, onFinishNode = std::move(onFinishNode)] { onFinishNode(record->nodeObject); };
  GoTo(node, std::move(finish), clearStack, additive, std::move(openNodeParameters));
}

void SceneNavigator::GoToAdditiveScene(Node node, SceneAction onFinishScene, bool clearStack, bool additive,
                                       OpenNodeParameters openNodeParameters) {
  NodeData* record = &Record(node);
  Action finish;
  if (onFinishScene) {
    // Read late, as in GoToNode: OpenScene sets navigationScene only after the load. It can be
    // null, so onFinishScene must expect that.
    finish = [record, onFinishScene = std::move(onFinishScene)] { onFinishScene(record->navigationScene); };
  }
  GoTo(node, std::move(finish), clearStack, additive, std::move(openNodeParameters));
}

void SceneNavigator::CloseAndOpenNewNode(Node newNode, NodeAction onFinish, OpenNodeParameters openNodeParameters) {
  Back();
  GoToNode(newNode, std::move(onFinish), false, false, std::move(openNodeParameters));
}

void SceneNavigator::OpenNode(NodeData& record, bool clearStack, bool additive, Action onFinish,
                              OpenNodeParameters parameters) {
  // Kept so that OpenPreviousNode can pass them again: the panel is released when another node is
  // opened over it without additive, and its state goes with it. Each opening overwrites the last
  // set.
  if (KeepsParameters(record.node)) openedWith_[record.node] = parameters;
  NodeData* pushed = &record;
  // Runs later, at the point the opener chooses. Take a stack S, A, with S a scene and A a panel,
  // and open B. By default A's panel is closed but its entry stays: S, A, B. With additive, A
  // stays open under a panel B and is only hidden under an additive scene. With clearStack, A is
  // closed and the stack becomes B alone.
  Action inBetween = [this, pushed, clearStack, additive] {
    if (clearStack || !additive) {
      HideAllPanel();
    } else if (pushed->nodeType == NodeType::AdditiveScene) {
      CoverPanels();
    }
    // Cleared only after HideAllPanel has run, which finds the panels through the stack; the other
    // order would leave them on screen without an entry.
    if (clearStack) stack_.clear();
    stack_.push_back(pushed);
  };
  OpenNode(record, std::move(inBetween), std::move(onFinish), std::move(parameters));
}

// Also called directly by OpenPreviousNode, without callbacks, for a record already on the stack;
// pushing therefore belongs in inBetween and not here.
void SceneNavigator::OpenNode(NodeData& record, Action inBetween, Action onFinish, OpenNodeParameters parameters) {
  LogOpenNode(record.node);
  if (record.nodeType == NodeType::Panel) {
    OpenPanel(record, std::move(inBetween), std::move(onFinish), std::move(parameters));
    return;
  }
  OpenScene(Ref<SceneNavigator>(this), &record, std::move(inBetween), std::move(onFinish), std::move(parameters))
      .Forget();
}

void SceneNavigator::LogOpenNode(Node node) {
  const std::string name(NodeName(node));
  if (auto* analytics = Wired().analytics) {
    analytics->LogEvent("OpenNode", lv::services::analytics::ParameterNames::kValue, name);
    return;
  }
  Debug::Log("[Analytics] OpenNode " + name);
}

// Works in a fixed order: reactivate or make the panel, run inBetween, run onFinish, then tell the
// panel. The caller's onFinish thus meets the panel before its WhenReOpen or
// WhenOpenWithParameters has run.
void SceneNavigator::OpenPanel(NodeData& record, Action inBetween, Action onFinish, OpenNodeParameters parameters) {
  bool reopen = false;
  // A live panel is, for example, one hidden by CoverPanels or kept by isCachePanelMode. It is
  // shown again and gets WhenReOpen, which takes no parameters; they reach only a panel made anew.
  if (record.nodeObject != nullptr) {
    GameObject* object = record.nodeObject->gameObject();
    if (object && !object->activeSelf()) object->SetActive(true);
    reopen = true;
  } else {
    NavigatorCanvas* canvas = navigatorCanvas_.Get();
    lv::engine::Transform* parent = canvas && canvas->content ? static_cast<lv::engine::Transform*>(canvas->content)
                                                              : transform();
    GameObject* instance = InstantiatePanel(record.node, parent);
    NavigationNode* panel = instance ? instance->GetComponent<NavigationNode>() : nullptr;
    if (panel == nullptr) {
      // Nothing to show: the entry is not pushed and the caller's callback does not run, so the
      // stack holds no screen that is not there.
      Debug::LogError("[SceneNavigator] The panel " + std::string(NodeName(record.node)) + " could not be made");
      if (instance) lv::engine::Object::Destroy(instance);
      NavigatorState::HideClearOverlay();
      return;
    }
    // Widgets the panel's template left at their parents' middles are laid out in rows.
    if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(instance->transform())) {
      setting_page::FillUnsizedRoot(rect);
      setting_page::ArrangeUnplaced(rect, {}, kPanelArea);
      instance->AddComponent<setting_page::ArrangeLater>()->area = kPanelArea;
    }
    if (panel->popup && canvas && canvas->content) {
      UIExtensions::RescaleToFit(panel->popup, canvas->content, kPanelPadding, kPanelPadding);
    }
    // A panel is modal: its sheet covers the whole screen, the HUD behind it, unless it is one
    // looked at together with the world; its pictures without a sprite show their objects' tiles.
    if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(instance->transform())) {
      if (!OverTheWorld(record.node)) setting_page::CoverScreen(rect);
      setting_page::NameBlankPictures(rect);
    }
    record.nodeObject = panel;
  }
  if (inBetween) inBetween();
  if (onFinish) onFinish();
  // The entry may have been closed by the callback.
  NavigationNode* panel = record.nodeObject;
  if (panel == nullptr) return;
  if (reopen) {
    panel->WhenReOpen();
  } else {
    panel->WhenOpenWithParameters(std::move(parameters));
  }
}

// Static, with the navigator passed as a Ref, because the load can outlast it. The arguments are
// values since the coroutine outlives the call that started it.
Task<void> SceneNavigator::OpenScene(Ref<SceneNavigator> self, NodeData* record, Action inBetween, Action onFinish,
                                     OpenNodeParameters parameters) {
  const std::string name(NodeName(record->node));
  lv::engine::SceneManager* scenes = lv::engine::SceneManager::Current();
  const std::string active = scenes && scenes->GetActiveScene() ? scenes->GetActiveScene()->name() : std::string();
  // A scene already loaded or active is not loaded twice. Neither callback runs, so the stack is
  // unchanged and the overlay is lowered here. Back shows an additive scene lying below in this
  // way: its navigationScene is still set.
  if (record->navigationScene != nullptr || active == name) {
    if (record->navigationScene != nullptr) record->navigationScene->WhenReOpen(std::move(parameters));
    NavigatorState::HideClearOverlay();
    co_return;
  }
  std::exception_ptr error;
  try {
    if (record->nodeType == NodeType::AdditiveScene) {
      if (inBetween) inBetween();
      record->sceneInstancePath = AdditiveSceneAddress(record->node);
      SceneInstance loaded = co_await LoadAdditive(record->sceneInstancePath, name);
      record->sceneInstance = loaded;
      record->navigationScene = record->GetSceneRootComponent<NavigationScene>();
      if (record->navigationScene != nullptr) {
        DressSceneRoot(*record->navigationScene, record->node);
        record->navigationScene->WhenOpen(std::move(parameters));
      }
    } else {
      // The fade-in is awaited before inBetween, so the old screen's panels are closed only once
      // it has ended, and before the load, which replaces every loaded scene.
      if (self) co_await self->FadeInAsync();
      if (inBetween) inBetween();
      co_await LoadSingle(name);
    }
  } catch (...) {
    error = std::current_exception();
  }
  // onFinish would have lowered the overlay; on failure it does not run, so the overlay is lowered
  // here and the error is passed on to the task.
  if (error) {
    NavigatorState::HideClearOverlay();
    std::rethrow_exception(error);
  }
  if (onFinish) onFinish();
}

// ---- closing

void SceneNavigator::Back() {
  // Nothing happens while a popup shows. With two or more entries the one below is reopened; the
  // last entry has nothing below it, and GotoBase picks where to go.
  if (NavigatorState::IsPopupShowing() || stack_.empty()) return;
  if (stack_.size() >= 2) {
    CloseAndOpenPreviousNode(Ref<SceneNavigator>(this)).Forget();
    return;
  }
  GotoBase();
}

Task<void> SceneNavigator::CloseAndOpenPreviousNode(Ref<SceneNavigator> self) {
  NodeData* popped = self->stack_.back();
  // Popped before any await, so the stack is shorter as soon as Back returns, which ClearAllPanel
  // relies on, and so that CloseNode sees the entry below as the top. A popped whole scene is not
  // unloaded here.
  self->stack_.pop_back();
  if (popped->nodeType == NodeType::AdditiveScene) {
    co_await UnloadAdditive(popped->sceneInstancePath, popped->sceneInstance);
    // The navigator can be destroyed while the scene unloads; its records go with it, so popped
    // must not be touched then.
    if (!self) co_return;
    popped->sceneInstance = SceneInstance{};
    self->CloseNode(*popped);
  } else if (popped->nodeType == NodeType::Panel) {
    self->CloseNode(*popped);
  }
  self->OpenPreviousNode();
}

void SceneNavigator::OpenPreviousNode() {
  // A whole scene below is still loaded and needs no opening. Another entry keeps its place and is
  // opened again: a closed panel is made anew, a live one reactivated. This is logged as another
  // OpenNode event.
  if (stack_.empty() || stack_.back()->nodeType == NodeType::Scene) return;
  NodeData& below = *stack_.back();
  OpenNodeParameters parameters;
  if (KeepsParameters(below.node)) {
    if (const auto kept = openedWith_.find(below.node); kept != openedWith_.end()) parameters = kept->second;
  }
  OpenNode(below, nullptr, nullptr, std::move(parameters));
}

void SceneNavigator::CloseNode(NodeData& record) {
  // Read as the stack stands now. After a pop it tells whether a whole scene comes back into view;
  // from HideAllPanel nothing has been popped, and the top may be this very panel.
  const bool sceneOnTop = !stack_.empty() && stack_.back()->nodeType == NodeType::Scene;
  if (record.nodeType == NodeType::AdditiveScene) {
    if (sceneOnTop) MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
    // UnloadAdditive has already taken the scene away; the null makes the next OpenScene load it
    // instead of calling WhenReOpen on a component that is gone.
    record.navigationScene = nullptr;
    return;
  }
  if (record.nodeType != NodeType::Panel) return;
  NavigationNode* panel = record.nodeObject;
  // In cache mode the panel is only deactivated and nodeObject stays set, so OpenPanel finds it
  // and calls WhenReOpen. Otherwise WhenClose must run before ReleasePanel, while the panel still
  // exists, and nodeObject is cleared so that the next opening makes a new one.
  if (isCachePanelMode) {
    if (panel && panel->gameObject()) panel->gameObject()->SetActive(false);
    if (panel) panel->WhenClose();
  } else {
    if (sceneOnTop) CacheSpriteFromAtlas::ReleasePanelUIOperation();
    if (panel) panel->WhenClose();
    ReleasePanel(panel);
    record.nodeObject = nullptr;
  }
  UnloadUnusedAssets();
  const bool chatOpen = NavigatorFeatures::Current().IsChatOpen();
  const bool controller = NavigatorFeatures::Current().MainGameControllerExists();
  // With a scene on top, play resumes unless the controller exists, the chat is open and the
  // message is not Minigame. With controller and open chat, for instance, Minigame leads to
  // Playing while Error is left alone.
  if (sceneOnTop && (!controller || !chatOpen || MainGameMessageState::CurrentMessage() == MainGameMessage::Minigame)) {
    HandleCloseSceneNode();
  }
}

void SceneNavigator::HandleCloseSceneNode() {
  if (MainGameMessageState::CurrentMessage() != MainGameMessage::LoadingSegment) {
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  }
}

void SceneNavigator::HideAllPanel() {
  // Works on a copy, because code run from WhenClose may change the stack. The entries stay, only
  // their panels go. Outside cache mode a record that stands twice is met again with nodeObject
  // already null, which CloseNode accepts.
  const std::vector<NodeData*> topFirst(stack_.rbegin(), stack_.rend());
  for (NodeData* entry : topFirst) {
    if (entry->nodeType == NodeType::Panel) CloseNode(*entry);
  }
}

void SceneNavigator::CoverPanels() {
  for (NodeData* entry : stack_) {
    if (entry->nodeType != NodeType::Panel || entry->nodeObject == nullptr) continue;
    // Only deactivated: the panel keeps its state and its record, without WhenClose, and OpenPanel
    // switches it on again when it is gone back to.
    if (GameObject* object = entry->nodeObject->gameObject(); object && object->activeSelf()) object->SetActive(false);
  }
}

void SceneNavigator::GotoBase() {
  // Back comes here with exactly one entry, so the stack is empty after this pop and CloseNode
  // sees no scene on top. A lone MainGame, for instance, takes the default branch to StartGame.
  NodeData* popped = stack_.back();
  stack_.pop_back();
  switch (popped->node) {
    case Node::StartGame:
      return;
    case Node::Dialog:
    case Node::InAppPurchaseStore:
    case Node::Minigame:
      CloseNode(*popped);
      return;
    case Node::Fishing:
    case Node::Mining:
    case Node::InsectCatching:
    case Node::BirdWatching:
      // The minigame's panel goes with it; left open it would stay over the main scene.
      CloseNode(*popped);
      GoTo(Node::MainGame);
      return;
    default:
      GotoFallbackNode();
      return;
  }
}

void SceneNavigator::GotoFallbackNode() { GoTo(Node::StartGame); }

void SceneNavigator::ClearNode() {
  SceneNavigator* navigator = GetExitInstance();
  if (navigator == nullptr) return;
  ClearPanelNode(Ref<SceneNavigator>(navigator)).Forget();
}

Task<void> SceneNavigator::ClearPanelNode(Ref<SceneNavigator> self) {
  // Taken once to bound the loop, so entries pushed while an additive scene unloads cannot keep it
  // going. With a scene S under panels A and B the count is 3: B and A are released, then S ends
  // the loop and stays.
  const std::size_t count = self->stack_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!self || self->stack_.empty()) co_return;
    NodeData* top = self->stack_.back();
    if (top->nodeType == NodeType::Scene) {
      // Reaching the scene returns play to it, except from Unknown, Playing and Error. Restart
      // sends Unknown just before it calls ClearNode, so that message is not overwritten with
      // Playing.
      const MainGameMessage current = MainGameMessageState::CurrentMessage();
      if (current != MainGameMessage::Unknown && current != MainGameMessage::Playing &&
          current != MainGameMessage::Error) {
        MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
      }
      co_return;
    }
    self->stack_.pop_back();
    if (top->nodeType == NodeType::Panel) {
      ReleasePanel(top->nodeObject);
      top->nodeObject = nullptr;
    } else {
      co_await UnloadAdditive(top->sceneInstancePath, top->sceneInstance);
      top->sceneInstance = SceneInstance{};
      top->navigationScene = nullptr;
    }
  }
}

void SceneNavigator::ClearAllPanel() {
  // Popups go first because Back refuses to act while one shows. Each panel is closed through
  // Back, so it gets WhenClose and the entry below is reopened on the way down, unlike in
  // ClearPanelNode.
  HideAllPopups();
  SceneNavigator* navigator = GetExitInstance();
  if (navigator == nullptr) return;
  while (!navigator->stack_.empty() && navigator->stack_.back()->nodeType != NodeType::Scene) {
    const std::size_t before = navigator->stack_.size();
    navigator->Back();
    // Back pops synchronously; a Back that changed nothing (an alert shows) ends the loop.
    if (navigator->stack_.size() == before) break;
  }
}

void SceneNavigator::CloseCurrentNode() {
  if (SceneNavigator* navigator = GetExitInstance()) navigator->Back();
}

void SceneNavigator::HideCurrentNode() {
  SceneNavigator* navigator = GetExitInstance();
  if (navigator == nullptr || navigator->stack_.empty()) throw std::out_of_range("The node stack is empty");
  // The object is hidden only: its entry stays on the stack and WhenClose is not called. A top
  // entry without a panel, such as a scene, is left alone.
  NavigationNode* panel = navigator->stack_.back()->nodeObject;
  if (panel && panel->gameObject()) panel->gameObject()->SetActive(false);
}

void SceneNavigator::UnloadUnusedAssets() {
  // The headless engine holds no asset that nothing references: there is nothing to release.
}

// ---- popups

void SceneNavigator::ShowPopup(std::string title, std::string message, std::string confirm, std::string cancel,
                               Action onConfirm, Action onCancel) {
  UIAlertPopupData data;
  data.title = std::move(title);
  data.message = std::move(message);
  data.confirm = std::move(confirm);
  data.cancel = std::move(cancel);
  data.OnConfirm = std::move(onConfirm);
  data.OnCancel = std::move(onCancel);
  NavigatorState::ShowAlertPopup(std::move(data));
}

void SceneNavigator::ShowConfirmationPopup(std::string title, std::string message, std::string confirm,
                                           std::string cancel, Action onConfirm, Action onCancel) {
  ShowPopup(std::move(title), std::move(message), std::move(confirm), std::move(cancel), std::move(onConfirm),
            std::move(onCancel));
}

void SceneNavigator::ShowSignOutConfirmationPopup(bool needRestart, Action onSignedOut, Action onCancel) {
  Ref<SceneNavigator> self(this);
  // onCancel goes both into this callback and to the first alert, because an unlinked account gets
  // a second alert with its own cancel button. The Ref covers a navigator destroyed before the
  // tap.
  Action confirm = [self, needRestart, onSignedOut, onCancel] {
    if (self) SignOutAfterConfirm(self, needRestart, onSignedOut, onCancel).Forget();
  };
  ShowPopup(LocalizationSystem::GetText("game_setting_logout"),
            LocalizationSystem::GetText("popup_confirm_logout_restart"), LocalizationSystem::GetText("ok"),
            LocalizationSystem::GetText("cancel"), std::move(confirm), onCancel);
}

Task<void> SceneNavigator::SignOutAfterConfirm(Ref<SceneNavigator> self, bool needRestart, Action onSignedOut,
                                               Action onCancel) {
  NavigatorState::ShowClearOverlay();
  NavigatorState::HideAlertPopup();
  co_await lv::engine::Delay(kSignOutPauseMilliseconds);
  // Raises the overlay itself because it may run much later, from the second alert's confirm
  // button, when the overlay raised above has been lowered again.
  Action signOut = [self, needRestart, onSignedOut] {
    NavigatorState::ShowClearOverlay();
    // A step that fails is logged and the rest goes on: the overlay never stays over the screen.
    try {
      NetworkService::LogoutAllLinked();
      NetworkService::FirebaseSignOutAndCleanLocalSave();
      if (onSignedOut) onSignedOut();
    } catch (...) {
      Debug::LogError("[SceneNavigator] The sign-out failed: " + lv::DescribeException(std::current_exception()));
    }
    if (needRestart) {
      if (self) self->RestartGame();
    } else {
      ClearNode();
    }
    NavigatorState::HideClearOverlay();
  };
  const bool linked = NetworkService::IsAccountLinked();
  NavigatorState::HideClearOverlay();
  // A linked account signs out straight away. An unlinked one is asked again first, and signOut
  // then waits as that alert's OnConfirm.
  if (linked) {
    signOut();
    co_return;
  }
  if (!self) co_return;
  self->ShowPopup(LocalizationSystem::GetText("game_setting_logout"),
                  LocalizationSystem::GetText("popup_confirm_logout_account_not_linked"),
                  LocalizationSystem::GetText("ok"), LocalizationSystem::GetText("cancel"), std::move(signOut),
                  std::move(onCancel));
}

void SceneNavigator::ShowFeatureNotRelease() {
  NavigatorState::ShowNotification(LocalizationSystem::GetText("feature_not_released"), true, true);
}

void SceneNavigator::ShowItemDetailPopup(std::string itemId) {
  NavigatorFeatures::Current().ShowItemDetailPopup(itemId);
}

namespace {

// The canvas of the navigator when one exists (hiding makes none).
NavigatorCanvas* ExistingCanvas() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  return navigator ? navigator->GetNavigatorCanvas() : nullptr;
}

// The canvas of the navigator, made with it at first use; null (logged) when it could not be made.
NavigatorCanvas* ShowingCanvas() {
  NavigatorCanvas* canvas = SceneNavigator::Instance() ? SceneNavigator::Instance()->GetNavigatorCanvas() : nullptr;
  if (canvas == nullptr) Debug::LogWarning("[SceneNavigator] There is no navigator canvas to show a popup on");
  return canvas;
}

}  // namespace

void SceneNavigator::ShowSlideValuePopup(UISlideValuePopupData data) {
  if (NavigatorCanvas* canvas = GetNavigatorCanvas()) canvas->ShowSlideValuePopup(std::move(data));
}

void SceneNavigator::ShowInputFieldPopup(UIInputFieldPopupData data) {
  if (NavigatorCanvas* canvas = GetNavigatorCanvas()) canvas->ShowInputFieldPopup(std::move(data));
}

void SceneNavigator::ShowTooltipPopup(TooltipType toolTipId) {
  if (NavigatorCanvas* canvas = ShowingCanvas()) canvas->ShowToolTipPopup(toolTipId);
}

void SceneNavigator::ShowDetailPopup(DetailImageType detailType, std::string boxId, Action onClose) {
  if (NavigatorCanvas* canvas = ShowingCanvas()) canvas->ShowDetailImagePopup(detailType, std::move(boxId), std::move(onClose));
}

void SceneNavigator::ShowMoreInfoPopup(const std::string& title, const std::string& message,
                                       UIMoreInfoPopup::Pivot pivot, lv::engine::RectTransform* itemRectTransform) {
  if (NavigatorCanvas* canvas = ShowingCanvas()) canvas->ShowMoreInfoPopup(title, message, pivot, itemRectTransform);
}

void SceneNavigator::HideTooltipPopup() {
  if (NavigatorCanvas* canvas = ExistingCanvas()) canvas->HideTooltipPopup();
}

void SceneNavigator::HideDetailImagePopup() {
  if (NavigatorCanvas* canvas = ExistingCanvas()) canvas->HideDetailImagePopup();
}

void SceneNavigator::HideMoreInfoPopup() {
  if (NavigatorCanvas* canvas = ExistingCanvas()) canvas->HideMoreInfoPopup();
}

void SceneNavigator::HideSlideValuePopup() {
  if (NavigatorCanvas* canvas = ExistingCanvas()) canvas->HideSlideValuePopup();
}

void SceneNavigator::HideInputFieldPopup() {
  if (NavigatorCanvas* canvas = ExistingCanvas()) canvas->HideInputFieldPopup();
}

void SceneNavigator::HideAllPopups() {
  HideTooltipPopup();
  HideDetailImagePopup();
  HideMoreInfoPopup();
  HideGuidePanel();
  HideTutorial();
  HideSlideValuePopup();
  HideInputFieldPopup();
  NavigatorState::HideAlertPopup();
  if (NavigatorFeatures::Current().ChannelSelectOpen()) NavigatorFeatures::Current().CloseChannelSelectPopup();
}

// ---- fader and loading screen

namespace {

ImageFader* FaderOf(const SceneNavigator& navigator) {
  NavigatorCanvas* canvas = navigator.GetNavigatorCanvas();
  return canvas ? canvas->sceneFader : nullptr;
}

}  // namespace

void SceneNavigator::FadeIn(Action onFinish) {
  if (ImageFader* fader = FaderOf(*this)) {
    fader->FadeIn(std::move(onFinish));
  } else if (onFinish) {
    onFinish();
  }
}

void SceneNavigator::FadeInOut(Action inBetween, Action onFinish) {
  if (NavigatorCanvas* canvas = GetNavigatorCanvas()) canvas->FadeInOut(std::move(inBetween), std::move(onFinish));
}

void SceneNavigator::FadeOut(Action onFinish) {
  if (ImageFader* fader = FaderOf(*this)) {
    fader->FadeOut(std::move(onFinish));
  } else {
    NavigatorState::HideClearOverlay();
  }
}

bool SceneNavigator::IsFading() const {
  const ImageFader* fader = FaderOf(*this);
  return fader != nullptr && fader->IsFading();
}

Task<void> SceneNavigator::FadeInAsync() {
  ImageFader* fader = FaderOf(*this);
  // A finished task stands in for a missing fader, so OpenScene and Restart go on without a fade.
  if (fader == nullptr) return lv::engine::CompletedTask();
  return fader->FadeInAsync();
}

Task<void> SceneNavigator::FadeOutAsync() {
  ImageFader* fader = FaderOf(*this);
  if (fader == nullptr) return lv::engine::CompletedTask();
  return fader->FadeOutAsync();
}

void SceneNavigator::ShowLoading(LoadingPanel::LabelUpdater onUpdateLoadingPercent) {
  if (ImageFader* fader = FaderOf(*this)) fader->ShowLoading(std::move(onUpdateLoadingPercent), true);
}

void SceneNavigator::ShowLoadingNetwork(LoadingPanel::LabelUpdater onUpdateLoadingPercent) {
  if (ImageFader* fader = FaderOf(*this)) fader->ShowLoadingNetwork(std::move(onUpdateLoadingPercent));
}

void SceneNavigator::HideLoading() {
  if (ImageFader* fader = FaderOf(*this)) fader->HideLoading();
}

Task<void> SceneNavigator::FadeOutLoading() {
  Ref<SceneNavigator> self(this);
  co_await FadeOutAsync();
  if (self) self->HideLoading();
}

void SceneNavigator::FadeOutLoadingAndShowUI() {
  SceneNavigator* navigator = GetExitInstance();
  if (navigator != nullptr) {
    // The HUD waits for two things in turn: the fader's finish callback, then MainGameInitialized.
    // The chat boxes below are updated without waiting for either, and even when there is no
    // navigator.
    navigator->FadeOut([] { OpenMainGameUiWhenReady().Forget(); });
  }
  NavigatorFeatures::Current().UpdateAllChatBoxes();
}

// ---- guide, tutorial and counter

void SceneNavigator::ShowGuidePanel(GameObject* obj, Action onFinish, bool withArrow, bool withFocusCircle) {
  // While a guide is shown a second request is ignored whole, and its onFinish is never called.
  if (NavigatorFeatures::Current().GuidePanelShown()) return;
  NavigatorFeatures::Current().ShowGuidePanel(obj, std::move(onFinish), withArrow, withFocusCircle);
}

void SceneNavigator::HideGuidePanel() {
  if (NavigatorFeatures::Current().GuidePanelShown()) NavigatorFeatures::Current().HideGuidePanel();
}

void SceneNavigator::ResetGuideUi() { NavigatorFeatures::Current().ResetGuideUi(); }

void SceneNavigator::HideTutorial() {
  NavigatorFeatures::Current().HideTutorial();
}

void SceneNavigator::ShowFpsCounter() {
  SceneNavigator* navigator = GetExitInstance();
  if (navigator && navigator->GetNavigatorCanvas()) navigator->GetNavigatorCanvas()->ShowFpsCounter();
}

void SceneNavigator::HideFpsCounter() {
  SceneNavigator* navigator = GetExitInstance();
  if (navigator && navigator->GetNavigatorCanvas()) navigator->GetNavigatorCanvas()->HideFpsCounter();
}

// ---- restart

void SceneNavigator::RestartGame() {
  // A second restart would run the same steps on a game half taken down, so it is ignored until
  // EndRestart clears the flag.
  if (restarting_) {
    Debug::LogWarning("[SceneNavigator] The game is restarting already; this restart is ignored");
    return;
  }
  restarting_ = true;
  // Moves here and again in EndRestart, so one restart raises it by two, say from 4 to 6. A reader
  // that looked before and after can tell a restart passed although IsRestarting is false both
  // times.
  ++restartEpoch_;
  Restart(Ref<SceneNavigator>(this)).Forget();
}

void SceneNavigator::EndRestart() {
  restarting_ = false;
  ++restartEpoch_;
}

Task<void> SceneNavigator::Restart(Ref<SceneNavigator> self) {
  std::exception_ptr error;
  try {
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Unknown);
    NavigatorState::ShowAlphaOverlay();
    HideAllPopups();
    ClearNode();
    co_await self->FadeInAsync();
    if (!self) co_return;
    if (NetworkService::IsShowNoInternet()) NetworkService::SetShowNoInternet(false);
    co_await RunRestartStep(kResetClubRoomEditorInfo);
    co_await RunRestartStep(kResetQuestManager);
    co_await RunRestartStep(kResetInitTutorial);
    if (SoundManager* sound = SoundManager::GetExitInstance()) sound->ClearModule();
    co_await GameData::SaveOnlinePlayedTime(false);
    const bool controller = NavigatorFeatures::Current().MainGameControllerExists();
    // HasRestartStep is asked because RunRestartStep skips a missing step, which would leave the
    // socket connected; with a controller but no registered step, DisconnectSocket is used.
    if (controller && HasRestartStep(kForceLeaveAndDisconnect)) {
      co_await RunRestartStep(kForceLeaveAndDisconnect);
    } else {
      co_await NetworkService::DisconnectSocket();
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) co_return;
  if (error) {
    // The restart stops here, under the alpha overlay on an opaque screen, with the popup that
    // only quits.
    self->EndRestart();
    self->ShowPopupCantRestart(lv::DescribeException(error));
    co_return;
  }
  AdditiveSceneHandler::ClearInstacneSceneData();
  if (RestartEvent::HasSubscribers()) {
    // A failing subscriber brings up the popup that only quits, but the restart is not broken off:
    // the code below still loads the splash.
    if (const std::exception_ptr failed = RestartEvent::Raise()) self->ShowPopupCantRestart(lv::DescribeException(failed));
  }
  self->stack_.clear();
  if (Pooling* pooling = Pooling::GetExitInstance()) pooling->CleanAllPool();
  lv::engine::SceneManager* scenes = lv::engine::SceneManager::Current();
  if (scenes == nullptr) {
    self->EndRestart();
    self->ShowPopupCantRestart("");
    co_return;
  }
  // Loaded directly and not through GoTo, so nothing is pushed, no OpenNode event is logged and
  // the content system is not asked.
  auto operation = scenes->LoadScene(std::string(NodeName(Node::Splash)), lv::engine::LoadSceneMode::Single);
  operation->completed.Add([self](lv::engine::AsyncOperation& done) {
    if (self) self->SceneLoadCompleted(done);
  });
}

void SceneNavigator::SceneLoadCompleted(const lv::engine::AsyncOperation& operation) {
  // Comes first so that the restart counts as ended in both outcomes and a new one can be started.
  EndRestart();
  // The main scene is gone: an error it raised while the restart ran (a socket that closed after
  // the failed request) no longer holds, and the splash's alerts must show.
  MainGameMessageState::SetCurrentMessage(MainGameMessage::Unknown);
  if (!operation.succeeded()) {
    ShowPopupCantRestart("");
    return;
  }
  FadeOut();
  NavigatorState::HideClearOverlay();
  NavigatorState::HideAlphaOverlay();
}

void SceneNavigator::ShowPopupCantRestart(std::string message) {
  const std::string text = LocalizationSystem::GetTextFormat(kCannotRestartKey, message);
  Debug::LogError("Couldn't restart game: " + text);
  NetworkEnvironment::ReportException(std::make_exception_ptr(std::runtime_error(text)));
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText(kErrorTitleKey);
  data.message = text;
  data.confirm = LocalizationSystem::GetText("ok");
  data.OnConfirm = [] { lv::engine::Application::Quit(); };
  // The alert cannot be closed and is given no cancel text, which leaves the confirm button, and
  // that quits.
  data.canClose = false;
  NavigatorState::ShowAlertPopup(std::move(data));
}

// ---- tests

void SceneNavigator::ResetForTests() {
  // GetExitInstance is asked only when there is a scene manager. The stack is emptied first, so
  // code run by the destruction finds no old entries.
  SceneNavigator* navigator = lv::engine::SceneManager::Current() ? GetExitInstance() : nullptr;
  if (navigator != nullptr) {
    navigator->stack_.clear();
    lv::engine::Object::DestroyImmediate(navigator->gameObject());
  }
  Wired() = Wiring{};
  NavigatorFeatures::Install(nullptr);
  NavigatorState::ResetForTests();
  NavigationHooks::ResetForTests();
  RestartEvent::ResetForTests();
}

void SceneNavigator::AddSlots(SlotList& list) {
  list.Add("`SceneNavigator` OpenNode analytics sink", "ui", "`SceneNavigator::SetAnalytics(env.analytics);`",
           [] { return Wired().analytics != nullptr; }, [] { SetAnalytics(nullptr); });
  struct Step {
    std::string_view name;
    const char* filledBy;
  };
  // Every step of the restart's order, in that order: a step left out here would go unchecked.
  static constexpr std::array<Step, kRestartStepOrder.size()> kSteps = {{
      {kResetClubRoomEditorInfo, "`ResetClubRoomEditorInfo` (`ClubManager::EditorInfo().ResetInfo()`)"},
      {kResetQuestManager, "`ResetQuestManager` (`QuestManager::Reset` and the achievement managers)"},
      {kResetInitTutorial, "`ResetInitTutorial` (`TutorialController::ResetInitTutorial`)"},
      {kForceLeaveAndDisconnect, "`MainGameController::ForceLeaveAndDisconnect`"},
  }};
  // Checked while compiling: swapping two rows of kSteps, or changing a name in one list only,
  // makes the lambda return false and stops the build.
  static_assert(
      [] {
        for (std::size_t i = 0; i < kSteps.size(); ++i) {
          if (kSteps[i].name != kRestartStepOrder[i]) return false;
        }
        return true;
      }(),
      "every restart step has its slot, in the restart's order");
  for (const Step& step : kSteps) {
    const std::string_view name = step.name;
    list.Add("`SceneNavigator` restart step \"" + std::string(name) + "\"", "ui",
             std::string("`SceneNavigator::SetRestartStep(...);` ") + step.filledBy,
             [name] { return HasRestartStep(name); }, [name] { SetRestartStep(name, nullptr); });
  }
}

}  // namespace Lumaville

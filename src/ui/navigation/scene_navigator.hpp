#pragma once
// SceneNavigator: the one object through which every scene, additive scene and panel of the game
// is opened and closed. A scene singleton kept across scene loads; it owns the node table, one
// stack of open nodes and the navigator canvas with its fader, popups and overlays, and it runs
// the restart that brings the game back to the splash scene.
//
// Loads go through the content system (AddressableHelper) when one runs; without one (a process
// that has not brought its content up) templates come from the engine's prefab registry and
// scenes from the scene manager's registered scenes under the node's name.
//
// The calls into features above the navigator go through the installed NavigatorFeatures (a call
// no feature fills is skipped with a log line) and the ordered restart steps by name (one not
// registered is skipped with a log line). Main thread only,
// except the restart event's subscriptions (RestartEvent), which any thread may change.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/mono_singleton.hpp"
#include "core/tooltip_type.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/records/detail_image_type.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/loading_panel.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/popups/ui_tool_tip_popup.hpp"

namespace lv::engine {
class AsyncOperation;
class Camera;
}  // namespace lv::engine

namespace lv::services::analytics {
class AnalyticsService;
}
namespace lv::services::content {
class Sprite;
}

namespace Lumaville {

class SlotList;

class NavigationScene;
class NavigatorCanvas;
struct UIInputFieldPopupData;
struct UISlideValuePopupData;

class SceneNavigator final : public MonoSingleton<SceneNavigator> {
 public:
  using Action = std::function<void()>;
  using NodeAction = std::function<void(NavigationNode* node)>;
  using SceneAction = std::function<void(NavigationScene* scene)>;
  // A step of the restart that a feature registers by name.
  using RestartStep = std::function<lv::engine::Task<void>()>;

  // The restart steps features fill, by name, in the order the restart runs them.
  static constexpr std::string_view kResetClubRoomEditorInfo = "ClubRoomEditorInfo.ResetInfo";
  static constexpr std::string_view kResetInitTutorial = "TutorialController.ResetInitTutorial";
  static constexpr std::string_view kResetQuestManager = "QuestManager.Reset";
  // Run in place of the socket's disconnection while the main-scene controller exists.
  static constexpr std::string_view kForceLeaveAndDisconnect = "MainGameController.ForceLeaveAndDisconnect";

  // The texts the navigator shows.
  static constexpr std::string_view kCannotRestartKey = "error_cannot_restart";
  static constexpr std::string_view kErrorTitleKey = "title_error_popup";

  // A shop node (Shop, ExchangeShop) is opened with its shop id as its one parameter.
  static OpenNodeParameters ShopParameters(std::string shopId) { return {std::any(std::move(shopId))}; }
  // The shop id of a shop node's parameters; empty when they name none.
  static std::string ShopIdOf(const OpenNodeParameters& parameters) {
    const std::string* id = parameters.empty() ? nullptr : std::any_cast<std::string>(&parameters.front());
    return id ? *id : std::string();
  }
  // When set, closed panels are only deactivated; nothing sets it.
  static inline bool isCachePanelMode = false;

  SceneNavigator() = default;

  // ---- wiring (composition root)
  // Points core's navigation hooks here: opening a node by name, closing the current node, the
  // restart and core's message popup.
  static void InstallHooks();
  // Where OpenNode is logged; null: the debug log.
  static void SetAnalytics(lv::services::analytics::AnalyticsService* analytics);
  // Registers (or with an empty step removes) a named restart step; false for an unknown name.
  static bool SetRestartStep(std::string_view name, RestartStep step);
  static bool HasRestartStep(std::string_view name);
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  // ---- opening
  void GoTo(Node node, Action onFinish = nullptr, bool clearStack = false, bool additive = false,
            OpenNodeParameters openNodeParameters = {});
  void GoTo(Node node, OpenNodeParameters openNodeParameters);
  void GoToNode(Node node, NodeAction onFinishNode, bool clearStack = false, bool additive = false,
                OpenNodeParameters openNodeParameters = {});
  void GoToAdditiveScene(Node node, SceneAction onFinishScene, bool clearStack = false, bool additive = false,
                         OpenNodeParameters openNodeParameters = {});
  template <class T>
  void GoTo(Node node, std::function<void(T*)> onFinishScene, bool clearStack = false, bool additive = false,
            OpenNodeParameters openNodeParameters = {}) {
    NodeData* record = &Record(node);
    GoTo(
        node, [record, onFinishScene = std::move(onFinishScene)] { onFinishScene(record->GetSceneRootComponent<T>()); },
        clearStack, additive, std::move(openNodeParameters));
  }
  void CloseAndOpenNewNode(Node newNode, NodeAction onFinish = nullptr, OpenNodeParameters openNodeParameters = {});

  // ---- closing
  // Nothing while the alert popup shows or the stack is empty; with two or more entries closes
  // the top and opens the one below again (a node that keeps its parameters, such as a shop,
  // with those it was last opened with); with one, the base node of the last entry.
  void Back();
  void GotoFallbackNode();
  // Pops the panels and additive scenes above the top scene entry (their panels released without
  // WhenClose); started without waiting.
  static void ClearNode();
  // Hides every popup, then closes the top while it is a panel or an additive scene.
  static void ClearAllPanel();
  static void CloseCurrentNode();
  // Deactivates the top entry's panel; the stack does not change.
  static void HideCurrentNode();

  // ---- queries
  NodeData& GetCurrentNode();
  // The stack, top first.
  static std::vector<NodeData*> GetNodeStack();
  Node GetCurrentSceneNode() const;
  bool IsPanelShowing() const;
  bool IsStackEmpty() const { return stack_.empty(); }
  NodeData& Record(Node node);
  const std::map<Node, std::unique_ptr<NodeData>>& sceneAndNodeDict() const { return sceneAndNodeDict_; }
  void SetMinigameNodeForChat(bool isOpen);
  NavigatorCanvas* GetNavigatorCanvas() const { return navigatorCanvas_.Get(); }

  // ---- set-up (run by the navigator's creation)
  void InitNodeData();
  void AddActiveSceneToStack();
  void CreateNavigatorCanvas();
  void SetCanvasCamera(lv::engine::Camera* camera);

  // ---- popups (the alert and the notices themselves are NavigatorState's)
  void ShowPopup(std::string title, std::string message, std::string confirm, std::string cancel, Action onConfirm,
                 Action onCancel);
  void ShowConfirmationPopup(std::string title, std::string message, std::string confirm, std::string cancel,
                             Action onConfirm, Action onCancel);
  void ShowSignOutConfirmationPopup(bool needRestart = true, Action onSignedOut = nullptr, Action onCancel = nullptr);
  void ShowFeatureNotRelease();
  void ShowItemDetailPopup(std::string itemId);
  void ShowSlideValuePopup(UISlideValuePopupData data);
  static void HideSlideValuePopup();
  void ShowInputFieldPopup(UIInputFieldPopupData data);
  static void HideInputFieldPopup();
  static void ShowTooltipPopup(TooltipType toolTipId);
  static void HideTooltipPopup();
  // The picture pages of a gacha machine, box or the fusion shop; onClose runs when it hides.
  static void ShowDetailPopup(DetailImageType detailType, std::string boxId, Action onClose = nullptr);
  static void HideDetailImagePopup();
  // The bubble beside the target's rectangle, attached at its corner `pivot`.
  static void ShowMoreInfoPopup(const std::string& title, const std::string& message, UIMoreInfoPopup::Pivot pivot,
                                lv::engine::RectTransform* itemRectTransform);
  static void HideMoreInfoPopup();
  // Tooltip, detail image, more-info bubble, guide layer, tutorial layer, slide-value and
  // input-field popups, the alert; then the channel-select popup as its close button does.
  static void HideAllPopups();

  // The overlays are NavigatorState's (the features reach them through OverlayUITaskExecute, the
  // network one through the net); the canvas presents them.

  // ---- fader and loading screen
  void FadeIn(Action onFinish = nullptr);
  void FadeInOut(Action inBetween = nullptr, Action onFinish = nullptr);
  void FadeOut(Action onFinish = nullptr);
  bool IsFading() const;
  lv::engine::Task<void> FadeInAsync();
  lv::engine::Task<void> FadeOutAsync();
  void ShowLoading(LoadingPanel::LabelUpdater onUpdateLoadingPercent = nullptr);
  void ShowLoadingNetwork(LoadingPanel::LabelUpdater onUpdateLoadingPercent = nullptr);
  void HideLoading();
  lv::engine::Task<void> FadeOutLoading();
  // Fades out; once the screen is clear waits for the main scene's start-up and opens the HUD.
  // The chat boxes of the HUD are refreshed at once.
  static void FadeOutLoadingAndShowUI();

  // ---- guide, tutorial and frame-rate counter
  static void ShowGuidePanel(lv::engine::GameObject* obj, Action onFinish, bool withArrow = true,
                             bool withFocusCircle = true);
  static void HideGuidePanel();
  static void ResetGuideUi();
  static void HideTutorial();
  static void ShowFpsCounter();
  static void HideFpsCounter();

  // ---- restart
  // Starts the restart and returns at once; a restart while one runs is ignored.
  void RestartGame();
  bool IsRestarting() const { return restarting_; }
  // Moves on when a restart starts and again when it ends (NavigationHooks::RestartProgress).
  std::uint64_t RestartEpoch() const { return restartEpoch_; }
  void SceneLoadCompleted(const lv::engine::AsyncOperation& operation);
  // The alert that only quits, with the localized "error_cannot_restart" of the message.
  void ShowPopupCantRestart(std::string message);
  // Asks the engine to release assets nothing uses.
  static void UnloadUnusedAssets();

  // Destroys the navigator's object and forgets the restart steps, the analytics sink and the
  // hooks (tests).
  static void ResetForTests();

 protected:
  void Awake() override;

 private:
  void OpenNode(NodeData& record, bool clearStack, bool additive, Action onFinish, OpenNodeParameters parameters);
  void OpenNode(NodeData& record, Action inBetween, Action onFinish, OpenNodeParameters parameters);
  void OpenPanel(NodeData& record, Action inBetween, Action onFinish, OpenNodeParameters parameters);
  void OpenPreviousNode();
  void CloseNode(NodeData& record);
  void HandleCloseSceneNode();
  void HideAllPanel();
  // Puts the open panels of the stack out of sight, each kept open: a scene opened over them draws
  // beneath the navigator's canvas, so they would hide it. Going back to one shows it again.
  void CoverPanels();
  void GotoBase();
  void LogOpenNode(Node node);

  static lv::engine::Task<void> OpenScene(lv::engine::Ref<SceneNavigator> self, NodeData* record, Action inBetween,
                                          Action onFinish, OpenNodeParameters parameters);
  static lv::engine::Task<void> CloseAndOpenPreviousNode(lv::engine::Ref<SceneNavigator> self);
  static lv::engine::Task<void> ClearPanelNode(lv::engine::Ref<SceneNavigator> self);
  static lv::engine::Task<void> Restart(lv::engine::Ref<SceneNavigator> self);
  void EndRestart();
  static lv::engine::Task<void> SignOutAfterConfirm(lv::engine::Ref<SceneNavigator> self, bool needRestart,
                                                    Action onSignedOut, Action onCancel);

  std::map<Node, std::unique_ptr<NodeData>> sceneAndNodeDict_;
  std::vector<NodeData*> stack_;  // back() is the top
  // What the nodes that keep their parameters were last opened with.
  std::map<Node, OpenNodeParameters> openedWith_;
  lv::engine::Ref<NavigatorCanvas> navigatorCanvas_;
  lv::engine::GameObject* canvasObject_ = nullptr;
  bool restarting_ = false;
  std::uint64_t restartEpoch_ = 0;
};

}  // namespace Lumaville

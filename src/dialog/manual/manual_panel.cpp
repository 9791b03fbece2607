/*
 * Shows the manual: a scrolling list of topics and the picture of the chosen one. OpenManual
 * stores the wanted topic in ManualStart and navigates; the scene's builder makes the panel and
 * one hidden row template, and Initialize copies the template for the topics, then opens the start
 * topic by the same path as a click. That path saves an unseen topic as seen, moves the marker and
 * starts an asynchronous picture load. Loads can overlap, so currentShowManualType decides which
 * result is kept. Headings are rows of the same kind without a click or a mark.
 */
#include "dialog/manual/manual_panel.hpp"

#include <algorithm>
#include <utility>

#include "base/format.hpp"
#include "core/color_utils.hpp"
#include "core/scroll_rect_extension.hpp"
#include "dialog/dialog_town.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_data_container.hpp"
#include "localization/localization_system.hpp"
#include "localization/localization_type.hpp"
#include "mail/noti_point_controller.hpp"
#include "services/content/assets.hpp"
#include "services/content/content_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

using Orvenic::Hollowmere::Addressable::PinAsset;

namespace {
namespace manual_panel {

void SetObjectShown(lv::engine::Component* widget, bool shown) {
  if (widget != nullptr && widget->gameObject()->activeSelf() != shown) widget->gameObject()->SetActive(shown);
}

}  // namespace manual_panel
}  // namespace

namespace {
namespace manual_look {

// A topic's row behind its light title, and a heading's darker row behind its coloured one.
constexpr const char* kTopicRowColor = "#1E2638";
constexpr const char* kHeadingRowColor = "#0B101A";
// The word on an unseen topic's mark.
constexpr const char* kNewMarkKey = "manual_new_mark";
// The largest the page's picture is shown.
constexpr lv::engine::Vector2 kPictureArea{960, 540};

}  // namespace manual_look
}  // namespace

// ---- ManualTopicNode

void ManualTopicNode::Initialize(ManualType type, std::function<void(ManualType)> onClick, bool isNoti, bool isSkip) {
  manualType = type;
  // A row copied from the template still names the template's widgets.
  PopupParts::OwnWidget(this, button, "Button");
  PopupParts::OwnWidget(this, notiPoint, "NotiPoint");
  PopupParts::OwnWidget(this, icon, "Icon");
  PopupParts::OwnWidget(this, valueText, "Button/Value");
  const std::string name(ManualTypeName(type));
  if (valueText) {
    valueText->SetText(
        LocalizationDataContainer::Instance().GetLocalizedTextByTypeAndKey(LocalizationType::Manual, name, true));
  }
  // A heading gets its own colours and loses its click. SetNotiStatus is not called for it, so its
  // mark stays hidden as in the template.
  if (isSkip) {
    if (valueText) valueText->SetColor(ColorUtils::GetRGBColor(ManualPanel::HeadingColor));
    if (auto* face = button ? button->GetComponent<lv::engine::ui::Image>() : nullptr) {
      face->SetColor(ColorUtils::GetRGBColor(manual_look::kHeadingRowColor));
    }
    if (button) button->onClick.RemoveAllListeners();
  } else {
    BindOnlyClick(button, [onClick = std::move(onClick), type] {
      if (onClick) onClick(type);
    });
    SetNotiStatus(isNoti);
    // The mark's word in the language shown now (the template is made before the texts load).
    if (auto* word = notiPoint ? notiPoint->GetComponentInChildren<lv::engine::ui::Text>(true) : nullptr) {
      word->SetText(LocalizationSystem::GetText(manual_look::kNewMarkKey));
    }
  }
  // A row starts without the selection marker; OnClickNodeTopic shows it on the chosen one.
  HideImage();
  // The template is inactive, and so are its copies until this point.
  gameObject()->SetActive(true);
}

void ManualTopicNode::SetNotiStatus(bool isNoti) {
  if (notiPoint) notiPoint->SetNotiStatus(isNoti);
}

void ManualTopicNode::ShowImage() { manual_panel::SetObjectShown(icon.Get(), true); }
void ManualTopicNode::HideImage() { manual_panel::SetObjectShown(icon.Get(), false); }
bool ManualTopicNode::IsImageShown() const { return icon && icon->gameObject()->activeSelf(); }
bool ManualTopicNode::IsNotiShown() const { return notiPoint && notiPoint->IsShown(); }

// ---- ManualPanel

void ManualPanel::OpenManual(const std::string& manualId) {
  // manual000 stands for no chosen topic. An id that does not parse leaves the stored start topic
  // as it was, and the manual still opens.
  ManualType type = ManualType::manual000;
  if (!manualId.empty() && TryParseManualType(manualId, type)) {
    ManualStart::Instance().startShowType = type;
  } else if (!manualId.empty()) {
    lv::engine::Debug::LogWarning("The manual has no topic " + manualId + "; it opens at its start topic");
  }
  if (SceneNavigator* navigator = DialogTown::Navigator()) navigator->GoTo(Node::Manual, OpenNodeParameters{});
}

bool ManualPanel::IsSkip(ManualType type) {
  return std::find(SkipOnClickManualTypes.begin(), SkipOnClickManualTypes.end(), type) != SkipOnClickManualTypes.end();
}

bool ManualPanel::HasNoti(ManualType type) const {
  return std::find(newManualType.begin(), newManualType.end(), type) != newManualType.end();
}

// The share of the scrollable length that one row takes: with 5 rows more than fit, 1 / 5 = 0.2.
// When all rows fit there is nothing to scroll, and the early 0 avoids dividing by zero or by a
// negative count.
float ManualPanel::SnapSpeed() const {
  const auto rows = static_cast<float>(manualNodes.size());
  if (rows <= MaxNodeInsideMask) return 0.0f;
  return 1.0f / (rows - MaxNodeInsideMask);
}

void ManualPanel::Initialize() {
  // The order matters: ShowStartManual needs the rows and the unseen list that InitManualTopic
  // builds, to show the marker and clear the mark.
  SetCellSize();
  InitManualTopic();
  ShowStartManual();
  InitButton();
}

void ManualPanel::SetCellSize() {
  if (!gridLayoutGroup || !scrollRect || scrollRect->viewport() == nullptr) return;
  const lv::engine::Vector2 size = scrollRect->viewport()->rect().size();
  // The height is split so that MaxNodeInsideMask rows fill the viewport, the number SnapSpeed
  // counts with. A viewport 480 wide gives cells 440 wide, as wide as the row template.
  gridLayoutGroup->SetCellSize({size.x - 40.0f, size.y / MaxNodeInsideMask});
}

void ManualPanel::InitManualTopic() {
  const std::vector<std::string> seen = DialogTown::NotiPoints().Data().GetNotiSaveData(NotiCategory::manual);
  newManualType.clear();
  for (std::size_t value = 0; value < ManualTypeNames.size(); ++value) {
    const auto type = static_cast<ManualType>(value);
    if (IsSkip(type)) continue;
    if (std::find(seen.begin(), seen.end(), ManualTypeNames[value]) == seen.end()) newManualType.push_back(type);
  }
  // The unseen list is ready before this return, so opened topics are still saved as seen when
  // there is no row template.
  if (!manualTopicNode) return;
  lv::engine::Transform* parent = manualTopicContainer ? manualTopicContainer.Get() : manualTopicNode->transform()->parent();
  // The rows' click handlers hold this reference rather than a plain pointer, so a click after the
  // panel has gone does nothing.
  const lv::engine::Ref<ManualPanel> self(this);
  for (std::size_t value = 0; value < ManualTypeNames.size(); ++value) {
    const auto type = static_cast<ManualType>(value);
    // This runs before ShowStartManual, so the type passed over is the one currentShowManualType
    // starts with.
    if (type == currentShowManualType) continue;
    lv::engine::GameObject* made = lv::engine::Object::Instantiate(manualTopicNode->gameObject(), parent);
    made->SetName(std::string(ManualTypeNames[value]));
    auto* row = made->GetComponent<ManualTopicNode>();
    if (row == nullptr) continue;
    row->Initialize(
        type, [self](ManualType clicked) {
          if (self) self->OnClickNodeTopic(clicked);
        },
        HasNoti(type), IsSkip(type));
    manualNodes[type] = row;
  }
}

void ManualPanel::ShowStartManual() {
  // A reference, so the default is written back to the shared ManualStart as well.
  ManualType& start = ManualStart::Instance().startShowType;
  if (start == ManualType::manual000) start = StartShowType;
  OnClickNodeTopic(start);
  manual_panel::SetObjectShown(manualImage.Get(), true);
}

void ManualPanel::OnClickNodeTopic(ManualType newType) {
  if (newType == currentShowManualType) return;
  const std::string name(ManualTypeName(newType));
  const auto row = manualNodes.find(newType);
  if (HasNoti(newType)) {
    lv::engine::Debug::Log(lv::Format("SaveProgress : {0}", name));
    // The name saved here is the one InitManualTopic looks for and ManualNotiPoint lists, so all
    // three must spell it the same way.
    DialogTown::NotiPoints().SaveProgressAndSetUpdateStatus(NotiCategory::manual, {name});
    newManualType.erase(std::remove(newManualType.begin(), newManualType.end(), newType), newManualType.end());
    if (row != manualNodes.end() && row->second) row->second->SetNotiStatus(false);
  }
  // manual000 means no topic has been shown yet, so there is no marker to take away.
  if (currentShowManualType != ManualType::manual000) {
    const auto current = manualNodes.find(currentShowManualType);
    if (current != manualNodes.end() && current->second) current->second->HideImage();
  }
  if (row != manualNodes.end() && row->second) row->second->ShowImage();
  // Set before the load starts, because SetNewManualImage compares its own topic with this value
  // when it resumes.
  currentShowManualType = newType;
  ++pictureLoads_;
  const lv::engine::Ref<ManualPanel> self(this);
  // The lambda only starts the coroutine: self and newType are passed by value and so kept in its
  // frame, whatever happens to the lambda during the load.
  DialogTown::Overlays().ExecuteWithAlphaOverlayVoid([self, newType] { return SetNewManualImage(self, newType); });
}

lv::engine::Task<void> ManualPanel::SetNewManualImage(lv::engine::Ref<ManualPanel> self, ManualType type) {
  if (!self) co_return;
  // The old picture goes before the wait, so it does not stand beside the new topic's marker while
  // the load runs.
  manual_panel::SetObjectShown(self->manualImage.Get(), false);
  self->ReleasePicture();
  const std::string path = lv::Format(ManualSpriteFormat, std::string(ManualTypeName(type)));
  std::optional<PinAsset<lv::services::content::Sprite>> pin;
  if (lv::services::content::ContentSystem::Current() != nullptr) {
    pin = co_await PinAsset<lv::services::content::Sprite>::TryLoadAssetAsync(path);
  }
  std::shared_ptr<const lv::services::content::Sprite> sprite;
  if (pin) sprite = co_await pin->GetResultOrDefaultAsync();
  // The panel is looked up again, since it may have been destroyed during either wait. If topic B
  // is chosen while A loads, A resumes with currentShowManualType at B, disposes of its pin and
  // leaves the picture to B's load.
  ManualPanel* panel = self.Get();
  if (panel == nullptr || panel->currentShowManualType != type) {
    // Closed or another topic chosen meanwhile: this picture is not kept.
    if (pin) pin->Dispose();
    co_return;
  }
  if (!sprite) lv::engine::Debug::LogWarning("The manual picture " + path + " did not load");
  panel->currentPinAsset = std::move(pin);
  if (lv::engine::ui::Image* picture = panel->manualImage.Get()) {
    picture->SetSprite(sprite ? sprite->name() : std::string());
    // A picture smaller than the page shows at its own size, sharp, rather than blown up.
    lv::engine::Vector2 size = manual_look::kPictureArea;
    if (sprite && sprite->rect().width > 0 && sprite->rect().height > 0) {
      // The largest scale that fits both sides, capped at 1: 1920 x 1080 gives min(1, 0.5, 0.5)
      // and becomes 960 x 540; 480 x 600 gives min(1, 2, 0.9) and becomes 432 x 540; 400 x 300
      // keeps its size. The test above rules out a division by zero.
      const float scale = std::min({1.0f, manual_look::kPictureArea.x / sprite->rect().width,
                                    manual_look::kPictureArea.y / sprite->rect().height});
      size = {sprite->rect().width * scale, sprite->rect().height * scale};
    }
    picture->rectTransform()->SetSizeDelta(size);
  }
  manual_panel::SetObjectShown(panel->manualImage.Get(), true);
}

void ManualPanel::ReleasePicture() {
  // The image drops the sprite's name before the pin is disposed of, so it does not name a
  // released picture. With no pin held the rest does nothing, so the call can be repeated.
  if (manualImage) manualImage->SetSprite("");
  if (currentPinAsset) currentPinAsset->Dispose();
  currentPinAsset.reset();
}

void ManualPanel::InitButton() {
  const lv::engine::Ref<ManualPanel> self(this);
  BindOnlyClick(scrollUpButton, [self] {
    if (self && self->scrollRect) ScrollRectExtension::ScrollUpScrollRect(self->scrollRect.Get(), self->SnapSpeed());
  });
  BindOnlyClick(scrollDownButton, [self] {
    if (self && self->scrollRect) ScrollRectExtension::ScrollDownScrollRect(self->scrollRect.Get(), self->SnapSpeed());
  });
}

void ManualPanel::OnDestroy() {
  ReleasePicture();
  // A topic asked for through OpenManual counts for one opening; the next plain opening begins at
  // StartShowType again.
  ManualStart::Instance().startShowType = StartShowType;
}

// ---- the scene

namespace {
namespace manual_panel {

void BuildManualScene(lv::engine::Scene&) {
  using lv::engine::GameObject;
  using lv::engine::RectTransform;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Manual)));
  auto* rootRect = root->AddComponent<RectTransform>();
  rootRect->SetAnchorMin({0, 0});
  rootRect->SetAnchorMax({1, 1});
  auto* panel = root->AddComponent<ManualPanel>();
  panel->closeButton = PopupParts::PushButton("Close", rootRect, nullptr, {80, 80});
  // The close button at the top right corner, over nothing else: the picture stops below it.
  PopupParts::Place(static_cast<RectTransform*>(panel->closeButton->transform()), {880, 470});

  // The topics down the left, clear of the HUD's player card at the screen's left edge.
  RectTransform* listRect = PopupParts::Rect("TopicList", rootRect, {480, 900});
  // With positions read as centres, the list spans x from -680 to -200, the scroll buttons -190 to
  // -110 and the picture -80 to 880, so moving or widening one of them can make them overlap.
  PopupParts::Place(listRect, {-440, 0});
  auto* scroll = listRect->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  RectTransform* viewport = PopupParts::Fill("Viewport", listRect);
  RectTransform* content = PopupParts::Fill("Content", viewport);
  scroll->SetViewport(viewport);
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  auto* grid = content->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  grid->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(1);
  panel->scrollRect = scroll;
  panel->gridLayoutGroup = grid;
  // InitManualTopic puts the copied rows here, so the grid lays them out in its single column.
  panel->manualTopicContainer = content;
  panel->scrollUpButton = PopupParts::PushButton("ScrollUp", rootRect, nullptr, {80, 60});
  panel->scrollDownButton = PopupParts::PushButton("ScrollDown", rootRect, nullptr, {80, 60});
  // Beside the topic list, at its top and its bottom.
  PopupParts::Place(static_cast<RectTransform*>(panel->scrollUpButton->transform()), {-150, 410});
  PopupParts::Place(static_cast<RectTransform*>(panel->scrollDownButton->transform()), {-150, -410});

  // The row template hangs under the root, not under the list, so it takes no grid cell. Its
  // children's names are a contract: ManualTopicNode::Initialize finds a copy's widgets by
  // "Button", "Button/Value", "Icon" and "NotiPoint".
  RectTransform* rowRect = PopupParts::Rect("ManualTopicNode", rootRect, {440, 60});
  auto* row = rowRect->gameObject()->AddComponent<ManualTopicNode>();
  row->button = PopupParts::PushButton("Button", rowRect, nullptr, {440, 60});
  // Light titles on a dark row; a heading's row is darker still under its coloured title.
  if (auto* face = row->button->GetComponent<lv::engine::ui::Image>()) {
    face->SetColor(ColorUtils::GetRGBColor(manual_look::kTopicRowColor));
  }
  // The selected topic's marker at the row's left, its unseen dot at the right, both beside the title.
  row->icon = PopupParts::Picture("Icon", rowRect, {24, 24});
  PopupParts::Place(static_cast<RectTransform*>(row->icon->transform()), {-200, 0});
  row->icon->SetColor(ColorUtils::GetRGBColor(ManualPanel::HeadingColor));
  // The row's title is the button's label: a button without a text of its own would show its name.
  row->valueText = PopupParts::Label("Value", row->button->transform(), {380, 60});
  // An unseen topic's mark: "New" on a red tag at the row's right end.
  lv::engine::ui::Image* dotImage = PopupParts::Picture("NotiPoint", rowRect, {64, 30});
  dotImage->SetColor(ColorUtils::GetRGBColor(ManualPanel::NotiDotColor));
  PopupParts::Place(static_cast<RectTransform*>(dotImage->transform()), {178, 0});
  GameObject* dot = dotImage->gameObject();
  lv::engine::ui::Text* newText = PopupParts::Label("NewMark", dot->transform(), {64, 30});
  newText->SetText(LocalizationSystem::GetText(manual_look::kNewMarkKey));
  newText->SetFontSize(18);
  newText->SetFontStyle(lv::engine::ui::FontStyle::Bold);
  newText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  row->notiPoint = dot->AddComponent<NotiPoint>();
  // Hidden from the start: a heading's row relies on this, since only topic rows set their mark.
  dot->SetActive(false);
  rowRect->gameObject()->SetActive(false);
  panel->manualTopicNode = row;

  panel->manualImage = PopupParts::Picture("ManualImage", rootRect, manual_look::kPictureArea);
  PopupParts::Place(static_cast<RectTransform*>(panel->manualImage->transform()), {400, -40});
  panel->manualImage->gameObject()->SetActive(false);
}

}  // namespace manual_panel
}  // namespace

void ManualPanel::RegisterScene(lv::engine::SceneManager& scenes) {
  // Both the scene and its root object take their name from Node::Manual, the node OpenManual goes
  // to.
  scenes.RegisterScene(std::string(NodeName(Node::Manual)), &manual_panel::BuildManualScene);
}

}  // namespace Lumaville

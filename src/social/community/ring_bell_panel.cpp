/*
 * Builds the ring-bell scene in code and fills it with the current segment's house. RegisterScene
 * hands BuildScene to the scene manager; BuildScene creates the objects and sets the panel's
 * fields, and Initialize later reads the house and passes it to the info, the log and the buttons.
 * All of them share that one house object, so after an action RefreshUI can redraw from it without
 * another read. Widgets that depend on the house's data start hidden or empty.
 */
#include "social/community/ring_bell_panel.hpp"
#include "ui/widgets/button_binding.hpp"

#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "social/community/community_town.hpp"
#include "social/community/house_info.hpp"
#include "social/community/house_log.hpp"
#include "social/community/ring_bell_button.hpp"
#include "town/detail_sheet_doors.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/radar_chart.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::RectTransform;

// A null house replaces the old one here, unlike in BaseRingBellButton::Initialize. The button
// then does nothing when tapped and its dot is off.
void HouseFrameButton::Initialize(std::shared_ptr<BaseRingBellInfo> houseInfo) {
  info = std::move(houseInfo);
  if (button) {
    const lv::engine::Ref<HouseFrameButton> self(this);
    BindOnlyClick(button, [self] {
      if (!self || !self->info) return;
      // The sheet receives a shared pointer to this same house, not a copy of its data, so changes
      // made to the house there are seen when OnClose asks again about unclaimed rewards.
      OpenNodeParameters parameters{std::any(self->info)};
      DetailSheetDoors* sheets = CommunityTown::Door<DetailSheetDoors>();
      if (sheets == nullptr) return;
      // The button can be destroyed while the sheet is open, so the closing callback tests the Ref
      // once more.
      sheets->OpenDetailSheet(DetailSheet::RingBell, std::move(parameters), [self] {
        if (self) self->OnClose();
      });
    });
  }
  if (notiPoint) notiPoint->SetNotiStatus(info && info->HasUnClaimReward());
}

void HouseFrameButton::OnClose() {
  if (notiPoint) notiPoint->SetNotiStatus(info && info->HasUnClaimReward());
}

void RingBellPanel::Initialize() {
  const lv::engine::Ref<RingBellPanel> self(this);
  CommunityTown::Overlays().ExecuteWithAlphaOverlayVoid([self] { return InitializeAsync(self); });
}

lv::engine::Task<void> RingBellPanel::InitializeAsync(lv::engine::Ref<RingBellPanel> self) {
  if (!self) co_return;
  // The segment is read on each call, so the panel follows the place the player is in at that
  // moment. info is set before the read and stays set if the read fails.
  self->currentSegmentType = BaseRingBellInfo::CurrentSegmentType();
  std::shared_ptr<BaseRingBellInfo> house = BaseRingBellInfo::GetInfo(self->currentSegmentType);
  self->info = house;
  // A public map has no house: nothing to show.
  if (!house) co_return;
  // A house that does not read shows the failure, whose closing closes the scene.
  const bool read = co_await house->RefreshAllData(true);
  // The widgets are filled after a successful read because the buttons ask the house for its bell,
  // compliment and reward state at once.
  if (!read || !self) co_return;
  self->SetButton();
  if (self->houseInfo) self->houseInfo->Setup(*house);
  if (self->houseLog) self->houseLog->Setup(*house);
  // The early returns above skip this, so a missing house, a failed read or a destroyed panel does
  // not mark the scene as initialized.
  self->initialized_ = true;
}

void RingBellPanel::SetButton() {
  const lv::engine::Ref<RingBellPanel> self(this);
  // Both action buttons keep a copy of this callback and may call it after an await, hence the Ref
  // to the panel. The house-frame button takes no callback, since it updates its own dot when its
  // sheet closes.
  auto refresh = [self] {
    if (self) self->RefreshUI();
  };
  if (ringBellButton) ringBellButton->Initialize(info, refresh);
  if (complimentButton) complimentButton->Initialize(info, refresh);
  if (houseFrameButton) houseFrameButton->Initialize(info);
}

// The tapped button has already read the house again and set its own state before it calls this,
// so just the info and the log are redrawn; the buttons are left as they are.
void RingBellPanel::RefreshUI() {
  if (!info) return;
  if (houseInfo) houseInfo->RefreshUI(*info);
  if (houseLog) houseLog->RefreshLog(info->Logs());
}

void RingBellPanel::OnClose() {
  if (houseLog) houseLog->Dispose();
  NavigationScene::OnClose();
}

namespace {

lv::engine::ui::Text* Label(const std::string& name, lv::engine::Transform* parent) {
  return PopupParts::Label(name, parent);
}

// A button with its red dot.
template <class T>
T* ActionButton(const std::string& name, lv::engine::Transform* parent) {
  // T must be a component with button and notiPoint fields. It sits on the button's own object,
  // while the dot is a child.
  lv::engine::ui::Button* button = PopupParts::PushButton(name, parent);
  auto* action = button->gameObject()->AddComponent<T>();
  action->button = button;
  // BuildScene finds the dot by this name to place it, so the two strings must change together.
  GameObject* dot = PopupParts::Rect("NotiPoint", button->transform(), {24, 24})->gameObject();
  action->notiPoint = dot->AddComponent<NotiPoint>();
  // SetButton leaves the dot alone on an unusable button, so a dot that started active would stay
  // showing on a house that cannot be rung or complimented.
  dot->SetActive(false);
  return action;
}

// A label placed in its parent at `offset` from the anchor's corner.
lv::engine::ui::Text* PlacedLabel(const std::string& name, lv::engine::Transform* parent, lv::engine::Vector2 anchor,
                                  lv::engine::Vector2 offset, lv::engine::Vector2 size, float fontSize) {
  lv::engine::ui::Text* text = Label(name, parent);
  setting_page::Place(text->rectTransform(), anchor, offset, size);
  text->SetFontSize(fontSize);
  text->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  return text;
}

// The house's sheet in the screen's middle: the house's frame, name and points with its radar chart
// along the top, the close cross in its corner; the visitors' log at the bottom left and the
// actions in a column beside it.
void BuildScene(lv::engine::Scene&) {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::RingBell)));
  // The RectTransform is added first because the close button, the info and the log are all
  // created as its children.
  auto* rootRect = root->AddComponent<RectTransform>();
  auto* panel = root->AddComponent<RingBellPanel>();
  panel->closeButton = PopupParts::PushButton("Close", rootRect, nullptr, {80, 80});
  setting_page::Place(panel->closeButton->rectTransform(), {0.5f, 0.5f}, {640, 380}, {80, 80});

  // Measured to the centres, this block's left edge is -40 - 600 = -640 and the log's is -210 -
  // 430 = -640, so the two line up. Changing one width or offset means adjusting the other.
  RectTransform* infoRect = PopupParts::Rect("HouseInfo", rootRect, {1200, 320});
  setting_page::Place(infoRect, {0.5f, 0.5f}, {-40, 210}, {1200, 320});
  auto* info = infoRect->gameObject()->AddComponent<HouseInfo>();
  info->houseFrameIcon = PopupParts::Picture("HouseFrameIcon", infoRect, {160, 160});
  setting_page::Place(info->houseFrameIcon->rectTransform(), {0, 1}, {20, -20}, {160, 160});
  info->houseFrameIcon->gameObject()->SetActive(false);
  info->nameText = PlacedLabel("NameText", infoRect, {0, 1}, {200, -20}, {600, 60}, 38);
  // Each of the house's points after its caption.
  const auto point = [infoRect](const std::string& name, std::string_view key, float y) {
    // The caption starts at 200 and is 340 wide, so it ends at 540 and leaves 20 before the value
    // at 560. Rows are 50 high and 60 apart, which leaves 10 between them.
    lv::engine::ui::Text* caption = setting_page::MakeKeyText(name + "Caption", key, infoRect, 28);
    setting_page::Place(caption->rectTransform(), {0, 1}, {200, y}, {340, 50});
    caption->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
    return PlacedLabel(name, infoRect, {0, 1}, {560, y}, {240, 50}, 28);
  };
  info->personalPointText = point("PersonalPointText", "ring_bell_personality_points", -100);
  info->visitorPointText = point("VisitorPointText", "ring_bell_visitor_points", -160);
  info->houseFramePointText = point("HouseFramePointText", "ring_bell_compliment_points", -220);
  // The house's personality in gold on the chart's web.
  info->radarChart = BuildRadarChartOnWeb(infoRect, "RadarChart", {280, 280}, {1, 0.8f, 0.35f, 0.85f});
  // The chart's parent is placed rather than the chart, so whatever else it holds moves along. If
  // the parent is not a RectTransform the placement is skipped.
  if (lv::engine::Transform* holder = info->radarChart->transform()->parent()) {
    if (auto* place = dynamic_cast<RectTransform*>(holder)) setting_page::Place(place, {1, 0.5f}, {-20, 0}, {280, 280});
  }
  panel->houseInfo = info;

  constexpr float kLogWidth = 860;
  constexpr float kLogHeight = 400;
  RectTransform* logRect = PopupParts::Rect("HouseLog", rootRect, {kLogWidth, kLogHeight});
  setting_page::Place(logRect, {0.5f, 0.5f}, {-210, -190}, {kLogWidth, kLogHeight});
  auto* log = logRect->gameObject()->AddComponent<HouseLog>();
  auto* scroll = logRect->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  RectTransform* content = PopupParts::Rect("Content", logRect, {kLogWidth, kLogHeight});
  // The log's own rectangle serves as the viewport, and the content starts at the same size.
  scroll->SetViewport(logRect);
  scroll->SetContent(content);
  log->verticalScrollController = scroll;
  // The padding is taken off both sides, so the row is narrower than the log by twice
  // WidthPaddingSize.
  RectTransform* rowRect =
      PopupParts::Rect("Log", logRect, {kLogWidth - 2 * HouseLog::WidthPaddingSize, HouseLog::GridHeight});
  auto* row = rowRect->gameObject()->AddComponent<RingBell::Log>();
  row->text = Label("Text", rowRect);
  setting_page::Fill(row->text->rectTransform(), 8);
  row->text->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  // This row is the template for logPrefab. It is inactive and sits beside the scroll content, not
  // in it, so it does not appear as an entry itself.
  rowRect->gameObject()->SetActive(false);
  log->logPrefab = rowRect->gameObject();
  // A house nobody has rung at yet says so over its empty log.
  log->emptyText = setting_page::MakeKeyText("NoLog", "ring_bell_no_log", logRect, 28);
  setting_page::Fill(log->emptyText->rectTransform(), 20);
  log->emptyText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  // Whether the log is empty is not known until the house has been read, so the message starts
  // hidden.
  log->emptyText->gameObject()->SetActive(false);
  panel->houseLog = log;

  const auto action = [&](lv::engine::ui::Button* button, std::string_view key, float y) {
    setting_page::Place(button->rectTransform(), {0.5f, 0.5f}, {440, y}, {340, 100});
    setting_page::LabelWithKey(button->transform(), key, 30);
    if (auto* dot = button->transform()->Find("NotiPoint")) {
      // The cast holds because ActionButton makes the dot with PopupParts::Rect, which gives a
      // RectTransform. Anchor {1, 1} with no offset puts it at the button's top right corner.
      setting_page::Place(static_cast<RectTransform*>(dot), {1, 1}, {0, 0}, {24, 24});
    }
  };
  panel->ringBellButton = ActionButton<RingBell::RingBellButton>("RingBellButton", rootRect);
  // The three actions are 130 apart and 100 high, which leaves 30 between neighbours: -40, -170,
  // -300.
  action(panel->ringBellButton->button.Get(), "ring_bell_ring", -40);
  panel->complimentButton = ActionButton<RingBell::ComplimentButton>("ComplimentButton", rootRect);
  action(panel->complimentButton->button.Get(), "ring_bell_compliment", -170);
  panel->houseFrameButton = ActionButton<HouseFrameButton>("HouseFrameButton", rootRect);
  action(panel->houseFrameButton->button.Get(), "menu_house_fame", -300);
}

}  // namespace

// Nothing is built here; the manager just gets the builder. The name comes from the same Node
// value as the root object's name in BuildScene.
void RingBellPanel::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::RingBell)), &BuildScene);
}

}  // namespace Lumaville

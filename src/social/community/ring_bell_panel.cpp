#include "social/community/ring_bell_panel.hpp"
#include "ui/widgets/button_binding.hpp"

#include <string>
#include <utility>

#include "app/detail/common_detail_panel.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "social/community/house_info.hpp"
#include "social/community/house_log.hpp"
#include "social/community/ring_bell_button.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/radar_chart.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::RectTransform;

void HouseFrameButton::Initialize(std::shared_ptr<BaseRingBellInfo> houseInfo) {
  info = std::move(houseInfo);
  if (button) {
    const lv::engine::Ref<HouseFrameButton> self(this);
    BindOnlyClick(button, [self] {
      if (!self || !self->info) return;
      OpenNodeParameters parameters{std::any(self->info)};
      CommonDetailPanel::Display(CommonDetailPanel::eDetailModule::RingBell, std::move(parameters), [self] {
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
  OverlayUITaskExecute::Instance().ExecuteWithAlphaOverlayVoid([self] { return InitializeAsync(self); });
}

lv::engine::Task<void> RingBellPanel::InitializeAsync(lv::engine::Ref<RingBellPanel> self) {
  if (!self) co_return;
  self->currentSegmentType = BaseRingBellInfo::CurrentSegmentType();
  std::shared_ptr<BaseRingBellInfo> house = BaseRingBellInfo::GetInfo(self->currentSegmentType);
  self->info = house;
  // A public map has no house: nothing to show.
  if (!house) co_return;
  // A house that does not read shows the failure, whose closing closes the scene.
  const bool read = co_await house->RefreshAllData(true);
  if (!read || !self) co_return;
  self->SetButton();
  if (self->houseInfo) self->houseInfo->Setup(*house);
  if (self->houseLog) self->houseLog->Setup(*house);
  self->initialized_ = true;
}

void RingBellPanel::SetButton() {
  const lv::engine::Ref<RingBellPanel> self(this);
  auto refresh = [self] {
    if (self) self->RefreshUI();
  };
  if (ringBellButton) ringBellButton->Initialize(info, refresh);
  if (complimentButton) complimentButton->Initialize(info, refresh);
  if (houseFrameButton) houseFrameButton->Initialize(info);
}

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
  lv::engine::ui::Button* button = PopupParts::PushButton(name, parent);
  auto* action = button->gameObject()->AddComponent<T>();
  action->button = button;
  GameObject* dot = PopupParts::Rect("NotiPoint", button->transform(), {24, 24})->gameObject();
  action->notiPoint = dot->AddComponent<NotiPoint>();
  dot->SetActive(false);
  return action;
}

void BuildScene(lv::engine::Scene&) {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::RingBell)));
  auto* rootRect = root->AddComponent<RectTransform>();
  auto* panel = root->AddComponent<RingBellPanel>();
  panel->closeButton = PopupParts::PushButton("Close", rootRect, nullptr, {80, 80});

  RectTransform* infoRect = PopupParts::Rect("HouseInfo", rootRect, {900, 360});
  auto* info = infoRect->gameObject()->AddComponent<HouseInfo>();
  info->houseFrameIcon = PopupParts::Picture("HouseFrameIcon", infoRect, {160, 160});
  info->nameText = Label("NameText", infoRect);
  info->personalPointText = Label("PersonalPointText", infoRect);
  info->visitorPointText = Label("VisitorPointText", infoRect);
  info->houseFramePointText = Label("HouseFramePointText", infoRect);
  lv::engine::ui::Image* chartGraphic = PopupParts::Picture("RadarChart", infoRect, {240, 240});
  info->radarChart = chartGraphic->gameObject()->AddComponent<RadarChart>();
  panel->houseInfo = info;

  RectTransform* logRect = PopupParts::Rect("HouseLog", rootRect, {900, 540});
  auto* log = logRect->gameObject()->AddComponent<HouseLog>();
  auto* scroll = logRect->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  RectTransform* content = PopupParts::Rect("Content", logRect, {900, 540});
  scroll->SetViewport(logRect);
  scroll->SetContent(content);
  log->verticalScrollController = scroll;
  RectTransform* rowRect = PopupParts::Rect("Log", logRect, {900 - 2 * HouseLog::WidthPaddingSize, HouseLog::GridHeight});
  auto* row = rowRect->gameObject()->AddComponent<RingBell::Log>();
  row->text = Label("Text", rowRect);
  rowRect->gameObject()->SetActive(false);
  log->logPrefab = rowRect->gameObject();
  panel->houseLog = log;

  panel->ringBellButton = ActionButton<RingBell::RingBellButton>("RingBellButton", rootRect);
  panel->complimentButton = ActionButton<RingBell::ComplimentButton>("ComplimentButton", rootRect);
  panel->houseFrameButton = ActionButton<HouseFrameButton>("HouseFrameButton", rootRect);
}

}  // namespace

void RingBellPanel::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::RingBell)), &BuildScene);
}

}  // namespace Lumaville

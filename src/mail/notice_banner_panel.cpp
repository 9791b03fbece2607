#include "mail/notice_banner_panel.hpp"

#include <optional>
#include <utility>

#include "app/main_scene/panel_template.hpp"
#include "data/game_database.hpp"
#include "data/notice_data_container.hpp"

namespace Lumaville {

void NoticeBannerPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  onClosePanel_ = nullptr;
  if (!initParameters.empty()) {
    if (const auto* action = std::any_cast<Action>(&initParameters.front())) onClosePanel_ = *action;
  }
  groupIds = GameDatabase::Instance().NoticeDataContainer().GetActiveBannerGroupIds();
  if (!groupIds.empty() && currentGroup_.empty()) currentGroup_ = groupIds.front();
  bannersShown_ = false;
  if (module.content.Get() == nullptr && popup != nullptr) module.content = popup;
  ShowCurrentGroup(AliveToken(), this).Forget();
}

lv::engine::Task<void> NoticeBannerPanel::ShowCurrentGroup(lv::core::LifetimeToken alive, NoticeBannerPanel* panel) {
  panel->module.ClearAll();
  std::optional<std::vector<std::string>> groups;
  if (!panel->currentGroup_.empty()) groups = std::vector<std::string>{panel->currentGroup_};
  co_await panel->module.InitBanners(std::move(groups), nullptr, 0);
  if (!alive) co_return;
  panel->module.RefreshPanelSize();
  panel->bannersShown_ = true;
}

void NoticeBannerPanel::WhenClose() {
  NavigationNode::WhenClose();
  Action onClose = std::exchange(onClosePanel_, nullptr);
  if (onClose) onClose();
}

void NoticeBannerPanel::RegisterTemplate() { RegisterClosablePanelTemplate<NoticeBannerPanel>(Node::NoticeBanner); }

}  // namespace Lumaville

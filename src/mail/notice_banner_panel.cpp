#include "mail/notice_banner_panel.hpp"

#include <utility>

#include "app/main_scene/panel_template.hpp"

namespace Lumaville {

void NoticeBannerPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  onClosePanel_ = nullptr;
  if (!initParameters.empty()) {
    if (const auto* action = std::any_cast<Action>(&initParameters.front())) onClosePanel_ = *action;
  }
}

void NoticeBannerPanel::WhenClose() {
  NavigationNode::WhenClose();
  Action onClose = std::exchange(onClosePanel_, nullptr);
  if (onClose) onClose();
}

void NoticeBannerPanel::RegisterTemplate() { RegisterClosablePanelTemplate<NoticeBannerPanel>(Node::NoticeBanner); }

}  // namespace Lumaville

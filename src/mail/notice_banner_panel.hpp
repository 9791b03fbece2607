#pragma once
// NoticeBannerPanel: the panel node NoticeBanner with the game's notice banners, one group at a
// time: it opens on the group it showed last (the first of the active groups at first) and makes a
// card for each of that group's banners in its box (NoticeBannerModule); a card's tap follows the
// banner's link. Its first open parameter, when it is an action, is run once when the panel closes
// (the start-up's prompts wait for it), then forgotten.
#include <functional>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "engine/tasks.hpp"
#include "mail/notice_banner_module.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class NoticeBannerPanel : public NavigationNode, public lv::core::WithLifetime {
 public:
  using Action = std::function<void()>;

  NoticeBannerModule module;
  // The active group ids (distinct, ascending), taken when the panel opens.
  std::vector<std::string> groupIds;

  void WhenOpen() override;
  void WhenClose() override;

  // The group shown; empty before the first opening with banners.
  const std::string& CurrentGroup() const { return currentGroup_; }
  // The cards of the shown group are made (true once an opening's cards are in).
  bool BannersShown() const { return bannersShown_; }

  // The panel's template under its node's address (composition root).
  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> ShowCurrentGroup(lv::core::LifetimeToken alive, NoticeBannerPanel* panel);

  Action onClosePanel_;
  std::string currentGroup_;
  bool bannersShown_ = false;
};

}  // namespace Lumaville

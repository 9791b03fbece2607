#pragma once
// NoticeBannerPanel: the panel node NoticeBanner with the game's notice banners. Its first open
// parameter, when it is an action, is run once when the panel closes (the start-up's prompts wait
// for it), then forgotten.
#include <functional>

#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class NoticeBannerPanel : public NavigationNode {
 public:
  using Action = std::function<void()>;

  void WhenOpen() override;
  void WhenClose() override;

  // The panel's template under its node's address (composition root).
  static void RegisterTemplate();

 private:
  Action onClosePanel_;
};

}  // namespace Lumaville

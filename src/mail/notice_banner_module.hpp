#pragma once
// NoticeBannerModule: the strip of notice banners of one or more groups. It makes one card (an
// object named after the banner, with the banner's name as its label) under its content for every
// active banner of the groups that this player may see. The banners come from the game database's
// notice container. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

struct RawBannerData;

class NoticeBannerModule : public lv::core::WithLifetime {
 public:
  lv::engine::Ref<lv::engine::Transform> content;  // the cards' parent
  std::vector<lv::engine::Ref<lv::engine::GameObject>> banners;
  std::vector<std::string> shownBannerIds;
  int currentPage = 0;

  // Every card removed and forgotten.
  void ClearAll();
  // The cards of the groups' active banners (every active banner without groups); onNoData when
  // the groups have none. True when a card was made.
  lv::engine::Task<bool> InitBanners(std::optional<std::vector<std::string>> groupIds, std::function<void()> onNoData,
                                     int focusPageId);
  // Whether the banner may be shown to this player: the gender rule; a banner that asks the store
  // about a product is not shown while there is no store to answer.
  static bool CheckDisplayCondition(const RawBannerData& banner);
  // The pages follow the strip's size; the cards have no size of their own here.
  void RefreshPanelSize() {}

 private:
};

}  // namespace Lumaville

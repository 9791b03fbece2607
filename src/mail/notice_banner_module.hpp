#pragma once
// NoticeBannerModule: the strip of notice banners of one or more groups. It makes one card (an
// object named after the banner, with the banner's name as its label and a button over it that
// follows the banner's link) under its content for every active banner of the groups that this
// player may see. The banners come from the game database's notice container. Main thread.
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
  // The card made for the banner of that id; null when none shows.
  lv::engine::GameObject* CardOf(const std::string& bannerId) const;

  // Follows a banner's link: nothing for an empty one; a web link ("http://" or "https://") opens
  // in the device's browser, another link beginning with "http" is logged and not followed; a link whose text before the first "/" names a navigation node (by name or
  // number) goes to that node, the parts after it split at "/" as its open parameters; any other
  // link names "TARGET.ACTION[.ARGUMENT]" of the client's link actions, of which there are none
  // yet, and does nothing. What goes wrong is logged and ends the attempt.
  static void GotoContent(const std::string& contentLink);

 private:
};

}  // namespace Lumaville

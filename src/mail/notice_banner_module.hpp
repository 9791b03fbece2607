#pragma once
// NoticeBannerModule: the pages of notice banners of one or more groups. It makes one BannerCard
// page (an object named after the banner, labelled by the banner's name) for every active banner
// of the groups that this player may see, in the notice container's order, and starts each card's
// picture without waiting for it. A paged module fills its paged horizontal scroll with the cards,
// one page the size of the scroll each: a drag moves them with the finger and its end snaps to a
// page (otherwise every page shows under its content, which places them). Under the page dots'
// parent (when given) each page has its dot, the current one lit, and a tap on a dot goes to its
// page; the previous and next arrows (when given) go to the neighbouring pages and show only where
// there is one. The banners come from the game database's notice container. Main thread.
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

class BannerCard;
class ScrollSnapModule;
struct RawBannerData;

class NoticeBannerModule : public lv::core::WithLifetime {
 public:
  lv::engine::Ref<lv::engine::Transform> content;  // the pages' parent
  // The paged scroll (its arrows are previousButton and nextButton); none: the content's layout
  // places every page.
  lv::engine::Ref<ScrollSnapModule> scroll;
  lv::engine::Ref<lv::engine::Transform> pageDots;  // the dots' parent; none: no dots
  lv::engine::Ref<lv::engine::ui::Button> previousButton;
  lv::engine::Ref<lv::engine::ui::Button> nextButton;
  // One dot per page (only with two pages or more), in the pages' order.
  std::vector<lv::engine::Ref<lv::engine::ui::Image>> dots;
  std::vector<lv::engine::Ref<BannerCard>> banners;
  std::vector<std::string> shownBannerIds;
  int currentPage = 0;
  // Told the page shown whenever it changes (ShowPage); none after InitBanners without one.
  std::function<void(int)> onPageIdChange;

  // Every page removed and forgotten.
  void ClearAll();
  // The pages of the groups' active banners (every active banner without groups). onNoData (when
  // given) when the groups have no active banner; the first card made gets onSuccessLoadFirstImage,
  // called once its picture's loading ended. After a frame the page focusPageId shows. True when a
  // page was made; banners that all fail their conditions give false without onNoData.
  lv::engine::Task<bool> InitBanners(std::optional<std::vector<std::string>> groupIds, std::function<void()> onNoData,
                                     int focusPageId, std::function<void(int)> onPageIdChange = nullptr,
                                     std::function<void()> onSuccessLoadFirstImage = nullptr);
  lv::engine::Task<bool> InitBanners(std::string groupId, std::function<void()> onNoData, int focusPageId,
                                     std::function<void(int)> onPageIdChange = nullptr,
                                     std::function<void()> onSuccessLoadFirstImage = nullptr);
  // Whether the banner may be shown to this player now: a banner for one gender only to players of
  // it; CheckIapStepAvailable while its product is the current step of the store's first-step chain;
  // CheckIapAvailable while the store shows its product; any other condition shows it.
  static bool CheckDisplayCondition(const RawBannerData& banner);
  bool Paged() const { return scroll != nullptr; }
  // Every page of the paged scroll becomes the scroll's own size, the current page kept in view;
  // without one the pages follow the content's layout.
  void RefreshPanelSize();
  // Goes to the page (clamped to the pages made; a paged scroll glides there) and tells
  // onPageIdChange.
  void ShowPage(int page);
  // The pages' dots' size and spacing on the canvas.
  static constexpr float kDotSize = 24;
  static constexpr float kDotSpacing = 20;
  // The card made for the banner of that id; null when none shows.
  BannerCard* CardOf(const std::string& bannerId) const;

  // Follows a banner's link: nothing for an empty one; a web link ("http://" or "https://") opens
  // in the device's browser, another link beginning with "http" is logged and not followed; a link
  // whose text before the first "/" names a navigation node (by name or number) goes to that node,
  // the parts after it split at "/" as its open parameters; any other link names
  // "TARGET.ACTION[.ARGUMENT]" of the client's link actions ("store.open[.SHOP]" opens the store),
  // and any other does nothing. What goes wrong is logged and ends the attempt.
  static void GotoContent(const std::string& contentLink);

 private:
  // The current page shown and the others hidden, its dot lit and the arrows where they lead.
  void ShowCurrentPage();
  void MakeDots();
  // The paged scroll settled on the page.
  void OnScrollPage(int page);
};

}  // namespace Lumaville

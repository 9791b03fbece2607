#pragma once
// NoticeBannerPanel: the panel node NoticeBanner with the game's notice banners, one group at a
// time. The groups follow each other: the panel opens on the group shown last (the first active
// group at first, and for that group on the page shown last), its close cross moves on to the next
// active group and closes the panel on the last one. Its first open parameter, when it is an
// action, runs once when the panel closes (the start-up's prompts wait for it), then is forgotten;
// a group without active banners closes the panel silently, which runs it too. Where the sequence
// stands (the group, the page, the close action) lives for the run in a NoticeBannerSequence on the
// navigator's object and goes back to the start on the game's restart. Every opening first prunes
// the banners' picture cache to the pictures of banners that have not ended. The current banner
// fills the middle of the sheet, below the close cross, on a paged scroll that a swipe moves to the
// previous or next banner of the group; arrows at its sides go there too, and a row of dots below
// it tells which of them shows, a tap on a dot showing its banner. Main thread.
#include <functional>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "core/restart_event.hpp"
#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "mail/notice_banner_module.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

// Where the panel's sequence of groups stands, shared by every opening of the panel in one run.
class NoticeBannerSequence : public lv::engine::Behaviour {
 public:
  std::function<void()> onClose;
  int currentPageId = 0;
  std::string currentGroup;

  // The navigator's sequence (made on first use, subscribed to the restart); none without a
  // navigator.
  static NoticeBannerSequence* Current();
  // Back to the start: no close action, page 0, no group.
  void ResetPanel();

 protected:
  void OnDestroy() override;

 private:
  RestartEvent::HandlerId restartHandler_ = 0;
};

class NoticeBannerPanel : public NavigationNode, public lv::core::WithLifetime {
 public:
  using Action = std::function<void()>;

  NoticeBannerModule module;
  // Shown when the panel has no banner to show; its close button closes the panel.
  lv::engine::Ref<lv::engine::GameObject> noBannerObject;
  lv::engine::Ref<lv::engine::ui::Button> noBannerCloseButton;
  // The active group ids (distinct, ascending), taken when the panel opens.
  std::vector<std::string> groupIds;

  void WhenOpen() override;
  // The close cross: the next group, or the panel's close on the last one.
  void TriggerOnClose() override { OpenNextBannerGroupOrClose(); }
  void OnCloseSilent() override;

  void OpenNextBannerGroupOrClose();
  // Deletes the cached pictures that no active, unended banner uses, with their size keys.
  static void ClearBannerCaches();
  void UpdateCurrentPageId(int currentPageId);
  void SetCloseButtonActive(bool active);

  // The group shown; empty before the first opening with banners.
  const std::string& CurrentGroup() const;
  // The pages of the shown group are made (true once an opening's or a switch's pages are in).
  bool BannersShown() const { return bannersShown_; }
  bool Switching() const { return switching_; }

  // The pager's parts on the sheet, on the 1920 x 1080 canvas.
  static constexpr float kArrowWidth = 96;
  static constexpr float kArrowHeight = 160;
  static constexpr float kDotsBand = 72;

  // The panel's template under its node's address (composition root).
  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> OpenFirstGroup(lv::core::LifetimeToken alive, NoticeBannerPanel* panel);
  static lv::engine::Task<void> OpenNextGroup(lv::core::LifetimeToken alive, NoticeBannerPanel* panel);

  // The banners' place, their dots and arrows on the sheet, made on the first opening.
  void BuildPager();

  bool bannersShown_ = false;
  bool switching_ = false;
  bool closing_ = false;
};

}  // namespace Lumaville

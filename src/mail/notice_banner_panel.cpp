/*
 * Shows the notice banners one group after another in a closable panel. The group, the page and
 * the close action live in a sequence component on the navigator's object, so they can outlast the
 * panel. WhenOpen prepares that state and the pager, then OpenFirstGroup fills the module and
 * completes the opening; the close button moves on through OpenNextGroup until the last group and
 * then closes. Filling waits across frames, so the tasks carry a lifetime token and test it after
 * a wait before they use the panel.
 */
#include "mail/notice_banner_panel.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "mail/mail_town.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/panels/panel_template.hpp"
#include "data/game_database.hpp"
#include "data/notice_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "mail/banner_card.hpp"
#include "ui/lists/scroll_snap_module.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "player/local_save_manager.hpp"
#include "core/web_picture_cache.hpp"
#include "ui/navigation/navigation_internal.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

// ---- the sequence

NoticeBannerSequence* NoticeBannerSequence::Current() {
  // The sequence is looked up on the navigator's object and added there on first use, so callers
  // share one per navigator. Null means that there is no navigator.
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr) return nullptr;
  lv::engine::GameObject* holder = navigator->gameObject();
  if (auto* sequence = holder->GetComponent<NoticeBannerSequence>()) return sequence;
  auto* sequence = holder->AddComponent<NoticeBannerSequence>();
  lv::engine::Ref<NoticeBannerSequence> weak(sequence);
  // The handler holds a weak reference because it may be called after the component is gone; its
  // id is kept so that OnDestroy can remove it.
  sequence->restartHandler_ = RestartEvent::Add([weak] {
    if (NoticeBannerSequence* alive = weak.Get()) {
      alive->ResetPanel();
      // The restart drops its handlers: the sequence subscribes again.
      alive->restartHandler_ = RestartEvent::Add([weak] {
        if (NoticeBannerSequence* again = weak.Get()) again->ResetPanel();
      });
    }
  });
  return sequence;
}

// An empty currentGroup is what makes the next WhenOpen begin with the first group. The page is
// reset with it, as it only has meaning within its group.
void NoticeBannerSequence::ResetPanel() {
  currentGroup.clear();
  currentPageId = 0;
  onClose = nullptr;
}

void NoticeBannerSequence::OnDestroy() {
  if (restartHandler_ != 0) RestartEvent::Remove(restartHandler_);
  restartHandler_ = 0;
}

// ---- the panel

namespace {

// For the steps that cannot go on without a sequence. CurrentGroup, OnCloseSilent and
// UpdateCurrentPageId call Current() themselves and put up with null.
NoticeBannerSequence& SequenceOf() {
  if (NoticeBannerSequence* sequence = NoticeBannerSequence::Current()) return *sequence;
  throw std::runtime_error("NoticeBannerPanel: there is no navigator to keep the banners' sequence");
}

}  // namespace

const std::string& NoticeBannerPanel::CurrentGroup() const {
  static const std::string kNone;
  const NoticeBannerSequence* sequence = NoticeBannerSequence::Current();
  return sequence != nullptr ? sequence->currentGroup : kNone;
}

void NoticeBannerPanel::SetCloseButtonActive(bool active) {
  if (closeButton != nullptr) closeButton->gameObject()->SetActive(active);
}

void NoticeBannerPanel::WhenOpen() {
  SetCloseButtonActive(false);
  NoticeBannerSequence& sequence = SequenceOf();
  if (!initParameters.empty()) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a first
    // parameter that is no Action leaves the stored onClose as it was.
    if (const auto* action = std::any_cast<Action>(&initParameters.front())) sequence.onClose = *action;
  }
  groupIds = MailTown::Database().NoticeDataContainer().GetActiveBannerGroupIds();
  ClearBannerCaches();
  // A group already set is kept, which lets the panel resume at the group and page that the
  // sequence remembers.
  if (!groupIds.empty() && sequence.currentGroup.empty()) sequence.currentGroup = groupIds.front();
  bannersShown_ = false;
  BuildPager();
  // The base class's WhenOpen is not called here; OpenFirstGroup calls it once the pages are made.
  OpenFirstGroup(AliveToken(), this).Forget();
}

// The token and the pointer are arguments, so the task keeps its own copies and can test the token
// even after the panel has been destroyed.
lv::engine::Task<void> NoticeBannerPanel::OpenFirstGroup(lv::core::LifetimeToken alive, NoticeBannerPanel* panel) {
  NoticeBannerSequence& sequence = SequenceOf();
  // No active banner in the group: the panel closes silently once its opening has ended.
  auto noData = std::make_shared<bool>(false);
  // Only notes the fact, because the close has to wait until InitBanners has ended and a frame has
  // passed. The flag is shared so that the callback and this task see the same value.
  auto onNoData = [noData] { *noData = true; };
  auto onPage = [alive, panel](int page) {
    if (alive) panel->UpdateCurrentPageId(page);
  };
  auto onFirstPicture = [alive, panel] {
    if (alive) panel->SetCloseButtonActive(true);
  };
  panel->module.ClearAll();
  const bool shown = co_await panel->module.InitBanners(sequence.currentGroup, std::move(onNoData), sequence.currentPageId,
                                                        std::move(onPage), std::move(onFirstPicture));
  // The token comes first: closing_ may be read only while the panel exists.
  if (!alive || panel->closing_) co_return;
  if (*noData) {
    co_await lv::engine::NextFrame();
    if (alive) panel->OnCloseSilent();
    co_return;
  }
  panel->module.RefreshPanelSize();
  // shown is false here when the group had active banners but none passed its display condition;
  // the opening then takes the silent path.
  if (shown) {
    panel->NavigationNode::WhenOpen();
  } else {
    panel->NavigationNode::WhenOpenSilent();
  }
  if (lv::engine::ui::Button* button = panel->noBannerCloseButton.Get()) {
    // Old listeners go first, or a panel opened again would run its handler twice for one tap.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([alive, panel] {
      if (alive) panel->OnClose();
    });
  }
  if (panel->closeButton != nullptr) {
    panel->closeButton->onClick.RemoveAllListeners();
    // This button steps to the next group, whereas noBannerCloseButton above closes at once.
    panel->closeButton->onClick.AddListener([alive, panel] {
      if (alive) panel->OpenNextBannerGroupOrClose();
    });
  }
  panel->bannersShown_ = true;
}

namespace {

constexpr lv::engine::Color kArrowColor{0.24f, 0.27f, 0.38f, 1};

lv::engine::RectTransform* PagerPart(const std::string& name, lv::engine::Transform* parent, lv::engine::Vector2 anchor,
                                     lv::engine::Vector2 offset, lv::engine::Vector2 size) {
  auto* rect = setting_page::MakePage(name, parent)->GetComponent<lv::engine::RectTransform>();
  setting_page::Place(rect, anchor, offset, size);
  return rect;
}

lv::engine::ui::Button* PagerArrow(const std::string& name, const std::string& glyph, lv::engine::Transform* parent,
                                   lv::engine::Vector2 anchor, lv::engine::Vector2 offset) {
  lv::engine::ui::Button* button = setting_page::MakeButton(name, parent);
  setting_page::Place(button->GetComponent<lv::engine::RectTransform>(), anchor, offset,
                      {NoticeBannerPanel::kArrowWidth, NoticeBannerPanel::kArrowHeight});
  if (auto* image = button->GetComponent<lv::engine::ui::Image>()) image->SetColor(kArrowColor);
  lv::engine::ui::Text* text = setting_page::MakeText("Label", button->transform());
  setting_page::Fill(text->rectTransform());
  text->SetText(glyph);
  text->SetFontSize(64);
  text->SetColor(lv::engine::Color::white());
  text->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  return button;
}

}  // namespace

void NoticeBannerPanel::BuildPager() {
  // A scroll already set means that the pager was built before; building again would put a second
  // set of pages and arrows into the popup.
  if (module.scroll.Get() != nullptr || popup == nullptr) return;
  // The banners between the arrows, below the close cross and above the dots: a horizontal scroll
  // of one row of pages, each the scroll's size, that a drag anywhere on it moves and snaps.
  const float side = kArrowWidth + 2 * kClosablePanelMargin;
  lv::engine::GameObject* view = lv::engine::GameObject::Create("Pages", popup);
  auto* pages = view->AddComponent<lv::engine::RectTransform>();
  pages->SetAnchorMin({0, 0});
  pages->SetAnchorMax({1, 1});
  pages->SetOffsetMin({side, kDotsBand});
  // Negative offsets move the top right corner inwards; the top leaves room for the close cross
  // with a margin above and below it.
  pages->SetOffsetMax({-side, -(kClosablePanelCloseSize.y + 2 * kClosablePanelMargin)});
  auto* touchArea = view->AddComponent<lv::engine::ui::Image>();
  touchArea->SetColor(lv::engine::Color::clear());
  view->AddComponent<lv::engine::ui::RectMask2D>();
  auto* scrollRect = view->AddComponent<lv::engine::ui::ScrollRect>();
  view->AddComponent<lv::engine::ui::CanvasGroup>();
  auto* row = lv::engine::GameObject::Create("Content", pages)->AddComponent<lv::engine::RectTransform>();
  row->SetAnchorMin({0, 1});
  row->SetAnchorMax({0, 1});
  row->SetPivot({0, 1});
  row->SetAnchoredPosition({0, 0});
  auto* grid = row->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  grid->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedRowCount);
  grid->SetConstraintCount(1);
  // A first size only: RefreshPanelSize fits the pages to the scroll once they have been added.
  grid->SetCellSize(pages->rect().size());
  scrollRect->SetContent(row);
  scrollRect->SetVertical(false);
  auto* snap = view->AddComponent<ScrollSnap>();
  auto* pager = view->AddComponent<ScrollSnapModule>();
  pager->scroll = scrollRect;
  pager->scrollSnap = snap;
  pager->contentLayoutGroup = grid;
  module.content = row;
  module.scroll = pager;
  module.pageDots = PagerPart("PageDots", popup, {0.5f, 0}, {0, (kDotsBand - NoticeBannerModule::kDotSize) / 2},
                              {pages->rect().width, NoticeBannerModule::kDotSize});
  // The scroll binds the arrows to its previous and next pages.
  lv::engine::ui::Button* previous = PagerArrow("Previous", "<", popup, {0, 0.5f}, {kClosablePanelMargin, 0});
  lv::engine::ui::Button* next = PagerArrow("Next", ">", popup, {1, 0.5f}, {-kClosablePanelMargin, 0});
  // The same two buttons go to both sides: the pager binds their taps, while the module shows or
  // hides them in ShowCurrentPage.
  pager->previousButton = previous;
  pager->nextButton = next;
  module.previousButton = previous;
  module.nextButton = next;
  previous->gameObject()->SetActive(false);
  next->gameObject()->SetActive(false);
}

void NoticeBannerPanel::OpenNextBannerGroupOrClose() {
  // A tap during a switch or a close is dropped; it would otherwise skip a group and start a
  // second task on the same module.
  if (switching_ || closing_) return;
  NoticeBannerSequence& sequence = SequenceOf();
  // With groups A, B and C, B leads to C. From C, or from a group that is not in the list, the
  // panel closes.
  const auto at = std::find(groupIds.begin(), groupIds.end(), sequence.currentGroup);
  if (at != groupIds.end() && std::next(at) != groupIds.end()) {
    // Written before the task starts, because OpenNextGroup reads the group from the sequence.
    sequence.currentGroup = *std::next(at);
    OpenNextGroup(AliveToken(), this).Forget();
    return;
  }
  OnClose();
}

// Swaps the module's pages while the popup is hidden and an overlay is up. The overlay does not
// belong to the panel, so it must come down even if the panel has died or a step has thrown: the
// exception is kept, the overlay hidden, and only then is the exception thrown again.
lv::engine::Task<void> NoticeBannerPanel::OpenNextGroup(lv::core::LifetimeToken alive, NoticeBannerPanel* panel) {
  panel->switching_ = true;
  panel->bannersShown_ = false;
  MailTown::Overlays().ShowAlphaOverlay();
  std::exception_ptr error;
  try {
    panel->SetCloseButtonActive(false);
    if (panel->popup != nullptr) panel->popup->gameObject()->SetActive(false);
    co_await lv::engine::NextFrame();
    if (alive) {
      panel->module.ClearAll();
      // Closes from inside InitBanners; that sets closing_, so the test after the wait does not
      // show the popup again.
      auto onNoData = [alive, panel] {
        if (alive) panel->OnCloseSilent();
      };
      auto onFirstPicture = [alive, panel] {
        if (alive) panel->SetCloseButtonActive(true);
      };
      std::string group = SequenceOf().currentGroup;
      co_await panel->module.InitBanners(std::move(group), std::move(onNoData), 0, nullptr, std::move(onFirstPicture));
      if (alive && !panel->closing_) {
        panel->module.RefreshPanelSize();
        navigation_internal::PlaySfx(SfxEnum::openMenu);
        if (panel->popup != nullptr) panel->popup->gameObject()->SetActive(true);
        panel->bannersShown_ = true;
      }
    }
  } catch (...) {
    error = std::current_exception();
  }
  MailTown::Overlays().HideAlphaOverlay();
  if (alive) panel->switching_ = false;
  if (error) std::rethrow_exception(error);
}

void NoticeBannerPanel::OnCloseSilent() {
  if (closing_) return;
  closing_ = true;
  NoticeBannerSequence* sequence = NoticeBannerSequence::Current();
  // Taken out of the sequence so that it runs once and is not left for a later opening. It is held
  // in a local because the base call below may destroy the panel.
  Action onClose = sequence != nullptr ? std::exchange(sequence->onClose, nullptr) : nullptr;
  if (!onClose) {
    if (lv::engine::GameObject* none = noBannerObject.Get()) none->SetActive(true);
    if (popup != nullptr) popup->gameObject()->SetActive(false);
  }
  NavigationNode::OnCloseSilent();
  // The panel may be gone now: only the action taken above runs.
  if (onClose) onClose();
}

void NoticeBannerPanel::UpdateCurrentPageId(int currentPageId) {
  if (NoticeBannerSequence* sequence = NoticeBannerSequence::Current()) sequence->currentPageId = currentPageId;
}

// Deletes the cached pictures that no banner in use refers to, together with their stored sizes.
// Files are matched by plain file name. A failure is logged and goes no further, so the panel
// still opens.
void NoticeBannerPanel::ClearBannerCaches() {
  try {
    const std::filesystem::path folder = BannerCard::CacheFolder();
    if (!std::filesystem::is_directory(folder)) return;
    std::set<std::string> inUse;
    for (const std::string& imageUrl : MailTown::Database().NoticeDataContainer().GetBannerPathsInUse()) {
      if (const std::optional<std::string> name = WebPictureCache::PlainFileName(imageUrl)) inUse.insert(*name);
    }
    LocalSaveManager& save = MailTown::LocalSave();
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      any = true;
      const std::string name = entry.path().filename().string();
      if (inUse.contains(name)) continue;
      WebPictureCache::DeleteQuietly(entry.path(), "NoticeBannerPanel");
      // The size keys keep the Base64 text: the name's "_" and "-" written back.
      std::string imageUrl = name;
      // A file named "ab_c-d" gives "ab/c+d", the text from which the width and height keys are
      // made.
      for (char& c : imageUrl) {
        if (c == '_') c = '/';
        else if (c == '-') c = '+';
      }
      save.DeleteKey(BannerCard::WidthKey(imageUrl));
      save.DeleteKey(BannerCard::HeightKey(imageUrl));
    }
    // Saved once after the loop instead of after each deleted key; a folder without files skips
    // it.
    if (any) save.Save();
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("NoticeBannerPanel: the banners' picture cache cannot be pruned: ") + error.what());
  }
}

void NoticeBannerPanel::RegisterTemplate() { RegisterClosablePanelTemplate<NoticeBannerPanel>(Node::NoticeBanner); }

}  // namespace Lumaville

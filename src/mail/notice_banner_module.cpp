/*
 * Turns the active notice banners of some groups into pages and follows the links that banners
 * carry. A caller empties the module with ClearAll and then awaits InitBanners, which filters the
 * banners, makes the cards, waits a frame and only then sets up the dots, the arrows and the
 * starting page. Later page changes end in OnScrollPage, which updates currentPage, the dots and
 * arrows, and the listener. The lists banners and shownBannerIds run in parallel, index by index.
 * GotoContent shares no state with the pages.
 */
#include "mail/notice_banner_module.hpp"

#include <algorithm>
#include <any>
#include <exception>
#include <string>
#include <utility>

#include "data/game_database.hpp"
#include "data/notice_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/video_player.hpp"
#include "mail/mail_town.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "player/player_data.hpp"
#include "mail/banner_card.hpp"
#include "ui/lists/page_button.hpp"
#include "ui/lists/scroll_snap_module.hpp"

namespace Lumaville {

// InitBanners only appends, so this has to run before it: pages left over would stay in front of
// the new ones, and no new card would get the first-picture callback. onPageIdChange stays until
// the next InitBanners replaces it.
void NoticeBannerModule::ClearAll() {
  // The paged scroll takes its pages away itself and starts again empty.
  if (ScrollSnapModule* pager = scroll.Get()) {
    pager->ClearAll();
  } else {
    for (auto& banner : banners) {
      if (BannerCard* card = banner.Get()) lv::engine::Object::Destroy(card->gameObject());
    }
  }
  for (auto& dot : dots) {
    if (lv::engine::ui::Image* image = dot.Get()) lv::engine::Object::Destroy(image->gameObject());
  }
  dots.clear();
  banners.clear();
  shownBannerIds.clear();
  currentPage = 0;
  ShowCurrentPage();
}

// Gender rules a banner out whatever its condition says; conditionKey is read only for the two
// store conditions.
bool NoticeBannerModule::CheckDisplayCondition(const RawBannerData& banner) {
  if (banner.gender != Gender::all && banner.gender != PlayerData::Info()) return false;
  switch (banner.conditionMethod) {
    case RawBannerData::eDisplayCondition::CheckIapStepAvailable:
      return MailTown::Own().bannerStore.StepAvailable(banner.conditionKey);
    case RawBannerData::eDisplayCondition::CheckIapAvailable:
      return MailTown::Own().bannerStore.ProductShown(banner.conditionKey);
    default: return true;
  }
}

lv::engine::Task<bool> NoticeBannerModule::InitBanners(std::string groupId, std::function<void()> onNoData, int focusPageId,
                                                        std::function<void(int)> onPageIdChange,
                                                        std::function<void()> onSuccessLoadFirstImage) {
  // Built as a named optional so that the call below picks the overload taking groups; a plain
  // string would call this one again.
  std::optional<std::vector<std::string>> groups(std::vector<std::string>{std::move(groupId)});
  const bool made = co_await InitBanners(std::move(groups), std::move(onNoData), focusPageId, std::move(onPageIdChange),
                                         std::move(onSuccessLoadFirstImage));
  co_return made;
}

lv::engine::Task<bool> NoticeBannerModule::InitBanners(std::optional<std::vector<std::string>> groupIds,
                                                        std::function<void()> onNoData, int focusPageId,
                                                        std::function<void(int)> onPageIdChange,
                                                        std::function<void()> onSuccessLoadFirstImage) {
  const auto active = MailTown::Database().NoticeDataContainer().GetActiveBannersByGroupId(groupIds);
  if (active == nullptr || active->empty()) {
    if (onNoData) onNoData();
    co_return false;
  }
  ScrollSnapModule* pager = scroll.Get();
  lv::engine::ui::GridLayoutGroup* pageRow = pager != nullptr ? pager->contentLayoutGroup.Get() : nullptr;
  if (pager != nullptr) pager->InitializeModule(false);
  for (const RawBannerData& banner : *active) {
    if (!CheckDisplayCondition(banner)) continue;
    BannerCard* card = BannerCard::Create(pageRow != nullptr ? pageRow->transform() : content.Get(), banner.id);
    if (lv::engine::ui::Text* label = card->label.Get()) label->SetText(banner.name);
    card->fitsPicture = pager != nullptr;
    if (pager != nullptr) {
      card->gameObject()->AddComponent<lv::engine::ui::LayoutElement>();
      pager->AddPage(card->gameObject());
    }
    // The first card shown tells when its picture is in.
    std::function<void()> firstPicture;
    // Tested before the card joins the list, so it holds for the first card that passed its
    // condition: if banner 1 of 3 is filtered out, banner 2 gets the callback. The exchange leaves
    // null for the cards after it.
    if (banners.empty()) firstPicture = std::exchange(onSuccessLoadFirstImage, nullptr);
    banners.emplace_back(card);
    shownBannerIds.push_back(banner.id);
    BannerCard::Init(lv::engine::Ref<BannerCard>(card), banner, std::move(firstPicture)).Forget();
  }
  // The module may be destroyed during the wait, so the token is taken before it and tested before
  // a member is touched.
  const lv::core::LifetimeToken alive = AliveToken();
  co_await lv::engine::NextFrame();
  if (!alive) co_return false;
  this->onPageIdChange = std::move(onPageIdChange);
  // A focus of 5 with three banners gives page 2, and -1 gives page 0. The empty case is split off
  // because std::clamp needs an upper bound not below the lower one, and it would be -1.
  currentPage = banners.empty() ? 0 : std::clamp(focusPageId, 0, static_cast<int>(banners.size()) - 1);
  MakeDots();
  if (ScrollSnapModule* paged = scroll.Get()) {
    paged->SetOnPageChange([alive, this](int page) {
      if (alive) OnScrollPage(page);
    });
    // The scroll starts on the page asked for at once (it reports it), then settles there.
    const int focus = currentPage;
    // focus is a copy because the handler set above lets the scroll overwrite currentPage while it
    // refreshes; SetCurrentPage must still get the page asked for.
    if (ScrollSnap* snap = paged->scrollSnap.Get()) snap->startingIndex = focus;
    paged->Refresh();
    paged->SetCurrentPage(focus);
    paged->ResetAllPageButtonExceptCurrentActive();
  }
  ShowCurrentPage();
  co_return !banners.empty();
}

void NoticeBannerModule::RefreshPanelSize() {
  ScrollSnapModule* pager = scroll.Get();
  if (pager == nullptr) return;
  // Sizing places the scroll on its starting page at once: the page shown stays.
  if (ScrollSnap* snap = pager->scrollSnap.Get()) snap->startingIndex = currentPage;
  pager->RefreshPanelSize();
}

// On a paged module currentPage does not change here but when the scroll reports the page. Without
// a scroll, or without its snap part, nothing would report, so OnScrollPage is called directly.
void NoticeBannerModule::ShowPage(int page) {
  const int target = banners.empty() ? 0 : std::clamp(page, 0, static_cast<int>(banners.size()) - 1);
  // The scroll glides to the page and reports it (OnScrollPage).
  if (ScrollSnapModule* pager = scroll.Get(); pager != nullptr && pager->scrollSnap.Get() != nullptr) {
    pager->SetupPage(target, nullptr);
    return;
  }
  OnScrollPage(target);
}

// The state is brought up to date before the listener runs, so it finds the new page in
// currentPage. The page is not compared with the previous one: a repeated report reaches the
// listener again.
void NoticeBannerModule::OnScrollPage(int page) {
  currentPage = banners.empty() ? 0 : std::clamp(page, 0, static_cast<int>(banners.size()) - 1);
  ShowCurrentPage();
  if (onPageIdChange) onPageIdChange(currentPage);
}

namespace {

constexpr lv::engine::Color kDotColor{0.45f, 0.48f, 0.58f, 1};
constexpr lv::engine::Color kCurrentDotColor{1.0f, 0.78f, 0.3f, 1};

}  // namespace

void NoticeBannerModule::MakeDots() {
  lv::engine::Transform* parent = pageDots.Get();
  if (parent == nullptr || banners.size() < 2) return;
  const lv::core::LifetimeToken alive = AliveToken();
  const float step = kDotSize + kDotSpacing;
  // Centres the row on x = 0. With three banners the step is 24 + 20 = 44 and first is -44 * 2 / 2
  // = -44, so the dots sit at -44, 0 and 44; four banners give -66, -22, 22 and 66.
  const float first = -step * static_cast<float>(banners.size() - 1) / 2;
  for (std::size_t i = 0; i < banners.size(); ++i) {
    lv::engine::GameObject* dot = lv::engine::GameObject::Create("PageDot" + std::to_string(i + 1), parent);
    auto* rect = dot->AddComponent<lv::engine::RectTransform>();
    rect->SetAnchoredPosition({first + step * static_cast<float>(i), 0});
    rect->SetSizeDelta({kDotSize, kDotSize});
    dots.emplace_back(dot->AddComponent<lv::engine::ui::Image>());
    // A tap on a dot goes to its page; the dot keeps the module's colours (no number, no scheme).
    PageToggleData record;
    // The record counts from 1, the captured page from 0 as ShowPage expects: the first dot has
    // PageNumber 1 and opens page 0.
    record.PageNumber = static_cast<int>(i) + 1;
    record.OnSelect = [alive, this, page = static_cast<int>(i)](PageButton*) {
      if (alive) ShowPage(page);
    };
    dot->AddComponent<PageButton>()->InitButton(record);
  }
}

// Only colours the dots and switches the arrows; moving the pages is left to the scroll. Of three
// pages, page 0 has just the next arrow, page 1 both and page 2 just the previous one.
void NoticeBannerModule::ShowCurrentPage() {
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (lv::engine::ui::Image* dot = dots[i].Get())
      dot->SetColor(static_cast<int>(i) == currentPage ? kCurrentDotColor : kDotColor);
  }
  // Cast before subtracting, so an empty module gives -1 and hides both arrows; the unsigned size
  // would wrap round.
  const int last = static_cast<int>(banners.size()) - 1;
  if (lv::engine::ui::Button* previous = previousButton.Get()) previous->gameObject()->SetActive(currentPage > 0);
  if (lv::engine::ui::Button* next = nextButton.Get()) next->gameObject()->SetActive(currentPage < last);
}

// If an id occurs twice the first card wins; a card whose reference has gone empty gives null.
BannerCard* NoticeBannerModule::CardOf(const std::string& bannerId) const {
  for (std::size_t i = 0; i < shownBannerIds.size() && i < banners.size(); ++i) {
    if (shownBannerIds[i] == bannerId) return banners[i].Get();
  }
  return nullptr;
}

namespace {

// The node a link's head names, by the enumerator's name or its number.
std::optional<Node> LinkedNode(const std::string& head) {
  if (std::optional<Node> named = ParseNode(head)) {
    if (*named == Node::Unknown || *named == Node::Total) return std::nullopt;
    return named;
  }
  // At most four digits and nothing else, so std::stoi can neither throw nor overflow: "0012"
  // gives 12, while "-3", "12a" and "12345" are refused.
  if (head.empty() || head.find_first_not_of("0123456789") != std::string::npos || head.size() > 4) return std::nullopt;
  const int number = std::stoi(head);
  for (const NodeEntry& entry : NodeTable()) {
    if (static_cast<int>(entry.node) == number && entry.node != Node::Unknown) return entry.node;
  }
  return std::nullopt;
}

// The link actions the banners may name: "store.open[.SHOP]" opens the store (on that shop).
struct LinkAction {
  std::string_view target;
  std::string_view action;
  void (*run)(const std::string& argument);
};

const std::vector<LinkAction>& LinkActions() {
  static const std::vector<LinkAction> actions{
      {"store", "open",
       [](const std::string& argument) {
         SceneNavigator* navigator = SceneNavigator::GetExitInstance();
         if (navigator == nullptr) return;
         OpenNodeParameters parameters;
         // "store.open" and "store.open." both arrive with an empty argument and open the store
         // without a parameter.
         if (!argument.empty()) parameters.emplace_back(argument);
         navigator->GoTo(Node::InAppPurchaseStore, std::move(parameters));
       }},
  };
  return actions;
}

}  // namespace

void NoticeBannerModule::GotoContent(const std::string& contentLink) {
  if (contentLink.empty()) return;
  try {
    // The prefix alone decides: a link beginning with "http" ends in this branch and is not tried
    // as a node or an action.
    if (contentLink.rfind("http", 0) == 0) {
      // Only a web address goes to the browser (the boards' links follow the same rule).
      if (lv::engine::VideoPlayer::IsNetworkAddress(contentLink)) {
        lv::engine::Application::OpenURL(contentLink);
      } else {
        lv::engine::Debug::LogWarning("The banner link \"" + contentLink + "\" is not an http or https address; it is not opened");
      }
      return;
    }
    const std::size_t slash = contentLink.find('/');
    if (const std::optional<Node> node = LinkedNode(contentLink.substr(0, slash))) {
      OpenNodeParameters parameters;
      // Each round takes the text between one slash and the next. In "12/a/b" the slashes sit at 2
      // and 4, which gives "a" and then "b"; "12/" gives one empty parameter, and a link without a
      // slash none.
      for (std::size_t from = slash; from != std::string::npos;) {
        const std::size_t next = contentLink.find('/', from + 1);
        parameters.emplace_back(contentLink.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1));
        from = next;
      }
      SceneNavigator* navigator = SceneNavigator::GetExitInstance();
      if (navigator == nullptr) {
        lv::engine::Debug::LogWarning("The banner link \"" + contentLink + "\" has no navigator to open its node");
        return;
      }
      navigator->GoTo(*node, std::move(parameters));
      return;
    }
    // TARGET.ACTION[.ARGUMENT], looked up in the client's table of link actions.
    std::vector<std::string> parts;
    // "store.open.gems" gives "store", "open" and "gems". A link without a dot gives a single part
    // and falls through to the log line; parts after the third are ignored.
    for (std::size_t from = 0;;) {
      const std::size_t dot = contentLink.find('.', from);
      parts.push_back(contentLink.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
      if (dot == std::string::npos) break;
      from = dot + 1;
    }
    if (parts.size() >= 2) {
      for (const LinkAction& entry : LinkActions()) {
        if (entry.target != parts[0] || entry.action != parts[1]) continue;
        entry.run(parts.size() >= 3 ? parts[2] : std::string());
        return;
      }
    }
    lv::engine::Debug::Log("The banner link \"" + contentLink + "\" names no node and no link action");
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("The banner link \"" + contentLink + "\" could not be followed: " + e.what());
  }
}

}  // namespace Lumaville

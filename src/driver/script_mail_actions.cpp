/*
 * Plays a player's part in the mailbox and the notice banners for a script, pressing the screens'
 * own buttons and printing what they then show. UseMailbox opens the mail node, may switch tab,
 * lists the cards, presses one button and lists them again; FollowBanner points the banner screen
 * at a group, opens it and taps one card's link. Both are coroutines that poll frame by frame
 * against a single time budget. A panel or card can vanish during such a wait, so UseMailbox looks
 * its panel up again afterwards and FollowBanner keeps its card in a Ref.
 */
#include "driver/script_mail_actions.hpp"

#include <optional>
#include <utility>

#include "base/culture.hpp"
#include "base/text.hpp"
#include "data/game_database.hpp"
#include "data/notice_data_container.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "mail/banner_card.hpp"
#include "mail/mail_panel.hpp"
#include "mail/notice_banner_panel.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/mail.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

std::string_view TabName(MailType type) {
  switch (type) {
    case MailType::friend_: return "friend";
    case MailType::system: return "system";
    default: return "announce";
  }
}

// Matches exact lower-case words only. An empty result means the word is no tab, and UseMailbox
// then takes it as the step: in "mail claimall" the tab stays as it is.
std::optional<MailType> TabOf(const std::string& word) {
  if (word == "friend") return MailType::friend_;
  if (word == "system") return MailType::system;
  if (word == "announce") return MailType::announce;
  return std::nullopt;
}

// Prints the tabs, then each card, then the opened mail. It moves the list as it goes, so a caller
// that wants a certain card must call ShowCard again.
void PrintMailbox(const ScriptPrint& print, MailPanel& panel) {
  std::string tabs;
  for (const MailPanel::Tab& tab : panel.Tabs()) {
    // Gives for example "friend, system (shown) *": the star is that tab's red dot.
    tabs += std::string(tabs.empty() ? "" : ", ") + std::string(TabName(tab.type)) + (tab.selected ? " (shown)" : "") +
            (tab.notiPoint && tab.notiPoint->IsShown() ? " *" : "");
  }
  print("Mailbox: menu dot " + std::string(NotiPointController::Instance().HasNotificationNow(NotiCategory::mail) ? "on" : "off") +
        "; tabs " + tabs);
  if (panel.CardDatas().empty()) print("  No mail");
  // Every card of the tab, each scrolled into view as a player would to read it.
  for (std::size_t index = 0; index < panel.CardDatas().size(); ++index) {
    const MailCard* card = panel.ShowCard(index);
    const MailCardData& data = panel.CardDatas()[index];
    // Without a card view the mail's key stands in for the title, and what only the view knows
    // (dates, items, buttons) is left out.
    std::string line = "  Mail " + std::to_string(index + 1) + ": " + (card && card->title ? card->title->text() : data.key);
    if (card && card->date) line += ", sent " + card->date->text();
    if (card && card->expire && card->expire->gameObject()->activeSelf() && !card->expire->text().empty()) {
      line += ", expires in " + card->expire->text();
    }
    // Taken from the data and not the view, so it is printed even when there is no card.
    line += data.mailEntry.isReaded ? ", read" : ", unread";
    std::vector<std::string> items;
    if (card) {
      for (const auto& item : card->RewardItems()) {
        if (item) items.push_back(item->ItemId() + " x" + (item->valueText ? item->valueText->text() : std::string()));
      }
    }
    if (!items.empty()) line += ", items " + lv::Join(", ", items);
    // The same activeSelf test decides in UseMailbox whether the button may be pressed, so these
    // marks tell which steps the card would take.
    if (card && card->claim && card->claim->gameObject()->activeSelf()) line += " [claim]";
    if (card && card->remove && card->remove->gameObject()->activeSelf()) line += " [delete]";
    print(line);
  }
  if (!panel.Detail().CurrentShowMailKey().empty()) {
    print("  Shown: " + (panel.Detail().titleText ? panel.Detail().titleText->text() : std::string()) + " - " +
          (panel.Detail().messageText ? panel.Detail().messageText->text() : std::string()));
  }
}

bool Overlaid() { return NavigatorState::IsClearOverlayNetworkShown(); }

}  // namespace

// The parameters are taken by value because the coroutine outlives the call's first suspension;
// references could dangle by then.
lv::engine::Task<void> UseMailbox(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    print("No navigator outside the main scene");
    co_return;
  }
  const auto started = std::chrono::steady_clock::now();
  // One budget for the whole action: time spent opening the panel is no longer there for the
  // answer.
  const auto expired = [&started, limit] { return std::chrono::steady_clock::now() - started > limit; };
  // A mailbox that is already open is not opened again and keeps its current tab.
  if (lv::engine::Object::FindObjectOfType<MailPanel>() == nullptr) navigator->GoTo(Node::Mails);
  MailPanel* panel = nullptr;
  while (panel == nullptr && !expired()) {
    co_await lv::engine::NextFrame();
    panel = lv::engine::Object::FindObjectOfType<MailPanel>();
  }
  if (panel == nullptr) {
    print("The mailbox did not open");
    co_return;
  }
  // words[0] is the action's own word. "mail system claim 2" moves next from 1 to 2, so the step
  // is "claim" and the number 2 becomes index 1.
  std::size_t next = 1;
  if (next < words.size()) {
    if (const std::optional<MailType> tab = TabOf(words[next])) {
      panel->OnClickMailMenu(*tab);
      ++next;
    }
  }
  PrintMailbox(print, *panel);
  if (next >= words.size()) co_return;
  const std::string step = words[next];
  std::optional<std::size_t> index;
  if (next + 1 < words.size()) {
    const std::optional<std::int32_t> parsed = lv::TryParseInt32(words[next + 1]);
    // Checked after the tab switch, against the cards of the tab now chosen. The test for < 1
    // keeps 0 out, which would otherwise become a huge index below.
    if (!parsed || *parsed < 1 || static_cast<std::size_t>(*parsed) > panel->CardDatas().size()) {
      print("No mail " + words[next + 1] + " on this tab");
      co_return;
    }
    index = static_cast<std::size_t>(*parsed - 1);
  }
  // Stays null for an unknown step, and for read, claim or delete without a number; all of these
  // end in the same message below.
  lv::engine::ui::Button* button = nullptr;
  if (step == "readall") button = panel->readAllButton;
  if (step == "claimall") button = panel->claimAllButton;
  if (step == "deleteall") button = panel->deleteAllButton;
  MailCard* card = index ? panel->ShowCard(*index) : nullptr;
  if (card && step == "read") button = card->select.Get();
  if (card && step == "claim") button = card->claim.Get();
  if (card && step == "delete") button = card->remove.Get();
  if (button == nullptr || !button->gameObject()->activeSelf()) {
    print("The mailbox has no " + step + " to press here");
    co_return;
  }
  button->onClick.Invoke();
  // The popup must already be up when the click returns, as it is looked for only once. For other
  // steps a popup is left unanswered.
  if (step == "deleteall" && NavigatorState::IsPopupShowing()) NavigatorState::ConfirmPopup();
  // The request covers the screen until its answer is shown.
  co_await lv::engine::NextFrame();
  while (Overlaid() && !expired()) co_await lv::engine::NextFrame();
  co_await lv::engine::NextFrame();
  // The old pointer may be stale after the waits, so the panel is searched for afresh.
  panel = lv::engine::Object::FindObjectOfType<MailPanel>();
  if (panel == nullptr) {
    print("The mailbox closed");
    co_return;
  }
  PrintMailbox(print, *panel);
}

lv::engine::Task<void> FollowBanner(ScriptPrint print, std::string bannerId, std::chrono::seconds limit) {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr) {
    print("No navigator outside the main scene");
    co_return;
  }
  // The banners open on the banner's group (the panel would open on the group it showed last).
  std::string link;
  // An id that is not among the active banners leaves the link empty and the group untouched; it
  // is reported only once the panel is open and has no such card.
  for (const RawBannerData& banner : *GameDatabase::Instance().NoticeDataContainer().GetActiveBannersByGroupId(std::nullopt)) {
    if (banner.id != bannerId) continue;
    link = banner.link;
    if (NoticeBannerSequence* sequence = NoticeBannerSequence::Current()) {
      sequence->currentGroup = banner.groupId;
      sequence->currentPageId = 0;
    }
  }
  navigator->GoTo(Node::NoticeBanner);
  const auto started = std::chrono::steady_clock::now();
  NoticeBannerPanel* panel = nullptr;
  while (std::chrono::steady_clock::now() - started <= limit) {
    co_await lv::engine::NextFrame();
    // The top of the stack may be empty or another screen; both give null and the wait goes on.
    panel = navigator->IsStackEmpty() ? nullptr : dynamic_cast<NoticeBannerPanel*>(navigator->GetCurrentNode().nodeObject);
    if (panel != nullptr && panel->BannersShown() && !NavigatorState::IsAlphaOverlayShown()) break;
    // Forgets a panel that is not ready yet, so that running out of time here counts as not
    // opened.
    panel = nullptr;
  }
  if (panel == nullptr) {
    print("The notice banners did not open");
    co_return;
  }
  std::string shown;
  for (const std::string& id : panel->module.shownBannerIds) shown += " " + id;
  print("Notice banners of " + panel->CurrentGroup() + ":" + shown);
  const lv::engine::Ref<BannerCard> card(panel->module.CardOf(bannerId));
  if (card.Get() == nullptr) {
    print("No banner " + bannerId + " shows");
    co_return;
  }
  // The card's link is bound once its picture shows.
  while (std::chrono::steady_clock::now() - started <= limit && card.Get() != nullptr && !card.Get()->PictureShown()) co_await lv::engine::NextFrame();
  lv::engine::ui::Button* button = card.Get() != nullptr ? card.Get()->linkButton.Get() : nullptr;
  // The button is null when the card has gone, so the second test never reaches through an empty
  // Ref.
  if (button == nullptr || !card.Get()->PictureShown()) {
    print("Banner " + bannerId + " shows no picture");
    co_return;
  }
  print("Banner " + bannerId + " shows its picture");
  button->onClick.Invoke();
  // Only the part before the first slash names the node: "Mails/3" gives "Mails". Without a slash,
  // find returns npos and the whole link is used.
  const std::optional<Node> linked = ParseNode(link.substr(0, link.find('/')));
  if (!linked) {
    print("Banner " + bannerId + " tapped: " + (link.empty() ? std::string("no link") : link));
    co_return;
  }
  while (std::chrono::steady_clock::now() - started <= limit) {
    // Tested before the first wait, so a node that opens within the click is noticed at once.
    if (!navigator->IsStackEmpty() && navigator->GetCurrentNode().node == *linked && !NavigatorState::IsAlphaOverlayShown()) {
      print("Banner " + bannerId + " opened " + std::string(NodeName(*linked)));
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  print("Banner " + bannerId + " did not open " + std::string(NodeName(*linked)));
}

}  // namespace Lumaville

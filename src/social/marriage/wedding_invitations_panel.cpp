/*
 * Lets a married player write one wedding text and send it to the whole friend list. Opening wires
 * the button and the input field, then resets the display; typing only updates the counter. A send
 * runs in two stages: OnSendInvitations refreshes the friends and gathers their ids, then
 * SendWeddingInvitations makes the call and takes in the answer. The sending_ flag spans both
 * stages, and the panel is looked up again after each wait because it may be gone by then.
 */
#include "social/marriage/wedding_invitations_panel.hpp"

#include <utility>

#include "base/text.hpp"
#include "core/config.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/community.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/marriage_records.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

int WeddingInvitationsPanel::TextLimit() { return Config::InviteCardTextLimit(); }

void WeddingInvitationsPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  lv::engine::Ref<WeddingInvitationsPanel> self(this);
  if (lv::engine::ui::Button* send = SendButton.Get()) {
    // Listeners from an earlier opening are dropped first; otherwise a reopened panel would run
    // its handler twice for one click.
    send->onClick.RemoveAllListeners();
    send->onClick.AddListener([self] {
      if (WeddingInvitationsPanel* panel = self.Get()) panel->OnSendInvitations().Forget();
    });
  }
  if (lv::engine::ui::InputField* input = inputDesciption.Get()) {
    input->onValueChanged.RemoveAllListeners();
    input->onValueChanged.AddListener([self](const std::string& text) {
      if (WeddingInvitationsPanel* panel = self.Get()) panel->OnTyping(text);
    });
  }
  SetDisplay();
}

void WeddingInvitationsPanel::SetDisplay() {
  if (lv::engine::ui::InputField* input = inputDesciption.Get()) {
    // Setting the text without notifying skips the onValueChanged listener, so the counter needs
    // the explicit OnTyping call at the end.
    input->SetTextWithoutNotify("");
    input->SetCharacterLimit(TextLimit());
  }
  if (lv::engine::ui::Text* holder = holderText.Get()) {
    holder->SetText(LocalizationSystem::GetTextFormat("marriage_wedding_invitation_default_2", PlayerData::Name));
  }
  OnTyping(std::string());
}

void WeddingInvitationsPanel::OnTyping(const std::string& text) {
  // Counts code points, not bytes, so an accented letter stored in two bytes uses up one
  // character. With a limit of 100, 30 typed characters show 70; 103 would give -3, which is shown
  // as 0.
  const int left = TextLimit() - static_cast<int>(lv::CodePointCount(text));
  if (lv::engine::ui::Text* counter = textCountLebel.Get()) counter->SetText(std::to_string(left < 0 ? 0 : left));
}

std::string WeddingInvitationsPanel::GetDesciption() const {
  const lv::engine::ui::InputField* input = inputDesciption.Get();
  if (input != nullptr && !input->text().empty()) return input->text();
  // Same key and name as the placeholder in SetDisplay, so an untouched field sends the text the
  // player sees there. Typed spaces count as text and are sent as they are.
  return LocalizationSystem::GetTextFormat("marriage_wedding_invitation_default_2", PlayerData::Name);
}

lv::engine::Task<void> WeddingInvitationsPanel::OnSendInvitations() {
  // A second click while a send is under way ends here. The flag is set before the first wait, so
  // no other click can slip in between, and it is cleared on each later exit where the panel still
  // exists.
  if (sending_) co_return;
  sending_ = true;
  lv::engine::Ref<WeddingInvitationsPanel> self(this);
  Community& community = PlayerSocial::Community();
  co_await community.UpdateFriendsData();
  if (self.Get() == nullptr) co_return;
  // Built only after the refresh, so the ids come from the updated friend list.
  std::vector<std::string> receivers;
  for (const CommunityMember& member : community.Friend().GetFriendsBySubtype(CommunitySubtype::friend_)) {
    receivers.push_back(member.first);
  }
  if (receivers.empty()) {
    UIAlertPopupData data;
    data.title = LocalizationSystem::GetText("marriage_wedding_invitation_title");
    data.message = LocalizationSystem::GetText("marriage_wedding_invitation_no_friends");
    data.confirm = LocalizationSystem::GetText("ok");
    NavigatorState::ShowAlertPopup(std::move(data));
    sending_ = false;
    co_return;
  }
  std::string text = GetDesciption();
  const bool sent = co_await SendWeddingInvitations(std::move(text), std::move(receivers));
  static_cast<void>(sent);
  // A successful send has already closed the panel, so it is looked up once more before the flag
  // is cleared.
  if (WeddingInvitationsPanel* panel = self.Get()) panel->sending_ = false;
}

lv::engine::Task<bool> WeddingInvitationsPanel::SendWeddingInvitations(std::string text, std::vector<std::string> receivers) {
  lv::engine::Ref<WeddingInvitationsPanel> self(this);
  InviteRequest request;
  request.text = std::move(text);
  request.receivers = std::move(receivers);
  RpcOutcome<CommonResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CommonResponse, InviteRequest>(eNetworkApi::RpcMarryWeddingInvite, request,
                                                                                  true);
  // A refused or failed invitation keeps the panel open, with no "sent" alert.
  if (!outcome.success || outcome.result.PlayerInfo.IsEmpty()) co_return false;
  // The player data is updated before the panel is looked up, so the answer is kept even if the
  // panel vanished during the call.
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.PlayerInfo), outcome.result.RewardSetData);
  if (WeddingInvitationsPanel* panel = self.Get()) panel->OnClose();
  UIAlertPopupData data;
  data.message = LocalizationSystem::GetText("marriage_wedding_invitation_sent");
  data.confirm = LocalizationSystem::GetText("ok");
  NavigatorState::ShowAlertPopup(std::move(data));
  co_return true;
}

lv::engine::GameObject* WeddingInvitationsPanel::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::WeddingInvitations)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<WeddingInvitationsPanel>();
  lv::engine::Transform* at = root->transform();
  // Relies on the RectTransform added above; the handles set from here on are the ones WhenOpen
  // and SetDisplay read.
  panel->popup = root->GetComponent<lv::engine::RectTransform>();
  panel->closeButton = setting_page::MakeButton("Close", at);
  panel->inputDesciption = setting_page::MakeInput("Invitation", at);
  panel->holderText = setting_page::MakeText("Placeholder", at);
  panel->textCountLebel = setting_page::MakeText("Count", at);
  panel->SendButton = setting_page::MakeButton("Send", at);
  return root;
}

void WeddingInvitationsPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::WeddingInvitations), &WeddingInvitationsPanel::BuildTemplate);
}

}  // namespace Lumaville

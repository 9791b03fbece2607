#pragma once
// The relationship requests of another player's profile, one per entry of the request menu: the
// friendship (add, accept, cancel, remove), the club join request and its withdrawal, and the
// engagement proposal. Each object is handed its menu button, gives it its label (a localized key,
// so it follows the language) and its tap action, and after a successful request sets itself up
// for the new relationship. Main thread.
#include <functional>
#include <optional>
#include <string>

#include "core/lifetime.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/object.hpp"
#include "player/player_records.hpp"

namespace lv::engine::ui {
class Button;
}

namespace Lumaville::Profile {

class IRequestButton {
 public:
  virtual ~IRequestButton() = default;
  virtual void InitButton(lv::engine::ui::Button* button) = 0;
};

// The label of a request button: the key on its localized-text child (made on the button's text
// when it has none), refreshed at once.
void SetRequestLabel(lv::engine::ui::Button* button, const std::string& key);

class UserProfileFriend : public IRequestButton, public lv::core::WithLifetime {
 public:
  lv::engine::Ref<lv::engine::ui::Button> addfriendButton;
  CommunitySubtype friendState = CommunitySubtype::unidentified;

  void InitButton(lv::engine::ui::Button* button) override;
  // friend or pending: the remove or cancel face; request or normal: the add or accept face; any
  // other state leaves the button as it is.
  void SetupFriendState(CommunitySubtype state);
  void SetupAddFriend(CommunitySubtype subtype);
  void SetupRemoveFriend(CommunitySubtype subtype);
  // The add or accept, under the dimming overlay; a refusal changes nothing.
  void AddFriend();
  // The confirmation of a removal, a rejection or a cancelled request.
  void RemoveFriend(bool isOnWaitingList);
  void OnConfirmRemoveFriend();
  void SetNewState(CommunitySubtype newState);
};

class UserProfileClub : public IRequestButton, public lv::core::WithLifetime {
 public:
  lv::engine::Ref<lv::engine::ui::Button> joinClubButton;
  std::string clubId;

  void InitButton(lv::engine::ui::Button* button) override;
  // Hidden while the local player has a club, without a shown club, or while the player may not
  // ask; else the cancel face for a pending request (or forcedState JoinRequest), the join face
  // otherwise. An empty clubId keeps the stored one.
  void SetupClubByState(const std::string& newClubId, std::optional<ClubMemberState> forcedState);
  void SetupJoinClub();
  void SetupRemoveClubRequest();
  void JoinClub();
  void CancelJoinRequest();
};

class UserProfileMarry : public IRequestButton, public lv::core::WithLifetime {
 public:
  static constexpr float ButtonAlphaCannotPropose = 0.5f;
  static constexpr float ButtonAlphaCanPropose = 0.9f;
  using TapAction = std::function<void()>;

  lv::engine::Ref<lv::engine::ui::Button> requestMarryButton;
  ::Lumaville::Metadata targetMarryInfo;

  void SetTargetMarryState(const ::Lumaville::Metadata& metadata) { targetMarryInfo = metadata; }
  void InitButton(lv::engine::ui::Button* button) override;
  void Init();
  // Both the local player and the shown player are single.
  bool ShouldDisplayButton() const;
  // Whether a proposal can be sent now, with the tap action that fits: the proposal, or the notice
  // of what stands in its way.
  bool CanEngage(TapAction& action);
  void SendRequestEngage();

  static void NotifyReason(const std::string& key);
  static void NotifyTargetNotSingle() { NotifyReason("propose_notify_target_not_available"); }
  static void NotifyNeedWeddingRing() { NotifyReason("propose_notify_need_ring"); }
  static void NotifyTargetNotPresent() { NotifyReason("propose_notify_target_not_present"); }
};

}  // namespace Lumaville::Profile

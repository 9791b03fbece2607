#pragma once
// The profile's buttons that open a small menu of sub-actions instead of acting at once. Travel:
// a visit to the shown player's room, club room or marital house. Challenge: a rock-paper-scissors
// duel with a player of the same match. Request: the relationship requests (friendship, club,
// engagement), each entry driven by its request button. A tap on the button slides the menu in or out; the menu is made once, when the profile
// is initialised. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "player/player_records.hpp"
#include "social/profile/base_profile_component.hpp"

namespace Lumaville::Profile {

class IRequestButton;
class SelectionNodes;
class UserProfileClub;
class UserProfileFriend;
class UserProfileMarry;

class Travel : public lv::engine::Cloneable<Travel, BaseProfileButton> {
 public:
  enum class ProfileTravel : std::int32_t { my_room = 0, club = 1, marriage_room = 2 };

  lv::engine::Ref<SelectionNodes> selectionNodes;
  std::map<ProfileTravel, std::function<void()>> travelActions;
  ::Lumaville::Metadata metadata;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Travel; }
  lv::engine::Task<void> InitializeAsync() override;
  void OnInteract() override;
  lv::engine::Task<void> SetValueAsync() override;
  // Not from the friend suggestion; a developer visits anyone; otherwise not a blocked player nor
  // a developer.
  bool CanTravel() const;
  void SetTravelAction();
  void ToMyRoom();
  void ToMyClub();
  void ToMarriageRoom();
  lv::engine::Task<void> InitSelectionNodes();
  bool IsValidTravel(ProfileTravel kind) const;
  // The travel, unless work or a minigame holds the player ("noti_unable_travel"): the menu hidden,
  // the chat closed, the travel started and the profile closed.
  void TryTravel(const std::function<void()>& action);
  static void TryHideChatPanel();
  void Dispose() override;

  // The enum's name: the entry's text key.
  static const char* KeyOf(ProfileTravel kind);
};

class Challenge : public lv::engine::Cloneable<Challenge, BaseProfileButton> {
 public:
  enum class ProfileChallenge : std::int32_t { rockPaperScissors = 0 };

  lv::engine::Ref<SelectionNodes> selectionNodes;
  std::map<ProfileChallenge, std::function<void()>> challenges;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Challenge; }
  // Wires the menu only while a duel can be asked.
  lv::engine::Task<void> InitializeAsync() override;
  lv::engine::Task<void> SetValueAsync() override;
  // The main scene runs, the profile is another player's and that player is in the current match.
  static bool CanInviteChallenge();
  void OnInteract() override;
  // The duel invitation, unless work or a minigame holds the player ("noti_unable_rps").
  void InviteToPlayRps();
  lv::engine::Task<void> InitSelectionNodes();
  void Dispose() override;
};

class Request : public lv::engine::Cloneable<Request, BaseProfileButton> {
 public:
  enum class ProfileRequest : std::int32_t { friend_ = 0, club = 1, marry = 2 };

  lv::engine::Ref<SelectionNodes> selectionNodes;
  std::shared_ptr<UserProfileFriend> userProfileFriend;
  std::shared_ptr<UserProfileMarry> userProfileMarry;
  std::shared_ptr<UserProfileClub> userProfileClub;
  std::map<ProfileRequest, IRequestButton*> requestActions;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Request; }
  lv::engine::Task<void> InitializeAsync() override;
  void OnInteract() override;
  // Not on the own profile nor for a blocked player; otherwise enabled, with the friend entry's
  // face chosen from the friend state.
  lv::engine::Task<void> SetValueAsync() override;
  lv::engine::Task<void> InitSelectionNodes();
  void Dispose() override;
};

// The action-menu components of the profile screen, made in its main pass (composition root).
void RegisterActionMenus();

}  // namespace Lumaville::Profile

#pragma once
// The profile's buttons that open a small menu of sub-actions instead of acting at once. Request:
// the relationship requests (friendship, club, engagement), each entry driven by its request
// button. A tap on the button slides the menu in or out; the menu is made once, when the profile
// is initialised. Main thread.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "social/profile/base_profile_component.hpp"

namespace Lumaville::Profile {

class IRequestButton;
class SelectionNodes;
class UserProfileClub;
class UserProfileFriend;
class UserProfileMarry;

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

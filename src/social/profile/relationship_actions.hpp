#pragma once
// The profile's buttons on the local player's relation to the shown player: follow or unfollow
// (with the follower count beside it), block or unblock, and the direct chat. Every change is
// written into the profile's change record for the screen that opened it. On the own profile the
// three buttons show disabled. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "social/profile/base_profile_component.hpp"

namespace lv::engine {
class Transform;
}
namespace lv::engine::ui {
class Image;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville::Profile {

class Follow : public lv::engine::Cloneable<Follow, BaseProfileButton> {
 public:
  enum class FollowAction : std::int32_t { Follow = 0, UnFollow = 1 };
  struct FollowKeyAndAction {
    std::string localizeKey;
    std::string icon;
    std::string title;
    std::string description;
    std::function<void()> onClick;
  };

  lv::engine::Ref<lv::engine::ui::Image> image;
  lv::engine::Ref<lv::engine::ui::Text> text;
  std::map<FollowAction, FollowKeyAndAction> followKeys;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Follow; }
  lv::engine::Task<void> InitializeAsync() override;
  lv::engine::Task<void> SetValueAsync() override;
  void Dispose() override;

  void SetupFollow(const FollowKeyAndAction& entry);
  void ShowConfirmPopup(const FollowKeyAndAction& entry);
  lv::engine::Task<void> ConfirmFollowClickAsync();
  lv::engine::Task<void> ConfirmUnFollowAsync();
};

// The shown player's follower count, corrected by the follows made on this profile.
class Follower : public lv::engine::Cloneable<Follower, BaseProfileComponent> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> text;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Follower; }
  lv::engine::Task<void> SetValueAsync() override;
};

class Block : public lv::engine::Cloneable<Block, BaseProfileButton> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> text;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Block; }
  lv::engine::Task<void> InitializeAsync() override;
  lv::engine::Task<void> SetValueAsync() override;

  void SetupBlockUser();
  void SetupUnblockUser();
  void BlockUser();
  void UnblockUser();
  void OnConfirmBlock();
  void OnConfirmUnblockUser();
  // After a block: the following dropped, a direct chat with the player left, the other buttons
  // shown again.
  lv::engine::Task<void> OnBlockComplete();
  void UpdateProfileComponent();

 private:
  lv::engine::Task<void> RunBlock();
  lv::engine::Task<void> RunUnblock();
};

class Chat : public lv::engine::Cloneable<Chat, BaseProfileButton> {
 public:
  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Chat; }
  lv::engine::Task<void> InitializeAsync() override;
  void OnInteract() override;
  lv::engine::Task<void> SetValueAsync() override;

  void ShowChatPanel();
  // Not blocked, not the own profile, and not opened from the friend suggestion.
  static bool IsEnable();
};

// Whether the node beneath the profile is the friend-suggestion screen (a profile opened from it).
bool IsOpenedFromFriendSuggestion();

// The follow, follower, block and chat components of the profile screen, made in its main pass
// (composition root).
void RegisterRelationshipActions();

}  // namespace Lumaville::Profile

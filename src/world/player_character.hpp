#pragma once
// A player's character in the world and the controls that drive it: the local player's own control,
// which ignores what other clients send, and the online control of another player, which applies the
// client-to-client messages of that player's presence.
#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>

#include "data/records/avatar_data.hpp"
#include "engine/math.hpp"
#include "net/realtime/op_code_client_execute.hpp"

namespace Lumaville {

class PlayerCharacter;

// What the character's animator keeps: its state (Normal after a reset) and whether the avatar skin
// is shown.
class PlayerLook {
 public:
  enum class State : std::int32_t { Normal = 0 };
  State CurrentState() const { return state_; }
  void SetState(State state) { state_ = state; }
  // The state back to Normal.
  void ResetAnimationState() { state_ = State::Normal; }
  void HideAvatarGraphic() { avatarShown_ = false; }
  void ShowAvatarGraphic() { avatarShown_ = true; }
  bool IsAvatarShown() const { return avatarShown_; }
  // Takes the new look, shows the avatar again and calls onComplete.
  void ApplyAvatarDataNewSkin(const AvatarData& avatarData, const std::function<void()>& onComplete) {
    avatarData_ = avatarData;
    ShowAvatarGraphic();
    if (onComplete) onComplete();
  }
  // The look applied last (none before).
  const std::optional<AvatarData>& CurrentAvatarData() const { return avatarData_; }

 private:
  std::optional<AvatarData> avatarData_;
  State state_ = State::Normal;
  bool avatarShown_ = true;
};

// The base of the local and the online control: the receiver of its character's client-to-client
// messages. It reaches its character weakly: a despawned character leaves its control inert.
class PlayerControl : public IMessageReceiver {
 public:
  explicit PlayerControl(std::weak_ptr<PlayerCharacter> character) : character_(std::move(character)) {}

  const std::string& UserId() const override { return userId_; }
  void SetUserId(std::string userId) override { userId_ = std::move(userId); }
  // Puts the character at the position at once; flags as the movement gives them (0: none).
  virtual void SetCharacterPosition(lv::engine::Vector3 position, std::int32_t flags);
  std::shared_ptr<PlayerCharacter> Character() const { return character_.lock(); }

 private:
  std::weak_ptr<PlayerCharacter> character_;
  std::string userId_;
};

// The local player's control: messages of other clients are never about it.
class LocalPlayerControl final : public PlayerControl {
 public:
  using PlayerControl::PlayerControl;
  void ReceiveMatchStateMessage(MatchOperationCode operationCode, const MessageStateData& matchData) override;
};

// Another player's control: keeps the last message of each code it applied and how many it applied.
class OnlinePlayerControl final : public PlayerControl {
 public:
  using PlayerControl::PlayerControl;
  void ReceiveMatchStateMessage(MatchOperationCode operationCode, const MessageStateData& matchData) override;

  int AppliedCount() const { return appliedCount_; }
  const std::map<MatchOperationCode, MessageStateData>& LastApplied() const { return lastApplied_; }

 private:
  int appliedCount_ = 0;
  std::map<MatchOperationCode, MessageStateData> lastApplied_;
};

class PlayerCharacter {
 public:
  enum class Kind { Local, Online };

  // A character with its control (local or online) for that user.
  static std::shared_ptr<PlayerCharacter> Create(Kind kind, std::string userId, std::string userName);

  Kind GetKind() const { return kind_; }
  const std::string& UserId() const { return userId_; }
  const std::string& UserName() const { return userName_; }
  const std::shared_ptr<PlayerControl>& Control() const { return control_; }
  PlayerLook& Animator() { return animator_; }
  lv::engine::Vector3 Position() const { return position_; }
  void SetPosition(lv::engine::Vector3 position) { position_ = position; }

 private:
  PlayerCharacter(Kind kind, std::string userId, std::string userName)
      : kind_(kind), userId_(std::move(userId)), userName_(std::move(userName)) {}

  Kind kind_;
  std::string userId_;
  std::string userName_;
  lv::engine::Vector3 position_;
  PlayerLook animator_;
  std::shared_ptr<PlayerControl> control_;
};

}  // namespace Lumaville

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
#include "engine/tasks.hpp"
#include "net/realtime/op_code_client_execute.hpp"
#include "player/player_records.hpp"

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
    skinHeld_ = true;
    ShowAvatarGraphic();
    if (onComplete) onComplete();
  }
  // The look applied last (none before).
  const std::optional<AvatarData>& CurrentAvatarData() const { return avatarData_; }
  // Forgets everything of the avatar: the applied look and its skin.
  void ClearAvatar() {
    avatarData_.reset();
    skinHeld_ = false;
  }
  // Forgets the current skin only; the applied look stays known.
  void RemoveRefCurrentSkin() { skinHeld_ = false; }
  bool HoldsSkin() const { return skinHeld_ && avatarData_.has_value(); }

 private:
  std::optional<AvatarData> avatarData_;
  State state_ = State::Normal;
  bool avatarShown_ = true;
  bool skinHeld_ = false;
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
  // Tells a player who just joined the match where this character stands; a control of another
  // player sends nothing.
  virtual void SendCurrentStateDataToJoinedUser(const std::string& userId) { static_cast<void>(userId); }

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

// A player's character: the local player's own (the main character) or another player's (an
// online character). Characters are made from a template ("PlayerV2" or "OnlinePlayerV2"), kept in
// that template's pool while idle and reused for other players; each remembers the template it was
// made from so that it goes back to that pool.
class PlayerCharacter {
 public:
  enum class Kind { Local, Online };

  // A character with its control (local or online) for that user, made from no template.
  static std::shared_ptr<PlayerCharacter> Create(Kind kind, std::string userId, std::string userName);
  // A copy of a template: a character of no user yet, whose pool is templateName's.
  static std::shared_ptr<PlayerCharacter> CreateFromTemplate(Kind kind, std::string templateName);

  Kind GetKind() const { return kind_; }
  // True for a character of another player (set by its template).
  bool IsOnlinePlayer() const { return kind_ == Kind::Online; }
  const std::string& TemplateName() const { return templateName_; }

  const std::string& UserId() const { return userId_; }
  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  const std::string& UserName() const { return userName_; }
  const std::string& CharacterName() const { return userName_; }
  void SetCharacterName(std::string name) { userName_ = std::move(name); }

  const std::shared_ptr<PlayerControl>& Control() const { return control_; }
  PlayerLook& Animator() { return animator_; }
  const PlayerLook& Animator() const { return animator_; }
  lv::engine::Vector3 Position() const { return position_; }
  void SetPosition(lv::engine::Vector3 position) { position_ = position; }

  // Taken from its pool (active) or waiting in it (inactive).
  bool IsActive() const { return active_; }
  void SetActive(bool active) { active_ = active; }

  // The player's server record and the look to apply (none when released).
  const ::Lumaville::Metadata& Metadata() const { return metadata_; }
  void SetMetadata(::Lumaville::Metadata metadata) { metadata_ = std::move(metadata); }
  const std::shared_ptr<::Lumaville::AvatarData>& AvatarData() const { return avatarData_; }
  void SetAvatarData(std::shared_ptr<::Lumaville::AvatarData> avatarData) { avatarData_ = std::move(avatarData); }
  void ClearAvatarData() { avatarData_ = nullptr; }

  // Reads the record and the look (the local player's from PlayerData, another player's from the
  // server), binds the control and applies the look. The local character's applied look fades the
  // loading screen out (and opens the HUD when the main scene is ready). A failed user read ends
  // it with the error.
  lv::engine::Task<void> InitAsync();
  lv::engine::Task<void> InitAvatarData();

  // The name plate: the name, and the popularity icon (the empty text hides it).
  void SetNameText();
  // The local player's current name, then SetNameText (after a rename).
  void UpdateAndSetNameText();
  const std::string& NameText() const { return nameText_; }
  const std::string& PopImage() const { return popImage_; }
  // The icon the name plate shows for this character's record; first match wins.
  std::string PopularIconName() const;

  // Shows or hides the graphics; the current value changes nothing. The local player's own
  // character stays as it is when the local player is a game master.
  void SetVisible(bool isVisible);
  bool IsVisible() const { return isVisible_; }
  // Whether the avatar graphics are drawn (the visibility applied to them).
  bool IsGraphicShown() const { return graphicShown_; }

  // Hooks the move events: the animator follows the facing; the local player's also stops.
  void AddEventMove(bool isOnline);
  // Which move events are hooked: none before AddEventMove (and after InitAsync drops them).
  enum class MoveEvents { None, Online, Local };
  MoveEvents HookedMoveEvents() const { return moveEvents_; }

  // A player's record text; nothing (with a warning) when it does not read, the empty record for
  // an empty text.
  static std::optional<::Lumaville::Metadata> ReadMetadataText(const std::string& userId, const std::string& text);

  // The personality-matching effect over the character: its name, where it sits above the
  // character and its scale; none while it wears no effect. A new effect replaces the old one.
  struct MatchingEffect {
    std::string effectId;
    lv::engine::Vector3 offset;
    lv::engine::Vector3 scale;
  };
  void SetMatchingEffect(std::string effectId, lv::engine::Vector3 offset, lv::engine::Vector3 scale) {
    matchingEffect_ = MatchingEffect{std::move(effectId), offset, scale};
  }
  void RemoveMatchingEffect() { matchingEffect_.reset(); }
  const std::optional<MatchingEffect>& CurrentMatchingEffect() const { return matchingEffect_; }

  // A tap on the character: the HUD's character button takes it. True.
  bool ExecuteInteraction();
  static constexpr std::string_view CutsceneRefId = "player";

 private:
  PlayerCharacter(Kind kind, std::string userId, std::string userName)
      : kind_(kind), userId_(std::move(userId)), userName_(std::move(userName)) {}
  static std::shared_ptr<PlayerCharacter> Make(Kind kind, std::string userId, std::string userName,
                                               std::string templateName);

  Kind kind_;
  std::string templateName_;
  std::string userId_;
  std::string userName_;
  lv::engine::Vector3 position_;
  PlayerLook animator_;
  std::shared_ptr<PlayerControl> control_;
  ::Lumaville::Metadata metadata_;
  std::shared_ptr<::Lumaville::AvatarData> avatarData_;
  std::string nameText_;
  std::string popImage_;
  bool active_ = true;
  bool isVisible_ = true;
  bool graphicShown_ = true;
  MoveEvents moveEvents_ = MoveEvents::None;
  std::optional<MatchingEffect> matchingEffect_;
};

}  // namespace Lumaville

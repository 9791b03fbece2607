#pragma once
// PlayerCharacter: a player's character in the world, the local player's own (the main character)
// or another player's (an online character). It reads the player's record and look, shows the name
// plate with the player's popularity icon and opens the player's quick-profile button when tapped.
// Characters are copies of a template ("PlayerV2" with the local control, "OnlinePlayerV2" with
// the online control), kept in that template's pool while idle and reused for other players; each
// remembers the template it was made from so that it goes back to that pool. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "player/player_records.hpp"
#include "world/characters/character.hpp"

namespace lv::engine {
class GameObject;
namespace skeleton {
class SkeletonData;
}  // namespace skeleton
}  // namespace lv::engine

namespace Lumaville {

class PlayerCharacter : public Character {
 public:
  // True for an online character; set by the template, never by code.
  bool isOnlinePlayer = false;
  // The point the camera zoom aims at (the character's root when the template has none).
  lv::engine::Ref<lv::engine::GameObject> ZoomOffset;

  bool IsOnlinePlayer() const { return isOnlinePlayer; }
  // The pool this character was made for (the template's name; empty for one made by hand).
  const std::string& TemplateName() const { return templateName_; }
  void SetTemplateName(std::string name) { templateName_ = std::move(name); }

  // The player's server record and the look to apply (none when released).
  const ::Lumaville::Metadata& Metadata() const { return metadata_; }
  void SetMetadata(::Lumaville::Metadata metadata) { metadata_ = std::move(metadata); }
  const std::shared_ptr<::Lumaville::AvatarData>& AvatarData() const { return avatarData_; }
  void SetAvatarData(std::shared_ptr<::Lumaville::AvatarData> avatarData) { avatarData_ = std::move(avatarData); }
  void ClearAvatarData() { avatarData_ = nullptr; }
  std::shared_ptr<const ::Lumaville::AvatarData> GetAvatarData() const override { return avatarData_; }
  const ::Lumaville::Metadata* GetMetadata() const override { return &metadata_; }

  // Where the character stands (its root's world position).
  lv::engine::Vector3 Position() const;
  // Taken from its pool (active) or waiting in it (inactive).
  bool IsActive() const;

  // Drops the move and stop handlers, reads the record and the look (the local player's from
  // PlayerData, another player's from the server), binds the control and has the animator apply
  // the look; the local character's applied look fades the loading screen out. A failed user read
  // ends it with the error.
  lv::engine::Task<void> InitAsync() override;
  lv::engine::Task<void> InitAvatarData();

  // The name plate: the censored name, and the popularity icon (the empty text hides it).
  void SetNameText() override;
  // The local player's current name, then SetNameText (after a rename).
  void UpdateAndSetNameText();
  // The name the label shows and the icon name the plate was given last.
  std::string NameText() const;
  const std::string& PopImage() const { return popImageName_; }
  // The icon the name plate shows for this character's record; first match wins.
  std::string PopularIconName() const;
  // The icon another player's record gives his name plate: a game master's or customer service's
  // mark, the profile's own icon, else its popularity step's (empty for none).
  static std::string PopularIconNameOf(const ::Lumaville::Metadata& metadata);

  // Shows or hides the graphics; the current value changes nothing. The local player's own
  // character keeps its graphics as they are when the local player is a game master.
  void SetVisible(bool isVisible) override;

  // Hooks the move events: the animator follows the walk; the local player's also stops.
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

  // A tap on the character: the HUD's character button takes the player. True.
  bool ExecuteInteraction() override;
  std::string CutsceneRefId() const override { return "player"; }

 private:
  std::string templateName_;
  ::Lumaville::Metadata metadata_;
  std::shared_ptr<::Lumaville::AvatarData> avatarData_;
  std::string popImageName_;
  MoveEvents moveEvents_ = MoveEvents::None;
  std::optional<MatchingEffect> matchingEffect_;
};

// The player character templates: a template is a root with a PlayerCharacterBuilder, so that
// every copy builds its own character hierarchy (character, control, avatar, overhead canvas) when
// it wakes and each copy's parts point into the copy itself.
class PlayerCharacterBuilder final : public lv::engine::Cloneable<PlayerCharacterBuilder> {
 public:
  using SkeletonData = std::shared_ptr<const lv::engine::skeleton::SkeletonData>;

  // Another player's character (the online control) or the local player's (the local control).
  bool isOnlinePlayer = false;
  // The pool the copies belong to.
  std::string templateName;
  // Without skeletons the avatar is the content's; without an avatar the look applies at once.
  SkeletonData body;
  SkeletonData face;
  bool withAvatar = true;

  // Registers the template under the address (its name is the address's last part).
  static void Register(const std::string& address, bool isOnlinePlayer, SkeletonData body = nullptr,
                       SkeletonData face = nullptr, bool withAvatar = true);
  // The main game's two templates, "Prefabs/CharacterBase/PlayerV2" and ".../OnlinePlayerV2".
  static void RegisterMainGameTemplates();

 protected:
  void Awake() override;
};

}  // namespace Lumaville

#pragma once
// The profile's status parts: the shown player's level with its band background, VIP tier, marital
// state and couple level, club, the three currency amounts, the subscription slot, and the entries
// to the character-data screen and to the profile editor. Several open another screen when tapped
// (the VIP and couple-level sheets on any profile; the store and the editor on the own profile
// only). They read the shown player from TargetProfileData. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "content/pin_asset.hpp"
#include "engine/material.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "services/content/assets.hpp"
#include "social/profile/base_profile_component.hpp"

namespace lv::engine::ui {
class Button;
class Image;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {
class ClubMetadata;
class NotiPoint;
struct PlayerClubMetadata;
}  // namespace Lumaville

namespace Lumaville::Profile {

class ProfileEditor;

using StatusSpritePin = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>;

class Level : public lv::engine::Cloneable<Level, BaseProfileComponent> {
 public:
  static constexpr const char* LevelBgFormat = "UI[Level{0:D2}]";
  static constexpr const char* UnderlayColorProperty = "_UnderlayColor";

  lv::engine::Ref<lv::engine::ui::Text> text;
  lv::engine::Ref<lv::engine::ui::Image> bgImage;

  Level();
  Level(const Level& other);

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Level; }
  lv::engine::Task<void> SetValueAsync() override;
  // The level in decimal; the band's outline colour from the level colours, when there is one.
  void SetLevelText(std::int32_t levelIndex);
  lv::engine::Task<void> SetLevelBg(std::int32_t levelIndex);
  void Dispose() override;
  // The text's own rendering material (its outline colour).
  const lv::engine::Material& TextMaterial() const { return *textMaterial; }

 private:
  std::optional<StatusSpritePin> pinAsset;
  std::shared_ptr<lv::engine::Material> textMaterial;
};

class Vip : public lv::engine::Cloneable<Vip, BaseProfileComponent> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Image> image;
  lv::engine::Ref<NotiPoint> notiVipReward;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Vip; }
  lv::engine::Task<void> InitializeAsync() override;
  // The VIP sheet, on any profile.
  void OnInteract() override;
  lv::engine::Task<void> SetValueAsync() override;
  lv::engine::Task<void> SetVipImage();
  // "icon_" + the VIP tier the shown player's points reach (GetVipType).
  static std::string GetVipIconKey();
  void Dispose() override;
};

class MarryStatus : public lv::engine::Cloneable<MarryStatus, BaseProfileComponent> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::ui::Text> text;
  lv::engine::Ref<lv::engine::ui::Text> marryLevelText;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::MarryStatus; }
  // The click and the state's text ("single", "engaged", "married"), once.
  lv::engine::Task<void> InitializeAsync() override;
  // The couple-level sheet, on any profile.
  void OnInteract() override;
  // The couple's level, for a target who is not single.
  lv::engine::Task<void> SetValueAsync() override;
};

class Club : public lv::engine::Cloneable<Club, BaseProfileComponent> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> text;
  lv::engine::Ref<lv::engine::ui::Image> image;

  Club() = default;
  Club(const Club& other) : Cloneable(other) {}

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Club; }
  // Nothing for a target without a club (the part stays inactive); else the club's name and
  // picture, and the part shows.
  lv::engine::Task<void> InitializeAsync() override;
  // The own club as the club feature holds it; another player's as loaded for the profile (or
  // read now when it is not).
  static lv::engine::Task<std::shared_ptr<const ClubMetadata>> InitClubData(PlayerClubMetadata club);
  void SetClubNameText(const ClubMetadata& club);
  lv::engine::Task<void> ClubImage(std::shared_ptr<const ClubMetadata> club);
  void Dispose() override;

 private:
  std::optional<StatusSpritePin> pinAsset;
};

// One currency amount of the shown player's wallet.
class CurrencyAmount : public BaseProfileComponent {
 public:
  lv::engine::Ref<lv::engine::ui::Text> text;

  lv::engine::Task<void> SetValueAsync() override;

 protected:
  CurrencyAmount() = default;
  CurrencyAmount(const CurrencyAmount& other) : BaseProfileComponent(other) {}
  virtual std::string AmountText() const = 0;
};

class Mint : public lv::engine::Cloneable<Mint, CurrencyAmount> {
 public:
  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Mint; }

 protected:
  std::string AmountText() const override;
};

class Moon : public lv::engine::Cloneable<Moon, CurrencyAmount> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Moon; }
  // The store button on the own profile; hidden on another's.
  lv::engine::Task<void> InitializeAsync() override;
  // The store on its Shop page in place of the profile; refused with "noti_unable_cashshop" while
  // working or in a minigame.
  void OnInteract() override;

 protected:
  std::string AmountText() const override;
};

class Sun : public lv::engine::Cloneable<Sun, CurrencyAmount> {
 public:
  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Sun; }

 protected:
  std::string AmountText() const override;
};

// The subscription slot shows what its template holds.
class Subscribe : public lv::engine::Cloneable<Subscribe, BaseProfileComponent> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> text;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Subscribe; }
  lv::engine::Task<void> SetValueAsync() override;
};

class CharacterData : public lv::engine::Cloneable<CharacterData, BaseProfileComponent> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::GameObject> mainPanel;
  lv::engine::Ref<NotiPoint> notiTrophy;

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::CharacterData; }
  lv::engine::Task<void> InitializeAsync() override;
  // Hides the profile's body and opens the character-data screen over it.
  void OnInteract() override;
  void Dispose() override;
};

class EditMode : public lv::engine::Cloneable<EditMode, BaseProfileComponent> {
 public:
  static constexpr const char* EditorKey = "Profile_ProfileEditor";

  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::Transform> editorContainer;
  lv::engine::Ref<ProfileEditor> profileEditor;

  EditMode() = default;
  EditMode(const EditMode& other) : Cloneable(other) {}

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Edit; }
  // On the own profile only: the click and the editor's template.
  lv::engine::Task<void> InitializeAsync() override;
  // CreateEditor under the dimming overlay.
  void OnInteract() override;
  // A new editor from the loaded template, opened; its close releases it (the template stays).
  lv::engine::Task<void> CreateEditor();
  void Dispose() override;
  bool HasEditorTemplate() const { return instantiateAsset != nullptr; }

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<ProfileEditor>;
  std::shared_ptr<Loader> instantiateAsset;
};

// The status parts of the profile screen, made in its main pass (composition root).
void RegisterStatusComponents();

}  // namespace Lumaville::Profile

#pragma once
// CreateCharacterPanel: the root of the character-creation scene (node CreateCharacter). A new
// player, whose account has no display name yet, chooses a gender (its default avatar), the parts
// creation offers for it, and a name, then confirms: the look, the gender and the name are saved
// (CreateCharacterSave) and the game goes on to the main game. Switching the gender discards every
// choice made so far. The screen builds its own widgets: a title, the gender button, the chosen
// parts, the name field and the confirm button. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "avatar/creation/create_character_gender.hpp"
#include "avatar/creation/create_character_save.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine::ui {
class Text;
}

namespace Lumaville {
struct RawItemData;
}

namespace Lumaville::CreateCharacter {

class CreateCharacterPanel : public NavigationScene {
 public:
  using SubtypeItems = CreateCharacterSave::SubtypeItems;
  static constexpr std::string_view kTitleKey = "create_character_title";
  static constexpr std::string_view kNameHintKey = "create_character_name_hint";
  static constexpr std::string_view kConfirmKey = "ok";

  CreateCharacterSave createCharacterSave;
  CreateCharacterGender createCharacterGender;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Text> partsLabel;

  // The components are wired and the current gender's default avatar is shown.
  bool IsReady() const { return ready_; }
  Gender CurrentGender() const { return createCharacterGender.CurrentGender(); }
  // The look being made: the default avatar of the current gender, and every part chosen (all the
  // default avatar's slots, its skin under head, then the player's choices).
  const AvatarData& StartAvatarData() const { return startAvatarData_; }
  const SubtypeItems& ChosenParts() const { return chosenParts_; }
  // The parts creation offers for the current gender ("Data/GameData/CreateCharacterData": items
  // of a costume, appearance or skin type whose master gender is all or the current one), in file
  // order.
  std::vector<std::shared_ptr<const RawItemData>> OfferedItems() const;
  // Chooses an offered part into its slot; false (nothing changed) for an id not offered now.
  bool ChooseItem(const std::string& itemId);

  void OnSwapGender(Gender gender);
  // CurrentGender = gender; the look starts again from its default avatar.
  void RefreshAvatarData(Gender gender);
  // The confirm button: the name checks, then the confirmation and the save.
  void OnClickConfirm();

 protected:
  void Awake() override;
  // Starts the opening without waiting, then the scene's start sequence.
  void Start() override;
  void Initialize() override {}
  void OnDestroy() override;

 private:
  void BuildWidgets();
  void InitComponent();
  void ShowChosenParts();
  static lv::engine::Task<void> OpenAsync(lv::engine::Ref<CreateCharacterPanel> self);
  static lv::engine::Task<void> GoToMainGame(lv::engine::Ref<CreateCharacterPanel> self);

  AvatarData startAvatarData_;
  SubtypeItems chosenParts_;
  bool ready_ = false;
};

}  // namespace Lumaville::CreateCharacter

#pragma once
// CreateCharacterPanel: the root of the character-creation scene (node CreateCharacter). A new
// player, whose account has no display name yet, chooses a gender (its default avatar), picks the
// appearance parts, their colours, the skin colour and the starting costumes creation offers
// (ShowStartingItem), tries them on the preview avatar (PreviewAvatar), types a name and confirms:
// the look, the gender and the name are saved (CreateCharacterSave) and the game goes on to the
// main game. Switching the gender discards every choice made so far; the swap button switches
// between the appearance and the costume tabs; while a colour palette is open the name field is
// locked and the gender button hidden (not for the skin palette). The screen builds its own
// widgets. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "avatar/creation/create_character_gender.hpp"
#include "avatar/creation/create_character_save.hpp"
#include "avatar/creation/show_starting_item.hpp"
#include "avatar/preview/preview_avatar.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/navigation_scene.hpp"

namespace lv::engine::ui {
class Text;
}

namespace Lumaville {
class SwapButton;
struct RawItemData;
}  // namespace Lumaville

namespace Lumaville::CreateCharacter {

class CreateCharacterPanel : public NavigationScene {
 public:
  using SubtypeItems = CreateCharacterSave::SubtypeItems;
  static constexpr std::string_view kTitleKey = "create_character_title";
  static constexpr std::string_view kNameHintKey = "create_character_name_hint";
  // Shown in the empty name field.
  static constexpr std::string_view kNamePlaceholderKey = "create_character_name_placeholder";
  static constexpr std::string_view kConfirmKey = "ok";
  static constexpr std::string_view kColorKey = "create_character_color";
  // The skin tab's words in the grid's place.
  static constexpr std::string_view kSkinHintKey = "create_character_skin_hint";
  // The preview's stage in its frame (above the list of parts), and its figure: its size, and where
  // its feet stand below the stage's middle, whole on the stage, and in the close-up of a face part,
  // its face on the stage.
  static constexpr lv::engine::Vector2 kStageSize{600, 630};
  static constexpr float kStageY = 65;
  static constexpr lv::engine::Vector2 kFigureSize{380, 580};
  static constexpr float kFigureY = -315;
  static constexpr float kCloseUpFigureY = -1005;

  CreateCharacterPanel();
  ~CreateCharacterPanel() override;

  lv::engine::Ref<SwapButton> swapButton;
  CreateCharacterSave createCharacterSave;
  CreateCharacterGender createCharacterGender;
  Avatar::PreviewAvatar previewAvatar;
  ShowStartingItem showStartingItem;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  // The look on the preview, part by part (the canvas shows the avatar's frame and this list).
  lv::engine::Ref<lv::engine::ui::Text> partsLabel;
  // partsLabel: the chosen parts' names in the current language.
  void ShowChosenParts();

  // The components are wired, the offered items loaded and the current gender's default avatar
  // is the look being made (its picture on the preview may still be building).
  bool IsReady() const { return ready_; }
  Gender CurrentGender() const { return createCharacterGender.CurrentGender(); }
  // The look being made: the default avatar of the current gender (the preview's start look), and
  // every part chosen (all the default avatar's slots, its skin under head, then the choices).
  const AvatarData& StartAvatarData() const;
  const SubtypeItems& ChosenParts() const { return previewAvatar.AvatarEquipData().NewEquipItemDict; }
  // The parts creation offers for the current gender, in file order.
  std::vector<std::shared_ptr<const RawItemData>> OfferedItems() const;
  // Chooses an offered part as a player does: its kind's tabs, its tab, then its button in the
  // grid (a skin item opens the skin tab and its palette). A coloured skin or appearance id
  // ("ahr10001_aa3300_") also picks that swatch of the part's palette. False for an id not offered
  // now (nothing changed) or a colour its palette does not hold (the part is chosen).
  bool ChooseItem(const std::string& itemId);
  // Chooses a swatch of the palette now open; false when none is open or none has the code.
  bool ChooseColor(const std::string& colorCode);

  void OnSwapGender(Gender gender);
  // The tabs of the kind once the offered items are loaded.
  void OnSwapType(ItemType type);
  void OnShowHideColorPanel(bool isOpen);
  void SetActiveCraeteCharacterComponent(bool isActive);
  // The confirm button: the name checks, then the confirmation and the save of the preview's look.
  void OnClickConfirm();

  static lv::engine::Task<void> RefreshAvatarData(lv::engine::Ref<CreateCharacterPanel> self, Gender gender);
  static lv::engine::Task<void> WaitForInit(lv::engine::Ref<CreateCharacterPanel> self);

 protected:
  void Awake() override;
  // Starts the opening without waiting, then the scene's start sequence.
  void Start() override;
  void Initialize() override;
  void OnDestroy() override;

 private:
  void BuildWidgets();
  // The preview's character once it has woken, its figure made kFigureSize large.
  void FindFigure();
  void InitComponent();
  static lv::engine::Task<void> OpenAsync(lv::engine::Ref<CreateCharacterPanel> self);
  static lv::engine::Task<void> InitAndRefreshAvatar(lv::engine::Ref<CreateCharacterPanel> self);
  static lv::engine::Task<void> SwapGenderAsync(lv::engine::Ref<CreateCharacterPanel> self, Gender gender);
  static lv::engine::Task<void> SwapTypeAsync(lv::engine::Ref<CreateCharacterPanel> self, ItemType type);
  static lv::engine::Task<void> GoToMainGame(lv::engine::Ref<CreateCharacterPanel> self);

  bool ready_ = false;
};

}  // namespace Lumaville::CreateCharacter

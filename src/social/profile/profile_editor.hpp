#pragma once
// The profile editor: over the own profile, a row of menu toggles picks one of six cosmetic fields
// (level frame, avatar frame, avatar background, profile background, header text and header bar
// colour) and a grid shows its choices: every master item of the field's kind, or every colour of
// the profile colour table. A tap previews the choice on the profile behind (through the shown
// values of TargetProfileData::EditorComponents and the scene's re-render action). Items the player
// does not own carry a lock with their requirement; they may be previewed but are never saved:
// closing puts the values shown before the locked previews back, and sends the profile update only
// when a field differs from the saved profile. One template, "Profile_ProfileEditor". Main thread.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/pin_asset.hpp"
#include "core/lifetime.hpp"
#include "protocol/item_enums.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "services/content/assets.hpp"
#include "social/profile/base_profile_component.hpp"
#include "social/profile/selection_node.hpp"
#include "ui/panels/base_image_and_text_ui.hpp"

namespace lv::engine::ui {
class Button;
class Toggle;
class ToggleGroup;
}  // namespace lv::engine::ui

namespace Lumaville {
struct RawItemData;
namespace Function {
class ItemFunction;
}
namespace InGameColor {
struct ProfileColor;
}
}  // namespace Lumaville

namespace Lumaville::Profile {

using SetComponentValueAction = std::function<void(std::vector<ProfileComponentValue>)>;

// The items the local player may use on the profile, and every master item of the four item fields.
class EditorDataController {
 public:
  using ItemList = std::vector<std::shared_ptr<const RawItemData>>;

  // The default item of each item field, in this order.
  static const std::vector<std::pair<ItemSubtype, std::string>>& profileDefautItems();

  // Per subtype: the default item first (when the master data has it), then every owned profile
  // item of that subtype (category etc, type profile).
  std::map<ItemSubtype, ItemList> inventoryItemDatas;
  // Per item field: all master items of the subtype, in master-data order.
  std::map<ItemSubtype, ItemList> ItemDatas;

  EditorDataController();

  // Whether the subtype's usable items hold a record of exactly that id (never for the colours).
  bool IsUnlocked(ItemSubtype subtype, const std::string& itemId) const;
  // The usable items by id.
  std::map<std::string, std::shared_ptr<const RawItemData>> GetInventoryItemDatas() const;
};

// One choice of the grid: an item (its id) or a colour (no id), with the lock overlay.
class SelectionEditorItem : public lv::engine::Cloneable<SelectionEditorItem, SelectionNode> {
 public:
  lv::engine::Ref<lv::engine::GameObject> overlayObject;
  lv::engine::Ref<lv::engine::ui::Text> requireItemText;
  std::string ItemId;

  // isEnable means usable: the overlay goes. Locked: the requirement text of a vipshop item
  // ("vipshop_lock" with the function's first value) or an achievement item ("achievement_lock"),
  // any other function keeps the text; then the overlay shows.
  void SetOverlayObject(bool isEnable, const Function::ItemFunction* function);
  bool IsOverlayShown() const;

  // The template "Profile_EditNode".
  static lv::engine::GameObject* BuildTemplate();

 protected:
  // The item detail of the held choice; a colour choice shows none.
  void OnHoldFinish() override;
};

// One toggle of the editor's menu.
class EditorMenuToggle : public lv::engine::Cloneable<EditorMenuToggle, BaseImageAndTextUi> {
 public:
  lv::engine::Ref<lv::engine::ui::Toggle> toggle;

  bool IsOn() const;
  lv::engine::Task<void> SetupMenuToggle(std::function<void(bool)> onValueChange, ProfileComponentValue component,
                                         ItemSubtype subtype, lv::engine::Ref<lv::engine::ui::ToggleGroup> group);
  void SetOnValueChange(std::function<void(bool)> onValueChange);
  // unknown: the Profile atlas's "Editor_{component}"; else the Subtype atlas's
  // "icon_etc_profile_{subtype}".
  lv::engine::Task<void> SetIconAsync(ProfileComponentValue component, ItemSubtype subtype);
  void SetToggleGroup(lv::engine::ui::ToggleGroup* group);
  void SetInteractable(bool interactable);
  void SetOnToggle(bool isOn);

  // The template "Profile_EditMenuButton".
  static lv::engine::GameObject* BuildTemplate();
};

// The menu: one toggle per field of ProfileEditor::MapEditorComponents, in its order.
class MenuToggles : public lv::core::WithLifetime {
 public:
  static constexpr const char* EditMenuKey = "Profile_EditMenuButton";
  using ShowItemsAction = std::function<void(ItemSubtype)>;

  lv::engine::Ref<lv::engine::Transform> menuContainer;
  lv::engine::Ref<lv::engine::ui::ToggleGroup> toggleGroup;
  // In menu order.
  std::vector<std::pair<ItemSubtype, lv::engine::Ref<EditorMenuToggle>>> editorMenuToggles;

  lv::engine::Task<void> InitializeMenu(ShowItemsAction showItems);
  // Shows the choices of the first toggle, in menu order, that is on; ignored for a switch-off.
  void OnClickToggle(bool isOn);
  void SetToggleOn(std::size_t index);
  void Dispose();

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<EditorMenuToggle>;
  std::shared_ptr<Loader> instantiateMenu;
  ShowItemsAction showItems;
};

// The grid of choices of one field, the previews and what the locked previews replaced.
class ItemNodes : public lv::core::WithLifetime {
 public:
  static constexpr const char* EditNodeKey = "Profile_EditNode";

  lv::engine::Ref<lv::engine::Transform> nodeContainer;
  std::vector<lv::engine::Ref<SelectionEditorItem>> selectionNodes;
  lv::engine::Ref<SelectionEditorItem> currentSelectionNode;
  std::unique_ptr<EditorDataController> editorDataController;
  // For each field whose shown choice is a locked preview: the value shown before the first one
  // (none when the field showed nothing noted).
  std::map<ProfileComponentValue, std::optional<std::string>> PreviousIds;

  lv::engine::Task<void> SetComponent(SetComponentValueAction setComponentValue);
  // ShowItemsAsync under the alpha overlay.
  void ShowItems(ItemSubtype subtype);
  lv::engine::Task<void> ShowItemsAsync(ItemSubtype subtype);
  lv::engine::Task<void> InitializeItemNode(std::shared_ptr<const RawItemData> item, ProfileComponentValue component,
                                            std::optional<std::string> selectedItemId);
  lv::engine::Task<void> InitializeColorNode(ItemSubtype subtype, std::string colorId, InGameColor::ProfileColor color,
                                             ProfileComponentValue component, std::optional<std::string> selectedItemId);
  void OnSelectItem(SelectionEditorItem* node, ProfileComponentValue component, const std::string& id, bool isUnlocked);
  void TryKeepPrevious(bool isUnlocked, ProfileComponentValue component);
  static std::optional<std::string> GetSelectedItemId(ProfileComponentValue component);
  void ClearNode();
  void Dispose();

  void SetComponentValue(std::vector<ProfileComponentValue> components) const;

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<SelectionEditorItem>;
  // A new choice under the container, kept in the list; null when the template made nothing or the
  // grid was rebuilt meanwhile.
  lv::engine::Task<SelectionEditorItem*> CreateNode();
  // The parts still exist and the grid is the one the caller started building.
  bool IsCurrentBuild(const lv::core::LifetimeToken& alive, std::size_t build) const {
    return alive && build == build_;
  }

  std::shared_ptr<Loader> instantiateNode;
  Orvenic::Hollowmere::Addressable::PinAssetsGroup<lv::services::content::Sprite> pinAssetsGroup;
  SetComponentValueAction setComponentValue;
  std::size_t build_ = 0;
};

class ProfileEditor : public lv::engine::Cloneable<ProfileEditor, lv::engine::ui::UIBehaviour> {
 public:
  static constexpr const char* ProfileEditorKey = "Profile_ProfileEditor";
  using CloseEditorAction = std::function<void()>;

  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  MenuToggles menuToggles;
  ItemNodes itemNodes;

  ProfileEditor() = default;
  ProfileEditor(const ProfileEditor& other);

  // The fields in menu order, each with the profile component that shows it.
  static const std::vector<std::pair<ItemSubtype, ProfileComponentValue>>& MapEditorComponents();

  lv::engine::Task<void> Initialize(CloseEditorAction closeEditor, SetComponentValueAction setComponentValue);
  // Undoes the locked previews, sends the update when a field differs from the saved profile, and
  // closes the editor whatever the update did.
  lv::engine::Task<void> CloseProfileEditor();
  bool HasUpdate();
  // Whether the shown value differs from the saved one; a locked shown value is set back to the
  // saved one (and shown again) and counts as no change.
  bool IsComponentHasUpdate(const std::string& saved, ProfileComponentValue component, ItemSubtype subtype);
  void CleanPreview(bool isSetComponent);
  void Dispose();

  // The templates "Profile_ProfileEditor", "Profile_EditMenuButton" and "Profile_EditNode".
  static void RegisterTemplates();

 private:
  CloseEditorAction closeEditor;
  SetComponentValueAction setComponentValue;
  bool closing_ = false;
};

}  // namespace Lumaville::Profile

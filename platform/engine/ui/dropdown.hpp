#pragma once
// Dropdown: a list of options (text and image) with a selected index. The caption shows the
// selected option (RefreshShownValue). Show() opens the list: a copy of the template (an inactive
// child; a plain one is built when none is set) holding one item per option, each a copy of the
// template's item (a DropdownItem with its toggle, label and image), drawn above everything else
// with a full-screen blocker below it that closes the list. Tapping an item selects its option and
// closes the list. CreateDropdownList and CreateItem (and their Destroy counterparts) are virtual
// hooks, so a derived drop-down can change how the list and its items are made.
#include <string>
#include <vector>

#include "engine/ui/selectable.hpp"

namespace lv::engine::ui {

class Text;
class Image;
class Toggle;
class Canvas;

// One item of an open list.
class DropdownItem : public Cloneable<DropdownItem, UIBehaviour> {
 public:
  Text* text() const { return text_.Get(); }
  void SetText(Text* text) { text_ = text; }
  Image* image() const { return image_.Get(); }
  void SetImage(Image* image) { image_ = image; }
  Toggle* toggle() const { return toggle_.Get(); }
  void SetToggle(Toggle* toggle) { toggle_ = toggle; }
  // The option the item shows (-1 for the template).
  int index() const { return index_; }

  void RemapReferences(const ReferenceRemap& remap) override;

 private:
  friend class Dropdown;
  Ref<Text> text_;
  Ref<Image> image_;
  Ref<Toggle> toggle_;
  int index_ = -1;
};

class Dropdown : public Cloneable<Dropdown, Selectable>, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::string image;  // a sprite name; empty for none
    friend bool operator==(const OptionData&, const OptionData&) = default;
  };

  UiEvent<int> onValueChanged;

  Dropdown() = default;
  // A copy starts closed.
  Dropdown(const Dropdown& other);

  const std::vector<OptionData>& options() const { return options_; }
  // Replaces the options; the value is clamped to them (without an event).
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<OptionData>& options);
  void AddOptions(const std::vector<std::string>& texts);
  // Removes every option; the value becomes 0 and the caption empty.
  void ClearOptions();

  // The selected option's index, within [0, options - 1] (0 with no options).
  int value() const { return value_; }
  // Raises onValueChanged when the clamped value changes; the caption follows.
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  // The caption shows the selected option: its text in captionText, its image in captionImage
  // (enabled only when it has one); empty when there are no options.
  void RefreshShownValue();

  RectTransform* templateRect() const { return template_.Get(); }
  void SetTemplate(RectTransform* rect) { template_ = rect; }
  Text* captionText() const { return captionText_.Get(); }
  void SetCaptionText(Text* text) { captionText_ = text; }
  Image* captionImage() const { return captionImage_.Get(); }
  void SetCaptionImage(Image* image) { captionImage_ = image; }
  // The label and image of the template's item.
  Text* itemText() const { return itemText_.Get(); }
  void SetItemText(Text* text) { itemText_ = text; }
  Image* itemImage() const { return itemImage_.Get(); }
  void SetItemImage(Image* image) { itemImage_ = image; }

  // Opens the list (when active and interactable and not open yet). False with an error line when
  // the template has no item.
  bool Show();
  // Closes the list.
  void Hide();
  bool IsExpanded() const { return list_ != nullptr; }
  // The open list, its items in option order and its blocker; empty when closed.
  GameObject* list() const { return list_.Get(); }
  std::vector<DropdownItem*> items() const;
  GameObject* blocker() const { return blocker_.Get(); }

  // Opens the list when enabled, active and interactable; true when it opened.
  bool Click() { return Show(); }
  void OnPointerClick(PointerEventData& eventData) override;

  void RemapReferences(const ReferenceRemap& remap) override;

 protected:
  // Makes the list object from the template object (a copy under the template's parent).
  virtual GameObject* CreateDropdownList(GameObject* templateObject);
  virtual void DestroyDropdownList(GameObject* list);
  // Makes one item from the list's item template (a copy beside it).
  virtual DropdownItem* CreateItem(DropdownItem* itemTemplate);
  virtual void DestroyItem(DropdownItem* item);
  // The full-screen object below the list that closes it when tapped.
  virtual GameObject* CreateBlocker(Canvas* rootCanvas);
  virtual void DestroyBlocker(GameObject* blocker);
  void OnDisable() override;

 private:
  void Set(int value, bool sendCallback);
  bool SetupTemplate();
  void BuildDefaultTemplate();
  void OnSelectItem(DropdownItem* item);

  std::vector<OptionData> options_;
  int value_ = 0;
  Ref<RectTransform> template_;
  Ref<Text> captionText_;
  Ref<Image> captionImage_;
  Ref<Text> itemText_;
  Ref<Image> itemImage_;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
  std::vector<Ref<DropdownItem>> items_;
  std::string sortingCanvasLayer_ = "Default";
};

}  // namespace lv::engine::ui

/*
 * Declares a base toggle that holds the parts, the colours and the reporting, with kinds that
 * override how they react to a change. A value change enters through OnToggleChanged, and
 * ReportChange passes it on at most once per new value. Sub and parent toggles refer to each other
 * by Ref, so either may be destroyed first. The module keeps a map for each kind, plus one for
 * main categories that points to the same toggles.
 */
#pragma once
// The left category column of list screens: toggles by category id in three kinds (normal, parent
// that folds its sub toggles, sub), each reporting its selection to the screen, carrying a badge
// and an optional coloured tag. CategoryButtonsModule makes them from templates, keeps them by id,
// selects one from code and destroys them all. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville::LeftCategory {

// Reported along with the id because ids are unique only within a kind: 3 may be a parent and a
// sub category at once.
enum class eLeftCategoryType { Normal = 0, Parent = 1, Sub = 2 };
// Free folds each parent separately, ExtendOnlyOne puts new parents in one toggle group, and
// AlwaysShowAll stops folding and makes the parents non-interactable.
enum class eDisplayMember { Free = 0, ExtendOnlyOne = 1, AlwaysShowAll = 2 };

using OnToggleChangedCallback = std::function<void(bool, std::uint32_t, eLeftCategoryType)>;

class BaseLeftCategoryToggle : public lv::engine::Cloneable<BaseLeftCategoryToggle, lv::engine::ui::UIBehaviour> {
 public:
  lv::engine::Ref<lv::engine::ui::Toggle> toggle;
  lv::engine::Ref<lv::engine::ui::Text> label;
  std::vector<lv::engine::Ref<lv::engine::ui::Graphic>> colorAffectedGraphics;
  std::vector<lv::engine::Ref<lv::engine::ui::Graphic>> revertedColorGraphics;
  lv::engine::Ref<lv::engine::ui::Text> tagLabel;
  lv::engine::Ref<lv::engine::ui::Image> tagBg;
  lv::engine::Ref<NotiPoint> notiPoint;
  // The picture the label stands on (optional): after each change of the colours the label takes
  // black or white where its own colour would not read on it.
  lv::engine::Ref<lv::engine::ui::Graphic> labelPlate;
  // Added to the label's original size while a tag is set, so a negative x makes room for the tag.
  lv::engine::Vector2 LabelSizeOffset{-120, 0};

  lv::engine::ui::Toggle* Toggle() const { return toggle.Get(); }
  std::uint32_t CategoryId() const { return categoryId; }
  eLeftCategoryType CategoryType() const { return categoryType; }
  // False when the toggle has no badge object, so such a child never keeps its parent's badge on.
  bool IsNotiShown() const { return notiPoint && notiPoint->IsShown(); }

  void InitToggle(std::uint32_t id, eLeftCategoryType type, OnToggleChangedCallback callback,
                  lv::engine::ui::ToggleGroup* group);
  void SetTag(const std::string& text, lv::engine::Color background, lv::engine::Color labelColor);
  void HideTag();
  void SetInteractable(bool interactable);
  void SetToggle(bool isOn);
  // A sub toggle also informs its parent, and a parent may keep its badge although false is
  // passed.
  virtual void SetNotiStatus(bool isNoti);
  // The colours of the selection (selected: the inactive colour on colorAffectedGraphics and the
  // active one on revertedColorGraphics; not selected the other way round), the label kept
  // readable on its plate. A toggle is set up in the colours of its state.
  virtual void ApplyColorRules(bool selected);

  // The column's colours, from the game's named colours on first use (and again while empty).
  static lv::engine::Color ActiveColor();
  static lv::engine::Color InactiveColor();

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  // Called by the toggle's listener on each value change. This version only reports; an override
  // must call ReportChange itself or the screen hears nothing.
  virtual void OnToggleChanged(bool selected);
  void ReportChange(bool selected);

  std::uint32_t categoryId = 0;
  eLeftCategoryType categoryType = eLeftCategoryType::Normal;
  OnToggleChangedCallback onToggleValueChanged;
  // Set only for a sub toggle that has a parent, to recolour that parent.
  std::function<void(bool)> onToggleSharedStatusTo;
  // The value last reported, which can lag behind the toggle's own value until ReportChange runs.
  bool isSelectedTemp = false;
  // The label's size without a tag, read in InitToggle. Before that it is zero, so tags may be set
  // or hidden only after setup.
  lv::engine::Vector2 originalLabelSize{};
  friend class SubLeftCategoryToggle;
};

class NormalLeftCategoryToggle : public lv::engine::Cloneable<NormalLeftCategoryToggle, BaseLeftCategoryToggle> {
 public:
  void InitToggleWithLabel(std::uint32_t id, const std::string& text, OnToggleChangedCallback callback,
                           lv::engine::ui::ToggleGroup* group);

 protected:
  void OnToggleChanged(bool selected) override;
};

class SubLeftCategoryToggle;

class ParentLeftCategoryToggle : public lv::engine::Cloneable<ParentLeftCategoryToggle, BaseLeftCategoryToggle> {
 public:
  lv::engine::Ref<lv::engine::Transform> childrenHolder;
  lv::engine::Ref<lv::engine::GameObject> arrowIcon;

  void InitToggleWithLabel(std::uint32_t id, const std::string& text, OnToggleChangedCallback callback,
                           bool hideChildren, lv::engine::ui::ToggleGroup* group);
  void AddChild(SubLeftCategoryToggle* child);
  const std::vector<lv::engine::Ref<SubLeftCategoryToggle>>& Children() const { return childrenToggle; }
  void SetNotiStatus(bool isNoti) override;
  void ApplyColorRules(bool selected) override;
  // Changes the look alone: the parent's toggle value and the folding of its children stay as they
  // are.
  void SetIsSelectedByChild(bool selected) { ApplyColorRules(selected); }
  // Does nothing unless folding is on, there are children and childrenHolder is set.
  void ApplyChildrenVisibility(bool selected);

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void OnToggleChanged(bool selected) override;

 private:
  friend class CategoryButtonsModule;
  // When false, the children stay where they are and the arrow is hidden at the next value change.
  bool toggleHideChildren = true;
  std::vector<lv::engine::Ref<SubLeftCategoryToggle>> childrenToggle;
  // The check graphic taken away from the Toggle at setup, kept here so that the sub toggles'
  // selection can drive it.
  lv::engine::Ref<lv::engine::ui::Graphic> originalToggleGraphic;
};

class SubLeftCategoryToggle : public lv::engine::Cloneable<SubLeftCategoryToggle, BaseLeftCategoryToggle> {
 public:
  // Null for a sub toggle set up without a parent, and once the parent has been destroyed.
  ParentLeftCategoryToggle* ParentToggle() const { return parentToggle.Get(); }

  void InitToggleWithLabel(std::uint32_t id, const std::string& text, OnToggleChangedCallback callback,
                           lv::engine::ui::ToggleGroup* group, ParentLeftCategoryToggle* parent);
  void SetNotiStatus(bool isNoti) override;

 protected:
  void OnToggleChanged(bool selected) override;

 private:
  lv::engine::Ref<ParentLeftCategoryToggle> parentToggle;
};

class CategoryButtonsModule : public lv::engine::Cloneable<CategoryButtonsModule, lv::engine::ui::UIBehaviour> {
 public:
  // Shared by normal and sub toggles. ClearAllToggleValue reaches both kinds only through this
  // group, so without it they keep their values.
  lv::engine::Ref<lv::engine::ui::ToggleGroup> toggleGroupSub;
  // Given to parents only if the mode is ExtendOnlyOne when they are added.
  lv::engine::Ref<lv::engine::ui::ToggleGroup> toggleGroupParent;
  lv::engine::Ref<SubLeftCategoryToggle> subCategoryPrototype;
  lv::engine::Ref<NormalLeftCategoryToggle> normalCategoryPrototype;
  lv::engine::Ref<ParentLeftCategoryToggle> parentCategoryPrototype;
  lv::engine::Ref<lv::engine::Transform> categoryHolder;
  // Change it through SetDisplayMode once parents exist, because writing the field alone doesn't
  // refresh them.
  eDisplayMember memberDisplayMode = eDisplayMember::Free;

  // Main categories aren't added in, since those made through the Add methods are already counted
  // under their own kind.
  std::size_t Count() const {
    return parentCategoryButtonsDict.size() + subCategoryButtonsDict.size() + categoryButtonsDict.size();
  }

  ParentLeftCategoryToggle* AddParentCategoryButton(std::uint32_t id, const std::string& text,
                                                    OnToggleChangedCallback onSelectCategory, bool isMainCategory);
  NormalLeftCategoryToggle* AddCategoryButton(std::uint32_t id, const std::string& text,
                                              OnToggleChangedCallback onSelectCategory, bool isMainCategory);
  // The parent must have been added before, otherwise the result is null.
  SubLeftCategoryToggle* AddSubCategoryButton(std::uint32_t id, const std::string& text, std::uint32_t parentCategory,
                                              OnToggleChangedCallback onSelectCategory);
  void AddMainCategory(std::uint32_t id, BaseLeftCategoryToggle* toggle);
  void SetDisplayMode(eDisplayMember mode);

  // On false the out pointer is set to null, so a value it held before is lost.
  bool TryGetParent(std::uint32_t id, ParentLeftCategoryToggle*& toggle) const;
  bool TryGet(std::uint32_t id, NormalLeftCategoryToggle*& toggle) const;
  bool TryGetSub(std::uint32_t id, SubLeftCategoryToggle*& toggle) const;
  bool TryGetMain(std::uint32_t id, BaseLeftCategoryToggle*& toggle) const;

  void SetActiveParentToggle(std::uint32_t id);
  void SetActiveToggle(std::uint32_t id);
  void SetActiveSubToggle(std::uint32_t id);
  void SetActiveAnyToggle(std::uint32_t id);
  // For a parent this also selects its first child.
  void CleanAndSetMainToggle(std::uint32_t id);
  bool TrySetActiveParentToggle(std::uint32_t id);
  bool TrySetActiveToggle(std::uint32_t id);
  bool TrySetActiveSubToggle(std::uint32_t id);
  void ClearAllToggleValue();
  void ClearSubToggleValues();
  void DestroyAll();

 private:
  // Defined in the .cpp file, so it can be used only from there.
  template <class T>
  T* Make(const lv::engine::Ref<T>& prototype, const std::string& name);

  std::map<std::uint32_t, lv::engine::Ref<ParentLeftCategoryToggle>> parentCategoryButtonsDict;
  std::map<std::uint32_t, lv::engine::Ref<SubLeftCategoryToggle>> subCategoryButtonsDict;
  std::map<std::uint32_t, lv::engine::Ref<NormalLeftCategoryToggle>> categoryButtonsDict;
  // Typed by the base class because it mixes parents and normal toggles.
  std::map<std::uint32_t, lv::engine::Ref<BaseLeftCategoryToggle>> mainCategoryButtons;
};

}  // namespace Lumaville::LeftCategory

#pragma once
// The localized text components: LocalizedTextUI keeps the text element of its scene object showing
// the default table's text of a key (with an optional suffix and format arguments) across language
// changes; LocalizedTextUIByType reads a table chosen per component and follows language changes
// only when asked to. Each keeps the last text it produced, readable without a widget.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/system_language.hpp"
#include "localization/localization_system.hpp"
#include "localization/localization_type.hpp"
#include "localization/text_target.hpp"

namespace Lumaville {

class LocalizedTextUI : public lv::engine::Behaviour {
 public:
  LocalizedTextUI() = default;
  LocalizedTextUI(const LocalizedTextUI& other);
  ~LocalizedTextUI() override;

  // The key looked up; empty: the component leaves its element alone.
  std::string key;
  // Appended to the looked-up text (before formatting: it is part of the format text here).
  std::string cat;
  // When present, the text is formatted with them.
  std::optional<LocalizationFormatArgs> currentFormatArgs;

  // The driven element: set by the template or the setter, else the text element of the same
  // object, found at the first refresh and then kept.
  ITextTarget* TextMesh() const { return textMesh_.Get(); }
  void SetTextMesh(ITextTarget* element) { textMesh_ = element; }

  // Stores the key and the suffix (the stored format arguments stay); refreshes now when setText.
  void SetKey(std::string_view newKey, std::string_view newCat = {}, bool setText = true);
  // Stores the format arguments, the key and the suffix; refreshes now when setText.
  void SetFormat(std::string_view newKey, std::string_view newCat, bool setText, LocalizationFormatArgs args);
  template <typename... Args>
  requires(sizeof...(Args) != 1 || (!std::is_same_v<std::remove_cvref_t<Args>, LocalizationFormatArgs> &&
                                    ...)) void SetFormat(std::string_view newKey, std::string_view newCat, bool setText,
                                                         const Args&... args) {
    SetFormat(newKey, newCat, setText, MakeFormatArgs(args...));
  }

  // Refreshes the element from the tables held now; `language` is the event's (or the current)
  // language. An empty key does nothing. A text that does not fit the format arguments is logged
  // and shown unformatted.
  virtual void SetLocalizedText(lv::engine::SystemLanguage language);

  // The text the last refresh produced (what the element was given); "" before the first.
  const std::string& lastText() const { return lastText_; }
  // Whether the component follows the language-change event now.
  bool followsLanguageChange() const { return languageChange_.Connected(); }

  // Copies the settings; an element on the original's own object is not kept, so that the copy
  // finds the element of its own object.
  std::unique_ptr<lv::engine::Component> Clone() const override;

 protected:
  // Subscribes to the change event exactly once (however often it is enabled), then refreshes.
  void OnEnable() override;
  // Leaves the event. Disabling does not: a disabled component still follows language changes.
  void OnDestroy() override;

  void Subscribe();
  void Unsubscribe();
  // Refreshes with the stored language.
  void Refresh();
  // The element, found on the same object when none is set (null when there is none).
  ITextTarget* ResolveTextMesh();
  // The text formatted with the stored arguments, when there are any.
  std::string ApplyFormat(const std::string& text) const;
  // Keeps the text and gives it to the element.
  void Show(std::string text);

 private:
  lv::engine::Ref<ITextTarget> textMesh_;
  std::string lastText_;
  lv::Connection languageChange_;
  bool warnedNoElement_ = false;
};

class LocalizedTextUIByType : public LocalizedTextUI {
 public:
  LocalizedTextUIByType() = default;
  LocalizedTextUIByType(const LocalizedTextUIByType& other) = default;

  // Follow language changes (subscribe when enabled).
  bool isAddEventOnChangeLanguage = false;
  // The table the key is read from.
  LocalizationType localizationType = LocalizationType::Default;

  // As the base, but from the chosen table, and the suffix is appended after formatting (never
  // part of the format text).
  void SetLocalizedText(lv::engine::SystemLanguage language) override;

  std::unique_ptr<lv::engine::Component> Clone() const override;

 protected:
  // Subscribes only when isAddEventOnChangeLanguage; then refreshes.
  void OnEnable() override;
};

}  // namespace Lumaville

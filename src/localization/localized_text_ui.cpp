/*
 * Keeps a text element showing the text of a key. The setters, enabling and the language event all
 * end in the virtual SetLocalizedText, which looks the text up, formats it and hands it to Show.
 * Show stores the result before it looks at the element, so the last text is right even with
 * nothing to draw it. The by-type class replaces only the lookup, the place of the suffix and the
 * choice to subscribe.
 */
#include "localization/localized_text_ui.hpp"

#include <exception>
#include <utility>

#include "base/errors.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "localization/localization_data_container.hpp"

namespace Lumaville {

// The connection is left out because its handler captures the original's this; a copy subscribes
// for itself when enabled. The warning flag also starts afresh.
LocalizedTextUI::LocalizedTextUI(const LocalizedTextUI& other)
    : lv::engine::Behaviour(other),
      key(other.key),
      cat(other.cat),
      currentFormatArgs(other.currentFormatArgs),
      textMesh_(other.textMesh_),
      lastText_(other.lastText_) {}

// The handler holds a bare this, so the connection must not outlive the object.
LocalizedTextUI::~LocalizedTextUI() { languageChange_.Disconnect(); }

std::unique_ptr<lv::engine::Component> LocalizedTextUI::Clone() const {
  auto copy = std::make_unique<LocalizedTextUI>(*this);
  // An element on another object stays shared with the copy.
  if (ITextTarget* element = textMesh_.Get(); element != nullptr && element->gameObject() == gameObject()) {
    copy->textMesh_.Reset();
  }
  return copy;
}

void LocalizedTextUI::SetKey(std::string_view newKey, std::string_view newCat, bool setText) {
  key.assign(newKey);
  cat.assign(newCat);
  if (setText) Refresh();
}

void LocalizedTextUI::SetFormat(std::string_view newKey, std::string_view newCat, bool setText,
                                LocalizationFormatArgs args) {
  // Stored before the refresh, which already formats with them.
  currentFormatArgs = std::move(args);
  key.assign(newKey);
  cat.assign(newCat);
  if (setText) Refresh();
}

void LocalizedTextUI::SetLocalizedText(lv::engine::SystemLanguage language) {
  (void)language;  // the text comes from the tables held now
  // Returns before Show, so the element and the last text keep what they had.
  if (key.empty()) return;
  ResolveTextMesh();
  Show(ApplyFormat(LocalizationSystem::GetText(key) + cat));
}

void LocalizedTextUI::OnEnable() {
  Subscribe();
  Refresh();
}

void LocalizedTextUI::OnDestroy() { Unsubscribe(); }

void LocalizedTextUI::Subscribe() {
  // OnEnable can run many times; dropping the earlier connection keeps one handler per component.
  Unsubscribe();
  languageChange_ = LocalizationSystem::AddEventOnLanguageChange(
      [this](lv::engine::SystemLanguage language) { SetLocalizedText(language); });
}

void LocalizedTextUI::Unsubscribe() { LocalizationSystem::RemoveEventOnLanguageChange(languageChange_); }

void LocalizedTextUI::Refresh() { SetLocalizedText(LocalizationSystem::GetCurrentLanguage()); }

ITextTarget* LocalizedTextUI::ResolveTextMesh() {
  // A failed search is not remembered, so an element added later is found at the next refresh.
  if (!textMesh_) textMesh_ = ITextTarget::Find(gameObject());
  return textMesh_.Get();
}

std::string LocalizedTextUI::ApplyFormat(const std::string& text) const {
  // Absent arguments skip the formatter; a present but empty set still goes through it.
  if (!currentFormatArgs) return text;
  return LocalizationSystem::FormatOrKeep(key, text, *currentFormatArgs);
}

void LocalizedTextUI::Show(std::string text) {
  lastText_ = std::move(text);
  if (ITextTarget* element = textMesh_.Get()) {
    element->SetText(lastText_);
  } else if (!warnedNoElement_) {
    // One warning per component, however many refreshes follow.
    warnedNoElement_ = true;
    lv::engine::Debug::LogWarning("Localized text of \"" + key + "\" on " +
                                  (gameObject() != nullptr ? "'" + gameObject()->name() + "'" : "no object") +
                                  " has no text element to show it");
  }
}

std::unique_ptr<lv::engine::Component> LocalizedTextUIByType::Clone() const {
  // Built as this class, since the base's Clone would lose the table and the subscribe flag.
  auto copy = std::make_unique<LocalizedTextUIByType>(*this);
  if (ITextTarget* element = TextMesh(); element != nullptr && element->gameObject() == gameObject()) {
    copy->SetTextMesh(nullptr);
  }
  return copy;
}

void LocalizedTextUIByType::SetLocalizedText(lv::engine::SystemLanguage language) {
  (void)language;
  if (key.empty()) return;
  ResolveTextMesh();
  const std::string text =
      LocalizationDataContainer::Instance().GetLocalizedTextByTypeAndKey(localizationType, key, true);
  Show(ApplyFormat(text) + cat);
}

void LocalizedTextUIByType::OnEnable() {
  // Without the flag, the text changes only on enabling, through the setters or by a direct call.
  if (isAddEventOnChangeLanguage) Subscribe();
  Refresh();
}

}  // namespace Lumaville

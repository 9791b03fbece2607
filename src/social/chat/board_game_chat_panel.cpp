/*
 * Moves chat lines between a text input, the game's callback and a list of pooled line objects.
 * Initialize binds the submit button; from then on a click censors the typed text and passes it to
 * onSubmitMessage. Submitting adds nothing to the list, which grows through AddMessageElement.
 * Each line shown is remembered in createdMessages until ClearAllMessage hands it back to the
 * pool.
 */
#include "social/chat/board_game_chat_panel.hpp"
#include "social/chat/chat_town.hpp"
#include "ui/widgets/button_binding.hpp"

#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "protocol/text_limits.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville {

using lv::engine::Ref;

lv::engine::ui::Text* GeneralMessageElement::textMessage() const { return GetComponent<lv::engine::ui::Text>(); }

void GeneralMessageElement::SetMessage(std::string ownerId, std::string text) {
  OnwerId = std::move(ownerId);
  if (lv::engine::ui::Text* label = textMessage()) label->SetText(std::move(text));
}

void GeneralChatPanel::Initialize() {
  if (auto* input = textInputField.Get()) {
    input->SetTextWithoutNotify("");
    // The world relays a line of at most this many characters.
    input->SetCharacterLimit(static_cast<int>(TextLimits::kChatLine));
  }
  if (auto* submit = submitButton.Get()) {
    // A click that comes after the panel has gone finds the Ref empty and does nothing; a raw
    // pointer would dangle.
    Ref<GeneralChatPanel> self(this);
    BindOnlyClick(submit, [self] {
      if (self) self->OnSubmit();
    });
  }
}

void GeneralChatPanel::OnSubmit() {
  lv::engine::ui::InputField* input = textInputField.Get();
  if (input == nullptr || input->text().empty()) return;
  const std::string censored = ProfanityChecker::Censoring(input->text());
  // The callback is optional; the input is emptied with or without it.
  if (onSubmitMessage) onSubmitMessage(censored);
  input->SetText("");
}

void GeneralChatPanel::AddMessageElement(std::string ownerId, std::string text) {
  GeneralMessageElement* prefab = messageTemplate.Get();
  lv::engine::GameObject* container = messageContainer.Get();
  if (prefab == nullptr || container == nullptr) return;
  GeneralMessageElement* element = PoolHelper::GetPool<GeneralMessageElement>(prefab);
  if (element == nullptr) return;
  lv::engine::Transform* line = element->transform();
  line->SetParent(container->transform(), false);
  // A pooled line may still carry the scale, rotation and sibling place of an earlier use, so all
  // three are set anew; being last keeps the lines in order of arrival.
  line->SetLocalScale({1, 1, 1});
  line->SetLocalRotation(lv::engine::Quaternion::identity());
  line->SetAsLastSibling();
  // The template Build makes is inactive, so a line taken from it has to be switched on.
  element->gameObject()->SetActive(true);
  element->SetMessage(std::move(ownerId), std::move(text));
  createdMessages.emplace_back(element);
}

void GeneralChatPanel::ClearAllMessage() {
  GeneralMessageElement* prefab = messageTemplate.Get();
  Pooling* pooling = ChatTown::Pools();
  if (prefab != nullptr && pooling != nullptr) {
    for (const Ref<GeneralMessageElement>& element : createdMessages) {
      // Lines destroyed in the meantime are skipped; the others go back under the template's name,
      // not their own.
      if (element) pooling->ReturnObject(prefab->gameObject()->name(), element->gameObject());
    }
  }
  createdMessages.clear();
}

GeneralChatPanel* GeneralChatPanel::Build(lv::engine::Transform* parent) {
  lv::engine::GameObject* root = setting_page::MakePage("GeneralChatPanel", parent);
  auto* panel = root->AddComponent<GeneralChatPanel>();
  panel->messageContainer = setting_page::MakePage("Messages", root->transform());
  panel->textInputField = setting_page::MakeInput("Input", root->transform());
  panel->submitButton = setting_page::MakeButton("Submit", root->transform());
  lv::engine::ui::Text* line = setting_page::MakeText("GeneralMessageElement", root->transform());
  // The component sits on the object that has the Text, which is where textMessage looks for it.
  panel->messageTemplate = line->gameObject()->AddComponent<GeneralMessageElement>();
  line->gameObject()->SetActive(false);
  return panel;
}

}  // namespace Lumaville

#pragma once
// GeneralChatPanel: the text chat of games that carry their chat over their own match messages
// (the board game). It knows nothing of the transport: each line the player submits is censored
// and handed to the game's callback, and the game gives it every line to show, one pooled
// GeneralMessageElement per line, oldest first. Main thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/panels/external_panel.hpp"

namespace Lumaville {

// One line. Its text is the Text on its own object, so a pooled copy needs no references into the
// template.
class GeneralMessageElement : public lv::engine::Cloneable<GeneralMessageElement> {
 public:
  std::string OnwerId;

  void SetMessage(std::string ownerId, std::string text);
  lv::engine::ui::Text* textMessage() const;
};

class GeneralChatPanel : public lv::engine::Cloneable<GeneralChatPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::GameObject> messageContainer;
  lv::engine::Ref<lv::engine::ui::InputField> textInputField;
  lv::engine::Ref<lv::engine::ui::Button> submitButton;
  lv::engine::Ref<GeneralMessageElement> messageTemplate;
  std::function<void(const std::string&)> onSubmitMessage;

  // Empties the input and makes OnSubmit the submit button's only listener.
  void Initialize();
  // The typed line, censored, to onSubmitMessage; an empty input does nothing.
  void OnSubmit();
  void AddMessageElement(std::string ownerId, std::string text);
  // Every line back to the pool named after the template.
  void ClearAllMessage();

  const std::vector<lv::engine::Ref<GeneralMessageElement>>& CreatedMessages() const { return createdMessages; }

  // The panel with its input, button, line container and line template under `parent`.
  static GeneralChatPanel* Build(lv::engine::Transform* parent);

 private:
  std::vector<lv::engine::Ref<GeneralMessageElement>> createdMessages;
};

}  // namespace Lumaville

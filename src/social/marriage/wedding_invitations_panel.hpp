#pragma once
// WeddingInvitationsPanel: the navigator's wedding invitations (node WeddingInvitations), opened by
// using an invitation card. A married player writes the invitation (at most the server
// configuration's number of characters; an empty text sends the default one naming the player) and
// sends it to every friend at once: one card is spent and each friend finds it in the mailbox.
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class InputField;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class WeddingInvitationsPanel : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::ui::InputField> inputDesciption;
  lv::engine::Ref<lv::engine::ui::Text> holderText;
  lv::engine::Ref<lv::engine::ui::Text> textCountLebel;
  lv::engine::Ref<lv::engine::ui::Button> SendButton;

  static int TextLimit();

  void WhenOpen() override;
  void SetDisplay();
  // The counter shows the characters left.
  void OnTyping(const std::string& text);
  // The friends read again; without friends an alert, else the invitation to all of them.
  lv::engine::Task<void> OnSendInvitations();
  // The typed text, or the default one naming the player.
  std::string GetDesciption() const;
  // Sends the invitation; on success the answer is taken in, the panel closes and
  // "marriage_wedding_invitation_sent" is shown. A refused or failed call keeps the panel open
  // (the request layer has told why).
  lv::engine::Task<bool> SendWeddingInvitations(std::string text, std::vector<std::string> receivers);

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  bool sending_ = false;
};

}  // namespace Lumaville

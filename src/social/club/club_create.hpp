#pragma once
// ClubCreate (node ClubCreate): the panel in which a player names and founds a club. The name field
// keeps the first run of letters, digits and Thai characters as it is typed; the ok button takes a
// name of more than three characters without bad or prohibited words, checks the creation cost in
// moon, and sends the create request under the clear overlay. A created club closes the panel, then
// an alert that only its confirm closes says so; a refusal (or a failure of any kind) leaves the
// panel open with the typed name and the overlay down. Main thread.
#include <string>

#include "avatar/creation/character_name_input.hpp"
#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
}

namespace Lumaville {

class ClubCreate : public NavigationNode, public lv::core::WithLifetime {
 public:
  static constexpr std::string_view kNoticeKey = "club_create_notice";
  static constexpr std::string_view kSuccessKey = "club_create_success";

  CreateCharacter::CharacterNameInput clubNameInput;
  lv::engine::Ref<lv::engine::ui::Button> okButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  lv::engine::Ref<lv::engine::ui::Text> costLabel;

  // Whether the panel still lives (the creation's answer may come after it closed).
  using lv::core::WithLifetime::AliveToken;

  void WhenOpen() override;
  // The ok button's handler (started, not awaited).
  void OnClickCreate();
  // The name's checks, the moon check and the request; true when the club was created.
  static lv::engine::Task<bool> CreateClub(lv::core::LifetimeToken alive, ClubCreate* panel);

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();
};

}  // namespace Lumaville

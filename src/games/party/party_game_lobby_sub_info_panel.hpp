#pragma once
// PartyGameLobbySubInfoPanel: the lobby's room line in one of its two forms (expanded and
// collapsed): the title "Lobby" and "name-(players/limit)", the name through the word filter. Its
// button opens the other form and closes this one. Main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/panels/external_panel.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

struct PartyGameMatchData;

class PartyGameLobbySubInfoPanel final : public lv::engine::Cloneable<PartyGameLobbySubInfoPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> titleText;
  lv::engine::Ref<lv::engine::ui::Text> roomNameText;
  lv::engine::Ref<lv::engine::ui::Button> nagativeViewButton;
  lv::engine::Ref<PartyGameLobbySubInfoPanel> m_variant;

  // A form under the parent (its object named `name`), closed: the title and the room line one
  // above the other, the button at their right, an icon that collapses the expanded form or
  // expands the collapsed one.
  static PartyGameLobbySubInfoPanel* Build(const std::string& name, lv::engine::Transform* parent, bool expanded);
  // The other form, opened by the button.
  void Initialize(PartyGameLobbySubInfoPanel* variant);
  // The button runs `action` instead.
  void Initialize(std::function<void()> action);
  void OnTriggerNagativeView();
  void SetDisplay(const PartyGameMatchData& matchData, std::int32_t playerCount);
  // "Room-(2/4)" for a room named Room with two players of four.
  static std::string RoomLine(const std::string& matchName, std::int32_t playerCount, std::int32_t maxPlayer);
};

}  // namespace Lumaville

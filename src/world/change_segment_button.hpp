#pragma once
// ChangeSegmentButton: a location button of a travel screen. A press takes the player to the own
// room, the club room (or, without a club, to the club screen over the travel screen), the marital
// house (or, when not married, the "no_marriage" message), or into the channel popup of a public
// location, which goes on after the optional check of the chosen zone. The node on top of the
// navigator's stack when a public location was pressed is where the channel popup's close returns.
#include <functional>
#include <optional>
#include <string>

#include "data/records/room_records.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/node.hpp"
#include "world/travel/travel_data.hpp"

namespace lv::engine::ui {
class Button;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {

class ChangeSegmentButton : public lv::engine::Behaviour {
 public:
  static inline std::optional<Node> LastNode;

  LocationType locationType = LocationType::MyRoom;
  lv::engine::Ref<lv::engine::ui::Text> segmentNameText;
  lv::engine::Ref<lv::engine::ui::Button> button;
  // The location id of locationType, resolved when the button starts.
  std::string locationId;
  // The check of the chosen channel's zone handed to the channel travel (none: every zone).
  TravelData::ZoneCheck CanChangeLocationByZoneId;

  // A button of the location under parent: its label and its pressable widget.
  static ChangeSegmentButton* Create(LocationType type, lv::engine::Transform* parent);

  void GoToSegment();
  // Without a club the club screen opens over the current node; otherwise the current node closes
  // and the player travels to floor 1 of the club room.
  static lv::engine::Task<void> GoToClub();
  static void GoToCoupleRoom();

 protected:
  // Resolves the location id, shows its name and wires the press.
  void Start() override;
};

}  // namespace Lumaville

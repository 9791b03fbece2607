#pragma once
// WeddingMatch: one row of the wedding lobby, taken from its pool for each live wedding or party:
// the wedding's name and id, the couple's names and the players against the room's size. Its
// select button toggles it as the choice of the lobby that shows it.
#include <cstddef>
#include <string>

#include "world/match/match_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class WeddingLobbyBrowsePanel;

class WeddingMatch : public lv::engine::Cloneable<WeddingMatch, lv::engine::ui::UIBehaviour> {
 public:
  WeddingMatchInfo Data;
  lv::engine::Ref<lv::engine::ui::Text> roomNameText;
  lv::engine::Ref<lv::engine::ui::Text> roomIdText;
  lv::engine::Ref<lv::engine::ui::Text> playerText;
  lv::engine::Ref<lv::engine::ui::Text> memberText;
  lv::engine::Ref<lv::engine::GameObject> selectImage;
  lv::engine::Ref<lv::engine::ui::Button> selectButton;
  bool isSelected = false;
  // The lobby showing the row, told of its choice.
  lv::engine::Ref<WeddingLobbyBrowsePanel> Lobby;

  // Shows the record; the couple's names follow once the world has given them.
  void InitializeWeddingMatch(WeddingMatchInfo info);
  void SetSelect(bool selected);
  // A tap: a selected row is unselected (the lobby then has no choice), another becomes the choice.
  void OnSelect();

  // The row's texts as they stand (the couple's names once they are known).
  static std::string PlayerLine(const WeddingMatchInfo& info, const std::string& first, const std::string& second);
  static std::string MemberLine(const WeddingMatchInfo& info);

  // The row's template under `parent` (inactive), `width` wide.
  static WeddingMatch* BuildTemplate(lv::engine::Transform* parent, float width);
  static constexpr float kHeight = 110;

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  static lv::engine::Task<void> SetDisplay(lv::engine::Ref<WeddingMatch> row, WeddingMatchInfo info);
  // The display name of the couple's owner at `index`, empty past the owners.
  static lv::engine::Task<std::string> GetDisplayName(WeddingMatchInfo info, std::size_t index);
};

}  // namespace Lumaville

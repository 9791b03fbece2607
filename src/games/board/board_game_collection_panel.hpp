#pragma once
// BoardGameCollectionPanel: the navigator's board-game collection (node BoardGameCollection), one
// element box per game. A box starts its game through BoardGameMatchController::Play, or opens its
// BoardGamePlayOption, a sub-panel with one box per variant (Spyfall's text and voice modes).
// Main thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/board_game_records.hpp"
#include "engine/object.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/panels/external_panel.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

struct BoardGameLocalizedKey {
  static constexpr std::string_view PlayGame = "Playgame";
  static constexpr std::string_view Disconnected = "Disconnect";
  static constexpr std::string_view CollectionHeaderTitle = "Collection_Header_Title";
  static constexpr std::string_view SpyfallTitle = "Spyfall_Title";
  static constexpr std::string_view SpyfallTextModeTitle = "Spyfall_Text_Mode_Title";
  static constexpr std::string_view SpyfallVoiceModeTitle = "Spyfall_Voice_Mode_Title";
};

class BoardGamePlayOption;

class BoardGameElementBox : public lv::engine::Cloneable<BoardGameElementBox> {
 public:
  BoardGameType gameType = BoardGameType::None;
  // The game's or variant's name on the box, and its text key among the board games' texts.
  lv::engine::Ref<lv::engine::ui::Text> titleLabel;
  std::string titleKey;
  lv::engine::Ref<lv::engine::ui::Text> playLabel;
  lv::engine::Ref<lv::engine::ui::Button> playButton;
  lv::engine::Ref<BoardGamePlayOption> playOption;
  std::function<void(BoardGameType)> onRequestPlay;

  void Initialize();
  // The variants' sub-panel when the box has one, else the game asked for.
  void OnRequestPlay();
};

class BoardGamePlayOption : public lv::engine::Cloneable<BoardGamePlayOption, ExternalPanel> {
 public:
  std::string localizeKey;
  lv::engine::Ref<lv::engine::ui::Text> headerTitle;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  std::vector<lv::engine::Ref<BoardGameElementBox>> elementBoxes;
  std::function<void(BoardGameType)> onReuqestPlay;

  void Open() override;
  void Close() override;
  void Initialize();
  virtual void OnElementPlayRequest(BoardGameType gameType);
};

class BoardGameCollectionPanel : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::ui::Text> headerLabel;
  std::vector<lv::engine::Ref<BoardGameElementBox>> elementBoxes;

  void WhenOpen() override;
  void Initialize();
  virtual void OnElementPlayRequest(BoardGameType gameType);

  // The template: a sheet with the header and Spyfall's box (its picture, name and play button),
  // and the variants' sub-panel over it with a box for each of the two modes.
  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();
};

}  // namespace Lumaville

#pragma once
// The board's entries: MatchBox shows one listed match (name, short id, host, the host's score in
// the game, players, difficulty, boss, game and playing state) through its game's reader, and
// MatchInfoGUI shows the selected match's picture and the game's own detail view.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/party_game/party_game_records.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "games/party/labelled_widgets.hpp"
#include "player/player_records.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class PrivateGameBoardPanel;

// What a box shows that differs per game.
class IMatchBoxInfoReader {
 public:
  virtual ~IMatchBoxInfoReader() = default;
  virtual void Initialize(Metadata userData, PartyGameMatchData matchData) = 0;
  virtual std::int64_t PlayerScore() const = 0;
  virtual std::string Difficulty() const = 0;
  virtual std::string Boss() const = 0;
};

// VuduvAdido: the host's VuduvAdido points, the difficulty's text ("" outside 1 to 6), the ghost's text.
class KKRMatchBoxInfoReader final : public IMatchBoxInfoReader {
 public:
  void Initialize(Metadata userData, PartyGameMatchData matchData) override;
  std::int64_t PlayerScore() const override;
  std::string Difficulty() const override;
  std::string Boss() const override;

 private:
  Metadata m_userData;
  PartyGameMatchData m_matchData;
};

// RuDiruDivove: the host's points; no difficulty and no boss ("none" as it stands).
class MTFMatchBoxInfoReader final : public IMatchBoxInfoReader {
 public:
  void Initialize(Metadata userData, PartyGameMatchData matchData) override;
  std::int64_t PlayerScore() const override;
  std::string Difficulty() const override { return "none"; }
  std::string Boss() const override { return "none"; }

 private:
  Metadata m_userData;
  PartyGameMatchData m_matchData;
};

class MatchBox : public lv::engine::Cloneable<MatchBox> {
 public:
  static constexpr std::string_view YellowColor = "#D9924B";

  lv::engine::Color greenColor{0.2f, 0.7f, 0.3f, 1};
  lv::engine::Color redColor{0.85f, 0.2f, 0.2f, 1};
  lv::engine::Ref<lv::engine::GameObject> selectImage;
  TMPTextElement matchNameText;
  TMPTextElement matchIdText;
  TMPTextElement hostNameText;
  TMPTextElement scoreText;
  TMPTextElement memberText;
  TMPTextElement statusText;
  lv::engine::Ref<TextWidthLabel> qusetText;
  lv::engine::Ref<TextWidthLabel> dificaltyText;
  lv::engine::Ref<TextWidthLabel> bossText;
  lv::engine::Ref<lv::engine::ui::Image> privacyIcon;
  lv::engine::Ref<lv::engine::ui::Button> joinButton;

  // A box with its texts, labels, icon, frame and button under `parent` (the board's entries).
  static MatchBox* Build(lv::engine::Transform* parent);

  // Keeps the match and the board; a game id naming no game logs "match id <ID> game type is
  // wrong" and leaves the box without reader, handler and texts. Otherwise the game's reader, the
  // one click handler SelectMatch, and SetDisplay started.
  void Initialize(PartyGameMatchData matchData, PrivateGameBoardPanel* controlPanel);
  // Reads the host's record and name, then fills every text.
  lv::engine::Task<void> SetDisplay();
  // Selected: the board's OnUnselectMatch; otherwise selected and the board's OnSelectMatch.
  void SelectMatch();
  void ShowSelect(bool isSelect);
  bool IsSelected() const { return m_isSelected; }

  const PartyGameMatchData& data() const { return data_; }
  void SetData(PartyGameMatchData value) { data_ = std::move(value); }
  PrivateGameBoardPanel* ControlPanel() const { return controlPanel_; }
  void SetControlPanel(PrivateGameBoardPanel* panel) { controlPanel_ = panel; }
  bool HasReader() const { return m_infoReader != nullptr; }

  // "<color=COLOR> TEXT </color>".
  static std::string SetColorString(std::string_view text, std::string_view color);
  static std::string LocalizePartyGame(std::string_view key);

 private:
  ePartyGame m_gameType = ePartyGame::All;
  std::shared_ptr<IMatchBoxInfoReader> m_infoReader;
  PartyGameMatchData data_;
  PrivateGameBoardPanel* controlPanel_ = nullptr;
  bool m_isSelected = false;
};

// One game's part of the details.
class BaseMatchInfoGUIMeta : public lv::engine::Behaviour {
 public:
  ePartyGame gameType = ePartyGame::All;

  virtual void SetDisplay(const PartyGameMatchData& matchData) = 0;
  virtual std::string GetImagePath() const = 0;
  void Show();
  void Hide();
};

// The boss's picture and one icon per difficulty step.
class KKRMatchInfoGUIMeta final : public lv::engine::Cloneable<KKRMatchInfoGUIMeta, BaseMatchInfoGUIMeta> {
 public:
  std::vector<lv::engine::Ref<lv::engine::GameObject>> difficulties;

  void SetDisplay(const PartyGameMatchData& matchData) override;
  std::string GetImagePath() const override;

 private:
  PartyGameMatchData matchData_;
};

// The game's fixed room picture.
class MTFMatchInfoGUIMeta final : public lv::engine::Cloneable<MTFMatchInfoGUIMeta, BaseMatchInfoGUIMeta> {
 public:
  void SetDisplay(const PartyGameMatchData& matchData) override { static_cast<void>(matchData); }
  std::string GetImagePath() const override { return "Partygames/MTF/Sprite/UI/Singles/MTFRoomImage"; }
};

class MatchInfoGUI : public lv::engine::Cloneable<MatchInfoGUI> {
 public:
  lv::engine::Ref<lv::engine::GameObject> container;
  lv::engine::Ref<lv::engine::ui::Image> matchImage;
  std::vector<lv::engine::Ref<BaseMatchInfoGUIMeta>> metaGUIArray;

  // The details' area with the two games' views under `parent`.
  static MatchInfoGUI* Build(lv::engine::Transform* parent);

  void Initialize() {}
  void Show();
  void Hide();
  // The area shown; the view of the match's game shown, filled and its picture applied; the others hidden.
  void SetDisplay(const PartyGameMatchData& matchData);
  // The picture at path + ".png"; a game id that does not parse logs the error and keeps the picture.
  void ApplyMatchImage(const PartyGameMatchData& matchData, const std::string& path);
  void Clear();
  // The picture shown ("" for none).
  std::string ImageName() const;
};

}  // namespace Lumaville

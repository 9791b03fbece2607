#pragma once
// The board's create form: the game, the room's name (20 characters), the player count and the
// game's own settings (one element per game), the free plays left today and the tickets owned. A
// player with a free play or an unlocked ticket creates the match through the connector, as its host.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "games/party/labelled_widgets.hpp"
#include "games/party/party_game_match_connector.hpp"
#include "net/network_api.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class CreatePartyGamePanel;

// One game's part of the form.
class CreatePartyGameElement : public lv::engine::Behaviour {
 public:
  ePartyGame s_gameType = ePartyGame::All;
  lv::engine::Ref<lv::engine::GameObject> s_container;

  ePartyGame GameType() const { return s_gameType; }
  CreatePartyGamePanel* ControlPanel() const { return controlPanel_; }

  virtual std::int32_t DefaultPlayerSize() const = 0;
  virtual std::int32_t MinPlayerSize() const = 0;
  virtual std::int32_t MaxPlayerSize() const = 0;
  virtual void Initialize(CreatePartyGamePanel* controlPanel) { controlPanel_ = controlPanel; }
  virtual void Show();
  virtual void Hide();
  // The local player as host and the element's game; the game's settings added by the games.
  virtual QueryMinigameMatchRequest GetMatchQueryRequest() const;

 private:
  CreatePartyGamePanel* controlPanel_ = nullptr;
};

// VuduvAdido: 1 to 4 players (4), the ghost among the twelve bosses and one of six difficulties.
class CreateKKRGameElement final : public lv::engine::Cloneable<CreateKKRGameElement, CreatePartyGameElement> {
 public:
  std::vector<std::string> NewGhost;
  std::vector<std::string> EventGhost{"ghost_030"};
  lv::engine::Ref<DropDownWidthLabel> ghostTypeDropdown;
  lv::engine::Ref<DropDownWidthLabel> difficultyDropdown;

  std::int32_t DefaultPlayerSize() const override { return 4; }
  std::int32_t MinPlayerSize() const override { return 1; }
  std::int32_t MaxPlayerSize() const override { return 4; }
  void Initialize(CreatePartyGamePanel* controlPanel) override;
  QueryMinigameMatchRequest GetMatchQueryRequest() const override;
  // The ghost id of the chosen option.
  std::string ChosenGhost() const;

 private:
  std::vector<std::string> dropdownStrings_;
  PartyGameMatchMeta meta_;
};

// RuDiruDivove: 5 to 20 players (20), its one ghost and difficulty.
class CreateMTFGameElement final : public lv::engine::Cloneable<CreateMTFGameElement, CreatePartyGameElement> {
 public:
  std::int32_t DefaultPlayerSize() const override { return 20; }
  std::int32_t MinPlayerSize() const override { return 5; }
  std::int32_t MaxPlayerSize() const override { return 20; }
  QueryMinigameMatchRequest GetMatchQueryRequest() const override;
};

class CreatePartyGamePanel : public lv::engine::Cloneable<CreatePartyGamePanel>, public IPartygameLobbyController {
 public:
  static constexpr std::int32_t RoomNameMaxChar = 20;

  TMPTextElement headerText;
  TMPTextElement roomNameCharCountText;
  TMPTextElement ticketFreeText;
  TMPTextElement ticketPartyText;
  lv::engine::Ref<lv::engine::ui::Image> ticketPartyIcon;
  lv::engine::Ref<ButtonWidthLabel> createButton;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;
  lv::engine::Ref<InputFieldWidthLabel> nameRoomInput;
  lv::engine::Ref<InputFieldWidthLabel> passwordRoomInput;
  lv::engine::Ref<DropDownWidthLabel> gameTypeOption;
  lv::engine::Ref<DropDownWidthLabel> playerCountOption;
  std::vector<lv::engine::Ref<CreatePartyGameElement>> s_elements;
  ePartyGame m_currentFilterType = ePartyGame::All;

  CreatePartyGamePanel();
  CreatePartyGamePanel(const CreatePartyGamePanel& other);

  // The form with both games' elements under `parent`, hidden.
  static CreatePartyGamePanel* Build(lv::engine::Transform* parent);

  void Open();
  void Close();
  bool IsOpen() const;
  void Initialize();
  void SetCurrentFilter(ePartyGame filter) { m_currentFilterType = filter; }
  int GetTargetFilterGameOptionIndex() const;
  void OnGaemTypeOptionChanged(int index);
  void OnRoomNameChange(const std::string& name);
  void UpdateTicketGUI();
  // A free play left today, or an unlocked ticket; the lock flag passed out.
  bool IsTriketEnoughPlay(bool& isLock) const;
  void RequestCreateGame();
  void BuyTicket();
  std::string GetNameRoom() const;
  std::int32_t GetMaxPlayer() const;
  CreatePartyGameElement* CurrentElement() const { return m_currentElement.Get(); }
  static const std::string& TicketPartyGame();

  // The board closed, the loading shown, the game's create request sent: the new match's id ("" when none).
  lv::engine::Task<std::string> CreateMatch() override;
  PartyGameMatchData& targetMatch() override { return m_matchData; }

  // The create request's procedure per game id.
  std::map<std::string, eNetworkApi, std::less<>> createMatchRpcBinding;

 private:
  static lv::engine::Task<void> RunCreate(lv::engine::Ref<CreatePartyGamePanel> panel);

  lv::engine::Ref<CreatePartyGameElement> m_currentElement;
  PartyGameMatchConnector m_matchConnector;
  PartyGameMatchData m_matchData;
  std::vector<std::string> m_dropdownOptions;
  lv::Connection playerInfoUpdated_;
};

}  // namespace Lumaville

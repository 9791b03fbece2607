#pragma once
// WeddingLobbyBrowsePanel: the navigator's wedding lobby (node WeddingLobbyBrowse), opened by the
// chapel desk's "wedding_attend" row. It lists the live weddings and parties the server reports
// (one row each: the couple, the players against 50), joins the selected one, and lets a married
// couple open its own wedding room for a wedding-room ticket (its count shown) from its create panel.
#include <optional>
#include <string>
#include <vector>

#include "app/match/match_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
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

// WeddingCreateLobbyPanel: shown over the lobby for a married player: the couple's room name, the
// wedding-room tickets held and the room's size; its create button opens (or re-enters) the couple's
// wedding room through the lobby's request, which checks the couple and the ticket first.
class WeddingCreateLobbyPanel : public lv::engine::Cloneable<WeddingCreateLobbyPanel, ExternalPanel> {
 public:
  static constexpr std::int32_t MaxPlayerInCeremony = 50;

  lv::engine::Ref<lv::engine::ui::Text> ticketText;
  lv::engine::Ref<lv::engine::ui::Text> roomNameText;
  lv::engine::Ref<lv::engine::ui::Text> sizeText;
  lv::engine::Ref<lv::engine::ui::Button> createButton;
  lv::engine::Ref<lv::engine::ui::Button> closeButton;

  void Open() override;
  lv::engine::Task<void> SetDisplay();
  lv::engine::Task<void> RequestRoom();
};

class WeddingLobbyBrowsePanel : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::ui::Text> ticketText;
  lv::engine::Ref<lv::engine::ui::Text> emptyLabel;
  lv::engine::Ref<lv::engine::ui::Text> roomsText;
  lv::engine::Ref<lv::engine::ui::Button> createButton;
  lv::engine::Ref<lv::engine::ui::Button> joinButton;
  lv::engine::Ref<lv::engine::ui::Button> refreshButton;
  lv::engine::Ref<WeddingCreateLobbyPanel> createLobbyPanel;

  void WhenOpen() override;
  // The rows shown: the records of the last query whose match has not ended, in its order.
  const std::vector<WeddingMatchInfo>& Rows() const { return rows_; }
  const std::optional<WeddingMatchInfo>& SelectedMatch() const { return selectedMatch_; }
  bool IsPending() const { return isPending_; }
  // The row at that index selected (none for an index out of the rows).
  void OnSelectMatch(std::size_t index);
  // A new query; the selection is cleared when it ends.
  lv::engine::Task<void> QueryWeddingMatch();
  // The selected match joined (the panel closes first); without a selection "Please_Select_Match".
  lv::engine::Task<void> OnTriggerJoin();
  // A married player gets the create panel; anyone else "marriage_registration_no_spouse_2".
  void OnTriggerCreate();
  // The row's text: "<id> <couple> <population>/50".
  static std::string RowText(const WeddingMatchInfo& info);

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  void ShowOnlineMatch();
  void SetDisplay();

  std::vector<WeddingMatchInfo> rows_;
  std::optional<WeddingMatchInfo> selectedMatch_;
  bool isPending_ = false;
};

}  // namespace Lumaville

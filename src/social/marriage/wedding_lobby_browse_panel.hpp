#pragma once
// WeddingLobbyBrowsePanel: the navigator's wedding lobby (node WeddingLobbyBrowse), opened by the
// chapel desk's "wedding_attend" row. It lists the live weddings and parties the server reports
// (one pooled row each: the couple, the players against 50; the chosen one's couple pictured at
// its side), joins the selected one, and lets a married couple open its own wedding room for a
// wedding-room ticket (its count shown) from its create panel.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "world/match/match_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "social/marriage/wedding_match.hpp"
#include "ui/panels/external_panel.hpp"

namespace lv::engine {
class CancellationTokenSource;
class GameObject;
class RenderTexture;
class Transform;
namespace ui {
class Button;
class RawImage;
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
  // The list's rows are taken from the pool of `rowTemplate` under `roomContent`.
  lv::engine::Ref<lv::engine::Transform> roomContent;
  lv::engine::Ref<WeddingMatch> rowTemplate;
  // The chosen wedding's side: the couple's pictures, shown once they are asked for; the mask over
  // them while their records load.
  lv::engine::Ref<lv::engine::GameObject> roomElement;
  lv::engine::Ref<lv::engine::ui::RawImage> avatarImage01;
  lv::engine::Ref<lv::engine::ui::RawImage> avatarImage02;
  lv::engine::Ref<lv::engine::GameObject> loadingAvatar;
  lv::engine::Ref<lv::engine::ui::Button> createButton;
  lv::engine::Ref<lv::engine::ui::Button> joinButton;
  lv::engine::Ref<lv::engine::ui::Button> refreshButton;
  lv::engine::Ref<WeddingCreateLobbyPanel> createLobbyPanel;

  void WhenOpen() override;
  void WhenClose() override;
  // The records shown: those of the last query whose match has not ended, in its order.
  const std::vector<WeddingMatchInfo>& Rows() const { return rows_; }
  // The rows on the screen, in the records' order.
  std::vector<WeddingMatch*> ShownRows() const;
  const std::optional<WeddingMatchInfo>& SelectedMatch() const { return selectedMatch_; }
  bool IsPending() const { return isPending_; }
  // The record chosen (or none): every row is unselected, the chosen one selected and its couple
  // shown at the side.
  void OnSelectMatch(std::optional<WeddingMatchInfo> record);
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
  void ClearOnlineRoom();
  void SetDisplay();
  void ClearTokenSource();
  static lv::engine::Task<void> ShowRoomDetail(lv::engine::Ref<WeddingLobbyBrowsePanel> panel, WeddingMatchInfo record);
  static lv::engine::Task<void> SetAvatarImage(lv::engine::Ref<WeddingLobbyBrowsePanel> panel,
                                               lv::engine::Ref<lv::engine::ui::RawImage> image, std::string userId);

  std::vector<WeddingMatchInfo> rows_;
  // The shown rows by match id, in the records' order.
  std::vector<std::pair<std::string, lv::engine::Ref<WeddingMatch>>> onlineRoom_;
  std::optional<WeddingMatchInfo> selectedMatch_;
  bool isPending_ = false;
  // The sources of the couple's pictures that have loaded, cancelled when the lobby closes, and
  // the pictures they gave, handed back then.
  std::vector<std::shared_ptr<lv::engine::CancellationTokenSource>> listOfTokenSource_;
  std::vector<std::shared_ptr<lv::engine::RenderTexture>> shownPictures_;
};

}  // namespace Lumaville

/*
 * Runs the wedding lobby screen and the smaller create panel shown over it. Opening the lobby
 * wires its buttons and starts a query; the records that come back are filtered, kept, and turned
 * into pooled rows, and a click on a row comes back through OnSelectMatch, which marks the row and
 * loads the couple at the side. Joining reads that same selection, while creating goes through the
 * create panel; both leave the server work to WeddingLobby. The network calls are coroutines that
 * can outlast the panel, so each one holds a Ref and asks it again after a wait before touching
 * any field. Closing hands the loaded pictures back.
 */
#include "social/marriage/wedding_lobby_browse_panel.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/ui_figure.hpp"
#include "content/item_icon_name.hpp"
#include "core/pooling.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_records.hpp"
#include "player/player_data.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/wedding_lobby.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using ::Orvenic::Hollowmere::Avatar::AvatarPoseType;
using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;

namespace {

// An owner's frame on the chosen wedding's side.
constexpr lv::engine::Vector2 kOwnerFrameSize{290, 520};

// The owner's figure in the frame of the picture, in the look's worn parts and as large as the
// frame holds; without a look it is hidden.
void ShowOwnerFigure(lv::engine::ui::RawImage* picture, const AvatarData* look) {
  if (picture == nullptr) return;
  namespace ui_figure = ::Orvenic::Hollowmere::Avatar::ui_figure;
  // The search includes inactive children, because the figure is switched off whenever no look is
  // shown and would not be found again otherwise.
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> known =
      picture->gameObject()->GetComponentInChildren<::Orvenic::Hollowmere::Avatar::AvatarUiManager>(true);
  if (!known) return;
  // The object is switched on before the figure is fitted and dressed, and a null look ends here
  // with the figure hidden.
  known->gameObject()->SetActive(look != nullptr);
  if (look == nullptr) return;
  if (auto* figure = ui_figure::Fit(picture->gameObject(), known, ui_figure::SizeToFit(kOwnerFrameSize), {0.5f, 0.5f},
                                    "WeddingLobby")) {
    figure->ReplaceAvatarDataAsync(AvatarDataV2::From(*look), false).Forget();
  }
}

}  // namespace

// Can run many times on one panel, so the wiring starts from empty listener lists; otherwise one
// click would run its action once per opening. Each listener holds a Ref rather than the bare
// pointer and does nothing once the panel is gone.
void WeddingLobbyBrowsePanel::WhenOpen() {
  lv::engine::Ref<WeddingLobbyBrowsePanel> self(this);
  const auto wire = [&](lv::engine::Ref<lv::engine::ui::Button>& button, auto action) {
    if (lv::engine::ui::Button* shown = button.Get()) {
      shown->onClick.RemoveAllListeners();
      shown->onClick.AddListener([self, action] {
        if (WeddingLobbyBrowsePanel* panel = self.Get()) action(*panel);
      });
    }
  };
  wire(refreshButton, [](WeddingLobbyBrowsePanel& panel) { panel.QueryWeddingMatch().Forget(); });
  wire(joinButton, [](WeddingLobbyBrowsePanel& panel) { panel.OnTriggerJoin().Forget(); });
  wire(createButton, [](WeddingLobbyBrowsePanel& panel) { panel.OnTriggerCreate(); });
  // Not awaited: the panel opens at once and the rows appear when the server has answered.
  QueryWeddingMatch().Forget();
  SetDisplay();
  NavigationNode::WhenOpen();
}

// The count is read from the inventory at this moment only; nothing here follows later changes, so
// it is brought up to date by the next opening.
void WeddingLobbyBrowsePanel::SetDisplay() {
  if (lv::engine::ui::Text* tickets = ticketText.Get()) {
    tickets->SetText(std::to_string(PlayerData::Inventory.GetItemAmount(MarriageManager::WeddingCreateRoomTicketId())));
  }
}

// Rebuilds the list from a fresh server answer. The old rows and the selection stay usable during
// the wait and are replaced together afterwards, with no suspension in between, so a click cannot
// meet a half-built list.
lv::engine::Task<void> WeddingLobbyBrowsePanel::QueryWeddingMatch() {
  // One query at a time: a second call, such as reopening the lobby while an answer is still due,
  // returns at once and leaves the running query to fill the list. The flag has to be set before
  // the first wait for this to hold.
  if (isPending_) co_return;
  isPending_ = true;
  if (lv::engine::ui::Button* refresh = refreshButton.Get()) refresh->SetInteractable(false);
  lv::engine::Ref<WeddingLobbyBrowsePanel> self(this);
  std::vector<WeddingMatchInfo> infos = co_await WeddingLobby::QueryWeddingMatch();
  // From here on the code goes through the fetched pointer instead of `this`, which may have been
  // destroyed during the wait.
  WeddingLobbyBrowsePanel* panel = self.Get();
  if (panel == nullptr) co_return;
  panel->rows_.clear();
  for (WeddingMatchInfo& info : infos) {
    // Ended matches are dropped before anything is shown; the rest are moved in the server's
    // order, so `infos` must not be read after this loop.
    if (!info.isTerminated) panel->rows_.push_back(std::move(info));
  }
  // The selection is a copy of an old record, whose match may be missing from the new list, so it
  // does not survive a refresh.
  panel->selectedMatch_.reset();
  panel->ShowOnlineMatch();
  panel->isPending_ = false;
  if (lv::engine::ui::Button* refresh = panel->refreshButton.Get()) refresh->SetInteractable(true);
}

std::string WeddingLobbyBrowsePanel::RowText(const WeddingMatchInfo& info) {
  return info.id + " " + info.matchName + " " + std::to_string(info.population) + "/" +
         std::to_string(WeddingLobby::MaxPlayer);
}

void WeddingLobbyBrowsePanel::WhenClose() {
  ClearTokenSource();
  NavigationNode::WhenClose();
}

// Unhooks the shown rows and empties the list; rows_ is left alone, so ShowOnlineMatch can call
// this first and then build from the new records.
void WeddingLobbyBrowsePanel::ClearOnlineRoom() {
  // The rows go back to the pool (none made for them at the exit).
  Pooling* pooling = Pooling::GetExitInstance();
  for (auto& [id, row] : onlineRoom_) {
    WeddingMatch* shown = row.Get();
    if (shown == nullptr) continue;
    // The mark is taken off before the row goes back, since filling a reused row with a new record
    // does not reset it and the next match would appear already chosen.
    shown->SetSelect(false);
    if (pooling != nullptr && rowTemplate) {
      // The pool is keyed by the template object's name, so that name has to stay the same between
      // taking rows and returning them.
      pooling->ReturnObject(rowTemplate->gameObject()->name(), shown->gameObject());
    } else {
      shown->gameObject()->SetActive(false);
    }
  }
  onlineRoom_.clear();
}

// Makes the screen match rows_. A match id gets one row even if the server lists it twice: ids A,
// B, A give rows A and B, the first record of A being the one shown.
void WeddingLobbyBrowsePanel::ShowOnlineMatch() {
  ClearOnlineRoom();
  lv::engine::Transform* content = roomContent.Get();
  for (const WeddingMatchInfo& info : rows_) {
    const bool listed =
        std::any_of(onlineRoom_.begin(), onlineRoom_.end(), [&](const auto& entry) { return entry.first == info.id; });
    if (listed || content == nullptr || !rowTemplate) continue;
    WeddingMatch* row = PoolHelper::GetPoolUI(rowTemplate.Get(), content);
    if (row == nullptr) continue;
    row->gameObject()->SetActive(true);
    // A pooled row may still sit at an earlier place among its siblings; moving each one to the
    // end in turn makes the column follow the records' order.
    row->transform()->SetAsLastSibling();
    // Set anew for each use, because the row reports its clicks through this field and without it
    // a click would only change the row's own light.
    row->Lobby = this;
    row->InitializeWeddingMatch(info);
    onlineRoom_.emplace_back(info.id, lv::engine::Ref<WeddingMatch>(row));
  }
  // Judged by the rows actually made, not by rows_, so the empty line also appears when no row
  // could be built.
  if (lv::engine::ui::Text* empty = emptyLabel.Get()) empty->gameObject()->SetActive(onlineRoom_.empty());
}

// Rows whose object has been destroyed are skipped, so the result can be shorter than onlineRoom_
// and holds no null.
std::vector<WeddingMatch*> WeddingLobbyBrowsePanel::ShownRows() const {
  std::vector<WeddingMatch*> shown;
  for (const auto& [id, row] : onlineRoom_) {
    if (WeddingMatch* each = row.Get()) shown.push_back(each);
  }
  return shown;
}

// Takes the record by value, so the selection does not depend on the row that sent it or on rows_,
// both of which a refresh replaces. Passing nothing clears the marks and starts no loading.
void WeddingLobbyBrowsePanel::OnSelectMatch(std::optional<WeddingMatchInfo> record) {
  selectedMatch_ = std::move(record);
  for (WeddingMatch* row : ShownRows()) row->SetSelect(false);
  if (!selectedMatch_) return;
  ShowRoomDetail(lv::engine::Ref<WeddingLobbyBrowsePanel>(this), *selectedMatch_).Forget();
  for (auto& [id, row] : onlineRoom_) {
    // Matched by id rather than by the calling row, so a selection made from code lights the right
    // row too.
    if (id == selectedMatch_->id && row) row->SetSelect(true);
  }
}

// Static and given a Ref and its own copy of the record, so neither the panel's life nor a later
// selection can pull the data away. The two loads are started, not awaited, and either may finish
// first.
lv::engine::Task<void> WeddingLobbyBrowsePanel::ShowRoomDetail(lv::engine::Ref<WeddingLobbyBrowsePanel> panel,
                                                               WeddingMatchInfo record) {
  if (WeddingLobbyBrowsePanel* shown = panel.Get()) {
    if (lv::engine::GameObject* mask = shown->loadingAvatar.Get()) mask->SetActive(true);
    // The side is shown under the mask, so that the owners' figures are made before they dress.
    if (lv::engine::GameObject* side = shown->roomElement.Get()) side->SetActive(true);
  }
  // Each owner's picture loads on its own once its record is asked for; a missing owner leaves
  // its picture empty.
  for (std::size_t index = 0; index < 2; ++index) {
    WeddingLobbyBrowsePanel* shown = panel.Get();
    if (shown == nullptr) co_return;
    lv::engine::Ref<lv::engine::ui::RawImage> image = index == 0 ? shown->avatarImage01 : shown->avatarImage02;
    if (lv::engine::ui::RawImage* picture = image.Get()) {
      picture->SetTextureObject(nullptr);
      // Alpha 0 hides the image until a loaded picture sets the colour back to white, so the
      // previous couple is not seen in the meantime.
      picture->SetColor(lv::engine::Color(0, 0, 0, 0));
      ShowOwnerFigure(picture, nullptr);
    }
    // The clearing above runs for both places, but a load only for owners that exist: with one
    // owner, the second place is emptied and stays so. Owners past the second are ignored.
    if (index >= record.owners.size()) continue;
    std::string userId = record.owners[index];
    SetAvatarImage(panel, image, std::move(userId)).Forget();
  }
  WeddingLobbyBrowsePanel* shown = panel.Get();
  if (shown == nullptr) co_return;
  if (lv::engine::GameObject* mask = shown->loadingAvatar.Get()) mask->SetActive(false);
}

// Shows one owner in two steps: the figure as soon as the player's record arrives, then the
// rendered pose picture when the loader delivers it. A player without avatar data gets neither,
// and the figure is hidden.
lv::engine::Task<void> WeddingLobbyBrowsePanel::SetAvatarImage(lv::engine::Ref<WeddingLobbyBrowsePanel> panel,
                                                               lv::engine::Ref<lv::engine::ui::RawImage> image,
                                                               std::string userId) {
  const Metadata metadata = co_await NetworkService::GetPlayerInfoAsyncByUserId(std::move(userId));
  if (panel.Get() != nullptr) ShowOwnerFigure(image.Get(), metadata.AvatarData.get());
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (!metadata.AvatarData || loader == nullptr || panel.Get() == nullptr) co_return;
  auto source = std::make_shared<lv::engine::CancellationTokenSource>();
  const AvatarDataV2 record = AvatarDataV2::From(*metadata.AvatarData);
  std::shared_ptr<lv::engine::RenderTexture> picture =
      co_await loader->EnqueueLoadPoseIconAsync(record, AvatarPoseType::usernode, source->Token());
  if (!picture) co_return;
  WeddingLobbyBrowsePanel* shown = panel.Get();
  if (shown == nullptr || source->IsCancellationRequested()) {
    // The picture came after the panel had gone, so it will never reach shownPictures_; it has to
    // be handed back here, as ClearTokenSource cannot do it.
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnPoseIcon(picture);
    co_return;
  }
  if (lv::engine::ui::RawImage* target = image.Get()) {
    target->SetTextureObject(picture);
    // White leaves the texture untinted and undoes the transparent colour set while the place was
    // empty.
    target->SetColor(lv::engine::Color(1, 1, 1, 1));
  }
  // Kept so that closing can return it. Pictures from successive selections gather in this list;
  // choosing another wedding does not hand the earlier ones back.
  shown->shownPictures_.push_back(std::move(picture));
  shown->listOfTokenSource_.push_back(std::move(source));
}

// Both lists are emptied even if no loader is live, so a second call finds nothing to cancel and
// returns no picture twice.
void WeddingLobbyBrowsePanel::ClearTokenSource() {
  for (const auto& source : listOfTokenSource_) source->Cancel();
  listOfTokenSource_.clear();
  if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) {
    for (const auto& picture : shownPictures_) live->ReturnPoseIcon(picture);
  }
  shownPictures_.clear();
}

// Works on the selection as it is at the click. The id is copied out before the wait, since a
// refresh finishing meanwhile resets selectedMatch_.
lv::engine::Task<void> WeddingLobbyBrowsePanel::OnTriggerJoin() {
  if (!selectedMatch_) {
    UIAlertPopupData data;
    data.message = LocalizationSystem::GetPartyGameLocalized("Please_Select_Match");
    data.confirm = LocalizationSystem::GetPartyGameLocalized("OK");
    NavigatorState::ShowAlertPopup(std::move(data));
    co_return;
  }
  std::string matchId = selectedMatch_->id;
  lv::engine::Ref<WeddingLobbyBrowsePanel> self(this);
  const WeddingLobby::JoinResult result = co_await WeddingLobby::JoinWedding(std::move(matchId));
  // Expired and full are treated alike: the choice is dropped so the player picks again. The list
  // itself is not queried anew, and the refusal's alert comes from JoinWedding.
  if (result != WeddingLobby::JoinResult::Joined) {
    if (WeddingLobbyBrowsePanel* panel = self.Get()) panel->OnSelectMatch(std::nullopt);
  }
}

// Checks only that the player is married; the partner's record and the ticket are checked later,
// when the room is requested from the create panel.
void WeddingLobbyBrowsePanel::OnTriggerCreate() {
  if (MarriageManager::playerMarry().MarryState() != MarryState::Married) {
    UIAlertPopupData data;
    data.message = LocalizationSystem::GetText("marriage_registration_no_spouse_2");
    data.confirm = LocalizationSystem::GetText("ok");
    NavigatorState::ShowAlertPopup(std::move(data));
    return;
  }
  if (WeddingCreateLobbyPanel* create = createLobbyPanel.Get()) create->Open();
}

// ---- WeddingCreateLobbyPanel

void WeddingCreateLobbyPanel::Open() {
  lv::engine::Ref<WeddingCreateLobbyPanel> self(this);
  if (lv::engine::ui::Button* create = createButton.Get()) {
    create->onClick.RemoveAllListeners();
    create->onClick.AddListener([self] {
      if (WeddingCreateLobbyPanel* panel = self.Get()) panel->RequestRoom().Forget();
    });
  }
  if (lv::engine::ui::Button* close = closeButton.Get()) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([self] {
      if (WeddingCreateLobbyPanel* panel = self.Get()) panel->Close();
    });
  }
  SetDisplay().Forget();
  ExternalPanel::Open();
}

// All three texts wait for the partner's name, and the ticket count is read after that wait, so it
// reflects the inventory at the time it is shown.
lv::engine::Task<void> WeddingCreateLobbyPanel::SetDisplay() {
  lv::engine::Ref<WeddingCreateLobbyPanel> self(this);
  const std::string partner = co_await NetworkService::GetUserDisplayNameFromUserId(MarriageManager::playerMarry().PartnerUid);
  WeddingCreateLobbyPanel* panel = self.Get();
  if (panel == nullptr) co_return;
  if (lv::engine::ui::Text* name = panel->roomNameText.Get()) {
    name->SetText(LocalizationSystem::GetTextFormat("marriage_wedding_create_lobby_default_name", PlayerData::Name, partner));
  }
  if (lv::engine::ui::Text* tickets = panel->ticketText.Get()) {
    tickets->SetText(std::to_string(PlayerData::Inventory.GetItemAmount(MarriageManager::WeddingCreateRoomTicketId())));
  }
  if (lv::engine::ui::Text* size = panel->sizeText.Get()) size->SetText(std::to_string(MaxPlayerInCeremony));
}

// Runs in two stages, check then request. A failed check leaves this panel open for another try;
// IsAvailable has already told the player why.
lv::engine::Task<void> WeddingCreateLobbyPanel::RequestRoom() {
  lv::engine::Ref<WeddingCreateLobbyPanel> self(this);
  const bool available = co_await WeddingLobby::IsAvailable();
  if (!available) co_return;
  // The lobby's request closes the lobby under this panel once the room is granted.
  if (WeddingCreateLobbyPanel* panel = self.Get()) panel->Close();
  // Uses no member of this panel, so it goes on even if the panel was destroyed during the check.
  // The result is dropped: after a refusal this panel stays closed.
  co_await WeddingLobby::RequestRoom();
}

// Builds the whole screen in code and fills the Refs the methods above rely on. `popup` and
// `closeButton` are not declared by this class but come from NavigationNode. Later siblings lie
// over earlier ones, so the order of creation matters for the mask and the create panel.
lv::engine::GameObject* WeddingLobbyBrowsePanel::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::WeddingLobbyBrowse)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<WeddingLobbyBrowsePanel>();
  lv::engine::Transform* at = root->transform();
  panel->popup = root->GetComponent<lv::engine::RectTransform>();
  // The lobby on the 1920 x 1080 canvas: the title at the top left, the close cross at the top
  // right with the wedding-room tickets held under it; the weddings' list over the middle (its
  // empty line in the middle); the actions in a row at the bottom.
  namespace ui = lv::engine::ui;
  const auto rectOf = [](lv::engine::Component* widget) {
    return widget->gameObject()->GetComponent<lv::engine::RectTransform>();
  };
  ui::Text* title = setting_page::MakeKeyText("Title", "wedding_lobby_title", at, 44);
  title->SetAlignment(ui::TextAnchor::MiddleLeft);
  setting_page::Place(rectOf(title), {0, 1}, {40, -24}, {900, 70});
  panel->closeButton = setting_page::MakeButton("Close", at);
  setting_page::Place(rectOf(panel->closeButton), {1, 1}, {-40, -24}, {90, 90});
  lv::engine::GameObject* ticket = lv::engine::GameObject::Create("TicketIcon", at);
  setting_page::Place(ticket->AddComponent<lv::engine::RectTransform>(), {1, 1}, {-200, -130}, {70, 70});
  auto* ticketIcon = ticket->AddComponent<ui::Image>();
  ticketIcon->SetSprite(ItemIconName(MarriageManager::WeddingCreateRoomTicketId()));
  ticketIcon->SetRaycastTarget(false);
  panel->ticketText = setting_page::MakeText("Tickets", at);
  setting_page::Place(rectOf(panel->ticketText.Get()), {1, 1}, {-40, -140}, {150, 50});
  panel->ticketText->SetFontSize(32);
  panel->ticketText->SetAlignment(ui::TextAnchor::MiddleLeft);
  // The weddings' rows in a scroll view at the left, one under the other.
  constexpr float kListWidth = 1160;
  constexpr float kListHeight = 700;
  lv::engine::GameObject* list = lv::engine::GameObject::Create("Rooms", at);
  auto* listRect = list->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(listRect, {0, 1}, {40, -220}, {kListWidth, kListHeight});
  list->AddComponent<ui::RectMask2D>();
  auto* scroll = list->AddComponent<ui::ScrollRect>();
  scroll->SetHorizontal(false);
  lv::engine::GameObject* content = lv::engine::GameObject::Create("Content", list->transform());
  auto* contentRect = content->AddComponent<lv::engine::RectTransform>();
  // The height starts at 0 and is driven by the size fitter below from the rows' total, which
  // gives the scroll view its range.
  setting_page::Place(contentRect, {0, 1}, {0, 0}, {kListWidth, 0});
  auto* column = content->AddComponent<ui::VerticalLayoutGroup>();
  column->SetSpacing(12);
  // The column sets only positions, so rows keep the height given by their own template instead of
  // being stretched to fill the list.
  column->SetChildControlHeight(false);
  column->SetChildForceExpandHeight(false);
  content->AddComponent<ui::ContentSizeFitter>()->SetVerticalFit(ui::ContentSizeFitter::FitMode::PreferredSize);
  // The list's own rectangle is the viewport, and the RectMask2D on it cuts off rows scrolled
  // outside.
  scroll->SetViewport(listRect);
  scroll->SetContent(contentRect);
  panel->roomContent = content->transform();
  // Parented to the lobby and not to the content, so the template takes no place in the column;
  // the rows are pooled copies of it.
  panel->rowTemplate = WeddingMatch::BuildTemplate(at, kListWidth);
  panel->emptyLabel = setting_page::MakeKeyText("Empty", "wedding_lobby_empty", at, 32);
  panel->emptyLabel->SetAlignment(ui::TextAnchor::MiddleCenter);
  setting_page::Place(rectOf(panel->emptyLabel.Get()), {0, 1}, {40, -220 - kListHeight / 2 + 30}, {kListWidth, 60});
  // The chosen wedding's couple at the right, their pictures side by side.
  lv::engine::GameObject* side = setting_page::MakePage("RoomDetail", at);
  setting_page::Place(side->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-40, -220}, {640, kListHeight});
  // The tuples carry pointers to the panel's fields, so the loop fills them directly. Across the
  // 640 wide side, the first frame runs from 20 to 310 and the second from 330 to 620, leaving 20
  // at each edge and between them.
  for (auto [image, name, x] :
       {std::tuple{&panel->avatarImage01, "Avatar1", 20.0f}, std::tuple{&panel->avatarImage02, "Avatar2", 330.0f}}) {
    lv::engine::GameObject* frame = lv::engine::GameObject::Create(name, side->transform());
    setting_page::Place(frame->AddComponent<lv::engine::RectTransform>(), {0, 0.5f}, {x, 0}, kOwnerFrameSize);
    auto* picture = frame->AddComponent<ui::RawImage>();
    picture->SetColor(lv::engine::Color(0, 0, 0, 0));
    picture->SetRaycastTarget(false);
    *image = picture;
    ::Orvenic::Hollowmere::Avatar::ui_figure::Make(frame->transform());
  }
  side->SetActive(false);
  panel->roomElement = side;
  lv::engine::GameObject* mask = setting_page::MakePage("LoadingAvatar", at);
  // Has the same rectangle as the side and is created after it, so it covers the pictures exactly;
  // a change to one placement must be made to the other.
  setting_page::Place(mask->GetComponent<lv::engine::RectTransform>(), {1, 1}, {-40, -220}, {640, kListHeight});
  mask->AddComponent<ui::Image>()->SetColor({0, 0, 0, 0.4f});
  mask->SetActive(false);
  panel->loadingAvatar = mask;
  float x = 40;
  for (auto [button, name, key] : {std::tuple{&panel->createButton, "Create", "wedding_lobby_create"},
                                   std::tuple{&panel->joinButton, "Join", "wedding_lobby_join"},
                                   std::tuple{&panel->refreshButton, "Refresh", "wedding_lobby_refresh"}}) {
    *button = setting_page::MakeLabelledButton(name, key, at, 30);
    setting_page::Place(rectOf(button->Get()), {0, 0}, {x, 40}, {340, 100});
    // Each step is the button's width of 340 plus a gap of 30, which puts the three at x = 40, 410
    // and 780.
    x += 370;
  }
  lv::engine::GameObject* createRoot = lv::engine::GameObject::Create("CreateLobbyPanel", at);
  createRoot->AddComponent<lv::engine::RectTransform>();
  auto* create = createRoot->AddComponent<WeddingCreateLobbyPanel>();
  lv::engine::Transform* createAt = createRoot->transform();
  create->roomNameText = setting_page::MakeText("RoomName", createAt);
  create->ticketText = setting_page::MakeText("Tickets", createAt);
  create->sizeText = setting_page::MakeText("Size", createAt);
  create->createButton = setting_page::MakeLabelledButton("Create", "wedding_lobby_create", createAt, 30);
  create->closeButton = setting_page::MakeButton("Close", createAt);
  // Stays hidden until OnTriggerCreate opens it for a married player.
  createRoot->SetActive(false);
  panel->createLobbyPanel = create;
  return root;
}

// Registers the builder function, not a built panel, under the address derived from the node, so
// nothing is created at this point.
void WeddingLobbyBrowsePanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::WeddingLobbyBrowse), &WeddingLobbyBrowsePanel::BuildTemplate);
}

}  // namespace Lumaville

/*
 * Runs the sticker book, which switches between a browser of album covers, an album's summary and
 * its picture pages with a piece detail. A claim starts at the piece detail or at a completed
 * picture's button and travels through callbacks to StickerBookPageSubPanel, which sends the
 * request, merges the answer into the player data, marks the claim and refreshes the picture. The
 * widgets share the player's sticker-book state and read it afresh at each refresh. Coroutines can
 * outlast the panel, so they test a lifetime token after waiting before they touch members. The
 * scene builder at the end creates the objects and fills the references that everything else uses.
 */
#include "event/stickerbook/sticker_book_panel.hpp"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "base/json/json.hpp"
#include "content/sprite_loader.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/shown.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "event/event_town.hpp"
#include "event/stickerbook/sticker_book_rules.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "store/show_currency.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/detail_boxes.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/lists/scroll_snap_module.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

using lv::engine::SetShown;

StickerBookDataContainer& StickerBooks() { return EventTown::Database().StickerBookDataContainer(); }

// The player's sticker-book state (made when the record has none).
StickerBookActivityInfo& StickerState() {
  // activity is a reference into PlayerInfo, so a record made here is stored with the player and
  // later calls find it. Callers ask for the state again after an answer is merged instead of
  // holding the reference across a wait.
  auto& activity = PlayerData::PlayerInfo.Activity;
  if (!activity) activity = std::make_shared<PlayerActivityInfo>();
  if (!activity->StickerBook) activity->StickerBook = std::make_shared<StickerBookActivityInfo>();
  return *activity->StickerBook;
}

// References may be unset, for instance when a page template leaves a widget out; this helper and
// the ones below then do nothing, so callers need no tests of their own.
void SetStickerLabel(const lv::engine::Ref<lv::engine::ui::Text>& text, const std::string& value) {
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(value);
}

void ShowStickerObject(const lv::engine::Ref<lv::engine::GameObject>& object, bool shown) {
  if (lv::engine::GameObject* target = object.Get()) SetShown(target, shown);
}

// A missing sprite becomes an empty name, which the album cover uses to decide whether to hide its
// image.
std::string StickerSpriteName(const SpriteLoader::Sprite& sprite) { return sprite ? sprite->name() : std::string(); }

void BindStickerButton(const lv::engine::Ref<lv::engine::ui::Button>& button, std::function<void()> action) {
  lv::engine::ui::Button* target = button.Get();
  if (target == nullptr) return;
  // Setup runs repeatedly on the same widgets, so the new action replaces the old one. An empty
  // action leaves the button without a listener.
  target->onClick.RemoveAllListeners();
  if (action) target->onClick.AddListener(std::move(action));
}

// An answer merged into the player: the rewards shown, the record and the wallet updated.
void ApplyStickerAnswer(const CommonResponse& answer) {
  // The order is reward popup, merge into the player, then wallet. An answer without RewardSetData
  // goes through the merge alone.
  if (answer.RewardSetData) RewardSetDisplay::ShowRewardFromData(*answer.RewardSetData);
  PlayerData::UpdatePlayerInfoData(answer.PlayerInfo, answer.RewardSetData);
  if (answer.RewardSetData) RewardSetDisplay::UpdateWallet(*answer.RewardSetData);
}

// The RectTransform is added here for every box because callers fetch it with GetComponent and use
// it without a null test.
lv::engine::GameObject* StickerBox(const std::string& name, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  return object;
}

// The rectangle of a widget the page builds.

// A page's picture card: its title across the top, its pieces in a grid of numbered tiles below it
// (each number in its tile's corner), the claim button along the bottom.
constexpr float kStickerCardWidth = 560;
constexpr float kStickerCardHeight = 600;
// With a gap of 12, a tile takes a step of 128. Three rows need 3 * 128 - 12 = 372 of the grid's
// 400 units; a fourth would end at 500 and run into the claim button.
constexpr float kStickerPieceSize = 116;
constexpr int kStickerPieceColumns = 4;
// The colour of a piece's number on its light tile.
constexpr lv::engine::Color kStickerNumberColor{0.16f, 0.13f, 0.08f, 1};

void LayOutStickerPiece(StickerPieceUiComponent& slot, int index) {
  using setting_page::Place;
  const int column = index % kStickerPieceColumns;
  const int row = index / kStickerPieceColumns;
  const float step = kStickerPieceSize + 12;
  // Centres the columns in the grid, which is 40 narrower than the card: (560 - 40 - 4 * 128 + 12)
  // / 2 = 10. The 12 is added back because the last column has no gap after it. Index 5 is column
  // 1, row 1 and lands at 138, -128.
  const float left = (kStickerCardWidth - 40 - kStickerPieceColumns * step + 12) / 2;
  Place(setting_page::RectOf(slot.gameObject()), {0, 1}, {left + column * step, -row * step},
        {kStickerPieceSize, kStickerPieceSize});
  // The tile covers its slot from the top left corner (a stretched rectangle beside another would
  // count as a stacked copy to the panel's arrangement); the cover holds nothing to show.
  if (auto* button = setting_page::RectOf(slot.finishPieceButton.Get())) {
    Place(button, {0, 1}, {0, 0}, {kStickerPieceSize, kStickerPieceSize});
  }
  if (lv::engine::ui::Text* number = slot.numberLabel.Get()) {
    Place(setting_page::RectOf(number), {0, 1}, {8, -6}, {44, 34});
    number->SetFontSize(26);
    number->SetAlignment(lv::engine::ui::TextAnchor::UpperLeft);
    // The tile is a light sticker: the number in a dark bold stands out on it.
    number->SetColor(kStickerNumberColor);
    number->SetFontStyle(lv::engine::ui::FontStyle::Bold);
  }
  if (auto* noti = setting_page::RectOf(slot.noti.Get())) Place(noti, {1, 1}, {-6, -6}, {24, 24});
}

void LayOutStickerPicture(StickerImageUiComponent& picture, int index) {
  using setting_page::Place;
  auto* card = setting_page::RectOf(picture.gameObject());
  // Index 0 gives -300 and index 1 gives 300, which leaves 40 units between two cards of 560 and
  // fills the content area of 1160. A third card would sit at 900, outside that area.
  const float x = (static_cast<float>(index) - 0.5f) * (kStickerCardWidth + 40);
  Place(card, {0.5f, 0.5f}, {x, 1}, {kStickerCardWidth, kStickerCardHeight});
  // The backdrop is added only when the card has no image yet, so a template's own image is kept
  // and a second layout adds nothing. It takes no raycasts, which leaves taps to the widgets on
  // the card.
  if (picture.gameObject()->GetComponent<lv::engine::ui::Image>() == nullptr) {
    auto* backdrop = picture.gameObject()->AddComponent<lv::engine::ui::Image>();
    backdrop->SetColor({0.22f, 0.26f, 0.36f, 1});
    backdrop->SetRaycastTarget(false);
  }
  if (lv::engine::ui::Text* title = picture.descriptionLabel.Get()) {
    Place(setting_page::RectOf(title), {0.5f, 1}, {0, -16}, {kStickerCardWidth - 40, 56});
    title->SetFontSize(32);
    title->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  }
  const lv::engine::Vector2 grid{kStickerCardWidth - 40, kStickerCardHeight - 200};
  // The grid and the pieces' parent get the same rectangle on purpose: they overlap and are shown
  // and hidden together. The offset of 88 leaves 16 units under the title, which ends at 16 + 56 =
  // 72.
  if (auto* holder = setting_page::RectOf(picture.gridImage.Get())) Place(holder, {0.5f, 1}, {0, -88}, grid);
  if (auto* holder = setting_page::RectOf(picture.piecesParent.Get())) Place(holder, {0.5f, 1}, {0, -88}, grid);
  if (auto* claim = setting_page::RectOf(picture.claimImageButton.Get())) Place(claim, {0.5f, 0}, {0, 24}, {240, 72});
  if (auto* noti = setting_page::RectOf(picture.noti.Get())) Place(noti, {1, 1}, {-10, -10}, {28, 28});
  int slot = 0;
  for (const auto& piece : picture.pieces) {
    if (StickerPieceUiComponent* p = piece.Get()) LayOutStickerPiece(*p, slot);
    // The slot number advances for an unset piece too, so the pieces after it keep their places in
    // the grid.
    ++slot;
  }
}

std::string StickerDurationUntil(const lv::DateTimeOffset& end) {
  lv::TimeSpan left = end - TimeUtils::ClientNowOrOverride();
  // An end that has already passed counts as zero time left, so the text never shows a negative
  // duration.
  if (left < lv::TimeSpan()) left = lv::TimeSpan();
  return TimeUtils::GetDurationText(left, false);
}

}  // namespace

// ---- piece slot

void StickerPieceUiComponent::Setup(StickerImagePieceData pieceData, bool isImageClaimed,
                                    std::function<void(const std::string&)> onDisplayStat) {
  data = std::move(pieceData);
  imageId = data.imageId;
  pieceId = data.pieceId;
  // The tap action carries its own copy of the id, so it reads nothing from this slot when it
  // runs.
  std::string id = pieceId;
  BindStickerButton(finishPieceButton, [onDisplayStat, id] {
    if (onDisplayStat) onDisplayStat(id);
  });
  UpdateState(isImageClaimed);
}

void StickerPieceUiComponent::UpdateState(bool isImageClaimed) {
  // The number is written only while the picture is unclaimed; afterwards the label keeps the text
  // it had.
  if (!isImageClaimed) SetStickerLabel(numberLabel, std::to_string(data.pieceNo));
  const bool finished = StickerBookRules::IsProgressFulfill(data).finished;
  // The cover hides a piece only while its progress is unfulfilled and the picture unclaimed. It
  // follows progress, not claims, so a finished piece is uncovered before its reward is taken.
  ShowStickerObject(cover, !isImageClaimed && !finished);
  ShowStickerObject(noti, StickerBookRules::PieceBadge(data, StickerState(), hasPremium, isImageClaimed));
}

// Replaces each object reference with the one the remap gives for it. A new reference field must
// be added here as well, or it would keep naming the old object.
void StickerPieceUiComponent::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  cover = remap.Map(cover.Get());
  finishPieceButton = remap(finishPieceButton);
  numberLabel = remap(numberLabel);
  noti = remap.Map(noti.Get());
}

// ---- picture

void StickerImageUiComponent::SetupPieces(std::function<void(const std::string&)> onDisplayStat) {
  const StickerBookActivityInfo& state = StickerState();
  const bool normal = state.IsImageClaimed(imageId);
  // A claim on either track is enough to hide the grid and the pieces.
  const bool anyClaimed = normal || state.IsImagePremiumClaimed(imageId);
  ShowStickerObject(piecesParent, !anyClaimed);
  ShowStickerObject(gridImage, !anyClaimed);
  SetStickerLabel(descriptionLabel, LocalizationSystem::GetStickerBookImageAndPieceLocalized(imageId));
  ShowStickerObject(noti, false);
  const std::vector<StickerImagePieceData> data = StickerBooks().GetPiecesDataByImageId(imageId);
  // Slots and master data are matched by position, so the slots must stand in the order of
  // GetPiecesDataByImageId. The shorter list sets the end, and surplus slots are left as they
  // were.
  for (std::size_t i = 0; i < pieces.size() && i < data.size(); ++i) {
    if (StickerPieceUiComponent* slot = pieces[i].Get()) {
      // hasPremium has to be set before Setup, because Setup ends in UpdateState, which passes it
      // to the badge rule.
      slot->hasPremium = hasPremium;
      slot->Setup(data[i], normal, onDisplayStat);
    }
  }
}

// Refreshes only the look of the slots. The piece data and tap actions stay as Setup left them, so
// SetupPieces has to have run for the slots to have data.
void StickerImageUiComponent::UpdateState() {
  const StickerBookActivityInfo& state = StickerState();
  const bool claimed = state.IsImageClaimed(imageId) || state.IsImagePremiumClaimed(imageId);
  for (auto& piece : pieces) {
    if (StickerPieceUiComponent* slot = piece.Get()) {
      slot->hasPremium = hasPremium;
      slot->UpdateState(claimed);
    }
  }
}

// Turns a completed picture into its claim view: grid and pieces go away, and the claim button is
// live only while canClaim is true. With false, the picture is already claimed, no action is bound
// and the badge is hidden too.
void StickerImageUiComponent::SetCanClaimImage(StickerClaimImage onClaimImage, bool canClaim) {
  if (canClaim) {
    // The token is copied into the action, so a tap that arrives after this component is gone ends
    // before this is used.
    const lv::core::LifetimeToken alive = lifetime_.Token();
    BindStickerButton(claimImageButton, [this, alive, onClaimImage] {
      if (alive) ClaimImage(onClaimImage).Forget();
    });
  }
  ShowStickerObject(gridImage, false);
  if (lv::engine::ui::Button* button = claimImageButton.Get()) button->SetInteractable(canClaim);
  ShowStickerObject(piecesParent, false);
  ShowStickerObject(noti, canClaim);
  SetStickerLabel(descriptionLabel, LocalizationSystem::GetStickerBookImageAndPieceLocalized(imageId));
}

lv::engine::Task<void> StickerImageUiComponent::ClaimImage(StickerClaimImage onClaimImage) {
  const lv::core::LifetimeToken alive = lifetime_.Token();
  EventTown::Overlays().ShowAlphaOverlay();
  // An exception is kept until the overlay is hidden and thrown again after that; otherwise a
  // failed request would leave the screen dimmed.
  std::exception_ptr error;
  try {
    // The id is copied before the wait, because the member goes away with the component while the
    // request may still be running.
    const std::string id = imageId;
    const bool ok = co_await onClaimImage(id);
    if (alive) {
      // An answer of true switches the button off; an answer of false leaves it as it is.
      if (lv::engine::ui::Button* button = claimImageButton.Get()) button->SetInteractable(!ok && button->interactable());
    }
  } catch (...) {
    error = std::current_exception();
  }
  EventTown::Overlays().HideAlphaOverlay();
  if (error) std::rethrow_exception(error);
}

void StickerImageUiComponent::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  gridImage = remap.Map(gridImage.Get());
  piecesParent = remap.Map(piecesParent.Get());
  descriptionLabel = remap(descriptionLabel);
  claimImageButton = remap(claimImageButton);
  noti = remap.Map(noti.Get());
  for (auto& piece : pieces) piece = remap(piece);
}

// ---- page

void StickerBookPage::InitializePage(std::string book, std::int32_t pageNumber, StickerClaimPiece claimPiece,
                                     StickerClaimImage claimImage, StickerBookStatDisplay* display, bool premium) {
  // The members are filled before the loop because CheckForImageCompletion hands
  // onRequestClaimImage to the picture.
  bookId = std::move(book);
  page = pageNumber;
  onRequestClaimPiece = std::move(claimPiece);
  onRequestClaimImage = std::move(claimImage);
  statDisplay = display;
  hasPremium = premium;
  for (auto& ref : images) {
    StickerImageUiComponent* picture = ref.Get();
    if (picture == nullptr) continue;
    picture->hasPremium = hasPremium;
    // A completed picture gets its claim view inside the check itself. Only an incomplete one goes
    // on to have its pieces set up.
    if (!CheckForImageCompletion(*picture)) {
      // The action captures copies instead of the page. The display is a plain pointer into the
      // sub-panel that owns it, so that sub-panel has to outlive the page's buttons.
      StickerBookStatDisplay* shown = statDisplay;
      StickerClaimPiece claim = onRequestClaimPiece;
      const bool premiumAlbum = hasPremium;
      picture->SetupPieces([shown, claim, premiumAlbum](const std::string& pieceId) {
        if (shown != nullptr) shown->Display(pieceId, claim, premiumAlbum);
      });
    }
  }
}

// Finds a picture on this page by its id and gives null when it is elsewhere, in which case
// RefreshImage does nothing.
StickerImageUiComponent* StickerBookPage::Image(const std::string& imageId) const {
  for (const auto& ref : images) {
    if (ref && ref->imageId == imageId) return ref.Get();
  }
  return nullptr;
}

void StickerBookPage::RefreshImage(const std::string& imageId) {
  StickerImageUiComponent* picture = Image(imageId);
  if (picture == nullptr) return;
  // The pieces are refreshed first; the check after that may replace them with the claim view if
  // the picture is now complete.
  picture->UpdateState();
  CheckForImageCompletion(*picture);
}

bool StickerBookPage::CheckForImageCompletion(StickerImageUiComponent& picture) {
  const StickerAssembledImageData image = StickerBooks().GetAssembledImageData(picture.imageId);
  const std::vector<StickerImagePieceData> pieces = StickerBooks().GetPiecesDataByImageId(picture.imageId);
  const StickerBookRules::PictureState state = StickerBookRules::ImageState(image, pieces, StickerState());
  // An incomplete picture is left untouched and the caller keeps its pieces. Both other outcomes
  // switch to the claim view, and only Claimable makes the button usable.
  if (state == StickerBookRules::PictureState::Incomplete) return false;
  picture.SetCanClaimImage(onRequestClaimImage, state == StickerBookRules::PictureState::Claimable);
  return true;
}

void StickerBookPage::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  for (auto& image : images) image = remap(image);
}

// ---- piece detail

void StickerBookStatDisplay::Display(const std::string& pieceId, StickerClaimPiece claimPiece, bool premium) {
  id = pieceId;
  // pieceData is a member because the reward boxes below are given pointers to its reward lists. A
  // local copy would leave them dangling as soon as Display returned.
  pieceData = StickerBooks().GetImagePieceData(pieceId);
  onRequestClaimPiece = std::move(claimPiece);
  hasPremium = premium;
  const StickerPieceProgress progress = StickerBookRules::IsProgressFulfill(pieceData);
  SetStickerLabel(titleText, LocalizationSystem::GetStickerBookImageAndPieceLocalized(pieceId));
  SetStickerLabel(progressText, std::to_string(progress.have) + "/" + std::to_string(progress.need));
  if (lv::engine::ui::Image* icon = progressIcon.Get()) {
    // Only item requests have an icon. For other kinds the sprite is emptied and its object
    // hidden, so the icon of the piece shown before does not remain.
    const bool item = pieceData.requestType == progressTypeItem;
    icon->SetSprite(item ? StickerSpriteName(SpriteLoader::LoadItemIcon(pieceData.requestId)) : std::string());
    SetShown(icon->gameObject(), item);
  }
  const lv::core::LifetimeToken alive = lifetime_.Token();
  if (RewardBoxSubModule* normal = normalRewardModule.Get()) {
    normal->Init(&pieceData.normalRewards, NormalState(), [this, alive] {
      if (alive) OnClickClaim(false);
    });
  }
  // The lock depends on the premium right alone. In the built scene it is a child of the premium
  // group, so it disappears with that group when the piece has no premium rewards.
  ShowStickerObject(premiumLockOverlay, !hasPremium);
  if (pieceData.premiumRewards.empty()) {
    ShowStickerObject(premiumRewardParentObject, false);
  } else {
    ShowStickerObject(premiumRewardParentObject, true);
    if (RewardBoxSubModule* premiumBox = premiumRewardModule.Get()) {
      premiumBox->Init(&pieceData.premiumRewards, PremiumState(), [this, alive] {
        if (alive) OnClickClaim(true);
      });
    }
  }
  ShowStickerObject(displayPanel, true);
  // The close action holds the panel's reference instead of this, so it needs no lifetime token.
  lv::engine::Ref<lv::engine::GameObject> shownPanel = displayPanel;
  BindStickerButton(closeButton, [shownPanel] { ShowStickerObject(shownPanel, false); });
}

// Both track states are worked out on request from the shared player state, so a claim marked
// since the last display is included.
eRewardClaimState StickerBookStatDisplay::NormalState() const { return StickerBookRules::NormalTrack(pieceData, StickerState()); }

eRewardClaimState StickerBookStatDisplay::PremiumState() const {
  return StickerBookRules::PremiumTrack(pieceData, StickerState(), hasPremium);
}

// The token is taken here and passed by value into the coroutine, which can then test it after the
// wait without reading a member of an object that may be gone.
void StickerBookStatDisplay::OnClickClaim(bool isPremium) { Claim(isPremium, lifetime_.Token()).Forget(); }

lv::engine::Task<void> StickerBookStatDisplay::Claim(bool isPremium, lv::core::LifetimeToken alive) {
  if (!onRequestClaimPiece) co_return;
  // The values are copied before the wait, because Display may load another piece into the members
  // or the panel may go away while the request runs.
  StickerClaimPiece claim = onRequestClaimPiece;
  const std::string imageId = pieceData.imageId;
  const std::string pieceId = id;
  const bool ok = co_await claim(imageId, pieceId, isPremium);
  if (!alive) co_return;
  RewardBoxSubModule* box = isPremium ? premiumRewardModule.Get() : normalRewardModule.Get();
  if (box == nullptr) co_return;
  // A failed claim puts the box back to claimable, so the player can tap it again.
  box->SetClaimState(ok ? eRewardClaimState::alreadyClaimed : eRewardClaimState::canClaim);
  box->UpdateClaimStateGraphic();
}

// ---- pages

std::string StickerBookPageSubPanel::PageAddress(const std::string& bookId, std::int32_t page) {
  // For a book "abc" and page 2 the file is "abc_p2" and the address ends in
  // "BookContent/abc/abc_p2.prefab". The book id therefore appears both as folder and as file
  // prefix.
  const std::string file = bookId + "_p" + std::to_string(page);
  return "Assets/QvResources/Prefabs/UI/StickerBook/BookContent/" + bookId + "/" + file + ".prefab";
}

lv::engine::Task<void> StickerBookPageSubPanel::Initialize(std::string book, std::function<void()> onClickClose) {
  const lv::core::LifetimeToken alive = lifetime_.Token();
  EventTown::Overlays().ShowAlphaOverlay();
  // Opening the same book again keeps its loaded pages and the page last viewed. The overlay is
  // already up at this point, so this early exit has to take it down.
  if (loaded_ && bookId == book) {
    EventTown::Overlays().HideAlphaOverlay();
    co_return;
  }
  // The pages of the previous book are destroyed and the page counter returns to 1 before the new
  // id is stored, so the load below begins with the new book's first page.
  if (loaded_) Reset(false);
  bookId = book;
  // Set before the load is awaited, so a second call for this book during the wait takes the early
  // exit and does not load the page twice.
  loaded_ = true;
  // Read before LoadPage, which hands the value on to every picture of the page.
  HasPremium = StickerState().IsPremium(bookId);
  std::exception_ptr error;
  try {
    const bool loaded = co_await LoadPage(currentPage, true);
    (void)loaded;
    if (alive) {
      co_await SetPageButtons();
    }
  } catch (...) {
    error = std::current_exception();
  }
  if (alive) {
    // The buttons are bound even when loading threw, so the player can still close the page and go
    // back to the albums.
    BindStickerButton(closeButton, onClickClose);
    BindStickerButton(previousPageButton, [this, alive] {
      if (alive) ToPreviousPage();
    });
    BindStickerButton(nextPageButton, [this, alive] {
      if (alive) ToNextPage();
    });
  }
  EventTown::Overlays().HideAlphaOverlay();
  if (error) std::rethrow_exception(error);
}

StickerBookPage* StickerBookPageSubPanel::MakePage(std::int32_t page) {
  lv::engine::Transform* container = contentContainer.Get();
  const std::string address = PageAddress(bookId, page);
  // A registered prefab takes precedence over the page built from master data. If it lacks a
  // StickerBookPage component the result is null, and LoadPage reports that there is no page.
  if (lv::engine::PrefabRegistry::Contains(address)) {
    lv::engine::GameObject* made = lv::engine::PrefabRegistry::Instantiate(address, container);
    return made != nullptr ? made->GetComponent<StickerBookPage>() : nullptr;
  }
  // No page template: the page's pictures from the master data, PicturesPerPage of them.
  const std::vector<StickerAssembledImageData> all = StickerBooks().GetImageDatasByBookId(bookId);
  // Pages count from 1, so page 3 starts at picture 2 * PicturesPerPage. A page of 0 wraps to a
  // huge index here, and the test below refuses it before the index is used.
  const std::size_t first = static_cast<std::size_t>(page - 1) * PicturesPerPage;
  if (page < 1 || first >= all.size()) return nullptr;
  lv::engine::GameObject* root = lv::engine::GameObject::Create(bookId + "_p" + std::to_string(page), container);
  setting_page::Fill(root->AddComponent<lv::engine::RectTransform>());
  auto* made = root->AddComponent<StickerBookPage>();
  // The loop also stops at the end of the album, so the last page may hold fewer pictures than the
  // others.
  for (std::size_t i = first; i < all.size() && i < first + PicturesPerPage; ++i) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create(all[i].imageId, root->transform());
    object->AddComponent<lv::engine::RectTransform>();
    auto* picture = object->AddComponent<StickerImageUiComponent>();
    // The id must be set before InitializePage runs, because the completion check and the piece
    // lookup both go by it.
    picture->imageId = all[i].imageId;
    lv::engine::Transform* at = object->transform();
    picture->gridImage = StickerBox("Grid", at);
    picture->piecesParent = StickerBox("Pieces", at);
    picture->descriptionLabel = setting_page::MakeText("Description", at);
    picture->claimImageButton = setting_page::MakeButton("Claim", at);
    picture->noti = StickerBox("Noti", at);
    // Slots are created in the order of the master data, which is the order SetupPieces relies on
    // when it pairs them by index.
    for (const StickerImagePieceData& piece : StickerBooks().GetPiecesDataByImageId(all[i].imageId)) {
      lv::engine::GameObject* slotObject = lv::engine::GameObject::Create(piece.pieceId, picture->piecesParent->transform());
      slotObject->AddComponent<lv::engine::RectTransform>();
      auto* slot = slotObject->AddComponent<StickerPieceUiComponent>();
      slot->cover = StickerBox("Cover", slotObject->transform());
      slot->finishPieceButton = setting_page::MakeButton("Piece", slotObject->transform());
      slot->numberLabel = setting_page::MakeText("Number", slotObject->transform());
      slot->noti = StickerBox("Noti", slotObject->transform());
      picture->pieces.emplace_back(slot);
    }
    // Subtracting first turns the album index into the place on this page, so each page starts
    // again with the left card.
    LayOutStickerPicture(*picture, static_cast<int>(i - first));
    made->images.emplace_back(picture);
  }
  return made;
}

lv::engine::Task<bool> StickerBookPageSubPanel::LoadPage(std::int32_t page, bool setActive) {
  co_await lv::engine::NextFrame();  // a page comes in as a loaded asset would
  StickerBookPage* made = MakePage(page);
  if (made == nullptr) co_return false;
  // A page loaded ahead of its turn is created hidden; ToNextPage shows it later.
  SetShown(made->gameObject(), setActive);
  // The page's claim callbacks lead back to the two request methods here, and all pages share this
  // sub-panel's single piece detail.
  made->InitializePage(
      bookId, page,
      [this](std::string imageId, std::string pieceId, bool isPremium) {
        return RequestClaimFinishPiece(std::move(imageId), std::move(pieceId), isPremium);
      },
      [this](std::string imageId) { return RequestClaimFinishPicture(std::move(imageId)); }, &statDisplay, HasPremium);
  // pageObjects[n - 1] stands for page n, which holds only as long as pages are appended in order,
  // without skipping one.
  pageObjects.emplace_back(made);
  co_return true;
}

lv::engine::Task<bool> StickerBookPageSubPanel::HasNextPage() {
  const std::int32_t next = currentPage + 1;
  // The next page may be loaded already, for instance after turning back, and then nothing is
  // loaded again.
  if (static_cast<std::int32_t>(pageObjects.size()) >= next) co_return true;
  // Whether a next page exists is found out by trying to load it. On page 1 with one page loaded,
  // page 2 is created hidden; if that works, maxPage goes from 1 to 2 and the later page turn has
  // nothing to wait for.
  const bool loaded = co_await LoadPage(next, false);
  if (loaded) {
    lv::engine::Debug::Log("discover max page=" + std::to_string(maxPage) + ", at now " + std::to_string(currentPage));
    maxPage += 1;
    co_return true;
  }
  co_return next < maxPage;
}

lv::engine::Task<void> StickerBookPageSubPanel::SetPageButtons() { co_await SetPageButtonsAfter(lifetime_.Token()); }

lv::engine::Task<void> StickerBookPageSubPanel::SetPageButtonsAfter(lv::core::LifetimeToken alive) {
  // The previous button can be decided at once, while the next button waits for HasNextPage, which
  // may have to load a page first.
  if (lv::engine::ui::Button* previous = previousPageButton.Get()) SetShown(previous->gameObject(), HasPreviousPage());
  const bool hasNext = co_await HasNextPage();
  if (!alive) co_return;
  if (lv::engine::ui::Button* next = nextPageButton.Get()) SetShown(next->gameObject(), hasNext);
}

void StickerBookPageSubPanel::ToNextPage() {
  if (currentPage > maxPage) return;
  EventTown::Overlays().ShowAlphaOverlay();
  currentPage += 1;
  if (static_cast<std::int32_t>(pageObjects.size()) >= currentPage) {
    // currentPage has already gone up, so the page being left is at currentPage - 2 and the new
    // one at currentPage - 1. Going from page 1 to 2 hides entry 0 and shows entry 1.
    if (StickerBookPage* before = pageObjects[currentPage - 2].Get()) SetShown(before->gameObject(), false);
    if (StickerBookPage* now = pageObjects[currentPage - 1].Get()) SetShown(now->gameObject(), true);
  }
  // Besides updating the buttons, this loads the page after the new one: arriving at page 2
  // prepares page 3 in the background.
  SetPageButtons().Forget();
  EventTown::Overlays().HideAlphaOverlay();
}

void StickerBookPageSubPanel::ToPreviousPage() {
  if (currentPage < 2 || pageObjects.size() < 2) return;
  currentPage -= 1;
  if (static_cast<std::size_t>(currentPage) < pageObjects.size()) {
    // currentPage has already gone down and now indexes the page being left. Going from page 3 to
    // 2 hides entry 2 and shows entry 1.
    if (StickerBookPage* after = pageObjects[currentPage].Get()) SetShown(after->gameObject(), false);
  }
  if (StickerBookPage* now = pageObjects[currentPage - 1].Get()) SetShown(now->gameObject(), true);
  SetPageButtons().Forget();
}

void StickerBookPageSubPanel::Reset(bool closingPanel) {
  for (auto& page : pageObjects) {
    if (StickerBookPage* object = page.Get()) lv::engine::Object::Destroy(object->gameObject());
  }
  // When the whole panel closes, destroying the page objects is enough. The rest puts the counters
  // back so that Initialize can load another book from its first page.
  if (closingPanel) return;
  pageObjects.clear();
  currentPage = 1;
  maxPage = 1;
  loaded_ = false;
}

void StickerBookPageSubPanel::Show() { ShowStickerObject(panel, true); }
void StickerBookPageSubPanel::Hide() { ShowStickerObject(panel, false); }
bool StickerBookPageSubPanel::IsActive() const { return panel && panel->activeSelf(); }

StickerBookPage* StickerBookPageSubPanel::CurrentPage() const {
  // currentPage counts from 1. A value of 0 would wrap to a huge index and give null, as does a
  // page that is not loaded yet.
  const auto index = static_cast<std::size_t>(currentPage - 1);
  return index < pageObjects.size() ? pageObjects[index].Get() : nullptr;
}

lv::engine::Task<bool> StickerBookPageSubPanel::RequestClaimFinishPiece(std::string imageId, std::string pieceId,
                                                                        bool isPremium) {
  const lv::core::LifetimeToken alive = lifetime_.Token();
  EventTown::Overlays().ShowAlphaOverlay();
  ClaimPieceRequestPayload payload;
  payload.pieceId = pieceId;
  payload.isPremium = isPremium;
  std::exception_ptr error;
  bool ok = false;
  try {
    RpcOutcome<CommonResponse> answer = co_await NetworkService::_SendRpcAsyncCommon<CommonResponse>(
        eNetworkApi::RpcStickerBookFinishPiece, payload, true);
    if (answer.success) {
      // The merge and the claim mark belong to the player, so they happen even if the panel closed
      // during the wait; only the redraw needs the panel alive. The mark comes before the redraw
      // because RefreshImage reads it.
      ApplyStickerAnswer(answer.result);
      StickerState().MarkPieceClaimed(pieceId, isPremium);
      if (alive) {
        if (StickerBookPage* page = CurrentPage()) page->RefreshImage(imageId);
      }
      ok = true;
    }
  } catch (...) {
    error = std::current_exception();
  }
  EventTown::Overlays().HideAlphaOverlay();
  if (error) std::rethrow_exception(error);
  co_return ok;
}

lv::engine::Task<bool> StickerBookPageSubPanel::RequestClaimFinishPicture(std::string imageId) {
  const lv::core::LifetimeToken alive = lifetime_.Token();
  // Copied before the first wait, because the second half needs the value even if this sub-panel
  // has gone away by then.
  const bool hasPremium = HasPremium;
  // The normal and premium tracks are two separate requests, each skipped when its track is
  // already claimed. For a picture with the normal track claimed and the premium one open, only
  // the second request is sent. The second does not depend on the outcome of the first.
  if (!StickerState().IsImageClaimed(imageId)) {
    ClaimImageRequestPayload payload;
    payload.imageId = imageId;
    payload.isPremium = false;
    RpcOutcome<CommonResponse> answer = co_await NetworkService::_SendRpcAsyncCommon<CommonResponse>(
        eNetworkApi::RpcStickerBookFinishPicture, payload, true);
    if (answer.success && answer.error == ResponseErrorType::None) {
      ApplyStickerAnswer(answer.result);
      StickerState().MarkImageClaimed(imageId, false);
    }
  }
  if (hasPremium && !StickerState().IsImagePremiumClaimed(imageId)) {
    ClaimImageRequestPayload payload;
    payload.imageId = imageId;
    payload.isPremium = true;
    RpcOutcome<CommonResponse> answer = co_await NetworkService::_SendRpcAsyncCommon<CommonResponse>(
        eNetworkApi::RpcStickerBookFinishPicture, payload, true);
    if (answer.success && answer.error == ResponseErrorType::None) {
      ApplyStickerAnswer(answer.result);
      StickerState().MarkImageClaimed(imageId, true);
    }
  }
  if (alive) {
    // One redraw after both requests covers both tracks. If the current page does not hold the
    // picture, RefreshImage does nothing.
    if (StickerBookPage* page = CurrentPage()) page->RefreshImage(imageId);
  }
  co_return true;
}

// ---- covers and browser

void StickerAlbumCover::Initialize(const StickerBookData& album, std::function<void(const std::string&)> onClick) {
  BookId = album.bookId;
  SetStickerLabel(coverTitle, LocalizationSystem::GetStickerBookNameLocalized(BookId));
  if (lv::engine::ui::Image* image = coverImage.Get()) {
    // A cover whose picture does not load still shows its album, its title alone, never a blank tile.
    try {
      image->SetSprite(StickerSpriteName(
          SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::StickerBook, album.coverImageId)));
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning("The cover of " + BookId + " did not load: " + error.what());
    }
    // On a new cover a failed load leaves the sprite name empty, so the image object is hidden and
    // the title stands alone.
    SetShown(image->gameObject(), !image->sprite().empty());
  }
  if (lv::engine::ui::Text* text = progressText.Get()) {
    text->SetText(LocalizationSystem::GetTextFormat("stickerbook_progress", GetClaimProgression()));
    SetShown(text->gameObject(), true);
  }
  std::string id = BookId;
  BindStickerButton(selectButton, [onClick, id] {
    if (onClick) onClick(id);
  });
}

std::int32_t StickerAlbumCover::GetClaimProgression() const {
  return StickerBookRules::GetClaimProgression(BookId, StickerBooks(), StickerState());
}

void StickerAlbumCover::SetSizeFocus() {
  // The scale is applied to an inner object and not to the cover itself, so the carousel's grid
  // cell keeps its size while the cover grows or shrinks.
  if (lv::engine::Transform* target = resizeObject.Get()) target->SetLocalScale({SizeFocus, SizeFocus, SizeFocus});
}

void StickerAlbumCover::SetSizeNormal() {
  if (lv::engine::Transform* target = resizeObject.Get()) target->SetLocalScale({SizeNormal, SizeNormal, SizeNormal});
}

void StickerAlbumCover::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  coverImage = remap(coverImage);
  coverTitle = remap(coverTitle);
  progressText = remap(progressText);
  resizeObject = remap(resizeObject);
  selectButton = remap(selectButton);
  noti = remap.Map(noti.Get());
}

void StickerBookBrowseSubPanel::Initialize(std::vector<StickerBookData> albums,
                                           std::function<void(const std::string&)> onClickViewSummary,
                                           std::function<void(const std::string&)> onClickContent) {
  // An empty list changes nothing, so whatever the browser showed before stays.
  if (albums.empty()) return;
  albumDatas = std::move(albums);
  onClickBookContent = std::move(onClickContent);
  ScrollSnapModule* carousel = scrollModule.Get();
  if (carousel == nullptr) {
    lv::engine::Debug::LogError("The sticker book's browser has no carousel");
    return;
  }
  // The carousel and the cover list are emptied together, because a carousel page number is later
  // used as an index into albumCovers.
  carousel->ClearAll();
  albumCovers.clear();
  // One cover page per album; tapping a cover opens its summary.
  for (const StickerBookData& album : albumDatas) {
    StickerAlbumCover* cover = carousel->AddItem(albumCoverPrefab.Get());
    if (cover == nullptr) continue;
    // The cover template is kept inactive in the scene, so each copy has to be switched on.
    SetShown(cover->gameObject(), true);
    cover->Initialize(album, onClickViewSummary);
    albumCovers.emplace_back(cover);
  }
  if (Store::ShowCurrency* bar = currency.Get()) bar->Init(Store::TopupMode::Replace, nullptr);
  carousel->InitializeModule(false);
  carousel->RefreshPanelSize();
  carousel->SetOnPageChange([this](int page) { UpdateCurrentSelectedBook(page); });
  BindStickerButton(selectButton, [this] {
    // The index is read at the time of the tap, so the button opens the album in focus at that
    // moment. A value of -1 becomes a huge number and fails the bounds test.
    const auto index = static_cast<std::size_t>(currentIndex);
    if (onClickBookContent && index < albumCovers.size() && albumCovers[index]) onClickBookContent(albumCovers[index]->BookId);
  });
  carousel->Refresh();
  carousel->SetCurrentPage(0);
  // An index left from an earlier, longer list falls back to the first album.
  if (currentIndex < 0 || currentIndex >= static_cast<std::int32_t>(albumCovers.size())) currentIndex = 0;
  for (std::size_t i = 0; i < albumCovers.size(); ++i) {
    if (StickerAlbumCover* cover = albumCovers[i].Get()) {
      if (static_cast<std::int32_t>(i) == currentIndex) {
        cover->SetSizeFocus();
      } else {
        cover->SetSizeNormal();
      }
    }
  }
  const std::int32_t focus = currentIndex;
  // With -1 the focus counts as a change, so UpdateCurrentSelectedBook applies the sizes and
  // stores the index instead of skipping that part.
  currentIndex = -1;
  UpdateCurrentSelectedBook(focus);
}

// This also runs on the way back from the pages, because claims made there can change whether the
// album still has something to collect.
void StickerBookBrowseSubPanel::UpdateSelectionButtonAndCurrency() {
  const auto index = static_cast<std::size_t>(currentIndex);
  const bool claimable = index < albumDatas.size() &&
                         StickerBookRules::AlbumHasClaimableReward(albumDatas[index].bookId, StickerBooks(), StickerState());
  ShowStickerObject(rewardNoti, claimable);
  if (Store::ShowCurrency* bar = currency.Get()) bar->ShowLastestPlayerCurrency(true);
}

void StickerBookBrowseSubPanel::UpdateCurrentSelectedBook(std::int32_t focusIndex) {
  if (focusIndex < 0 || focusIndex >= static_cast<std::int32_t>(albumCovers.size())) return;
  // For the album already in focus the resizing is skipped, but the time left, the badge and the
  // currency bar below are still refreshed.
  if (focusIndex != currentIndex) {
    for (std::size_t i = 0; i < albumCovers.size(); ++i) {
      if (StickerAlbumCover* cover = albumCovers[i].Get()) {
        if (static_cast<std::int32_t>(i) == focusIndex) {
          cover->SetSizeFocus();
        } else {
          cover->SetSizeNormal();
        }
      }
    }
    currentIndex = focusIndex;
  }
  const StickerBookData& album = albumDatas[static_cast<std::size_t>(focusIndex)];
  SetStickerLabel(timeLeftLabel, album.IsTimeLimited() ? StickerDurationUntil(album.endAt) : LocalizationSystem::GetText("no_limit"));
  UpdateSelectionButtonAndCurrency();
}

void StickerBookBrowseSubPanel::Show() { ShowStickerObject(panel, true); }
void StickerBookBrowseSubPanel::Hide() { ShowStickerObject(panel, false); }
bool StickerBookBrowseSubPanel::IsActive() const { return panel && panel->activeSelf(); }

// ---- summary

void StickerRewardCell::InitInfiniteScrollView(const BaseReward& reward) {
  // A reward without an icon sets an empty sprite name, so the cell does not keep an earlier
  // reward's picture.
  if (lv::engine::ui::Image* image = icon.Get()) image->SetSprite(StickerSpriteName(SpriteLoader::LoadItemIcon(reward.GetItemIdByType())));
  SetStickerLabel(label, reward.GetItemName());
}

void StickerRewardCell::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  icon = remap(icon);
  label = remap(label);
}

std::vector<BaseReward> StickerBookSummarySubPanel::RewardPreview(const std::string& bookId) {
  std::vector<BaseReward> kept;
  std::set<std::string> seen;
  auto keep = [&kept, &seen](const std::vector<BaseReward>& rewards) {
    for (const BaseReward& reward : rewards) {
      // Rewards are told apart by itemId alone, and the first one met is kept. An item given 10
      // times by one piece and 50 times by a later one appears once, with the first entry's
      // amount.
      if (seen.insert(reward.itemId).second) kept.push_back(reward);
    }
  };
  // Each picture's own rewards come before those of its pieces, and normal rewards before premium
  // ones. This order decides which duplicate is kept and how equal tiers are arranged.
  for (const StickerAssembledImageData& image : StickerBooks().GetImageDatasByBookId(bookId)) {
    keep(image.normalRewards);
    keep(image.premiumRewards);
    for (const StickerImagePieceData& piece : StickerBooks().GetPiecesDataByImageId(image.imageId)) {
      keep(piece.normalRewards);
      keep(piece.premiumRewards);
    }
  }
  auto tierOf = [](const BaseReward& reward) {
    // Anything that is not an item, and an item missing from the database, counts as tier 1.
    if (reward.rewardClass != "item") return 1;
    const auto item = EventTown::Database().ItemDataContainer().GetItemDataByItemId(reward.itemId);
    return item ? item->masterItem.tier : 1;
  };
  // Highest tier first, with equal tiers left in the order they were collected: tiers 1, 3, 1, 3
  // become 3, 3, 1, 1.
  std::stable_sort(kept.begin(), kept.end(),
                   [&tierOf](const BaseReward& a, const BaseReward& b) { return tierOf(a) > tierOf(b); });
  return kept;
}

void StickerBookSummarySubPanel::ShowSummary(const StickerBookData& album, std::function<void()> onClickClose) {
  BindStickerButton(closeButton, std::move(onClickClose));
  if (Store::ShowCurrency* bar = currency.Get()) bar->Init(Store::TopupMode::Replace, nullptr);
  SetStickerLabel(titleLabel, LocalizationSystem::GetStickerBookNameLocalized(album.bookId));
  SetStickerLabel(descriptionLabel, LocalizationSystem::GetStickerBookDescriptionLocalized(album.bookId));
  SetStickerLabel(expireLabel, album.IsTimeLimited()
                            ? LocalizationSystem::GetTextFormat("iap_available_until", StickerDurationUntil(album.endAt))
                            : std::string());
  if (lv::engine::ui::Image* image = coverImage.Get()) {
    image->SetSprite(StickerSpriteName(SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::StickerBook, album.coverImageId)));
  }
  // The backing uses the colours of tier 3 for every album; it does not depend on the album's
  // rewards.
  const auto [background, border] = ItemUtils::GetItemTierColor(3);
  if (lv::engine::ui::Image* image = coverImageBg.Get()) image->SetColor(background);
  if (lv::engine::ui::Image* image = coverImageBgBorder.Get()) image->SetColor(border);
  shown_ = RewardPreview(album.bookId);
  // A fresh loop object for each album keeps nothing from the album shown before. It is given its
  // scroller before Init starts it, and without a cell template the list is not started.
  startInfiniteLoop = Qv::StartInfiniteLoop();
  startInfiniteLoop.SetLoopScrollRect(infiniteScroll.Get());
  if (lv::engine::GameObject* cell = itemPrefab.Get()) startInfiniteLoop.Init(shown_, cell);
}

void StickerBookSummarySubPanel::Show() { ShowStickerObject(panel, true); }
void StickerBookSummarySubPanel::Hide() { ShowStickerObject(panel, false); }
bool StickerBookSummarySubPanel::IsActive() const { return panel && panel->activeSelf(); }

// ---- scene

namespace {
// The book's own cross shows with the albums; the summary and the pages bring their own (back to
// the albums), which is the one cross a person sees while they show.
void ShowBookCross(StickerBookPanel& book, bool shown) {
  if (book.closeButton != nullptr) book.closeButton->gameObject()->SetActive(shown);
}
}  // namespace

void StickerBookPanel::Initialize() {
  availableAlbums = StickerBooks().GetReleaseAlbums();
  // The summary and the pages are hidden here and the browser is left alone, since the scene
  // builder leaves its panel active. The callbacks may capture this because the sub-panels are
  // members of the panel.
  pageDetail.Hide();
  albumSummary.Hide();
  browser.Initialize(
      availableAlbums, [this](const std::string& bookId) { ShowBookSummary(bookId); },
      [this](const std::string& bookId) { ShowBookContent(bookId); });
}

void StickerBookPanel::ShowBookSummary(const std::string& bookId) {
  auto found = std::find_if(availableAlbums.begin(), availableAlbums.end(),
                            [&bookId](const StickerBookData& album) { return album.bookId == bookId; });
  // An id that is not among the released albums leaves the screen as it is.
  if (found == availableAlbums.end()) return;
  albumSummary.ShowSummary(*found, [this] { ReturnToBrowsePanel(); });
  albumSummary.Show();
  browser.Hide();
  pageDetail.Hide();
  ShowBookCross(*this, false);
}

void StickerBookPanel::ShowBookContent(const std::string& bookId) {
  // The panel is shown at once and the load runs on by itself under the overlay, so the method
  // returns before the first page exists.
  pageDetail.Show();
  pageDetail.Initialize(bookId, [this] { ReturnToBrowsePanel(); }).Forget();
  browser.Hide();
  albumSummary.Hide();
  ShowBookCross(*this, false);
}

void StickerBookPanel::ReturnToBrowsePanel() {
  albumSummary.Hide();
  pageDetail.Hide();
  // The badge and the currency are brought up to date before the browser appears, as the player
  // may have claimed rewards in the pages.
  browser.UpdateSelectionButtonAndCurrency();
  browser.Show();
  ShowBookCross(*this, true);
}

void StickerBookPanel::OnClose() {
  // The loaded pages are destroyed before the base class closes the scene.
  pageDetail.Reset(true);
  NavigationScene::OnClose();
}

namespace {

// A cross at the sheet's top right, in a rectangle that covers the book.
void PlaceStickerClose(lv::engine::ui::Button* close) {
  // The button is anchored to the top right corner, so the negative offsets move it inwards, to
  // the left and down.
  setting_page::Place(setting_page::RectOf(close), {1, 1}, {-290, -150}, {96, 96});
}

// An album's cover in the browser.
constexpr lv::engine::Vector2 kCoverSize{340, 500};

lv::engine::ui::Image* StickerPicture(const std::string& name, lv::engine::Transform* parent) {
  return StickerBox(name, parent)->AddComponent<lv::engine::ui::Image>();
}

// The covers' carousel: a horizontal scroller snapping cover by cover over a one-row grid, with
// its previous and next buttons.
ScrollSnapModule* BuildCoverCarousel(lv::engine::Transform* at) {
  lv::engine::GameObject* covers = StickerBox("Covers", at);
  // A cover and its gap take 340 + 70 = 410 units, so three covers need 2 * 410 + 340 = 1160 and
  // fit into the width of 1200.
  setting_page::Place(setting_page::RectOf(covers->transform()), {0.5f, 0.5f}, {0, 30}, {1200, 560});
  auto* view = covers->AddComponent<lv::engine::ui::ScrollRect>();
  covers->AddComponent<lv::engine::ui::CanvasGroup>();
  auto* content = StickerBox("Content", covers->transform())->GetComponent<lv::engine::RectTransform>();
  // Anchors and pivot all sit at the top left corner, so a wider row of covers grows to the right
  // from a fixed left edge.
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({0, 1});
  content->SetPivot({0, 1});
  content->SetAnchoredPosition({0, 0});
  auto* grid = content->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  grid->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedRowCount);
  grid->SetConstraintCount(1);
  grid->SetCellSize(kCoverSize);
  grid->SetSpacing({70, 0});
  view->SetContent(content);
  view->SetVertical(false);
  auto* snap = covers->AddComponent<ScrollSnap>();
  auto* module = covers->AddComponent<ScrollSnapModule>();
  module->scroll = view;
  module->scrollSnap = snap;
  module->contentLayoutGroup = grid;
  module->previousButton = setting_page::MakeButton("PreviousAlbum", at);
  module->previousButton->GetComponent<lv::engine::ui::Image>()->SetSprite("Previous");
  setting_page::Place(setting_page::RectOf(module->previousButton.Get()), {0, 0.5f}, {280, 30}, {96, 120});
  module->nextButton = setting_page::MakeButton("NextAlbum", at);
  module->nextButton->GetComponent<lv::engine::ui::Image>()->SetSprite("Next");
  setting_page::Place(setting_page::RectOf(module->nextButton.Get()), {1, 0.5f}, {-280, 30}, {96, 120});
  return module;
}

// Builds the whole object tree in code: a root with the panel component, and below it the browser,
// the summary and the pages. It creates widgets and fills references; the albums' content is
// filled in later by Initialize and the methods that show a summary or a page.
void BuildStickerBookScene(lv::engine::Scene&) {
  using lv::engine::GameObject;
  GameObject* root = StickerBox(std::string(NodeName(Node::StickerBook)), nullptr);
  auto* scene = root->AddComponent<StickerBookPanel>();
  lv::engine::Transform* at = root->transform();
  // The book's cross at the sheet's top right, where the pages have theirs.
  scene->closeButton = setting_page::MakeButton("Close", at);
  PlaceStickerClose(scene->closeButton);

  // The browser.
  GameObject* browse = StickerBox("Browse", at);
  StickerBookBrowseSubPanel& browser = scene->browser;
  browser.panel = browse;
  // The albums' covers in a carousel in the book's middle, the arrows at its sides, the time left
  // over them, the button that opens the chosen album under them; the wallet at the top.
  setting_page::Fill(setting_page::RectOf(browse->transform()));
  browser.scrollModule = BuildCoverCarousel(browse->transform());
  // A cover, a page of the carousel's row: its picture, its title and progress, the button that
  // chooses it.
  GameObject* coverObject = StickerBox("AlbumCover", browse->transform());
  // The template has the same size as the carousel's grid cell, so the positions chosen here for
  // its parts also fit the copies.
  setting_page::RectOf(coverObject->transform())->SetSizeDelta({kCoverSize.x, kCoverSize.y});
  coverObject->AddComponent<lv::engine::ui::LayoutElement>();
  auto* cover = coverObject->AddComponent<StickerAlbumCover>();
  GameObject* resize = StickerBox("Resize", coverObject->transform());
  setting_page::Fill(setting_page::RectOf(resize->transform()));
  auto* face = resize->AddComponent<lv::engine::ui::Image>();
  face->SetColor({0.22f, 0.26f, 0.36f, 1});
  face->SetRaycastTarget(false);
  // Every visible part of the cover is placed under this object, so scaling it for the focus
  // resizes picture, texts and button together.
  cover->resizeObject = resize->transform();
  cover->coverImage = StickerPicture("Cover", cover->resizeObject.Get());
  setting_page::Place(setting_page::RectOf(cover->coverImage.Get()), {0.5f, 1}, {0, -14}, {kCoverSize.x - 40, 280});
  cover->coverImage->SetRaycastTarget(false);
  cover->coverTitle = setting_page::MakeText("Title", cover->resizeObject.Get());
  setting_page::Place(setting_page::RectOf(cover->coverTitle.Get()), {0.5f, 0}, {0, 136}, {kCoverSize.x - 20, 50});
  cover->coverTitle->SetFontSize(28);
  cover->coverTitle->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  cover->progressText = setting_page::MakeText("Progress", cover->resizeObject.Get());
  setting_page::Place(setting_page::RectOf(cover->progressText.Get()), {0.5f, 0}, {0, 90}, {kCoverSize.x - 20, 40});
  cover->progressText->SetFontSize(24);
  cover->progressText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  cover->selectButton =
      setting_page::MakeLabelledButton("Select", "sticker_book_choose", cover->resizeObject.Get(), 26);
  setting_page::Place(setting_page::RectOf(cover->selectButton.Get()), {0.5f, 0}, {0, 14}, {220, 64});
  cover->noti = StickerBox("Noti", cover->resizeObject.Get());
  setting_page::Place(setting_page::RectOf(cover->noti->transform()), {1, 1}, {-6, -6}, {24, 24});
  // The template itself stays hidden; Initialize of the browser activates the copies it makes.
  coverObject->SetActive(false);
  browser.albumCoverPrefab = cover;
  browser.selectButton = setting_page::MakeLabelledButton("Open", "sticker_book_open", browse->transform(), 30);
  setting_page::Place(setting_page::RectOf(browser.selectButton.Get()), {0.5f, 0}, {0, 150}, {360, 90});
  browser.timeLeftLabel = setting_page::MakeText("TimeLeft", browse->transform());
  setting_page::Place(setting_page::RectOf(browser.timeLeftLabel.Get()), {0.5f, 1}, {0, -160}, {800, 50});
  browser.timeLeftLabel->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  browser.rewardNoti = StickerBox("RewardNoti", browse->transform());
  // The open button is 360 wide, so its right edge is at 180, and its top is at 150 + 90 = 240.
  // The badge at 186, 226 therefore sits on the button's top right corner.
  setting_page::Place(setting_page::RectOf(browser.rewardNoti->transform()), {0.5f, 0}, {186, 226}, {24, 24});
  browser.currency = Store::ShowCurrency::BuildBar(browse->transform());
  setting_page::Place(setting_page::RectOf(browser.currency.Get()), {0, 1}, {300, -150}, {520, 80});

  // The summary.
  GameObject* summaryObject = StickerBox("Summary", at);
  StickerBookSummarySubPanel& summary = scene->albumSummary;
  lv::engine::Transform* in = summaryObject->transform();
  summary.panel = summaryObject;
  summary.closeButton = setting_page::MakeButton("Close", in);
  summary.titleLabel = setting_page::MakeText("Title", in);
  summary.descriptionLabel = setting_page::MakeText("Description", in);
  summary.expireLabel = setting_page::MakeText("Expire", in);
  summary.coverImageBg = StickerPicture("CoverBg", in);
  summary.coverImageBgBorder = StickerPicture("CoverBorder", in);
  summary.coverImage = StickerPicture("Cover", in);
  summary.currency = Store::ShowCurrency::BuildBar(in);
  auto* listRect = StickerBox("Rewards", in)->GetComponent<lv::engine::RectTransform>();
  listRect->SetSizeDelta({900, 300});
  auto* scroll = listRect->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  auto* content = StickerBox("Content", listRect)->GetComponent<lv::engine::RectTransform>();
  content->SetSizeDelta({900, 300});
  // The list's own rectangle serves as the viewport, with the content as its child of the same
  // starting size.
  scroll->SetViewport(listRect);
  scroll->SetContent(content);
  summary.infiniteScroll = scroll;
  GameObject* cellObject = StickerBox("Reward", in);
  cellObject->GetComponent<lv::engine::RectTransform>()->SetSizeDelta({120, 120});
  auto* cell = cellObject->AddComponent<StickerRewardCell>();
  cell->icon = StickerPicture("Icon", cellObject->transform());
  cell->label = setting_page::MakeText("Name", cellObject->transform());
  // Hidden like the album cover, because it is only the pattern that ShowSummary hands to the
  // reward list.
  cellObject->SetActive(false);
  summary.itemPrefab = cellObject;

  // The pages with the piece detail.
  GameObject* pagesObject = StickerBox("Pages", at);
  StickerBookPageSubPanel& pages = scene->pageDetail;
  lv::engine::Transform* on = pagesObject->transform();
  pages.panel = pagesObject;
  // The pages fill the book's sheet: the page's pictures in the middle, the button back to the
  // albums at the top right, the page turns at the sides.
  setting_page::Fill(pagesObject->GetComponent<lv::engine::RectTransform>());
  pages.closeButton = setting_page::MakeButton("Close", on);
  PlaceStickerClose(pages.closeButton.Get());
  pages.contentContainer = StickerBox("Content", on)->transform();
  // The width, 2 * 560 + 40 = 1160, matches two cards with the gap that LayOutStickerPicture
  // leaves between them. The cast is needed because contentContainer is held as a plain Transform.
  setting_page::Place(dynamic_cast<lv::engine::RectTransform*>(pages.contentContainer.Get()), {0.5f, 0.5f}, {0, -20},
                      {2 * kStickerCardWidth + 40, kStickerCardHeight});
  pages.previousPageButton = setting_page::MakeButton("PreviousPage", on);
  setting_page::Place(setting_page::RectOf(pages.previousPageButton.Get()), {0, 0.5f}, {280, -20}, {96, 120});
  pages.nextPageButton = setting_page::MakeButton("NextPage", on);
  setting_page::Place(setting_page::RectOf(pages.nextPageButton.Get()), {1, 0.5f}, {-280, -20}, {96, 120});
  GameObject* detail = StickerBox("PieceDetail", on);
  StickerBookStatDisplay& stat = pages.statDisplay;
  stat.displayPanel = detail;
  stat.closeButton = setting_page::MakeButton("Close", detail->transform());
  stat.titleText = setting_page::MakeText("Title", detail->transform());
  stat.progressText = setting_page::MakeText("Progress", detail->transform());
  stat.progressIcon = StickerPicture("ProgressIcon", detail->transform());
  stat.normalRewardModule = RewardBoxSubModule::BuildTemplate(detail->transform());
  stat.normalRewardModule->gameObject()->SetName("NormalRewards");
  // This box is used in place and not copied, so it is switched on here; the premium box below is
  // treated the same way.
  stat.normalRewardModule->gameObject()->SetActive(true);
  GameObject* premium = StickerBox("Premium", detail->transform());
  stat.premiumRewardParentObject = premium;
  stat.premiumRewardModule = RewardBoxSubModule::BuildTemplate(premium->transform());
  stat.premiumRewardModule->gameObject()->SetName("PremiumRewards");
  stat.premiumRewardModule->gameObject()->SetActive(true);
  stat.premiumLockOverlay = StickerBox("PremiumLock", premium->transform());
  // The piece detail starts hidden; Display shows it when a piece is tapped.
  detail->SetActive(false);
}

}  // namespace

void StickerBookPanel::RegisterScene(lv::engine::SceneManager& scenes) {
  // Registers the builder under the node's name, the same name the builder gives to the root
  // object.
  scenes.RegisterScene(std::string(NodeName(Node::StickerBook)), &BuildStickerBookScene);
}

}  // namespace Lumaville


/*
 * Fills the character-data pages from the local player's data or from TargetProfileData, and runs
 * the trophy cell with its hold-to-read bubble. A page enters through ShowOwnData or ShowData, and
 * isInit keeps the guarded paths from filling twice. Values that are already in memory are written
 * at once. Spouse name, another user's trophies and another user's display name arrive through
 * detached coroutines, which take a Ref to the page and test it after the wait, because the page
 * may be gone by then.
 */
#include "social/profile/character_data_pages.hpp"

#include <utility>

#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/ui_figure.hpp"
#include "base/culture.hpp"
#include "base/format.hpp"
#include "content/sprite_loader.hpp"
#include "data/game_database.hpp"
#include "protocol/item_enums.hpp"
#include "data/stamina_and_exp_data_container.hpp"
#include "data/vip_data_container.hpp"
#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "player/trophy.hpp"
#include "player/wallet.hpp"
#include "services/content/content_system.hpp"
#include "social/club/club_manager.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/target_profile_data.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

namespace {

// Widgets are optional: an unset label is skipped, so callers pass their fields without testing
// them first.
void SetLabel(const lv::engine::Ref<lv::engine::ui::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Groups digits by the current culture and shows no decimals, so 1234567 reads 1,234,567 where the
// comma is the separator.
std::string N0(std::int64_t value) { return lv::FormatNumber(value, "N0", lv::CultureInfo::Current()); }

// The result is a localization key, not display text. Gender::all and a value outside the enum
// both leave the switch and give "all".
std::string GenderKey(Gender gender) {
  switch (gender) {
    case Gender::male: return "male";
    case Gender::female: return "female";
    case Gender::all: break;
  }
  return "all";
}

// Builds the localization key for the marriage label. Single, like a value the switch does not
// list, ends at "single".
std::string MarryKey(MarryState state) {
  switch (state) {
    case MarryState::Engaged: return "engaged";
    case MarryState::Married: return "married";
    case MarryState::Single: break;
  }
  return "single";
}

bool ContentRuns() { return lv::services::content::ContentSystem::Current() != nullptr; }

}  // namespace

// ---- TrophyButton

TrophyButton::TrophyButton(const TrophyButton& other)
    : Cloneable(other),
      titleText(other.titleText),
      descText(other.descText),
      itemButton(other.itemButton),
      loadingImage(other.loadingImage),
      image(other.image),
      noti(other.noti),
      data(other.data) {}

// A hold still waiting is cancelled with the cell. The copy constructor leaves cancelDelay out, so
// a cloned cell never shares, or cancels, the wait of the cell it came from.
TrophyButton::~TrophyButton() { CancelDelay(); }

// Runs again whenever the list hands the cell another trophy, so every visible part is set anew
// and nothing of the former trophy remains.
void TrophyButton::Init(const TrophyData& input) {
  // A cell copied from the template still names the template's widgets.
  PopupParts::OwnWidget(this, titleText, "Title");
  PopupParts::OwnWidget(this, descText, "Desc");
  PopupParts::OwnWidget(this, itemButton, "ItemButton");
  PopupParts::OwnWidget(this, image, "ItemButton/Image");
  PopupParts::OwnWidget(this, noti, "ItemButton/Noti");
  // The record is stored first, since the texts, the click listener and the hold bubble read the
  // member and not the parameter.
  data = input;
  SetLabel(titleText, data.name);
  SetLabel(descText, data.desc);
  std::string sprite;
  // Without a running content system no sprite is requested; the name stays empty and the loading
  // image below stays on.
  if (ContentRuns()) {
    const SpriteLoader::Sprite loaded =
        data.id.empty() ? SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::UI, "no_item")
                        : SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Trophy, data.id,
                                                                  SpriteLoader::LoadSpriteType::Panel);
    sprite = loaded ? loaded->name() : std::string();
  }
  if (image) image->SetSprite(sprite);
  // The loading image is the exact counterpart of the picture: on for an empty sprite name, off
  // once a name was found.
  if (loadingImage) loadingImage->SetActive(sprite.empty());
  if (noti) noti->SetNotiStatus(data.isNew);
  if (itemButton) {
    // A reused cell still has the listener of its earlier trophy. Without this removal one tap
    // would run the action once for every Init.
    itemButton->onClick.RemoveAllListeners();
    if (data.onClick) {
      const lv::engine::Ref<TrophyButton> self(this);
      itemButton->onClick.AddListener([self] {
        // The action is looked up at tap time in the cell's current data, so it is called with the
        // record that the cell shows then.
        if (self && self->data.onClick) self->data.onClick(self->data);
      });
    }
  }
}

// A new press replaces a wait that is still running, so at most one hold counts per cell. The
// coroutine receives the same source that the member keeps, and later compares the two.
void TrophyButton::PointerDown() {
  CancelDelay();
  cancelDelay = std::make_shared<lv::engine::CancellationTokenSource>();
  HoldDurationCounter(lv::engine::Ref<TrophyButton>(this), cancelDelay).Forget();
}

// Covers both endings. Before the hold is over the cancel stops it; afterwards cancelDelay is
// already empty, the cancel does nothing, and the hide call removes the bubble.
void TrophyButton::PointerUp() {
  CancelDelay();
  SceneNavigator::HideMoreInfoPopup();
}

lv::engine::Task<void> TrophyButton::HoldDurationCounter(lv::engine::Ref<TrophyButton> self,
                                                         std::shared_ptr<lv::engine::CancellationTokenSource> source) {
  co_await lv::engine::Delay(HoldMilliseconds, false, source->Token());
  // A wait may show its bubble only while its own source is still the member. Press at 0 ms,
  // release at 300, press again at 400: the first source no longer matches, and the second hold
  // shows the bubble at 900 ms.
  if (!self || self->cancelDelay != source) co_return;
  // Cleared before the bubble opens, which marks the hold as finished, so the later release has
  // nothing left to cancel.
  self->cancelDelay.reset();
  SceneNavigator::ShowMoreInfoPopup(self->data.name, self->data.desc, UIMoreInfoPopup::Pivot::RightTop,
                                    self->GetComponent<lv::engine::RectTransform>());
}

// Cancels before dropping the reference, because the coroutine holds the source too and would
// otherwise wait to its end. Calling it with no hold running is harmless.
void TrophyButton::CancelDelay() {
  if (!cancelDelay) return;
  cancelDelay->Cancel();
  cancelDelay.reset();
}

namespace CharaterData {

// ---- CharacterDataList

void CharacterDataList::ShowOwnData() {
  // Showing comes before the isInit test, so reopening the page makes it visible again without
  // filling it a second time.
  Show();
  if (isInit) return;
  isInit = true;
  const std::shared_ptr<const ClubMetadata>& club = ProfileTown::Clubs().MyClubMetadata;
  SetDataToUI(PlayerData::Name, PlayerData::UserId, PlayerData::Metadata, &PlayerHub::Wallet(),
              PlayerData::Metadata.Profile.FollowerCount, club ? club->Name() : std::string());
}

// The id only selects the branch. For another player the values come from TargetProfileData, which
// must already hold that profile. This branch does not consult isInit, so a repeated call rewrites
// the labels.
void CharacterDataList::ShowData(std::string userId) {
  if (userId == PlayerData::UserId) {
    ShowOwnData();
    return;
  }
  const std::shared_ptr<const ClubMetadata>& club = TargetProfileData::ClubData;
  SetDataToUI(TargetProfileData::Username(), TargetProfileData::UserId(), TargetProfileData::Metadata,
              TargetProfileData::Wallet().get(), TargetProfileData::Metadata.Profile.FollowerCount,
              club ? club->Name() : std::string());
}

// Shared by both entry points. The references and the raw wallet pointer are used only until this
// returns; what outlives the call, the copy button's id and the marriage values, is copied.
void CharacterDataList::SetDataToUI(const std::string& username, const std::string& userId,
                                    const Metadata& basePlayerInfo, const Wallet* wallet, std::int64_t followerCount,
                                    const std::string& clubName) {
  SetLabel(nameText, username);
  SetLabel(idText, userId);
  const std::int32_t level = basePlayerInfo.BaseLevel.Level;
  SetLabel(levelText, N0(level));
  // Without a row at the player's level the requirement reads 0.
  const LevelData* row = ProfileTown::Database().StaminaAndExpDataContainer().GetBaseLevelData(level);
  // Shows progress as current/required: 1200 experience at a level that requires 3000 reads
  // 1,200/3,000 with comma grouping.
  SetLabel(expText, N0(basePlayerInfo.BaseLevel.Exp) + "/" + N0(row ? row->expRequirment : 0));
  SetLabel(clubText, clubName);
  SetLabel(careerText, LocalizationSystem::GetText(basePlayerInfo.Career));
  SetLabel(genderText, LocalizationSystem::GetText(GenderKey(basePlayerInfo.Profile.Gender())));
  // Activity may be null; the player then counts as having 0 VIP points, and the tier name is
  // looked up for 0.
  const std::int32_t vipPoint = basePlayerInfo.Activity ? basePlayerInfo.Activity->VipPoint : 0;
  SetLabel(vipTierText, ProfileTown::Database().VipDataContainer().GetVipName(vipPoint));
  SetLabel(vipPointText, N0(vipPoint));
  // The cast cuts a fraction off instead of rounding it, so 1234.9 would be shown as 1,234.
  SetLabel(popularText, N0(static_cast<std::int64_t>(basePlayerInfo.Profile.PopularPoint)));
  SetLabel(followerText, N0(followerCount));
  // A null wallet leaves both currency texts blank instead of showing a zero balance.
  SetLabel(mintText, wallet ? wallet->MintText() : std::string());
  SetLabel(moonText, wallet ? wallet->MoonText() : std::string());
  SetMarryData(lv::engine::Ref<CharacterDataList>(this), basePlayerInfo.Marry.State, basePlayerInfo.Marry.PartnerUid)
      .Forget();
  if (copyIdButton) {
    // Captures the id by value, since the parameter is a reference that may be gone when the
    // button is tapped.
    BindOnlyClick(copyIdButton, [userId] { CopyUserIdToClipboard(userId); });
  }
}

// State label and spouse row are set before the first wait, so they are right as soon as the
// caller continues. Only the name comes later, and a single player causes no request.
lv::engine::Task<void> CharacterDataList::SetMarryData(lv::engine::Ref<CharacterDataList> self, std::int32_t state,
                                                       std::string partnerUid) {
  if (!self) co_return;
  const MarryState marry = static_cast<MarryState>(state);
  SetLabel(self->marryText, LocalizationSystem::GetText(MarryKey(marry)));
  const bool shown = marry != MarryState::Single;
  if (self->spouseElement) self->spouseElement->SetActive(shown);
  if (!shown) co_return;
  std::string spouse = co_await NetworkService::GetUserDisplayNameFromUserId(std::move(partnerUid));
  // The page may have been destroyed while the name was on its way; its label must not be touched
  // then.
  if (!self) co_return;
  SetLabel(self->spouseText, std::move(spouse));
}

void CharacterDataList::CopyUserIdToClipboard(const std::string& userId) {
  lv::engine::Application::SetClipboardText(userId);
  // The message reads the clipboard back instead of repeating userId, so it shows what was really
  // stored.
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("copy_id", lv::engine::Application::ClipboardText()),
                                   nullptr);
}

// ---- Trophy

void Trophy::ShowOwnData() {
  Show();
  if (isInit) return;
  isInit = true;
  InitScrollData(PlayerSocial::Trophy().GetMyTrophies(true));
  PlayerSocial::Trophy().RefreshMyTrophiesNoti();
}

void Trophy::ShowData(std::string userId) {
  if (isInit) return;
  // Set before the request starts, so a second call while the answer is pending does not ask the
  // server again.
  isInit = true;
  SetDisplayData(lv::engine::Ref<Trophy>(this), std::move(userId)).Forget();
}

lv::engine::Task<void> Trophy::SetDisplayData(lv::engine::Ref<Trophy> self, std::string userId) {
  std::vector<TrophyData> trophies = co_await PlayerSocial::Trophy().GetTrophiesByUserId(std::move(userId));
  if (!self) co_return;
  self->InitScrollData(std::move(trophies));
}

// Takes the list by value: one copy stays in shown_ for Shown(), and the original is moved into
// the loop afterwards. Reversing that order would store a moved-from list.
void Trophy::InitScrollData(std::vector<TrophyData> data) {
  shown_ = data;
  // The loop gets its scroll rect before Init, and without a scroll view Init is skipped while
  // shown_ is still filled.
  startInfiniteLoop.SetLoopScrollRect(scrollView.Get());
  if (scrollView) startInfiniteLoop.Init(std::move(data));
}

// ---- ShowAvatar

void ShowAvatar::ShowOwnData() {
  Show();
  if (isInit) return;
  isInit = true;
  InitRotateButton();
  ::Orvenic::Hollowmere::Avatar::AvatarUiManager* figure = FitFigure();
  // The look is replaced only when a figure was found and the player has avatar data; the name
  // below is set either way.
  if (figure != nullptr && PlayerData::AvatarData)
    figure->ReplaceAvatarDataAsync(AvatarDataV2::From(*PlayerData::AvatarData), false).Forget();
  SetLabel(nameText, PlayerData::Name);
}

void ShowAvatar::ShowData(std::string userId) {
  if (isInit) return;
  isInit = true;
  InitRotateButton();
  LoadOther(lv::engine::Ref<ShowAvatar>(this), std::move(userId)).Forget();
}

// Name first, look second: the figure is fitted only after the display name has arrived. From
// there on nothing waits, so the reference to the shared look is read without a suspension in
// between.
lv::engine::Task<void> ShowAvatar::LoadOther(lv::engine::Ref<ShowAvatar> self, std::string userId) {
  std::string name = co_await NetworkService::GetUserDisplayNameFromUserId(std::move(userId));
  if (!self) co_return;
  SetLabel(self->nameText, std::move(name));
  const std::shared_ptr<AvatarData>& look = TargetProfileData::Metadata.AvatarData;
  ::Orvenic::Hollowmere::Avatar::AvatarUiManager* figure = self->FitFigure();
  if (figure != nullptr && look) figure->ReplaceAvatarDataAsync(AvatarDataV2::From(*look), false).Forget();
}

::Orvenic::Hollowmere::Avatar::AvatarUiManager* ShowAvatar::FitFigure() {
  namespace figure = ::Orvenic::Hollowmere::Avatar::ui_figure;
  // As large as the frame holds, at its middle.
  return figure::Fit(gameObject(), avatarUiManager, figure::SizeToFit(kFrameSize), {0.5f, 0.5f}, "CharacterData");
}

// Adds listeners without removing earlier ones, so it must run once per page; the isInit test in
// both callers ensures that. A second run would turn the avatar twice per tap.
void ShowAvatar::InitRotateButton() {
  const lv::engine::Ref<ShowAvatar> self(this);
  if (rotateLeftButton) {
    rotateLeftButton->onClick.AddListener([self] {
      if (self && self->avatarUiManager) self->avatarUiManager->RotateAvatar(true);
    });
  }
  if (rotateRightButton) {
    rotateRightButton->onClick.AddListener([self] {
      if (self && self->avatarUiManager) self->avatarUiManager->RotateAvatar(false);
    });
  }
}

void ShowAvatar::ClearRefSkin() {
  if (avatarUiManager) avatarUiManager->OnClose();
}

}  // namespace CharaterData
}  // namespace Lumaville

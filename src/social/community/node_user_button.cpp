/*
 * Fills two kinds of player row: a user button with a rendered avatar picture, and a request row
 * with accept and reject buttons. Both keep the row's data in shared ownership, so click listeners
 * can still read it after the caller has let go. The user button draws its texts and icons at
 * once, while its picture arrives later from a coroutine that checks that the row is still there.
 * The request row takes either a player's own request or a club request and draws both through one
 * shared method. Rows are copied from templates, so their widget references are remapped to the
 * copy's own widgets.
 */
#include "social/community/node_user_button.hpp"
#include "social/community/community_town.hpp"
#include "ui/widgets/button_binding.hpp"

#include <exception>
#include <string>
#include <utility>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "base/json/enum_names.hpp"
#include "content/sprite_loader.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/game_database.hpp"
#include "data/vip_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/shown.hpp"
#include "player/community.hpp"
#include "social/community/character_data_personality.hpp"
#include "ui/widgets/radar_chart.hpp"
#include "player/player_records.hpp"
#include "player/player_social.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

using ::Orvenic::Hollowmere::Avatar::AvatarPoseType;
using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;

namespace {

using lv::engine::SetShown;

std::string SpriteName(const std::function<SpriteLoader::Sprite()>& load) {
  return LoadedSpriteName(load, "A player row's icon");
}

// A template may leave a widget out: the helpers here skip an empty reference, so callers need no
// check. An empty name is how the rows blank a picture.
void SetSprite(const lv::engine::Ref<lv::engine::ui::Image>& image, std::string name) {
  if (lv::engine::ui::Image* i = image.Get()) i->SetSprite(std::move(name));
}

void SetText(const lv::engine::Ref<lv::engine::ui::Text>& text, std::string value) {
  if (lv::engine::ui::Text* t = text.Get()) t->SetText(std::move(value));
}

// Every listener replaced by the callback with the row, or none without the callback.
template <class Data, class Callback>
void Wire(const lv::engine::Ref<lv::engine::ui::Button>& button, std::shared_ptr<Data> data, const Callback& callback) {
  lv::engine::ui::Button* b = button.Get();
  if (b == nullptr) return;
  // Rows are filled again for other players, so the old listeners go first; a row filled for A and
  // then for B would otherwise answer a click for both. This comes before the callback test, so a
  // row whose data has no callback also loses its old one.
  b->onClick.RemoveAllListeners();
  if (!callback) return;
  // The listener owns a share of the data and a copy of the callback, so neither depends on the
  // caller's objects when the click comes.
  b->onClick.AddListener([data = std::move(data), callback] { callback(*data); });
}

}  // namespace

// ---- NodeUserButton

NodeUserButton::NodeUserButton() : loadAction(std::make_unique<LoadAction>([](LoadAction&) {})) {}

// Written out because loadAction is held by a unique_ptr and cannot be copied: the copy shares the
// widget references but gets a load action of its own. A field left out of this list starts from
// its default in the copy, so a new widget reference has to be added here and in RemapReferences.
NodeUserButton::NodeUserButton(const NodeUserButton& other)
    : Cloneable(other),
      button(other.button),
      textName(other.textName),
      levelText(other.levelText),
      rawImage(other.rawImage),
      genderImage(other.genderImage),
      psn(other.psn),
      fbUserIcon(other.fbUserIcon),
      fbUserIconObject(other.fbUserIconObject),
      overlayObject(other.overlayObject),
      onlineTimeText(other.onlineTimeText),
      selectGraphicObject(other.selectGraphicObject),
      checkedGraphicObject(other.checkedGraphicObject),
      loadAction(std::make_unique<LoadAction>([](LoadAction&) {})) {}

// The copy constructor takes over the template's references as they are; here each one is
// exchanged for its counterpart in the copy. A reference left out would make the copy draw into
// the template's widget.
void NodeUserButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  button = remap(button);
  textName = remap(textName);
  levelText = remap(levelText);
  rawImage = remap(rawImage);
  genderImage = remap(genderImage);
  psn = remap.Map(psn.Get());
  fbUserIcon = remap(fbUserIcon);
  fbUserIconObject = remap.Map(fbUserIconObject.Get());
  overlayObject = remap.Map(overlayObject.Get());
  onlineTimeText = remap(onlineTimeText);
  selectGraphicObject = remap.Map(selectGraphicObject.Get());
  checkedGraphicObject = remap.Map(checkedGraphicObject.Get());
}

// Null data leaves the row as it was. Otherwise the data is stored before any setter runs, because
// the setters read userButtonData without a null check. The picture is only started here: the
// name, icons and marks are set without waiting for it.
void NodeUserButton::InitButton(std::shared_ptr<UserButtonData> data, OnFinish onFinish) {
  if (!data) return;
  SetShown(genderImage, false);
  if (lv::engine::ui::Button* b = button.Get()) {
    // The listener holds a Ref and looks the row up again at the click, so it does nothing once
    // the row is gone.
    const lv::engine::Ref<NodeUserButton> self(this);
    BindOnlyClick(b, [self] {
      if (NodeUserButton* row = self.Get()) row->OnButtonClicked();
    });
  }
  userButtonData = std::move(data);
  SetLevelText();
  SetAvatar(std::move(onFinish));
  SetGenderImage();
  SetText(textName, userButtonData->displayName);
  SetSearchSource();
  SetGiftMode();
  if (userButtonData->isShowOnlineStatus) {
    SetOnlineStatus();
  } else {
    SetShown(overlayObject, false);
    SetShown(onlineTimeText, false);
  }
}

void NodeUserButton::SetLevelText() {
  SetText(levelText, std::to_string(static_cast<int>(userButtonData->metadata.BaseLevel.Level)));
}

// The colour goes fully transparent along with the texture, since an image without a texture would
// otherwise show as a plain tile. LoadPicture sets the colour back to opaque white.
void NodeUserButton::ClearPicture() {
  if (lv::engine::ui::RawImage* image = rawImage.Get()) {
    image->SetTextureObject(nullptr);
    image->SetTexture({});
    image->SetColor(lv::engine::Color(0, 0, 0, 0));
  }
}

// Without avatar data there is nothing to wait for, so onFinish runs at once, before InitButton
// has set the name. With avatar data it runs later, from LoadPicture, after the picture is on the
// row.
void NodeUserButton::SetAvatar(OnFinish onFinish) {
  if (!userButtonData->metadata.AvatarData) {
    if (onFinish) onFinish();
    return;
  }
  ClearPicture();
  // Counts loads that are started, whatever their outcome; a row without avatar data has returned
  // above and is not counted.
  ++avatarLoads_;
  const lv::engine::Ref<NodeUserButton> self(this);
  // The lambda captures the data by shared_ptr, so a load keeps the player it was started for even
  // if userButtonData is replaced meanwhile.
  loadAction
      ->StartNew([self, data = userButtonData, onFinish = std::move(onFinish)](LoadAction& load,
                                                                              lv::engine::CancellationToken token) {
        return LoadPicture(self, data, onFinish, load, token);
      })
      .Forget();
}

// Works through self and not through this, because the row can be destroyed while the load is
// suspended. The row, data, callback and token are taken by value, so the coroutine keeps its own
// copies across the wait; load is a reference and has to outlive it. The callback runs only on the
// path that reaches the end.
lv::engine::Task<void> NodeUserButton::LoadPicture(lv::engine::Ref<NodeUserButton> self,
                                                   std::shared_ptr<UserButtonData> data, OnFinish onFinish,
                                                   LoadAction& load, lv::engine::CancellationToken token) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (loader == nullptr || !data->metadata.AvatarData) co_return;
  const AvatarDataV2 record = AvatarDataV2::From(*data->metadata.AvatarData);
  std::shared_ptr<lv::engine::RenderTexture> picture =
      co_await loader->EnqueueLoadPoseIconAsync(record, AvatarPoseType::usernode, token);
  if (!picture) co_return;
  // Registered before the checks on the row and the token, so a picture that arrives too late to
  // be shown is still given back to the loader. The loader is looked up again at that time and
  // skipped if it is no longer live.
  load.AppendDisposeSubject([picture] {
    if (AvatarSkinLoadController* live = AvatarSkinLoadController::Live()) live->ReturnPoseIcon(picture);
  });
  NodeUserButton* row = self.Get();
  // Both tests belong after the wait: by now the row may be destroyed, or disabled with its load
  // cancelled, and a late picture must not be drawn on it.
  if (row == nullptr || token.IsCancellationRequested()) co_return;
  if (lv::engine::ui::RawImage* image = row->rawImage.Get()) {
    image->SetTextureObject(picture);
    image->SetColor(lv::engine::Color(1, 1, 1, 1));
  }
  if (onFinish) onFinish();
}

void NodeUserButton::SetGenderImage() {
  SetShown(genderImage, true);
  const Gender gender = userButtonData->metadata.Profile.Gender();
  // Two icons cover all values: anything other than male is shown with the female icon.
  const Gender shown = gender == Gender::male ? Gender::male : Gender::female;
  SetSprite(genderImage, SpriteName([shown] { return SpriteLoader::LoadGenderIcon(shown); }));
}

// The psn node doubles as the holder of the personality chart, so the PSN case shows it and fills
// the chart, while the Facebook case hides it and shows the other icon object with its sprite
// emptied.
void NodeUserButton::SetSearchSource() {
  switch (userButtonData->searchSource) {
    case SearchSource::Facebook:
      SetShown(psn, false);
      SetShown(fbUserIconObject, true);
      SetSprite(fbUserIcon, {});
      break;
    case SearchSource::PSN:
      SetShown(psn, true);
      ShowPersonality(userButtonData->userId);
      SetShown(fbUserIconObject, false);
      break;
    case SearchSource::Name:
      break;
  }
}

void NodeUserButton::ShowPersonality(const std::string& userId) {
  // Stored before the holder is checked, so the id is kept even on a row that has no node for the
  // chart.
  personalityUserId_ = userId;
  lv::engine::GameObject* holder = psn.Get();
  if (holder == nullptr) return;
  // The row's personality chart, made on the row's first personality (pooled copies of the row
  // template each get their own), drawn against the run's shared scale.
  auto* view = holder->GetComponent<CharaterData::Personality>();
  // The component is added once and found again on later fills, so refilling a row changes the
  // chart's data without stacking up a second chart.
  if (view == nullptr) {
    view = holder->AddComponent<CharaterData::Personality>();
    view->radarChart = lv::engine::GameObject::Create("Chart", holder->transform())->AddComponent<RadarChart>();
  }
  view->ShowData(userId);
}

void NodeUserButton::SetGiftMode() {
  if (!userButtonData->isGiftMode) {
    SetShown(selectGraphicObject, false);
    return;
  }
  SetShown(selectGraphicObject, true);
  // The choice is asked from the data's isSelected callback at each fill, not remembered by the
  // row, so a row reused for another player shows that player's mark. Without the callback the row
  // starts unselected.
  isSelect = userButtonData->isSelected && userButtonData->isSelected(userButtonData->userId);
  SetShown(checkedGraphicObject, isSelect);
}

// The overlay marks a player who is offline. A friend who is offline gets the overlay and the time
// since the last update; anyone else offline gets the overlay alone; an online player gets
// neither.
void NodeUserButton::SetOnlineStatus() {
  if (!overlayObject) return;
  const bool online = PlayerSocial::Community().IsOnline(userButtonData->userId);
  SetShown(overlayObject, !online);
  const bool showTime = userButtonData->communityCategoryData.communitySubtype == CommunitySubtype::friend_ && !online;
  SetShown(onlineTimeText, showTime);
  if (showTime) SetText(onlineTimeText, TimeUtils::GetPassedTimeText(userButtonData->lastUpdateTime));
}

// In gift mode canSelect decides first: if it is missing or refuses, the mark does not change and
// onSelect is not called. If it agrees, the mark flips before Select runs, for example from
// unchecked to checked. Outside gift mode a click goes straight to Select.
void NodeUserButton::OnButtonClicked() {
  if (!userButtonData) return;
  if (userButtonData->isGiftMode) {
    if (!userButtonData->canSelect || !userButtonData->canSelect(userButtonData->userId)) return;
    isSelect = !isSelect;
    SetShown(checkedGraphicObject, isSelect);
  }
  Select();
}

void NodeUserButton::Select() {
  if (userButtonData && userButtonData->onSelect) userButtonData->onSelect(*userButtonData);
}

// Clears only rows whose data asks for it; others keep their picture while hidden. The load is
// cancelled as well, because a picture arriving after the clearing would otherwise be drawn on the
// disabled row. The data stays, but the picture returns only with a new InitButton.
void NodeUserButton::OnDisable() {
  if (!userButtonData || !userButtonData->isClearOnDisable) return;
  loadAction->Cancel();
  ClearPicture();
  SetShown(psn, false);
  personalityUserId_.clear();
}

// Runs whatever isClearOnDisable says; the clean-up that LoadPicture registers for its pictures is
// held by this action.
void NodeUserButton::OnDestroy() { loadAction->Dispose(); }

// ---- NodeApproveDetail

void NodeApproveDetail::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  genderIcon = remap(genderIcon);
  titleLabel = remap(titleLabel);
  subtitleLabel = remap(subtitleLabel);
  levelLabel = remap(levelLabel);
  vipIcon = remap(vipIcon);
  vipLabel = remap(vipLabel);
  popIcon = remap(popIcon);
  popLabel = remap(popLabel);
  followerLabel = remap(followerLabel);
  acceptButton = remap(acceptButton);
  rejectButton = remap(rejectButton);
  selectButton = remap(selectButton);
}

namespace {

constexpr lv::engine::Color kApproveRowColor{0.24f, 0.29f, 0.42f, 1};
// Also used to work out where the accept button stands, so a change of width moves that button
// too.
constexpr lv::engine::Vector2 kAnswerButtonSize{140, 70};
constexpr float kRowInset = 20;

// The offset counts from the anchor's corner of the row. The top line therefore uses negative y
// values and the bottom line positive ones, both leading into the row.
lv::engine::ui::Text* RowText(const std::string& name, lv::engine::Transform* parent, lv::engine::Vector2 anchor,
                              lv::engine::Vector2 offset, lv::engine::Vector2 size, float fontSize) {
  lv::engine::ui::Text* text = PopupParts::Label(name, parent, size);
  setting_page::PlacePart(text, anchor, offset, size);
  text->SetFontSize(fontSize);
  text->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  return text;
}

lv::engine::ui::Image* RowPicture(const std::string& name, lv::engine::Transform* parent, lv::engine::Vector2 anchor,
                                  lv::engine::Vector2 offset, lv::engine::Vector2 size) {
  lv::engine::ui::Image* picture = PopupParts::Picture(name, parent, size);
  setting_page::PlacePart(picture, anchor, offset, size);
  return picture;
}

}  // namespace

// Builds the row in code and returns it inactive, so the template itself is never seen. Order
// matters: the select button is made first, so the answer buttons, added later to the same parent,
// lie over it and get their own taps.
NodeApproveDetail* NodeApproveDetail::BuildTemplate(lv::engine::Transform* parent, lv::engine::Vector2 size) {
  using lv::engine::Vector2;
  lv::engine::RectTransform* rect = PopupParts::Rect("NodeApproveDetail", parent, size);
  lv::engine::GameObject* row = rect->gameObject();
  auto* node = row->AddComponent<NodeApproveDetail>();
  // The select button is the row's face, under everything else: a tap anywhere but on an answer
  // button opens the player's profile.
  node->selectButton = PopupParts::PushButton("Select", rect, nullptr, size);
  setting_page::Fill(node->selectButton->rectTransform());
  if (auto* paper = node->selectButton->gameObject()->GetComponent<lv::engine::ui::Image>()) {
    paper->SetColor(kApproveRowColor);
  }
  // The texts and pictures are the select button's, so it shows them rather than its name.
  lv::engine::Transform* face = node->selectButton->transform();
  // The top line: who asks.
  const Vector2 top{0, 1};
  node->genderIcon = RowPicture("Gender", face, top, {kRowInset, -16}, {40, 40});
  node->titleLabel = RowText("Name", face, top, {70, -12}, {360, 48}, 30);
  // The last part of each line ends at the same x: 440 + 220 here and 540 + 120 for the followers
  // both give 660. A wider part needs the ones after it moved.
  node->subtitleLabel = RowText("Career", face, top, {440, -14}, {220, 44}, 22);
  // The bottom line: how far the player has come.
  const Vector2 bottom{0, 0};
  node->levelLabel = RowText("Level", face, bottom, {kRowInset, 12}, {90, 44}, 24);
  node->vipIcon = RowPicture("Vip", face, bottom, {120, 10}, {44, 44});
  node->vipLabel = RowText("VipName", face, bottom, {170, 12}, {150, 44}, 22);
  node->popIcon = RowPicture("Pop", face, bottom, {330, 10}, {44, 44});
  node->popLabel = RowText("PopName", face, bottom, {380, 12}, {150, 44}, 22);
  node->followerLabel = RowText("Followers", face, bottom, {540, 12}, {120, 44}, 22);
  // The answers at the right end, each with its label.
  node->rejectButton = PopupParts::PushButton("Reject", rect, nullptr, kAnswerButtonSize);
  setting_page::PlacePart(node->rejectButton.Get(), {1, 0.5f}, {-kRowInset, 0}, kAnswerButtonSize);
  setting_page::LabelWithKey(node->rejectButton->transform(), "request_reject", 26);
  node->acceptButton = PopupParts::PushButton("Accept", rect, nullptr, kAnswerButtonSize);
  // The offset is -2 * 20 - 140 = -180 against -20 for the reject button: 160 further left, which
  // is one button width of 140 and a gap of 20.
  setting_page::PlacePart(node->acceptButton.Get(), {1, 0.5f}, {-2 * kRowInset - kAnswerButtonSize.x, 0},
                          kAnswerButtonSize);
  setting_page::LabelWithKey(node->acceptButton->transform(), "request_accept", 26);
  row->SetActive(false);
  return node;
}

// The three listeners share this one data object, so a callback is handed the same record the row
// shows. Null data leaves the row and its listeners untouched.
void NodeApproveDetail::InitInfiniteScrollView(const std::shared_ptr<UserButtonData>& data) {
  if (!data) return;
  requestData_ = data;
  CommonInitDisplayItem(data->metadata, data->displayName);
  Wire(acceptButton, data, data->onAccept);
  Wire(rejectButton, data, data->onReject);
  Wire(selectButton, data, data->onSelect);
}

void NodeApproveDetail::InitInfiniteScrollView(const ClubRequestNodeData& data) {
  // The argument is only a reference to the caller's entry, so the row makes its own copy for
  // listeners that run long after this call.
  clubRequestData_ = std::make_shared<ClubRequestNodeData>(data);
  // A member without metadata is drawn with the default values. The object is static so that the
  // reference below can bind to it without a copy for each row.
  static const Metadata empty;
  const Metadata& metadata = data.clubMemberData.metadata ? *data.clubMemberData.metadata : empty;
  CommonInitDisplayItem(metadata, data.clubMemberData.user.DisplayName);
  // The permission is one flag of the ClubRequestNodeData class, not a field of the entry, so it
  // applies to all rows alike and has to be set before they are filled.
  SetShown(acceptButton, ClubRequestNodeData::hasPermission);
  SetShown(rejectButton, ClubRequestNodeData::hasPermission);
  if (!ClubRequestNodeData::hasPermission) return;
  Wire(selectButton, clubRequestData_, data.onSelect);
  Wire(acceptButton, clubRequestData_, data.onApprove);
  Wire(rejectButton, clubRequestData_, data.onReject);
}

// Shared by both kinds of request, so it takes just the metadata and the name. The career is a
// text key and is looked up only when present; an empty one gives a blank label.
void NodeApproveDetail::CommonInitDisplayItem(const Metadata& metadata, const std::string& name) {
  const std::string gender(std::string(lv::EnumName(metadata.Profile.Gender())));
  SetSprite(genderIcon, SpriteName([&gender] { return SpriteLoader::LoadGenderIcon(gender); }));
  SetVip(metadata);
  SetPopular(metadata);
  SetText(titleLabel, name);
  SetText(subtitleLabel, metadata.Career.empty() ? std::string() : LocalizationSystem::GetText(metadata.Career));
  SetText(levelLabel, std::to_string(static_cast<int>(metadata.BaseLevel.Level)));
  SetText(followerLabel, LongExtension::ToShortCurrencyFormat(metadata.Profile.FollowerCount));
}

void NodeApproveDetail::SetVip(const Metadata& metadata) {
  const std::int32_t vipPoint = metadata.Activity ? metadata.Activity->VipPoint : 0;
  // Starts as the lowest tier with no name, so a failed lookup leaves a row without VIP icon or
  // label instead of stopping the fill. Missing activity counts as 0 points.
  std::pair<std::string, VipType> tier{std::string(), VipType::vip000};
  try {
    tier = CommunityTown::Database().VipDataContainer().GetVipTierNameAndType(vipPoint);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("A request row's VIP tier did not read: ") + error.what());
  }
  const bool hasVip = tier.second != VipType::vip000;
  SetShown(vipIcon, hasVip);
  if (hasVip) {
    // The sprite key is the tier's enum name behind "icon_", so renaming a VipType value also
    // changes which sprite is loaded.
    const std::string icon = "icon_" + std::string(std::string(lv::EnumName(tier.second)));
    SetSprite(vipIcon, SpriteName([&icon] {
                return SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Profile, icon,
                                                               SpriteLoader::LoadSpriteType::Panel);
              }));
  }
  SetText(vipLabel, tier.first);
}

// The first match wins: game master, customer service, the profile's own Pop, then the step
// reached by popularity points. Only the last fills popularId, and an id X gives the icon
// "icon_X". A failed or empty lookup returns an empty name.
std::string NodeApproveDetail::PopIconName(const Metadata& metadata, std::string& popularId) {
  popularId.clear();
  if (metadata.IsGameMaster) return "icon_pop_gm";
  if (metadata.IsCustomerService) return "icon_pop_cs";
  if (!metadata.Profile.Pop.empty()) return metadata.Profile.Pop;
  try {
    popularId =
        CommunityTown::Database().CharacterProfileDataContainer().GetCurrentPopularId(metadata.Profile.PopularPoint);
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("A request row's popularity step did not read: ") + error.what());
  }
  return popularId.empty() ? std::string() : "icon_" + popularId;
}

// The label depends on popularId and not on the icon: a game master gets an icon with a blank
// label, a player ranked by points gets both, and with no icon name the picture is hidden.
void NodeApproveDetail::SetPopular(const Metadata& metadata) {
  std::string popularId;
  const std::string icon = PopIconName(metadata, popularId);
  SetShown(popIcon, !icon.empty());
  if (!icon.empty()) SetSprite(popIcon, SpriteName([&icon] { return SpriteLoader::LoadUIIconAndMainSprite(icon); }));
  SetText(popLabel, popularId.empty() ? std::string() : LocalizationSystem::GetText(popularId));
}

// Blanks the three pictures but keeps texts, data and listeners. Enabling the row does not bring
// the pictures back; the next InitInfiniteScrollView does.
void NodeApproveDetail::OnDisable() {
  SetSprite(genderIcon, {});
  SetSprite(vipIcon, {});
  SetSprite(popIcon, {});
}

}  // namespace Lumaville

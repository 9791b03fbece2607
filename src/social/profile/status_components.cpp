/*
 * Fills the status parts of a profile from TargetProfileData and handles their taps.
 * RegisterStatusComponents hands the scene one factory per part; a factory builds the objects and
 * wires the references that the part's methods read later. InitializeAsync does the one-time work
 * such as click listeners and badges, SetValueAsync writes the values, and Dispose gives back
 * pinned sprites, badges or the editor. Loads suspend the coroutines, and the profile may close
 * meanwhile, so a part takes a Ref to itself before such a wait and tests it before touching its
 * members again.
 */
#include "social/profile/status_components.hpp"
#include "ui_state/navigator_state.hpp"

#include <algorithm>
#include <any>
#include <cctype>
#include <utility>
#include <vector>

#include "base/format.hpp"
#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "content/sprite_loader.hpp"
#include "core/main_game_message.hpp"
#include "data/game_database.hpp"
#include "data/records/shop_records.hpp"
#include "data/vip_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/activity_records.hpp"
#include "player/club_records.hpp"
#include "player/level_and_exp.hpp"
#include "player/marry_records.hpp"
#include "player/player_records.hpp"
#include "player/wallet.hpp"
#include "social/club/club_lookup.hpp"
#include "social/club/club_manager.hpp"
#include "social/profile/profile_editor.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "town/detail_sheet_doors.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville::Profile {

namespace {

// The information sheet over the profile (nothing before the client is wired).
void OpenSheet(DetailSheet sheet) {
  if (DetailSheetDoors* sheets = ProfileTown::Door<DetailSheetDoors>()) sheets->OpenDetailSheet(sheet, {}, nullptr);
}

using lv::engine::Ref;

// A failed load leaves the image as it was, so one that was built disabled stays hidden instead of
// showing an empty picture.
void ShowSprite(lv::engine::ui::Image* image, const StatusSpritePin::Result& sprite) {
  if (image == nullptr || !sprite) return;
  image->SetSprite(sprite->name());
  image->SetEnabled(true);
}

// The badge's dot as its categories' notifications have it now.
void InitNoti(NotiPoint* badge) {
  if (badge == nullptr) return;
  // One category with a notification is enough to light the dot; a badge without categories gets
  // false and stays dark.
  const bool any = std::any_of(badge->categories.begin(), badge->categories.end(),
                               [](NotiCategory category) { return NotiPoint::HasNotification(category); });
  badge->SetNotiStatus(any);
}

void SwitchOffNoti(NotiPoint* badge) {
  if (badge != nullptr) badge->SetNotiStatus(false);
}

// A click on the button runs the component's OnInteract.
template <class T>
void ListenToClick(lv::engine::ui::Button* button, T* component) {
  if (button == nullptr) return;
  // The listener keeps a Ref, not the raw pointer, so a click that arrives after the component is
  // destroyed does nothing.
  const Ref<T> self(component);
  button->onClick.AddListener([self] {
    if (T* target = self.Get()) target->OnInteract();
  });
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// May be null, and the pointer carries no ownership: read it at once and do not keep it across a
// co_await.
const ::Lumaville::Wallet* TargetWallet() { return TargetProfileData::Wallet().get(); }

}  // namespace

// ---- Level

Level::Level() : textMaterial(std::make_shared<lv::engine::Material>("TextMeshPro/Distance Field")) {
  textMaterial->name = "Level_Text";
}

// The clone gets its own Material object, so setting its outline colour does not write into the
// original's. pinAsset is left out on purpose of ownership: it starts empty, and a Dispose on the
// clone cannot release the original's sprite.
Level::Level(const Level& other)
    : Cloneable(other), text(other.text), bgImage(other.bgImage),
      textMaterial(std::make_shared<lv::engine::Material>(*other.textMaterial)) {}

lv::engine::Task<void> Level::SetValueAsync() {
  const std::int32_t level = TargetProfileData::Metadata.BaseLevel.Level;
  // The index selects the colour and the background; the number shown is still the level itself.
  const std::int32_t index = LevelAndExp::GetLevelIndex(level);
  // Written before the background load, so the number does not wait for the sprite.
  SetLevelText(index);
  co_await SetLevelBg(index);
}

void Level::SetLevelText(std::int32_t levelIndex) {
  lv::engine::ui::Text* label = text.Get();
  if (label == nullptr) return;
  label->SetText(std::to_string(static_cast<std::int32_t>(TargetProfileData::Metadata.BaseLevel.Level)));
  const auto& colors = InGameColor::InGameColorConst::InGameColorData().LevelColors();
  // An index outside the colour list keeps the label's current material. With 10 colours, 0 to 9
  // recolour the outline, while -1 and 10 change the number alone.
  if (levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < colors.size()) {
    textMaterial->SetColor(UnderlayColorProperty, colors[static_cast<std::size_t>(levelIndex)]);
    label->SetFontMaterial(textMaterial->name);
  }
}

lv::engine::Task<void> Level::SetLevelBg(std::int32_t levelIndex) {
  // Releases the background of an earlier call first; otherwise assigning the new pin would drop
  // the old one without disposing it.
  Dispose();
  // The format pads the index to two digits: index 3 gives "UI[Level03]", index 12 gives
  // "UI[Level12]".
  pinAsset = StatusSpritePin::LoadAssetAsync(lv::Format(LevelBgFormat, levelIndex));
  if (lv::engine::ui::Image* background = bgImage.Get()) background->SetEnabled(true);
  // The coroutine waits on its own copy of the pin, because Dispose can reset the member while the
  // load is pending.
  const StatusSpritePin pin = *pinAsset;
  const Ref<Level> self(this);
  const StatusSpritePin::Result sprite = co_await pin.GetResultOrDefaultAsync();
  if (!self.Get()) co_return;
  // A failed load sets an empty sprite name, so no picture of a previous band remains.
  if (lv::engine::ui::Image* background = bgImage.Get()) background->SetSprite(sprite ? sprite->name() : std::string());
}

// Also the reset step of SetLevelBg. Without a pin it returns at once, so repeated calls are
// harmless. The image is cleared before the pin is released, so it does not go on naming a sprite
// that is no longer held.
void Level::Dispose() {
  if (!pinAsset) return;
  if (lv::engine::ui::Image* background = bgImage.Get()) {
    background->SetEnabled(false);
    background->SetSprite("");
  }
  pinAsset->Dispose();
  pinAsset.reset();
}

// ---- Vip

lv::engine::Task<void> Vip::InitializeAsync() {
  // The reward badge concerns the local player's own rewards, so it is left off on another
  // player's profile, while the click is bound on both.
  if (TargetProfileData::IsSelf()) InitNoti(notiVipReward.Get());
  ListenToClick(button.Get(), this);
  co_return;
}

void Vip::OnInteract() {
  BaseProfileComponent::OnInteract();
  OpenSheet(DetailSheet::Vip);
}

lv::engine::Task<void> Vip::SetValueAsync() { co_await SetVipImage(); }

std::string Vip::GetVipIconKey() {
  const auto& activity = TargetProfileData::Metadata.Activity;
  // A target without an activity record counts as 0 points and gets the icon of whatever tier
  // GetVipType returns for 0.
  const std::int32_t points = activity ? activity->VipPoint : 0;
  const VipType type = ProfileTown::Database().VipDataContainer().GetVipType(points);
  return lv::Format("icon_{0}", lv::EnumToString(type));
}

lv::engine::Task<void> Vip::SetVipImage() {
  const Ref<Vip> self(this);
  const SpriteFromAtlasLoader::Sprite sprite = co_await SpriteLoader::SpriteAtlasManager().LoadSpriteByAtlasGroupAsync(
      SpriteAtlasGroup::Profile, GetVipIconKey(), SpriteFromAtlasLoader::LoadSpriteType::Panel);
  if (!self.Get()) co_return;
  if (lv::engine::ui::Image* icon = image.Get()) {
    // Unlike ShowSprite, this enables the image even when the load failed, with an empty sprite
    // name.
    icon->SetSprite(sprite ? sprite->name() : std::string());
    icon->SetEnabled(true);
  }
}

void Vip::Dispose() {
  if (TargetProfileData::IsSelf()) SwitchOffNoti(notiVipReward.Get());
}

// ---- MarryStatus

lv::engine::Task<void> MarryStatus::InitializeAsync() {
  ListenToClick(button.Get(), this);
  const MarryState state = TargetProfileData::Metadata.Marry.MarryState();
  // The enum name in lower case is the localization key: Single looks up "single". Renaming an
  // enum value therefore also changes the key.
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(LocalizationSystem::GetText(LowerCase(lv::EnumToString(state))));
  co_return;
}

void MarryStatus::OnInteract() {
  BaseProfileComponent::OnInteract();
  OpenSheet(DetailSheet::CoupleLevel);
}

lv::engine::Task<void> MarryStatus::SetValueAsync() {
  // A single player has no couple level, so the lookup is skipped and the level label keeps its
  // text. The same happens below when no info comes back.
  if (TargetProfileData::Metadata.Marry.MarryState() == MarryState::Single) co_return;
  const Ref<MarryStatus> self(this);
  const std::shared_ptr<MarryProfileInfo> info = co_await TargetProfileData::GetMarryInfo();
  if (!self.Get() || !info) co_return;
  if (lv::engine::ui::Text* level = marryLevelText.Get()) level->SetText(std::to_string(info->Level));
}

// ---- Club

lv::engine::Task<void> Club::InitializeAsync() {
  const std::shared_ptr<PlayerClubMetadata> club = TargetProfileData::Metadata.Club;
  // Leaves early without activating the object. The factory built it inactive, so a player without
  // a club shows no club part.
  if (!club || club->ClubUid.empty()) co_return;
  const Ref<Club> self(this);
  // Copied by value so that the call below works on a record of its own, whatever happens to the
  // shared metadata during the wait.
  const PlayerClubMetadata record = *club;
  const std::shared_ptr<const ClubMetadata> data = co_await InitClubData(record);
  if (!self.Get()) co_return;
  // Missing club data skips name and picture but not the activation below: the player does have a
  // club, so the part still appears.
  if (data) {
    SetClubNameText(*data);
    co_await ClubImage(data);
    if (!self.Get()) co_return;
  }
  // Activated after the name and picture are in place, so the part does not appear half filled.
  gameObject()->SetActive(true);
  co_await BaseProfileComponent::InitializeAsync();
}

// The record only decides whether there is a club to look for; the final lookup goes by the
// target's user id, not by ClubUid. The result can be null, which InitializeAsync accepts.
lv::engine::Task<std::shared_ptr<const ClubMetadata>> Club::InitClubData(PlayerClubMetadata club) {
  if (club.ClubUid.empty()) co_return nullptr;
  if (TargetProfileData::IsSelf()) co_return ProfileTown::Clubs().MyClubMetadata;
  if (TargetProfileData::ClubData) co_return TargetProfileData::ClubData;
  const std::string userId = TargetProfileData::UserId();
  const std::shared_ptr<const ClubMetadata> loaded = co_await ClubLookup::GetUserClub(userId);
  co_return loaded;
}

void Club::SetClubNameText(const ClubMetadata& club) {
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(club.Name());
}

lv::engine::Task<void> Club::ClubImage(std::shared_ptr<const ClubMetadata> club) {
  std::string address;
  // GetItemSpriteKey writes the key into address and returns whether it found one. Without a key
  // the current picture and its pin stay untouched.
  if (!club || !SpriteLoader::GetItemSpriteKey(club->ProfileImage(), "", std::nullopt, address)) co_return;
  // The earlier pin is disposed before it is overwritten, since afterwards nothing here could
  // release it.
  if (pinAsset) pinAsset->Dispose();
  pinAsset = StatusSpritePin::LoadAssetAsync(address);
  const StatusSpritePin pin = *pinAsset;
  const Ref<Club> self(this);
  const StatusSpritePin::Result sprite = co_await pin.GetResultOrDefaultAsync();
  if (self.Get()) ShowSprite(image.Get(), sprite);
}

void Club::Dispose() {
  if (pinAsset) {
    // The image lets go of the sprite name before the pin that holds the sprite is released.
    if (lv::engine::ui::Image* picture = image.Get()) picture->SetSprite("");
    pinAsset->Dispose();
    pinAsset.reset();
  }
  BaseProfileComponent::Dispose();
}

// ---- the currencies

lv::engine::Task<void> CurrencyAmount::SetValueAsync() {
  // The virtual AmountText supplies the currency's own text, so a new currency needs just that
  // override and its component value.
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(AmountText());
  co_return;
}

// A target whose wallet is not there shows "0" rather than an empty label; the other currencies
// follow the same rule.
std::string Mint::AmountText() const {
  const ::Lumaville::Wallet* wallet = TargetWallet();
  return wallet ? wallet->MintText() : std::string("0");
}

std::string Moon::AmountText() const {
  const ::Lumaville::Wallet* wallet = TargetWallet();
  return wallet ? wallet->MoonText() : std::string("0");
}

std::string Sun::AmountText() const {
  const ::Lumaville::Wallet* wallet = TargetWallet();
  return wallet ? wallet->SunText() : std::string("0");
}

lv::engine::Task<void> Moon::InitializeAsync() {
  if (TargetProfileData::IsSelf()) {
    ListenToClick(button.Get(), this);
  } else if (lv::engine::ui::Button* store = button.Get()) {
    // Hides the button's own object, which the factory makes a child of the part, so the amount
    // beside it stays visible.
    store->gameObject()->SetActive(false);
  }
  co_return;
}

void Moon::OnInteract() {
  BaseProfileComponent::OnInteract();
  // Checked before anything is closed: a refused tap shows the notification and leaves chat and
  // profile as they were.
  if (IsBlockProfile(MainGameMessageState::CurrentMessage())) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_unable_cashshop"), true, true);
    return;
  }
  if (MainSceneDoors* doors = ProfileTown::MainScene()) doors->CloseChat();
  if (SceneNavigator* navigator = ProfileTown::Navigator()) {
    // std::any hands its value back only for the exact type stored, so the store screen has to
    // read a Store::ShopPanelType; passing a plain integer here would not match.
    navigator->CloseAndOpenNewNode(Node::InAppPurchaseStore, nullptr, OpenNodeParameters{std::any(Store::ShopPanelType::Shop)});
  }
}

lv::engine::Task<void> Subscribe::SetValueAsync() { co_return; }

// ---- CharacterData

lv::engine::Task<void> CharacterData::InitializeAsync() {
  if (TargetProfileData::IsSelf()) InitNoti(notiTrophy.Get());
  ListenToClick(button.Get(), this);
  co_return;
}

void CharacterData::OnInteract() {
  BaseProfileComponent::OnInteract();
  // mainPanel is the panel that holds the status parts, so this hides the whole body, including
  // this button, before the other screen opens.
  if (lv::engine::GameObject* body = mainPanel.Get()) body->SetActive(false);
  if (SceneNavigator* navigator = ProfileTown::Navigator()) navigator->GoTo(Node::CharacterData, nullptr, false, true);
}

void CharacterData::Dispose() {
  if (TargetProfileData::IsSelf()) SwitchOffNoti(notiTrophy.Get());
}

// ---- EditMode

lv::engine::Task<void> EditMode::InitializeAsync() {
  // Another player's profile cannot be edited: its button does not show.
  gameObject()->SetActive(TargetProfileData::IsSelf());
  // Stops before the load, so no editor template is fetched for a profile that cannot be edited.
  if (!TargetProfileData::IsSelf()) co_return;
  ListenToClick(button.Get(), this);
  const Ref<EditMode> self(this);
  std::shared_ptr<Loader> loader = co_await Loader::LoadLocationAsync(EditorKey);
  // The component went away during the load. The loader was never stored in instantiateAsset, so
  // no Dispose would reach it and it has to be released here.
  if (!self.Get()) {
    if (loader) loader->Dispose();
    co_return;
  }
  // An unresolved loader is turned into null, so a stored instantiateAsset means a usable
  // template. HasEditorTemplate and CreateEditor rely on a plain null test.
  if (loader && !loader->IsValid()) {
    loader->Dispose();
    loader.reset();
  }
  if (!loader) lv::engine::Debug::LogError(std::string("The template ") + EditorKey + " does not resolve; the profile cannot be edited");
  instantiateAsset = loader;
}

void EditMode::OnInteract() {
  BaseProfileComponent::OnInteract();
  const Ref<EditMode> self(this);
  // The lambda is not a coroutine; it just returns the task of CreateEditor, which takes its own
  // Ref. If the part is gone by then, a completed task lets the overlay finish normally.
  ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() -> lv::engine::Task<void> {
    if (EditMode* edit = self.Get()) return edit->CreateEditor();
    return lv::engine::CompletedTask();
  });
}

lv::engine::Task<void> EditMode::CreateEditor() {
  if (!instantiateAsset) co_return;
  // This local share keeps the loader object alive during the instantiation, even if Dispose
  // resets the member meanwhile.
  const std::shared_ptr<Loader> loader = instantiateAsset;
  const Ref<EditMode> self(this);
  ProfileEditor* editor = co_await loader->InstantiateAsync(editorContainer.Get());
  if (!self.Get() || editor == nullptr) co_return;
  profileEditor = Ref<ProfileEditor>(editor);
  // The editor's close action holds the loader weakly, so an editor that outlives this part does
  // not keep the loader alive. When lock fails, closing has nothing left to release.
  const std::weak_ptr<Loader> held = loader;
  ProfileEditor::CloseEditorAction closeEditor = [held] {
    if (const std::shared_ptr<Loader> template_ = held.lock()) template_->ReleaseInstances();
  };
  // Copied first, because the std::move below would otherwise empty updateComponentValues and the
  // next editor would get no callback.
  SetComponentValueAction setComponentValue = updateComponentValues;
  co_await editor->Initialize(std::move(closeEditor), std::move(setComponentValue));
}

// The editor is disposed while the loader that instantiated it still exists; the loader follows.
// Both steps accept a missing object, so this also works when no editor was opened.
void EditMode::Dispose() {
  if (ProfileEditor* editor = profileEditor.Get()) editor->Dispose();
  profileEditor = nullptr;
  if (instantiateAsset) instantiateAsset->Dispose();
  instantiateAsset.reset();
}

// ---- the screen's parts

namespace {

lv::engine::ui::Text* MakeText(const char* name, lv::engine::Transform* parent, float width = 200, float height = 48) {
  return CreateUiPart(name, parent, width, height)->AddComponent<lv::engine::ui::Text>();
}

lv::engine::ui::Button* MakeButtonOn(lv::engine::GameObject* object) { return object->AddComponent<lv::engine::ui::Button>(); }

NotiPoint* MakeBadge(lv::engine::Transform* parent, NotiCategory category) {
  lv::engine::GameObject* object = CreateUiPart("Noti", parent, 32, 32);
  object->AddComponent<lv::engine::ui::Image>();
  auto* badge = object->AddComponent<NotiPoint>();
  badge->categories = {category};
  // Starts hidden. InitNoti runs only on the own profile, so on another player's profile nothing
  // here switches the badge on.
  object->SetActive(false);
  return badge;
}

// T must be a component with a text reference, as CurrencyAmount declares; the label set here is
// the one its SetValueAsync writes.
template <class T>
T* MakeCurrency(const char* name, lv::engine::Transform* panel) {
  lv::engine::GameObject* object = CreateUiPart(name, panel, 260, 60);
  auto* currency = object->AddComponent<T>();
  currency->text = MakeText("Amount", object->transform());
  return currency;
}

}  // namespace

void RegisterStatusComponents() {
  using Pass = UserProfileScene::Pass;
  using lv::engine::GameObject;
  using lv::engine::Transform;
  UserProfileScene::RegisterComponent(Pass::Main, [](Transform* panel, Transform*) {
    GameObject* object = CreateUiPart("Level", panel, 120, 120);
    auto* level = object->AddComponent<Level>();
    level->bgImage = object->AddComponent<lv::engine::ui::Image>();
    // Off until SetLevelBg starts a load, so no empty background shows before that.
    level->bgImage->SetEnabled(false);
    level->text = MakeText("Value", object->transform(), 120, 60);
    return level;
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](Transform* panel, Transform*) {
    GameObject* object = CreateUiPart("Vip", panel, 120, 120);
    auto* vip = object->AddComponent<Vip>();
    vip->button = MakeButtonOn(object);
    vip->image = CreateUiPart("Icon", object->transform(), 96, 96)->AddComponent<lv::engine::ui::Image>();
    vip->image->SetEnabled(false);
    vip->notiVipReward = MakeBadge(object->transform(), NotiCategory::vipRankReward);
    return vip;
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](Transform* panel, Transform*) {
    GameObject* object = CreateUiPart("MarryStatus", panel, 300, 60);
    auto* marry = object->AddComponent<MarryStatus>();
    marry->button = MakeButtonOn(object);
    marry->text = MakeText("State", object->transform());
    marry->marryLevelText = MakeText("CoupleLevel", object->transform(), 80);
    return marry;
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](Transform* panel, Transform*) {
    GameObject* object = CreateUiPart("Club", panel, 400, 80);
    auto* club = object->AddComponent<Club>();
    club->text = MakeText("Name", object->transform(), 300);
    club->image = CreateUiPart("Picture", object->transform(), 80, 80)->AddComponent<lv::engine::ui::Image>();
    club->image->SetEnabled(false);
    // Inactive from the start; Club::InitializeAsync activates it once it knows that the player
    // has a club.
    object->SetActive(false);
    return club;
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](Transform* panel, Transform*) { return MakeCurrency<Mint>("Mint", panel); });
  UserProfileScene::RegisterComponent(Pass::Main, [](Transform* panel, Transform*) {
    auto* moon = MakeCurrency<Moon>("Moon", panel);
    // The button sits on a child object instead of the part itself, which lets
    // Moon::InitializeAsync hide it without hiding the amount.
    moon->button = CreateUiPart("Store", moon->transform(), 60, 60)->AddComponent<lv::engine::ui::Button>();
    return moon;
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](Transform* panel, Transform*) { return MakeCurrency<Sun>("Sun", panel); });
  UserProfileScene::RegisterComponent(Pass::Main, [](Transform* panel, Transform*) {
    GameObject* object = CreateUiPart("Subscribe", panel, 300, 60);
    auto* subscribe = object->AddComponent<Subscribe>();
    subscribe->text = MakeText("Value", object->transform());
    return subscribe;
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](Transform* panel, Transform*) {
    GameObject* object = CreateUiPart("CharacterData", panel, 120, 120);
    auto* entry = object->AddComponent<CharacterData>();
    entry->button = MakeButtonOn(object);
    entry->mainPanel = panel->gameObject();
    entry->notiTrophy = MakeBadge(object->transform(), NotiCategory::trophy);
    return entry;
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](Transform* panel, Transform* popupLayer) {
    GameObject* object = CreateUiPart("EditMode", panel, 120, 120);
    auto* edit = object->AddComponent<EditMode>();
    edit->button = MakeButtonOn(object);
    // The editor is instantiated under the popup layer, not under the panel that holds the status
    // parts.
    edit->editorContainer = popupLayer;
    return edit;
  });
}

}  // namespace Lumaville::Profile

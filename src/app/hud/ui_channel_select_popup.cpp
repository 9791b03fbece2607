/*
 * Drives the popup that lets a player pick a map of a location and then a channel on it. MakePlace
 * builds and initialises the popup on the canvas. From then on ShowChannelsPopup takes either the
 * single-map or the several-maps path, and both end in OnSelectMap, which queries the match module
 * and fills the channel buttons. A click on a button with room travels through OnSelectChannel to
 * the caller's finish action. The coroutines hold a lifetime token and test it after waiting,
 * since the popup may be destroyed meanwhile. Map nodes are instantiated and destroyed, whereas
 * channel buttons are borrowed from a pool and must be returned.
 */
#include "town/beginner_guide_events.hpp"
#include "app/hud/ui_channel_select_popup.hpp"
#include "dialog/ui_guide_popup.hpp"
#include "ui_state/navigator_state.hpp"

#include <algorithm>
#include <utility>

#include "world/match/main_game_match_manager.hpp"
#include "world/match/nakama_match_connect.hpp"
#include "core/color_utils.hpp"
#include "core/config.hpp"
#include "core/pooling.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "core/ui_extensions.hpp"
#include "data/game_database.hpp"
#include "data/sfx_data.hpp"
#include "data/travel_data_container.hpp"
#include "engine/debug.hpp"
#include "player/player_data.hpp"
#include "services/content/assets.hpp"
#include "services/content/content_system.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/small_widgets.hpp"
#include "world/change_segment_button.hpp"

namespace Lumaville {

using lv::engine::Task;
using lv::engine::Transform;

namespace {

// Returns a reference to the shared slot, so that Init can store the popup in it and the
// destructor can clear it.
UiChannelSelectPopup*& CanvasPopup() { return CanvasInstance<UiChannelSelectPopup>(); }

// Without a sound manager the call does nothing, so the popup also works where no sound is set up.
void PlaySfx(SfxEnum sfx) {
  if (SoundManager* sound = SoundManager::GetExitInstance()) sound->PlayOneShotSFX(SfxData::GetSfxName(sfx));
}

// The popup of the canvas place: owned by the place's object, gone with it.
class ChannelSelectPopupHolder final : public lv::engine::Behaviour {
 public:
  std::unique_ptr<UiChannelSelectPopup> popup = std::make_unique<UiChannelSelectPopup>();
};

// The order matters: AddComponent creates the holder with its popup, Build makes the widgets, and
// Init then wires the close button and preloads the template that Build left behind. The returned
// object is the popup's own root, not the holder around it.
lv::engine::GameObject* MakePlace(Transform* parent) {
  // Stretched over the canvas, so the popup's panel is fitted inside the screen.
  lv::engine::GameObject* holderObject = PopupParts::Fill("MatchSelectHolder", parent)->gameObject();
  auto* holder = holderObject->AddComponent<ChannelSelectPopupHolder>();
  holder->popup->Build(holderObject->transform());
  holder->popup->Init();
  return holder->popup->popupObject.Get();
}

}  // namespace

// ---- MapSelect

MapSelect* MapSelect::Build(Transform* parent) {
  // The template stays hidden; ShowMultipleMaps copies it, and Init switches the copy on. The
  // child names given here are the ones TakeOwnWidgets looks up, so both places must change
  // together.
  lv::engine::ui::Text* text = nullptr;
  lv::engine::ui::Button* pushButton = PopupParts::PushButton("MapSelect", parent, &text, {280, 200});
  auto* node = pushButton->gameObject()->AddComponent<MapSelect>();
  node->button = pushButton;
  node->label = text;
  node->icon = PopupParts::Picture("Icon", pushButton->transform(), {260, 150});
  node->selectImage = PopupParts::Picture("Selected", pushButton->transform(), {280, 200})->gameObject();
  node->lockIcon = PopupParts::Picture("Lock", pushButton->transform(), {60, 60})->gameObject();
  pushButton->gameObject()->SetActive(false);
  return node;
}

// A fresh copy may still refer to the template's widgets, so the references are found again by
// child name below this node. It has to run before Init, which would otherwise write the map's
// picture and name into the wrong node.
void MapSelect::TakeOwnWidgets() {
  button = gameObject()->GetComponent<lv::engine::ui::Button>();
  PopupParts::OwnWidget(this, icon, "Icon");
  lv::engine::Transform* own = transform();
  // A missing child leaves the reference as it was.
  if (Transform* child = own->Find("Label")) label = child->gameObject()->GetComponent<lv::engine::ui::Text>();
  if (Transform* child = own->Find("Selected")) selectImage = child->gameObject();
  if (Transform* child = own->Find("Lock")) lockIcon = child->gameObject();
}

// Binds a node to its map and makes it visible. The data is stored first because the click handler
// passes on the members, not the arguments.
void MapSelect::Init(const std::string& iconSprite, const std::string& value, std::string id,
                     std::vector<std::string> zones, bool open, OnClick click) {
  if (icon) icon->SetSprite(iconSprite);
  if (label) label->SetText(value);
  mapId = std::move(id);
  zoneIds = std::move(zones);
  isOpen = open;
  onClick = std::move(click);
  BasePopup::SetButton(button.Get(), [this] { OnSelect(); });
  // Both conditions are needed: an open map with an empty zone list is locked just like a closed
  // map with three zones.
  const bool usable = !zoneIds.empty() && isOpen;
  if (lockIcon) lockIcon->SetActive(!usable);
  if (button) button->SetInteractable(usable);
  if (selectImage) selectImage->SetActive(false);
  gameObject()->SetActive(true);
}

// The highlight goes on before the callback runs. The popup then takes it off the node selected
// earlier, so a second click on the selected map leaves its highlight in place.
void MapSelect::OnSelect() {
  if (selectImage) selectImage->SetActive(true);
  if (onClick) onClick(mapId, zoneIds, isOpen);
}

void MapSelect::OnDeSelect() {
  if (selectImage) selectImage->SetActive(false);
}

// Lets go of the picture before the node is destroyed; the name and the ids are left alone.
void MapSelect::Reset() {
  if (icon) icon->SetSprite("");
}

// ---- UiMatchButton

UiMatchButton* UiMatchButton::Build(Transform* parent) {
  // Makes the hidden template for the pool. Its rows are named Zone0 to Zone3, and the same names
  // form the paths that TakeOwnWidgets searches.
  lv::engine::ui::Text* name = nullptr;
  lv::engine::ui::Button* pushButton = PopupParts::PushButton("ChannelButton", parent, &name, {300, 260});
  auto* channel = pushButton->gameObject()->AddComponent<UiMatchButton>();
  channel->button = pushButton;
  channel->buttonNameText = name;
  for (int i = 0; i < kZoneRows; ++i) {
    lv::engine::RectTransform* row = PopupParts::Rect("Zone" + std::to_string(i), pushButton->transform(), {280, 40});
    channel->zonePopulationTexts.emplace_back(PopupParts::Label("Population", row, {280, 40}));
  }
  pushButton->gameObject()->SetActive(false);
  return channel;
}

// The list keeps the length it got from the template and each entry is replaced in place. For
// index 2 the path is "Zone2/Population", below this button.
void UiMatchButton::TakeOwnWidgets() {
  button = gameObject()->GetComponent<lv::engine::ui::Button>();
  if (Transform* child = transform()->Find("Label")) buttonNameText = child->gameObject()->GetComponent<lv::engine::ui::Text>();
  for (int i = 0; i < static_cast<int>(zonePopulationTexts.size()); ++i) {
    PopupParts::OwnWidget(this, zonePopulationTexts[i], "Zone" + std::to_string(i) + "/Population");
  }
}

// The regular limit, also for developers: their higher limit counts in the click check but is not
// displayed.
std::int32_t UiMatchButton::MaxLimit() { return UiChannelSelectPopup::ChannelLimit; }

// Both steps are inclusive. With a limit of 20 the steps are 6 and 13, so 6 gets the first colour,
// 7 and 13 the second, and 14 the third.
std::string_view UiMatchButton::DensityColorCode(std::int32_t population) {
  if (population <= UiChannelSelectPopup::lowDense) return lowDenseColorCode;
  if (population <= UiChannelSelectPopup::mediumDense) return highDenseColorCode;
  return maxDenseColorCode;
}

// The entries are one channel's zones, and the target zone's entry becomes the channel that a
// click hands on. The count is checked before anything is written, so a refused button keeps its
// former state and the caller can put it back in the pool.
bool UiMatchButton::SetMatchData(const std::vector<SystemChannelInfo>& entries,
                                 std::function<void(const SystemChannelInfo&)> onClick,
                                 const std::string& targetZoneId) {
  const auto isTarget = [&targetZoneId](const SystemChannelInfo& entry) { return entry.Area == targetZoneId; };
  if (std::count_if(entries.begin(), entries.end(), isTarget) != 1) return false;
  channelInfo = *std::find_if(entries.begin(), entries.end(), isTarget);
  if (buttonNameText) {
    buttonNameText->SetText(lv::Format("{0} {1}", LocalizationSystem::GetText("channel"), channelInfo->ChannelNumber));
  }
  onSelectChannel = std::move(onClick);
  BasePopup::SetButton(button.Get(), [this] { OnSelectChannel(); });
  // Row i shows entry i, so the caller's sorting decides which zone stands where. Rows beyond the
  // entries are hidden, and entries beyond the rows are not displayed.
  const std::int32_t limit = MaxLimit();
  for (std::size_t i = 0; i < zonePopulationTexts.size(); ++i) {
    lv::engine::ui::Text* text = zonePopulationTexts[i].Get();
    if (!text) continue;
    // The row is the label's parent, so hiding it takes the whole line away; a label without a
    // parent is switched itself.
    lv::engine::GameObject* row = text->transform()->parent() ? text->transform()->parent()->gameObject() : text->gameObject();
    if (i >= entries.size()) {
      row->SetActive(false);
      continue;
    }
    // A pooled button may come back with rows hidden by a channel that had fewer zones.
    row->SetActive(true);
    // The shown number is capped while the colour uses the real one: 23 people at a limit of 20
    // read "20/20".
    text->SetText(lv::Format("{0}/{1}", std::min(limit, entries[i].Population), limit));
    text->SetColor(ColorUtils::GetRGBColor(DensityColorCode(entries[i].Population)));
  }
  return true;
}

// Compares the target zone's population, as it was when the list was fetched, with the limit for
// this kind of player. At a limit of 20, a population of 20 is full for a player, while a
// developer gets in up to 24.
void UiMatchButton::OnSelectChannel() {
  if (!channelInfo) return;
  const std::int32_t limit =
      PlayerData::IsDeveloper() ? UiChannelSelectPopup::ChannelLimitForDev : UiChannelSelectPopup::ChannelLimit;
  if (channelInfo->Population < limit) {
    // The guide hears of the click before the action runs, and just for a channel with room.
    BeginnerGuideEvents::ClickButtonGuide().Invoke();
    if (onSelectChannel) onSelectChannel(*channelInfo);
    return;
  }
  // A guide waits on the channel buttons: a full one answers nothing.
  if (UiGuidePopup::IsUiGuideMode()) return;
  UIAlertPopupData record;
  record.message = LocalizationSystem::GetText(NakamaMatchConnect::kChannelFullKey);
  NavigatorState::ShowAlertPopup(std::move(record));
}

// ---- UiChannelSelectPopup

void UiChannelSelectPopup::ComputeLimits() {
  // Integer division rounds the colour steps down: a server limit of 50 gives 16 and 33, with 55
  // for developers. A server value of zero or less is replaced by the fallback, so ChannelLimit
  // never stays at the zero that marks it as not yet computed.
  const std::int32_t server = Config::GetMatchLimit(SegmentType::System);
  const std::int32_t limit = server > 0 ? server : kFallbackLimit;
  ChannelLimit = limit;
  ChannelLimitForDev = limit + kDeveloperExtra;
  lowDense = limit / 3;
  mediumDense = (2 * limit) / 3;
}

UiChannelSelectPopup::UiChannelSelectPopup() = default;

UiChannelSelectPopup::~UiChannelSelectPopup() {
  // Ending the lifetime first makes waiting coroutines and a pending fade callback find a dead
  // token and leave the members alone.
  EndLifetime();
  // Cleared only if the slot still holds this popup, so that a newer one registered by its own
  // Init is kept.
  if (CanvasPopup() == this) CanvasPopup() = nullptr;
  pinAssetsGroup.Dispose();
}

UiChannelSelectPopup* UiChannelSelectPopup::Canvas() { return CanvasPopup(); }

// Creates the widgets, the two templates among them, and leaves the popup hidden. Must come before
// Init, which reads the close button, the panel and the button template.
void UiChannelSelectPopup::Build(Transform* parent) {
  lv::engine::RectTransform* panel = PopupParts::PopupRoot("ChannelSelectPopup", parent, popupObject, {1400, 900});
  subPopupObject = panel;
  headerText = PopupParts::Label("Header", panel, {800, 70});
  zoneText = PopupParts::Label("Zone", panel, {600, 50});
  npcText = PopupParts::Label("Npc", panel, {600, 50});
  descriptionText = PopupParts::Label("Description", panel, {600, 120});
  singleMapImage = PopupParts::Picture("SingleMap", panel, {600, 360});
  multipleMapContainer = PopupParts::Rect("Maps", panel, {1300, 220});
  contentParent = PopupParts::Rect("Channels", panel, {1300, 300});
  closeButton = PopupParts::PushButton("CloseButton", panel, nullptr, {80, 80});
  lv::engine::ui::Button* tooltip = PopupParts::PushButton("ToolTipButton", panel, nullptr, {60, 60});
  // The component is added in code, so its button reference has to be set by hand.
  toolTipButton = tooltip->gameObject()->AddComponent<ToolTipButton>();
  toolTipButton->button = tooltip;
  mapSelectPrefab = MapSelect::Build(panel);
  channelButtonPrefab = UiMatchButton::Build(panel);
  popupObject->SetActive(false);
}

void UiChannelSelectPopup::Init() {
  SetButton(closeButton.Get(), [this] { OnClose(); });
  if (subPopupObject) {
    // The panel is fitted into the rectangle around it; if the parent is not a rectangle the fit
    // is skipped.
    auto* border = dynamic_cast<lv::engine::RectTransform*>(subPopupObject->transform()->parent());
    if (border) UIExtensions::RescaleToFit(subPopupObject.Get(), border, 30, 30);
  }
  // The pool name must be the one used when buttons are taken and returned, or the preloaded ones
  // would lie unused.
  if (Pooling* pooling = Pooling::Instance(); pooling && channelButtonPrefab) {
    pooling->PreLoad(std::string(kChannelButtonPool), channelButtonPrefab->gameObject(), 20);
  }
  CanvasPopup() = this;
}

// Opens the popup and picks the path by the number of maps: none empties the picture and texts,
// one goes to ShowSingleMap, several go to ShowMultipleMaps. The map work is started and not
// waited for, so this returns before the channels have arrived.
void UiChannelSelectPopup::ShowChannelsPopup(std::string locationId, OnFinish finish) {
  if (ChannelLimit == 0) ComputeLimits();
  PlaySfx(SfxEnum::openMenu);
  ShowPopup();
  onFinish = std::move(finish);
  // Forgetting the last map is needed for reopening: OnSelectMapNode ignores a map that is already
  // current, so the same first map would otherwise get no channels.
  currentMapId.clear();
  const TravelDataContainer::MapZones maps = GameDatabase::Instance().TravelDataContainer().GetMapDataDictByLocationId(locationId);
  std::vector<std::pair<std::string, std::vector<std::string>>> entries;
  // Copied into a list of its own, because the coroutine keeps using the maps after this method
  // has returned.
  for (const auto& [mapId, zones] : maps) entries.emplace_back(mapId, zones);
  if (entries.size() > 1) {
    ShowMultipleMaps(this, std::move(locationId), std::move(entries)).Forget();
    return;
  }
  if (toolTipButton) toolTipButton->SetTooltipType(TooltipType::Travel_Single);
  PopupParts::SetVisible(singleMapImage.Get(), true);
  PopupParts::SetVisible(multipleMapContainer.Get(), false);
  if (entries.empty()) {
    // No open map: no picture, no texts, no channels.
    if (singleMapImage) singleMapImage->SetSprite("");
    SetText(zoneText.Get(), "");
    SetText(npcText.Get(), "");
    SetText(descriptionText.Get(), "");
    return;
  }
  ShowSingleMap(this, entries.front().first, entries.front().second).Forget();
}

// Builds one node per map, then selects the first one, which starts the channel query through the
// node's callback. The arguments are taken by value so that they outlive the caller's locals while
// pictures load.
Task<void> UiChannelSelectPopup::ShowMultipleMaps(UiChannelSelectPopup* self, std::string locationId,
                                                  std::vector<std::pair<std::string, std::vector<std::string>>> maps) {
  const lv::core::LifetimeToken alive = self->AliveToken();
  if (self->toolTipButton) self->toolTipButton->SetTooltipType(TooltipType::Travel_Multi);
  if (self->headerText) self->headerText->SetText(LocalizationSystem::GetText(locationId));
  PopupParts::SetVisible(self->singleMapImage.Get(), false);
  PopupParts::SetVisible(self->multipleMapContainer.Get(), true);
  // Nodes of an earlier opening are removed first, so that they do not stand beside the new ones.
  self->DestroyMapNodes();
  const TravelDataContainer& travel = GameDatabase::Instance().TravelDataContainer();
  for (auto& [mapId, zones] : maps) {
    // The pictures are awaited one after another, which keeps the nodes in the order of the list.
    // The popup may be gone after each wait, hence the check inside the loop.
    std::string sprite = co_await MapSprite(self, mapId);
    if (!alive) co_return;
    // A map without a picture is left out for players, while developers still get its node with an
    // empty icon.
    if (sprite.empty() && !PlayerData::IsDeveloper()) continue;
    auto* copy = lv::engine::Object::Instantiate(self->mapSelectPrefab.Get(), self->multipleMapContainer.Get());
    copy->TakeOwnWidgets();
    copy->Init(sprite, LocalizationSystem::GetText(mapId), mapId, zones, travel.IsMapOpen(mapId),
               [self](const std::string& id, const std::vector<std::string>& ids, bool open) {
                 self->OnSelectMapNode(id, ids, open);
               });
    self->mapNodes[mapId] = copy;
  }
  // Reached with no nodes when no map had a picture; there is nothing to select, so no query is
  // sent.
  if (self->mapNodes.empty()) {
    lv::engine::Debug::LogWarning("No map of " + locationId + " can be shown");
    co_return;
  }
  // The first map in the location's order.
  for (const auto& [mapId, zones] : maps) {
    if (auto it = self->mapNodes.find(mapId); it != self->mapNodes.end()) {
      it->second->OnSelect();
      break;
    }
  }
}

Task<void> UiChannelSelectPopup::ShowSingleMap(UiChannelSelectPopup* self, std::string mapId,
                                               std::vector<std::string> zoneIds) {
  const lv::core::LifetimeToken alive = self->AliveToken();
  // Set before the first wait, since there is no node click here to set it and OnSelectChannel
  // reports this id to the caller.
  self->currentMapId = mapId;
  std::string sprite = co_await MapSprite(self, mapId);
  if (!alive) co_return;
  if (self->singleMapImage) self->singleMapImage->SetSprite(sprite);
  if (self->headerText) self->headerText->SetText(LocalizationSystem::GetText(mapId));
  // The single map is treated as open, so its texts are shown and its channels are queried.
  co_await OnSelectMap(self, mapId, std::move(zoneIds), true);
}

// Returns the address as the sprite name once the picture has really loaded, and an empty string
// otherwise. For the id "farm" the address is "map/farm.png".
Task<std::string> UiChannelSelectPopup::MapSprite(UiChannelSelectPopup* self, std::string mapId) {
  if (lv::services::content::ContentSystem::Current() == nullptr) co_return std::string();
  const std::string address = "map/" + mapId + ".png";
  Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite> pin;
  // The pin stays in the group until the popup closes, so asking for the same map again reuses it.
  if (!self->pinAssetsGroup.TryGetValue(address, pin)) {
    std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>> loaded;
    self->pinAssetsGroup.LoadSingleAssetAsync(address, loaded);
    if (loaded) pin = *loaded;
  }
  std::shared_ptr<const lv::services::content::Sprite> sprite = co_await pin.GetResultOrDefaultAsync();
  co_return sprite ? address : std::string();
}

// Moves the selection from one node to another. The node itself has already lit its highlight, so
// just the former one has to be dimmed here.
void UiChannelSelectPopup::OnSelectMapNode(const std::string& mapId, const std::vector<std::string>& zoneIds,
                                           bool isOpen) {
  if (!currentMapId.empty()) {
    if (currentMapId == mapId) return;
    if (auto it = mapNodes.find(currentMapId); it != mapNodes.end()) it->second->OnDeSelect();
  }
  currentMapId = mapId;
  OnSelectMap(this, mapId, zoneIds, isOpen).Forget();
}

// Refreshes the texts and the channel list for one map. The overlay is put up first and must come
// down again on every way out, including the one where the popup no longer exists.
Task<void> UiChannelSelectPopup::OnSelectMap(UiChannelSelectPopup* self, std::string mapId,
                                             std::vector<std::string> zoneIds, bool isOpen) {
  const lv::core::LifetimeToken alive = self->AliveToken();
  NavigatorState::ShowClearOverlay();
  SetText(self->zoneText.Get(), isOpen ? LocalizationSystem::GetText(mapId + "_zone") : "");
  SetText(self->npcText.Get(), isOpen ? LocalizationSystem::GetText(mapId + "_npc") : "");
  SetText(self->descriptionText.Get(), isOpen ? LocalizationSystem::GetText(mapId + "_des") : "");
  // The old buttons go back before the query, so channels of the previous map cannot be chosen
  // while waiting.
  self->ReturnChannelButtons();
  // A closed map has its texts emptied and its buttons removed, and the server is not asked.
  if (!isOpen) {
    NavigatorState::HideClearOverlay();
    co_return;
  }
  MainGameMatchManager* match = MainGameMatchManager::Current();
  std::optional<SystemChannelResponse> response;
  if (match) {
    QuerySystemMatchRequest request;
    request.areas = zoneIds;
    response = co_await match->NakamaMatchConnect().QuerySystemArea(std::move(request));
  } else {
    lv::engine::Debug::LogError("The channel popup needs the main scene's match module");
  }
  if (!alive) {
    NavigatorState::HideClearOverlay();
    co_return;
  }
  // No answer, or no match module, closes the popup as the close button would. A map without zones
  // keeps an empty list.
  if (!response) {
    self->OnClose();
  } else if (!zoneIds.empty()) {
    self->ShowChannels(*response, zoneIds.front());
  }
  NavigatorState::HideClearOverlay();
}

// Groups the flat answer by channel number, counting up from 1. The first number without entries
// ends the loop, so the numbering has to be continuous: 1, 2, 3 gives three buttons.
void UiChannelSelectPopup::ShowChannels(const SystemChannelResponse& response, const std::string& targetZoneId) {
  for (std::int32_t channel = 1;; ++channel) {
    std::vector<SystemChannelInfo> entries;
    for (const SystemChannelInfo& info : response.matchInfos) {
      if (info.ChannelNumber == channel) entries.push_back(info);
    }
    if (entries.empty()) break;
    // Sorting by area makes the order of the zone rows independent of the order in the answer.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SystemChannelInfo& a, const SystemChannelInfo& b) { return a.Area < b.Area; });
    CreateChannelButton(entries, targetZoneId);
  }
}

void UiChannelSelectPopup::CreateChannelButton(const std::vector<SystemChannelInfo>& entries,
                                               const std::string& targetZoneId) {
  Pooling* pooling = Pooling::Instance();
  if (!pooling || !channelButtonPrefab) return;
  const std::string pool(kChannelButtonPool);
  UiMatchButton* channel = pooling->GetObjectUi<UiMatchButton>(pool, channelButtonPrefab.Get(), contentParent.Get());
  if (!channel) return;
  // A pooled button is a copy of the template, so it must find its own labels before SetMatchData
  // writes to them.
  channel->TakeOwnWidgets();
  channel->gameObject()->SetActive(true);
  const bool bound =
      channel->SetMatchData(entries, [this](const SystemChannelInfo& info) { OnSelectChannel(info); }, targetZoneId);
  if (!bound) {
    // Without exactly one entry of the map's first zone the button would stand for nothing.
    lv::engine::Debug::LogWarning(lv::Format("Channel {0} has no single entry of the zone {1}: it is not listed",
                                             entries.front().ChannelNumber, targetZoneId));
    // Returned here because it is not in uiMatchButtons, the list that ReturnChannelButtons works
    // through.
    pooling->ReturnObject(pool, channel->gameObject());
    return;
  }
  uiMatchButtons.push_back(channel);
}

// The list is cleared even without a pool, so that a button is not handed back twice.
void UiChannelSelectPopup::ReturnChannelButtons() {
  Pooling* pooling = Pooling::GetExitInstance();
  for (UiMatchButton* channel : uiMatchButtons) {
    if (pooling && channel) pooling->ReturnObject(std::string(kChannelButtonPool), channel->gameObject());
  }
  uiMatchButtons.clear();
}

// Each icon is emptied before its node is destroyed; clearing the map then drops the pointers,
// which must not be used any more.
void UiChannelSelectPopup::DestroyMapNodes() {
  for (auto& [mapId, node] : mapNodes) {
    node->Reset();
    lv::engine::Object::Destroy(node->gameObject());
  }
  mapNodes.clear();
}

void UiChannelSelectPopup::OnSelectChannel(const SystemChannelInfo& channel) {
  // The argument lives in the clicked button, which goes back to the pool on closing, so the fade
  // callback needs its own copy.
  SystemChannelInfo chosen = channel;
  const lv::core::LifetimeToken alive = AliveToken();
  auto finish = [this, alive, chosen] {
    if (!alive) return;
    // The action and the map id are copied before closing and the action runs last, so it may open
    // the popup again and replace onFinish without disturbing this call.
    OnFinish action = onFinish;
    std::string mapId = currentMapId;
    CloseChannelSelectPopup();
    if (action) action(chosen, mapId);
  };
  // With a navigator the closing is left to the fade's callback; without one it happens at once.
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) {
    navigator->FadeIn(finish);
  } else {
    finish();
  }
}

// Brings the popup back to its resting state. The nodes and the single picture let go of their
// sprites before the group that pins them is disposed.
void UiChannelSelectPopup::CloseChannelSelectPopup() {
  // An opening without maps does not set the header, so this general title is what it shows.
  if (headerText) headerText->SetText(LocalizationSystem::GetText("main_travel"));
  DestroyMapNodes();
  ReturnChannelButtons();
  HidePopup();
  if (singleMapImage) singleMapImage->SetSprite("");
  pinAssetsGroup.Dispose();
}

void UiChannelSelectPopup::OnClose() {
  // The return trip needs a remembered node; without one the popup just closes. The finish action
  // is not called on this path.
  if (ChangeSegmentButton::LastNode) {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->GoTo(*ChangeSegmentButton::LastNode);
  }
  PlaySfx(SfxEnum::cancel);
  CloseChannelSelectPopup();
}

void UiChannelSelectPopup::Register() {
  // Just the factory is handed over here; the popup itself comes into being when MakePlace is
  // called.
  NavigatorCanvas::RegisterPopupPlace(NavigatorCanvas::kMatchSelect, &MakePlace);
}

void UiChannelSelectPopup::Unregister() {
  NavigatorCanvas::RegisterPopupPlace(NavigatorCanvas::kMatchSelect, nullptr);
}

void UiChannelSelectPopup::ResetForTests() {
  // Zero makes the next opening compute the limits again.
  ChannelLimit = 0;
  ChannelLimitForDev = 0;
  lowDense = 0;
  mediumDense = 0;
  ChangeSegmentButton::LastNode.reset();
}

}  // namespace Lumaville

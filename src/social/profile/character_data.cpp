/*
 * Runs the screen that compares a target player with the local one, and builds its widget tree in
 * code. Opening starts an unawaited task that restores the saved comparison choice, wires the
 * tabs, waits for fresh metadata and then fills the names, icons and current page. A tab change
 * hides the old page panel, shows the new one and lets it load on its first showing. The
 * comparison flag belongs to the screen and is pushed into the four panels, so a page shown later
 * already knows whether its own column is wanted. Coroutines test a Ref or a lifetime token after
 * waiting, because the screen can be destroyed meanwhile.
 */
#include "social/profile/character_data.hpp"

#include <exception>
#include <initializer_list>
#include <utility>

#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/ui_figure.hpp"
#include "base/culture.hpp"
#include "core/load_action.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "social/community/psn_matching_manager.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/target_profile_data.hpp"
#include "ui/navigation/node.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/radar_chart.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "world/main_game_character_manager.hpp"

namespace Lumaville {

namespace CharaterData {

void CharacterDataSubButton::SetClickListener(std::function<void(CharacterDataState)> onClick,
                                              CharacterDataState tabState) {
  // The state is kept even when there is no button to listen to. The listener captures its own
  // copy of tabState, so a later change of the field does not alter what a click reports.
  state = tabState;
  if (!button) return;
  button->onClick.AddListener([onClick = std::move(onClick), tabState] {
    if (onClick) onClick(tabState);
  });
}

template <class T>
void CharacterDataStatePanel<T>::ShowState() {
  // The own column is filled here, each time the page is shown while comparing. The target column
  // is only made visible, as its data comes from Init.
  if (IsComparing && ownShowData) ownShowData->ShowOwnData();
  if (targetShowData) targetShowData->Show();
}

template <class T>
void CharacterDataStatePanel<T>::HideState() {
  // Both columns are hidden whatever IsComparing says, so nothing of this page stays behind under
  // the next tab.
  if (ownShowData) ownShowData->Hide();
  if (targetShowData) targetShowData->Hide();
}

template <class T>
void CharacterDataStatePanel<T>::Init(std::string targetUserId) {
  // Coming back to a tab stops here, so the target's data is not loaded again.
  if (isInit) return;
  // The activity test covers the parents too: an own column that is switched off, or sits under a
  // hidden object, is not filled now. ShowState or SetStateComparison fills it when it is turned
  // on.
  if (ownShowData && ownShowData->gameObject()->activeInHierarchy()) ownShowData->ShowOwnData();
  if (targetShowData) {
    if (targetUserId == PlayerData::UserId) {
      targetShowData->ShowOwnData();
    } else {
      targetShowData->ShowData(targetUserId);
    }
  }
  isInit = true;
}

template <class T>
void CharacterDataStatePanel<T>::SetStateComparison(bool isShow, bool isNowActive) {
  // The flag is stored even for a page in the background, because its next ShowState reads it.
  // Turning the comparison off hides the own column on any page, while turning it on shows the
  // column only on the current page.
  IsComparing = isShow;
  if (!isShow) {
    if (ownShowData) ownShowData->Hide();
  } else if (isNowActive && ownShowData) {
    ownShowData->ShowOwnData();
  }
}

// The member templates are defined in this source file, so other sources can link only against the
// instantiations listed here. A panel over a new page type needs its own line.
template class CharacterDataStatePanel<BaseShowDataCharacterData>;
template class CharacterDataStatePanel<Personality>;
template class CharacterDataStatePanel<ShowAvatar>;

void PersonalityPanel::ShowState() {
  CharacterDataStatePanel<Personality>::ShowState();
  if (IsComparing && matchObject) matchObject->SetActive(true);
}

// The match line is built beside the page's columns, not inside them, so hiding the columns would
// leave it on screen. It has to be switched off separately.
void PersonalityPanel::HideState() {
  CharacterDataStatePanel<Personality>::HideState();
  if (matchObject) matchObject->SetActive(false);
}

void PersonalityPanel::SetStateComparison(bool isShow, bool isNowActive) {
  CharacterDataStatePanel<Personality>::SetStateComparison(isShow, isNowActive);
  // On a background page the match line is left alone: HideState has already hidden it, and the
  // next ShowState brings it back if comparing is on.
  if (isNowActive && matchObject) matchObject->SetActive(isShow);
}

void PersonalityPanel::Init(std::string targetUserId) {
  if (isInit) return;
  InitAsync(this, lifetime.Token(), std::move(targetUserId)).Forget();
}

// A static coroutine that takes the panel as a raw pointer, which does not keep the screen alive.
// The token stands in for that: nothing may be read through panel after the wait until the token
// has been tested. The user id is taken by value, so the coroutine holds its own copy across the
// wait.
lv::engine::Task<void> PersonalityPanel::InitAsync(PersonalityPanel* panel, lv::core::LifetimeToken alive,
                                                   std::string targetUserId) {
  const ICharacterManager* characters = ProfileTown::Characters();
  // Without a character manager the target counts as not present, so the call below is made with
  // true.
  const bool present = characters && characters->GetPlayerCharacter(targetUserId) != nullptr;
  std::shared_ptr<Psn::PSNMatchingData> pair =
      co_await Psn::PSNMatchingManager::Instance().GetMatchingDataWith(targetUserId, !present);
  // The screen's destructor ends the lifetime, and from then on panel dangles. This test must stay
  // ahead of the first use of panel.
  if (!alive) co_return;
  if (panel->ownShowData && panel->ownShowData->gameObject()->activeInHierarchy()) panel->ownShowData->ShowOwnData();
  // On the player's own profile both columns show the same data, and the match is a fixed 100%
  // whatever the pair says.
  if (targetUserId == PlayerData::UserId) {
    if (panel->targetShowData) panel->targetShowData->ShowOwnData();
    if (panel->matchPercentText) panel->matchPercentText->SetText("100%");
  } else {
    if (panel->targetShowData) panel->targetShowData->ShowData(targetUserId);
    // With no pair the percent text keeps what it had, while the target column is filled all the
    // same. "N2" gives two decimals in the current culture: 87.5 reads "87.50%" where the decimal
    // mark is a dot.
    if (pair && panel->matchPercentText) {
      panel->matchPercentText->SetText(lv::FormatNumber(static_cast<double>(pair->percent), "N2",
                                                        lv::CultureInfo::Current()) + "%");
    }
  }
  panel->isInit = true;
}

void ShowAvatarPanel::ClearRefSkin() {
  if (ownShowData) ownShowData->ClearRefSkin();
  if (targetShowData) targetShowData->ClearRefSkin();
}

}  // namespace CharaterData

namespace {

using ::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController;

// A cancelled icon load leaves its widget empty and opaque white.
std::unique_ptr<LoadAction> IconLoad(const lv::engine::Ref<lv::engine::ui::RawImage>& icon) {
  // The callback holds a Ref and tests it when it runs, since the widget may be gone by then.
  return std::make_unique<LoadAction>([icon](LoadAction&) {
    if (!icon) return;
    icon->SetTextureObject(nullptr);
    icon->SetColor(lv::engine::Color(1, 1, 1, 1));
  });
}

// Look, token and icon are taken by value, so they live in the coroutine while it waits for the
// texture. Without a loader it ends early and the widget stays as it was.
lv::engine::Task<void> LoadIcon(LoadAction& action, lv::engine::CancellationToken token, AvatarDataV2 look,
                                lv::engine::Ref<lv::engine::ui::RawImage> icon) {
  AvatarSkinLoadController* loader = AvatarSkinLoadController::Instance();
  if (!loader) co_return;
  std::shared_ptr<lv::engine::RenderTexture> texture = co_await loader->EnqueueLoadStaticIconAsync(look, token);
  // Registered before the widget is tested, so that the icon goes back to the loader even when the
  // widget vanished during the load. The loader is looked up again at disposal, because it may no
  // longer exist then.
  action.AppendDisposeSubject([look] {
    if (AvatarSkinLoadController* owner = AvatarSkinLoadController::Instance()) owner->ReturnStaticIcon(look);
  });
  if (!icon) co_return;
  icon->SetTextureObject(texture);
  icon->SetColor(lv::engine::Color(1, 1, 1, 1));
}

void StartIcon(LoadAction& action, const std::shared_ptr<AvatarData>& look,
               const lv::engine::Ref<lv::engine::ui::RawImage>& icon) {
  // A player whose avatar data is not there yet gets no load at all, and the icon is left
  // untouched.
  if (!look || !icon) return;
  AvatarDataV2 v2 = AvatarDataV2::From(*look);
  action
      .StartNew([v2, icon](LoadAction& self, lv::engine::CancellationToken token) {
        return LoadIcon(self, std::move(token), v2, icon);
      })
      .Forget();
}

}  // namespace

CharacterData::CharacterData() = default;

// Copies the widget references and panels only. The target, the current tab, the comparison flag,
// the tab map, the load actions and the initialized flag start at their defaults, and Init sets
// them for the new screen. The unique_ptr members rule out a default copy, so a widget field added
// to the class must be added to this list as well, or copies will lack it.
CharacterData::CharacterData(const CharacterData& other)
    : NavigationNode(other),
      characterDataPanel(other.characterDataPanel),
      personalityPanel(other.personalityPanel),
      trophyPanel(other.trophyPanel),
      showAvatarPanel(other.showAvatarPanel),
      ownNameText(other.ownNameText),
      targetNameText(other.targetNameText),
      ownIconManager(other.ownIconManager),
      targetIconManager(other.targetIconManager),
      charaterDataListButton(other.charaterDataListButton),
      personalityButton(other.personalityButton),
      trophyButton(other.trophyButton),
      showAvatarButton(other.showAvatarButton),
      showButton(other.showButton),
      hideButton(other.hideButton),
      bgMine(other.bgMine) {}

CharacterData::~CharacterData() {
  // Ending the lifetime makes a personality request that is still waiting stop before it touches
  // the panel, which is a member of this object. The load actions are null if the screen was never
  // opened.
  personalityPanel.lifetime.End();
  if (loadActionOwn) loadActionOwn->Dispose();
  if (loadActionTarget) loadActionTarget->Dispose();
}

void CharacterData::WhenOpen() {
  NavigationNode::WhenOpen();
  // The target's id and name are copied at this moment, so the screen keeps them even if another
  // profile becomes the target later. The task is not awaited, and WhenOpen does not wait for the
  // data.
  Init(lv::engine::Ref<CharacterData>(this), TargetProfileData::UserId(), TargetProfileData::Username()).Forget();
}

// Static, with a Ref by value in place of this, so that the coroutine can notice after its wait
// that the screen has been destroyed.
lv::engine::Task<void> CharacterData::Init(lv::engine::Ref<CharacterData> self, std::string targetUserId,
                                           std::string targetUsername) {
  if (!self) co_return;
  // Each opening gets new load actions. They must exist before SetAvatarIcon, which skips an icon
  // that has no action.
  self->loadActionOwn = IconLoad(self->ownIconManager);
  self->loadActionTarget = IconLoad(self->targetIconManager);
  self->targetUserId = std::move(targetUserId);
  self->targetName = std::move(targetUsername);
  self->currentState = CharacterDataState::CharacterDataList;
  self->subButtonDict = {{CharacterDataState::CharacterDataList, self->charaterDataListButton},
                         {CharacterDataState::Personality, self->personalityButton},
                         {CharacterDataState::Trophy, self->trophyButton},
                         {CharacterDataState::ShowAvatar, self->showAvatarButton}};
  // A missing key counts as off.
  self->isShowMine = ProfileTown::LocalSave().LoadInt(IsComparingKey) == 1;
  self->SetNoti();
  // When comparing is on, this already shows the own column of the first page, before the metadata
  // arrives. ShowCurrentState fills it again after the wait, from the refreshed data.
  self->SetStateComparison();
  self->SetupSubButton();
  Metadata none;
  co_await PlayerHub::RefreshMetadata(true, std::move(none));
  if (!self) co_return;
  self->SetNameText();
  self->SetAvatarIcon();
  // The tabs already respond during the wait, so currentState may have moved on from the first
  // page. This shows whichever page is current by now.
  self->ShowCurrentState();
  // Both buttons run the same toggle, which works because just one of them is visible at a time.
  // They are bound only after the wait, so earlier clicks do not reach ToggleComparison.
  for (const lv::engine::Ref<lv::engine::ui::Button>& toggle : {self->showButton, self->hideButton}) {
    if (!toggle) continue;
    BindOnlyClick(toggle, [self] {
      if (self) self->ToggleComparison();
    });
  }
  self->initialized_ = true;
}

// Gives the four panels one interface, so the callers need no case of their own for each page. The
// data list is also the fallback for a value outside the enum.
CharaterData::IStatePanel& CharacterData::PanelOf(CharacterDataState state) {
  switch (state) {
    case CharacterDataState::Personality: return personalityPanel;
    case CharacterDataState::Trophy: return trophyPanel;
    case CharacterDataState::ShowAvatar: return showAvatarPanel;
    case CharacterDataState::CharacterDataList: break;
  }
  return characterDataPanel;
}

void CharacterData::OnSelectState(CharacterDataState state) {
  // Clicking the tab that is already open does nothing, so the page neither flickers nor refills.
  if (state == currentState) return;
  // HideCurrentState and ShowCurrentState both work on currentState, so the old page must be
  // hidden before the field changes and the new one shown after it.
  HideCurrentState();
  currentState = state;
  ShowCurrentState();
}

void CharacterData::HideCurrentState() {
  if (const auto tab = subButtonDict.find(currentState); tab != subButtonDict.end() && tab->second) tab->second->Deselect();
  PanelOf(currentState).HideState();
}

void CharacterData::ShowCurrentState() {
  if (const auto tab = subButtonDict.find(currentState); tab != subButtonDict.end() && tab->second) tab->second->Select();
  CharaterData::IStatePanel& panel = PanelOf(currentState);
  // ShowState goes first because Init tests whether the own column is active. Init runs on every
  // showing and relies on the panel's own guard to return at once when the page is already filled.
  panel.ShowState();
  panel.Init(targetUserId);
}

// Brings buttons, background and panels in line with isShowMine. With the flag on and Trophy open,
// the trophy panel receives (true, true) and the other three (true, false), so they remember the
// choice without showing anything.
void CharacterData::SetStateComparison() {
  if (showButton) showButton->gameObject()->SetActive(!isShowMine);
  if (hideButton) hideButton->gameObject()->SetActive(isShowMine);
  if (bgMine) bgMine->SetActive(isShowMine);
  for (CharacterDataState state : {CharacterDataState::CharacterDataList, CharacterDataState::Personality,
                                   CharacterDataState::Trophy, CharacterDataState::ShowAvatar}) {
    PanelOf(state).SetStateComparison(isShowMine, currentState == state);
  }
}

void CharacterData::ToggleComparison() {
  isShowMine = !isShowMine;
  // Stored as 1 or 0, and Init treats 1 alone as on, so the next opening starts with the same
  // choice.
  ProfileTown::LocalSave().Save(IsComparingKey, static_cast<std::int32_t>(isShowMine ? 1 : 0));
  SetStateComparison();
}

void CharacterData::SetNameText() {
  if (ownNameText) ownNameText->SetText(NetworkService::GetMainPlayerUserName());
  if (targetNameText) targetNameText->SetText(targetName);
}

void CharacterData::SetNoti() {
  // With the own column off the trophy badge is left as it is.
  if (!isShowMine || !trophyButton) return;
  trophyButton->SetNotiStatus(NotiPoint::HasNotification(NotiCategory::trophy));
}

void CharacterData::SetupSubButton() {
  // The listeners stay with the buttons, so they hold a Ref and test it on each click instead of
  // relying on a bare this.
  const lv::engine::Ref<CharacterData> self(this);
  for (auto& [state, button] : subButtonDict) {
    if (!button) continue;
    button->SetClickListener(
        [self](CharacterDataState selected) {
          if (self) self->OnSelectState(selected);
        },
        state);
  }
}

void CharacterData::SetAvatarIcon() {
  if (loadActionOwn) StartIcon(*loadActionOwn, PlayerData::AvatarData, ownIconManager);
  // For the player's own profile the local avatar data is used for both icons. Otherwise the look
  // comes from the open profile's metadata, which may be null, and StartIcon then starts nothing.
  const std::shared_ptr<AvatarData>& target =
      targetUserId == PlayerData::UserId ? PlayerData::AvatarData : TargetProfileData::Metadata.AvatarData;
  if (loadActionTarget) StartIcon(*loadActionTarget, target, targetIconManager);
}

void CharacterData::WhenClose() {
  // Loads still running are cancelled and the avatar page's skins let go before the base class
  // closes the node. The actions themselves are disposed of in the destructor.
  if (loadActionOwn) loadActionOwn->Cancel();
  if (loadActionTarget) loadActionTarget->Cancel();
  showAvatarPanel.ClearRefSkin();
  NavigationNode::WhenClose();
}

// ---- the template

namespace {

using lv::engine::GameObject;
using lv::engine::RectTransform;

lv::engine::ui::Text* Label(const std::string& name, lv::engine::Transform* parent) {
  return PopupParts::Label(name, parent);
}

// A page's rectangle with its page component.
template <class T>
T* Page(const std::string& name, lv::engine::Transform* parent, RectTransform*& rect) {
  // The rectangle goes out through the reference, because callers need it as the parent for the
  // page's children as well as the component.
  rect = PopupParts::Rect(name, parent, {600, 900});
  return rect->gameObject()->AddComponent<T>();
}

CharaterData::CharacterDataList* DataListPage(const std::string& name, lv::engine::Transform* parent) {
  RectTransform* rect = nullptr;
  auto* page = Page<CharaterData::CharacterDataList>(name, parent, rect);
  // The spouse's text is a child of this row object, so switching the row off hides the text with
  // it.
  page->spouseElement = PopupParts::Rect("SpouseElement", rect, {600, 60})->gameObject();
  page->nameText = Label("NameText", rect);
  page->idText = Label("IdText", rect);
  page->levelText = Label("LevelText", rect);
  page->expText = Label("ExpText", rect);
  page->careerText = Label("CareerText", rect);
  page->genderText = Label("GenderText", rect);
  page->marryText = Label("MarryText", rect);
  page->clubText = Label("ClubText", rect);
  page->spouseText = Label("SpouseText", page->spouseElement->transform());
  page->vipTierText = Label("VipTierText", rect);
  page->vipPointText = Label("VipPointText", rect);
  page->popularText = Label("PopularText", rect);
  page->followerText = Label("FollowerText", rect);
  page->mintText = Label("MintText", rect);
  page->moonText = Label("MoonText", rect);
  page->copyIdButton = PopupParts::PushButton("CopyIdButton", rect, nullptr, {80, 80});
  // One line a value from the page's top; the copy button at the end of the id's line and the
  // spouse under the marriage.
  constexpr float kLine = 52;
  float y = -16;
  // The order of this list is the order on screen. From -16 in steps of 52 the rows start at -16,
  // -68, -120 and so on; the fifteenth starts at -744 and, being 46 high, ends at -790, just
  // inside the 800 high column. One more row would not fit.
  for (lv::engine::Component* line : std::initializer_list<lv::engine::Component*>{
           page->nameText.Get(), page->idText.Get(), page->levelText.Get(), page->expText.Get(), page->careerText.Get(),
           page->genderText.Get(), page->marryText.Get(), page->spouseElement->transform(), page->clubText.Get(),
           page->vipTierText.Get(), page->vipPointText.Get(), page->popularText.Get(), page->followerText.Get(),
           page->mintText.Get(), page->moonText.Get()}) {
    auto* lineRect = line->gameObject()->GetComponent<RectTransform>();
    setting_page::Place(lineRect, {0, 1}, {20, y}, {500, kLine - 6});
    // The spouse row is a bare rectangle without a text of its own, so it is only placed here and
    // its child text is styled after the loop.
    if (auto* text = line->gameObject()->GetComponent<lv::engine::ui::Text>()) {
      text->SetFontSize(24);
      text->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
    }
    if (line == page->idText.Get()) {
      // The id's text runs from 20 to 520, so a button starting at 530 leaves a gap of 10 and ends
      // at 660, within the 690 wide column.
      setting_page::Place(page->copyIdButton->rectTransform(), {0, 1}, {530, y}, {130, kLine - 6});
      setting_page::LabelWithKey(page->copyIdButton->transform(), "copy_id_button", 22);
    }
    y -= kLine;
  }
  if (lv::engine::ui::Text* spouse = page->spouseText.Get()) {
    setting_page::Fill(spouse->rectTransform());
    spouse->SetFontSize(24);
    spouse->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  }
  return page;
}

CharaterData::Personality* PersonalityPage(const std::string& name, lv::engine::Transform* parent) {
  RectTransform* rect = nullptr;
  auto* page = Page<CharaterData::Personality>(name, parent, rect);
  page->radarChart = BuildRadarChartOnWeb(rect, "RadarChart", {400, 400}, {1, 0.8f, 0.35f, 0.85f});
  // The six type texts and the total share this parent, so they can be shown or hidden as one,
  // apart from the chart.
  RectTransform* details = PopupParts::Rect("Details", rect, {600, 400});
  page->details = details->gameObject();
  page->realisticText = Label("RealisticText", details);
  page->investigtiveText = Label("InvestigativeText", details);
  page->artisticText = Label("ArtisticText", details);
  page->socialText = Label("SocialText", details);
  page->enterprisingText = Label("EnterprisingText", details);
  page->conventional = Label("ConventionalText", details);
  page->totalPSN = Label("TotalPSN", details);
  return page;
}

}  // namespace

GameObject* TrophyCellTemplate(lv::engine::Transform* parent) {
  RectTransform* rect = PopupParts::Rect("TrophyButton", parent, {560, 120});
  auto* cell = rect->gameObject()->AddComponent<TrophyButton>();
  cell->titleText = Label("Title", rect);
  cell->descText = Label("Desc", rect);
  cell->itemButton = PopupParts::PushButton("ItemButton", rect, nullptr, {100, 100});
  cell->image = PopupParts::Picture("Image", cell->itemButton->transform(), {90, 90});
  GameObject* noti = PopupParts::Rect("Noti", cell->itemButton->transform(), {24, 24})->gameObject();
  cell->noti = noti->AddComponent<NotiPoint>();
  cell->loadingImage = PopupParts::Rect("Loading", rect, {90, 90})->gameObject();
  // The cell is only a pattern for the scroll list, so it stays inactive and is not seen as a row
  // itself.
  rect->gameObject()->SetActive(false);
  return rect->gameObject();
}

namespace {


CharaterData::Trophy* TrophyPage(const std::string& name, lv::engine::Transform* parent) {
  RectTransform* rect = nullptr;
  auto* page = Page<CharaterData::Trophy>(name, parent, rect);
  auto* scroll = rect->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  RectTransform* content = PopupParts::Rect("Content", rect, {600, 900});
  // The page's own rectangle serves as the viewport, so resizing the page resizes the visible part
  // of the list.
  scroll->SetViewport(rect);
  scroll->SetContent(content);
  // The pattern cell hangs under the page and not under Content, which keeps it out of the list's
  // rows.
  scroll->SetPrefabSource(TrophyCellTemplate(rect));
  page->scrollView = scroll;
  return page;
}

// The player's name along the page's top, the figure standing in its frame under it and the turn
// buttons at the frame's foot, one each side.
CharaterData::ShowAvatar* AvatarPage(const std::string& name, lv::engine::Transform* parent) {
  RectTransform* rect = nullptr;
  auto* page = Page<CharaterData::ShowAvatar>(name, parent, rect);
  page->nameText = Label("NameText", rect);
  setting_page::Place(page->nameText->rectTransform(), {0.5f, 1}, {0, -20}, {600, 60});
  page->nameText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  RectTransform* frame = PopupParts::Rect("FigureFrame", rect, CharaterData::ShowAvatar::kFrameSize);
  setting_page::Place(frame, {0.5f, 1}, {0, -100}, CharaterData::ShowAvatar::kFrameSize);
  page->avatarUiManager = ::Orvenic::Hollowmere::Avatar::ui_figure::Make(frame);
  // PushButton returns the button's label through this pointer. It is reused for the second
  // button, so each text must be set before the next call overwrites it.
  lv::engine::ui::Text* turn = nullptr;
  page->rotateLeftButton = PopupParts::PushButton("RotateLeftButton", rect, &turn, {80, 80});
  turn->SetText("<");
  setting_page::Place(page->rotateLeftButton->rectTransform(), {0, 0}, {40, 40}, {80, 80});
  page->rotateRightButton = PopupParts::PushButton("RotateRightButton", rect, &turn, {80, 80});
  turn->SetText(">");
  setting_page::Place(page->rotateRightButton->rectTransform(), {1, 0}, {-40, 40}, {80, 80});
  return page;
}

// Builds both columns of a page panel with the given maker. The names "Target" and "Own" matter,
// as the layout finds the columns by them. Both start hidden until the panel's ShowState or
// SetStateComparison turns them on.
template <class Panel, class Make>
void Columns(Panel& panel, RectTransform* parent, const std::string& name, Make make) {
  RectTransform* pages = PopupParts::Rect(name, parent, {1400, 900});
  panel.targetShowData = make("Target", pages);
  panel.ownShowData = make("Own", pages);
  panel.targetShowData->gameObject()->SetActive(false);
  panel.ownShowData->gameObject()->SetActive(false);
}

CharaterData::CharacterDataSubButton* Tab(const std::string& name, RectTransform* parent) {
  lv::engine::ui::Button* button = PopupParts::PushButton(name, parent, nullptr, {200, 80});
  auto* tab = button->gameObject()->AddComponent<CharaterData::CharacterDataSubButton>();
  tab->button = button;
  GameObject* dot = PopupParts::Rect("NotiPoint", button->transform(), {24, 24})->gameObject();
  tab->notiPoint = dot->AddComponent<NotiPoint>();
  dot->SetActive(false);
  return tab;
}

// On the 1920 x 1080 canvas: the target's picture and name at the top left, the tabs in a row in
// the middle of the top, the close button in the corner with the player's own picture and name
// under it; the tab's pages under them, the target's at the left and the player's own, shown to
// compare, at the right; the show and hide buttons of the comparison at the right.
void LayOutCharacterData(CharacterData& screen, RectTransform* root) {
  using lv::engine::ui::TextAnchor;
  setting_page::Place(screen.closeButton->rectTransform(), {1, 1}, {-40, -30}, {90, 90});
  setting_page::Place(screen.targetIconManager->rectTransform(), {0, 1}, {40, -24}, {100, 100});
  setting_page::Place(screen.targetNameText->rectTransform(), {0, 1}, {150, -44}, {400, 60});
  screen.targetNameText->SetFontSize(30);
  screen.targetNameText->SetAlignment(TextAnchor::MiddleLeft);
  setting_page::Place(screen.ownIconManager->rectTransform(), {1, 1}, {-40, -140}, {100, 100});
  setting_page::Place(screen.ownNameText->rectTransform(), {1, 1}, {-150, -160}, {400, 60});
  screen.ownNameText->SetFontSize(30);
  screen.ownNameText->SetAlignment(TextAnchor::MiddleRight);
  const std::pair<CharaterData::CharacterDataSubButton*, const char*> tabs[] = {
      {screen.charaterDataListButton.Get(), "character_data_tab_data"},
      {screen.personalityButton.Get(), "subtype_personality"},
      {screen.trophyButton.Get(), "character_data_tab_trophy"},
      {screen.showAvatarButton.Get(), "character_data_tab_avatar"}};
  // The four tabs sit at -390, -130, 130 and 390, even around the middle. Each is 250 wide and the
  // step is 260, which leaves 10 between neighbours; another tab would need a new start value.
  float x = -390;
  for (const auto& [tab, key] : tabs) {
    lv::engine::ui::Button* button = tab->button.Get();
    setting_page::Place(button->rectTransform(), {0.5f, 1}, {x, -30}, {250, 84});
    setting_page::LabelWithKey(button->transform(), key, 26);
    if (NotiPoint* dot = tab->notiPoint.Get())
      setting_page::Place(dot->GetComponent<RectTransform>(), {1, 1}, {-4, -4}, {24, 24});
    x += 260;
  }
  // The show and hide buttons share one spot, since SetStateComparison keeps exactly one of them
  // visible.
  setting_page::Place(screen.showButton->rectTransform(), {1, 1}, {-40, -270}, {150, 80});
  setting_page::LabelWithKey(screen.showButton->transform(), "character_data_compare_show", 24);
  setting_page::Place(screen.hideButton->rectTransform(), {1, 1}, {-40, -270}, {150, 80});
  setting_page::LabelWithKey(screen.hideButton->transform(), "character_data_compare_hide", 24);
  // These names must match the ones BuildTemplate passes to Columns. A panel that is not found is
  // skipped and keeps the size it was built with.
  for (const char* name : {"CharacterDataPanel", "PersonalityPanel", "TrophyPanel", "ShowAvatarPanel"}) {
    auto* pages = dynamic_cast<RectTransform*>(root->Find(name));
    if (pages == nullptr) continue;
    // Two columns of 690 at the outer edges of a width of 1400 leave 20 between them.
    setting_page::Place(pages, {0.5f, 0}, {0, 30}, {1400, 800});
    if (auto* target = dynamic_cast<RectTransform*>(pages->Find("Target")))
      setting_page::Place(target, {0, 1}, {0, 0}, {690, 800});
    if (auto* own = dynamic_cast<RectTransform*>(pages->Find("Own")))
      setting_page::Place(own, {1, 1}, {0, 0}, {690, 800});
  }
  // The pages reach from 30 to 830 above the bottom edge, so the match line at 840 sits 10 above
  // them.
  setting_page::Place(screen.personalityPanel.matchObject->GetComponent<RectTransform>(), {0.5f, 0}, {0, 840},
                      {400, 70});
  // Lies exactly behind the own column: the pages' right edge is 700 from the middle, and half of
  // 690 back from there is 355.
  setting_page::Place(screen.bgMine->GetComponent<RectTransform>(), {0.5f, 0}, {355, 30}, {690, 800});
}

}  // namespace

// Creates the whole tree first and places it last, because LayOutCharacterData looks panels up by
// name and uses most widgets without a null test. A widget the layout touches must therefore be
// created before that call.
GameObject* CharacterData::BuildTemplate() {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::CharacterData)));
  auto* rootRect = root->AddComponent<RectTransform>();
  auto* screen = root->AddComponent<CharacterData>();
  screen->closeButton = PopupParts::PushButton("Close", rootRect, nullptr, {80, 80});
  Columns(screen->characterDataPanel, rootRect, "CharacterDataPanel",
          [](const std::string& name, lv::engine::Transform* parent) -> CharaterData::BaseShowDataCharacterData* {
            return DataListPage(name, parent);
          });
  Columns(screen->personalityPanel, rootRect, "PersonalityPanel", &PersonalityPage);
  // Parented to the root and not to the personality page, which is why PersonalityPanel shows and
  // hides it on its own.
  screen->personalityPanel.matchObject = PopupParts::Rect("MatchObject", rootRect, {400, 80})->gameObject();
  screen->personalityPanel.matchPercentText = Label("MatchPercentText", screen->personalityPanel.matchObject->transform());
  screen->personalityPanel.matchObject->SetActive(false);
  Columns(screen->trophyPanel, rootRect, "TrophyPanel",
          [](const std::string& name, lv::engine::Transform* parent) -> CharaterData::BaseShowDataCharacterData* {
            return TrophyPage(name, parent);
          });
  Columns(screen->showAvatarPanel, rootRect, "ShowAvatarPanel", &AvatarPage);
  screen->ownNameText = Label("OwnNameText", rootRect);
  screen->targetNameText = Label("TargetNameText", rootRect);
  screen->ownIconManager = PopupParts::Rect("OwnIcon", rootRect, {120, 120})->gameObject()->AddComponent<lv::engine::ui::RawImage>();
  screen->targetIconManager =
      PopupParts::Rect("TargetIcon", rootRect, {120, 120})->gameObject()->AddComponent<lv::engine::ui::RawImage>();
  screen->charaterDataListButton = Tab("CharacterDataListButton", rootRect);
  screen->personalityButton = Tab("PersonalityButton", rootRect);
  screen->trophyButton = Tab("TrophyButton", rootRect);
  screen->showAvatarButton = Tab("ShowAvatarButton", rootRect);
  screen->showButton = PopupParts::PushButton("ShowButton", rootRect, nullptr, {120, 80});
  screen->hideButton = PopupParts::PushButton("HideButton", rootRect, nullptr, {120, 80});
  screen->bgMine = PopupParts::Rect("BgMine", rootRect, {700, 900})->gameObject();
  screen->bgMine->SetActive(false);
  LayOutCharacterData(*screen, rootRect);
  return root;
}

void CharacterData::RegisterTemplate() {
  // Hands the registry the builder function, not a finished panel.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::CharacterData), &CharacterData::BuildTemplate);
}

}  // namespace Lumaville

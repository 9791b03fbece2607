/*
 * Shows one ranked board at a time, with its details, a recycled list of records and the player's
 * own row. Opening sets the board kind to the opposite of the wanted one and then swaps, so
 * opening and the swap button share one path. Swapping, stepping and filtering all go to
 * ShowBoard, which awaits the manager and hands the records to CreateLeaderboardRecord to build
 * rows, load icons and fill the list. The filter toggles rebuild the manager's lists before they
 * ask the panel to load. Work that resumes later checks a lifetime token before it touches the
 * panel.
 */
#include "event/leaderboard/leaderboard_panel.hpp"

#include <algorithm>
#include <any>
#include <exception>
#include <map>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "core/extensions.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/unit_type.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/shown.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "event/event_town.hpp"
#include "localization/localization_system.hpp"
#include "localization/text_target.hpp"
#include "player/player_data.hpp"
#include "social/club/club_data.hpp"
#include "social/club/club_manager.hpp"
#include "social/profile/user_profile_navigator.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

// The two shapes a record's metadata can take. ReadBoardMetadata picks one by the kind of board,
// not by looking at the text.
LV_JSON_STRUCT(LeaderboardPanel::PlayerMetaRecord, (), (career, gender))
LV_JSON_STRUCT(LeaderboardPanel::ClubMetaRecord, (), (avartar, creatorName))

namespace {

using lv::engine::SetShown;

// A reference that is empty or whose label is gone is skipped, so callers need no checks of their
// own.
void SetBoardLabel(const lv::engine::Ref<lv::engine::ui::Text>& text, const std::string& value) {
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(value);
}

// Images take their sprite by name here; a sprite that did not load becomes an empty name, which
// clears the image.
std::string BoardSpriteName(const SpriteLoader::Sprite& sprite) { return sprite ? sprite->name() : std::string(); }

std::string RemoveBoardClubTag(std::string name) {
  constexpr std::string_view tag = "Club:";
  // Each search starts again from the beginning, so a tag that only forms through an erasure goes
  // too: "CluClub:b:Moon" becomes "Club:Moon" and then "Moon".
  for (std::size_t at = name.find(tag); at != std::string::npos; at = name.find(tag)) name.erase(at, tag.size());
  return name;
}

// The second line and the icon name of a record's metadata; none when it does not read.
std::optional<std::pair<std::string, std::string>> ReadBoardMetadata(const std::string& metadata, bool clubBoard) {
  // The text comes with the record, so a parse failure is turned into an empty result; BuildRows
  // logs it and keeps the row.
  try {
    if (clubBoard) {
      const auto record = lv::json::Parse<LeaderboardPanel::ClubMetaRecord>(metadata);
      return std::make_pair(record.creatorName, record.avartar);
    }
    const auto record = lv::json::Parse<LeaderboardPanel::PlayerMetaRecord>(metadata);
    // The name of the gender value serves as the icon name; a value without a name falls back to
    // "all".
    const char* gender = boost::describe::enum_to_string(record.gender, "all");
    return std::make_pair(record.career.empty() ? std::string() : LocalizationSystem::GetText(record.career),
                          std::string(gender));
  } catch (const std::exception& error) {
    return std::nullopt;
  }
}

}  // namespace

// ---- the row

namespace {
constexpr lv::engine::Color kMedalColor{1, 0.8f, 0.25f, 1};
}  // namespace

// Ranks "1" to "5" have their own medal and plate. Any other text, such as "27" or the translated
// text for no rank, gets the entry "0", which must therefore stay in the table or at() throws. The
// comparator std::less<> allows the search by string_view without building a string.
const LeaderboardItem::Decoration& LeaderboardItem::DecorationOf(std::string_view rank) {
  static const std::map<std::string, Decoration, std::less<>> table = {
      {"1", {0, "icon_rank01", "text_box_rank01", SpriteAtlasGroup::Leaderboard, false, true}},
      {"2", {1, "icon_rank02", "text_box_rank02", SpriteAtlasGroup::Leaderboard, false, true}},
      {"3", {2, "icon_rank03", "text_box_rank03", SpriteAtlasGroup::Leaderboard, false, true}},
      {"4", {3, "icon_rank04", "text_box_rank04", SpriteAtlasGroup::Leaderboard, false, true}},
      {"5", {4, "icon_rank05", "text_box_rank05", SpriteAtlasGroup::Leaderboard, false, true}},
      {"0", {5, "", "frame_03", SpriteAtlasGroup::UI, true, false}},
  };
  auto found = table.find(rank);
  return found != table.end() ? found->second : table.at("0");
}

// Can run more than once on the same row: the player's own row is first filled with a placeholder
// and then with the record. Every part is therefore written or cleared on each call, so nothing of
// the former record stays.
void LeaderboardItem::SetData(const ItemData& itemData) {
  shown_ = itemData;
  SetBoardLabel(label1, itemData.data1);
  SetBoardLabel(rankText, itemData.rank);
  SetBoardLabel(scoreText, itemData.score);
  SetBoardLabel(label2, itemData.data2);
  if (lv::engine::ui::Image* icon = dataIcon3.Get()) {
    icon->SetSprite(BoardSpriteName(itemData.data3));
    SetShown(icon->gameObject(), itemData.data3 != nullptr);
  }
  const Decoration& decoration = DecorationOf(itemData.rank);
  // The plate, the border and the number are only styled when this flag is set; the texts above
  // and the medal below do not depend on it.
  if (isApplyColor) {
    if (lv::engine::GameObject* frame = border.Get()) SetShown(frame, decoration.showBorder);
    // The number is visible exactly when the border is, so one flag of the decoration decides
    // both.
    if (lv::engine::ui::Text* text = rankText.Get()) SetShown(text->gameObject(), decoration.showBorder);
    if (lv::engine::ui::Image* box = bg.Get()) {
      const SpriteLoader::LoadSpriteType cache = decoration.shouldReleaseBgAltas ? SpriteLoader::LoadSpriteType::Panel : SpriteLoader::LoadSpriteType::Default;
      box->SetSprite(BoardSpriteName(SpriteLoader::LoadSpritesFromAtlasGroup(decoration.bgAtlasGroup, decoration.bgPath, cache)));
    }
    if (lv::engine::ui::Text* text = rankText.Get(); text != nullptr && decoration.showBorder) {
      const auto index = static_cast<std::size_t>(decoration.fontMaterialIndex);
      // The bound check covers rows with fewer materials than the table refers to; a negative
      // index turns into a huge unsigned one and is skipped as well.
      if (index < fontMaterials.size()) text->SetFontMaterial(fontMaterials[index]);
      text->SetColor(lv::engine::Color(1, 1, 1, 1));
    }
  }
  if (lv::engine::ui::Image* icon = rankIcon.Get()) {
    const bool hasIcon = !decoration.iconPath.empty();
    // An empty icon path clears the sprite, so a row that held a medal before does not keep it for
    // a lower rank.
    icon->SetSprite(hasIcon ? BoardSpriteName(SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Leaderboard,
                                                                                 decoration.iconPath, SpriteLoader::LoadSpriteType::Panel))
                            : std::string());
    // A medal the content has no picture of shows as a gold badge.
    icon->SetColor(icon->hasSprite() ? lv::engine::Color(1, 1, 1, 1) : kMedalColor);
    SetShown(icon->gameObject(), hasIcon);
  }
  if (lv::engine::ui::Button* button = profileButton.Get()) {
    // Removed even when the new data has no callback; otherwise the button would still open the
    // former holder's profile.
    button->onClick.RemoveAllListeners();
    if (itemData.onProfileClicked) {
      // The listener gets its own copies, because itemData is a reference that need not live until
      // the click.
      ProfileCallback callback = itemData.onProfileClicked;
      std::string ownerId = itemData.ownerId;
      std::string ownerName = itemData.ownerName;
      button->onClick.AddListener([callback, ownerId, ownerName] { callback(ownerId, ownerName); });
    }
  }
}

// Passes each reference to a part of the row through remap, so that a copied row drives its own
// parts and not those of the row it came from. A new reference field needs a line here as well.
void LeaderboardItem::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  rankText = remap(rankText);
  rankIcon = remap(rankIcon);
  label1 = remap(label1);
  label2 = remap(label2);
  dataIcon3 = remap(dataIcon3);
  scoreText = remap(scoreText);
  profileButton = remap(profileButton);
  bg = remap(bg);
  // The border is a plain game object and not a component, hence the explicit Map call.
  border = remap.Map(border.Get());
}

// Lets go of the pictures while the row is hidden. SetData has to run again before the row is
// shown, as nothing here brings them back.
void LeaderboardItem::OnDisable() {
  for (lv::engine::ui::Image* image : {rankIcon.Get(), bg.Get(), dataIcon3.Get()}) {
    if (image != nullptr) image->SetSprite(std::string());
  }
}

// ---- the filter toggles

void LeaderboardSortItem::Initialize(Callback selected, Callback deselected) {
  onSelected = std::move(selected);
  onDeselected = std::move(deselected);
  if (lv::engine::ui::Toggle* toggle = ToggleSort.Get()) {
    // Old listeners go first, so that opening the panel again does not make one tap count twice.
    toggle->onValueChanged.RemoveAllListeners();
    // The listener keeps the address of this item, so the handler's item list must not grow or be
    // reordered once Initialize has run.
    toggle->onValueChanged.AddListener([this](bool isOn) { SelectSort(isOn); });
  }
}

void LeaderboardSortItem::SelectSort(bool isOn) {
  // Setting the state without notice keeps this call from setting off onValueChanged, which would
  // call SelectSort again.
  if (lv::engine::ui::Toggle* toggle = ToggleSort.Get()) toggle->SetIsOnWithoutNotify(isOn);
  if (isOn) {
    SelectToggle();
  } else {
    DeselectToggle();
  }
}

// The look changes before the callback runs, so the toggle is already on when the handler goes
// through its items.
void LeaderboardSortItem::SelectToggle() {
  SetActiveToggle(true);
  CallbackSelected(SortType);
}

void LeaderboardSortItem::DeselectToggle() {
  SetActiveToggle(false);
  CallbackDeselected(SortType);
}

// Changes only the look and the state and reports nothing to the handler; an unselected toggle is
// drawn at half brightness.
void LeaderboardSortItem::SetActiveToggle(bool on) {
  lv::engine::ui::Toggle* toggle = ToggleSort.Get();
  if (toggle == nullptr) return;
  toggle->SetIsOnWithoutNotify(on);
  if (lv::engine::ui::Graphic* graphic = toggle->graphic()) SetShown(graphic->gameObject(), on);
  if (auto* image = toggle->gameObject()->GetComponent<lv::engine::ui::Image>()) {
    image->SetColor(on ? lv::engine::Color(1, 1, 1, 1) : lv::engine::Color(0.5f, 0.5f, 0.5f, 1));
  }
}

// Shows or hides the toggle as a whole; whether it is on does not change.
void LeaderboardSortItem::SetActiveSort(bool visible) {
  if (lv::engine::ui::Toggle* toggle = ToggleSort.Get()) SetShown(toggle->gameObject(), visible);
}

void LeaderboardSortItem::CallbackSelected(LeaderboardSortType type) const {
  if (onSelected) onSelected(type);
}

void LeaderboardSortItem::CallbackDeselected(LeaderboardSortType type) const {
  if (onDeselected) onDeselected(type);
}

// Wires the toggles and then rebuilds the manager's lists without a filter. It has to come before
// the first SwapBoardType, which reads those lists.
void LeaderboardSortHandler::Initialize(LeaderboardPanel* panel) {
  leaderboardPanel = panel;
  for (LeaderboardSortItem& item : leaderboardSortItems) {
    item.Initialize([this](LeaderboardSortType type) { OnSelectedToggle(type); },
                    [this](LeaderboardSortType type) { OnDeSelectedToggle(type); });
  }
  LeaderboardManager::Instance().Reintialize();
}

void LeaderboardSortHandler::SetActiveSortGroup(bool visible) {
  for (LeaderboardSortItem& item : leaderboardSortItems) item.SetActiveSort(visible);
}

void LeaderboardSortHandler::LoadFilterLeaderboard() {
  if (leaderboardPanel != nullptr) leaderboardPanel->LoadFilterLeaderboard();
}

// Handles the chosen toggle and turns off the others in one pass. The manager is filtered before
// the panel loads, because the panel asks for the first board of the lists as they are then.
void LeaderboardSortHandler::OnSelectedToggle(LeaderboardSortType type) {
  for (LeaderboardSortItem& item : leaderboardSortItems) {
    if (item.SortType == type) {
      LeaderboardManager::Instance().SelectLeaderboardSortItem(type);
      LoadFilterLeaderboard();
      currentType = LeaderboardSortGroupName(type);
    } else if (item.ToggleSort && item.ToggleSort->isOn()) {
      // This reports a deselection as well, which starts ClearFilterAfterWait for the old type;
      // that task ends without effect because currentType names the new type by then.
      item.DeselectToggle();
    }
  }
}

void LeaderboardSortHandler::OnDeSelectedToggle(LeaderboardSortType type) {
  // The deselection alone does not tell whether another toggle was chosen or the filter was turned
  // off, so the decision is put off until after a short wait.
  ClearFilterAfterWait(type, lifetime_.Token()).Forget();
}

lv::engine::Task<void> LeaderboardSortHandler::ClearFilterAfterWait(LeaderboardSortType type, lv::core::LifetimeToken alive) {
  co_await lv::engine::Delay(std::int64_t{100});
  // The handler may be gone after the wait, so the token is checked before currentType is read.
  if (!alive) co_return;
  // Going from Club to Craft leaves "craft" here, so the task for Club stops. Turning Club off
  // with nothing chosen leaves "club", and the filter is removed.
  if (currentType != LeaderboardSortGroupName(type)) co_return;
  LeaderboardManager::Instance().Reintialize();
  LoadFilterLeaderboard();
  currentType.reset();
}

// ---- the panel

void LeaderboardPanel::OpenTournamentBoard() {
  if (SceneNavigator* navigator = EventTown::Navigator()) {
    // The text "True" is read by InitializeParameters: with a tournament listed it sets the kind
    // to leaderboards, and the swap that follows turns it to tournaments.
    navigator->GoTo(Node::Leaderboard, OpenNodeParameters{std::any(std::string("True"))});
  }
}

// Club boards are told apart by a fixed list of ids. The answer decides the metadata shape, the
// icons, the name column and whether a row can open a profile.
bool LeaderboardPanel::IsClubBoardId(std::string_view id) {
  return std::find(clubBoardIds.begin(), clubBoardIds.end(), id) != clubBoardIds.end();
}

bool LeaderboardPanel::IsCoupleBoardId(std::string_view id) {
  return std::find(coupleBoardIds.begin(), coupleBoardIds.end(), id) != coupleBoardIds.end();
}

// The order of the last steps matters: the parameters set the opposite of the wanted kind, the
// sort handler rebuilds the lists, and the swap flips the kind and loads the first board.
void LeaderboardPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  if (lv::engine::ui::Button* button = swapButton.Get()) {
    // The buttons outlive one opening, so their listeners are replaced rather than added to.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { SwapBoardType(); });
  }
  if (lv::engine::ui::Button* button = nextLeaderboardButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { LoadNextLeaderboardAsync(); });
  }
  if (lv::engine::ui::Button* button = previousLeaderboardButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { LoadPreviousLeaderboardAsync(); });
  }
  startInfiniteLoop.SetLoopScrollRect(scrollRect.Get());
  InitializeParameters();
  leaderBoardSort.Initialize(this);
  SwapBoardType();
}

void LeaderboardPanel::InitializeParameters() {
  LeaderboardManager& manager = LeaderboardManager::Instance();
  hasTournamentActive = manager.HasTournamentBoard();
  if (lv::engine::ui::Button* button = swapButton.Get()) {
    // Hides the button's parent so that everything grouped with the button goes too; the button
    // itself is the fallback when it has no parent.
    lv::engine::Transform* parent = button->transform()->parent();
    SetShown(parent != nullptr ? parent->gameObject() : button->gameObject(), hasTournamentActive);
  }
  bool requested = false;
  if (!initParameters.empty()) {
    // The parameter may be a std::string or a bool. The pointer form of any_cast gives null for
    // another type, so a const char* counts as not requested.
    if (const auto* text = std::any_cast<std::string>(&initParameters[0])) {
      std::string lower = *text;
      // The character is taken as unsigned because std::tolower is undefined for negative values
      // other than EOF.
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      requested = lower == "true";
    } else if (const auto* flag = std::any_cast<bool>(&initParameters[0])) {
      requested = *flag;
    }
  }
  // Holds the reverse of what will be shown, since SwapBoardType flips it. Without a parameter it
  // is false and the panel opens on leaderboards; with a request and a tournament listed it is
  // true and tournaments open.
  manager.isLeaderboardType = requested && hasTournamentActive;
}

void LeaderboardPanel::SwapBoardType() {
  RemoveAllChildren();
  LeaderboardManager& manager = LeaderboardManager::Instance();
  manager.isLeaderboardType = !manager.isLeaderboardType;
  const bool kind = manager.isLeaderboardType;
  // The filters exist for leaderboards only, so their toggles are hidden on tournaments.
  leaderBoardSort.SetActiveSortGroup(kind);
  SetPopupTitleText(LocalizationSystem::GetText(kind ? "menu_rank" : "menu_tournament"));
  // The title names the kind shown, while the button names the kind a tap would lead to.
  SetBoardLabel(swapButtonLabel, LocalizationSystem::GetText(kind ? "menu_tournament" : "menu_rank"));
  // A kind that was shown before returns to its remembered board; a kind without one starts at its
  // first.
  const int which = manager.currentBoardMap.count(kind) != 0 ? 0 : 1;
  ShowBoard(which, true).Forget();
}

// Stepping leaves the player's own row visible until the new records overwrite it. Loading a
// filter hides it first, as does a swap.
void LeaderboardPanel::LoadNextLeaderboardAsync() { ShowBoard(2, false).Forget(); }
void LeaderboardPanel::LoadPreviousLeaderboardAsync() { ShowBoard(3, false).Forget(); }
void LeaderboardPanel::LoadFilterLeaderboard() { ShowBoard(1, true).Forget(); }

void LeaderboardPanel::RemoveAllChildren() {
  // The cells are cleared before the rows they were filled from.
  startInfiniteLoop.ClearCells();
  rows_.clear();
}

// which: 0 the board remembered for the kind, 1 the kind's first, 2 the next, 3 the previous.
lv::engine::Task<void> LeaderboardPanel::ShowBoard(int which, bool hideOwner) {
  // Taken before the first wait, because afterwards this may be gone and only the token may be
  // asked.
  const lv::core::LifetimeToken alive = AliveToken();
  if (hideOwner && ownerLeaderboardRecord) SetShown(ownerLeaderboardRecord->gameObject(), false);
  LeaderboardManager& manager = LeaderboardManager::Instance();
  // Read once before the wait, so the request keeps the kind it was started for.
  const bool kind = manager.isLeaderboardType;
  std::optional<LeaderboardManager::RecordList> records;
  if (which == 0) {
    records = co_await manager.GetCurrentBeforeSwapAsyn(kind);
  } else if (which == 1) {
    records = co_await manager.GetDefaultLeaderboardAsync(kind);
  } else if (which == 2) {
    records = co_await manager.GetNextLeaderboardAsync(kind);
  } else {
    records = co_await manager.GetPreviousLeaderboardAsync(kind);
  }
  if (!alive) co_return;
  ShowRecords(std::move(records));
}

void LeaderboardPanel::ShowRecords(std::optional<LeaderboardManager::RecordList> records) {
  // When there are no records, nothing is redrawn and the panel keeps the details and rows it has.
  if (records) CreateLeaderboardRecord(*records);
}

std::string LeaderboardPanel::GetValueText(std::int64_t score, std::string_view unitText) {
  // The unit starts as None and the result of TryParse is not needed: an unknown unit text ends in
  // the plain number with thousand separators.
  UnitType unit = UnitType::None;
  UnitType::TryParse(unitText, unit);
  if (unit == UnitType::Duration) {
    // Only the low 32 bits of the score are taken as seconds: 3600 stays 3600, while 4294967301,
    // which is 2 to the power 32 plus 5, becomes 5.
    const auto seconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(score)));
    return TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(seconds), true);
  }
  if (unit == UnitType::Mint || unit == UnitType::Moon) return LongExtension::ToCurrencyFormat(score);
  return LongExtension::ToThousandSeparators(score);
}

// Makes one row per record in the order of the records, and sets ownerIndex to the row of the
// player or leaves it empty. It loads no sprites; icon names are only noted here and LoadRowIcons
// resolves them.
std::vector<LeaderboardItemData> LeaderboardPanel::BuildRows(
    const std::vector<lv::services::gameserver::LeaderboardRecord>& records, const NakamaLeaderboard& board,
    const OwnerContext& owner, std::optional<std::size_t>& ownerIndex,
    const LeaderboardItem::ProfileCallback& onProfileClicked) {
  const bool clubBoard = IsClubBoardId(board.id);
  const bool coupleBoard = IsCoupleBoardId(board.id);
  ownerIndex.reset();
  std::vector<LeaderboardItemData> rows;
  rows.reserve(records.size());
  for (const auto& record : records) {
    LeaderboardItemData row;
    std::string iconName;
    // Metadata that does not read costs the row its second line and its own icon; name, score and
    // rank still show, with the default icon.
    if (auto read = ReadBoardMetadata(record.Metadata, clubBoard)) {
      row.data2 = std::move(read->first);
      iconName = std::move(read->second);
    } else {
      lv::engine::Debug::LogWarning("The leaderboard record of " + record.OwnerId + " on " + board.id +
                                    " has metadata that does not read: " + record.Metadata);
    }
    if (clubBoard) {
      row.data1 = RemoveBoardClubTag(record.Username);
      if (iconName.empty()) iconName = std::string(ClubDefaultIcon);
    } else {
      row.data1 = record.Username;
      if (iconName.empty()) iconName = "all";
    }
    row.iconName = std::move(iconName);
    row.score = GetValueText(record.Score, board.unit);
    row.rank = std::to_string(record.Rank);
    row.onProfileClicked = onProfileClicked;
    row.ownerId = record.OwnerId;
    row.ownerName = record.Username;
    // The first match wins. The index is taken before the row is added, so rows.size() is the
    // place this row is about to get: 0 for the first record.
    if (!ownerIndex) {
      // Who owns a record depends on the board: a club board can carry the club's id and a couple
      // board the couple's. Empty ids are ruled out first, so a player without a club does not
      // match a record with no owner.
      const bool mine = (!owner.userId.empty() && record.OwnerId == owner.userId) ||
                        (clubBoard && !owner.clubId.empty() && record.OwnerId == owner.clubId) ||
                        (coupleBoard && owner.married && !owner.coupleId.empty() && record.OwnerId == owner.coupleId);
      if (mine) ownerIndex = rows.size();
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The same icon name means an item icon on a club board and a gender icon on the others, so
// clubBoard must be the value the rows were built with.
void LeaderboardPanel::LoadRowIcons(std::vector<LeaderboardItemData>& rows, bool clubBoard) {
  for (LeaderboardItemData& row : rows) {
    row.data3 = clubBoard ? SpriteLoader::LoadItemIcon(row.iconName) : SpriteLoader::LoadGenderIcon(row.iconName);
  }
}

// Makes the player's own row. Without a record it is a placeholder with a dash for the score; with
// one it is a copy of that row in which the names come from the player's present data.
LeaderboardItemData LeaderboardPanel::OwnerRow(const LeaderboardItemData* found, const NakamaLeaderboard& board,
                                               const OwnerContext& owner, bool tournamentKind) {
  const bool clubBoard = IsClubBoardId(board.id);
  const bool coupleBoard = IsCoupleBoardId(board.id);
  LeaderboardItemData row;
  if (found == nullptr) {
    if (coupleBoard) {
      row.data1 = owner.married ? owner.coupleName : owner.displayName;
    } else if (clubBoard) {
      row.data1 = "-";
    } else {
      row.data1 = owner.displayName;
    }
    // This text is not a key of the decoration table, so the row gets the plain plate and no
    // medal.
    row.rank = LocalizationSystem::GetText("no_rank");
    row.score = "-";
    return row;
  }
  row = *found;
  if (clubBoard) {
    row.data1 = owner.clubName;
    row.data2 = owner.clubCreatorName;
  } else if (coupleBoard) {
    // A player who is no longer married keeps the name that the record carries.
    if (owner.married) row.data1 = owner.coupleName;
  } else {
    row.data1 = owner.displayName;
    // Only tournaments replace the second line with the present career; on a leaderboard the one
    // from the record's metadata stays.
    if (tournamentKind) row.data2 = owner.career.empty() ? std::string() : LocalizationSystem::GetText(owner.career);
  }
  return row;
}

// Gathers all that BuildRows and OwnerRow need to know about the player, so those two work from
// their arguments and read no player or club state themselves.
LeaderboardPanel::OwnerContext LeaderboardPanel::CurrentOwner() {
  OwnerContext owner;
  owner.userId = PlayerData::UserId;
  owner.displayName = PlayerData::Name;
  owner.career = PlayerData::ActiveCareer();
  ClubManager& clubs = EventTown::Clubs();
  auto& club = clubs.PlayerClub();
  owner.clubId = club.Id;
  owner.clubName = RemoveBoardClubTag(club.Name);
  // The club's details can be missing, and then the creator's name stays empty.
  if (club.ClubInfo) owner.clubCreatorName = club.ClubInfo->creatorName;
  owner.married = PlayerData::Marry.IsMarried();
  owner.coupleId = PlayerData::Marry.Uid;
  owner.coupleName = PlayerData::Marry.CoupleName;
  return owner;
}

// Draws the current board anew from its records. The details and the placeholder row come first,
// so a player outside the listed records still sees a row of their own.
void LeaderboardPanel::CreateLeaderboardRecord(const LeaderboardManager::RecordList& records) {
  const std::optional<NakamaLeaderboard>& current = LeaderboardManager::Instance().GetCurrentLeaderboard();
  if (!current) return;
  // A copy, so the steps below do not depend on the manager's current board staying the same.
  const NakamaLeaderboard board = *current;
  isClubBoard = IsClubBoardId(board.id);
  isCoupleBoard = IsCoupleBoardId(board.id);
  SetLeaderboardDetail(board);
  RemoveAllChildren();
  SetOwnerRecord(nullptr);
  const OwnerContext owner = CurrentOwner();
  std::optional<std::size_t> ownerIndex;
  const lv::core::LifetimeToken alive = AliveToken();
  // The callback is copied into each row and its button listener, so it checks the token before it
  // uses this.
  LeaderboardItem::ProfileCallback onProfile = [this, alive](const std::string& userId, const std::string& username) {
    if (alive) OnProfileClicked(userId, username);
  };
  rows_ = BuildRows(records.Records, board, owner, ownerIndex, onProfile);
  LoadRowIcons(rows_, isClubBoard);
  if (ownerIndex) {
    LeaderboardItemData& mine = rows_[*ownerIndex];
    // The same slot is read and overwritten. This works because OwnerRow copies the row before it
    // changes anything and returns a new one.
    mine = OwnerRow(&mine, board, owner, !LeaderboardManager::Instance().isLeaderboardType);
    SetOwnerRecord(&mine);
  }
  // Comes last, since the list must receive the rows with their icons loaded and the player's row
  // already changed.
  if (lv::engine::GameObject* row = itemTemplate.Get()) startInfiniteLoop.Init(rows_, row);
}

void LeaderboardPanel::SetLeaderboardDetail(const NakamaLeaderboard& board) {
  SetBoardLabel(leaderboardNameText, board.name);
  SetBoardLabel(leaderboardDescText, board.description);
  SetBoardLabel(leaderboardDurationText, EventTown::Database().LeaderboardDataContainer().GetDateRangeText(board.id));
  // The heading over the names follows the board: a club's name on club boards, a character's name
  // on the others.
  SetBoardLabel(leaderboardRecordTitleText,
           LocalizationSystem::GetText(IsClubBoardId(board.id) ? "club_list_name" : "character_data_info_name"));
  // An unknown unit text leaves None, and the title of None is shown.
  UnitType unit = UnitType::None;
  UnitType::TryParse(board.unit, unit);
  SetBoardLabel(leaderboardUnitText, LocalizationSystem::GetText(unit.GetTitleLocalizedKey()));
}

// Fills the row under the list. Null means that no record of the player is known, and the
// placeholder is built from the current board and the present player data.
void LeaderboardPanel::SetOwnerRecord(const LeaderboardItemData* itemData) {
  LeaderboardItem* own = ownerLeaderboardRecord.Get();
  if (own == nullptr) return;
  const std::optional<NakamaLeaderboard>& current = LeaderboardManager::Instance().GetCurrentLeaderboard();
  // Without a current board an empty one stands in, and the placeholder then shows the player's
  // own name.
  const NakamaLeaderboard board = current ? *current : NakamaLeaderboard{};
  // Undoes the hiding that ShowBoard does before a swap or a filter.
  SetShown(own->gameObject(), true);
  if (itemData != nullptr) {
    own->SetData(*itemData);
    return;
  }
  own->SetData(OwnerRow(nullptr, board, CurrentOwner(), !LeaderboardManager::Instance().isLeaderboardType));
}

void LeaderboardPanel::OnProfileClicked(const std::string& userId, const std::string& username) const {
  // On club and couple boards the owner's id can belong to a club or a couple, which has no player
  // profile to open.
  if (userId.empty() || username.empty() || isClubBoard || isCoupleBoard) return;
  UserProfileNavigator::ShowUserProfilePopup(userId, username, ::Lumaville::Metadata{}, nullptr, true);
}

void LeaderboardPanel::OnDestroy() {
  // Ends the lifetime before the base class cleans up, so that a pending ShowBoard or a late click
  // finds the token expired.
  EndLifetime();
  NavigationNode::OnDestroy();
}

// ---- the template

namespace {

// The rect transform is added before the image, as the layout helpers need one on each object they
// place.
lv::engine::ui::Image* MakeBoardImage(const std::string& name, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  return object->AddComponent<lv::engine::ui::Image>();
}

// The board on the 1920 x 1080 canvas: the title at the top with the close button in the corner,
// the boards' kinds in a row under it; at the left the board shown with its arrows, description,
// period, record's name and unit and the swap; at the right its records' list with the player's
// own record under it.
constexpr float kRecordsWidth = 1000;
constexpr float kRowHeight = 100;
// Shared by the rank's cell and the offsets of everything to its right, so a wider cell shifts the
// picture and the texts along with it.
constexpr float kRankWidth = 190;

void BoardText(lv::engine::ui::Text* text, lv::engine::Vector2 anchor, lv::engine::Vector2 at, lv::engine::Vector2 size,
               float font, lv::engine::ui::TextAnchor align) {
  // Row parts are references that may be empty, and a missing text is simply not placed.
  if (text == nullptr) return;
  setting_page::Place(setting_page::RectOf(text), anchor, at, size);
  text->SetFontSize(font);
  text->SetAlignment(align);
}

// A record's row: its plate, the rank (its medal or its number) and the holder's picture at the
// left, the name over the second line, the score and the profile button at the right.
void LayOutBoardRow(LeaderboardItem& row) {
  using lv::engine::ui::TextAnchor;
  // Across the row, the rank ends at 10 + 190 = 200, the picture runs from 210 to 290 and the
  // names from 310 to 640. The score's 220 units end 140 from the right edge, so they begin at 640
  // as well.
  setting_page::RectOf(&row)->SetSizeDelta({kRecordsWidth, kRowHeight});
  if (lv::engine::ui::Image* plate = row.bg.Get()) {
    setting_page::Fill(setting_page::RectOf(plate));
    plate->SetColor({0.22f, 0.27f, 0.38f, 0.9f});
  }
  if (lv::engine::GameObject* frame = row.border.Get())
    setting_page::Fill(frame->GetComponent<lv::engine::RectTransform>());
  if (lv::engine::ui::Image* medal = row.rankIcon.Get()) {
    setting_page::Place(setting_page::RectOf(medal), {0, 0.5f}, {10, 0}, {80, 80});
    medal->SetColor(kMedalColor);
    // The medal starts hidden; SetData shows it for ranks that have an icon.
    medal->gameObject()->SetActive(false);
  }
  // The rank's cell holds the longest rank text, the player's own "Not ranked", on one line.
  BoardText(row.rankText.Get(), {0, 0.5f}, {10, 0}, {kRankWidth, 80}, 32, TextAnchor::MiddleCenter);
  if (lv::engine::ui::Image* picture = row.dataIcon3.Get())
    setting_page::Place(setting_page::RectOf(picture), {0, 0.5f}, {20 + kRankWidth, 0}, {80, 80});
  BoardText(row.label1.Get(), {0, 1}, {120 + kRankWidth, -8}, {330, 46}, 28, TextAnchor::MiddleLeft);
  BoardText(row.label2.Get(), {0, 0}, {120 + kRankWidth, 8}, {330, 38}, 22, TextAnchor::MiddleLeft);
  BoardText(row.scoreText.Get(), {1, 0.5f}, {-140, 0}, {220, 60}, 30, TextAnchor::MiddleRight);
  if (lv::engine::ui::Button* profile = row.profileButton.Get())
    setting_page::Place(setting_page::RectOf(profile), {1, 0.5f}, {-12, 0}, {110, 80});
}

// Builds the parts of a row and then lays them out. It serves both the list's pattern row and the
// player's own row, so the two look alike.
LeaderboardItem* MakeBoardRow(const std::string& name, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  auto* row = object->AddComponent<LeaderboardItem>();
  lv::engine::Transform* at = object->transform();
  row->bg = MakeBoardImage("Bg", at);
  lv::engine::GameObject* border = lv::engine::GameObject::Create("Border", at);
  border->AddComponent<lv::engine::RectTransform>();
  row->border = border;
  row->rankIcon = MakeBoardImage("RankIcon", at);
  row->rankText = setting_page::MakeText("Rank", at);
  row->dataIcon3 = MakeBoardImage("Icon", at);
  row->label1 = setting_page::MakeText("Name", at);
  row->label2 = setting_page::MakeText("Detail", at);
  row->scoreText = setting_page::MakeText("Score", at);
  row->profileButton = setting_page::MakeButton("Profile", at);
  // The order matters: DecorationOf refers to these by index, 0 to 4 for the first five ranks and
  // 5 for all others.
  row->fontMaterials = {"rank01", "rank02", "rank03", "rank04", "rank05", "rank_other"};
  LayOutBoardRow(*row);
  return row;
}

}  // namespace

// Builds the panel's object tree in code: first the parts and the references to them, then their
// places. No listeners are attached here; WhenOpen does that.
lv::engine::GameObject* LeaderboardPanel::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Leaderboard)));
  auto* rootRect = root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<LeaderboardPanel>();
  lv::engine::Transform* at = root->transform();
  panel->popup = rootRect;
  panel->closeButton = setting_page::MakeButton("Close", at);
  lv::engine::ui::Text* title = setting_page::MakeText("Title", at);
  panel->popupTitle = ITextTarget::Find(title->gameObject());
  panel->leaderboardNameText = setting_page::MakeText("BoardName", at);
  panel->leaderboardDescText = setting_page::MakeText("BoardDescription", at);
  panel->leaderboardDurationText = setting_page::MakeText("BoardDuration", at);
  panel->leaderboardRecordTitleText = setting_page::MakeText("RecordTitle", at);
  panel->leaderboardUnitText = setting_page::MakeText("Unit", at);
  panel->previousLeaderboardButton = setting_page::MakeButton("Previous", at);
  panel->nextLeaderboardButton = setting_page::MakeButton("Next", at);
  // The button gets a parent of its own because InitializeParameters hides the button's parent;
  // directly under the root, that would hide the whole panel.
  GameObject* swap = GameObject::Create("Swap", at);
  swap->AddComponent<lv::engine::RectTransform>();
  panel->swapButton = setting_page::MakeButton("SwapButton", swap->transform());
  panel->swapButtonLabel = setting_page::MakeText("SwapLabel", panel->swapButton->transform());

  GameObject* sorts = GameObject::Create("Sort", at);
  sorts->AddComponent<lv::engine::RectTransform>();
  // One toggle for each group but Unknow, which has no filter of its own.
  for (LeaderboardSortType type : {LeaderboardSortType::Personal, LeaderboardSortType::Club, LeaderboardSortType::Party,
                                   LeaderboardSortType::Craft, LeaderboardSortType::Arcade, LeaderboardSortType::Activity,
                                   LeaderboardSortType::House}) {
    GameObject* object = GameObject::Create("Sort_" + LeaderboardSortGroupName(type), sorts->transform());
    object->AddComponent<lv::engine::RectTransform>();
    object->AddComponent<lv::engine::ui::Image>();
    LeaderboardSortItem item;
    item.SortType = type;
    item.ToggleSort = object->AddComponent<lv::engine::ui::Toggle>();
    panel->leaderBoardSort.leaderboardSortItems.push_back(std::move(item));
  }

  auto* listRect = GameObject::Create("Records", at)->AddComponent<lv::engine::RectTransform>();
  // A first size only; the list and its content get their final places further down.
  listRect->SetSizeDelta({900, 800});
  auto* scroll = listRect->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  auto* content = GameObject::Create("Content", listRect)->AddComponent<lv::engine::RectTransform>();
  content->SetSizeDelta({900, 800});
  scroll->SetViewport(listRect);
  scroll->SetContent(content);
  panel->scrollRect = scroll;
  LeaderboardItem* row = MakeBoardRow("LeaderboardItem", at);
  // The pattern row is kept inactive so that it does not show on the panel itself; the list is
  // given it in CreateLeaderboardRecord.
  row->gameObject()->SetActive(false);
  panel->itemTemplate = row->gameObject();
  panel->ownerLeaderboardRecord = MakeBoardRow("OwnerRecord", at);
  using lv::engine::ui::TextAnchor;
  BoardText(title, {0.5f, 1}, {0, -30}, {1000, 70}, 44, TextAnchor::MiddleCenter);
  setting_page::Place(setting_page::RectOf(panel->closeButton), {1, 1}, {-40, -30}, {90, 90});
  setting_page::Place(sorts->GetComponent<lv::engine::RectTransform>(), {0, 1}, {40, -120}, {1840, 70});
  std::vector<lv::engine::RectTransform*> kinds;
  for (const LeaderboardSortItem& item : panel->leaderBoardSort.leaderboardSortItems) {
    // Toggles without a rect transform are left out of the row.
    if (lv::engine::RectTransform* kind = setting_page::RectOf(item.ToggleSort.Get())) {
      // Seven toggles of 200 take 1400 of the 1840 units available, which leaves room for the
      // gaps.
      kind->SetSizeDelta({200, 64});
      kinds.push_back(kind);
    }
  }
  setting_page::Row(kinds, {12, 0});
  setting_page::Place(setting_page::RectOf(panel->previousLeaderboardButton.Get()), {0, 1}, {40, -220}, {80, 80});
  // The arrows frame the name: the left one covers 40 to 120, the name 130 to 750 and the right
  // one 760 to 840, the same right edge as the texts below.
  BoardText(panel->leaderboardNameText.Get(), {0, 1}, {130, -220}, {620, 80}, 34, TextAnchor::MiddleCenter);
  setting_page::Place(setting_page::RectOf(panel->nextLeaderboardButton.Get()), {0, 1}, {760, -220}, {80, 80});
  BoardText(panel->leaderboardDescText.Get(), {0, 1}, {40, -320}, {800, 200}, 26, TextAnchor::UpperLeft);
  BoardText(panel->leaderboardDurationText.Get(), {0, 1}, {40, -540}, {800, 50}, 26, TextAnchor::MiddleLeft);
  BoardText(panel->leaderboardRecordTitleText.Get(), {0, 1}, {40, -610}, {800, 50}, 26, TextAnchor::MiddleLeft);
  BoardText(panel->leaderboardUnitText.Get(), {0, 1}, {40, -670}, {800, 50}, 26, TextAnchor::MiddleLeft);
  setting_page::Place(swap->GetComponent<lv::engine::RectTransform>(), {0, 1}, {40, -760}, {320, 90});
  setting_page::Fill(setting_page::RectOf(panel->swapButton.Get()));
  if (lv::engine::ui::Text* label = panel->swapButtonLabel.Get()) {
    setting_page::Fill(setting_page::RectOf(label), 6);
    label->SetFontSize(28);
    label->SetAlignment(TextAnchor::MiddleCenter);
  }
  // At 1920 wide, the list begins at 1920 - 40 - 1000 = 880, clear of the left column that ends at
  // 840.
  setting_page::Place(listRect, {1, 1}, {-40, -220}, {kRecordsWidth, 640});
  setting_page::Place(content, {0, 1}, {0, 0}, {kRecordsWidth, 640});
  auto* rows = content->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
  // Six rows of 100 with five gaps of 8 make 640, exactly the height of the list; a change to the
  // row height or the gap should keep this in step.
  rows->SetSpacing(8);
  rows->SetChildAlignment(TextAnchor::UpperLeft);
  // The group only positions the rows; with control and expansion off, they keep the size set in
  // LayOutBoardRow.
  rows->SetChildControlWidth(false);
  rows->SetChildControlHeight(false);
  rows->SetChildForceExpandWidth(false);
  rows->SetChildForceExpandHeight(false);
  // Its top is 140 above the bottom edge, or 940 from the top on a height of 1080, which leaves 80
  // below the list that ends at 860.
  setting_page::Place(setting_page::RectOf(panel->ownerLeaderboardRecord.Get()), {1, 0}, {-40, 40},
                      {kRecordsWidth, kRowHeight});
  return root;
}

// Registers the builder under the address of the leaderboard node. It has to run before the panel
// is looked up there for the first time.
void LeaderboardPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Leaderboard), &LeaderboardPanel::BuildTemplate);
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::LeaderboardPanel::PlayerMetaRecord, Lumaville::LeaderboardPanel::ClubMetaRecord)

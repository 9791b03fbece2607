#pragma once
// LeaderboardPanel: the panel node Leaderboard, one board at a time: its name, description, period
// and unit, up to 100 ranked rows in a recycling list and a fixed row for the local player (on club
// boards the player's club, on the couple board the player's couple). Next and previous step through
// the boards of the shown kind; the swap button changes between the leaderboard kind and the
// tournament kind; a row of toggles filters the leaderboards by group. Tapping a person's row opens
// that player's profile. Boards and records come from LeaderboardManager. Main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/sprite_loader.hpp"
#include "core/lifetime.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "event/leaderboard/leaderboard_manager.hpp"
#include "ui/lists/start_infinite_loop.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class Image;
class LoopScrollRect;
class Text;
class Toggle;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class LeaderboardPanel;

using LeaderboardProfileCallback = std::function<void(const std::string& userId, const std::string& username)>;

// One row of a board (a list cell or the player's own row).
struct LeaderboardItemData {
  std::string data1;           // the name
  std::string data2;           // the second line
  SpriteLoader::Sprite data3;  // the icon
  std::string iconName;        // what data3 shows: an item id on club boards, else a gender name
  std::string rank;
  std::string score;
  LeaderboardProfileCallback onProfileClicked;
  std::string ownerId;
  std::string ownerName;
};

// The component of a row.
class LeaderboardItem : public lv::engine::Cloneable<LeaderboardItem, lv::engine::ui::UIBehaviour>,
                        public IInfiniteScrollCell<LeaderboardItemData> {
 public:
  using ProfileCallback = LeaderboardProfileCallback;
  using ItemData = LeaderboardItemData;

  // The look of a row by its rank text.
  struct Decoration {
    std::int32_t fontMaterialIndex = 0;
    std::string iconPath;
    std::string bgPath;
    SpriteAtlasGroup bgAtlasGroup = SpriteAtlasGroup::UI;
    bool showBorder = false;
    bool shouldReleaseBgAltas = false;
  };
  // Ranks "1" to "5" have their medal and box; every other rank has the row of "0".
  static const Decoration& DecorationOf(std::string_view rank);

  lv::engine::Ref<lv::engine::ui::Text> rankText;
  lv::engine::Ref<lv::engine::ui::Image> rankIcon;  // optional
  lv::engine::Ref<lv::engine::ui::Text> label1;
  lv::engine::Ref<lv::engine::ui::Text> label2;      // optional
  lv::engine::Ref<lv::engine::ui::Image> dataIcon3;  // optional
  lv::engine::Ref<lv::engine::ui::Text> scoreText;
  lv::engine::Ref<lv::engine::ui::Button> profileButton;
  lv::engine::Ref<lv::engine::ui::Image> bg;
  lv::engine::Ref<lv::engine::GameObject> border;
  bool isApplyColor = true;
  std::vector<std::string> fontMaterials;  // by Decoration::fontMaterialIndex

  void SetData(const ItemData& itemData);
  void InitInfiniteScrollView(const LeaderboardItemData& item) override { SetData(item); }
  const ItemData& Shown() const { return shown_; }
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void OnDisable() override;

 private:
  ItemData shown_;
};

// One filter toggle of the leaderboard kind.
class LeaderboardSortItem {
 public:
  using Callback = std::function<void(LeaderboardSortType)>;

  LeaderboardSortType SortType = LeaderboardSortType::Unknow;
  lv::engine::Ref<lv::engine::ui::Toggle> ToggleSort;
  Callback onSelected;
  Callback onDeselected;

  void Initialize(Callback selected, Callback deselected);
  void SelectSort(bool isOn);
  void SelectToggle();
  void DeselectToggle();
  void SetActiveToggle(bool on);
  void SetActiveSort(bool visible);
  void CallbackSelected(LeaderboardSortType type) const;
  void CallbackDeselected(LeaderboardSortType type) const;
};

// The filter toggles: selecting one rebuilds the leaderboards of its group and shows the group's
// first board; switching the selected one off returns to every group after 100 ms, unless another
// toggle was selected meanwhile.
class LeaderboardSortHandler {
 public:
  std::vector<LeaderboardSortItem> leaderboardSortItems;
  LeaderboardPanel* leaderboardPanel = nullptr;
  std::optional<std::string> currentType;

  void Initialize(LeaderboardPanel* panel);
  void SetActiveSortGroup(bool visible);
  void LoadFilterLeaderboard();
  void OnSelectedToggle(LeaderboardSortType type);
  void OnDeSelectedToggle(LeaderboardSortType type);

 private:
  lv::engine::Task<void> ClearFilterAfterWait(LeaderboardSortType type, lv::core::LifetimeToken alive);
  lv::core::Lifetime lifetime_;
};

class LeaderboardPanel : public NavigationNode, public lv::core::WithLifetime {
 public:
  static constexpr std::array<std::string_view, 3> clubBoardIds = {"tour0001", "rank0021", "rank0036"};
  static constexpr std::array<std::string_view, 1> coupleBoardIds = {"rank0037"};
  static constexpr std::string_view ClubDefaultIcon = "ecs00058__";
  static constexpr std::string_view ItemTemplatePath = "Prefabs/UI/Leaderboard/LeaderboardItem";

  // The metadata records of person and club boards (JSON keys as the field names).
  struct PlayerMetaRecord {
    std::string career;
    Gender gender = Gender::all;
  };
  struct ClubMetaRecord {
    std::string avartar;
    std::string creatorName;
  };

  // Who the local player is, for the own row.
  struct OwnerContext {
    std::string userId;
    std::string displayName;
    std::string career;
    std::string clubId;
    std::string clubName;
    std::string clubCreatorName;
    bool married = false;
    std::string coupleId;
    std::string coupleName;
  };

  // True: the leaderboard kind is shown; false: the tournament kind. Kept by the manager, so it
  // outlives the panel.
  static bool IsLeaderboardType() { return LeaderboardManager::Instance().isLeaderboardType; }

  lv::engine::Ref<lv::engine::ui::Button> nextLeaderboardButton;
  lv::engine::Ref<lv::engine::ui::Button> previousLeaderboardButton;
  lv::engine::Ref<lv::engine::ui::Text> leaderboardNameText;
  lv::engine::Ref<lv::engine::ui::Text> leaderboardDescText;
  lv::engine::Ref<lv::engine::ui::Text> leaderboardDurationText;
  lv::engine::Ref<lv::engine::ui::Text> leaderboardRecordTitleText;
  lv::engine::Ref<lv::engine::ui::Text> leaderboardUnitText;
  lv::engine::Ref<lv::engine::ui::Button> swapButton;
  lv::engine::Ref<lv::engine::ui::Text> swapButtonLabel;
  lv::engine::Ref<lv::engine::ui::LoopScrollRect> scrollRect;
  lv::engine::Ref<LeaderboardItem> ownerLeaderboardRecord;
  lv::engine::Ref<lv::engine::GameObject> itemTemplate;  // the row template of the list
  LeaderboardSortHandler leaderBoardSort;
  Qv::StartInfiniteLoop startInfiniteLoop;

  bool isClubBoard = false;
  bool isCoupleBoard = false;
  bool hasTournamentActive = false;

  // Opens the node with "True": the tournament kind when a tournament is listed.
  static void OpenTournamentBoard();

  void WhenOpen() override;
  void SwapBoardType();
  void LoadNextLeaderboardAsync();
  void LoadPreviousLeaderboardAsync();
  // The default board of the shown kind again (the filter toggles).
  void LoadFilterLeaderboard();
  void RemoveAllChildren();

  // The score as the board's unit shows it: a duration of that many seconds (short form), the
  // currency form for Mint and Moon, else the grouped whole number.
  static std::string GetValueText(std::int64_t score, std::string_view unit);
  // The rows of the records, with the index of the local player's (none when not among them). A
  // record whose metadata does not read gets an empty second line and the default icon (logged).
  static std::vector<LeaderboardItemData> BuildRows(const std::vector<lv::services::gameserver::LeaderboardRecord>& records,
                                                    const NakamaLeaderboard& board, const OwnerContext& owner,
                                                    std::optional<std::size_t>& ownerIndex,
                                                    const LeaderboardItem::ProfileCallback& onProfileClicked);
  // data3 of each row: the item icon of iconName on club boards, else the gender icon.
  static void LoadRowIcons(std::vector<LeaderboardItemData>& rows, bool clubBoard);
  // The own row: the found row with the player's texts, or the not-ranked row.
  static LeaderboardItemData OwnerRow(const LeaderboardItemData* found, const NakamaLeaderboard& board,
                                      const OwnerContext& owner, bool tournamentKind);
  static bool IsClubBoardId(std::string_view id);
  static bool IsCoupleBoardId(std::string_view id);
  // The local player as the player state and the club and marriage holders know it.
  static OwnerContext CurrentOwner();

  void OnProfileClicked(const std::string& userId, const std::string& username) const;
  const std::vector<LeaderboardItemData>& ShownRows() const { return rows_; }

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 protected:
  void OnDestroy() override;

 private:
  void InitializeParameters();
  void ShowRecords(std::optional<LeaderboardManager::RecordList> records);
  lv::engine::Task<void> ShowBoard(int which, bool hideOwner);
  void CreateLeaderboardRecord(const LeaderboardManager::RecordList& records);
  void SetLeaderboardDetail(const NakamaLeaderboard& board);
  void SetOwnerRecord(const LeaderboardItemData* itemData);

  std::vector<LeaderboardItemData> rows_;
};

}  // namespace Lumaville

#pragma once
// RuDiruDivove's reward screen at the end of a game: every connected player's row by final rank
// (place, score, coins, the face-down cards) and the local player's pick area. The local player
// picks a card within 10 s (one is picked at random when the time runs out); once the rewards
// (push 680) are there the cards turn: the picked card shows the reward, the others shrink and show
// the rewards not won, and every other row shows its player's cards the same way. A second 10 s
// countdown runs until the end state leaves the screen. Each user keeps the row of the first set-up
// across both set-ups (on opening and after the rewards), and the local reward is merged into the
// player's state and shown once per reward message, whichever of 680 and 671 "4" comes first.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/count_down.hpp"
#include "data/records/rudirudivove/mtf_messages.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class MTFGameRoot;
class MTFPlayerDisplaySlot;
class MTFPlayerRuntimeInfo;

// One card: face down (the card back) or showing an item with its tier colours and count.
class MTFRewardSlot final : public lv::engine::Cloneable<MTFRewardSlot> {
 public:
  lv::engine::Vector3 Defualt_Scale{1, 1, 1};
  lv::engine::Vector3 Small_Scale{0.8f, 0.8f, 0.8f};
  lv::engine::Ref<lv::engine::ui::Image> frameImage;
  lv::engine::Ref<lv::engine::ui::Image> bgImage;
  lv::engine::Ref<lv::engine::ui::Image> rewardImage;
  lv::engine::Ref<lv::engine::GameObject> selectImage;
  lv::engine::Ref<lv::engine::GameObject> rewardCountElement;
  lv::engine::Ref<lv::engine::ui::Text> textCount;
  lv::engine::Ref<lv::engine::ui::Text> textItem;
  lv::engine::Ref<lv::engine::ui::Button> buttonSelect;
  std::int32_t index = 0;
  std::function<void(std::int32_t)> onPicked;
  // The item shown ("" while face down) and whether the selection shows.
  std::string itemId;
  bool selected = false;

  static MTFRewardSlot* Build(lv::engine::Transform* parent, const std::string& name, float x0, float x1);

  void SetIndexAction(std::int32_t cardIndex, std::function<void(std::int32_t)> picked);
  void SetReward(const MTFItem& item, std::int32_t count);
  void SetDefaultReward(const std::string& sprite);
  void SetSelectDisplay(bool value);
  void SetScaleOverItem();
  void SetDefualtScale();
  void ReleaseAddressable();
};

// A player's row, or the local player's pick area.
class MTFRewardPlayerSlot final : public lv::engine::Cloneable<MTFRewardPlayerSlot> {
 public:
  static constexpr std::int32_t kCards = 4;
  // The card back (none: the card's own colours).
  std::string defaultRewardSprite;
  lv::engine::Ref<lv::engine::GameObject> graphic;
  lv::engine::Ref<MTFPlayerDisplaySlot> playerDisplay;
  lv::engine::Ref<lv::engine::ui::Text> textNumber;
  lv::engine::Ref<lv::engine::ui::Text> textScore;
  lv::engine::Ref<lv::engine::ui::Text> textCoin;
  std::vector<lv::engine::Ref<MTFRewardSlot>> rewardSlot;
  lv::engine::Ref<MTFRewardSlot> rewardBonus;
  std::int32_t pickedIndex = 0;
  bool isSet = false;
  // The user the row shows.
  std::string userId;

  static MTFRewardPlayerSlot* Build(lv::engine::Transform* parent, const std::string& name, bool large);

  bool isPicked() const { return isPicked_; }
  // Only while not set up: the cards face down, "+0", the tile of the player.
  void SetPlayerDisplay(const MTFPlayerRuntimeInfo& info, const std::string& name);
  void AddListener();
  void SetPickedReward(std::int32_t index);
  // A random card when none is picked; the picked card shows the reward, the others the left-overs.
  void SetRewardDisplay(const MTFPlayerReward& reward, std::mt19937& random);
  void SetNumber(std::int32_t number);
  void SetScore(std::int32_t score);
  void SetCoin(std::int64_t amount);
  void Clear();
  void Open();
  void Close();

 private:
  bool isPicked_ = false;
};

// The screen's widgets: the state line, the pick area and the twenty rows.
class MTFRewardView final : public lv::engine::Cloneable<MTFRewardView> {
 public:
  static constexpr std::size_t kRows = 20;
  lv::engine::Ref<lv::engine::ui::Text> rewardStateText;
  lv::engine::Ref<MTFRewardPlayerSlot> ownerRewardDisplay;
  std::array<lv::engine::Ref<MTFRewardPlayerSlot>, kRows> otherRewardsSlot;

  static MTFRewardView* Build(lv::engine::Transform* parent);
  // The screen as lines: the state line, the pick area's cards, each shown row.
  std::vector<std::string> Describe() const;
};

// "1st", "2nd", "3rd", else "th" ("11th", "21th").
std::string MTFPlaceText(std::int32_t place);
// "Score : {0}".
std::string MTFScoreText(std::int32_t score);

// The screen's run: rows, rewards, the pick and the reveal. It finds its widgets under the game's
// UI manager; without them (a root without panels) it keeps the same state and lines.
class MTFRewardPanel {
 public:
  static constexpr float kPickSec = 10.0f;
  static constexpr std::int32_t kCards = MTFRewardPlayerSlot::kCards;
  explicit MTFRewardPanel(MTFGameRoot& root);

  void Open();
  void Close();
  bool IsOpen() const { return open_; }
  // Push 680: the rewards by user; the local reward merged and shown once per message.
  void SetRewardPlayer(const MTFEndGameRewardMessage& reward);
  // The rows from the records: by rank, disconnected players and (once the rewards came) players
  // without a reward skipped; one row per user across every set-up.
  void SetupPlayerSlotDisplay(const std::vector<MTFPlayerRuntimeInfo>& infos);
  // Picks card 1..kCards; false when no pick is open.
  bool Pick(std::int32_t card);
  void Update(float deltaTime);
  // The users in row order, and the row each was given.
  const std::vector<std::string>& Rows() const { return rows_; }
  std::optional<std::size_t> RowOf(const std::string& userId) const;
  std::optional<std::int32_t> Picked() const { return picked_; }
  bool isSetReward() const { return isSetReward_; }
  bool revealed() const { return revealed_; }
  // How many reward messages were merged into the local player's state.
  std::uint64_t mergedRewards() const { return mergedMessage_; }
  // A seeded draw for the random pick (tests).
  void Seed(std::uint32_t seed) { random_.seed(seed); }

 private:
  MTFRewardView* View() const;
  void Reveal();
  void MergeLocalReward(const MTFPlayerReward& reward);
  void WriteState(std::string_view key, float remaining);

  MTFGameRoot& root_;
  bool open_ = false;
  std::map<std::string, MTFPlayerReward> playerRewards_;
  // The row index each user was given, kept across the set-ups of one opening.
  std::map<std::string, std::size_t> createdSlotDisplay_;
  std::vector<std::string> rows_;
  std::uint64_t rewardMessages_ = 0;
  std::uint64_t mergedMessage_ = 0;
  std::optional<std::int32_t> picked_;
  bool revealed_ = false;
  bool isSetReward_ = false;
  CountDown randomRewardTimer_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace Lumaville

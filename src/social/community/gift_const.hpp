#pragma once
// GiftConst: the three purposes of the gift screen, each a GiftDataDefine: sending an item to
// friends (FriendGiftDataDefine), giving a material to an NPC for its relationship points
// (NPCGiftDataDefine) and handing in items at an event exchange (EventEvchangeDataDefine). An
// opener makes one current with its payload (texts); the gift screen reads the current one for
// every step: the items it offers, its header, its points bar, its confirm step and the request.
// Main thread; one gift screen exists at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "core/tooltip_type.hpp"
#include "data/achievement_records.hpp"
#include "data/item_instance.hpp"
#include "engine/tasks.hpp"
#include "player/player_records.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/gift_records.hpp"

namespace Lumaville {

struct RawItemData;

class GiftConst {
 public:
  enum class eGiftTarget : std::int32_t { Friends = 0, NPCs = 1, EventExchange = 2 };

  // The points readout of the gift screen (current, maximum).
  static constexpr std::string_view MaxPointDisplayFormat = "{0}/{1}";

  struct GiftPointData {
    std::int64_t Point = 0;
    std::int64_t MaxPoint = 0;
  };
  // The payload of "relationship_gift".
  using GiftNPCRequest = ::Lumaville::GiftNPCRequest;
  // The answer of "relationship_gift".
  struct GiftNPCResponse {
    PlayerInfo playerInfo;
    std::shared_ptr<RewardSetData> rewardSet;
  };
  struct GiftFriendRequest {
    std::string itemId;
  };

  using GetItemListDelegate = std::function<std::vector<ItemInstance>()>;
  using RefreshAction = std::function<void()>;
  using ConfirmAction = std::function<void(std::shared_ptr<const RawItemData>, RefreshAction)>;
  // Sends the gift: input = [item id] + the current payload; true on success.
  using RequestAction = std::function<lv::engine::Task<bool>(std::vector<std::string>, std::int32_t)>;
  // The points bar's values; none when there are none to show.
  using GiftPointAction = std::function<lv::engine::Task<std::optional<GiftPointData>>()>;

  class GiftDataDefine {
   public:
    static constexpr std::string_view DefaultHeaderKey = "send_gift";
    static constexpr std::int32_t DefaultMaxSendAmount = 10000;

    GiftDataDefine() = default;
    virtual ~GiftDataDefine() = default;
    GiftDataDefine(const GiftDataDefine&) = delete;
    GiftDataDefine& operator=(const GiftDataDefine&) = delete;

    virtual RequestAction RequestMethod() const { return nullptr; }
    virtual std::string ConfirmDescId() const { return confirmDescId_; }
    virtual void SetConfirmDescId(std::string key) { confirmDescId_ = std::move(key); }
    virtual std::string NotiMessageOnSuccessId() const { return notiMessageOnSuccessId_; }
    virtual void SetNotiMessageOnSuccessId(std::string key) { notiMessageOnSuccessId_ = std::move(key); }
    virtual GetItemListDelegate RetrieveDataMethod() const { return nullptr; }
    virtual ConfirmAction OnConfirmSendGift() const { return nullptr; }
    virtual std::string HeaderAndButtonLocalizeKey() const { return headerAndButtonLocalizeKey_; }
    virtual void SetHeaderAndButtonLocalizeKey(std::string key) { headerAndButtonLocalizeKey_ = std::move(key); }
    virtual std::int32_t MaxSendAmount() const { return DefaultMaxSendAmount; }
    virtual bool IsSetPoint() const { return false; }
    virtual GiftPointAction GetGiftPoint() const { return nullptr; }
    virtual TooltipType GetTooltipType() const { return TooltipType::Unknown; }
    // Keeps the opener's payload as GiftConst::CustomPayload (none becomes one empty text).
    virtual void InitPayload(std::optional<std::vector<std::string>> customPayload);

   protected:
    std::string confirmDescId_;
    std::string notiMessageOnSuccessId_;
    std::string headerAndButtonLocalizeKey_{DefaultHeaderKey};
  };

  // Friends: the giftable items of the catalogue; the opener's own confirm step.
  class FriendGiftDataDefine : public GiftDataDefine {
   public:
    // Set by the friend-gift opener before it opens the screen.
    static ConfirmAction OnConfirmGiftFriend;

    std::string ConfirmDescId() const override { return "community_sendGift_confirm_item"; }
    std::string NotiMessageOnSuccessId() const override { return "community_sendGift_success"; }
    GetItemListDelegate RetrieveDataMethod() const override;
    ConfirmAction OnConfirmSendGift() const override { return OnConfirmGiftFriend; }
    std::string HeaderAndButtonLocalizeKey() const override { return std::string(DefaultHeaderKey); }
  };

  // NPCs: the owned materials; the payload is [NPC id].
  class NPCGiftDataDefine : public GiftDataDefine {
   public:
    // Items never given to NPCs.
    std::vector<std::string> ExceptionItemIds{"mat00071__"};

    RequestAction RequestMethod() const override { return &RequestSendGiftNPC; }
    std::string ConfirmDescId() const override { return "npc_sendGift_confirm_item"; }
    std::string NotiMessageOnSuccessId() const override { return "npc_sendGift_success"; }
    GetItemListDelegate RetrieveDataMethod() const override;
    ConfirmAction OnConfirmSendGift() const override;
    std::string HeaderAndButtonLocalizeKey() const override { return std::string(DefaultHeaderKey); }
    bool IsSetPoint() const override { return true; }
    GiftPointAction GetGiftPoint() const override { return &GetNpcGiftPoint; }
    TooltipType GetTooltipType() const override { return TooltipType::Gift; }

    // Owned materials in bag order: not excepted, master tier not 0, not rented.
    std::vector<ItemInstance> GetInventoryMaterialDict() const;
    // The amount popup of the selected item (nothing when it is not owned; the locked-item message
    // when it is locked).
    void ShowConfirmGiftNpc(std::shared_ptr<const RawItemData> rawItemData, RefreshAction refreshPanel) const;

    static lv::engine::Task<bool> RequestSendGiftNPC(std::vector<std::string> input, std::int32_t amount);
    static lv::engine::Task<std::optional<GiftPointData>> GetNpcGiftPoint();
  };

  // The event exchange: the owned cost items of one group of a category's exchanges; the payload
  // has eight entries (see InitPayload).
  class EventEvchangeDataDefine : public GiftDataDefine {
   public:
    enum class AchievementType : std::int32_t { Event = 0, Server = 1 };
    // The payload's entries.
    static constexpr std::size_t PayloadSize = 8;
    static constexpr std::int32_t ExchangeMaxSendAmount = 1000;

    // The payload's exchange settings.
    struct ExchangeSettings {
      AchievementCategory achievementCategory = AchievementCategory::Player;
      std::int32_t groupCount = 0;
      std::string categoryId;
      std::string groupId;
      std::int32_t groupIdInt = 0;
      std::string confirmDescId;
      std::string notiMessageOnSuccessId;
      std::string headerAndButtonLocalizeKey;
      AchievementType achievementType = AchievementType::Event;
    };
    // The settings of an eight-entry payload; none (with the reason) when a number or the
    // achievement type does not read.
    static std::optional<ExchangeSettings> ReadPayload(const std::vector<std::string>& payload, std::string& error);

    using EventExchangeRequest = ::Lumaville::EventExchangeRequest;

    RequestAction RequestMethod() const override { return &RequestExchange; }
    GetItemListDelegate RetrieveDataMethod() const override;
    ConfirmAction OnConfirmSendGift() const override;
    std::int32_t MaxSendAmount() const override { return ExchangeMaxSendAmount; }
    bool IsSetPoint() const override { return true; }
    GiftPointAction GetGiftPoint() const override { return &GetEventExchangePoint; }
    // The base step; then, with eight entries or more that all read, the exchange settings. Fewer
    // entries, or one that does not read (logged), keep the previous opening's settings.
    void InitPayload(std::optional<std::vector<std::string>> customPayload) override;

    // The cost item ids of the group's exchanges of the category, each mapped to the exchange read
    // last that costs it.
    std::set<std::string> MapItemIds();
    // The owned instances of MapItemIds, in set order.
    std::vector<ItemInstance> GetExchangeDatas();
    void ShowConfirmExchange(std::shared_ptr<const RawItemData> rawItemData, RefreshAction refreshPanel);

    static lv::engine::Task<bool> RequestExchange(std::vector<std::string> input, std::int32_t amount);
    static lv::engine::Task<std::optional<GiftPointData>> GetEventExchangePoint();

    const std::map<std::string, std::string>& MappedItems() const { return _mapItemToIds; }
    AchievementCategory Category() const { return _achievementCategory; }
    std::int32_t GroupCount() const { return _groupCount; }
    std::int32_t GroupIdInt() const { return _groupIdInt; }
    const std::string& CategoryId() const { return _categoryId; }
    const std::string& GroupId() const { return _groupId; }
    AchievementType GetAchievementType() const { return _achievementType; }

   private:
    friend class GiftConst;

    std::map<std::string, std::string> _mapItemToIds;
    std::shared_ptr<const RawItemData> _excahngeRawItemData;
    AchievementCategory _achievementCategory = AchievementCategory::Player;
    std::string _categoryId;
    std::string _groupId;
    std::int32_t _groupCount = 0;
    std::int32_t _groupIdInt = 0;
    AchievementType _achievementType = AchievementType::Event;
  };

  // The definition of each purpose, made once.
  static GiftDataDefine& GiftDataDefines(eGiftTarget target);
  static FriendGiftDataDefine& Friends();
  static NPCGiftDataDefine& Npcs();
  static EventEvchangeDataDefine& Exchange();

  // The last opening: its purpose, its payload and its definition.
  static eGiftTarget GiftTarget;
  static std::vector<std::string> CustomPayload;
  // Run after every NPC gift or exchange attempt when set.
  static std::function<void()> OnSendGiftSuccess;
  static GiftDataDefine* DataDefine;

  // Makes a purpose current: its definition takes the payload.
  static void Open(eGiftTarget target, std::optional<std::vector<std::string>> customPayload);

  // The amount popup's step (NPC and exchange): sends [itemId] + the payload through the current
  // definition, then runs OnSendGiftSuccess and refreshPanel whatever the result.
  static lv::engine::Task<void> OnConfirm(std::string itemId, RefreshAction refreshPanel, std::int32_t sendAmount);

  // The points bar: its fill (0 when the maximum is 0 or less) and its text, "{0}/{1}" with the
  // smaller of point and maximum and the maximum in the currency format.
  static float PointFill(const GiftPointData& data);
  static std::string PointText(const GiftPointData& data);

  static void ResetForTests();
};

LV_JSON_STRUCT(GiftConst::GiftPointData, (), (Point, MaxPoint))
LV_JSON_STRUCT(GiftConst::GiftNPCResponse, (), (playerInfo, rewardSet))
LV_JSON_STRUCT(GiftConst::GiftFriendRequest, (), (itemId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::GiftConst::GiftPointData, Lumaville::GiftConst::GiftNPCResponse,
               Lumaville::GiftConst::GiftFriendRequest)

#pragma once
// PurchaseKinds: the purchase handlers of the shop kinds whose purchases a feature above the store
// carries out (the build-mode shop's pieces go into the shown room, the club shop's into the club's
// warehouse), each kind's maker handed to the store by the composition root at its registration
// (`StoreTown::Own()`). BasePurchase::Create asks here before it makes one of the store's own
// handlers; a kind without a maker gets the store's default handler ("purchase"). The club also
// hands how the club's share of a purchase's answer (the club's achievements and items an
// appearance purchase earns) reaches the player's club, and the player's club's counter toward a
// club gacha's guaranteed reward, which the gacha's guarantee notice shows. Main thread.
#include <memory>
#include <string>

#include "core/maker_table.hpp"
#include "engine/tasks/task.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class BasePurchase;
class SlotList;
struct ClubRewardSetData;
struct GachaMachineCount;
struct PurchaseItemData;

// Each shop kind's maker makes the handlers of its purchases.
class PurchaseKinds : public MakerTable<ShopType, std::shared_ptr<BasePurchase> (*)(const PurchaseItemData& data)> {
 public:
  using ClubShare = void (*)(const ClubRewardSetData& share);

  // What takes the club's share of an answer; null takes it back. Without one the share is left.
  void SetClubShare(ClubShare merge) { clubShare_ = merge; }
  ClubShare HeldClubShare() const { return clubShare_; }
  void MergeClubShare(const ClubRewardSetData& share) const;

  // What reads the player's club's counter of a club gacha (its guaranteed reward's item and the
  // pulls counted); null takes it back. Without one the notice shows no counter.
  using ClubGachaCount = lv::engine::Task<GachaMachineCount> (*)(std::string gachaId);
  void SetClubGachaCount(ClubGachaCount read) { clubGachaCount_ = read; }
  ClubGachaCount HeldClubGachaCount() const { return clubGachaCount_; }

  // The store's entries in the client's slot list (core/slot_list.hpp): one per kind a feature
  // carries out, and the club's share.
  static void AddSlots(SlotList& list);

 private:
  ClubShare clubShare_ = nullptr;
  ClubGachaCount clubGachaCount_ = nullptr;
};

}  // namespace Lumaville

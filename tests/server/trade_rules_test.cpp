// The trade rules both sides call: the discounted price the client shows and the world charges,
// and the bag's room the client checks before it asks and the world checks when it answers.
#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "protocol/trade_rules.hpp"

namespace Lumaville::TradeRules::test {
namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

TEST(TradeRulesTest, TheDiscountedPriceIsTheCostLessTheCutFractionWithinZeroAndTheCost) {
  struct Case {
    std::int64_t cost;
    float fraction;
    std::int64_t price;
  };
  const Case cases[] = {
      {100, 0.0f, 100},   // no discount
      {100, 0.1f, 90},    // 10 %
      {99, 0.15f, 85},    // 14.85 off is cut to 14
      {7, 0.5f, 4},       // 3.5 off is cut to 3
      {100, 1.0f, 0},     // all of it
      {100, 1.5f, 0},     // more than all: never below 0
      {100, -0.5f, 100},  // a negative discount never raises the price
      {-5, 0.1f, 0},      // a cost below 0 counts as 0
      {0, 0.3f, 0},
      // Single precision, as the client has always computed it: 16777217 is 16777216 as a float.
      {16'777'217, 0.5f, 8'388'609},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiscountedPrice(c.cost, c.fraction), c.price) << c.cost << " at " << c.fraction;
  }
}

TEST(TradeRulesTest, EachShopTakesTheDiscountOfItsKind) {
  EXPECT_EQ(DiscountKindOf(ShopType::Default), ShopType::Default);
  EXPECT_EQ(DiscountKindOf(ShopType::BuildModeShop), ShopType::Default);
  EXPECT_EQ(DiscountKindOf(ShopType::AppearanceColorShop), ShopType::Default);
  EXPECT_EQ(DiscountKindOf(ShopType::CostumeShop), ShopType::CostumeShop);
  EXPECT_EQ(DiscountKindOf(ShopType::AppearanceShop), ShopType::AppearanceShop);
  for (ShopType none : {ShopType::None, ShopType::ExchangeShop, ShopType::GachaAppearanceShop,
                        ShopType::GachaMachineShop, ShopType::ClubShop, ShopType::AuctionShop}) {
    EXPECT_EQ(DiscountKindOf(none), std::nullopt) << static_cast<int>(none);
  }
}

TEST(TradeRulesTest, TheBagHoldsTheStartCapacityPlusTheBonusAndTakesNewItemsUpToIt) {
  EXPECT_EQ(BagCapacity(0), 100);
  EXPECT_EQ(BagCapacity(35), 135);
  EXPECT_EQ(BagCapacity(kMost - 50), kMost);  // held to the range, not wrapped below 0

  struct Case {
    std::int64_t capacity;
    std::int64_t held;
    std::int64_t added;
    bool room;
  };
  const Case cases[] = {
      {100, 0, 100, true},   // an empty bag takes its capacity
      {100, 0, 101, false},
      {100, 99, 1, true},    // the last place
      {100, 100, 1, false},  // full
      {100, 100, 0, true},   // nothing new needs no room
      {100, 120, 1, false},  // above the capacity (the bonus was lowered): no room
      {100, 120, 0, true},
      {kMost, kMost - 1, 1, true},
      {kMost, 5, kMost, false},  // no overflow of held + added
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BagHasRoom(c.capacity, c.held, c.added), c.room) << c.held << " + " << c.added << " of " << c.capacity;
  }
}

}  // namespace
}  // namespace Lumaville::TradeRules::test

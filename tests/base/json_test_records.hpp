/*
 * Gives the JSON tests nested plain records whose members cover scalars, strings, enums,
 * optionals, vectors, two kinds of map and one level of inheritance. A Catalog holds ItemData,
 * which holds Price, so writing or reading one value drives the conversions of all three.
 * Defaulted equality lets a test compare a record with the one read back from its text.
 */
#pragma once
// Records shared by the JSON tests, organised like a records header of the game: descriptions here,
// conversions declared extern and compiled once in json_test_records_json.cpp.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace lv::json::fixtures {

// Legendary is 10 rather than 3, so writing a position instead of the value would show.
enum class eRarity : std::int32_t { Common, Rare, Epic, Legendary = 10 };
LV_JSON_ENUM(eRarity, Common, Rare, Epic, Legendary)

enum class Gender : std::uint8_t { Male, Female };
// These are written as names even with default options, while eRarity needs enumNames.
LV_JSON_ENUM_NAMES(Gender, Male, Female)

struct Price {
  std::int32_t amount = 0;
  std::string currency = "gold";
  bool operator==(const Price&) const = default;
};
LV_JSON_STRUCT(Price, (), (amount, currency))

struct ItemData {
  std::int32_t id = 0;
  std::string name;
  eRarity rarity = eRarity::Common;
  float weight = 1.0f;
  std::vector<Price> prices;
  std::optional<std::int32_t> stackLimit;
  OrderedMap<std::string, std::int32_t> stats;
  bool operator==(const ItemData&) const = default;
};
LV_JSON_STRUCT(ItemData, (), (id, name, rarity, weight, prices, stackLimit, stats))

struct WeaponData : ItemData {
  std::int32_t damage = 5;
  bool default_ = false;
  bool operator==(const WeaponData&) const = default;
};
// Naming the base puts its members first in the text: id comes early, damage and default last.
LV_JSON_STRUCT(WeaponData, (ItemData), (damage, default_))
LV_JSON_RENAME(WeaponData, {"default_", "default"})

struct Catalog {
  std::int32_t version = 1;
  std::vector<ItemData> items;
  std::map<eRarity, std::int32_t> dropRates;
  OrderedMap<Gender, std::string> greetings;
  bool operator==(const Catalog&) const = default;
};
LV_JSON_STRUCT(Catalog, (), (version, items, dropRates, greetings))

}  // namespace lv::json::fixtures

LV_JSON_EXTERN(lv::json::fixtures::Price, lv::json::fixtures::ItemData, lv::json::fixtures::WeaponData,
               lv::json::fixtures::Catalog)

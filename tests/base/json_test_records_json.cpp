// The one source that compiles the conversions of the shared JSON test records.
#include "json_test_records.hpp"

LV_JSON_INSTANTIATE(lv::json::fixtures::Price, lv::json::fixtures::ItemData, lv::json::fixtures::WeaponData,
                    lv::json::fixtures::Catalog)

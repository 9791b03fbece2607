/*
 * Compiles the JSON conversions of the package purchase once, here.
 */
#include "protocol/store_package_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::PurchasePackageRequest)

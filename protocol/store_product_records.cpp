// The JSON conversions of the in-app store's purchase, compiled once here.
#include "protocol/store_product_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::IapPurchaseRequest)

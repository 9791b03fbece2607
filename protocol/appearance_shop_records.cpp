// The JSON conversions of the appearance shops' requests, compiled once here.
#include "protocol/appearance_shop_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::AppearancePurchaseLine, Lumaville::AppearancePurchaseRequest,
                    Lumaville::AppearanceGachaPurchaseRequest)

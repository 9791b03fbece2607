/*
 * Compiles once the JSON conversions the header declares extern; both lists name the same types.
 */
#include "protocol/bag_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::SellItem, Lumaville::SellItemPayload, Lumaville::BaseItemRequest, Lumaville::BaseGachaRequest,
                    Lumaville::BagCapacityIncreaseRequest, Lumaville::BagCapacityPurchaseRequest, Lumaville::MarkItemInfo,
                    Lumaville::MarkItemRequest)

// The JSON conversions of the shops' orders, compiled once here.
#include "protocol/shop_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::ShopOrderLine, Lumaville::PurchasePayload, Lumaville::PurchaseAndUpdateAreaPayload,
                    Lumaville::ClubPurchaseRequest)

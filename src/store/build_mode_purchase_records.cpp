/*
 * Holds the single LV_JSON_INSTANTIATE for the order types the header lists in LV_JSON_EXTERN.
 */
#include "store/build_mode_purchase_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::ShopOrderLine, Lumaville::PurchasePayload, Lumaville::PurchaseAndUpdateAreaPayload)

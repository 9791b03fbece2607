// The JSON conversions of the records in shop_records.hpp, compiled once here.
#include "data/records/shop_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::BasePurchaseItem,
                    Lumaville::PurchaseItem,
                    Lumaville::BasePurchaseRequest,
                    Lumaville::PurchaseRequest,
                    Lumaville::PackageConditionData,
                    Lumaville::PackageDynamicDisplayData,
                    Lumaville::PackageItemData,
                    Lumaville::Auction::AuctionStartCost)

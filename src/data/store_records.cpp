#include "data/store_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::BaseShopItemData, Lumaville::ShopDayData, Lumaville::ShopTagData,
                    Lumaville::ShopItemData, Lumaville::ExchangeItemData, Lumaville::ShopData,
                    Lumaville::AuctionRawData, Lumaville::StorePackageData, Lumaville::InGameProductRawData)

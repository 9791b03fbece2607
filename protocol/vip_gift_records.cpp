// The JSON conversions of the VIP gift zone's gift, compiled once here.
#include "protocol/vip_gift_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::Event::VipGiftRequest)

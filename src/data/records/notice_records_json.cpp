// The JSON conversions of the records in notice_records.hpp, compiled once here.
#include "data/records/notice_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::NoticeData,
                    Lumaville::RawBannerData::DynamicLabelData,
                    Lumaville::RawBannerData)

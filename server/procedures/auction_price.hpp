#pragma once
// The auction's falling price as the client computes it: the start cost less the daily discount at
// each reset hour passed since the auction's resetAt, on the calendar at +07:00.
#include <cstdint>
#include <string>

namespace Lumaville::Server {

// The reset hour when the configuration gives none.
inline constexpr std::int32_t kDefaultAuctionResetHour = 20;

// The hour of the configuration's "system"."auctionReset" ("minute hour * * *"): split at each space,
// the second part as a whole number; 20 when there is none or it is no number.
std::int32_t AuctionResetHour(const std::string& configured);

// The daily resets at `hour` (+07:00) from resetAt to now: 0 before resetAt; else resetAt's day
// counts when resetAt is at or before the hour, each day between counts, and today counts from the
// hour on.
std::int64_t AuctionResetsPassed(std::int64_t resetAt, std::int64_t now, std::int32_t hour);

// The start amount times (1 - discountPerDay) once per reset, in single precision, cut to a whole
// number.
std::int64_t AuctionPrice(std::int64_t startAmount, float discountPerDay, std::int64_t resets);

}  // namespace Lumaville::Server

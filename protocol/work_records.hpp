#pragma once
// The work board's and the careers' payloads as the client writes them and the world reads them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

// "workboard_start": the jobs, in the order they run. No list at all is no request.
struct WorkboardActionIds {
  std::optional<std::vector<std::string>> workboardIds;
};
LV_JSON_STRUCT(WorkboardActionIds, (), (workboardIds))

// "workboard_finish": how many of the running work's jobs ended ("finishCount"); 0 closes it
// unpaid. No count at all is no request.
struct WorkboardFinishRequest {
  std::optional<std::int32_t> FinishCount;
};
LV_JSON_STRUCT(WorkboardFinishRequest, (), (FinishCount))
LV_JSON_RENAME(WorkboardFinishRequest, {"FinishCount", "finishCount"})

// "activate_career": the career to make active ("careerId").
struct ActivateCareerRequest {
  std::string CareerId;
};
LV_JSON_STRUCT(ActivateCareerRequest, (), (CareerId))
LV_JSON_RENAME(ActivateCareerRequest, {"CareerId", "careerId"})

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::WorkboardActionIds, Lumaville::WorkboardFinishRequest, Lumaville::ActivateCareerRequest)

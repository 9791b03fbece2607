/*
 * Instantiates the JSON support for IsBlockResponse, declared through the navigator header.
 */
#include "social/profile/user_profile_navigator.hpp"

LV_JSON_INSTANTIATE(Lumaville::IsBlockResponse)

/*
 * Instantiates the JSON code of PurchaseProtectResponse that the header declares extern.
 */
#include "room/protection/security_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::TarnSecurity::PurchaseProtectResponse)

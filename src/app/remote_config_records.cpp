/*
 * Instantiates the JSON code for the document's root type once, here.
 */
#include "app/remote_config_records.hpp"

#include "base/json/json.hpp"

LV_JSON_INSTANTIATE(Lumaville::RemoteConfigStorageBase)

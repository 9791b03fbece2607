/*
 * Compiles the JSON conversions of the peer message payloads; the two enums are not listed.
 */
#include "data/records/vuduvadido/vuduvadido_messages.hpp"

LV_JSON_INSTANTIATE(Lumaville::ChangeRoomMessageData, Lumaville::KKRClientOnlyFurnitureActionMessage,
                    Lumaville::AnnoucementMessage, Lumaville::StartLightOnMessage, Lumaville::LoliTaneeSwap,
                    Lumaville::LoliTaneeBeginSwap)

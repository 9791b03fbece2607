/*
 * Compiles the JSON conversions of the master records in one place.
 */
#include "data/records/vuduvadido/vuduvadido_master_records.hpp"

LV_JSON_INSTANTIATE(Lumaville::GhostAI, Lumaville::GhostData, Lumaville::VuduvAdidoStageData, Lumaville::GhostSkill,
                    Lumaville::VuduvAdidoData, Lumaville::ScoreFactor)

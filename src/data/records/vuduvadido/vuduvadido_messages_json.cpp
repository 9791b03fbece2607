#include "data/records/vuduvadido/vuduvadido_messages.hpp"

LV_JSON_INSTANTIATE(Lumaville::ChangeRoomMessageData, Lumaville::KKRClientOnlyFurnitureActionMessage,
                    Lumaville::AnnoucementMessage, Lumaville::PlayerMovedMessage, Lumaville::GenerateMapMassage,
                    Lumaville::PlayerSpawnMessage, Lumaville::StartUseItemMessage, Lumaville::StartGetItemMessage,
                    Lumaville::StartLightOnMessage, Lumaville::StartResurrectMessage,
                    Lumaville::InteractExitDoorMassage, Lumaville::HideInJarMessage, Lumaville::PutInTorchMessage,
                    Lumaville::DecipherMessage, Lumaville::DecipherStatus, Lumaville::GetItemMessage,
                    Lumaville::GhostSpawnMessage, Lumaville::GhostMoveMessage, Lumaville::UpdateHpOrAttackMessage,
                    Lumaville::UnspawnGhostBossMessage, Lumaville::GhostActiveSkillMessage,
                    Lumaville::DarkSideGirlShadowsMessage, Lumaville::SetLightMessage, Lumaville::RessurectedMessage,
                    Lumaville::TutorialInfoMessage, Lumaville::LoliTaneeSwap, Lumaville::LoliTaneeBeginSwap)

// The JSON conversions of VuduvAdido's request and push bodies, compiled once here.
#include "protocol/vuduvadido_records.hpp"

// Names the same types, in the same order, as LV_JSON_EXTERN at the end of the header; a new
// message body has to join both lists. Records nested in others are named as well, such as PlayLog
// inside EndGameInfoMessage and KKRRewardCard inside KKRPlayerReward. The enumeration
// SendGhostOption is in neither list.
LV_JSON_INSTANTIATE(Lumaville::PlayerMovedMessage, Lumaville::GenerateMapMassage, Lumaville::PlayerSpawnMessage,
                    Lumaville::StartUseItemMessage, Lumaville::StartGetItemMessage, Lumaville::StartResurrectMessage,
                    Lumaville::InteractExitDoorMassage, Lumaville::HideInJarMessage, Lumaville::PutInTorchMessage,
                    Lumaville::DecipherMessage, Lumaville::DecipherStatus, Lumaville::GetItemMessage,
                    Lumaville::GhostSpawnMessage, Lumaville::GhostMoveMessage, Lumaville::UpdateHpOrAttackMessage,
                    Lumaville::UnspawnGhostBossMessage, Lumaville::GhostActiveSkillMessage,
                    Lumaville::DarkSideGirlShadowsMessage, Lumaville::SetLightMessage, Lumaville::RessurectedMessage,
                    Lumaville::TutorialInfoMessage, Lumaville::PlayLog, Lumaville::EndGameInfoMessage,
                    Lumaville::KKRRewardCard, Lumaville::KKRPlayerReward, Lumaville::EndGameRewardMessage,
                    Lumaville::KKRBagCount, Lumaville::DebugMatchStatus)

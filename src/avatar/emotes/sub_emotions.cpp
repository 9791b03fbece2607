#include "avatar/emotes/sub_emotions.hpp"

#include <algorithm>

#include "avatar/avatar_town.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "avatar/emotes/favorite_emotion.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/item/raw_item_data.hpp"
#include "social/chat/chat_panel.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"

using Lumaville::FirebaseAnalyticsManager;
using Lumaville::MainCharacterControl;
using Lumaville::RawItemData;
using Lumaville::Function::MainItemFunction;

namespace {

bool IsTrigger(const RawItemData& item) { return item.masterItem.ItemFunction().MainItemFunction == MainItemFunction::trigger; }

Lumaville::ChatPanel* HudChatPanel() {
  Lumaville::MainSceneDoors* doors = Lumaville::AvatarTown::MainScene();
  return doors != nullptr ? doors->ChatPanelOf() : nullptr;
}

void LogEmote(FirebaseAnalyticsManager::EventType type, const std::string& itemId) {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(type), itemId);
}

}  // namespace

BaseSubEmotion::BaseSubEmotion(std::shared_ptr<Lumaville::ActionEmotion::FavoriteEmotion> favorite,
                               lv::engine::Ref<Lumaville::CharacterAnimator> animator)
    : favoriteEmotion(std::move(favorite)), CharacterAnimator(std::move(animator)) {}

void BaseSubEmotion::OnPlayEmotion(const std::shared_ptr<const RawItemData>& rawItemData) {
  if (rawItemData && favoriteEmotion) favoriteEmotion->SaveEmote(rawItemData->itemId);
}

bool ActionSubEmotion::IsPlayState(Lumaville::MainGameMessage message) {
  return std::find(std::begin(playStates), std::end(playStates), message) != std::end(playStates);
}

void ActionSubEmotion::OnPlayEmotion(const std::shared_ptr<const RawItemData>& rawItemData) {
  if (!rawItemData || !IsPlayState(Lumaville::MainGameMessageState::CurrentMessage())) return;
  BaseSubEmotion::OnPlayEmotion(rawItemData);
  const std::string& name = rawItemData->masterItemId;
  Lumaville::CharacterAnimator* animator = CharacterAnimator.Get();
  Lumaville::Character* owner = animator != nullptr ? animator->GetPlayerCharacter() : nullptr;
  if (IsTrigger(*rawItemData)) {
    if (!HasAnimator()) {
      MainCharacterControl::PlayOneShotAnimation(name, nullptr);
    } else if (animator != nullptr && owner == nullptr) {
      animator->ForceRotateToForward();
      animator->PlayOneTimeAnimation(name, nullptr, true);
    }
  } else if (HasAnimator()) {
    if (animator != nullptr) {
      Lumaville::eAnimationOffsetTarget target = Lumaville::eAnimationOffsetTarget::Skipped;
      if (owner != nullptr) {
        target = Lumaville::eAnimationOffsetTarget::Unspecified;
        if (Lumaville::CharacterControl* control = owner->Control()) control->SetAnimationStateToActionState();
      }
      animator->ForceRotateToForward();
      animator->PlayLoopAnimation(name, true, target, true, true);
    }
  } else {
    MainCharacterControl::PlayerLoopAnimationAndSendMessage(name, std::string(), true);
  }
  MainCharacterControl::SetActionState();
  LogEmote(FirebaseAnalyticsManager::EventType::Action, rawItemData->itemId);
}

void FaceEmotion::OnPlayEmotion(const std::shared_ptr<const RawItemData>& rawItemData) {
  if (!rawItemData) return;
  BaseSubEmotion::OnPlayEmotion(rawItemData);
  const std::string& name = rawItemData->masterItemId;
  const bool isOneShot = IsTrigger(*rawItemData);
  if (HasAnimator()) {
    if (Lumaville::CharacterAnimator* animator = CharacterAnimator.Get()) {
      animator->PlayLoopFaceEmotion(name, !isOneShot, isOneShot ? 0.0f : Lumaville::CharacterAnimator::emotionPlayTime);
    }
  } else {
    MainCharacterControl::PlayerLoopFaceEmotionAndSendMessage(name, isOneShot);
  }
  LogEmote(FirebaseAnalyticsManager::EventType::Face_emote, rawItemData->itemId);
}

void StickerEmotion::OnPlayEmotion(const std::shared_ptr<const RawItemData>& rawItemData) {
  if (!rawItemData) return;
  BaseSubEmotion::OnPlayEmotion(rawItemData);
  Lumaville::ChatPanel* chat = HudChatPanel();
  if (chat == nullptr) return;
  chat->SendMessageImmediately(rawItemData->itemId);
  LogEmote(FirebaseAnalyticsManager::EventType::Sticker, rawItemData->itemId);
}

void SymbolEmotion::OnPlayEmotion(const std::shared_ptr<const RawItemData>& rawItemData) {
  if (!rawItemData) return;
  BaseSubEmotion::OnPlayEmotion(rawItemData);
  if (Lumaville::ChatPanel* chat = HudChatPanel()) chat->AddMessageOnInputField(rawItemData->ItemName());
}

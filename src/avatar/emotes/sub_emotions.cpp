/*
 * Turns a chosen emote item into play on a character or figure, or into chat input. After its own
 * checks, each OnPlayEmotion override runs the base version, which puts the item into the shared
 * favourites, and then picks its target: the given figure or else the local player's doors, or the
 * HUD's chat panel. Doors and chat panel are looked up on each call and may be null, and the step
 * that needs them is then skipped. Animations are named by masterItemId, while favourites and
 * analytics use itemId.
 */
#include "avatar/emotes/sub_emotions.hpp"

#include <algorithm>

#include "avatar/avatar_doors.hpp"
#include "avatar/avatar_town.hpp"
#include "avatar/view/avatar_figure.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "avatar/emotes/favorite_emotion.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/item/raw_item_data.hpp"
#include "social/chat/chat_panel.hpp"

using Lumaville::AvatarDoors;
using Lumaville::FirebaseAnalyticsManager;
using Lumaville::RawItemData;
using Lumaville::Function::MainItemFunction;

namespace {

bool IsTrigger(const RawItemData& item) { return item.masterItem.ItemFunction().MainItemFunction == MainItemFunction::trigger; }

Lumaville::ChatPanel* HudChatPanel() {
  Lumaville::MainSceneDoors* doors = Lumaville::AvatarTown::MainScene();
  return doors != nullptr ? doors->ChatPanelOf() : nullptr;
}

// The local player's character, as the composition root handed it; null before then.
AvatarDoors* MainCharacter() { return Lumaville::AvatarTown::Own().doors; }

void LogEmote(FirebaseAnalyticsManager::EventType type, const std::string& itemId) {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(type), itemId);
}

}  // namespace

BaseSubEmotion::BaseSubEmotion(std::shared_ptr<Lumaville::ActionEmotion::FavoriteEmotion> favorite,
                               lv::engine::Ref<Lumaville::AvatarFigure> animator)
    : favoriteEmotion(std::move(favorite)), CharacterAnimator(std::move(animator)) {}

void BaseSubEmotion::OnPlayEmotion(const std::shared_ptr<const RawItemData>& rawItemData) {
  // Every recorded use also writes the id list to the local save, since SaveEmote stores it at
  // once.
  if (rawItemData && favoriteEmotion) favoriteEmotion->SaveEmote(rawItemData->itemId);
}

bool ActionSubEmotion::IsPlayState(Lumaville::MainGameMessage message) {
  return std::find(std::begin(playStates), std::end(playStates), message) != std::end(playStates);
}

void ActionSubEmotion::OnPlayEmotion(const std::shared_ptr<const RawItemData>& rawItemData) {
  // The state check stands before the base call, so an action refused by the main game's state
  // leaves the favourites and the saved ids untouched.
  if (!rawItemData || !IsPlayState(Lumaville::MainGameMessageState::CurrentMessage())) return;
  BaseSubEmotion::OnPlayEmotion(rawItemData);
  const std::string& name = rawItemData->masterItemId;
  Lumaville::AvatarFigure* figure = CharacterAnimator.Get();
  const bool onCharacter = figure != nullptr && figure->OnCharacter();
  AvatarDoors* main = MainCharacter();
  if (IsTrigger(*rawItemData)) {
    if (!HasAnimator()) {
      if (main != nullptr) main->PlayMainOneShotAnimation(name);
    } else if (figure != nullptr && !onCharacter) {
      figure->ForceRotateToForward();
      figure->PlayOneTimeAnimation(name, nullptr, true);
    }
  } else if (HasAnimator()) {
    if (figure != nullptr) {
      Lumaville::eAnimationOffsetTarget target = Lumaville::eAnimationOffsetTarget::Skipped;
      // A figure on the character gets its action state set before the loop starts and the
      // Unspecified offset; any other figure plays with Skipped.
      if (onCharacter) {
        target = Lumaville::eAnimationOffsetTarget::Unspecified;
        figure->SetCharacterActionState();
      }
      figure->ForceRotateToForward();
      figure->PlayLoopAnimation(name, true, target, true, true);
    }
  } else if (main != nullptr) {
    main->PlayMainLoopAnimation(name, std::string(), true);
  }
  if (main != nullptr) main->SetMainActionState();
  LogEmote(FirebaseAnalyticsManager::EventType::Action, rawItemData->itemId);
}

void FaceEmotion::OnPlayEmotion(const std::shared_ptr<const RawItemData>& rawItemData) {
  if (!rawItemData) return;
  BaseSubEmotion::OnPlayEmotion(rawItemData);
  const std::string& name = rawItemData->masterItemId;
  const bool isOneShot = IsTrigger(*rawItemData);
  if (HasAnimator()) {
    if (Lumaville::AvatarFigure* figure = CharacterAnimator.Get()) {
      // A trigger item passes false and 0 here, any other item true and emotionPlayTime. The doors
      // below take isOneShot itself, the opposite sense of this flag.
      figure->PlayLoopFaceEmotion(name, !isOneShot, isOneShot ? 0.0f : Lumaville::AvatarFigure::emotionPlayTime);
    }
  } else if (AvatarDoors* main = MainCharacter()) {
    main->PlayMainFaceEmotion(name, isOneShot);
  }
  LogEmote(FirebaseAnalyticsManager::EventType::Face_emote, rawItemData->itemId);
}

void StickerEmotion::OnPlayEmotion(const std::shared_ptr<const RawItemData>& rawItemData) {
  if (!rawItemData) return;
  BaseSubEmotion::OnPlayEmotion(rawItemData);
  // The use is recorded before the chat is looked up, so without a chat panel the sticker still
  // moves to the front of the favourites but is neither sent nor logged.
  Lumaville::ChatPanel* chat = HudChatPanel();
  if (chat == nullptr) return;
  chat->SendMessageImmediately(rawItemData->itemId);
  LogEmote(FirebaseAnalyticsManager::EventType::Sticker, rawItemData->itemId);
}

void SymbolEmotion::OnPlayEmotion(const std::shared_ptr<const RawItemData>& rawItemData) {
  if (!rawItemData) return;
  BaseSubEmotion::OnPlayEmotion(rawItemData);
  // The input gets the item's name, where a sticker sends its id.
  if (Lumaville::ChatPanel* chat = HudChatPanel()) chat->AddMessageOnInputField(rawItemData->ItemName());
}

#pragma once
// The players of the emote kinds. Each records the emote as used, then plays it: an action or a
// face emotion on the player's character through the avatar's doors (which tell the other players
// of the match), or, when a figure is given (the save-avatar screen's avatar), on that figure
// alone; a sticker is sent into the chat at once, a symbol is typed into the chat input. Main
// thread.
#include <memory>
#include <string>

#include "core/main_game_message.hpp"
#include "engine/object.hpp"

namespace Lumaville {
class AvatarFigure;
struct RawItemData;
}  // namespace Lumaville

namespace Lumaville::ActionEmotion {
class FavoriteEmotion;
}

class BaseSubEmotion {
 public:
  BaseSubEmotion(std::shared_ptr<Lumaville::ActionEmotion::FavoriteEmotion> favoriteEmotion,
                 lv::engine::Ref<Lumaville::AvatarFigure> characterAnimator);
  virtual ~BaseSubEmotion() = default;
  BaseSubEmotion(const BaseSubEmotion&) = delete;
  BaseSubEmotion& operator=(const BaseSubEmotion&) = delete;

  // Records the emote as used.
  virtual void OnPlayEmotion(const std::shared_ptr<const Lumaville::RawItemData>& rawItemData);

 protected:
  std::shared_ptr<Lumaville::ActionEmotion::FavoriteEmotion> favoriteEmotion;
  lv::engine::Ref<Lumaville::AvatarFigure> CharacterAnimator;
  bool HasAnimator() const { return static_cast<bool>(CharacterAnimator); }
};

class ActionSubEmotion final : public BaseSubEmotion {
 public:
  using BaseSubEmotion::BaseSubEmotion;
  // The states of the main game in which an action may start.
  static constexpr Lumaville::MainGameMessage playStates[] = {
      Lumaville::MainGameMessage::Playing, Lumaville::MainGameMessage::Panel, Lumaville::MainGameMessage::CameraMode};

  // In another state nothing is played or recorded.
  void OnPlayEmotion(const std::shared_ptr<const Lumaville::RawItemData>& rawItemData) override;
  static bool IsPlayState(Lumaville::MainGameMessage message);
};

class FaceEmotion final : public BaseSubEmotion {
 public:
  using BaseSubEmotion::BaseSubEmotion;
  // A trigger item plays once, any other loops for AvatarFigure::emotionPlayTime seconds.
  void OnPlayEmotion(const std::shared_ptr<const Lumaville::RawItemData>& rawItemData) override;
};

class StickerEmotion final : public BaseSubEmotion {
 public:
  using BaseSubEmotion::BaseSubEmotion;
  void OnPlayEmotion(const std::shared_ptr<const Lumaville::RawItemData>& rawItemData) override;
};

class SymbolEmotion final : public BaseSubEmotion {
 public:
  using BaseSubEmotion::BaseSubEmotion;
  void OnPlayEmotion(const std::shared_ptr<const Lumaville::RawItemData>& rawItemData) override;
};

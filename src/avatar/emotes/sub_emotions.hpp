#pragma once
// The players of the emote kinds. Each records the emote as used, then plays it: an action or a
// face emotion on the player's character (which tells the other players of the match), or, when
// an animator is given (the save-avatar screen's avatar), on that animator alone; a sticker is
// sent into the chat at once, a symbol is typed into the chat input. Main thread.
#include <memory>
#include <string>

#include "core/main_game_message.hpp"
#include "engine/object.hpp"

namespace Lumaville {
class CharacterAnimator;
struct RawItemData;
}  // namespace Lumaville

namespace Lumaville::ActionEmotion {
class FavoriteEmotion;
}

class BaseSubEmotion {
 public:
  BaseSubEmotion(std::shared_ptr<Lumaville::ActionEmotion::FavoriteEmotion> favoriteEmotion,
                 lv::engine::Ref<Lumaville::CharacterAnimator> characterAnimator);
  virtual ~BaseSubEmotion() = default;
  BaseSubEmotion(const BaseSubEmotion&) = delete;
  BaseSubEmotion& operator=(const BaseSubEmotion&) = delete;

  // Records the emote as used.
  virtual void OnPlayEmotion(const std::shared_ptr<const Lumaville::RawItemData>& rawItemData);

 protected:
  std::shared_ptr<Lumaville::ActionEmotion::FavoriteEmotion> favoriteEmotion;
  lv::engine::Ref<Lumaville::CharacterAnimator> CharacterAnimator;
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
  // A trigger item plays once, any other loops for CharacterAnimator::emotionPlayTime seconds.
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

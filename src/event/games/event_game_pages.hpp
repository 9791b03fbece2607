#pragma once
// The event games' templates: the frames of their sub-events (the bingo's, the dice boards', the
// pairs') and their pages, with the scratch card's own frame.
namespace Lumaville::Event {

struct EventGamePages {
  // The schedule's sub-events 50 (the bingo), 51 (the treasure hunt and the anniversary boards) and
  // 52 (the pairs); the scratch card is sub-event 53.
  static void RegisterTemplates();
};

}  // namespace Lumaville::Event

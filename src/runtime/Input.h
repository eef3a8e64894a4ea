#pragma once

#include <string>
#include <vector>

#include "runtime/Math.h"

namespace ludo {

// Keys the game reads. Printable keys are their lower-case character code.
enum class Key : int { Back = 256, Enter, Backspace, Delete, Left, Right, Home, End, Tab };

constexpr Key CharKey(char c) { return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// Input of one frame, fed by the front end (or a test) and read by behaviours like a game
// engine's input class: "went down this frame", "is held", where the pointer is.
class Input {
 public:
  struct PointerEvent {
    enum class Kind { Down, Move, Up } kind;
    Vec2 position;
  };

  // Fed between frames; take effect in the next frame.
  void QueuePointerDown(Vec2 position) { queued.push_back({PointerEvent::Kind::Down, position}); }
  void QueuePointerMove(Vec2 position) { queued.push_back({PointerEvent::Kind::Move, position}); }
  void QueuePointerUp(Vec2 position) { queued.push_back({PointerEvent::Kind::Up, position}); }
  void QueueKeyDown(Key key) { queuedKeys.push_back(key); }
  void QueueText(std::string utf8) { queuedText += utf8; }

  // Frame state.
  [[nodiscard]] bool GetPointerDown() const { return pointerWentDown; }
  [[nodiscard]] bool GetPointerUp() const { return pointerWentUp; }
  [[nodiscard]] bool IsPointerPressed() const { return pointerPressed; }
  [[nodiscard]] Vec2 PointerPosition() const { return pointerPosition; }
  [[nodiscard]] bool GetKeyDown(Key key) const;
  [[nodiscard]] const std::vector<Key>& KeysDown() const { return keysDown; }
  [[nodiscard]] const std::string& TextTyped() const { return textTyped; }
  [[nodiscard]] const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents; }
  [[nodiscard]] bool HasQueuedInput() const { return !queued.empty() || !queuedKeys.empty() || !queuedText.empty(); }

  // Moves queued input into the frame that begins.
  void BeginFrame();

 private:
  std::vector<PointerEvent> queued;
  std::vector<Key> queuedKeys;
  std::string queuedText;

  std::vector<PointerEvent> pointerEvents;
  std::vector<Key> keysDown;
  std::string textTyped;
  bool pointerWentDown = false;
  bool pointerWentUp = false;
  bool pointerPressed = false;
  Vec2 pointerPosition;
};

}  // namespace ludo

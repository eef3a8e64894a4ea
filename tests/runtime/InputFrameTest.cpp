/*
 * Pointer, key and text input is queued on a bare input object and checked around calls that begin
 * a frame. Queued input becomes visible when the next frame begins and its events are gone one
 * frame later. The pressed state and the pointer position are different: they carry over until
 * another pointer event changes them.
 */
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "runtime/Input.h"

namespace ludo {
namespace {

// Input belongs to the frame it was queued for: the next frame without input sees none of it.
TEST(InputFrame, QueuedInputLastsExactlyOneFrame) {
  struct Case {
    const char* name;
    // One function queues the input and the other asks whether it can be seen, so every kind of
    // input goes through the same three checks.
    std::function<void(Input&)> queue;
    std::function<bool(const Input&)> seen;
  };
  const std::vector<Case> cases = {
      {"pointer down", [](Input& in) { in.QueuePointerDown({3, 4}); },
       [](const Input& in) { return in.GetPointerDown() && !in.PointerEvents().empty(); }},
      {"pointer up", [](Input& in) { in.QueuePointerUp({3, 4}); },
       [](const Input& in) { return in.GetPointerUp() && !in.PointerEvents().empty(); }},
      {"key", [](Input& in) { in.QueueKeyDown(Key::Back); }, [](const Input& in) { return in.GetKeyDown(Key::Back); }},
      {"text", [](Input& in) { in.QueueText("9"); }, [](const Input& in) { return in.TextTyped() == "9"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    c.queue(input);
    EXPECT_FALSE(c.seen(input)) << "queued input waits for its frame";
    input.BeginFrame();
    EXPECT_TRUE(c.seen(input));
    input.BeginFrame();
    EXPECT_FALSE(c.seen(input));
    // All the queues are checked here, whichever kind the case used.
    EXPECT_TRUE(input.PointerEvents().empty() && input.TextTyped().empty() && !input.GetKeyDown(Key::Back));
  }
}

TEST(InputFrame, ThePressAndPositionOutliveTheFrameOfTheEvent) {
  Input input;
  input.QueuePointerDown({10, 20});
  input.BeginFrame();
  // The second frame has no event of its own, so what is read next is carried state.
  input.BeginFrame();
  EXPECT_TRUE(input.IsPointerPressed()) << "held until released";
  EXPECT_EQ(input.PointerPosition(), (Vec2{10, 20}));
  input.QueuePointerUp({12, 22});
  input.BeginFrame();
  EXPECT_FALSE(input.IsPointerPressed());
  EXPECT_EQ(input.PointerPosition(), (Vec2{12, 22}));
}

}  // namespace
}  // namespace ludo

#include <benchmark/benchmark.h>

#include "runtime/BehaviourRegistry.h"
#include "runtime/Clock.h"
#include "runtime/Resources.h"
#include "runtime/TemplateLibrary.h"
#include "runtime/Tweens.h"
#include "runtime/World.h"

namespace ludo {
namespace {

Task Forever() {
  for (;;) co_await NextFrame{};
}

// One frame of a busy scene: 1,000 tasks resumed every frame and 1,000 tweens advancing.
void BM_FrameWithThousandTasksAndTweens(benchmark::State& state) {
  ManualClock clock;
  TemplateLibrary templates;
  BehaviourRegistry registry;
  Resources resources;
  World world(clock, templates, registry, resources);
  world.Frame();
  std::vector<Node*> nodes;
  for (int i = 0; i < 1000; ++i) {
    Node& node = world.SceneRoot().AddChild("n" + std::to_string(i));
    nodes.push_back(&node);
    world.GetScheduler().StartTask(&node, Forever());
  }
  // Tweens long enough to stay running for the whole measurement.
  for (Node* node : nodes) TweenMove(*node, {540, 960}, 1e6);
  for (auto _ : state) {
    clock.Advance(16'667);
    world.Frame();
  }
  state.counters["tasks"] = static_cast<double>(world.GetScheduler().TaskCount());
  state.counters["tweens"] = static_cast<double>(world.GetScheduler().TweenCount());
}
BENCHMARK(BM_FrameWithThousandTasksAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ludo

BENCHMARK_MAIN();

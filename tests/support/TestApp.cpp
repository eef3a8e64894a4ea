/*
 * Drives the runtime frame by frame on a manual clock, with doubles in place of the host. The
 * constructor registers the services the world's parts look up, and the input helpers queue events
 * and then run frames so that the world takes them in. Everything passes through RunFrame, which
 * moves the clock first, then polls the network doubles and hooks, and runs the world last, so
 * answers arrive in the same frame.
 */
#include "TestApp.h"

#include <algorithm>

#include "runtime/InputField.h"

namespace ludo {

TestApp::TestApp(std::string templateDirectory, std::string storePath)
    : store(std::move(storePath)), templates(std::move(templateDirectory)), world(clock, templates, registry, resources) {
  ServiceRegistry& services = world.Services();
  services.Provide(store);
  services.Provide(credentials);
  services.Provide<NetworkReachability>(network);
  services.Provide<DeviceInfo>(device);
  services.Provide(recorder);
  services.Provide<AudioOutput>(audio);
  services.Provide<Toast>(toast);
  services.Provide<Vibration>(vibration);
  services.Provide(config);
  services.Provide(session);
  services.Provide<HttpClient>(http);
  // Menu host doubles.
  services.Provide<Analytics>(analytics);
  services.Provide<InterstitialAds>(ads);
  services.Provide<UrlOpener>(urls);
  services.Provide<Clipboard>(clipboard);
  services.Provide<ApplicationControl>(application);
  services.Provide<SocketIoClient>(socket);
  services.Provide(side);
}

void TestApp::RunFrame(Micros limit) {
  const Micros now = clock.Now();
  Micros next = now + SecondsToMicros(FRAME_SECONDS);
  if (skipIdleFrames) {
    // With nothing scheduled at all, a bounded run jumps to its end; an open-ended frame is one frame.
    const Micros wake = world.NextWakeTime();
    if (wake == Scheduler::NEVER) {
      if (limit != Scheduler::NEVER) next = limit;
    } else if (wake > next) {
      next = wake;
    }
  }
  // The limit also cuts a jump short: with a wake time of 2 s and a limit of 1 s, the frame runs
  // at 1 s. A limit already past leaves the clock where it is.
  next = std::min(next, limit);
  if (next > now) clock.Set(next);
  http.Poll();
  socket.Poll();
  sideSocket.Poll();
  for (const auto& poll : beforeFrame) poll();
  world.Frame();
}

void TestApp::RunFor(double seconds) {
  const Micros end = clock.Now() + SecondsToMicros(seconds);
  while (clock.Now() < end) RunFrame(end);
}

bool TestApp::RunUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
  const Micros end = clock.Now() + SecondsToMicros(timeoutSeconds);
  // Checked before the time-out, so a condition met in the very last frame still counts, and one
  // that holds at the start runs no frame.
  while (!predicate()) {
    if (clock.Now() >= end) return false;
    // Idle frames are not skipped here, since the predicate may watch something outside the
    // world (an answer from a server) that no timer announces.
    const bool skip = skipIdleFrames;
    skipIdleFrames = false;
    RunFrame(end);
    skipIdleFrames = skip;
  }
  return true;
}

bool TestApp::TapAt(Vec2 point) {
  world.GetInput().QueuePointerDown(point);
  RunFrame();
  world.GetInput().QueuePointerUp(point);
  RunFrame();
  return true;
}

bool TestApp::Tap(std::string_view path) {
  Node* node = Find(path);
  if (!node || !node->ActiveInHierarchy()) return false;
  const Vec2 point = node->WorldPosition();
  // Tested before the tap, which may itself change what lies there. The tap is sent even when
  // something blocks it, as a real press would be.
  Node* hit = world.HitTestUi(point);
  const bool reaches = hit && (hit == node || node->IsAncestorOf(*hit));
  TapAt(point);
  return reaches;
}

bool TestApp::Type(std::string_view path, std::string_view text) {
  Node* node = Find(path);
  InputField* field = node ? node->Get<InputField>() : nullptr;
  if (!field) return false;
  Tap(path);
  // A field that is covered does not get the focus from the tap, and the text would go elsewhere.
  if (!field->IsFocused()) return false;
  world.GetInput().QueueText(std::string(text));
  RunFrame();
  return true;
}

void TestApp::PressBack() {
  world.GetInput().QueueKeyDown(Key::Back);
  RunFrame();
}

}  // namespace ludo

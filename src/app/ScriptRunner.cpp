/*
 * Parses a script into steps and plays them against the world, frame by frame. Parse turns each
 * line, text or JSON, into a Step and puts both forms through the same Validate. Run then goes
 * through the steps in order, queues input on the world and calls the host's runFrame so that the
 * input is taken before the next step looks at the result. An autoplayer started by one step lives
 * on through later ones and plays during waits. The first failure ends parsing or running with an
 * error that carries the script's line number.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <spdlog/spdlog.h>
#include <sstream>

#include "app/SeatAutoplay.h"
#include "runtime/Image.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/World.h"

namespace ludo {

namespace {
using Kind = ScriptRunner::Step::Kind;
using Result = ScriptRunner::Result;

// A step that queued input runs the frame that takes it, however long that takes.
constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();

Result Fail(int line, const std::string& message) { return {false, "line " + std::to_string(line) + ": " + message}; }

// Also strips '\r', so scripts with Windows line ends parse alike. Text of nothing but blanks
// gives an empty string.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// Names match exactly, in lower case; an unknown one leaves `kind` as it was.
bool KindFromName(const std::string& name, Kind& kind) {
  if (name == "tap") kind = Kind::Tap;
  else if (name == "type") kind = Kind::Type;
  else if (name == "wait") kind = Kind::Wait;
  else if (name == "waitfor") kind = Kind::WaitFor;
  else if (name == "back") kind = Kind::Back;
  else if (name == "shot") kind = Kind::Shot;
  else if (name == "autoplay") kind = Kind::Autoplay;
  else if (name == "mark") kind = Kind::Mark;
  else return false;
  return true;
}

// The whole text as a number, or nothing.
std::optional<double> NumberOf(const std::string& text) {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // stod stops at the first character it can't use, so "1.5s" uses 3 of 4 characters and is
  // refused. It does accept "inf" and "nan", which is why Validate and IsSeed test for finite
  // values.
  if (used == 0 || used != text.size()) return std::nullopt;
  return value;
}

// Must pass before a seed is cast, since converting a double outside the range of unsigned is
// undefined. 7 passes; 7.5 fails because its floor is 7.
bool IsSeed(double value) {
  return std::isfinite(value) && value >= 0 && value <= std::numeric_limits<unsigned>::max() && value == std::floor(value);
}

// Checks what every kind of step needs, whichever way it was written.
Result Validate(const ScriptRunner::Step& step) {
  if ((step.kind == Kind::Tap || step.kind == Kind::Type || step.kind == Kind::WaitFor) && step.path.empty())
    return Fail(step.line, "a node path is needed");
  if (step.kind == Kind::Shot && step.path.empty()) return Fail(step.line, "a file name is needed");
  if ((step.kind == Kind::Wait || step.kind == Kind::WaitFor) &&
      (!std::isfinite(step.seconds) || step.seconds < 0 || step.seconds > ScriptRunner::MAX_WAIT_SECONDS))
    return Fail(step.line, "wait needs seconds between 0 and 3600");
  return {};
}

Result ParseJsonLine(const std::string& line, ScriptRunner::Step& step) {
  // With exceptions off, broken JSON gives a discarded value that is not an object, so the next
  // test catches both cases.
  const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
  if (!object.is_object()) return Fail(step.line, "not a JSON object");
  // A key that is absent or not a string reads as empty, which Validate refuses where a path or
  // file is needed.
  auto text = [&object](const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (!KindFromName(text("do"), step.kind)) return Fail(step.line, "unknown step \"" + text("do") + "\"");
  step.path = step.kind == Kind::Shot ? text("file") : text("path");
  step.text = text("text");
  if (step.kind == Kind::Wait || step.kind == Kind::WaitFor) {
    const auto it = object.find("seconds");
    if (it == object.end() || !it->is_number()) return Fail(step.line, "wait needs seconds");
    step.seconds = it->get<double>();
  }
  if (step.kind == Kind::Autoplay) {
    const auto off = object.find("off");
    // Turned off by a literal true alone: {"off": false} or a non-boolean value still starts the
    // autoplayer.
    step.on = off == object.end() || !off->is_boolean() || !off->get<bool>();
    if (const auto seed = object.find("seed"); seed != object.end()) {
      if (!seed->is_number() || !IsSeed(seed->get<double>())) return Fail(step.line, "autoplay takes a whole seed or off");
      step.seed = static_cast<unsigned>(seed->get<double>());
    }
  }
  return Validate(step);
}

Result ParseTextLine(const std::string& line, ScriptRunner::Step& step) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  if (!KindFromName(word, step.kind)) return Fail(step.line, "unknown step \"" + word + "\"");
  std::string rest;
  std::getline(in, rest);
  rest = Trim(rest);
  switch (step.kind) {
    case Kind::Tap:
    case Kind::Shot: step.path = rest; break;
    case Kind::Type: {
      // Splits at the first space, so the typed text may hold spaces but the path may not:
      // "Login/Mobile 98 76" gives the text "98 76". With no space the whole rest is the path and
      // the text stays empty.
      const auto space = rest.find(' ');
      step.path = rest.substr(0, space);
      if (space != std::string::npos) step.text = rest.substr(space + 1);
      break;
    }
    case Kind::Wait: {
      const std::optional<double> seconds = NumberOf(rest);
      if (!seconds) return Fail(step.line, "wait needs seconds");
      step.seconds = *seconds;
      break;
    }
    case Kind::WaitFor: {
      // Splits at the last space, so here the path may hold spaces: "Menu/Play Button 60" waits
      // for "Menu/Play Button" up to 60 seconds.
      const auto space = rest.rfind(' ');
      const std::optional<double> seconds =
          space == std::string::npos ? std::nullopt : NumberOf(rest.substr(space + 1));
      if (!seconds) return Fail(step.line, "waitfor needs a node path and seconds");
      step.path = Trim(rest.substr(0, space));
      step.seconds = *seconds;
      break;
    }
    case Kind::Back:
    case Kind::Mark:
      if (!rest.empty()) return Fail(step.line, word + " takes nothing");
      break;
    case Kind::Autoplay: {
      if (rest == "off") {
        step.on = false;
        break;
      }
      // A bare "autoplay" keeps the Step defaults, on with seed 1.
      if (rest.empty()) break;
      const std::optional<double> seed = NumberOf(rest);
      if (!seed || !IsSeed(*seed)) return Fail(step.line, "autoplay takes a whole seed or off");
      step.seed = static_cast<unsigned>(*seed);
      break;
    }
  }
  return Validate(step);
}

// Walks the tree depth first and turns back at a node that is switched off, leaving out everything
// below it. An image with its own picture or with no sprite name is not counted as missing.
void CollectMissing(Node& node, Resources& resources, std::vector<std::string>& out) {
  if (!node.ActiveSelf()) return;
  if (const Image* image = node.Get<Image>();
      image && !image->picture && !image->spriteName.empty() && !resources.HasPicture(image->spriteName))
    out.push_back(image->spriteName + " at " + node.Path());
  for (const auto& child : node.Children()) CollectMissing(*child, resources, out);
}
}  // namespace

// All or nothing: `steps` is emptied at the start and again on the first bad line. Blank lines and
// comments are skipped but still counted, so that the numbers in errors match the script.
Result ScriptRunner::Parse(std::string_view script, std::vector<Step>& steps) {
  steps.clear();
  std::istringstream in{std::string(script)};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    Step step;
    step.line = number;
    const Result parsed = line[0] == '{' ? ParseJsonLine(line, step) : ParseTextLine(line, step);
    if (!parsed.ok) {
      steps.clear();
      return parsed;
    }
    steps.push_back(std::move(step));
  }
  return {};
}

std::vector<std::string> ScriptRunner::MissingPictures(World& world) {
  std::vector<std::string> missing;
  CollectMissing(world.PersistentRoot(), world.GetResources(), missing);
  CollectMissing(world.SceneRoot(), world.GetResources(), missing);
  return missing;
}

// Presses and releases at the node's position, each in a frame of its own. The point is copied
// beforehand, so the release does not need the node again after the first frame has run.
Result ScriptRunner::Tap(const Step& step, World& world, const Host& host) {
  Node* node = world.Find(step.path);
  if (!node || !node->ActiveInHierarchy()) return Fail(step.line, "no active node at " + step.path);
  const Vec2 point = node->WorldPosition();
  Node* hit = world.HitTestUi(point);
  // A hit on a parent or child of the node is accepted, such as a label inside the button being
  // tapped, and so is no hit at all. Another branch on top fails the step.
  if (hit && hit != node && !node->IsAncestorOf(*hit) && !hit->IsAncestorOf(*node))
    return Fail(step.line, step.path + " is covered by " + hit->Path());
  world.GetInput().QueuePointerDown(point);
  if (!host.runFrame(NO_LIMIT)) return Fail(step.line, "stopped");
  world.GetInput().QueuePointerUp(point);
  if (!host.runFrame(NO_LIMIT)) return Fail(step.line, "stopped");
  return {};
}

Result ScriptRunner::Run(const std::vector<Step>& steps, World& world, const Host& host) {
  std::optional<SeatAutoplay> autoplay;
  // A waiting frame, played by the autoplayer when it is on.
  auto waitingFrame = [&](double until) {
    if (autoplay) autoplay->BeforeFrame(world);
    return host.runFrame(until);
  };
  // Waits end with the pointer up, so that the next tap starts from a released pointer.
  auto releasePointer = [&] { return !autoplay || !autoplay->IsPressing() || waitingFrame(NO_LIMIT); };
  for (const Step& step : steps) {
    switch (step.kind) {
      case Kind::Tap:
        if (Result r = Tap(step, world, host); !r.ok) return r;
        break;
      case Kind::Type: {
        Node* node = world.Find(step.path);
        InputField* field = node ? node->Get<InputField>() : nullptr;
        if (!field) return Fail(step.line, "no input field at " + step.path);
        if (Result r = Tap(step, world, host); !r.ok) return r;
        // The text goes to the world's input queue rather than to this field, so the focus has to
        // be confirmed before it is queued.
        if (!field->IsFocused()) return Fail(step.line, step.path + " did not take the focus");
        world.GetInput().QueueText(step.text);
        if (!host.runFrame(NO_LIMIT)) return Fail(step.line, "stopped");
        break;
      }
      case Kind::Wait: {
        const double until = host.now() + step.seconds;
        // One call to runFrame may return well before the deadline, hence the loop. Testing at the
        // end means that even "wait 0" runs a frame.
        do {
          if (!waitingFrame(until)) return Fail(step.line, "stopped");
        } while (host.now() < until);
        if (!releasePointer()) return Fail(step.line, "stopped");
        break;
      }
      case Kind::WaitFor: {
        const double until = host.now() + step.seconds;
        // Looks the path up afresh on every pass, because the frames in between may create or
        // remove the node.
        auto shown = [&] {
          const Node* node = world.Find(step.path);
          return node && node->ActiveInHierarchy();
        };
        // A node already showing costs no frame. The deadline is tested after the node, so one
        // that appears in the last frame still counts, and a limit of 0 seconds makes a single
        // check.
        while (!shown()) {
          if (host.now() >= until) {
            // The stream prints 600 as "600", where std::to_string would give "600.000000".
            std::ostringstream seconds;
            seconds << step.seconds;
            return Fail(step.line, step.path + " did not appear within " + seconds.str() + " seconds");
          }
          if (!waitingFrame(until)) return Fail(step.line, "stopped");
        }
        if (!releasePointer()) return Fail(step.line, "stopped");
        break;
      }
      case Kind::Back:
        world.GetInput().QueueKeyDown(Key::Back);
        if (!host.runFrame(NO_LIMIT)) return Fail(step.line, "stopped");
        break;
      case Kind::Shot: {
        // Missing art is just logged; the screenshot is still taken and the step can succeed.
        for (const std::string& missing : MissingPictures(world)) spdlog::warn("missing picture {}", missing);
        std::string error;
        if (!host.screenshot(step.path, error)) return Fail(step.line, "screenshot not written: " + error);
        break;
      }
      case Kind::Autoplay:
        // A second "autoplay" while one is on replaces the player with a new one started from the
        // given seed.
        if (step.on) autoplay.emplace(step.seed);
        else autoplay.reset();
        break;
      case Kind::Mark:
        // The one optional callback. The others are called without a test, so a host has to supply
        // them if its script reaches them.
        if (host.mark) host.mark();
        break;
    }
  }
  return {};
}

}  // namespace ludo

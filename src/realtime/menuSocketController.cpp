#include "realtime/menuSocketController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

#include "contracts/RestPipeline.h"
#include "net/ServerAddresses.h"
#include "net/ServerAnswer.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {

namespace {

// More players than this is no count any server of ours gives: the answer is not one to show.
constexpr std::size_t COUNT_DIGITS_MAX = 9;

Text* TextUnder(Node& root, const char* name) {
  Node* node = root.FindDeep(name);
  return node ? node->Get<Text>() : nullptr;
}

// The whole players of a count text ("12.0" is 12); nothing when the text is no count.
std::optional<std::string> WholeCount(const DataView& member) {
  const std::optional<std::string> text = member.Text();
  if (!text) return std::nullopt;
  const std::string whole = text->substr(0, text->find('.'));
  const bool digits = std::all_of(whole.begin(), whole.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (whole.empty() || whole.size() > COUNT_DIGITS_MAX || !digits) return std::nullopt;
  return whole;
}

}  // namespace

void menuSocketController::Awake() {
  instance = this;
  online2 = TextUnder(GetNode(), "OnlineCount2");
  online4 = TextUnder(GetNode(), "OnlineCount4");
}

void menuSocketController::OnEnable() {
  AskForCounts();
  refresh = InvokeRepeating(REFRESH_SECONDS, REFRESH_SECONDS, [this] { AskForCounts(); });
}

void menuSocketController::Start() { AskForCounts(); }

void menuSocketController::OnDisable() {
  CancelInvoke(refresh);
  refresh = 0;
}

void menuSocketController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void menuSocketController::AskForCounts() {
  RestPipeline* web = Services().Find<RestPipeline>();
  // A question still out is answered first: a slow server is not asked twice.
  if (!web || asking) return;
  asking = true;
  web->PostForm(Life(), ServerAddresses::Of(Services()).SOCKET_BASE_URL() + PATH, {}, [this](const HttpResponse& answer) {
    asking = false;
    if (!answer.Ok()) {
      spdlog::warn("online counts not fetched: {}", answer.error);
      return;
    }
    spdlog::debug("Home Players = {} bytes", answer.body.size());
    ononline_Home(answer.body);
  });
}

void menuSocketController::ononline_Home(const std::string& args) {
  const ServerAnswer answer(args);
  const std::optional<std::string> withoutTimer = WholeCount(answer["nontimer"]);
  const std::optional<std::string> timed = WholeCount(answer["timer"]);
  if (!withoutTimer || !timed) {
    spdlog::warn("online counts answer is not the record of counts; the counts shown stay");
    return;
  }
  spdlog::info("2 player = {}", answer["count2player"].Written().substr(0, COUNT_DIGITS_MAX + 1));
  if (online2) online2->text = PREFIX + *withoutTimer;
  if (online4) online4->text = PREFIX + *timed;
}

}  // namespace ludo

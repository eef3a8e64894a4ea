#include "realtime/TableRefusals.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <vector>

#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchSocket.h"
#include "realtime/SocketArguments.h"
#include "runtime/Utf8.h"
#include "runtime/World.h"

namespace ludo {
namespace {

constexpr std::size_t AMOUNT_DIGITS_MAX = 12;

// The server's message when it gave one, kept to a length a pop-up can show.
std::string MessageOr(const nlohmann::json& payload, const char* fallback) {
  const std::string text = SocketArguments::TextMember(payload, "message");
  if (text.empty()) return fallback;
  std::vector<char32_t> codePoints = DecodeUtf8(text);
  if (codePoints.size() > TableRefusals::MESSAGE_MAX) codePoints.resize(TableRefusals::MESSAGE_MAX);
  return EncodeUtf8(codePoints);
}

}  // namespace

bool TableRefusals::AsksForASeat(std::string_view event) {
  return event == "joinRoom" || event == "joinTournament" || event == "joinPrivateRoom" || event == "connnectsenduserid";
}

bool TableRefusals::IsAmountText(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) { return std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; }); };
  if (whole.empty() || whole.size() > AMOUNT_DIGITS_MAX || !digits(whole)) return false;
  return point == std::string_view::npos || (!fraction.empty() && fraction.size() <= 2 && digits(fraction));
}

void TableRefusals::OnJoinRefused(const std::string& data) {
  const std::optional<nlohmann::json> payload = SocketArguments::First(data);
  if (!payload || !payload->is_object()) {
    spdlog::warn("socket: join refusal is not an object; dropped");
    return;
  }
  const std::string event = SocketArguments::TextMember(*payload, "event");
  spdlog::info("socket: {} refused ({})", event.substr(0, 40), SocketArguments::TextMember(*payload, "reason").substr(0, 40));
  if (closed) return;
  const std::string message = MessageOr(*payload, REFUSED_TEXT);
  if (AsksForASeat(event)) {
    ShowAndLeave(message);
  } else if (InGameShell* ui = world->Services().Lookup<InGameShell>()) {
    // Whatever waited for the answer behind the loading screen has it now.
    ui->DestroyOldScreen(InGameScreens::LoadingScreen);
    ui->ShowMessage(message, [] {}, "OK");
  }
}

void TableRefusals::OnEntryRefund(const std::string& data, bool matchRunning) {
  const std::optional<nlohmann::json> payload = SocketArguments::First(data);
  if (!payload || !payload->is_object() || matchRunning || closed) {
    spdlog::warn("socket: entry refund {}; dropped", matchRunning ? "during a running match" : "not usable");
    return;
  }
  // The wallets as the server left them, so that the menu shows the fee back at once.
  if (GameState* game = world->Services().Lookup<GameState>()) {
    PlayerPersonalDetails user = game->playerPersonalDetails;
    const std::string main = SocketArguments::TextMember(*payload, "mainWallet");
    const std::string win = SocketArguments::TextMember(*payload, "winWallet");
    if (IsAmountText(main)) user.mainWallet = main;
    if (IsAmountText(win)) user.winWallet = win;
    game->SetPlayerPersonalDetails(std::move(user));
  }
  ShowAndLeave(MessageOr(*payload, REFUND_TEXT));
}

void TableRefusals::ShowAndLeave(const std::string& message) {
  closed = true;
  InGameShell* ui = world->Services().Lookup<InGameShell>();
  if (!ui) return;
  ui->DestroyOldScreen(InGameScreens::LoadingScreen);
  World* target = world;
  ui->ShowMessage(
      message,
      [target] {
        if (InGameShell* shell = target->Services().Find<InGameShell>()) shell->ShowScreen(InGameScreens::LoadingScreen);
        if (MatchSocket* socket = target->Services().Find<MatchSocket>()) socket->ResetConnection();
        if (MatchState* state = target->Services().Find<MatchState>()) state->LoadMainMenu(InGameShell::LUDO_MENU_SCREEN);
      },
      "OK");
}

}  // namespace ludo

#include "realtime/TableRefusals.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <vector>

#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchSocket.h"
#include "contracts/MatchState.h"
#include "net/EventArguments.h"
#include "runtime/Behaviour.h"
#include "runtime/ServiceRegistry.h"
#include "runtime/Utf8.h"

namespace ludo {
namespace {

// The server's message when it gave one, kept to a length a pop-up can show.
std::string MessageOr(DataView payload, const char* fallback) {
  const std::string text = payload["message"].TextOr();
  if (text.empty()) return fallback;
  std::vector<char32_t> codePoints = DecodeUtf8(text);
  if (codePoints.size() > TableRefusals::MESSAGE_MAX) codePoints.resize(TableRefusals::MESSAGE_MAX);
  return EncodeUtf8(codePoints);
}

}  // namespace

bool TableRefusals::AsksForASeat(std::string_view event) {
  return event == "joinRoom" || event == "joinTournament" || event == "joinPrivateRoom" || event == "connnectsenduserid";
}

void TableRefusals::OnJoinRefused(const std::string& data) {
  const EventArguments args(data);
  const DataView payload = args.First();
  if (!payload.IsObject()) {
    spdlog::warn("socket: join refusal is not an object; dropped");
    return;
  }
  const std::string event = payload["event"].TextOr();
  spdlog::info("socket: {} refused ({})", event.substr(0, 40), payload["reason"].TextOr().substr(0, 40));
  if (closed) return;
  const std::string message = MessageOr(payload, REFUSED_TEXT);
  if (AsksForASeat(event)) {
    ShowAndLeave(message);
  } else if (InGameShell* ui = owner.Services().Lookup<InGameShell>()) {
    // Whatever waited for the answer behind the loading screen has it now.
    ui->DestroyOldScreen(InGameScreens::LoadingScreen);
    ui->ShowMessage(message, [] {}, "OK");
  }
}

void TableRefusals::OnEntryRefund(const std::string& data, bool matchRunning) {
  const EventArguments args(data);
  const DataView payload = args.First();
  if (!payload.IsObject() || matchRunning || closed) {
    spdlog::warn("socket: entry refund {}; dropped", matchRunning ? "during a running match" : "not usable");
    return;
  }
  // The wallets as the server left them, so that the menu shows the fee back at once.
  if (GameState* game = owner.Services().Lookup<GameState>()) {
    PlayerPersonalDetails user = game->playerPersonalDetails;
    if (std::optional<std::string> main = payload["mainWallet"].Amount()) user.mainWallet = std::move(*main);
    if (std::optional<std::string> win = payload["winWallet"].Amount()) user.winWallet = std::move(*win);
    game->SetPlayerPersonalDetails(std::move(user));
  }
  ShowAndLeave(MessageOr(payload, REFUND_TEXT));
}

void TableRefusals::ShowAndLeave(const std::string& message) {
  closed = true;
  InGameShell* ui = owner.Services().Lookup<InGameShell>();
  if (!ui) return;
  ui->DestroyOldScreen(InGameScreens::LoadingScreen);
  ui->ShowMessage(
      message,
      owner.Owned([this] {
        ServiceRegistry& services = owner.Services();
        if (InGameShell* shell = services.Find<InGameShell>()) shell->ShowScreen(InGameScreens::LoadingScreen);
        if (MatchSocket* socket = services.Find<MatchSocket>()) socket->ResetConnection();
        if (MatchState* state = services.Find<MatchState>()) state->LoadMainMenu(InGameShell::LUDO_MENU_SCREEN);
      }),
      "OK");
}

}  // namespace ludo

/*
 * Builds one row per waiting player from a private copy of the pending tables and sends a join
 * request when a row's button is tapped. Start fetches the tables once; the filters then rebuild
 * the rows from that copy without asking the socket again. ShowRows is the common path for the
 * first display and for filtering, and it takes pointers into the copy, which must not change
 * while rows are built. The label of a row's button also records whether its player has been asked
 * already.
 */
#include "ingame_screens/pendingprivatematchplayer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchController.h"
#include "contracts/PrivateRoomSocket.h"
#include "net/DataRules.h"
#include "runtime/Button.h"
#include "runtime/Node.h"
#include "runtime/ScrollList.h"
#include "runtime/Text.h"
#include "runtime/World.h"
#include "screenkit/ButtonTap.h"

namespace ludo {
namespace {

// Gives null both for a missing node and for a node without text, so callers need a single check.
Text* TextAt(Node& root, std::string_view path) {
  Node* node = root.Find(path);
  return node ? node->Get<Text>() : nullptr;
}

void SetText(Node& root, std::string_view path, const std::string& value) {
  if (Text* text = TextAt(root, path)) text->text = value;
}

// An amount as the list shows it: whole rupees without decimals, others with two.
std::string Amount(double value) {
  // NaN and infinity have no useful form as an amount, so they are shown as zero.
  if (!std::isfinite(value)) return "0";
  char text[64];
  // Within 0.005 of a whole number the decimals are dropped: 100.004 gives "100", while 12.5 gives
  // "12.50".
  std::snprintf(text, sizeof text, std::fabs(value - std::round(value)) < 0.005 ? "%.0f" : "%.2f", value);
  return text;
}

}  // namespace

void pendingprivatematchplayer::Awake() {
  Node& root = GetNode();
  if (Node* found = root.Find("List")) list = found->Get<ScrollList>();
  notice = root.Find("Notice");
  if (notice) notice->SetActive(false);
  if (Node* filters = root.Find("Filters")) {
    for (const char* type : {"2p", "4p", "lth", "htl"}) {
      Node* control = filters->Find(type);
      if (Button* button = control ? control->Get<Button>() : nullptr)
        Listen(button->onClick, [this, kind = std::string(type)] { Filter_list(kind); });
    }
  }
  if (Node* back = root.Find("back"); back && back->Get<Button>())
    Listen(back->Get<Button>()->onClick, [this] { OnClickOnButton("back"); });
  if (Node* close = root.Find("Notice/ok"); close && close->Get<Button>())
    Listen(close->Get<Button>()->onClick, [this] {
      if (notice) notice->SetActive(false);
    });
}

void pendingprivatematchplayer::Start() {
  const PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>();
  // Without a socket an empty list is passed on, which clears the rows instead of leaving old
  // ones.
  SpawnHistoryData(socket ? socket->PendingPrivateMatchPlayers() : std::vector<pending_private_room_data>{});
  if (InGameShell* ui = Services().Lookup<InGameShell>()) {
    ui->DestroyOldScreen(InGameScreens::LoadingScreen);
    ui->ShowScreen(InGameScreens::PlayWithFriends);
  }
}

void pendingprivatematchplayer::SpawnHistoryData(const std::vector<pending_private_room_data>& tables) {
  // The copy is made first because the pointers collected below must refer to the member, not to
  // the caller's vector, which may be gone later.
  listed = tables;
  std::vector<const pending_private_room_data*> all;
  for (const pending_private_room_data& table : listed) all.push_back(&table);
  ShowRows(all);
}

void pendingprivatematchplayer::ShowRows(const std::vector<const pending_private_room_data*>& tables) {
  if (!list) return;
  list->Clear();
  // Counts on across tables, so row names stay unique: a table with two players and one with a
  // single player give Row0, Row1 and Row2. A table without players adds no row.
  int index = 0;
  for (const pending_private_room_data* table : tables)
    for (const pending_player_data& player : table->players1) AddRow(*table, player, index++);
  list->Relayout();
}

void pendingprivatematchplayer::AddRow(const pending_private_room_data& table, const pending_player_data& player,
                                       int index) {
  Node* row = GetWorld().Instantiate(ROW_TEMPLATE, list->Content());
  if (!row) {
    spdlog::error("pending row template '{}' is missing", ROW_TEMPLATE);
    return;
  }
  // Rows are named by their place, so that each can be told apart.
  row->SetName("Row" + std::to_string(index));
  // The prize is the pot less the commission in percent. A fee of 50 with 4 players and a
  // commission of 10 makes a pot of 200 and shows 180.
  const double pot = table.matchValue * table.matchPlayers;
  SetText(*row, "no", player.userName);
  SetText(*row, "bootamt", Amount(table.matchValue));
  SetText(*row, "winamt", Amount(pot - pot * table.adminCommision / 100));
  SetText(*row, "players", Amount(table.matchPlayers));
  Node* buttonNode = row->Find("Button");
  Button* button = buttonNode ? buttonNode->Get<Button>() : nullptr;
  if (!button) return;
  // The table id and player are captured by value, so the tap does not depend on the stored list,
  // which a later SpawnHistoryData replaces. The socket id and the user are read at the tap, so
  // they are current.
  Listen(button->onClick, [this, buttonNode, tableId = table.tableId, player] {
    const PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>();
    const GameState* game = Services().Lookup<GameState>();
    if (!socket || !game) return;
    // A user id that cannot be read as an integer is sent as 0.
    const long long userId = DataRules::IntegerOfText(game->playerPersonalDetails.userId).value_or(0);
    send_request_btn(*buttonNode, tableId, socket->SocketId(), userId, game->playerPersonalDetails.userName, player);
  });
}

void pendingprivatematchplayer::send_request_btn(Node& button, double tableId, const std::string& senderSocketId,
                                                 long long userId, const std::string& userName,
                                                 const pending_player_data& receiver) {
  Text* label = TextAt(button, "Text");
  // A label containing "Play" means the player can still be asked. Once it reads "Connecting", a
  // further tap opens the notice and sends no second request.
  if (!label || label->text.find("Play") == std::string::npos) {
    if (notice) notice->SetActive(true);
    return;
  }
  const std::optional<long long> table = ListedTableId(tableId);
  PrivateRoomSocket* socket = Services().Find<PrivateRoomSocket>();
  // Checked before the label changes, so a request that cannot be sent leaves the button ready for
  // another try.
  if (!table || !socket || receiver.socketId.empty()) {
    spdlog::warn("pending list: the listed table or player cannot be asked");
    return;
  }
  label->text = CONNECTING;
  spdlog::info("pending list: asking to join listed table {}", *table);
  socket->SendJoinRequest(sendjoinRequest_data{*table, userId, userName, senderSocketId, receiver.socketId});
}

// Each call starts from the whole stored list, so filters replace one another: "2p" followed by
// "lth" sorts tables of every size. An unknown type leaves the rows as they are.
void pendingprivatematchplayer::Filter_list(const std::string& type) {
  std::vector<const pending_private_room_data*> shown;
  for (const pending_private_room_data& table : listed) shown.push_back(&table);
  const auto byFee = [](const pending_private_room_data* a, const pending_private_room_data* b) {
    return a->matchValue < b->matchValue;
  };
  if (type == "2p" || type == "4p") {
    const double size = type == "2p" ? 2 : 4;
    std::erase_if(shown, [size](const pending_private_room_data* table) { return table->matchPlayers != size; });
  } else if (type == "lth") {
    std::ranges::stable_sort(shown, byFee);
  } else if (type == "htl") {
    // Swapping the arguments, rather than negating the result, keeps the ordering strict, as the
    // sort requires. Tables with equal fees keep their listed order in both directions.
    std::ranges::stable_sort(shown, [&](auto* a, auto* b) { return byFee(b, a); });
  } else {
    return;
  }
  ShowRows(shown);
}

const ButtonTable<pendingprivatematchplayer>& pendingprivatematchplayer::Buttons() {
  static const ButtonTable<pendingprivatematchplayer> table{"pendingprivatematchplayer",
                                                            {{"back", &pendingprivatematchplayer::OnClickOnBack}}};
  return table;
}

void pendingprivatematchplayer::OnClickOnButton(const std::string& eventName) {
  // A tap that TakeButtonTap refuses is dropped before the table is consulted.
  if (TakeButtonTap(Services())) Buttons().Dispatch(*this, eventName);
}

void pendingprivatematchplayer::OnClickOnBack() {
  if (MatchController* match = Services().Lookup<MatchController>()) match->LoadMainMenu(InGameShell::LUDO_MENU_SCREEN);
}

}  // namespace ludo

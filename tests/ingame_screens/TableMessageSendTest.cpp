/*
 * Taps a ready-made chat phrase in three game modes and compares what reaches a recording socket:
 * online and tournament send it under the user's id, offline sends nothing, and the chat closes
 * either way.
 */
#include <gtest/gtest.h>

#include "../engine/RecordingMatchSocket.h"
#include "InGameUiFixture.h"

namespace ludo {
namespace {

TEST(TableMessageSend, AChatGoesToTheGameServerOnlyInServerModes) {
  struct Case {
    GameMode mode;
    bool sent;
  };
  for (const Case& c : {Case{GameMode::ONLINE, true}, Case{GameMode::TOURNAMENT, true}, Case{GameMode::OFFLINE, false}}) {
    MatchDetails match;
    match.gameMode = c.mode;
    InGameUiFixture f(match);
    RecordingMatchSocket socket;
    // The socket is declared after the fixture and is destroyed first, so it is withdrawn at the
    // end of the pass, before the fixture's teardown.
    f.app.world.Services().Provide<MatchSocket>(socket);
    f.game->playerPersonalDetails.userId = "me";
    f.ui->ShowScreen(InGameScreens::Chat);
    f.app.RunFor(0.6);
    const std::string phrase = f.TextOf(f.Path(InGameScreens::Chat, "Phrases/Phrase1/Text"));
    f.app.Tap(f.Path(InGameScreens::Chat, "Phrases/Phrase1"));
    f.app.RunFrame();
    const std::vector<std::string> expected = c.sent ? std::vector<std::string>{"message me m " + phrase}
                                                     : std::vector<std::string>{};
    EXPECT_EQ(socket.calls, expected) << static_cast<int>(c.mode);
    EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Chat));
    f.app.world.Services().Withdraw<MatchSocket>();
  }
}

}  // namespace
}  // namespace ludo

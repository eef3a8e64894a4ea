/*
 * Fills in for the matchmaking screen under the same contract, so callers find it by that type and
 * need no special case. Texts pass straight through to two child nodes.
 */
#include "ingame_screens/SearchingPlaceholder.h"

#include "contracts/InGameScreens.h"
#include "contracts/InGameShell.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {

void SearchingPlaceholder::Awake() {
  // A missing child leaves its pointer null, and the matching setter then does nothing.
  if (Node* child = GetNode().Find("Message")) message = child->Get<Text>();
  if (Node* child = GetNode().Find("Time")) time = child->Get<Text>();
  Services().Provide<MatchMakingScreen>(*this);
}

void SearchingPlaceholder::OnDestroy() { Services().Withdraw<MatchMakingScreen>(*this); }

// The seats are shown by the matchmaking screen proper; this one only says that it waits.
void SearchingPlaceholder::OnPlayerDataFound(const std::string&) {}

void SearchingPlaceholder::SetMessage(std::string_view text) {
  if (message) message->text = text;
}

void SearchingPlaceholder::SetRemainingTime(std::string_view remainingTime) {
  if (time) time->text = remainingTime;
}

// Removal goes through the shell, which is told the screen's kind rather than this object.
void SearchingPlaceholder::Close() {
  if (InGameShell* ui = Services().Lookup<InGameShell>()) ui->DestroyOldScreen(InGameScreens::SearchingScreen);
}

}  // namespace ludo

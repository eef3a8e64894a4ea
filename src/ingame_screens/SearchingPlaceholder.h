#pragma once

#include <string>
#include <string_view>

#include "contracts/MatchMakingScreen.h"
#include "runtime/Behaviour.h"

namespace ludo {

class Text;

// Stands in for the matchmaking screen until it is built: it covers the table while the server
// seats the players, shows the server's message ("Message") and the time left ("Time"), and
// closes when the match starts, so that the match can treat it as the real screen.
class SearchingPlaceholder : public Behaviour, public MatchMakingScreen {
 public:
  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void OnPlayerDataFound(const std::string& serverResponse) override;
  void SetMessage(std::string_view message) override;
  void SetRemainingTime(std::string_view remainingTime) override;
  void Close() override;

 private:
  Text* message = nullptr;
  Text* time = nullptr;
};

}  // namespace ludo

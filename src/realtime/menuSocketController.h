#pragma once

#include <string>

#include "runtime/Behaviour.h"

namespace ludo {

class Text;

// The home screen's online counts: the players at tables without a timer in `online2` and at
// timed tables in `online4`, asked of the game server over HTTP when the screen is shown and again
// every REFRESH_SECONDS while it stays open, one question at a time. Named children: "OnlineCount2"
// and "OnlineCount4" (texts). An answer that is not the record of counts leaves both texts as they are.
class menuSocketController : public Behaviour {
 public:
  static constexpr const char* PATH = "/get_Home_players";
  static constexpr double REFRESH_SECONDS = 10;
  static constexpr const char* PREFIX = "Player : ";

  static inline menuSocketController* instance = nullptr;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // Shows the counts of an answer text.
  void ononline_Home(const std::string& args);

 private:
  void AskForCounts();

  Text* online2 = nullptr;
  Text* online4 = nullptr;
  bool asking = false;
  CallId refresh = 0;
};

}  // namespace ludo

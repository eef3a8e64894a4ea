#pragma once

#include <functional>
#include <optional>
#include <string>

#include "contracts/GameState.h"
#include "runtime/Behaviour.h"

namespace ludo {

class World;

// The one object that lives for the whole run: the four shared records (restored from the store
// at creation, saved whenever one is replaced), the flags through which the two scenes hand work
// to each other, and the switch between the menu and the in-game scene.
class GlobalGameManager : public Behaviour, public GameState {
 public:
  static constexpr const char* MAIN_MENU_TEMPLATE = "MainMenu";
  // The in-game scene has one template per token style: "InGame0", "InGame1", "InGame2".
  static constexpr const char* IN_GAME_TEMPLATE_PREFIX = "InGame";
  static constexpr int TOKEN_STYLES = 3;
  static constexpr const char* TOKEN_STYLE_KEY = "tokennumber";

  static GlobalGameManager* instance;

  // Creates the game state on the persistent root, where no scene switch reaches it.
  static GlobalGameManager& Create(World& world);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  [[nodiscard]] LifeHandle Life() const override { return Behaviour::Life(); }
  void LoadScene(GameScenes gameScene, std::function<void()> action = {}) override;
  void SetInGameVariant(int tokenStyle) override;
  [[nodiscard]] std::string InGameTemplateName() const override;

  void SetPlayerPersonalDetails(PlayerPersonalDetails details) override;
  void SetPlayerProgressData(std::optional<PlayerProgressData> data, bool isReflectToServer) override;
  void SetSettingsData(SettingsData data) override;
  void SetMatchDetails(const MatchDetails& matchDetailsToAssign) override;
  // Back to the menu after a match: the menu runs OnSceneLoaded, which asks for the screen.
  void LoadMainMenu(int mainMenuScreen) override;
  void LogOut() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  [[nodiscard]] std::string DefaultImageUrl() const override;

 private:
  void RestoreRecords();
  int inGameVariant = 0;
};

}  // namespace ludo

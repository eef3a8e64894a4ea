#include "menu/BackButtonHandller.h"

#include <spdlog/spdlog.h>

#include "contracts/ButtonLock.h"
#include "contracts/GameState.h"
#include "contracts/InGameShell.h"
#include "contracts/MatchController.h"
#include "contracts/MenuShell.h"
#include "contracts/RegistrationFlow.h"
#include "host/ApplicationControl.h"
#include "screenkit/ButtonTap.h"
#include "screenkit/MessagePopUp.h"
#include "menu/MenuHandller.h"
#include "runtime/Input.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

namespace {

void RunDefaultButton(Node* messageScreen) {
  MessagePopUp* popUp = messageScreen ? messageScreen->Get<MessagePopUp>() : nullptr;
  if (popUp) popUp->ExecuteDefaultMethod();
}

// Back to the menu from the table, opening the game-mode list there.
void LeaveToLudoMenu(const ServiceRegistry& services) {
  constexpr int LUDO_MENU = static_cast<int>(MainMenuScreens::LudoMenu);
  if (MatchController* match = services.Find<MatchController>()) {
    match->LoadMainMenu(LUDO_MENU);
  } else if (GameState* game = services.Lookup<GameState>()) {
    game->LoadMainMenu(LUDO_MENU);
  }
}

MenuHandller* HomeScreen(const MenuShell& menu) {
  Node* home = menu.GetScreen(MainMenuScreens::MainMenu);
  return home ? home->Get<MenuHandller>() : nullptr;
}

}  // namespace

void BackButtonHandller::Update() {
  if (!GetWorld().GetInput().GetKeyDown(Key::Back)) return;
  // Only one scene is loaded at a time: its screen manager is the one that answers.
  ButtonLock* lock = Services().Find<ButtonLock>();
  if (!lock) return;
  if (InGameShell* ui = Services().Find<InGameShell>()) {
    OnBackInGame(*ui, *lock);
  } else if (MenuShell* menu = Services().Find<MenuShell>()) {
    OnBackInMenu(*menu, *lock);
  }
}

void BackButtonHandller::OnBackInGame(InGameShell& ui, ButtonLock& lock) {
  if (lock.ISButtonLock()) return;
  lock.ToggleButtonLock(true);
  PlayClick(Services());
  const InGameScreens screen = ui.GetDestroyableScreen();
  switch (screen) {
    case InGameScreens::SearchingScreen:
    case InGameScreens::WinnerScreen:
    // The friends' room has no back step of its own in this build, so its back key leaves.
    case InGameScreens::PlayWithFriends: LeaveToLudoMenu(Services()); break;
    case InGameScreens::JoinRequest_msg:
    case InGameScreens::Gift:
    case InGameScreens::Chat:
    case InGameScreens::Settings: ui.DestroyOldScreen(screen); break;
    case InGameScreens::Message: RunDefaultButton(ui.GetScreen(screen)); break;
    case InGameScreens::SocketMessage:
    case InGameScreens::LoadingScreen:
    case InGameScreens::pending:
      spdlog::info("cannot use backKey here inGameScreenName {}", static_cast<int>(screen));
      break;
  }
}

void BackButtonHandller::OnBackInMenu(MenuShell& menu, ButtonLock& lock) {
  if (lock.ISButtonLock()) return;
  lock.ToggleButtonLock(true);
  const MainMenuScreens screen = menu.GetDestroyableScreen();
  PlayClick(Services());
  switch (screen) {
    case MainMenuScreens::MainMenu:
      // An open side menu is what the player backs out of first.
      if (MenuHandller* home = HomeScreen(menu); home && home->isSdemMenuOn) {
        home->ToggleSidemenu();
        break;
      }
      menu.ShowMessage(
          EXIT_QUESTION,
          [world = &GetWorld()] {
            if (ApplicationControl* app = world->Services().Find<ApplicationControl>()) app->Quit();
          },
          {}, "Yes", "No");
      break;
    case MainMenuScreens::Message: RunDefaultButton(menu.GetScreen(screen)); break;
    case MainMenuScreens::Profile: menu.ShowScreen(MainMenuScreens::PlayerProfileMenu); break;
    case MainMenuScreens::Registration:
      if (RegistrationFlow* registration = Services().Lookup<RegistrationFlow>())
        registration->OnClickOnBackButtonForRegistrationScreens();
      break;
    // The profile menu and the wallet have no back step of their own in this build.
    case MainMenuScreens::PlayerProfileMenu:
    case MainMenuScreens::PayoutManagement:
    case MainMenuScreens::ColorSelection:
    case MainMenuScreens::Settings:
    case MainMenuScreens::LeaderBoard:
    case MainMenuScreens::OfflineColorSelection:
    case MainMenuScreens::LudoMenu:
    case MainMenuScreens::LocalPlayerSelection: menu.ShowScreen(MainMenuScreens::MainMenu); break;
    case MainMenuScreens::KYC:
    case MainMenuScreens::TransactionHistory: menu.ShowScreen(MainMenuScreens::PayoutManagement); break;
    case MainMenuScreens::AssetStore:
    case MainMenuScreens::BuddyScreen: menu.ShowScreen(MainMenuScreens::LudoMenu); break;
    // The tournament screen's own back step comes with it; until then the key does nothing there.
    default: spdlog::info("cannot use backKey here {}", MainMenuScreenName(screen)); break;
  }
}

}  // namespace ludo

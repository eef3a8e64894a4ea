#include "menu/BackButtonHandller.h"

#include <spdlog/spdlog.h>

#include "account/RegistrationManager.h"
#include "engine/InGameManager.h"
#include "host/ApplicationControl.h"
#include "ingame_screens/InGameUiManager.h"
#include "ingame_screens/MessagePopUp.h"
#include "menu/MainMenuController.h"
#include "menu/MenuHandller.h"
#include "platform/SoundManager.h"
#include "runtime/Input.h"
#include "runtime/Node.h"
#include "runtime/World.h"
#include "state/GlobalGameManager.h"

namespace ludo {

namespace {

void PlayClick() {
  if (SoundManager::instance) SoundManager::instance->PlaySound(Sounds::Click);
}

void RunDefaultButton(Node* messageScreen) {
  MessagePopUp* popUp = messageScreen ? messageScreen->Get<MessagePopUp>() : nullptr;
  if (popUp) popUp->ExecuteDefaultMethod();
}

// Back to the menu from the table, opening the game-mode list there.
void LeaveToLudoMenu() {
  constexpr int LUDO_MENU = static_cast<int>(MainMenuScreens::LudoMenu);
  if (InGameManager::instance) {
    InGameManager::instance->LoadMainMenu(LUDO_MENU);
  } else if (GlobalGameManager::instance) {
    GlobalGameManager::instance->LoadMainMenu(LUDO_MENU);
  }
}

MenuHandller* HomeScreen(const MainMenuController& menu) {
  Node* home = menu.GetScreen(MainMenuScreens::MainMenu);
  return home ? home->Get<MenuHandller>() : nullptr;
}

}  // namespace

void BackButtonHandller::Update() {
  if (!GetWorld().GetInput().GetKeyDown(Key::Back)) return;
  if (InGameUiManager::instance) {
    OnBackInGame(*InGameUiManager::instance);
  } else if (MainMenuController::instance) {
    OnBackInMenu(*MainMenuController::instance);
  }
}

void BackButtonHandller::OnBackInGame(InGameUiManager& ui) {
  if (ui.ISButtonLock()) return;
  ui.ToggleButtonLock(true);
  PlayClick();
  const InGameScreens screen = ui.GetDestroyableScreen();
  switch (screen) {
    case InGameScreens::SearchingScreen:
    case InGameScreens::WinnerScreen:
    // The friends' room has no back step of its own in this build, so its back key leaves.
    case InGameScreens::PlayWithFriends: LeaveToLudoMenu(); break;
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

void BackButtonHandller::OnBackInMenu(MainMenuController& menu) {
  if (menu.ISButtonLock()) return;
  menu.ToggleButtonLock(true);
  const MainMenuScreens screen = menu.GetDestroyableScreen();
  PlayClick();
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
      if (RegistrationManager::instance) RegistrationManager::instance->OnClickOnBackButtonForRegistrationScreens();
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

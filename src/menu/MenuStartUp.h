#pragma once

#include <string>

#include "runtime/Task.h"

namespace ludo {

class MainMenuController;

// The menu scene's start-up: the splash on the first start, the requests for maintenance,
// settings, version and statistics, the resume checker, and then the login or the login refresh
// and the home screen; with the answers to those requests. Its requests and its task belong to
// the menu controller that keeps it.
class MenuStartUp {
 public:
  explicit MenuStartUp(MainMenuController& owner) : menu(owner) {}

  Task StartUp();
  void FetchPlayerProgressData();
  void checkGameVersion();

  void OnVersionAnswer(const std::string& serverResponse);
  void OnProgressAnswer(const std::string& serverResponse);
  void OnMaintenanceAnswer(const std::string& serverResponse);
  void OnSettingsAnswer(const std::string& serverResponse);

 private:
  void OnSplashScreenDestroy();

  MainMenuController& menu;
};

}  // namespace ludo

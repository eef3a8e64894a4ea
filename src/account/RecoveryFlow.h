#pragma once

#include <string>

namespace ludo {

class Node;
class RegistrationManager;

// Password recovery: the number form and its answer.
class RecoveryFlow {
 public:
  explicit RecoveryFlow(RegistrationManager& owner) : m(owner) {}

  void Submit(Node& screen);
  void OnClickOnForgotPassword(const std::string& mobile);
  void OnForgotPasswordAnswer(const std::string& serverResponse);

 private:
  RegistrationManager& m;
};

}  // namespace ludo

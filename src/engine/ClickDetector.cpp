#include "engine/ClickDetector.h"

#include "contracts/MatchUi.h"
#include "engine/InGameManager.h"
#include "engine/TokenScript.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

void ClickDetector::Update() {
  Input& input = GetWorld().GetInput();
  if (!input.GetPointerDown()) return;
  const InGameManager* manager = InGameManager::Of(*this);
  MatchUi* ui = manager ? manager->Ui() : nullptr;
  if (!ui || !ui->CanClickOnToken()) return;
  // A tap that a control on the screen takes is not also a tap on the token beneath it.
  if (GetWorld().HandlerAt(input.PointerPosition())) return;
  Node* hit = GetWorld().RaycastCollider(input.PointerPosition(), "Tokens");
  if (TokenScript* token = hit ? hit->Get<TokenScript>() : nullptr) token->OnClickOnToken(false);
}

}  // namespace ludo

#include "engine/self_hide_dot.h"

#include "runtime/Node.h"

namespace ludo {

void self_hide_dot::OnEnable() {
  // Shown again before it hid: the wait starts over from this showing.
  CancelInvoke(hideCall);
  hideCall = Invoke(HIDE_AFTER_SECONDS, [this] { GetNode().SetActive(false); });
}

}  // namespace ludo

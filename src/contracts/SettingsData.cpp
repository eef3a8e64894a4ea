/*
 * Shares one process-wide chat event and raises it with the gameChat switch when somebody listens.
 */
#include "contracts/SettingsData.h"

namespace ludo {

Event<bool>& SettingsData::OnChatOnEvent() {
  static Event<bool> event;
  return event;
}

void SettingsData::CallChatEVent() const {
  Event<bool>& event = OnChatOnEvent();
  if (event.Count() > 0) event.Invoke(gameChat);
}

}  // namespace ludo

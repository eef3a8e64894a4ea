#pragma once

#include <functional>
#include <string>

namespace ludo {

class Behaviour;
class Node;

// Binds every button under the root to the handler for as long as the owner lives, with the
// button node's name as the event name, so that a screen template names its buttons by the events
// they send.
void BindButtonsByName(Behaviour& owner, Node& root, const std::function<void(const std::string&)>& onClick);

}  // namespace ludo

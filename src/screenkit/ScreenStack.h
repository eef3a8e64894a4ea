#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/Task.h"

namespace ludo {

class Behaviour;
class Node;

// The stacked layers of a scene's screens, as both scenes and the registration screen keep them:
// every screen lives in one layer (a child of the layer's node), carries a ScreenScript that tells
// its type, and showing a screen first closes the others of its layer. Two variants meet a request
// for a screen whose type is already open in its layer:
//
// - Keep (the menu, the registration screen): that screen stays; every other screen of the layer
//   closes, and when any was there the new screen is made one frame later, once they are gone;
// - Reopen (the in-game scene): every screen of the layer closes; the same type is asked for again
//   a frame later so that it opens fresh, any other type is made at once.
//
// A screen asked for again later goes through `again`, so that the manager's own steps (its lock,
// its filling) run for it as for the first request; the wait is a task of the owning manager.
class ScreenStack {
 public:
  enum class SameType { Keep, Reopen };
  enum class Outcome { Created, AlreadyOpen, Later, Failed };
  struct Shown {
    Outcome outcome = Outcome::Failed;
    Node* screen = nullptr;  // the screen made, or the one already open
  };

  ScreenStack(Behaviour& stackOwner, SameType whenSameType) : owner(stackOwner), sameType(whenSameType) {}

  // The layers, bottom first; a missing one is made under the parent with its name.
  void MakeLayers(Node& parent, int count, std::string_view namePrefix = "Layer");
  // A screen with sub-screens keeps them in one layer of its own.
  void AddLayer(Node& layer) { layers.push_back(&layer); }
  [[nodiscard]] Node* Layer(int index) const;
  [[nodiscard]] int LayerCount() const { return static_cast<int>(layers.size()); }

  Shown Show(int layer, int type, std::string_view templateName, std::function<void()> again);
  // Closes every open screen of the type in the layer.
  void Close(int layer, int type);
  // Closes every screen of the layer.
  void CloseLayer(int layer);
  // Removes every screen of every layer at once, without their closing.
  void DestroyAll();

  // The open screens of a layer in order (those closed this frame are gone already).
  [[nodiscard]] std::vector<Node*> Open(int layer) const;
  [[nodiscard]] Node* Find(int layer, int type) const;
  // The type of the first screen that tells one, from the highest layer down; nothing when none.
  [[nodiscard]] std::optional<int> TopType() const;

  // The type a screen's ScreenScript tells, -1 without one.
  [[nodiscard]] static int TypeOf(const Node& screen);
  // Closes a screen the way it closes itself, or removes it when it has no ScreenScript.
  static void Hide(Node& screen);

 private:
  static Task NextFrame(std::function<void()> again);

  Behaviour& owner;
  SameType sameType;
  std::vector<Node*> layers;
};

}  // namespace ludo

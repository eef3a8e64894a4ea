#pragma once

#include <string>

#include "runtime/TemplateLibrary.h"

namespace ludo {

// The in-game screen manager's share of the table scene: its top bar, pop-ups and screen layers,
// after the given children (the board, when a test plays on one).
inline std::string TableTemplate(const std::string& firstChildren = "") {
  return R"({"name": "Table", "behaviours": ["InGameUiManager"], "children": [)" +
         (firstChildren.empty() ? std::string() : firstChildren + ",") + R"(
      {"name": "GameHidePanel", "active": false},
      {"name": "LeaveRoom", "pos": [60, 900], "size": [80, 60], "image": {}, "button": {}},
      {"name": "DiceGlow"},
      {"name": "Balance", "text": {}},
      {"name": "WinnerText", "text": {}},
      {"name": "TopBar", "children": [
        {"name": "info", "pos": [40, 40], "size": [60, 60], "image": {}, "button": {}},
        {"name": "trophy", "pos": [110, 40], "size": [60, 60], "image": {}, "button": {}},
        {"name": "emoji", "pos": [180, 40], "size": [60, 60], "image": {}, "button": {}},
        {"name": "chat", "pos": [250, 40], "size": [60, 60], "image": {}, "button": {}},
        {"name": "settings", "pos": [320, 40], "size": [60, 60], "image": {}, "button": {}},
        {"name": "back", "pos": [390, 40], "size": [60, 60], "image": {}, "button": {}}]},
      {"name": "TrophyPopUp", "active": false, "pos": [270, 200], "scale": [2, 2], "children": [{"name": "Text", "text": {}}]},
      {"name": "InfoPopUp", "active": false, "pos": [270, 300], "children": [{"name": "Text", "text": {}}]},
      {"name": "Layers", "children": [{"name": "Layer1"}, {"name": "Layer2"}, {"name": "Layer3"}, {"name": "Layer4"}]}]})";
}

// Screens whose real templates belong to other parts of the app, as bare screens of their type.
inline void AddStandInScreens(TemplateLibrary& templates) {
  for (const auto& [name, screen] : {std::pair{"SearchingScreen", 1}, std::pair{"pending", 8}, std::pair{"PlayWithFriends", 9}})
    templates.Add(name, R"({"size": [540, 960], "pos": [270, 480], "image": {},
        "behaviours": [{"class": "ScreenScript", "category": "InGame", "screen": )" + std::to_string(screen) + "}]}");
}

}  // namespace ludo

#pragma once

namespace ludo {

class BehaviourRegistry;
class Resources;
class TemplateLibrary;
class World;

// Makes every subsystem's behaviours, built-in pictures and generated templates known, so that
// the scene and screen templates can be built. Called once, before the first frame.
void RegisterGameParts(BehaviourRegistry& registry, Resources& resources, TemplateLibrary& templates);

// Creates what lives for the whole run on the persistent root (the game state, the REST client,
// the sound manager); the game state loads the menu scene in the first frame.
void StartGame(World& world);

}  // namespace ludo

#pragma once

namespace ludo {

class TemplateLibrary;

// Adds the in-game scene ("InGame") and the two stacking layouts ("HorizontalLayout",
// "VerticalLayout"), built from the board's computed geometry.
void RegisterEngineTemplates(TemplateLibrary& templates);

}  // namespace ludo

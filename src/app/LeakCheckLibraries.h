#pragma once

namespace ludo {

// LeakSanitizer looks for leaks once the program has ended, after SDL has closed the graphics,
// sound and desktop libraries it opened. What those libraries still hold in their own globals then
// has no owner left and no name (the report shows "<unknown module>" frames, which no suppression
// can match without matching every leak of ours too). In the sanitizer build this keeps every
// library loaded so far open until the program ends, so that the check sees their memory as theirs;
// in other builds it does nothing.
class LeakCheckLibraries {
 public:
  static void KeepOpen();
};

}  // namespace ludo

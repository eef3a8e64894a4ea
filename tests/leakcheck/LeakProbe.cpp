// A program of ours that runs SDL's video as the game does and then leaks on purpose. Under the
// sanitizer build's leak check (with the suppressions its runs use) it must end with its own leak
// reported, and with nothing of the libraries SDL opened.
#include <SDL.h>

#include <cstdio>

#include "app/LeakCheckLibraries.h"
#include "app/SdlWindow.h"

namespace {

int* volatile lost = nullptr;

// Seven ints that nothing points to any more: 28 bytes the check must find.
void LoseSevenInts() {
  lost = new int[7]{1, 2, 3, 4, 5, 6, 7};
  lost = nullptr;
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return 2;
  }
  {
    ludo::SdlWindow::Options options;
    options.hidden = true;
    ludo::SdlWindow window(options);
    if (!window.Ok()) return 2;
    SDL_RenderPresent(window.Renderer());
    ludo::LeakCheckLibraries::KeepOpen();
  }
  SDL_Quit();
  LoseSevenInts();
  return 0;
}

/* The front-end benchmark's baseline: the least a program must do to put a 540 x 960 frame on
 * screen with SDL's software renderer. Linked against SDL2 alone, so that its start-up time and
 * memory are SDL's own and nothing of ours. Writes one byte to the descriptor given as its only
 * argument once the frame is presented. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const int fd = argc > 1 ? atoi(argv[1]) : -1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("baseline", 0, 0, 540, 960, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 18, 24, 48, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const char byte = 1;
  if (fd >= 0 && write(fd, &byte, 1) != 1) perror("first-frame signal");
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

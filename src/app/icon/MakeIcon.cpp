// Writes the program's icon as a PNG at build time: `ludo_make_icon FILE SIZE`.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Screenshot.h"
#include "app/art/IconArt.h"

int main(int argc, char** argv) {
  int size = 0;
  if (argc == 3) size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: %s FILE SIZE (16 to 1024 pixels)\n", argc > 0 ? argv[0] : "ludo_make_icon");
    return 2;
  }
  std::string error;
  if (!ludo::SavePicture(*ludo::IconArt::AppIcon(size), argv[1], error)) {
    std::fprintf(stderr, "icon not written: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

#include "app/LeakCheckLibraries.h"

#include <dlfcn.h>
#include <link.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUDO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUDO_LEAK_CHECKED 1
#endif
#endif

namespace ludo {

#ifdef LUDO_LEAK_CHECKED

namespace {

int KeepOne(dl_phdr_info* info, size_t, void*) {
  // The program itself has no name here; everything else is a loaded library.
  if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

}  // namespace

void LeakCheckLibraries::KeepOpen() { dl_iterate_phdr(KeepOne, nullptr); }

#else

void LeakCheckLibraries::KeepOpen() {}

#endif

}  // namespace ludo

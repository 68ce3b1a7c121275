/* LD_PRELOAD probe for the window host: appends the CLOCK_REALTIME time (ns)
   of every SDL_RenderPresent to the file named by KINETRA_PRESENT_LOG, one a
   line, then presents as usual. The benchmark subtracts the process's start. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*PresentFn)(void*);

void SDL_RenderPresent(void* renderer) {
  static PresentFn real = NULL;
  static FILE* out = NULL;
  static int opened = 0;
  if (real == NULL) real = (PresentFn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (!opened) {
    const char* path = getenv("KINETRA_PRESENT_LOG");
    out = path ? fopen(path, "a") : NULL;
    opened = 1;
  }
  real(renderer);
  if (out) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    fprintf(out, "%lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
    fflush(out);
  }
}

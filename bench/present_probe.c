/* LD_PRELOAD probe for the window host: appends a line for every present to the
   file named by KINETRA_PRESENT_LOG, "<CLOCK_REALTIME ns> <picture>", then
   presents as usual. <picture> is 1 when the frame shows a picture (at least a
   third of a grid of sample points is not black) and 0 for a blank one; it is
   looked at only until the first picture (reading back a GPU's frame is slow).
   The presents it sees: SDL_RenderPresent (SDL's renderers) and
   SDL_UpdateWindowSurface(Rects) (the window's own pixels). */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out = NULL;
static int opened = 0;
static int pictureSeen = 0;

static void note(int picture) {
  if (!opened) {
    const char* path = getenv("KINETRA_PRESENT_LOG");
    out = path ? fopen(path, "a") : NULL;
    opened = 1;
  }
  if (out) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    fprintf(out, "%lld %d\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec, picture);
    fflush(out);
  }
  if (picture) pictureSeen = 1;
}

/* 0xRRGGBB-style 32-bit pixels: how many of a 32 x 24 grid are not black. */
static int looksLikePicture(const Uint32* pixels, int pitchPx, int w, int h) {
  int lit = 0;
  for (int gy = 0; gy < 24; ++gy)
    for (int gx = 0; gx < 32; ++gx) {
      const Uint32 p = pixels[(size_t)((gy * 2 + 1) * h / 48) * pitchPx + (gx * 2 + 1) * w / 64];
      if ((p & 0xFFFFFF) != 0) ++lit;
    }
  return lit * 3 >= 32 * 24;
}

static int surfacePicture(SDL_Window* window) {
  if (pictureSeen) return 0;
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s || s->format->BytesPerPixel != 4) return 0;
  return looksLikePicture((const Uint32*)s->pixels, s->pitch / 4, s->w, s->h);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static int (*real)(SDL_Window*) = NULL;
  if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int picture = surfacePicture(window);
  const int result = real(window);
  note(picture);
  return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int) = NULL;
  if (!real)
    real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT,
                                                              "SDL_UpdateWindowSurfaceRects");
  const int picture = surfacePicture(window);
  const int result = real(window, rects, count);
  note(picture);
  return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*) = NULL;
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  int picture = 0;
  if (!pictureSeen) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
      Uint32* pixels = malloc((size_t)w * h * 4);
      if (pixels && SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_ARGB8888, pixels,
                                         w * 4) == 0)
        picture = looksLikePicture(pixels, w, w, h);
      free(pixels);
    }
  }
  real(renderer);
  note(picture);
}

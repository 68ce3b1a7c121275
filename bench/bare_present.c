// kinetra-bare-present: a bare SDL program that shows a sequence of frames in a
// window as plainly as SDL allows, the yardstick for the window host's
// presents. It reads the PNG frames of a directory (the headless runner's
// --frames-dir, in name order), and shows each frame that differs from the one
// before, one a display refresh (60 Hz): the picture at the largest
// whole-number scale that fits, centred; only the band of rows that changed is
// scaled (whole rows copied for the repeated lines) and sent. Then it prints
// the mean wall time of a present (drawing included) and of its send alone:
//
//   kinetra-bare-present [--renderer=software|accelerated] [--fullscreen] DIR
//   {"presents":812,"present_ms":0.21,"send_ms":0.18,"width":640,"height":480}
//
// software draws into the window's own pixels (SDL_UpdateWindowSurfaceRects),
// accelerated into a streaming texture drawn by SDL's accelerated renderer.
#include <SDL.h>
#include <dirent.h>
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kWidth = 640, kHeight = 480 };

static double NowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int ByName(const void* a, const void* b) {
  return strcmp(*(char* const*)a, *(char* const*)b);
}

// A frame as 0xAARRGGBB pixels, 640 wide, `rows` high (480 or a text screen's 400).
static int ReadFrame(const char* path, uint32_t* out, int* rows) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return 0;
  image.format = PNG_FORMAT_BGRA;
  if (image.width != kWidth || image.height > kHeight ||
      !png_image_finish_read(&image, NULL, out, kWidth * 4, NULL)) {
    png_image_free(&image);
    return 0;
  }
  *rows = (int)image.height;
  return 1;
}

int main(int argc, char** argv) {
  int accelerated = 0, fullscreen = 0;
  const char* dir = NULL;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--renderer=accelerated") == 0)
      accelerated = 1;
    else if (strcmp(argv[i], "--renderer=software") == 0)
      accelerated = 0;
    else if (strcmp(argv[i], "--fullscreen") == 0)
      fullscreen = 1;
    else
      dir = argv[i];
  }
  if (!dir) {
    fprintf(stderr, "usage: kinetra-bare-present [--renderer=...] [--fullscreen] DIR\n");
    return 2;
  }
  DIR* d = opendir(dir);
  if (!d) return 1;
  char** names = NULL;
  size_t count = 0;
  for (struct dirent* e; (e = readdir(d));) {
    const size_t n = strlen(e->d_name);
    if (n < 5 || strcmp(e->d_name + n - 4, ".png") != 0) continue;
    names = realloc(names, (count + 1) * sizeof *names);
    names[count++] = strdup(e->d_name);
  }
  closedir(d);
  qsort(names, count, sizeof *names, ByName);

  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  // Full screen: a borderless window the display's size (with or without a
  // window manager, as the window host makes it without one).
  SDL_Rect bounds = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight};
  if (fullscreen) SDL_GetDisplayBounds(0, &bounds);
  SDL_Window* window = SDL_CreateWindow("bare", bounds.x, bounds.y, bounds.w, bounds.h,
                                        fullscreen ? SDL_WINDOW_BORDERLESS : 0);
  if (!window) return 1;
  SDL_Renderer* renderer = NULL;
  SDL_Texture* texture = NULL;
  if (accelerated) {
    // As many of llvmpipe's rasteriser threads as the window host lets it have.
    SDL_setenv("LP_NUM_THREADS", "4", 0);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return 1;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kWidth, kHeight);
  }
  // Let the window reach its size (full screen) before the first frame.
  for (double until = NowMs() + 500; NowMs() < until;) {
    SDL_PumpEvents();
    SDL_Delay(10);
  }

  static uint32_t frame[kWidth * kHeight], last[kWidth * kHeight];
  int lastRows = 0, presents = 0, width = 0, height = 0;
  double presentMs = 0, sendMs = 0, due = NowMs();
  SDL_Surface* surface = NULL;
  for (size_t f = 0; f < count; ++f) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, names[f]);
    int rows = 0;
    if (!ReadFrame(path, frame, &rows)) continue;
    // The band of rows that changed; nothing changed, nothing shown.
    int y0 = 0, y1 = rows;
    if (rows == lastRows) {
      while (y0 < rows && memcmp(frame + y0 * kWidth, last + y0 * kWidth, kWidth * 4) == 0) ++y0;
      while (y1 > y0 &&
             memcmp(frame + (y1 - 1) * kWidth, last + (y1 - 1) * kWidth, kWidth * 4) == 0)
        --y1;
      if (y0 == y1) continue;
    }
    due += 1000.0 / 60;
    const double wait = due - NowMs();
    if (wait > 0) SDL_Delay((Uint32)wait);
    for (SDL_Event event; SDL_PollEvent(&event);)
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        surface = NULL;  // drawn whole again
    const double t0 = NowMs();
    double t1 = t0;
    if (accelerated) {
      const SDL_Rect source = {0, 0, kWidth, rows};
      SDL_UpdateTexture(texture, &source, frame, kWidth * 4);
      SDL_GetRendererOutputSize(renderer, &width, &height);
      int scale = SDL_min(width / kWidth, height / rows);
      if (scale < 1) scale = 1;
      const SDL_Rect to = {(width - kWidth * scale) / 2, (height - rows * scale) / 2,
                           kWidth * scale, rows * scale};
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, &source, &to);
      t1 = NowMs();
      SDL_RenderPresent(renderer);
    } else {
      const int whole = !surface || rows != lastRows;
      if (whole) {
        surface = SDL_GetWindowSurface(window);
        if (!surface || surface->format->BytesPerPixel != 4) return 1;
        SDL_FillRect(surface, NULL, 0);
        y0 = 0;
        y1 = rows;
      }
      width = surface->w;
      height = surface->h;
      int scale = SDL_min(width / kWidth, height / rows);
      if (scale < 1) scale = 1;
      const int x = (width - kWidth * scale) / 2, y = (height - rows * scale) / 2;
      uint32_t* pixels = surface->pixels;
      const int pitch = surface->pitch / 4;
      for (int r = y0; r < y1; ++r) {
        uint32_t* row = pixels + (y + r * scale) * pitch + x;
        const uint32_t* src = frame + r * kWidth;
        if (scale == 1) {
          memcpy(row, src, kWidth * 4);
        } else {
          for (int c = 0; c < kWidth; ++c)
            for (int k = 0; k < scale; ++k) row[c * scale + k] = src[c];
        }
        for (int k = 1; k < scale; ++k) memcpy(row + k * pitch, row, (size_t)kWidth * scale * 4);
      }
      const SDL_Rect changed = {x, y + y0 * scale, kWidth * scale, (y1 - y0) * scale};
      t1 = NowMs();
      if (whole)
        SDL_UpdateWindowSurface(window);
      else
        SDL_UpdateWindowSurfaceRects(window, &changed, 1);
    }
    const double t2 = NowMs();
    presentMs += t2 - t0;
    sendMs += t2 - t1;
    ++presents;
    memcpy(last, frame, sizeof frame);
    lastRows = rows;
  }
  printf("{\"presents\":%d,\"present_ms\":%.4f,\"send_ms\":%.4f,\"width\":%d,\"height\":%d}\n",
         presents, presents ? presentMs / presents : 0, presents ? sendMs / presents : 0, width,
         height);
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  for (size_t i = 0; i < count; ++i) free(names[i]);
  free(names);
  return 0;
}

// kinetra-icon-scale IN.png SIZE OUT.png: the icon at SIZE x SIZE pixels, each
// output pixel the area-weighted mean of the input pixels it covers, so the
// flat colours of the picture stay flat and its edges stay clean. OUT.inc
// instead of OUT.png writes the pixels as 32-bit ARGB words, for a C++ array's
// initialiser (the window's own icon).
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Weights of source pixels for each destination pixel along one axis: the
// part of source pixel s inside destination pixel d, in units of source pixels.
struct Span {
  int first = 0;
  std::vector<double> weights;
};

std::vector<Span> Spans(int source, int dest) {
  std::vector<Span> spans(static_cast<std::size_t>(dest));
  const double scale = static_cast<double>(source) / dest;
  for (int d = 0; d < dest; ++d) {
    const double begin = d * scale, end = (d + 1) * scale;
    Span& span = spans[static_cast<std::size_t>(d)];
    span.first = static_cast<int>(begin);
    for (int s = span.first; s < source && s < end; ++s) {
      const double from = s < begin ? begin : s, to = s + 1 > end ? end : s + 1;
      span.weights.push_back((to - from) / scale);
    }
  }
  return spans;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kinetra-icon-scale: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: kinetra-icon-scale IN.png SIZE OUT.png");
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 4096) return Fail(std::string("bad size '") + argv[2] + "'");

  png_image in{};
  in.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&in, argv[1])) return Fail(in.message);
  // Opaque icons stay opaque (RGB); ones with transparency keep it (RGBA).
  const bool alpha = (in.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  const std::size_t channels = alpha ? 4 : 3;
  in.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const int width = static_cast<int>(in.width), height = static_cast<int>(in.height);
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(in));
  if (!png_image_finish_read(&in, nullptr, pixels.data(), 0, nullptr)) return Fail(in.message);

  const std::vector<Span> columns = Spans(width, size), rows = Spans(height, size);
  std::vector<png_byte> scaled(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) *
                               channels);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[4] = {0, 0, 0, 0};
      const Span& row = rows[static_cast<std::size_t>(y)];
      const Span& column = columns[static_cast<std::size_t>(x)];
      for (std::size_t j = 0; j < row.weights.size(); ++j) {
        for (std::size_t i = 0; i < column.weights.size(); ++i) {
          const double weight = row.weights[j] * column.weights[i];
          const std::size_t at =
              ((static_cast<std::size_t>(row.first) + j) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(column.first) + i) *
              channels;
          for (std::size_t c = 0; c < channels; ++c) sum[c] += weight * pixels[at + c];
        }
      }
      for (std::size_t c = 0; c < channels; ++c) {
        const double value = sum[c] + 0.5;
        scaled[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                static_cast<std::size_t>(x)) *
                   channels +
               c] = static_cast<png_byte>(value > 255 ? 255 : value);
      }
    }
  }

  const std::string outPath = argv[3];
  if (outPath.size() > 4 && outPath.ends_with(".inc")) {
    std::FILE* file = std::fopen(outPath.c_str(), "w");
    if (!file) return Fail("cannot write " + outPath);
    std::fprintf(file, "// %d x %d ARGB, scaled from %s\n", size, size, argv[1]);
    for (std::size_t i = 0; i < static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
         ++i) {
      const png_byte* p = &scaled[i * channels];
      const unsigned a = alpha ? p[3] : 255u;
      std::fprintf(file, "0x%02x%02x%02x%02xu,%s", a, p[0], p[1], p[2], i % 8 == 7 ? "\n" : " ");
    }
    return std::fclose(file) == 0 ? 0 : Fail("cannot write " + outPath);
  }

  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(size);
  out.height = static_cast<png_uint_32>(size);
  out.format = in.format;
  if (!png_image_write_to_file(&out, argv[3], 0, scaled.data(), size * static_cast<int>(channels),
                               nullptr))
    return Fail(out.message);
  return 0;
}

// kinetra-texcodec: encodes a readable problem source into its stored problem
// file, or decodes a stored problem file back into its source.
//
//   kinetra-texcodec encode SOURCE.txt STORED.tex
//   kinetra-texcodec decode STORED.tex SOURCE.txt
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/problem_codec.h"

namespace {

bool ReadAll(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteAll(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "encode") != 0 && std::strcmp(argv[1], "decode") != 0)) {
    std::fprintf(stderr, "usage: %s encode SOURCE.txt STORED.tex | decode STORED.tex SOURCE.txt\n",
                 argv[0]);
    return 2;
  }
  std::string input;
  if (!ReadAll(argv[2], input)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[2]);
    return 1;
  }
  std::string output;
  if (std::strcmp(argv[1], "encode") == 0) {
    std::string error;
    output = EncodeProblemSource(input, error);
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[2], error.c_str());
      return 1;
    }
  } else {
    output = DecodeProblemFile(input);
  }
  if (!WriteAll(argv[3], output)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    return 1;
  }
  return 0;
}

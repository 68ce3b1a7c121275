// Shared by the fuzz targets: a scratch directory of this process, and a run
// of program code on the headless host with keys given as they arrive.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/host/host.h"
#include "device/runtime_internal.h"
#include "hosts/headless/headless_host.h"

namespace fuzz {

// Ends the run as a crash: libFuzzer keeps the input that did it.
#define FUZZ_CHECK(condition)                                                                  \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                            \
    }                                                                                          \
  } while (0)

// A directory of this process only, made on first use.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path d =
        std::filesystem::temp_directory_path() / ("kinetra-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

inline std::string WriteScratchFile(const std::string& name, const std::uint8_t* data,
                                    std::size_t size) {
  const std::filesystem::path path = ScratchDir() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path.string();
}

// The error reports of RunError go nowhere while fuzzing.
inline void SilenceErrors() {
  static std::ostringstream sink;
  std::cerr.rdbuf(sink.rdbuf());
  sink.str({});
}

// Runs body from a fresh device state on a virtual clock; each key is one
// token delivered at a wait. Returns the exit code (3: the keys ran out).
inline int RunWithKeys(const std::function<void()>& body, const std::vector<device::HostKey>& keys,
                       const std::string& directory = ScratchDir().string()) {
  SilenceErrors();
  device::headless::HeadlessConfig config;
  for (const device::HostKey& key : keys) {
    device::headless::ScriptToken token;
    token.text = "fuzz";
    token.keys = {key};
    config.script.push_back(std::move(token));
  }
  std::error_code ignored;
  const std::filesystem::path before = std::filesystem::current_path(ignored);
  std::filesystem::current_path(directory, ignored);
  device::headless::HeadlessHost host(std::move(config));
  device::InstallHost(&host);
  const int code = device::RunProgram(body);
  device::InstallHost(nullptr);
  std::filesystem::current_path(before, ignored);
  return code;
}

// A key by its script name (Enter, PgDn, ...) or its one printable character.
inline device::HostKey Named(std::string_view name) {
  for (const device::NamedKey& named : device::NamedKeys())
    if (named.name == name) return named.key;
  if (name.size() == 1) return device::CharacterKey(static_cast<std::uint8_t>(name[0]));
  std::abort();
}

inline std::vector<device::HostKey> Keys(std::initializer_list<std::string_view> names) {
  std::vector<device::HostKey> keys;
  for (std::string_view name : names) keys.push_back(Named(name));
  return keys;
}

// The screen's cursor stays on the screen whatever was shown.
inline void CheckScreen() {
  const device::Screen& s = device::TheScreen();
  FUZZ_CHECK(s.cursorCol >= 0 && s.cursorCol < device::kTextCols);
  FUZZ_CHECK(s.cursorRow >= 0 && s.cursorRow < device::kTextRows);
}

}  // namespace fuzz

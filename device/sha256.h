// SHA-256 (FIPS 180-4), for checking the program's own data files against the
// digests of the files it ships. The device layer is built for the browser
// too, where no system library is at hand, hence this small one of its own.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace device {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::span<const std::uint8_t> bytes);
// The digest as 64 lower-case hexadecimal digits, as sha256sum prints it.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace device

# Turns the text-mode glyph file (an 8-byte header, then 256 x 16 bytes) into
# a C++ array.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR expected "(8 + 256 * 16) * 2")
if(NOT length EQUAL expected)
  message(FATAL_ERROR "${INPUT}: expected ${expected} hex digits, found ${length}")
endif()
string(SUBSTRING "${hex}" 16 -1 glyphs)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," glyphs "${glyphs}")
file(WRITE ${OUTPUT} "// Generated from TEXT8X16.FNT.\n#include \"device/host/screen.h\"\n"
     "namespace device {\nconst std::array<std::uint8_t, 256 * 16> kTextGlyphs = {${glyphs}};\n}\n")

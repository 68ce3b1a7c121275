# Turns the text-mode glyph files into C++ arrays: TEXT8X16.FNT (an 8-byte
# header, then 256 x 16 bytes, one glyph a CP437 code) and EXTRA.FNT (an
# 8-byte header, a 16-bit count, then for each character beyond CP437 its
# 16-bit code point, its 8 x 16 glyph and its 8 x 8 glyph; tools/fontconv.py).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR expected "(8 + 256 * 16) * 2")
if(NOT length EQUAL expected)
  message(FATAL_ERROR "${INPUT}: expected ${expected} hex digits, found ${length}")
endif()
string(SUBSTRING "${hex}" 16 -1 glyphs)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," glyphs "${glyphs}")

file(READ ${EXTRA} extra HEX)
string(LENGTH "${extra}" length)
string(SUBSTRING "${extra}" 0 16 magic)
if(length LESS 20 OR NOT magic STREQUAL "4b4e545258545231")  # "KNTRXTR1"
  message(FATAL_ERROR "${EXTRA}: not a glyph file of characters beyond CP437")
endif()
string(SUBSTRING "${extra}" 16 2 countLow)
string(SUBSTRING "${extra}" 18 2 countHigh)
math(EXPR count "0x${countHigh}${countLow}")
math(EXPR expected "(8 + 2 + ${count} * (2 + 16 + 8)) * 2")
if(NOT length EQUAL expected)
  message(FATAL_ERROR "${EXTRA}: expected ${expected} hex digits, found ${length}")
endif()
set(characters "")
set(big "")
set(small "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  math(EXPR at "20 + ${i} * 52")
  string(SUBSTRING "${extra}" ${at} 2 low)
  math(EXPR at "${at} + 2")
  string(SUBSTRING "${extra}" ${at} 2 high)
  math(EXPR at "${at} + 2")
  string(SUBSTRING "${extra}" ${at} 32 rows16)
  math(EXPR at "${at} + 32")
  string(SUBSTRING "${extra}" ${at} 16 rows8)
  string(APPEND characters "0x${high}${low},")
  string(APPEND big "${rows16}")
  string(APPEND small "${rows8}")
endforeach()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," big "${big}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," small "${small}")

file(WRITE ${OUTPUT} "// Generated from TEXT8X16.FNT and EXTRA.FNT.\n#include \"device/host/screen.h\"\n"
     "namespace device {\nnamespace {\n"
     "constexpr std::uint8_t kRows[] = {${glyphs}${big}};\n"
     "constexpr char32_t kCharacters[] = {${characters}};\n"
     "constexpr std::uint8_t kDefaultRows[] = {${small}};\n"
     "static_assert(sizeof(kRows) == (256 + std::size(kCharacters)) * kGlyphHeightPx);\n"
     "}  // namespace\n"
     "const std::span<const std::uint8_t> kTextGlyphs{kRows};\n"
     "const std::span<const char32_t> kGlyphCharactersBeyondCp437{kCharacters};\n"
     "const std::span<const std::uint8_t> kDefaultGlyphsBeyondCp437{kDefaultRows};\n"
     "}  // namespace device\n")

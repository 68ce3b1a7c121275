// The three introduction pages.
#pragma once

#include <cstdint>

// Pages 1 to 3 in turn, paged with PgUp and PgDn; returns past either end.
void ShowIntroduction();
// Each shows its page and returns with page one lower (PgUp) or higher (PgDn).
void IntroPage1(std::int16_t& page);
void IntroPage2(std::int16_t& page);
void IntroPage3(std::int16_t& page);

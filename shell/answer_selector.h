// The answer selector of the problem page and the prediction page: the
// answers A to D along the foot of the page, chosen with Left and Right.
#pragma once

#include <array>
#include <span>

#include "device/cp437.h"
#include "device/textfile.h"

// The four answers' texts, as the answer box shows them.
using AnswerTexts = std::array<CpString, 4>;

// Lets the user pick A to D with Left, Right and Enter; returns 1 to 4. Each
// move announces the answer chosen ("Answer B"), for a reader with its text
// ("Answer B: 3 m/s²").
int SelectAnswer(const AnswerTexts& answers);

// The box of the four answers on rows 14 to 20, `title` on its top edge from
// `titleColumn`, and each answer's stored line (the next four of `file`) from
// column 20 of rows 16 to 19, after its letter. Returns the four lines.
AnswerTexts ShowAnswerBox(TextFile& file, CpStr title, int titleColumn);

// What a reader hears as a page with the answer box opens: `heading`, then
// `question` (its lines joined), `boxTitle` and the answers after their
// letters, blanks that lined them up made single.
CpString AnswerPageReading(CpStr heading, std::span<const CpString> question, CpStr boxTitle,
                           const AnswerTexts& answers);

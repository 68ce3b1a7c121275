// The answer selector of the problem page and the prediction page: the
// answers A to D along the foot of the page, chosen with Left and Right.
#pragma once

#include <array>
#include <string>

#include "device/cp437.h"
#include "device/textfile.h"
#include "device/utf8_text.h"
#include "shell/message.h"

// The four answers' texts as the answer box shows them (translated or
// English), for what a reader hears.
using AnswerTexts = std::array<Utf8String, 4>;

// Lets the user pick A to D with Left, Right and Enter; returns 1 to 4. Each
// move announces the answer chosen ("Answer B"), for a reader with its text
// ("Answer B: 3 m/s²").
int SelectAnswer(const AnswerTexts& answers);

// The box of the four answers on rows 14 to 20, `title` on its top edge from
// `titleColumn`, and each answer's stored line (the next four of `file`) from
// column 20 of rows 16 to 19, after its letter, each looked up as the message
// CONTEXT/answer A to D ("problem 3/answer B").
// Returns the four answers' texts.
AnswerTexts ShowAnswerBox(TextFile& file, const ShownText& title, int titleColumn,
                          const std::string& context);
// The top row of the answers' box last shown: 14, or higher for a translation
// whose answers need more rows.
int AnswerBoxTop();

// What a reader hears as a page with the answer box opens: `heading`, then
// `question`, `boxTitle` and the answers after their letters, blanks that
// lined them up made single.
Utf8String AnswerPageReading(Utf8Str heading, Utf8Str question, Utf8Str boxTitle,
                             const AnswerTexts& answers);
// A text as a reader hears it: blanks around it dropped, runs of blanks that
// lined it up made one.
Utf8String TidyForReading(Utf8Str text);

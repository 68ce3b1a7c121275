// The answer selector of the problem page and the prediction page: the
// answers A to D along the foot of the page, chosen with Left and Right.
#pragma once

#include <string>

#include "device/cp437.h"
#include "device/textfile.h"
#include "shell/message.h"

// Lets the user pick A to D with Left, Right and Enter; returns 1 to 4.
int SelectAnswer();

// The box of the four answers on rows 14 to 20, `title` on its top edge from
// `titleColumn`, and each answer's stored line (the next four of `file`) from
// column 20 of rows 16 to 19, after its letter, each looked up as the message
// CONTEXT/answer A to D ("problem 3/answer B").
void ShowAnswerBox(TextFile& file, const ShownText& title, int titleColumn,
                   const std::string& context);
// The top row of the answers' box last shown: 14, or higher for a translation
// whose answers need more rows.
int AnswerBoxTop();

// Feedback on a wrong answer: for each wrong answer of a problem, two short
// lines that name the mistake leading to it and point to the idea that avoids
// it, and a tag naming that mistake from one fixed list, which a teacher's
// report can count.
//
// The feedback of problem n is read from its own file beside the problem
// file: "fb2", the problem's letter and ".tex" (fb2A.tex for problem 1),
// stored as the problem files are (a plain first line, then the text lines
// with the offset). Its first line holds four tags, for answers A to D in
// turn, "-" for an answer without feedback (the right one); then, for each
// answer with a tag, in the order A to D, two text lines (the second may be
// empty). A problem without the file has no feedback.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/cp437.h"

// One kind of mistake: its tag (letters only, as reports and learning
// platforms take it) and what it covers.
struct FeedbackTag {
  std::string_view name;
  std::string_view meaning;
};

// The tags a feedback may carry; the README lists them for teachers.
inline constexpr FeedbackTag kFeedbackTags[] = {
    {"units", "a quantity put in with the wrong unit, or quantities of different kinds added"},
    {"arithmetic",
     "the right relation worked out wrongly: multiplied for divided, a ratio turned over, "
     "a square or a root or a factor slipped"},
    {"wrongComponent",
     "the whole of a force taken where only one of its components counts, or the other "
     "component (cos for sin)"},
    {"massLeftOut", "a mass that matters left out of the sum or the ratio"},
    {"netForce",
     "net force vs one force: one force taken for the net force or for another force, or "
     "forces taken as balanced when the body accelerates (or the reverse)"},
    {"centripetal",
     "centripetal direction: the acceleration toward the center of a circle missed, turned "
     "outward, or kept when no force supplies it"},
    {"weightVsMass",
     "weight and mass confused: a mass in kg used as a force, or a weight "
     "taken to be the same everywhere and a mass not"},
    {"radiusVsDiameter", "a radius taken for a diameter or a circumference, or the reverse"},
    {"inverseSquare",
     "gravitation's 1 / r²: the distance not squared, multiplied for divided, or its change "
     "left out"},
    {"otherQuantity",
     "the formula or value of another quantity or body: an angular speed for a speed or an "
     "acceleration, an acceleration for a speed, the escape speed, another body's moment of "
     "inertia"},
};

// Whether a name is one of the tags above.
bool IsFeedbackTag(std::string_view name);

// Where the feedback stands on the problem page after a wrong answer: below
// "Sorry, your answer is incorrect." (row 15), one row left free, above the
// answer hint of row 22 and the button bar of rows 24 and 25; from the column
// of the answer's report to the right edge of the explanation's text.
inline constexpr int kFeedbackColumn = 6;
inline constexpr int kFeedbackRow = 17;
inline constexpr int kFeedbackLines = 2;
inline constexpr std::size_t kFeedbackWidth = 66;  // columns 6 to 71
// A translated feedback pair is word-wrapped into up to four rows (17 to 20).
inline constexpr int kTranslatedFeedbackLines = 4;

struct AnswerFeedback {
  std::string tag;  // one of kFeedbackTags, or empty when the file names none of them
  CpString lines[kFeedbackLines];
};

// The file name of problem n's feedback (1 to 16): fb2A.tex to fb2P.tex.
std::string FeedbackFileName(std::int16_t n);
// The feedback on answer `answer` (1 = A ... 4 = D) of problem n from the data
// directory; nothing when the problem has no feedback file or the file gives
// none for that answer.
std::optional<AnswerFeedback> ReadAnswerFeedback(std::int16_t n, int answer);

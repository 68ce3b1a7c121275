// What a student has done, as the program tells it to its host: the lesson
// pages shown, the problems answered, the explanations opened, the problem set
// left. A learning platform records them (the browser page passes them on);
// the headless runner logs them. Each report is one event of kind Progress
// whose text is a JSON object's members, e.g.
//   "kind":"answer","problem":3,"answer":2,"correct":4,"right":false,"first":true,
//   "tag":"units"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A lesson's text page or picture is on the screen, waiting for its key.
struct LessonPageShown {
  int chapter;  // 1 or 2
  int lesson;   // 1 to 6
  bool picture;
};
// A problem's answers are on the screen; the student is choosing.
struct ProblemShown {
  int problem;  // 1 to 16
};
// The student gave an answer.
struct ProblemAnswered {
  int problem;
  int answer;   // 1 = A ... 4 = D
  int correct;  // the problem's right answer, 1 to 4
  // A wrong answer's feedback tag, letters only (the kind of mistake that
  // leads to it); empty when the answer is right or has no tagged feedback.
  std::string_view tag;
};
// The explanation of a problem is on the screen.
struct ExplanationShown {
  int problem;
};
// How the problem set ended, as the number it ended with tells: 20 or 21 the
// menu, 17 past the end, 0 before the start, any other a typed number (a
// typed 0, 17, 20 or 21 reads as the key that leaves the same number).
enum class ProblemSetExit : std::uint8_t {
  Menu,         // Home (21), or the To Menu button (20)
  PastEnd,      // on from the last problem (17)
  BeforeStart,  // back from the first problem (0)
  Number,       // a typed problem number outside 1 to 16
};
struct ProblemSetLeft {
  int problem;  // the problem shown last
  ProblemSetExit how;
};
// The student answered the prediction before a lesson's picture.
struct PredictionAnswered {
  int chapter;  // 1 or 2
  int lesson;   // 2 to 6 (and 1 in chapter 2)
  int answer;   // 1 = A ... 4 = D
  int correct;  // the right answer
};
// The student chose Quit on the main menu.
struct ProgramQuit {};
// A finished picture was played again with the values the student set.
struct PictureReplayed {
  int chapter;  // 1 or 2
  int lesson;   // 1 to 6
  // The values as the picture draws them, UTF-8, e.g. "angle 40°, µs 0.60";
  // no quotes or backslashes.
  std::string_view settings;
};

// "kind":"lesson","chapter":1,"lesson":2,"page":"text"|"picture"
void ReportProgress(const LessonPageShown& shown);
// "kind":"problem","problem":3
void ReportProgress(const ProblemShown& shown);
// "kind":"answer","problem":3,"answer":2,"correct":4,"right":false,"first":true,"tag":"units"
// first: no answer to this problem was given before since the program started;
// tag: only for a wrong answer with a tag.
void ReportProgress(const ProblemAnswered& answered);
// "kind":"explanation","problem":3
void ReportProgress(const ExplanationShown& shown);
// "kind":"left","problem":16,"how":"menu"|"end"|"start"|"number"
void ReportProgress(const ProblemSetLeft& left);
// "kind":"prediction","chapter":1,"lesson":2,"answer":1,"correct":2,"right":false
void ReportProgress(const PredictionAnswered& answered);
// "kind":"quit"
void ReportProgress(const ProgramQuit& quit);
// "kind":"replay","chapter":1,"lesson":5,"settings":"angle 40°, µs 0.60, µk 0.40"
void ReportProgress(const PictureReplayed& replayed);

// A finished picture's settings were opened, changed or closed: one event of
// kind Settings whose text is `members`, a JSON object's members without
// braces (not a progress step: a learning platform does not record it).
void ReportPictureSettings(const std::string& members);

namespace device {
// Forgets which problems have been answered; every program run starts afresh.
void ResetProgress();
// The "how" of a ProblemSetLeft report.
std::string_view ProblemSetExitName(ProblemSetExit how);
}  // namespace device

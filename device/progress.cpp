/*
 * Turns each step of the student's into the members of a JSON object and hands them to the host as
 * one event, stamped with the screen's mode at that moment. The ReportProgress overloads join
 * member fragments and pass them to Report, which puts the kind in front. Only the set of answered
 * problems lasts between calls: it decides an answer's "first" until ResetProgress empties it.
 */
#include "device/progress.h"

#include <algorithm>
#include <bitset>

#include "device/host/host.h"
#include "device/host/screen.h"

namespace {

// The problems answered since the program started (bit n for problem n).
std::bitset<64> answeredProblems;

// The leading comma lets fragments be joined in any number after the kind: ("problem", 3) gives
// ,"problem":3.
std::string NumberMember(std::string_view name, int value) {
  return ",\"" + std::string(name) + "\":" + std::to_string(value);
}

std::string FlagMember(std::string_view name, bool value) {
  return ",\"" + std::string(name) + "\":" + (value ? "true" : "false");
}

// The value goes in unescaped, so it must hold no quote, backslash or control character, or the
// event's text stops being JSON.
std::string TextMember(std::string_view name, std::string_view value) {
  return ",\"" + std::string(name) + "\":\"" + std::string(value) + "\"";
}

// A tag goes into the report (and on to a learning platform's identifiers)
// only as letters and digits.
bool IsTag(std::string_view tag) {
  // all_of is true for an empty range, hence the separate test for an empty tag.
  return !tag.empty() && std::all_of(tag.begin(), tag.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

void Report(std::string_view kind, const std::string& members) {
  device::TheHost().Report({device::DeviceEvent::Kind::Progress,
                            0,
                            device::TheScreen().mode,
                            {},
                            "\"kind\":\"" + std::string(kind) + "\"" + members});
}

}  // namespace

void ReportProgress(const LessonPageShown& shown) {
  Report("lesson", NumberMember("chapter", shown.chapter) + NumberMember("lesson", shown.lesson) +
                       TextMember("page", shown.picture ? "picture" : "text"));
}

void ReportProgress(const ProblemShown& shown) {
  Report("problem", NumberMember("problem", shown.problem));
}

void ReportProgress(const ProblemAnswered& answered) {
  bool first = true;
  // A number outside 0 to 63 has no bit: it is not remembered, and its answers are all reported as
  // first. The test for a negative number must come before the cast, which would make it huge.
  if (answered.problem >= 0 &&
      static_cast<std::size_t>(answered.problem) < answeredProblems.size()) {
    // Read before the bit is set: problem 3 answered twice gives true, then false.
    first = !answeredProblems.test(static_cast<std::size_t>(answered.problem));
    answeredProblems.set(static_cast<std::size_t>(answered.problem));
  }
  Report("answer",
         NumberMember("problem", answered.problem) + NumberMember("answer", answered.answer) +
             NumberMember("correct", answered.correct) +
             FlagMember("right", answered.answer == answered.correct) + FlagMember("first", first) +
             (answered.answer != answered.correct && IsTag(answered.tag)
                  ? TextMember("tag", answered.tag)
                  : std::string()));
}

void ReportProgress(const ExplanationShown& shown) {
  Report("explanation", NumberMember("problem", shown.problem));
}

void ReportProgress(const ProblemSetLeft& left) {
  Report("left", NumberMember("problem", left.problem) +
                     TextMember("how", device::ProblemSetExitName(left.how)));
}

void ReportProgress(const ProgramQuit&) { Report("quit", {}); }

void ReportProgress(const PictureReplayed& replayed) {
  Report("replay", NumberMember("chapter", replayed.chapter) +
                       NumberMember("lesson", replayed.lesson) +
                       TextMember("settings", replayed.settings));
}

void ReportPictureSettings(const std::string& members) {
  // Nothing is put in front here, so unlike Report's members these must not start with a comma.
  device::TheHost().Report(
      {device::DeviceEvent::Kind::Settings, 0, device::TheScreen().mode, {}, members});
}

namespace device {

// The set outlives a program run, so without this a second run in the same process would report
// old problems as not first.
void ResetProgress() { answeredProblems.reset(); }

std::string_view ProblemSetExitName(ProblemSetExit how) {
  switch (how) {
    case ProblemSetExit::Menu:
      return "menu";
    case ProblemSetExit::PastEnd:
      return "end";
    case ProblemSetExit::BeforeStart:
      return "start";
    case ProblemSetExit::Number:
      return "number";
  }
  // Reached only by a value that matches no enumerator.
  return "number";
}

}  // namespace device

void ReportProgress(const PredictionAnswered& answered) {
  Report("prediction",
         NumberMember("chapter", answered.chapter) + NumberMember("lesson", answered.lesson) +
             NumberMember("answer", answered.answer) + NumberMember("correct", answered.correct) +
             FlagMember("right", answered.answer == answered.correct));
}

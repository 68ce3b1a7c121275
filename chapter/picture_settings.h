// "What if": a lesson's picture with the values a student may change. Once the
// picture has finished moving, S opens its settings on the page's footer rows:
// Up and Down choose a setting, Left and Right change it by a step, Enter plays
// the picture again with the values, Esc closes the settings and keeps them.
// V shows or hides the picture's vectors with their values, G its graph. The
// settings start at the values the picture shows when none has been changed,
// and stay so until the page turns; a lesson that has not been given other
// values draws exactly the picture it always drew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "device/utf8_text.h"
#include "drawkit/plot.h"
#include "shell/message.h"

// One value the student may set. Texts are whole messages, the number's place
// marked "{}".
struct PictureSetting {
  // The log's and the browser's name, ASCII letters ("angle", "mus").
  std::string_view name;
  // The value as the picture draws it, on the footer rows (at most 24
  // characters with the number): "angle {}°".
  CpStr label;
  // The same for a screen reader, UTF-8: "angle {} degrees".
  std::u8string_view spoken;
  double today;  // the value the picture shows when none has been changed
  double low, high, step;
  int decimals;  // digits after the point
  // For a choice of named values (the planets): the value is the index into
  // these labels and spoken names, which then stand for the whole text.
  std::span<const CpStr> choiceLabels = {};
  std::span<const std::u8string_view> choiceSpoken = {};
  // When not empty: the text of the value `high`, which stands for a limit the
  // numbers only approach ("start: sudden").
  CpStr highLabel = {};
  std::u8string_view highSpoken = {};
  // The same for the value `low` ("no race"); either may be given alone (the
  // spoken "1 metre per second squared" of a label "1 m/s²").
  CpStr lowLabel = {};
  std::u8string_view lowSpoken = {};
  // When not negative: the index of the setting whose value this one never
  // exceeds (µk, never more than µs): stepping stops there, and lowering that
  // one lowers this one with it.
  int atMost = -1;
};

// What a lesson's finished picture offers besides its film.
struct PictureExtras {
  std::span<const PictureSetting> settings;
  // Draw the picture's vectors with their values, and its graph, over the
  // finished picture (null when the picture has none). The lesson's own
  // replay draws them on every frame while VectorsShown() or GraphShown().
  void (*drawVectors)() = nullptr;
  void (*drawGraph)() = nullptr;
};

// Called by a lesson's graphics page once its frame is open, before it moves:
// the page's settings are these (their values today's unless the page is being
// played again with the values set), and when they differ from today's the
// values in force are drawn on the footer rows.
void BeginPictureExtras(const PictureExtras& extras);
// The page's picture, as played, offers these vectors and graph instead (null
// for none); its settings and their values stay.
void OfferPictureDrawings(void (*drawVectors)(), void (*drawGraph)());
// The value in force of the page's setting i (today's when it has none).
double SettingValue(std::size_t i);
// Whether a value in force differs from today's.
bool SettingsChanged();
// Whether V (vectors) or G (the graph) is on.
bool VectorsShown();
bool GraphShown();

// A setting's value as drawn ("angle 40°") and as spoken ("angle 40 degrees"):
// SettingText in English with a decimal point (the reports'), SettingShown and SettingSpoken in the
// language in force (the catalogue's "picture settings/value" and
// "picture settings/spoken value").
CpString SettingText(const PictureSetting& setting, double value);
ShownText SettingShown(const PictureSetting& setting, double value);
std::u8string SettingSpoken(const PictureSetting& setting, double value);
// A value moved by `steps` steps, kept within the setting's range.
double SteppedValue(const PictureSetting& setting, double value, int steps);

// A number with `decimals` digits after the decimal separator of the language
// in force ("0.60"; "0,60" in Spanish), as device::FormatNumber writes it.
std::string Decimal(double value, int decimals);
// A whole message with its "{}" places filled in order by `numbers` ("{1}" to
// "{9}" take the number of that place, as a translation may reorder them): the
// texts a picture played with the settings draws ("a = {} m/s²") and says.
// A shown text is filled in English and in its translation:
//   OutTextXY(x, y, FillIn(Message("friction/what if", kSlidesLine), {tangent}));
//   DescribePicture(FillIn(MessageUtf8("friction/what if", kSlidesWords), {...}));
CpString FillIn(CpStr message, std::initializer_list<std::string> numbers);
ShownText FillIn(const ShownText& message, std::initializer_list<std::string> numbers);
Utf8String FillIn(Utf8Str message, std::initializer_list<std::string> numbers);
std::u8string FillIn(std::u8string_view message, std::initializer_list<std::string> numbers);

// An arrow with its value and a graph's axes with their labels, the texts as
// the language in force shows them: DrawShownValueArrow and
// DrawShownPlotAxes of drawkit/plot.h.
// A text centred on x from row y in `font` at `size`, as OutTextXY draws it:
// a translation wider than `room` pixels is drawn in a smaller size of a
// stroked font, and noted as an overflow (under `context`) when even the
// smallest is too wide. The style is left at `font` and `size`.
void OutFittedText(int x, int y, const ShownText& text, int font, int size, int room,
                   std::string_view context);
// One message the English lays out on rows by hand ("e = {}: nearest the
// Sun {} times as fast as farthest," over "(1 + e)/(1 - e); ..."): its text
// is the rows joined with a blank, the English kept on its rows (joined with
// "\n") for OutFittedRows.
ShownText MessageRows(std::string_view context, std::initializer_list<CpStr> rows);
// The same as OutFittedText for a message of up to `rows` rows `step` pixels
// apart: the English as MessageRows laid it out, its rows split at "\n"; a
// translation word-wrapped into rows of `room` pixels, smaller letters of a
// stroked font (then the 8-pixel ones) when it needs more rows than `rows`.
void OutFittedRows(int x, int y, int step, int rows, const ShownText& text, int font, int size,
                   int room, std::string_view context);

namespace chapter_internal {
// The finished picture's wait (AwaitPageTurn): S, V and G act here. Returns
// true when the key was one of them; `replay` is then set when the picture is
// to be played again with the values (Enter in the settings).
bool ServePictureExtrasKey(std::uint8_t ch, int chapter, int lesson, bool& replay);
// A picture is to be played again (R, or Enter in the settings): the values
// and V and G stay for it.
void KeepExtrasForReplay();
// The finished picture waits: after a play with values other than today's,
// its description (the outcome of those values) is announced.
void AnnounceOutcome();
// The finished picture waits: the vectors and the graph that are on are drawn
// over it.
void ShowOverlays();
// The page turned: the next picture starts from today's values.
void ForgetExtras();
// The values in force as the report of a replay names them, UTF-8.
std::string SettingsSummary();
}  // namespace chapter_internal

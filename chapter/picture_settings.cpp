// A picture's settings, its vectors and its graph, on the finished picture.
#include "chapter/picture_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "device/choice_offer.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/progress.h"
#include "device/text_layout.h"
#include "drawkit/arrows.h"
#include "drawkit/plot.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "shell/message.h"

namespace {

constexpr std::size_t kMostSettings = 4;

// The footer rows the settings take while they are open (and the values in
// force while they differ from today's): screen rows 456 to 479 but the
// frame's bottom edge on row 459; two lines of the 8 x 8 font.
constexpr int kFooterTop = 456;
constexpr int kFooterBottom = 479;
constexpr int kFrameRow = 459;
constexpr int kFirstLine = 461;
constexpr int kSecondLine = 471;
constexpr int kGap = 3;  // blanks between two values

// Shown under the values while the settings are open; 80 characters at most.
constexpr CpStr kSettingsKeys =
    "Up Down: choose   Left Right: change   Enter: play   Esc: close"_cp;
// Shown under the values in force on a picture played with them.
constexpr CpStr kValuesKeys =
    "PgUp PgDn: page   R: play again   S: settings   V: vectors   G: graph"_cp;

// What a screen reader hears of a key the picture has nothing for.
constexpr std::u8string_view kNoSettings = u8"This picture has no settings.";
constexpr std::u8string_view kNoVectors = u8"This picture has no vectors to show.";
constexpr std::u8string_view kNoGraph = u8"This picture has no graph.";

constexpr device::KeyOffer kOfferSettings{
    .up = true, .down = true, .left = true, .right = true, .enter = true, .esc = true};

struct Extras {
  PictureExtras offered;
  std::array<double, kMostSettings> values{};
  bool vectors = false;
  bool graph = false;
  bool keep = false;              // the next BeginPictureExtras keeps the values (a replay)
  bool playedWithValues = false;  // the picture was played with values set
  // The finished picture without vectors or graph, while either is drawn.
  ImageBuffer clean;
  bool cleanTaken = false;
  // The texts the finished picture had drawn when it was taken: the
  // overlays' values are forgotten with them.
  std::size_t cleanTexts = 0;
};

Extras extras;

std::size_t SettingCount() { return std::min(extras.offered.settings.size(), kMostSettings); }

std::string Number(double value, int decimals) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  return text.data();
}

// The text with "{}" replaced by `number`.
std::string Fill(std::string_view text, const std::string& number) {
  std::string out(text);
  const std::size_t at = out.find("{}");
  if (at != std::string::npos) out.replace(at, 2, number);
  return out;
}

std::size_t ChoiceIndex(const PictureSetting& setting, double value) {
  const long i = std::lround(value);
  return static_cast<std::size_t>(
      std::clamp<long>(i, 0, static_cast<long>(setting.choiceLabels.size()) - 1));
}

ViewPortType EnterScreenView() {
  ViewPortType view;
  GetViewSettings(view);
  SetViewPort(0, 0, MaxX, MaxY, true);
  return view;
}

void LeaveScreenView(const ViewPortType& view) {
  SetViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
}

// Blanks the footer rows but the frame's edge.
void BlankFooter() {
  SetFillStyle(SolidFill, Black);
  Bar(0, kFooterTop, MaxX, kFrameRow - 1);
  Bar(0, kFrameRow + 1, MaxX, kFooterBottom);
}

// The values in force on one line, centred; `chosen` (when in range) on a
// yellow bar, the others in `colour`. Three blanks apart; where the
// language's values are wider than the row, one blank apart, and then in the
// small stroked letters, as large as they fit.
void DrawValuesLine(std::size_t chosen, int colour) {
  std::vector<ShownText> texts;
  for (std::size_t i = 0; i < SettingCount(); ++i)
    texts.push_back(SettingShown(extras.offered.settings[i], extras.values[i]));
  const auto rowWidth = [&](int gap) {
    int width = 0;
    for (const ShownText& text : texts) width += TextWidth(text);
    if (!texts.empty()) width += static_cast<int>(texts.size() - 1) * gap;
    return width;
  };
  int gap = kGap * 8;
  if (rowWidth(gap) > MaxX + 1) gap = 8;
  for (int size = 5; rowWidth(gap) > MaxX + 1 && size >= 3; --size)
    SetTextStyle(SmallFont, HorizDir, size);
  const int width = rowWidth(gap);
  if (width > MaxX + 1) device::NoteOverflow("picture settings/value");
  int x = (MaxX + 1 - width) / 2;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int w = TextWidth(texts[i]);
    if (i == chosen) {
      SetFillStyle(SolidFill, Yellow);
      Bar(x - 2, kFirstLine - 1, x + w + 1, kFirstLine + 8);
      SetColor(Black);
    } else {
      SetColor(colour);
    }
    OutTextXY(x, kFirstLine, texts[i]);
    x += w + gap;
  }
  SetTextStyle(DefaultFont, HorizDir, 1);
}

void DrawSecondLine(const ShownText& text) {
  SetColor(LightGray);
  if (text.Cells() > 80) device::NoteOverflow("picture settings/keys");
  OutTextXY((MaxX + 1 - text.Cells() * 8) / 2, kSecondLine, text);
}

void SetFooterText() {
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
}

// Lessons draw with their texts centred on x, from the top.
void RestoreLessonText() { SetTextJustify(CenterText, TopText); }

// The values in force on a picture played with them.
void DrawValuesInForce() {
  const ViewPortType view = EnterScreenView();
  BlankFooter();
  // What the footer said (the page keys) is gone from the screen.
  device::ForgetDrawnTextsIn(0, kFooterTop, MaxX, kFooterBottom);
  SetFooterText();
  DrawValuesLine(SettingCount(), LightCyan);
  // Translators: under the values in force on a picture played with them, in
  // 8-pixel letters: at most 80 characters.
  DrawSecondLine(Message("picture settings/keys after a replay", kValuesKeys));
  RestoreLessonText();
  LeaveScreenView(view);
}

std::string JsonNumber(double value, int decimals) { return Number(value, decimals); }

// The settings' state for the log and the browser.
void ReportSettings(int chapter, int lesson, bool open, std::size_t chosen) {
  std::string members = "\"chapter\":" + std::to_string(chapter) +
                        ",\"lesson\":" + std::to_string(lesson) +
                        ",\"open\":" + (open ? "true" : "false") +
                        ",\"chosen\":" + std::to_string(chosen) + ",\"settings\":[";
  for (std::size_t i = 0; i < SettingCount(); ++i) {
    const PictureSetting& s = extras.offered.settings[i];
    const std::u8string spoken = SettingSpoken(s, extras.values[i]);
    const std::string_view said(reinterpret_cast<const char*>(spoken.data()), spoken.size());
    if (i > 0) members += ',';
    members += "{\"name\":\"" + std::string(s.name) + "\"";
    members += ",\"value\":" + JsonNumber(extras.values[i], s.decimals);
    members += ",\"low\":" + JsonNumber(s.low, s.decimals);
    const double high = s.atMost >= 0
                            ? std::min(s.high, extras.values[static_cast<std::size_t>(s.atMost)])
                            : s.high;
    members += ",\"high\":" + JsonNumber(high, s.decimals);
    members += ",\"step\":" + JsonNumber(s.step, s.decimals);
    members += ",\"text\":" + device::JsonQuoted(SettingShown(s, extras.values[i]).Utf8().bytes());
    members += ",\"spoken\":" + device::JsonQuoted(said) + "}";
  }
  ReportPictureSettings(members + "]");
}

void AnnounceSetting(std::size_t i) {
  Announce(SettingSpoken(extras.offered.settings[i], extras.values[i]));
}

// The settings open on the footer rows, over what was there; returns true
// when Enter asks for the picture again, false for Esc.
bool RunSettings(int chapter, int lesson) {
  const ViewPortType view = EnterScreenView();
  ImageBuffer under(ImageSize(0, kFooterTop, MaxX, kFooterBottom));
  GetImage(0, kFooterTop, MaxX, kFooterBottom, under);
  // The settings' texts leave the reading when they close.
  const std::size_t textsBefore = device::DrawnTextCount();
  std::size_t chosen = 0;
  ReportSettings(chapter, lesson, true, chosen);
  AnnounceSetting(chosen);
  bool replay = false;
  for (;;) {
    BlankFooter();
    SetFooterText();
    DrawValuesLine(chosen, Yellow);
    // Translators: under the settings while they are open, in 8-pixel
    // letters: at most 80 characters.
    DrawSecondLine(Message("picture settings/keys while open", kSettingsKeys));
    const KeyEvent key = ReadKeyEvent(kOfferSettings);
    const std::size_t count = SettingCount();
    if (key.nav == navUp || key.nav == navDown) {
      chosen = (chosen + (key.nav == navDown ? 1 : count - 1)) % count;
    } else if (key.nav == navLeft || key.nav == navRight) {
      const PictureSetting& s = extras.offered.settings[chosen];
      double next = SteppedValue(s, extras.values[chosen], key.nav == navRight ? 1 : -1);
      if (s.atMost >= 0) next = std::min(next, extras.values[static_cast<std::size_t>(s.atMost)]);
      if (next == extras.values[chosen]) continue;
      extras.values[chosen] = next;
      // The settings bounded by this one follow it down.
      for (std::size_t j = 0; j < count; ++j) {
        if (extras.offered.settings[j].atMost == static_cast<int>(chosen))
          extras.values[j] = std::min(extras.values[j], next);
      }
    } else if (key.nav == navEnter) {
      replay = true;
      break;
    } else if (key.nav == navEsc) {
      break;
    } else {
      continue;
    }
    ReportSettings(chapter, lesson, true, chosen);
    AnnounceSetting(chosen);
  }
  PutImage(0, kFooterTop, under, NormalPut);
  under.Release();
  device::ForgetDrawnTextsAfter(textsBefore);
  if (!replay && SettingsChanged()) DrawValuesInForce();
  RestoreLessonText();
  LeaveScreenView(view);
  ReportSettings(chapter, lesson, false, chosen);
  if (replay) {
    // Translators: what a screen reader hears when Enter plays the picture
    // again with the values set; no limit of room.
    Announce(Utf8Str(MessageUtf8("picture settings/announcement",
                                 u8"Playing the picture again with these values.")));
  } else {
    // Translators: what a screen reader hears when Esc closes the settings.
    Announce(Utf8Str(
        MessageUtf8("picture settings/announcement", u8"Settings closed; the values are kept.")));
  }
  return replay;
}

// The finished picture as it was before its vectors and graph, and its
// reading without their values.
void PutClean() {
  PutImage(0, 0, extras.clean, NormalPut);
  device::ForgetDrawnTextsAfter(extras.cleanTexts);
}

void ReleaseClean() {
  if (!extras.cleanTaken) return;
  extras.clean.Release();
  extras.cleanTaken = false;
}

// Draws the finished picture again with the vectors and the graph that are on.
void RedrawOverlays() {
  ViewPortType view;
  GetViewSettings(view);
  const int w = view.x2 - view.x1;
  const int h = view.y2 - view.y1;
  if (!extras.cleanTaken) {
    extras.clean = ImageBuffer(ImageSize(0, 0, w, h));
    GetImage(0, 0, w, h, extras.clean);
    extras.cleanTaken = true;
    extras.cleanTexts = device::DrawnTextCount();
  } else {
    PutClean();
  }
  // The graph first: its panel is blanked, and the vectors' values drawn over
  // it stay whole.
  if (extras.graph && extras.offered.drawGraph != nullptr) extras.offered.drawGraph();
  if (extras.vectors && extras.offered.drawVectors != nullptr) extras.offered.drawVectors();
  RestoreLessonText();
  if (!extras.vectors && !extras.graph) ReleaseClean();
}

}  // namespace

void BeginPictureExtras(const PictureExtras& offered) {
  const bool keep = extras.keep;
  extras.keep = false;
  extras.offered = offered;
  if (!keep) {
    extras.vectors = false;
    extras.graph = false;
    for (std::size_t i = 0; i < SettingCount(); ++i) extras.values[i] = offered.settings[i].today;
  }
  extras.playedWithValues = SettingsChanged();
  if (extras.playedWithValues) DrawValuesInForce();
}

void OfferPictureDrawings(void (*drawVectors)(), void (*drawGraph)()) {
  extras.offered.drawVectors = drawVectors;
  extras.offered.drawGraph = drawGraph;
}

double SettingValue(std::size_t i) { return i < SettingCount() ? extras.values[i] : 0.0; }

bool SettingsChanged() {
  for (std::size_t i = 0; i < SettingCount(); ++i)
    if (extras.values[i] != extras.offered.settings[i].today) return true;
  return false;
}

bool VectorsShown() { return extras.vectors; }
bool GraphShown() { return extras.graph; }

CpString SettingText(const PictureSetting& setting, double value) {
  if (!setting.choiceLabels.empty()) return setting.choiceLabels[ChoiceIndex(setting, value)];
  if (!setting.highLabel.empty() && value == setting.high) return setting.highLabel;
  if (!setting.lowLabel.empty() && value == setting.low) return setting.lowLabel;
  // With the point, as the reports write numbers in every language.
  return CpString::FromBytes(Fill(setting.label.bytes(), Number(value, setting.decimals)));
}

ShownText SettingShown(const PictureSetting& setting, double value) {
  constexpr std::string_view kContext = "picture settings/value";
  if (!setting.choiceLabels.empty())
    return Message(kContext, setting.choiceLabels[ChoiceIndex(setting, value)]);
  if (!setting.highLabel.empty() && value == setting.high)
    return Message(kContext, setting.highLabel);
  if (!setting.lowLabel.empty() && value == setting.low) return Message(kContext, setting.lowLabel);
  return FillIn(Message(kContext, setting.label), {device::FormatNumber(value, setting.decimals)});
}

std::u8string SettingSpoken(const PictureSetting& setting, double value) {
  constexpr std::string_view kContext = "picture settings/spoken value";
  const auto said = [&](std::u8string_view english) {
    const std::string text = MessageUtf8(kContext, english).bytes();
    return std::u8string(text.begin(), text.end());
  };
  if (!setting.choiceSpoken.empty()) return said(setting.choiceSpoken[ChoiceIndex(setting, value)]);
  if (!setting.highSpoken.empty() && value == setting.high) return said(setting.highSpoken);
  if (!setting.lowSpoken.empty() && value == setting.low) return said(setting.lowSpoken);
  return FillIn(said(setting.spoken), {device::FormatNumber(value, setting.decimals)});
}

double SteppedValue(const PictureSetting& setting, double value, int steps) {
  // Counted in whole steps from the low end, so that repeated steps land on
  // the values the picture names (0.60, not 0.6000000001). A value between
  // two steps (today's may be) goes to the next one the way it is moved.
  const double from = (value - setting.low) / setting.step;
  const double n = (std::abs(from - std::round(from)) < 1e-6 ? std::round(from)
                    : steps > 0                              ? std::floor(from)
                                                             : std::ceil(from)) +
                   steps;
  const double next = setting.low + n * setting.step;
  const double rounded =
      std::round(next * std::pow(10.0, setting.decimals)) / std::pow(10.0, setting.decimals);
  return std::clamp(rounded, setting.low, setting.high);
}

std::string Decimal(double value, int decimals) { return device::FormatNumber(value, decimals); }

namespace {
std::string FillAll(std::string_view message, std::initializer_list<std::string> numbers) {
  std::string out;
  auto next = numbers.begin();
  for (std::size_t i = 0; i < message.size(); ++i) {
    // "{}" takes the next number; "{1}" to "{9}" the one of that place (a
    // translation may put them in another order).
    if (message[i] == '{' && i + 1 < message.size() && message[i + 1] == '}' &&
        next != numbers.end()) {
      out += *next++;
      ++i;
    } else if (message[i] == '{' && i + 2 < message.size() && message[i + 1] >= '1' &&
               message[i + 1] <= '9' && message[i + 2] == '}' &&
               static_cast<std::size_t>(message[i + 1] - '1') < numbers.size()) {
      out += *(numbers.begin() + (message[i + 1] - '1'));
      i += 2;
    } else {
      out += message[i];
    }
  }
  return out;
}
}  // namespace

CpString FillIn(CpStr message, std::initializer_list<std::string> numbers) {
  return CpString::FromBytes(FillAll(message.bytes(), numbers));
}

ShownText FillIn(const ShownText& message, std::initializer_list<std::string> numbers) {
  ShownText filled{FillIn(message.english, numbers), std::nullopt};
  if (message.translated)
    // The numbers are ASCII: the filled text stays well-formed.
    filled.translated = Utf8String::Validate(FillAll(message.translated->bytes(), numbers));
  return filled;
}

Utf8String FillIn(Utf8Str message, std::initializer_list<std::string> numbers) {
  return Utf8String::Validate(FillAll(message.bytes(), numbers)).value_or(Utf8String(message));
}

std::u8string FillIn(std::u8string_view message, std::initializer_list<std::string> numbers) {
  const std::string filled = FillAll(
      std::string_view(reinterpret_cast<const char*>(message.data()), message.size()), numbers);
  return {filled.begin(), filled.end()};
}

ShownText MessageRows(std::string_view context, std::initializer_list<CpStr> rows) {
  std::string laid;
  std::string id;
  for (const CpStr row : rows) {
    if (!laid.empty()) {
      laid += '\n';
      id += ' ';
    }
    laid += row.bytes();
    id += cp437::ToUtf8(row.bytes());
  }
  ShownText shown{CpString::FromBytes(laid), std::nullopt};
  if (!device::CurrentLanguage().empty()) shown.translated = TranslatedMessage(context, id);
  return shown;
}

void OutFittedText(int x, int y, const ShownText& text, int font, int size, int room,
                   std::string_view context) {
  OutFittedRows(x, y, 0, 1, text, font, size, room, context);
}

void OutFittedRows(int x, int y, int step, int rows, const ShownText& text, int font, int size,
                   int room, std::string_view context) {
  SetTextStyle(font, HorizDir, size);
  if (!text.IsTranslated()) {
    std::string_view english = text.english.bytes();
    for (int row = 0;; ++row) {
      const std::size_t end = english.find('\n');
      OutTextXY(x, y + row * step, CpString::FromBytes(std::string(english.substr(0, end))));
      if (end == std::string_view::npos) break;
      english.remove_prefix(end + 1);
    }
    return;
  }
  // An equation stays on its row with its number and unit ("µs·g = 5,9
  // m/s²"): the blanks round an "=" and after a digit are held as another
  // byte while the rows are made.
  constexpr char kHeld = '\x01';
  std::string words = text.translated->bytes();
  for (std::size_t i = 1; i < words.size(); ++i) {
    const char before = words[i - 1];
    const char after = i + 1 < words.size() ? words[i + 1] : ' ';
    if (words[i] == ' ' && ((before >= '0' && before <= '9') || before == '=' || after == '='))
      words[i] = kHeld;
  }
  const auto shown = [&](std::string row) {
    std::replace(row.begin(), row.end(), kHeld, ' ');
    return row;
  };
  const auto wrap = [&] {
    std::vector<std::string> laid = device::WrapMeasured(words, room, [&](std::string_view piece) {
      const std::string text = shown(std::string(piece));
      const std::optional<Utf8Str> row = Utf8Str::Validate(text);
      return row ? TextWidth(*row) : 0;
    });
    for (std::string& row : laid) row = shown(row);
    return laid;
  };
  // Few enough rows, none wider than the room (a word too long for it
  // stands alone on a wider row).
  const auto fits = [&](const std::vector<std::string>& laid) {
    if (static_cast<int>(laid.size()) > rows) return false;
    return std::all_of(laid.begin(), laid.end(), [&](const std::string& row) {
      const std::optional<Utf8Str> drawn = Utf8Str::Validate(row);
      return !drawn || TextWidth(*drawn) <= room;
    });
  };
  // Smaller letters of a stroked font until they fit.
  int fitted = size;
  std::vector<std::string> laid = wrap();
  while (!fits(laid) && font != DefaultFont && fitted > 1) {
    SetTextStyle(font, HorizDir, --fitted);
    laid = wrap();
  }
  // Then the 8-pixel letters, narrower than a stroked font's smallest.
  if (!fits(laid) && font != DefaultFont) {
    SetTextStyle(DefaultFont, HorizDir, 1);
    laid = wrap();
  }
  if (!fits(laid)) device::NoteOverflow(context);
  for (int row = 0; row < rows && row < static_cast<int>(laid.size()); ++row)
    if (const std::optional<Utf8Str> drawn = Utf8Str::Validate(laid[static_cast<std::size_t>(row)]))
      OutTextXY(x, y + row * step, *drawn);
  SetTextStyle(font, HorizDir, size);
}

namespace chapter_internal {

bool ServePictureExtrasKey(std::uint8_t ch, int chapter, int lesson, bool& replay) {
  replay = false;
  switch (ch) {
    case 'S':
    case 's':
      if (SettingCount() == 0) {
        // Translators: what a screen reader hears when S is pressed on a
        // picture that has no settings.
        Announce(Utf8Str(MessageUtf8("picture settings/announcement", kNoSettings)));
        return true;
      }
      if (extras.cleanTaken) {
        // The settings open over the finished picture as it was drawn.
        PutClean();
        ReleaseClean();
      }
      replay = RunSettings(chapter, lesson);
      if (!replay && (extras.vectors || extras.graph)) RedrawOverlays();
      return true;
    case 'V':
    case 'v':
      if (extras.offered.drawVectors == nullptr) {
        // Translators: what a screen reader hears when V is pressed on a
        // picture that has no vectors.
        Announce(Utf8Str(MessageUtf8("picture settings/announcement", kNoVectors)));
        return true;
      }
      extras.vectors = !extras.vectors;
      RedrawOverlays();
      if (extras.vectors) {
        // Translators: what a screen reader hears when V shows the vectors.
        Announce(Utf8Str(MessageUtf8("picture settings/announcement", u8"Vectors shown.")));
      } else {
        // Translators: what a screen reader hears when V hides the vectors.
        Announce(Utf8Str(MessageUtf8("picture settings/announcement", u8"Vectors hidden.")));
      }
      return true;
    case 'G':
    case 'g':
      if (extras.offered.drawGraph == nullptr) {
        // Translators: what a screen reader hears when G is pressed on a
        // picture that has no graph.
        Announce(Utf8Str(MessageUtf8("picture settings/announcement", kNoGraph)));
        return true;
      }
      extras.graph = !extras.graph;
      RedrawOverlays();
      if (extras.graph) {
        // Translators: what a screen reader hears when G shows the graph.
        Announce(Utf8Str(MessageUtf8("picture settings/announcement", u8"Graph shown.")));
      } else {
        // Translators: what a screen reader hears when G hides the graph.
        Announce(Utf8Str(MessageUtf8("picture settings/announcement", u8"Graph hidden.")));
      }
      return true;
    default:
      return false;
  }
}

void ShowOverlays() {
  if ((extras.vectors && extras.offered.drawVectors != nullptr) ||
      (extras.graph && extras.offered.drawGraph != nullptr))
    RedrawOverlays();
}

void AnnounceOutcome() {
  if (extras.playedWithValues && !device::PictureDescription().empty())
    Announce(device::PictureDescription());
  extras.playedWithValues = false;
}

void KeepExtrasForReplay() {
  ReleaseClean();
  extras.keep = true;
}

void ForgetExtras() {
  ReleaseClean();
  extras = Extras{};
}

std::string SettingsSummary() {
  std::string summary;
  for (std::size_t i = 0; i < SettingCount(); ++i) {
    if (i > 0) summary += ", ";
    summary += cp437::ToUtf8(SettingText(extras.offered.settings[i], extras.values[i]).bytes());
  }
  return summary;
}

}  // namespace chapter_internal

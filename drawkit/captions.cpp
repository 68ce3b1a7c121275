#include "drawkit/captions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "device/graph.h"
#include "device/messages.h"
#include "device/text_layout.h"
#include "shell/message.h"

void DrawCaptions(std::span<const Caption> captions) {
  for (const Caption& caption : captions) OutTextXY(caption.x, caption.y, caption.text);
}

namespace {

// The width of the lesson viewport a caption stands in.
constexpr int kPictureWidth = 636;

int Measure(std::string_view text) {
  const std::optional<Utf8Str> shown = Utf8Str::Validate(text);
  return shown ? TextWidth(*shown) : 0;
}

}  // namespace

std::vector<CaptionRow> DrawCaptionBlock(std::string_view context,
                                         std::initializer_list<Caption> lines, CaptionAlign align,
                                         int extraRows) {
  return DrawCaptionBlock(context, std::span<const Caption>(lines.begin(), lines.size()), align,
                          extraRows);
}

std::vector<CaptionRow> DrawCaptionBlock(std::string_view context, std::span<const Caption> lines,
                                         CaptionAlign align, int extraRows) {
  std::vector<Caption> byRow(lines.begin(), lines.end());
  std::stable_sort(byRow.begin(), byRow.end(),
                   [](const Caption& a, const Caption& b) { return a.y < b.y; });
  // The message: the lines from the top down, each without the blanks that
  // centre it by hand, joined with a blank.
  std::string id;
  for (const Caption& line : byRow) {
    const std::vector<std::string> one{cp437::ToUtf8(line.text.bytes())};
    const std::string text = device::JoinLaidLines(one, device::LaidWidth(one));
    if (text.empty()) continue;
    if (!id.empty()) id += ' ';
    id += text;
  }
  const std::optional<Utf8String> translation =
      device::CurrentLanguage().empty() ? std::nullopt : TranslatedMessage(context, id);
  if (!translation || byRow.empty()) {
    DrawCaptions(lines);
    return {};
  }
  const Utf8String& text = *translation;
  int widest = 0;
  int room = kPictureWidth;
  for (const Caption& line : byRow) {
    widest = std::max(widest, TextWidth(line.text));
    const int around = align == CaptionAlign::Centred ? 2 * std::min(line.x, kPictureWidth - line.x)
                                                      : kPictureWidth - line.x;
    room = std::min(room, around);
  }
  const int most = static_cast<int>(byRow.size()) + extraRows;
  int width = std::max(widest, 1);
  std::vector<std::string> rows = device::WrapMeasured(text.bytes(), width, Measure);
  // Wider before taller: an extra row only when the room around is used up.
  while (static_cast<int>(rows.size()) > static_cast<int>(byRow.size()) && width < room) {
    width = std::min(room, width + 16);
    rows = device::WrapMeasured(text.bytes(), width, Measure);
  }
  bool tooWide = false;
  for (const std::string& row : rows) tooWide = tooWide || Measure(row) > std::max(width, room);
  const int englishStep =
      byRow.size() > 1 ? byRow.back().y - byRow[byRow.size() - 2].y : TextHeight("M"_cp) * 3 / 2;
  // The rows stand at the English lines' places, the extra ones a step below
  // the last; more rows than that stand closer together in the same band
  // (from the first line to the last extra row's place), while they stay apart.
  const int count = static_cast<int>(rows.size());
  const bool closer = count > most && count > 1;
  const int band = byRow.back().y + englishStep * extraRows - byRow.front().y;
  const int step = closer ? band / (count - 1) : englishStep;
  if (tooWide || (closer && step <= TextHeight("M"_cp))) device::NoteOverflow(context);
  std::vector<CaptionRow> drawn;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Caption& at = byRow[std::min(i, byRow.size() - 1)];
    const int n = static_cast<int>(i);
    const int last = static_cast<int>(byRow.size()) - 1;
    const int y = closer ? byRow.front().y + step * n : n <= last ? at.y : at.y + step * (n - last);
    if (const std::optional<Utf8Str> row = Utf8Str::Validate(rows[i])) {
      OutTextXY(at.x, y, *row);
      drawn.push_back({at.x, y, Utf8String(*row)});
    }
  }
  return drawn;
}

/*
 * Keeps a chain of nested choice offers and writes an offer as JSON. Each scope owns its offer,
 * points the shared `current` at it and remembers the pointer it replaced, which its destructor
 * puts back; scopes must therefore end in the reverse order of their creation. Readers get the
 * innermost offer, or an empty one outside any scope.
 */
#include "device/choice_offer.h"

#include <utility>

namespace device {
namespace {

const ChoiceOffer* current = nullptr;

constexpr int kCellWidthPx = 8;
constexpr int kCellHeightPx = 16;

}  // namespace

std::string JsonQuoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

PixelBox TextCellBox(int column, int row, int cells) {
  // Column 14, row 8 and 50 cells give x 104, y 112, width 400, height 16.
  return {(column - 1) * kCellWidthPx, (row - 1) * kCellHeightPx, cells * kCellWidthPx,
          kCellHeightPx};
}

std::string ChoiceOfferJson(const ChoiceOffer& offer) {
  if (offer.choices.empty()) return {};
  std::string json = "{\"move\":";
  json += offer.axis == ChoiceAxis::UpDown ? "\"Up Down\"" : "\"Left Right\"";
  json += ",\"selected\":" + std::to_string(offer.selected) + ",\"items\":[";
  for (std::size_t i = 0; i < offer.choices.size(); ++i) {
    const Choice& c = offer.choices[i];
    if (i > 0) json += ',';
    json += "{\"name\":" + JsonQuoted(c.name) + ",\"x\":" + std::to_string(c.box.x) +
            ",\"y\":" + std::to_string(c.box.y) + ",\"w\":" + std::to_string(c.box.width) +
            ",\"h\":" + std::to_string(c.box.height) + "}";
  }
  return json + "]}";
}

ChoiceOfferScope::ChoiceOfferScope(ChoiceOffer offer) : offer_(std::move(offer)), outer_(current) {
  current = &offer_;
}

ChoiceOfferScope::~ChoiceOfferScope() { current = outer_; }

const ChoiceOffer& OfferedChoices() {
  static const ChoiceOffer kNone;
  return current != nullptr ? *current : kNone;
}

}  // namespace device

// What a wait offers to choose from, besides its keys: the choices the screen
// draws (menu items, answer letters, buttons), where each lies on the screen,
// which one is selected now, and the keys that move the selection. A host with
// a pointer maps a tap on a choice to those keys (the browser does); the
// headless runner logs the choices with the wait. The chooser states them
// around its wait; the keyboard hands them to the host with the wait.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

// A box in screen pixels: x to the right and y down from the screen's top left
// (640 x 400 in text mode, 640 x 480 in graphics).
struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The pixel box of `cells` text cells from column `column`, row `row` (1-based,
// of the whole 80 x 25 screen).
PixelBox TextCellBox(int column, int row, int cells);

struct Choice {
  std::string name;  // UTF-8, as announced: "Introduction", "Answer B", "Try Again"
  PixelBox box;
  friend bool operator==(const Choice&, const Choice&) = default;
};

// The choices in the order the move key `next` steps through them (`previous`
// steps back; both wrap around); `selected` counts from 0.
enum class ChoiceAxis { UpDown, LeftRight };

struct ChoiceOffer {
  std::vector<Choice> choices;
  int selected = 0;
  ChoiceAxis axis = ChoiceAxis::UpDown;
  friend bool operator==(const ChoiceOffer&, const ChoiceOffer&) = default;
};

// The offer as one JSON object (without a line end), e.g.
// {"move":"Up Down","selected":0,"items":[{"name":"Introduction","x":104,"y":112,"w":400,"h":16}]};
// empty when there are no choices.
std::string ChoiceOfferJson(const ChoiceOffer& offer);
// A JSON string of UTF-8 text, quoted, with its quotes, backslashes and
// control characters escaped.
std::string JsonQuoted(std::string_view text);

// States the offer for every wait made while it lives (the innermost one
// counts); unwinding ends it too.
class ChoiceOfferScope {
 public:
  explicit ChoiceOfferScope(ChoiceOffer offer);
  ~ChoiceOfferScope();
  ChoiceOfferScope(const ChoiceOfferScope&) = delete;
  ChoiceOfferScope& operator=(const ChoiceOfferScope&) = delete;

 private:
  ChoiceOffer offer_;
  const ChoiceOffer* outer_;
};

// The choices of the wait about to begin: the innermost scope's, or none.
const ChoiceOffer& OfferedChoices();

}  // namespace device

// Chapter 1, page 1: Newton's three laws of motion, one box each.
#include "chapter/lesson.h"
#include "chapter1/lessons.h"
#include "device/crt.h"
#include "device/graph.h"
#include "shell/text_page.h"

void NewtonsLawsLesson(std::int16_t& page) {
  SetTextColors(Yellow, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  DrawTextBox(2, 1, 80, 24);
  DrawTextBox(11, 5, 66, 10);
  DrawTextBox(11, 12, 66, 15);
  DrawTextBox(11, 17, 66, 20);
  Window(1, 1, 80, 25);
  GotoXY(28, 1);
  Write("Newton's Laws of Motion"_cp);

  // Each heading lands on its box's top border; rows 10-11 and 15-16 pass over
  // the bottom borders untouched.
  SetTextColors(Yellow, Blue);
  Window(13, 4, 80, 24);
  GotoXY(1, 2);
  WriteLn("Newton's first law of motion: "_cp);
  WriteLn("   An object at rest stays at rest; an object in"_cp);
  WriteLn("motion keeps a constant velocity (the same speed in"_cp);
  WriteLn("the same direction), unless a net external force"_cp);
  WriteLn("acts on it."_cp);
  WriteLn();
  WriteLn();
  WriteLn("Newton's second law of motion:"_cp);
  WriteLn("   The net force F on an object equals its mass m"_cp);
  WriteLn("times its acceleration a: F = m*a."_cp);
  WriteLn();
  WriteLn();
  WriteLn("Newton's third law of motion: "_cp);
  WriteLn("   For every action, there is an equal and opposite"_cp);
  WriteLn("reaction."_cp);

  EndTextPage(tpeFooterTurn, {}, page);
}

/*
 * Draws the captions in span order; an empty span draws nothing.
 */
#include "drawkit/captions.h"

#include "device/graph.h"

void DrawCaptions(std::span<const Caption> captions) {
  for (const Caption& caption : captions) OutTextXY(caption.x, caption.y, caption.text);
}

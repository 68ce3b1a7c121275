// The still parts of the title picture, drawn in graphics mode on the yellow
// background: the tree (without apples), the portrait and the texts.
#pragma once

void DrawTree();
void DrawPortrait();
void DrawTitleTexts();

// The human figure in four poses, and the satellite. Pivots are y-up pixels
// relative to the viewport; angles are degrees counter-clockwise.
#pragma once

#include "drawkit/outline.h"

// Bent forward, knees folded, one arm hanging; at angle 90 a seated figure.
void DrawCrouchingFigure(UpPixel at, double scale, double angle);
// Upright, one arm raised forward and up.
void DrawStandingFigure(UpPixel at, int size, double angle);
// As standing, with the arm stretched forward.
void DrawThrowingFigure(UpPixel at, int size, double angle);
// Stretched out, arm reaching up and forward; an angle above 500 draws the
// figure mirrored and turned by angle - 500.
void DrawLeapingFigure(UpPixel at, int size, double angle);
// Two solar panels either side of a body.
void DrawSatellite(UpPixel at, double scale, double angle);

// Part drawers: the figure's pieces, each loading its template into WorkOutline.
void DrawHair(UpPixel at, double scale, double angle);
void DrawFace(UpPixel at, double scale, double angle);
void DrawCrouchArm(UpPixel at, double scale, double angle);
void DrawCrouchTorso(UpPixel at, double scale, double angle);
void DrawCrouchLegs(UpPixel at, double scale, double angle);
void DrawLeapHair(UpPixel at, int size, double angle);
void DrawLeapFace(UpPixel at, int size, double angle);
void DrawLeapArm(UpPixel at, int size, double angle);
void DrawLeapTorso(UpPixel at, int size, double angle);
void DrawLeapLegs(UpPixel at, int size, double angle);
void DrawStandArm(UpPixel at, int size, double angle);
void DrawStandTorso(UpPixel at, int size, double angle);
void DrawStandLegs(UpPixel at, int size, double angle);

// Spinning disk and ring: an ellipse in three coloured thirds (light green,
// light blue, light red from the start angle on). Whole degrees, y down.
#pragma once

#include <cstdint>

void DrawSpinningDisk(int x, int y, int angle, int xRadius, int yRadius);
void DrawSpinningRing(int x, int y, int angle, int xRadius, int yRadius);
// One piece from startAngle to endAngle; a piece that runs past 360 is drawn
// in two parts and both angles come back lowered by 360.
void DrawWrappedSector(int x, int y, std::int16_t& startAngle, std::int16_t& endAngle, int xRadius,
                       int yRadius);
void DrawWrappedArc(int x, int y, std::int16_t& startAngle, std::int16_t& endAngle, int xRadius,
                    int yRadius);

// The device operation one piece goes to: Sector for the disk, Ellipse for the
// ring. Tests pass a recorder to see the exact pieces sent.
using PieceDrawer = void (*)(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
// DrawWrappedSector and DrawWrappedArc with the device operation given.
void DrawWrappedPiece(PieceDrawer draw, int x, int y, std::int16_t& startAngle,
                      std::int16_t& endAngle, int xRadius, int yRadius);
// The three thirds from `angle` on, each in its colour and solid fill, through
// DrawWrappedPiece; leaves colour and fill style light red.
void DrawSpinningThirds(PieceDrawer draw, int x, int y, int angle, int xRadius, int yRadius);

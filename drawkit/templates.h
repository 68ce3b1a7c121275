// The outline templates of the human figure, the satellite and the
// roller-coaster car, in outline units with y up. Each is closed: its last
// point repeats its first.
#pragma once

#include <array>

#include "drawkit/outline.h"

extern const std::array<OutlinePoint, 16> HairOutline;
extern const std::array<OutlinePoint, 11> FaceOutline;
extern const std::array<OutlinePoint, 10> CrouchArmOutline;
extern const std::array<OutlinePoint, 16> CrouchTorsoOutline;
extern const std::array<OutlinePoint, 21> CrouchLegsOutline;
extern const std::array<OutlinePoint, 11> LeapArmOutline;
extern const std::array<OutlinePoint, 14> LeapTorsoOutline;
extern const std::array<OutlinePoint, 14> LeapLegsOutline;
extern const std::array<OutlinePoint, 8> StandArmOutline;
extern const std::array<OutlinePoint, 11> StandTorsoOutline;
extern const std::array<OutlinePoint, 11> StandLegsOutline;
extern const std::array<OutlinePoint, 5> SatellitePanelOutline;
extern const std::array<OutlinePoint, 7> SatelliteBodyOutline;
extern const std::array<OutlinePoint, 13> CoasterCarOutline;

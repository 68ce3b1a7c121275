// The six lessons of chapter 2.
#pragma once

#include <cstdint>

// A lesson shows its screens, waits for keys and leaves the next page's number in page.
void CurvilinearMotionLesson(std::int16_t& page);
void CircularMotionLesson(std::int16_t& page);
void EffectiveWeightLesson(std::int16_t& page);
void RigidBodyLesson(std::int16_t& page);
void MomentOfInertiaLesson(std::int16_t& page);
void TorqueLesson(std::int16_t& page);

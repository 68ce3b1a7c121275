// The six lessons of chapter 1.
#pragma once

#include <cstdint>

// Declares lessons that take the page number by reference, so they can change it on leaving.
void NewtonsLawsLesson(std::int16_t& page);
void FirstLawExampleLesson(std::int16_t& page);
void MassAndWeightLesson(std::int16_t& page);
// Entered with 4, it leaves 5 after PgDn twice, 3 after PgUp twice.
void GravitationLesson(std::int16_t& page);
void FrictionLesson(std::int16_t& page);
void ActionReactionLesson(std::int16_t& page);

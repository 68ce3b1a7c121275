// Chapter 2: its title page texts and its six lessons.
#include "chapter2/chapter2.h"

#include "chapter2/lessons.h"

// Holds the chapter as constant data, its lessons in page order: CircularMotionLesson stands
// second and is page 2; the header's extern declaration gives this const external linkage.
const ChapterInfo kChapter2{
    2,
    "Chapter 2"_cp,
    {"In this part, we will review concepts"_cp, "about curvilinear motion, centripetal "_cp,
     "acceleration, rigid body, torque"_cp, "and moment of inertia.  "_cp},
    "Press any key for page 1"_cp,
    {CurvilinearMotionLesson, CircularMotionLesson, EffectiveWeightLesson, RigidBodyLesson,
     MomentOfInertiaLesson, TorqueLesson}};

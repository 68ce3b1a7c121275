// The answer selector of the problem page and the prediction page: the
// answers A to D along the foot of the page, chosen with Left and Right.
#pragma once

// Lets the user pick A to D with Left, Right and Enter; returns 1 to 4.
int SelectAnswer();

// The three introduction pages.
#pragma once

void ShowIntroduction();

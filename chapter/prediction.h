// Predict, then watch: before a lesson's picture moves, a question about what it
// will show, with four answers chosen as a problem's are; once it has finished
// moving, one line on the picture says whether the prediction was right and
// what happened, and why. The texts are the data directory's predictCL.tex
// files (C the chapter, L the lesson), stored as the problem files are, from
// the readable sources in chapter/content/.
//
// Off unless switched on (the programs' --predict option, the main menu's P key).
#pragma once

#include <string>

void SetPredictionsOn(bool on);
bool PredictionsOn();

// The data file of a lesson's prediction, e.g. "predict12.tex".
std::string PredictionFileName(int chapter, int lesson);

// Where a lesson's result line stands on its finished picture (lesson viewport,
// centred on x, top at y); y < 0 when the lesson has no moving picture.
struct ResultLinePlace {
  int x, y;
};
ResultLinePlace PredictionResultPlace(int chapter, int lesson);

// When predictions are on and the lesson has a picture: shows the prediction
// page, lets the student choose, reports the answer, and keeps it for the
// result line. Called in text mode, before the picture.
void AskPrediction(int chapter, int lesson);
// Draws the result line of the prediction asked for this picture, if any (in
// graphics mode, the picture finished); the answer is kept for a replay.
void ShowPredictionResult();
// Forgets the prediction asked (the page turned).
void ForgetPrediction();

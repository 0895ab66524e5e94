#pragma once

#include "app/ModalAnswers.h"
#include "app/frmSignItem.h"
#include "encounter/fEncounterFrame.h"

// The main road's answers to its two windows, for the life of the object: the encounter editor
// takes the first visit type and OK, the signature prompt the demo provider's code.
class TRoadAnswers {
public:
    TRoadAnswers();
    // For a run the program may end before either window came.
    void AllowUnused();

private:
    TModalWindowAnswers<TfrmEncounterFrame> FEditor;
    TModalWindowAnswers<TfrmSignItem> FPrompt;
};

/*
 * Registers a handler for each of the two modal windows, which fills in the window and then
 * confirms it.
 */
#include "RoadAnswers.h"

#include "Road.h"
#include "VisitTypeChoice.h"

#include "encounter/fVisitType.h"

#include <QLineEdit>
#include <QPushButton>

TRoadAnswers::TRoadAnswers()
    : FEditor({[](TfrmEncounterFrame&) {
          ChooseFirstLoadedVisitType();
          frmVisitType->btnOK->click();
      }}),
      FPrompt({[](TfrmSignItem& Dialog) {
          // The code must be in place before OKClick reads it.
          Dialog.txtESCode->setText(kSignatureCode);
          Dialog.OKClick();
      }}) {}

void TRoadAnswers::AllowUnused() {
    FEditor.AllowUnused();
    FPrompt.AllowUnused();
}

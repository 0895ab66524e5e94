#pragma once

#include <QString>

enum TCheckBoxState { cbUnchecked = 0, cbChecked = 1, cbGrayed = 2 };

enum class TGrayedStyle { gsNormal, gsQuestionMark, gsBlueQuestionMark };

// The state a click gives a check box. With GrayedToChecked the grayed state lies between
// unchecked and checked, without it between checked and unchecked; without AllowGrayed it is
// skipped either way.
TCheckBoxState NextCheckState(TCheckBoxState State, bool AllowGrayed, bool GrayedToChecked);

// The sixteen glyph kinds the check boxes draw.
enum TCheckBoxGlyphKind {
    gkUnchecked,
    gkChecked,
    gkGrayed,
    gkQuestionMark,
    gkBlueQuestionMark,
    gkDisabledUnchecked,
    gkDisabledChecked,
    gkDisabledGrayed,
    gkDisabledQuestionMark,
    gkFlatUnchecked,
    gkFlatChecked,
    gkFlatGrayed,
    gkRadioUnchecked,
    gkRadioChecked,
    gkRadioDisabledUnchecked,
    gkRadioDisabledChecked,
    CheckBoxGlyphKindCount
};

struct TCheckBoxLook {
    TCheckBoxState State = cbUnchecked;
    bool Enabled = true;
    bool Flat = false;
    bool Radio = false;
    TGrayedStyle GrayedStyle = TGrayedStyle::gsNormal;
};

TCheckBoxGlyphKind CheckBoxGlyphKind(const TCheckBoxLook& Look);
// The resource name of a glyph kind; the black set has no raised box, so its plain boxes are
// the flat ones.
QString CheckBoxGlyphName(TCheckBoxGlyphKind Kind, bool BlackMode);

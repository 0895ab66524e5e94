/*
 * Holds the rules of a check box without any drawing: which state follows a click, which glyph
 * kind fits a given look, and what the glyph's resource is called. The functions keep no state
 * between calls. The name table and the black mode shift both depend on the numeric order of the
 * glyph kinds.
 */
#include "CheckBoxState.h"

#include <array>

TCheckBoxState NextCheckState(TCheckBoxState State, bool AllowGrayed, bool GrayedToChecked) {
    if (GrayedToChecked) {
        switch (State) {
        case cbUnchecked:
            return AllowGrayed ? cbGrayed : cbChecked;
        case cbChecked:
            return cbUnchecked;
        case cbGrayed:
            // Does not ask AllowGrayed, so a box that is already grayed can still be clicked out
            // of that state.
            return cbChecked;
        }
    }
    switch (State) {
    case cbUnchecked:
        return cbChecked;
    case cbChecked:
        return AllowGrayed ? cbGrayed : cbUnchecked;
    case cbGrayed:
        return cbUnchecked;
    }
    // Reached just for a value outside the three states.
    return cbUnchecked;
}

TCheckBoxGlyphKind CheckBoxGlyphKind(const TCheckBoxLook& Look) {
    // A radio button has no grayed glyph; cbGrayed is drawn as unchecked.
    const bool checked = Look.State == cbChecked;
    if (Look.Radio) {
        if (Look.Enabled)
            return checked ? gkRadioChecked : gkRadioUnchecked;
        return checked ? gkRadioDisabledChecked : gkRadioDisabledUnchecked;
    }
    const bool questionMark = Look.GrayedStyle != TGrayedStyle::gsNormal;
    if (!Look.Enabled) {
        switch (Look.State) {
        case cbUnchecked:
            return gkDisabledUnchecked;
        case cbChecked:
            return gkDisabledChecked;
        case cbGrayed:
            // Both question mark styles share one disabled glyph, and Flat plays no part in
            // disabled boxes.
            return questionMark ? gkDisabledQuestionMark : gkDisabledGrayed;
        }
    }
    switch (Look.State) {
    case cbUnchecked:
        return Look.Flat ? gkFlatUnchecked : gkUnchecked;
    case cbChecked:
        return Look.Flat ? gkFlatChecked : gkChecked;
    case cbGrayed:
        break;
    }
    // Only an enabled, grayed box gets here. A question mark style wins over Flat, which matters
    // for gsNormal alone.
    switch (Look.GrayedStyle) {
    case TGrayedStyle::gsQuestionMark:
        return gkQuestionMark;
    case TGrayedStyle::gsBlueQuestionMark:
        return gkBlueQuestionMark;
    case TGrayedStyle::gsNormal:
        break;
    }
    return Look.Flat ? gkFlatGrayed : gkGrayed;
}

QString CheckBoxGlyphName(TCheckBoxGlyphKind Kind, bool BlackMode) {
    // Indexed by the kind's value, so the names must stay in enum order.
    static const std::array<const char*, CheckBoxGlyphKindCount> names = {
        "QLCB_UNCHECKED",          "QLCB_CHECKED",           "QLCB_GRAYED",
        "QLCB_QUESTIONMARK",       "QLCB_BLUEQUESTIONMARK",  "QLCB_DISABLED_UNCHECKED",
        "QLCB_DISABLED_CHECKED",   "QLCB_DISABLED_GRAYED",   "QLCB_DISABLED_QUESTIONMARK",
        "QLLB_FLAT_UNCHECKED",     "QLLB_FLAT_CHECKED",      "QLLB_FLAT_GRAYED",
        "QLCB_RADIO_UNCHECKED",    "QLCB_RADIO_CHECKED",     "QLCB_RADIO_DISABLED_UNCHECKED",
        "QLCB_RADIO_DISABLED_CHECKED"};
    if (!BlackMode)
        return QString::fromLatin1(names[Kind]);
    // The flat kinds follow in the same order from 9 on: gkChecked is 1, 1 + 9 = 10 is
    // gkFlatChecked, and the name becomes "BLACK_QLLB_FLAT_CHECKED".
    if (Kind == gkUnchecked || Kind == gkChecked || Kind == gkGrayed)
        Kind = static_cast<TCheckBoxGlyphKind>(Kind + gkFlatUnchecked);
    return QStringLiteral("BLACK_") + QString::fromLatin1(names[Kind]);
}

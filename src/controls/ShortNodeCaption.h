#pragma once

#include <QString>

// A tree node's caption shortened against its previous sibling's text: the part after the
// words they share, then the shared words in brackets ("ASPIRATE (BONE MARROW)" after "BONE
// MARROW BIOPSY"); "Same as above (" Text ")" when only the last word differs or nothing does;
// Text itself when they share no word.
QString ShortNodeCaption(const QString& Text, const QString& Prev);

#pragma once

#include "CheckBoxState.h"

#include <QImage>

// The glyph of a kind, drawn on first use and kept until the program ends. Images rather than
// pixmaps, so the cache outlives the application object safely.
const QImage& CheckBoxGlyph(TCheckBoxGlyphKind Kind, bool BlackMode);

constexpr int CheckBoxGlyphSize = 13;

#pragma once

#include "CheckBoxState.h"

#include "platform/ImageList.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QWidget;

// Pictures of an image list that a check box shows in place of its glyphs, one per state and
// enabled or disabled; -1 leaves a state to the built-in glyph. Any change repaints the owner.
class TQLCBImageIndexes : public QObject {
    Q_OBJECT
public:
    enum TSlot {
        CheckedEnabled,
        GrayedEnabled,
        UncheckedEnabled,
        CheckedDisabled,
        GrayedDisabled,
        UncheckedDisabled,
        SlotCount
    };

    explicit TQLCBImageIndexes(QWidget* Owner);

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    int Index(TSlot Slot) const { return FIndexes[Slot]; }
    void SetIndex(TSlot Slot, int Value);

    // Six comma fields in slot order, an unset index empty; all unset reads "". Writing "" unsets
    // all; a field that is not a number unsets its index, missing fields leave theirs alone.
    QString ImageIndexesText() const;
    void SetImageIndexesText(const QString& Value);

    // The picture index for a state, or -1 when unset or beyond the list's pictures.
    int ImageFor(TCheckBoxState State, bool Enabled) const;

private:
    void Repaint();

    QWidget* FOwner;
    QPointer<TImageList> FImages;
    std::array<int, SlotCount> FIndexes;
};

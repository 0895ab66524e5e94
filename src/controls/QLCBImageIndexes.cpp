/*
 * Picks the picture for a check box from its state. Indexes are stored unchecked and compared with
 * the list only in ImageFor, so they can be set before a list is assigned.
 */
#include "QLCBImageIndexes.h"

#include <QStringList>
#include <algorithm>
#include <QWidget>

TQLCBImageIndexes::TQLCBImageIndexes(QWidget* Owner) : QObject(Owner), FOwner(Owner) {
    FIndexes.fill(-1);
}

void TQLCBImageIndexes::SetImages(TImageList* Value) {
    // Otherwise the former list would go on repainting the owner.
    if (FImages)
        disconnect(FImages, nullptr, this, nullptr);
    FImages = Value;
    if (FImages) {
        connect(FImages, &TImageList::Changed, this, &TQLCBImageIndexes::Repaint);
        // The QPointer is null once the list is gone, so the repaint gets -1 from ImageFor.
        connect(FImages, &QObject::destroyed, this, &TQLCBImageIndexes::Repaint);
    }
    Repaint();
}

void TQLCBImageIndexes::SetIndex(TSlot Slot, int Value) {
    FIndexes[Slot] = Value;
    Repaint();
}

QString TQLCBImageIndexes::ImageIndexesText() const {
    if (std::all_of(FIndexes.begin(), FIndexes.end(), [](int i) { return i < 0; }))
        return QString();
    QStringList fields;
    for (const int index : FIndexes)
        fields.append(index < 0 ? QString() : QString::number(index));
    // Indexes 0, -1, 2, -1, -1, -1 read "0,,2,,,".
    return fields.join(u',');
}

void TQLCBImageIndexes::SetImageIndexesText(const QString& Value) {
    if (Value.isEmpty()) {
        FIndexes.fill(-1);
    } else {
        const QStringList fields = Value.split(u',');
        // "4,x" sets slot 0 to 4 and slot 1 to -1; fields after the sixth are ignored.
        for (int i = 0; i < SlotCount && i < fields.size(); ++i) {
            bool ok = false;
            const int index = fields[i].trimmed().toInt(&ok);
            FIndexes[i] = ok ? index : -1;
        }
    }
    Repaint();
}

int TQLCBImageIndexes::ImageFor(TCheckBoxState State, bool Enabled) const {
    if (!FImages)
        return -1;
    const int base = Enabled ? CheckedEnabled : CheckedDisabled;
    // Relies on the order of TSlot: disabled and grayed gives 3 + 1 = 4, GrayedDisabled.
    const int offset = State == cbChecked ? 0 : State == cbGrayed ? 1 : 2;
    const int index = FIndexes[base + offset];
    return index >= 0 && index < FImages->Count() ? index : -1;
}

void TQLCBImageIndexes::Repaint() {
    FOwner->update();
}

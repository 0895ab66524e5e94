/*
 * Appends or clears pictures, then emits Changed, so listeners see the new list.
 */
#include "ImageList.h"

int TImageList::Add(const QPixmap& Image) {
    FImages.append(Image);
    emit Changed();
    return Count() - 1;
}

void TImageList::Clear() {
    FImages.clear();
    emit Changed();
}

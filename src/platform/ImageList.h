#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

// The class library's image list: numbered pictures. Controls that show its pictures follow its
// changes through Changed, and its removal through a guarded pointer.
class TImageList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int Count() const { return static_cast<int>(FImages.size()); }
    // An index that names no picture gives a null pixmap.
    QPixmap Pixmap(int Index) const { return Index >= 0 && Index < Count() ? FImages.at(Index) : QPixmap(); }
    int Add(const QPixmap& Image);
    void Clear();

signals:
    void Changed();

private:
    QList<QPixmap> FImages;
};

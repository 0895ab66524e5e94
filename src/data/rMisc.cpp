/*
 * Carries font and window settings between the program and the server, with a holder that answers
 * repeated size questions from memory. A size set in the holder stays local until
 * AddSizesToStrList writes it as a save line and SaveAllSizes sends the list, so both have to run
 * before the holder is freed.
 */
#include "rMisc.h"

#include "net/QLNet.h"

namespace {

constexpr int kLargestFontSize = 14;
constexpr int kDefaultFontSize = 8;

} // namespace

std::unique_ptr<TSizeHolder> SizeHolder;

int LoadUserFontSize() {
    bool isNumber = false;
    const int size = RemoteCallText(QStringLiteral("QLWCH LDFONT"), {}).toInt(&isNumber);
    if (!isNumber)
        return kDefaultFontSize;
    // A stored 12 comes back as 12, a stored 16 or 24 as 14.
    return size >= 16 ? kLargestFontSize : size;
}

void SaveUserFontSize(int Size) {
    RemoteCall(QStringLiteral("QLWCH SAVFONT"), {QString::number(Size)});
}

void SaveAllSizes(const TStringList& List) {
    RemoteCall(QStringLiteral("QLWCH SAVEALL"), {List});
}

QString BoundsSaveLine(const QString& Name, int V1, int V2, int V3, int V4) {
    // One pass, so that a name holding "%1" stays as it is.
    return QStringLiteral("B^%1^%2,%3,%4,%5")
        .arg(Name, QString::number(V1), QString::number(V2), QString::number(V3), QString::number(V4));
}

QString TSizeHolder::GetSize(const QString& AName) {
    const int held = FNameList.IndexOf(AName);
    if (held >= 0)
        return FSizeList[held];
    const QString size = RemoteCallText(QStringLiteral("QLWCH LOADSIZ"), {AName});
    if (!size.isEmpty()) {
        FNameList.Add(AName);
        FSizeList.Add(size);
    }
    return size;
}

void TSizeHolder::SetSize(const QString& AName, const QString& ASize) {
    const int held = FNameList.IndexOf(AName);
    if (held >= 0) {
        FSizeList.SetStrings(held, ASize);
        return;
    }
    // Name and size are added together, since GetSize reads the size at the index where it found
    // the name.
    FNameList.Add(AName);
    FSizeList.Add(ASize);
}

void TSizeHolder::AddSizesToStrList(TStringList& theList) const {
    for (int i = 0; i < FNameList.Count(); ++i)
        theList.Add(QStringLiteral("B^") + FNameList[i] + u'^' + FSizeList[i]);
}

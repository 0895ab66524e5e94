// The encounter items and provider lines as the server's encounter reply carries them, read
// and written back as the save list writes them.
//
// What must hold: a fixed point. A line read and written, then read and written again, gives
// the first written line: one cycle may drop what the format never writes back (comment text,
// refusal and reading dates, a narrative too long for the server), never more. Each input line
// is one item or provider line; its tag chooses the class.
#include "FuzzSupport.h"

#include "common/Pieces.h"
#include "data/JOVItems.h"
#include "data/JOVProviderList.h"

#include <QStringList>

namespace {

QString WrittenItem(const TJOVItemClass& Class, const QString& Line) {
    const std::unique_ptr<TJOVItem> item = Class.Create();
    item->SetFromString(Line);
    CommentNumber = 1;
    return item->DelimitedStr();
}

// The server resolves a skin test's reading and given dates; the item never writes them back,
// so here, without a server, they are left out of what is read.
QString WithoutServerDates(QString Line) {
    if (Piece(Line, u'^', 1).startsWith(QStringLiteral("SK"))) {
        SetPiece(Line, u'^', 8, QString());
        SetPiece(Line, u'^', 9, QString());
    }
    return Line;
}

void CheckItem(const QString& Line) {
    const TJOVItemClass cls = TJOVItemClass::ForTag(Piece(Line, u'^', 1));
    if (!cls)
        return;
    const QString first = WrittenItem(cls, WithoutServerDates(Line));
    // A written line names its own class again; general findings are never written with a tag.
    const TJOVItemClass again = TJOVItemClass::ForTag(Piece(first, u'^', 1));
    FUZZ_CHECK_MSG(again == cls || (!again && cls == TJOVItemClass::Of<TGenFindings>()), Visible(Line));
    const QString second = WrittenItem(again ? again : cls, first);
    FUZZ_CHECK_MSG(second == first, Visible(Line) + "\nfirst  " + Visible(first) + "\nsecond " + Visible(second));
}

void CheckProvider(const QString& Line) {
    TJOVProviderList read;
    const int index = read.Add(Line);
    if (index < 0) {
        FUZZ_CHECK_MSG(read.Count() == 0, Visible(Line));
        return;
    }
    const TJOVProviderRec rec = read.GetProviderData(index);
    FUZZ_CHECK_MSG(rec.IEN > 0 && read.Count() == 1, Visible(Line));
    const QString first = read.Strings(index);
    TJOVProviderList again;
    const int second = again.Add(first);
    FUZZ_CHECK_MSG(second == 0 && again.Strings(0) == first, Visible(Line) + "\nfirst " + Visible(first));
    const TJOVProviderRec back = again.GetProviderData(0);
    FUZZ_CHECK_MSG(back.IEN == rec.IEN && back.Name == rec.Name && back.Primary == rec.Primary &&
                       back.Delete == rec.Delete,
                   Visible(Line));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    for (const QString& line : text.split(u'\n')) {
        if (Piece(line, u'^', 1).startsWith(QStringLiteral("PRV")))
            CheckProvider(line);
        else
            CheckItem(line);
    }
    return 0;
}

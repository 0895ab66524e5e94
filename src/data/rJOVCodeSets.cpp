/*
 * The code sets live in one flat string list: a marker line with the tag, then that set's
 * code^name lines, then the next marker. CodeSetIndex finds or fetches a set and returns the line
 * of its marker; ListCodeSet copies the lines from there, and CodeSetName searches such a copy.
 * The GAF date check and the clearing of the shared note use none of this. ShutdownCodeSets drops
 * both the list and the note's content.
 */
#include "rJOVCodeSets.h"

#include "rJOV.h"
#include "rServerDate.h"
#include "uCore.h"

#include "common/Pieces.h"

#include <QHash>
#include <memory>

TEditNoteRec CurrentNoteRec;

namespace {

const QString kMarker = QStringLiteral("{^~Codes~^}");

std::unique_ptr<TStringList>& CodeSets() {
    static std::unique_ptr<TStringList> cache;
    return cache;
}

// Created on first use.
TStringList& CodeSetCache() {
    if (!CodeSets())
        CodeSets() = std::make_unique<TStringList>();
    return *CodeSets();
}

using TCodeSetLoader = void (*)(TStringList&);

// A tag missing from this table names no set, so a new set needs its entry here as well as its
// loader.
TCodeSetLoader LoaderOf(int Tag) {
    static const QHash<int, TCodeSetLoader> loaders = {{10, LoadCodeSet10}, {20, LoadCodeSet20}, {30, LoadCodeSet30},
                                                       {40, LoadCodeSet40}, {50, LoadCodeSet50}, {60, LoadCodeSet60}};
    return loaders.value(Tag, nullptr);
}

} // namespace

int CodeSetIndex(int Tag) {
    TStringList& cache = CodeSetCache();
    const QString marker = kMarker + QString::number(Tag);
    const int held = cache.IndexOf(marker);
    if (held >= 0)
        return held;
    const TCodeSetLoader load = LoaderOf(Tag);
    if (!load)
        return -1;
    // Filling a separate list first means a loader that raises leaves no marker behind, and the
    // next question asks again. A set that comes back empty still gets its marker and is not
    // fetched twice.
    TStringList fetched;
    load(fetched);
    const int at = cache.Add(marker);
    cache.AddStrings(fetched);
    return at;
}

void ListCodeSet(TStringList& Dest, int Tag) {
    const int marker = CodeSetIndex(Tag);
    if (marker < 0)
        return;
    const TStringList& cache = CodeSetCache();
    for (int i = marker + 1; i < cache.Count() && !cache[i].startsWith(kMarker); ++i)
        Dest.Add(cache[i]);
}

QString CodeSetName(int Tag, const QString& Code) {
    TStringList set;
    ListCodeSet(set, Tag);
    for (int i = 0; i < set.Count(); ++i)
        if (Piece(set[i], u'^', 1) == Code)
            return Piece(set[i], u'^', 2);
    return QString();
}

void ValidateGAFDate(TTBDateTime& Date, QString& Msg) {
    Msg.clear();
    const TTBDateTime died = Patient ? Patient->DateDied() : 0;
    const TTBDateTime today = FetchServerToday();
    // A death later today than the start of the day counts as not before today, so the replacement
    // is then today.
    const bool diedBeforeToday = died > 0 && today > died;
    const TTBDateTime replacement = diedBeforeToday ? died : today;
    const QString label = diedBeforeToday ? QStringLiteral("Date of Death") : QStringLiteral("Today");
    if (Date <= 0) {
        Msg = QStringLiteral("A date is required to enter a GAF score.  Date Determined changed to ") + label + u'.';
        Date = replacement;
    } else if (died > 0 && died < Date) {
        Msg = QStringLiteral("This patient died ") + FormatTBDateTime(QStringLiteral("mmm dd, yyyy hh:nn"), died) +
              QStringLiteral(
                  ".  Date GAF determined can not \r\nbe later than the date of death, and has been changed to ") +
              label + u'.';
        Date = replacement;
    }
}

// Fields are emptied one by one because the others must survive; a new field stays filled until it
// is added here.
void ClearEditNoteRec(TEditNoteRec& Note) {
    Note.NoteIEN = 0;
    Note.DocType = 0;
    Note.Title = 0;
    Note.TitleName.clear();
    Note.DateTime = 0;
    Note.Author = 0;
    Note.AuthorName.clear();
    Note.Cosigner = 0;
    Note.CosignerName.clear();
    Note.Subject.clear();
    Note.Location = 0;
    Note.LocationName.clear();
    Note.PkgIEN = 0;
    Note.PkgPtr.clear();
    Note.PkgRef.clear();
    Note.NeedCPT = false;
    Note.Addend = 0;
    Note.VisitDate = 0;
    Note.ErrTxt.clear();
    Note.Lines.clear();
    Note.GenLines.clear();
    Note.PtLines.clear();
}

void ShutdownCodeSets() {
    // References obtained from CodeSetCache are dead after this; the next call creates a new list.
    CodeSets().reset();
    CurrentNoteRec = TEditNoteRec();
}

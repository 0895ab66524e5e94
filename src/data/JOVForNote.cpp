// Loading the encounter of a note from the server.
#include "JOVData.h"

#include "rJOV.h"
#include "rPEK.h"
#include "uCore.h"

#include "common/Pieces.h"
#include "common/TextHelpers.h"
#include "net/RPCMarshalling.h"

namespace {

// Returns 0 when the piece is missing or not a number: "64;3240105.1;A" gives 64, "" gives 0.
qint64 LocationOf(const QString& VisitStr) {
    return static_cast<qint64>(StrToFloatDef(Piece(VisitStr, u';', 1), 0));
}

TTBDateTime DateOf(const QString& VisitStr) {
    return StrToFloatDef(Piece(VisitStr, u';', 2), 0);
}

// A null character means the string has no category, which lets a caller keep the one it has.
QChar CategoryOf(const QString& VisitStr) {
    const QString category = Piece(VisitStr, u';', 3);
    return category.isEmpty() ? QChar() : category[0];
}

// "VST^SC^1" gives 1 and "VST^SC^0" gives 0; an empty or different third piece counts as
// unanswered.
int AnswerOf(const QString& Line) {
    const QString value = Piece(Line, u'^', 3);
    return value == QStringLiteral("0") ? 0 : value == QStringLiteral("1") ? 1 : -1;
}

// Position counts from 1, so in "VST^VC^A" position 8 is the 'A'. A shorter line gives a null
// character.
QChar CharacterAt(const QString& Line, int Position) {
    return Line.size() >= Position ? Line[Position - 1] : QChar();
}

// No tag here is the start of another, so the order does not affect which one matches.
const QStringList kItemTags{"POV", "CPT", "IMM", "SK", "PED", "HF", "XAM", "GFIND"};

// The tag of an item line, "" for any other line and for a line that deletes.
QString ItemTag(const QString& Line) {
    // Only a '-' right after the tag rejects the line: "POV+^..." gives "POV", "POV-^..." gives
    // "".
    for (const QString& tag : kItemTags)
        if (Line.startsWith(tag) && !Line.mid(tag.size()).startsWith(u'-'))
            return tag;
    return {};
}

} // namespace

void TJOVData::JOVForNote(qint64 NoteIEN, TJOVData* EditObj) {
    QString visit;
    if (NoteIEN > 0) {
        visit = FetchNoteVisitString(NoteIEN);
        // An object not filled yet takes the visit's place, time and category now, because the
        // test for reuse below reads FEncSvcCat.
        if (FEncSvcCat.isNull() || VisitString() == QStringLiteral("0;0;A")) {
            FEncLocation = LocationOf(visit);
            FEncDateTime = DateOf(visit);
            if (const QChar category = CategoryOf(visit); !category.isNull())
                FEncSvcCat = category;
        }
    } else {
        visit = Encounter->VisitStr();
    }
    // A visit with location 0 or date 0 is never matched, since it does not identify one
    // encounter. For an inpatient hospitalization the visit string is not enough, so the note
    // dates must agree too.
    if (EditObj && !visit.startsWith(QStringLiteral("0;")) && !visit.contains(QStringLiteral(";0;")) &&
        EditObj->VisitString() == visit &&
        (!(FEncSvcCat == u'H' && FEncInpatient) || EditObj->FNoteDateTime == FNoteDateTime)) {
        // EditObj may be this very object, which then already holds the data.
        if (EditObj != this)
            EditObj->CopyJOVData(*this);
        FNoteTitle = 0;
        FNoteIEN = NoteIEN;
        return;
    }
    // Set again from the visit, whatever the object held before, so that the secondary-visit
    // decision and the request below use this note's values.
    FEncSvcCat = CategoryOf(visit);
    FEncLocation = LocationOf(visit);
    FEncDateTime = DateOf(visit);
    // Clear forgets what decides a secondary visit: the decision is taken here and kept.
    const bool secondary = IsSecondaryVisit() && FEncLocation > 0;
    // Kept across Clear because the reply to a secondary request carries the note's date, not the
    // encounter's.
    const TTBDateTime remembered = FEncDateTime;
    qint64 requestNote = NoteIEN;
    QString requestVisit;
    // A secondary visit is asked for by location and note date instead of by note number, so the
    // string must be built before Clear.
    if (secondary) {
        requestNote = -2;
        requestVisit = QString::number(FEncLocation) + u';' + FloatParamText(FNoteDateTime) + u';' +
                       InpatientCategoryFor(FEncLocation);
    } else if (NoteIEN < 0) {
        // Only a negative note number sends the current encounter; for 0 or a saved note the visit
        // string stays empty.
        requestVisit = Encounter->VisitStr();
    }
    Clear();
    TStringList reply;
    LoadEncounterForNote(reply, requestNote, requestVisit);
    // The lookup also sets the encounter form's location, so it has an effect beyond returning the
    // codes.
    ReadEncounterReply(reply, NoteIEN, secondary, remembered, [](qint64 Location, TTBDateTime Date) {
        TStringList codes;
        ListVisitTypesByLocation(codes, Location, Date);
        SetEncounterFormLocation(Location);
        return codes.ToQStringList();
    });
}

// Lines are applied in order and later ones win, so VST lines replace what HDR set. An empty reply
// leaves a cleared object that holds only the note number.
void TJOVData::ReadEncounterReply(const TStringList& Reply, qint64 NoteIEN, bool Secondary, TTBDateTime RememberedDate,
                                  const TVisitTypeLookup& VisitTypes) {
    Clear();
    FNoteIEN = NoteIEN;
    QStringList visitTypeCodes;
    for (int i = 0; i < Reply.Count(); ++i) {
        const QString line = Reply[i];
        if (line.startsWith(QStringLiteral("HDR^"))) {
            FEncInpatient = Piece(line, u'^', 2) == QStringLiteral("1");
            const QString visit = Piece(line, u'^', 4);
            FEncLocation = LocationOf(visit);
            if (Secondary) {
                FEncDateTime = RememberedDate;
                FNoteDateTime = MakeTBDateTime(Piece(visit, u';', 2));
            } else {
                FEncDateTime = MakeTBDateTime(Piece(visit, u';', 2));
                FEncSvcCat = CategoryOf(visit);
            }
            // The codes must be there before the first CPT line is reached; without them every CPT
            // line becomes a procedure. A later VST line that changes the place or date does not
            // fetch them again.
            visitTypeCodes = VisitTypes(FEncLocation, FEncDateTime);
        }
        if (line.startsWith(QStringLiteral("VST^DT^"))) {
            const TTBDateTime date = MakeTBDateTime(Piece(line, u'^', 3));
            if (Secondary) {
                FNoteDateTime = date;
                FEncDateTime = RememberedDate;
            } else {
                FEncDateTime = date;
            }
        }
        if (line.startsWith(QStringLiteral("VST^HL^")))
            FEncLocation = static_cast<qint64>(StrToFloatDef(Piece(line, u'^', 3), 0));
        // A secondary visit is held as a hospitalization whatever category the server names.
        if (line.startsWith(QStringLiteral("VST^VC^")))
            FEncSvcCat = Secondary ? QChar(u'H') : CharacterAt(line, 8);
        if (line.startsWith(QStringLiteral("VST^PS^")))
            FEncInpatient = CharacterAt(line, 8) == u'1';
        // The answers are written straight to the fields, not through SetAnswer, so loading them
        // does not count as a change to be saved.
        const std::pair<const char*, int*> answers[] = {
            {"VST^SC^", &FSCRelated},   {"VST^AO^", &FAORelated},   {"VST^IR^", &FIRRelated},
            {"VST^EC^", &FECRelated},   {"VST^MST^", &FMSTRelated}, {"VST^HNC^", &FHNCRelated},
            {"VST^CV^", &FCVRelated},   {"VST^SHAD^", &FSHADRelated}};
        for (const auto& [tag, answer] : answers)
            if (line.startsWith(QString::fromLatin1(tag)))
                *answer = AnswerOf(line);
        // Only a line tagged "PRV" exactly: the save list sends provider lines back as they are.
        if (line.startsWith(QStringLiteral("PRV^")))
            FProviders->Add(line);
        const QString tag = ItemTag(line);
        // An item without a code could never be saved back: the server refuses the whole list.
        if (tag.isEmpty() || Piece(line, u'^', 2).isEmpty())
            continue;
        // Works on a copy, as the visit-type test below compares the line as received. The COM
        // line has no item tag, so its own pass adds nothing.
        QString text = line;
        // The comment of the line after goes into the item line's comment piece; a short line
        // must not lose its code to it.
        if (tag != QStringLiteral("GFIND") && i + 1 < Reply.Count() && Reply[i + 1].startsWith(QStringLiteral("COM")))
            SetPiece(text, u'^', 10, Piece(Reply[i + 1], u'^', 3));
        // The casts below depend on ForTag creating the class that belongs to the tag.
        std::unique_ptr<TJOVItem> item = TJOVItemClass::ForTag(tag).Create();
        item->SetFromString(text);
        if (tag == QStringLiteral("POV")) {
            FDiagnoses.emplace_back(static_cast<TJOVDiag*>(item.release()));
        } else if (tag == QStringLiteral("CPT")) {
            std::unique_ptr<TJOVProc> proc(static_cast<TJOVProc*>(item.release()));
            // Pieces 2 to 4 are compared as a whole: "CPT+^99213^OFFICE^Visit" needs
            // "99213^OFFICE^Visit" among the codes. The first match becomes the visit type; once
            // that has a code, further matches go to the procedures.
            if (FVisitType->Code.isEmpty() && visitTypeCodes.contains(Pieces(line, u'^', 2, 4))) {
                FVisitType->SetFromString(text);
            } else {
                proc->FIsOldProcedure = true;
                FProcedures.push_back(std::move(proc));
            }
        } else if (tag == QStringLiteral("IMM")) {
            FImmunizations.emplace_back(static_cast<TJOVImm*>(item.release()));
        } else if (tag == QStringLiteral("SK")) {
            FSkinTests.emplace_back(static_cast<TJOVSkin*>(item.release()));
        } else if (tag == QStringLiteral("PED")) {
            FPatientEds.emplace_back(static_cast<TJOVPat*>(item.release()));
        } else if (tag == QStringLiteral("HF")) {
            FHealthFactors.emplace_back(static_cast<TJOVHealth*>(item.release()));
        } else if (tag == QStringLiteral("XAM")) {
            fExams.emplace_back(static_cast<TJOVExams*>(item.release()));
        } else {
            // Only GFIND is left here. A tag added to kItemTags needs its own branch, or its items
            // would be cast to the wrong class.
            FGenFindings.emplace_back(static_cast<TGenFindings*>(item.release()));
        }
    }
}

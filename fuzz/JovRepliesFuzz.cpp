// The client's readers of encounter replies, without a server: a note's encounter reply
// (TJOVData::ReadEncounterReply, the reader behind JOVForNote), or one of the encounter form's
// replies (its sections and items, the diagnoses with the patient's "QLWJOV ACTPROB" problems)
// loaded into the form cache and every item of every section taken as the pages take a checked
// one. What was read is then marked to be sent as a whole and written as the save list.
//
// What must hold: no crash, and halvod's save-list reader takes every list written for what was
// read. The visit's header lines are fixed, as halvod writes them.
//
// A first byte below 0x20 chooses a form reply: its low three bits the list (0 the diagnoses,
// whose input is the "QLWJOV DIAG" reply, then \x1d, then the "QLWJOV ACTPROB" reply), bit 0x10
// an ICD-9 visit; the rest is the reply. Any other input is a note's encounter reply, giving the
// item, provider and comment lines.
#include "FuzzSupport.h"

#include "RpcFault.h"
#include "VisitSaveList.h"
#include "common/Pieces.h"
#include "data/CurrentEncounterData.h"
#include "data/Encounter.h"
#include "data/JOVData.h"
#include "data/Patient.h"
#include "data/rJOV.h"
#include "data/rJOVForms.h"
#include "data/uCore.h"

#include <QStringList>

namespace {

constexpr qint64 kLocation = 2001;
constexpr TTBDateTime kVisitDate = 3261221.1;
constexpr TTBDateTime kICD10Date = 3151001;
const QString kProvider = QStringLiteral("10001");

const QStringList kVisitLines{QStringLiteral("HDR^0^^2001;3261221.1;A"), QStringLiteral("VST^DT^3261221.1"),
                              QStringLiteral("VST^HL^2001"), QStringLiteral("VST^VC^A"),
                              QStringLiteral("VST^PS^0")};

// The visit-type codes of the location, as the form cache would give them.
QStringList VisitTypes(qint64, TTBDateTime) {
    return {QStringLiteral("99213^^Office visit"), QStringLiteral("90853^^Group psychotherapy")};
}

void SetUpSession() {
    static TPatient patient;
    if (Patient)
        return;
    User = std::make_unique<TUser>();
    Encounter = std::make_unique<TEncounter>();
    // A visit of its own date and kind needs no server for its coding.
    Encounter->SetDateTime(kVisitDate);
    Encounter->SetVisitCategory(u'A');
    Encounter->SetLocation(kLocation);
    SetEncounterFormLocation(kLocation);
    Patient = &patient;
}

QStringList ReplyOf(const QString& Text) {
    QStringList reply = kVisitLines;
    for (QString line : Text.split(u'\n')) {
        if (line.startsWith(QStringLiteral("HDR")) || line.startsWith(QStringLiteral("VST")))
            continue;
        // Without a server the skin test's dates cannot be resolved; the save list never has them.
        if (line.startsWith(QStringLiteral("SK"))) {
            SetPiece(line, u'^', 8, QString());
            SetPiece(line, u'^', 9, QString());
        }
        reply += line;
    }
    return reply;
}

using TSectionsProc = void (*)(TStringList& Dest);
using TItemsProc = void (*)(TStringList& Dest, int SectionIndex);
using TSetItems = void (TJOVData::*)(const TStringList& Src, bool FromForm);

// One list of the form: the reply it is built from, how its page lists it, the item tag and
// what the page puts in piece 5 of a new item; no setter for the visit type, which is one item.
struct TFormReader {
    QStringList TEncounterFormReplies::*Reply;
    TSectionsProc Sections;
    TItemsProc Items;
    const char* Tag;
    const char* Piece5;
    TSetItems SetItems;
};

const TFormReader kFormReaders[] = {
    {&TEncounterFormReplies::Diagnoses, ListDiagnosisSections, ListDiagnosesOfSection, "POV", "",
     &TJOVData::SetDiagnoses},
    {&TEncounterFormReplies::VisitTypes, ListVisitTypeSections, ListVisitTypesOfSection, "CPT", "1", nullptr},
    {&TEncounterFormReplies::Procedures, ListProcedureSections, ListProceduresOfSection, "CPT", "1",
     &TJOVData::SetProcedures},
    {&TEncounterFormReplies::Immunizations, ListImmunizationSections, ListImmunizationsOfSection, "IMM", "",
     &TJOVData::SetImmunizations},
    {&TEncounterFormReplies::SkinTests, ListSkinTestSections, ListSkinTestsOfSection, "SK", "@",
     &TJOVData::SetSkinTests},
    {&TEncounterFormReplies::Education, ListEducationSections, ListEducationOfSection, "PED", "@",
     &TJOVData::SetPatientEds},
    {&TEncounterFormReplies::HealthFactors, ListHealthFactorSections, ListHealthFactorsOfSection, "HF", "@",
     &TJOVData::SetHealthFactors},
    {&TEncounterFormReplies::Exams, ListExamSections, ListExamsOfSection, "XAM", "@", &TJOVData::SetExams},
};

QStringList LinesOf(const QString& Text) {
    return Text.split(u'\n');
}

// The form cache loaded from the reply, then each item of each section checked on its page.
QString ReadFormReply(TJOVData& Data, uint8_t Choice, const QString& Text) {
    const TFormReader& reader = kFormReaders[(Choice & 0x0f) % std::size(kFormReaders)];
    // ICD-9 coding drops the problems it cannot carry; ICD-10 keeps them.
    ICD10Date = Choice & 0x10 ? kVisitDate + 1 : kICD10Date;
    TEncounterFormReplies replies;
    if (reader.Reply == &TEncounterFormReplies::Diagnoses) {
        replies.Diagnoses = LinesOf(Text.section(u'\x1d', 0, 0));
        replies.Problems = LinesOf(Text.section(u'\x1d', 1));
    } else {
        replies.*reader.Reply = LinesOf(Text);
    }
    ResetEncounterFormCaches();
    LoadEncounterFormReplies(replies, EncounterFormLocation(), CurrentVisitDay());
    TStringList sections;
    reader.Sections(sections);
    TStringList chosen(true);
    for (int s = 0; s < sections.Count(); ++s) {
        const QString section = Piece(sections[s], u'^', 2);
        TStringList items;
        reader.Items(items, Piece(sections[s], u'^', 1).toInt());
        for (int i = 0; i < items.Count(); ++i) {
            QString line = QString::fromLatin1(reader.Tag) + u'^' + Piece(items[i], u'^', 1) + u'^' + section + u'^' +
                           Piece(items[i], u'^', 2);
            if (*reader.Piece5)
                SetPiece(line, u'^', 5, QString::fromLatin1(reader.Piece5));
            if (reader.Tag == QStringLiteral("CPT"))
                SetPiece(line, u'^', 6, kProvider);
            if (!reader.SetItems) {
                TJOVProc visitType;
                visitType.SetFromString(line);
                Data.SetVisitType(visitType);
                continue;
            }
            std::unique_ptr<TJOVItem> item = TJOVItemClass::ForTag(QString::fromLatin1(reader.Tag)).Create();
            item->SetFromString(line);
            const QString caption = item->Narrative;
            chosen.AddObject(caption, item.release());
        }
    }
    if (reader.SetItems)
        (Data.*reader.SetItems)(chosen, true);
    return QStringLiteral("form reply\n") + Visible(Text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    SetUpSession();
    const bool formReply = Size > 0 && Data[0] < 0x20;
    const QString text = formReply ? QString::fromLatin1(reinterpret_cast<const char*>(Data + 1),
                                                         static_cast<qsizetype>(Size - 1))
                                   : QString::fromLatin1(reinterpret_cast<const char*>(Data),
                                                         static_cast<qsizetype>(Size));
    TStringList reply;
    reply.Assign(ReplyOf(formReply ? QString() : text));
    TJOVData data;
    data.ReadEncounterReply(reply, 0, false, 0, VisitTypes);
    const QString read = formReply ? ReadFormReply(data, Data[0], text)
                                   : QStringLiteral("reply\n") + Visible(reply.ToQStringList().join(u'\n'));
    data.setAppendFlags();
    CommentNumber = 1;
    QStringList lines = data.getJOVDataList()->ToQStringList();
    // The patient comes from the selection, which needs a server.
    SetPiece(lines[2], u'^', 3, QStringLiteral("100001"));
    try {
        ReadVisitSaveList(lines);
    } catch (const RpcFault& refused) {
        FuzzFail(__FILE__, __LINE__, "the save list is refused",
                 refused.Message() + u'\n' + read + "\nsave list\n" + Visible(lines.join(u'\n')));
    }
    return 0;
}

#include "NoteTitleHandlers.h"

#include "ClinicalCalls.h"
#include "ClinicianStore.h"
#include "DocumentStore.h"
#include "EncounterStore.h"
#include "FacilityStore.h"
#include "LongListPage.h"
#include "NoteLinkStore.h"
#include "NoteTitleStore.h"
#include "RpcDispatcher.h"
#include "RpcFault.h"

namespace {

std::optional<NoteTitle> TitleParam(RpcContext& context, int param) {
    SignedOnUser(context);
    const std::optional<qint64> ien = EntryNumber(context.Params.Text(param));
    return ien ? NoteTitleStore(context.Store).Find(*ien) : std::nullopt;
}

// A user's preferences are his own.
qint64 OwnUserParam(RpcContext& context) {
    const qint64 duz = SignedOnUser(context);
    if (EntryNumber(context.Params.Text(1)) != duz)
        throw ApplicationFault(QStringLiteral("Only your own note preferences can be read."));
    return duz;
}

QString TitleLine(const NoteTitle& t) {
    return QString::number(t.Ien) + u'^' + t.Name;
}

RpcResult PersonalTitles(RpcContext& context) {
    const qint64 duz = OwnUserParam(context);
    NoteTitleStore titles(context.Store);
    QStringList lines;
    QString byDefault;
    for (const PersonalTitle& personal : titles.PersonalTitles(duz)) {
        const std::optional<NoteTitle> title = titles.Find(personal.Title);
        if (!title)
            continue;
        lines += u'i' + TitleLine(*title);
        if (personal.IsDefault)
            byDefault = u'd' + TitleLine(*title);
    }
    if (!byDefault.isEmpty())
        lines += byDefault;
    return WireReply::Lines(lines);
}

RpcResult LongTitleList(RpcContext& context) {
    SignedOnUser(context);
    const bool interdisciplinaryOnly = context.Params.Text(4) == QStringLiteral("1");
    QList<LongListRow> rows;
    if (context.Params.Number(1, 0, 999999) == NoteTitleStore::kProgressNotes)
        for (const NoteTitle& t : NoteTitleStore(context.Store).Titles())
            if (t.Interdisciplinary || !interdisciplinaryOnly)
                rows += LongListRow{t.Name, t.Ien, TitleLine(t)};
    return WireReply::Lines(LongListPage(rows, context.Params.Text(2), static_cast<int>(context.Params.Number(3, -1, 1))));
}

RpcResult Preferences(RpcContext& context) {
    const ClinicianProfile p = ClinicianStore(context.Store).Profile(OwnUserParam(context));
    QStringList pieces(10);
    pieces[1] = QString::number(p.NoteLocation);
    pieces[2] = QStringLiteral("R"); // by reference date
    pieces[3] = QStringLiteral("D");
    pieces[7] = Flag(p.AskNoteSubject);
    pieces[8] = QString::number(p.NoteCosigner);
    pieces[9] = QStringLiteral("100");
    return WireReply::Value(pieces.join(u'^'));
}

RpcResult RequiresCosignature(RpcContext& context) {
    SignedOnUser(context);
    const qint64 titleIen = EntryNumber(context.Params.Text(1)).value_or(0);
    const qint64 noteIen = EntryNumber(context.Params.Text(2)).value_or(0);
    const qint64 person = EntryNumber(context.Params.Text(3)).value_or(0);
    qint64 title = titleIen;
    if (title == 0 && noteIen > 0) {
        const std::optional<StoredDocument> note = VisibleDocument(context, noteIen);
        title = note ? note->Title : 0;
    }
    const std::optional<NoteTitle> found =
        title == NoteTitleStore::kProgressNotes ? std::nullopt : NoteTitleStore(context.Store).Find(title);
    return WireReply::Value(Flag(ClinicianStore(context.Store).NeedsCosignature(person, found && found->CosignatureExempt)));
}

RpcResult IsConsultTitle(RpcContext& context) {
    const std::optional<NoteTitle> t = TitleParam(context, 1);
    return WireReply::Value(Flag(t && t->Consult));
}

RpcResult IsFlagTitle(RpcContext& context) {
    const std::optional<NoteTitle> t = TitleParam(context, 1);
    return WireReply::Value(Flag(t && t->PatientFlag));
}

RpcResult PrintName(RpcContext& context) {
    const std::optional<NoteTitle> t = TitleParam(context, 1);
    return WireReply::Value(t ? t->PrintName : QString());
}

RpcResult Boilerplate(RpcContext& context) {
    const std::optional<NoteTitle> t = TitleParam(context, 1);
    return WireReply::Lines(t ? t->Boilerplate : QStringList());
}

RpcResult OneVisitNote(RpcContext& context) {
    const std::optional<NoteTitle> t = TitleParam(context, 1);
    const std::optional<qint64> dfn = EntryNumber(context.Params.Text(2));
    if (!t || !t->OnePerVisit || !dfn || !VisiblePatients(context).Find(*dfn))
        return WireReply::Value(QStringLiteral("0"));
    return WireReply::Value(
        QString::number(DocumentStore(context.Store).CountForVisit(*dfn, t->Ien, context.Params.Text(3))));
}

RpcResult CanLink(RpcContext& context) {
    const std::optional<NoteTitle> t = TitleParam(context, 1);
    if (t && t->Consult)
        return WireReply::Value(QStringLiteral("1"));
    return WireReply::Value(QStringLiteral("0^Notes of this title cannot be linked to a request."));
}

RpcResult UserInactive(RpcContext& context) {
    SignedOnUser(context);
    const std::optional<qint64> duz = EntryNumber(context.Params.Text(1));
    return WireReply::Value(Flag(!duz || !ClinicianStore(context.Store).FindPerson(*duz) ||
                                 NoteLinkStore(context.Store).IsInactive(*duz)));
}

// Piece 8 "1": the user becomes the visit's primary provider when he is its default one.
RpcResult SiteParameters(RpcContext& context) {
    SignedOnUser(context);
    return WireReply::Value(QStringLiteral("1^1^1^0^0^0^0^1"));
}

QString PersonLine(const Person& p) {
    return QString::number(p.Duz) + u'^' + p.Name;
}

// A provider the client names is the default; otherwise the location's own. An unknown
// location has none.
RpcResult DefaultProvider(RpcContext& context) {
    SignedOnUser(context);
    const std::optional<qint64> location = EntryNumber(context.Params.Text(1));
    if (!location || !FacilityStore(context.Store).FindLocation(*location))
        return WireReply::Value(QStringLiteral("0^"));
    ClinicianStore clinicians(context.Store);
    const std::optional<qint64> named = EntryNumber(context.Params.Text(2));
    const std::optional<Person> provider = named && *named > 0 ? clinicians.FindPerson(*named) : std::nullopt;
    if (provider && provider->IsProvider)
        return WireReply::Value(PersonLine(*provider));
    const qint64 byLocation = EncounterStore(context.Store).Location(*location).DefaultProvider;
    const std::optional<Person> fallback = byLocation > 0 ? clinicians.FindPerson(byLocation) : std::nullopt;
    return WireReply::Value(fallback ? PersonLine(*fallback) : QStringLiteral("0^"));
}

RpcResult IsProvider(RpcContext& context) {
    SignedOnUser(context);
    const std::optional<qint64> duz = EntryNumber(context.Params.Text(1));
    const std::optional<Person> person = duz ? ClinicianStore(context.Store).FindPerson(*duz) : std::nullopt;
    return WireReply::Value(Flag(person && person->IsProvider));
}

// Of a note, or of a title when the note is "0": the title in piece 1; piece 14 "1" would need
// no encounter data, piece 15 "1" asks the visit-related questions, piece 16 "1" would want
// encounter data even for a note with a visit of its own.
RpcResult DocumentParameters(RpcContext& context) {
    std::optional<NoteTitle> title;
    const std::optional<qint64> note = EntryNumber(context.Params.Text(1));
    if (note && *note > 0) {
        const std::optional<StoredDocument> document = VisibleDocument(context, *note);
        title = document ? NoteTitleStore(context.Store).Find(document->Title) : std::nullopt;
    } else {
        title = TitleParam(context, 2);
    }
    if (!title)
        return WireReply::Value(QString());
    QStringList pieces(16);
    pieces[0] = QString::number(title->Ien);
    pieces[13] = QStringLiteral("0");
    pieces[14] = QStringLiteral("1");
    pieces[15] = QStringLiteral("0");
    return WireReply::Value(pieces.join(u'^'));
}

} // namespace

void RegisterNoteTitleHandlers(RpcDispatcher& dispatcher) {
    const auto add = [&](const char* name, RpcHandler handler) {
        dispatcher.Register(QString::fromLatin1(name), RpcAccess::Application, std::move(handler));
    };
    add("PEK PERSONAL TITLE LIST", PersonalTitles);
    add("PEK LONG LIST OF TITLES", LongTitleList);
    add("PEK GET PERSONAL PREFERENCES", Preferences);
    add("PEK REQUIRES COSIGNATURE", RequiresCosignature);
    add("PEK IS THIS A CONSULT?", IsConsultTitle);
    add("PEK ISPRF", IsFlagTitle);
    add("PEK GET PRINT NAME", PrintName);
    add("PEK LOAD BOILERPLATE TEXT", Boilerplate);
    add("PEK ONE VISIT NOTE?", OneVisitNote);
    add("QLWPEK CANLINK", CanLink);
    add("PEK USER INACTIVE?", UserInactive);
    add("PEK GET SITE PARAMETERS", SiteParameters);
    add("PEK GET DEFAULT PROVIDER", DefaultProvider);
    add("PEK IS USER A PROVIDER?", IsProvider);
    add("PEK GET DOCUMENT PARAMETERS", DocumentParameters);
}

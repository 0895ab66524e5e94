/*
 * Decides whether a note can be signed while its encounter lacks information, and asks the user
 * about the gaps. CheckEncounterForSigning picks the encounter data, the caller's or a set loaded
 * for the note, and passes it to OK2SignNote. There a loop finds the gaps with NeededJOVData,
 * weighs them with AskAtLevel against the location's prompt level, asks, and after a Yes opens the
 * editor through a hook and checks again. A primary provider chosen on the way is saved at the
 * end, unless the editor has saved it or the user cancelled. InitJOVSignCheck has to run before
 * the encounter data can use this check.
 */
#include "JOVSignCheck.h"

#include "Encounter.h"
#include "JOVData.h"
#include "JOVEditorHooks.h"
#include "User.h"
#include "rJOV.h"
#include "rPEK.h"
#include "rServerDate.h"
#include "uCore.h"

#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "net/RPCLogWindow.h"
#include "platform/Application.h"

#include <QStringList>
#include <cmath>

namespace {

constexpr double kDayFuzz = 0.0000001;
// At level 6 signing asks nothing but encounter entry stays open; level 7 closes entry as well.
constexpr int kNeverAsk = 6;
constexpr int kNoEntry = 7;

bool NeedsDataCategory(QChar Category) {
    return Category == u'A' || Category == u'I' || Category == u'T';
}

bool Unanswered(int Answer) {
    return Answer == -1;
}

// The codes whose items may stand for a procedure, as the server is asked about them.
void CodedItemKeys(const TJOVData& JOVData, TStringList& Keys) {
    // HasCPTStr gives a key and not a yes or no; an empty one means the item has nothing to ask
    // the server about.
    const auto add = [&Keys](const auto& Items) {
        for (const auto& item : Items)
            if (const QString key = item->HasCPTStr(); !key.isEmpty())
                Keys.Add(key);
    };
    add(JOVData.Immunizations());
    add(JOVData.SkinTests());
    add(JOVData.PatientEds());
    add(JOVData.HealthFactors());
    add(JOVData.Exams());
}

// Only conditions that LoadSCConditions allows can count as missing. With SC answered 0, an
// allowed AO at -1 is missing; with SC at 1 it is passed over. MST and HNC are checked either way.
bool MissingSCAnswer(const TJOVData& JOVData) {
    TSCConditions allow;
    LoadSCConditions(allow);
    if (allow.SCAllow && Unanswered(JOVData.SCRelated()))
        return true;
    // A service-connected visit needs none of the exposure answers.
    if (JOVData.SCRelated() != 1) {
        if (allow.AOAllow && Unanswered(JOVData.AORelated()))
            return true;
        if (allow.IRAllow && Unanswered(JOVData.IRRelated()))
            return true;
        if (allow.ECAllow && Unanswered(JOVData.ECRelated()))
            return true;
    }
    if (allow.MSTAllow && Unanswered(JOVData.MSTRelated()))
        return true;
    if (allow.HNCAllow && Unanswered(JOVData.HNCRelated()))
        return true;
    return allow.CVAllow && Unanswered(JOVData.CVRelated()) && Unanswered(JOVData.SHADRelated());
}

// Levels 6 and 7 do not get here, since OK2SignNote returns before the loop. Any level not listed,
// such as 0, asks only the primary provider and only when something is missing.
bool AskAtLevel(int Level, bool UserIsPrimary, bool Missing, bool CategoryOrMissing) {
    switch (Level) {
    case 1:
        return UserIsPrimary && CategoryOrMissing;
    case 2:
        return UserIsPrimary;
    case 3:
        return Missing;
    case 4:
        return CategoryOrMissing;
    case 5:
        return true;
    default:
        return UserIsPrimary && Missing;
    }
}

struct TQuestion {
    QString Text;
    int Flags = 0;
};

// The buttons matter as much as the text: only Cancel stops the signing, and it is offered only to
// the primary provider and only when something is missing. For a diagnosis and an unanswered
// condition the text lists two lines.
TQuestion MissingInformationQuestion(tRequiredJOVDataTypes Needed, bool UserIsPrimary, qint64 Location,
                                     const QString& aDescriptor) {
    const QString enterNow = QStringLiteral("Would you like to enter encounter information now?");
    if (!Needed)
        return {enterNow + QStringLiteral("\r\n") + aDescriptor, MB_YESNO | MB_ICONQUESTION};
    QString text = QStringLiteral("This note title is marked to prompt for the following missing\r\n"
                                  "encounter information:\r\n");
    if (Needed & tRequiredJOVDataType::ndDiag)
        text += QStringLiteral("  A diagnosis.\r\n");
    if (Needed & tRequiredJOVDataType::ndProc)
        text += QStringLiteral("  A visit type or procedure.\r\n");
    if (Needed & tRequiredJOVDataType::ndSC)
        text += QStringLiteral("  One or more service connected questions.\r\n");
    text += QStringLiteral("\r\n");
    if (UserIsPrimary && ForceJOVEntry(Location))
        return {text + QStringLiteral("You should enter the encounter information before you can sign the note.\r\n\r\n"
                                      "Select: \r\nYES - to review/update encounter info\r\n"
                                      "NO - to continue without review\r\nCANCEL - to abort signing"),
                MB_YESNOCANCEL | MB_ICONWARNING};
    return {text + enterNow, (UserIsPrimary ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONWARNING};
}

// True means that there is still no primary provider. Without a hook nobody is asked and the list
// alone decides.
bool EnsurePrimaryProviderHook(TJOVProviderList& Providers, TJOVData& JOVData, const QString& PatientName) {
    const auto& hook = JOVEditorHooks().EnsurePrimaryProvider;
    return hook ? hook(Providers, JOVData, PatientName) : Providers.PrimaryIdx() < 0;
}

bool MainFormClosing() {
    const auto& hook = JOVEditorHooks().MainFormClosing;
    return hook && hook();
}

// The provider chosen during the check is saved whichever way the check ends.
void SaveAddedProvider(TJOVData& JOVData) {
    // This is a full save and not one of the provider alone: other marked items go along and their
    // marks are cleared. The empty patient makes BuildSaveList take the current one.
    JOVData.Save(JOVData.NoteIEN(), QString(), true);
}

} // namespace

// Compares whole days, so an encounter later today is not a future one: against 3040102,
// 3040102.15 is not future but 3040103.08 is.
bool IsFutureEncounter(const TJOVData& JOVData) {
    return std::floor(JOVData.DateTime() + kDayFuzz) > std::floor(FetchServerToday() + kDayFuzz);
}

bool EncounterEntryAllowed(const TJOVData& JOVData) {
    if (AskJOVLevel(JOVData.Location()) == kNoEntry)
        return false;
    return !IsFutureEncounter(JOVData);
}

bool MissingProviderInfo(TJOVData& JOVData, int Kind) {
    // Done before the provider is asked for, so the hook already works with data switched to the
    // current encounter.
    if (JOVData.Empty() && JOVData.Location() != Encounter->Location() && !Encounter->NeedVisit())
        JOVData.SetUseEncounter(true);
    const bool missing = EnsurePrimaryProviderHook(JOVData.Providers(), JOVData, QString());
    if (missing) {
        static const QString kWords[] = {QStringLiteral("encounter"), QStringLiteral("reminder"),
                                         QStringLiteral("template")};
        // A Kind outside 0 to 2 is worded as "encounter".
        ShowMessageBox(QStringLiteral("The provider responsible for this encounter must be entered before ")
                           + kWords[Kind >= 0 && Kind <= 2 ? Kind : 0] + QStringLiteral(" information may be entered."),
                       QStringLiteral("Missing Provider"), MB_OK | MB_ICONWARNING);
    }
    return missing;
}

tRequiredJOVDataTypes NeededJOVData(TJOVData& JOVData) {
    tRequiredJOVDataTypes needed;
    if (IsFutureEncounter(JOVData))
        return needed;
    QString params;
    FetchDocumentParameters(JOVData.NoteIEN(), JOVData.NoteTitle(), params);
    const bool required = NeedsDataCategory(JOVData.VisitCategory()) && Piece(params, u'^', 14) != u"1"
                          && (JOVData.StandAlone() || Piece(params, u'^', 16) == u"1");
    if (!required)
        return needed;
    bool primary = false;
    for (const auto& diagnosis : JOVData.Diagnoses())
        primary = primary || diagnosis->Primary;
    if (!primary)
        needed |= tRequiredJOVDataType::ndDiag;
    // The server is asked only when there is neither a procedure nor a visit type code, as either
    // one already settles the question.
    if (JOVData.Procedures().empty() && JOVData.VisitType().Code.isEmpty()) {
        TStringList keys;
        CodedItemKeys(JOVData, keys);
        if (!HasCPTForItems(keys))
            needed |= tRequiredJOVDataType::ndProc;
    }
    if (Piece(params, u'^', 15) == u"1" && MissingSCAnswer(JOVData))
        needed |= tRequiredJOVDataType::ndSC;
    return needed;
}

bool OK2SignNote(TJOVData& JOVData, const QString& aDescriptor) {
    const qint64 location = JOVData.Location();
    if (!EncounterEntryAllowed(JOVData) || IsNonCountLocation(location) || NoteSkipsEncounterPrompt(JOVData.NoteIEN()))
        return true;
    const int level = AskJOVLevel(location);
    if (level == kNeverAsk || level == kNoEntry)
        return true;

    const QString caption = QStringLiteral("Missing Encounter Information ") + aDescriptor;
    TJOVProviderList& providers = JOVData.Providers();
    bool added = false;
    bool first = true;
    // Taken once before the loop and raised at most on the first pass. It does not fall back when
    // the editor fills the gaps, so level 4 asks again after an edit until the user declines.
    bool categoryOrMissing = NeedsDataCategory(JOVData.VisitCategory());
    bool result = true;
    try {
        for (;;) {
            result = true;
            const tRequiredJOVDataTypes needed = NeededJOVData(JOVData);
            const bool missing = bool(needed);
            if (first) {
                if (missing)
                    categoryOrMissing = true;
                // Asked on the first pass only, and before userIsPrimary is worked out, because
                // the choice can change that answer. The hook's result is ignored; the list itself
                // shows whether a primary was chosen.
                if ((level == 2 || missing || (level == 1 && categoryOrMissing)) && providers.PrimaryIdx() < 0) {
                    EnsurePrimaryProviderHook(providers, JOVData, QStringLiteral("\r\n") + aDescriptor);
                    added = added || providers.PrimaryIdx() >= 0;
                    // When someone else was made primary, the pending user still joins the list as
                    // a further provider. The index test matters: adding a listed IEN replaces its
                    // line, so a user just made primary would lose the mark.
                    const qint64 pendingUser = providers.PendingIEN(false);
                    if (added && pendingUser != 0 && providers.IndexOfProvider(QString::number(pendingUser)) < 0)
                        providers.AddProvider(QString::number(pendingUser), providers.PendingName(false), false);
                }
                first = false;
            }
            // Read anew on each pass, since the editor may have changed the primary provider.
            const bool userIsPrimary = providers.PrimaryIEN() == User->DUZ();
            if (!AskAtLevel(level, userIsPrimary, missing, categoryOrMissing))
                break;
            const TQuestion question = MissingInformationQuestion(needed, userIsPrimary, location, aDescriptor);
            const int answer = ShowMessageBox(question.Text, caption, question.Flags);
            if (answer == mrCancel) {
                result = false;
                ShowMessageBox(QStringLiteral("Document will not be signed."), caption, MB_OK | MB_ICONWARNING);
                // A cancelled signature drops the chosen provider instead of saving it.
                added = false;
                break;
            }
            if (answer != mrYes)
                break;
            // Without a provider the editor cannot run, and signing goes on.
            if (MissingProviderInfo(JOVData, 0))
                break;
            const auto& edit = JOVEditorHooks().EditEncounter;
            if (edit && edit(JOVData, ForAllPatients)) {
                JOVData.SetUpdated(true);
                added = false; // the editor saved it
            }
            // Without this the loop would put its question again while the program is closing.
            if (MainFormClosing())
                break;
        }
    } catch (...) {
        if (added) {
            // The first failure is the one the caller must see.
            try {
                SaveAddedProvider(JOVData);
            } catch (...) {
                LogFlagLine(ExceptionMessage(std::current_exception()),
                            QStringLiteral("Primary encounter provider not saved"));
            }
        }
        // The inner handler has ended by now, so this rethrows the first exception and not one
        // from the save.
        throw;
    }
    // Outside the try block, so a failure here reaches the caller and the save is not attempted
    // twice.
    if (added)
        SaveAddedProvider(JOVData);
    return result;
}

bool CheckEncounterForSigning(TJOVData* JOVData, qint64 NoteIEN, const QString& Descriptor) {
    if (JOVData) {
        // Reset before anything else, so that afterwards the flag tells whether this check ran the
        // editor on the caller's data.
        JOVData->SetUpdated(false);
        if (FetchNoteVisitString(NoteIEN) == JOVData->VisitString()) {
            if (JOVData->NoteIEN() <= 0)
                JOVData->SetNoteIEN(NoteIEN);
            return OK2SignNote(*JOVData, Descriptor);
        }
    }
    // This set lives only for the check; what the editor changes in it reaches the caller only by
    // way of the server.
    TJOVData noteData;
    noteData.JOVForNote(NoteIEN, nullptr);
    return OK2SignNote(noteData, Descriptor);
}

void InitJOVSignCheck() {
    // Only the diagnosis and procedure gaps count as codes; unanswered conditions are masked out.
    // For a future encounter the answer is false.
    JOVDataNeedsCodes = [](TJOVData& Data) {
        return bool(NeededJOVData(Data) & (tRequiredJOVDataType::ndDiag | tRequiredJOVDataType::ndProc));
    };
}

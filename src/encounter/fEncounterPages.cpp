#include "fEncounterPages.h"

#include "fEncounterFrame.h"
#include "fJOVBaseMain.h"
#include "fVisitRelated.h"

#include "access/FormClassRegistry.h"
#include "common/Pieces.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "data/JOVItems.h"
#include "data/JOVProviderList.h"
#include "data/rJOVForms.h"
#include "platform/AlignLayout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

TfrmVisitType* frmVisitType = nullptr;
TfrmJOVBaseMain* frmDiagnoses = nullptr;
TfrmProcedures* frmProcedures = nullptr;
TfrmJOVBaseMain* frmImmunizations = nullptr;
TfrmJOVBaseMain* frmSkinTests = nullptr;
TfrmJOVBaseMain* frmPatientEd = nullptr;
TfrmJOVBaseMain* frmHealthFactors = nullptr;
TfrmJOVBaseMain* frmExams = nullptr;

namespace {

const TFormClassRegistration VisitTypeClass(QStringLiteral("TfrmVisitType"),
                                            QStringLiteral("(('Component = lstVTypeSection' 'Status = stsDefault')"
                                                           " ('Component = memSCDisplay' 'Status = stsDefault'))"));

template <class T, T** Reference>
TfrmJOVBase* MakePage(QWidget* Parent) {
    *Reference = TfrmJOVBase::CreateLinked<T>(Parent);
    return *Reference;
}

template <TfrmJOVBaseMain** Reference>
TfrmJOVBase* MakeListPage(QWidget* Parent, const TJOVListPageSettings& Settings) {
    *Reference = TfrmJOVBase::CreateLinked<TfrmJOVBaseMain>(Parent, Settings);
    return *Reference;
}

void PrimaryWhenFirst(QString& Text, int GridCount) {
    Text += GridCount == 0 ? QStringLiteral("^1") : QStringLiteral("^0");
}
void QuantityOne(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("1"));
}
void ImmunizationDefaults(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("@"));
    SetPiece(Text, u'^', 7, QStringLiteral("@"));
    SetPiece(Text, u'^', 9, QStringLiteral("0"));
    SetPiece(Text, u'^', 8, QStringLiteral("0"));
}
void SkinTestDefaults(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("@"));
    SetPiece(Text, u'^', 7, QString());
}
void NoValue(QString& Text, int) {
    SetPiece(Text, u'^', 5, QStringLiteral("@"));
}

const TJOVListPageSettings kDiagnoses{QStringLiteral("POV"),       12, QStringLiteral("Other Diagnosis..."), 3,
                                      EncounterTabs::Diagnoses,    QStringLiteral("Encounter Diagnoses"),
                                      "frmDiagnoses",              3, &PrimaryWhenFirst, &ListDiagnosesOfSection};
const TJOVListPageSettings kImmunizations{QStringLiteral("IMM"), 20, QStringLiteral("Other Immunization..."), 0,
                                          EncounterTabs::Immunizations, QStringLiteral("Encouner Immunization"),
                                          "frmImmunizations", 4, &ImmunizationDefaults, &ListImmunizationsOfSection};
const TJOVListPageSettings kSkinTests{QStringLiteral("SK"), 21, QStringLiteral("Other Skin Test..."), 0,
                                      EncounterTabs::SkinTests, QStringLiteral("Encounter Skin Test form"),
                                      "frmSkinTests", 3, &SkinTestDefaults, &ListSkinTestsOfSection};
const TJOVListPageSettings kPatientEd{QStringLiteral("PED"), 22, QStringLiteral("Other Education Topic..."), 0,
                                      EncounterTabs::PatientEd, QStringLiteral("Patient Education"),
                                      "frmPatientEd", 2, &NoValue, &ListEducationOfSection};
const TJOVListPageSettings kHealthFactors{QStringLiteral("HF"), 23, QStringLiteral("Other Health Factor..."), 0,
                                          EncounterTabs::HealthFactors, QStringLiteral("Health Factor page"),
                                          "frmHealthFactors", 2, &NoValue, &ListHealthFactorsOfSection};
const TJOVListPageSettings kExams{QStringLiteral("XAM"), 24, QStringLiteral("Other Exam..."), 0,
                                  EncounterTabs::Exams, QStringLiteral("Encounter Examinations"),
                                  "frmExams", 2, &NoValue, &ListExamsOfSection};

} // namespace

TfrmVisitType::TfrmVisitType(TComponent* AOwner, QWidget* Parent)
    : TfrmJOVBase(AOwner, Parent),
      lstVTypeSection(new TQLListBox(this)),
      lbxVisits(new TQLListBox(this)),
      lblMod(new QLabel(QStringLiteral("Modifiers"), this)),
      lbMods(new TQLListBox(this)),
      memSCDisplay(new QPlainTextEdit(this)),
      fraVisitRelated(new TfraVisitRelated(this)) {
    SetName(QStringLiteral("frmVisitType"));
    setWindowTitle(QStringLiteral("Encounter VisitType"));
    FTabName = EncounterTabs::VisitType;
    lstVTypeSection->setObjectName(QStringLiteral("lstVTypeSection"));
    lstVTypeSection->SetCaption(QStringLiteral("Type of Visit"));
    lstVTypeSection->SetPieces(QStringLiteral("3"));
    lstVTypeSection->OnClick = [](QObject*) {
        if (frmEncounterFrame)
            frmEncounterFrame->SectionClick(VisitTypeSectionTag);
    };
    lbxVisits->setObjectName(QStringLiteral("lbxVisits"));
    lbxVisits->SetCaption(QStringLiteral("Section Name"));
    lbxVisits->SetCheckBoxes(true);
    lbxVisits->SetPieces(QStringLiteral("3,4,5"));
    lbxVisits->OnClick = [this](QObject*) { RefreshModifiers(); };
    lbxVisits->OnClickCheck = [this](QObject*, int Index) { lbxVisitsClickCheck(Index); };
    lbMods->setObjectName(QStringLiteral("lbMods"));
    lbMods->SetCaption(QStringLiteral("Modifiers"));
    lbMods->SetCheckBoxes(true);
    lbMods->SetPieces(QStringLiteral("2,3"));
    lbMods->OnClickCheck = [this](QObject*, int Index) { lbModsClickCheck(Index); };
    lblMod->setBuddy(lbMods);
    memSCDisplay->setObjectName(QStringLiteral("memSCDisplay"));
    memSCDisplay->setReadOnly(true);
    lstVTypeSection->resize(200, 200);
    lbxVisits->resize(300, 200);
    lbMods->resize(200, 200);
    SetAlign(lstVTypeSection, TAlign::alLeft);
    SetAlign(lbxVisits, TAlign::alLeft);
    SetAlign(lbMods, TAlign::alRight);
    SetAlign(lblMod, TAlign::alRight);
    SetAlign(fraVisitRelated, TAlign::alRight);
    SetAlign(memSCDisplay, TAlign::alClient);
}

bool TfrmVisitType::IsVisitType(int Index) const {
    const TJOVProc& visitType = EncounterVisitType();
    return Index >= 0 && !visitType.Code.isEmpty() &&
           Pieces(lbxVisits->Items().Get(Index), u'^', 1, 2) == visitType.Code + u'^' + visitType.Narrative;
}

void TfrmVisitType::SectionClick() {
    const int section = lstVTypeSection->ItemIndex();
    TStringList items;
    if (section >= 0)
        ListVisitTypesOfSection(items, Piece(lstVTypeSection->Items().Get(section), u'^', 1).toInt());
    {
        const QScopedValueRollback checking(FChecking, true);
        lbxVisits->Items().Clear();
        lbxVisits->Items().AddStrings(items);
        // A fresh section has no current line but the visit type's.
        lbxVisits->SetItemIndex(-1);
        for (int i = 0; i < lbxVisits->Count(); ++i) {
            if (IsVisitType(i)) {
                lbxVisits->SetChecked(i, true);
                lbxVisits->SetItemIndex(i);
            }
        }
    }
    RefreshModifiers();
}

void TfrmVisitType::MatchVType() {
    const TJOVProc& visitType = EncounterVisitType();
    if (visitType.Code.isEmpty())
        return;
    for (int i = 0; i < lstVTypeSection->Count(); ++i) {
        if (Piece(lstVTypeSection->Items().Get(i), u'^', 2) == visitType.Category) {
            lstVTypeSection->SetItemIndex(i);
            SectionClick();
            break;
        }
    }
}

void TfrmVisitType::lbxVisitsClickCheck(int Index) {
    if (FChecking || Index < 0)
        return;
    {
        const QScopedValueRollback checking(FChecking, true);
        lbxVisits->SetItemIndex(Index);
        for (int i = 0; i < lbxVisits->Count(); ++i)
            if (i != Index)
                lbxVisits->SetChecked(i, false);
    }
    TJOVProc& visitType = EncounterVisitType();
    if (lbxVisits->Checked(Index)) {
        const QString line = lbxVisits->Items().Get(Index);
        const int section = lstVTypeSection->ItemIndex();
        const QString sectionName = section < 0 ? QString() : Piece(lstVTypeSection->Items().Get(section), u'^', 2);
        visitType.SetFromString(QStringLiteral("CPT^") + Piece(line, u'^', 1) + u'^' + sectionName + u'^' +
                                Piece(line, u'^', 2) + QStringLiteral("^1^") +
                                QString::number(EncounterProviders().PrimaryIEN()));
        // The line's defaults are the visit type's: what shows checked is what is saved.
        TStringList item;
        item.Add(line);
        QString defaults;
        ResolveVisitTypeModifiers(item, 0, defaults);
        lbxVisits->Items().Put(Index, item[0]);
        visitType.Modifiers = defaults;
    } else {
        visitType.Clear();
    }
    RefreshModifiers();
}

void TfrmVisitType::RefreshModifiers() {
    const int current = lbxVisits->ItemIndex();
    const QString line = current < 0 ? QString() : lbxVisits->Items().Get(current);
    const QString codes = current < 0 ? QString() : Piece(line, u'^', 1) + u'^';
    lblMod->setText(current < 0 ? QStringLiteral("Modifiers")
                                : QStringLiteral("Modifiers for ") + Piece(line, u'^', 2));
    if (codes != FLastCPTCodes) {
        FLastCPTCodes = codes;
        lbMods->SetTopRow(0);
    }
    TStringList modifiers;
    ListCommonModifiers(modifiers, codes, IsVisitType(current) ? EncounterVisitType().Modifiers : QString());
    const QScopedValueRollback checkingMods(FCheckingMods, true);
    lbMods->Items().Clear();
    lbMods->Items().AddStrings(modifiers);
    if (lbMods->Count() == 0)
        return;
    // A current line that is not the visit type becomes it, with its defaults.
    if (current >= 0 && !IsVisitType(current))
        lbxVisits->SetChecked(current, true);
    const QString held = u';' + EncounterVisitType().Modifiers;
    for (int j = 0; j < lbMods->Count(); ++j) {
        const QString ien = Piece(lbMods->Items().Get(j), u'^', 1);
        lbMods->SetChecked(j, held.contains(u';' + ien + u';'));
    }
}

void TfrmVisitType::lbModsClickCheck(int Index) {
    if (FCheckingMods || Index < 0)
        return;
    TJOVProc& visitType = EncounterVisitType();
    const QString entry = Piece(lbMods->Items().Get(Index), u'^', 1) + u';';
    QString held = u';' + visitType.Modifiers;
    const bool present = held.contains(u';' + entry);
    if (lbMods->Checked(Index) && !present)
        visitType.Modifiers += entry;
    else if (!lbMods->Checked(Index) && present)
        visitType.Modifiers = held.replace(u';' + entry, QStringLiteral(";")).mid(1);
}

const TJOVListPageSettings ProceduresPageSettings{QStringLiteral("CPT"), 13, QStringLiteral("Other Procedure..."), 1,
                                                  EncounterTabs::Procedures, QStringLiteral("Encounter Procedure"),
                                                  "frmProcedures", 2, &QuantityOne, &ListProceduresOfSection};

TfrmProcedures::TfrmProcedures(TComponent* AOwner, QWidget* Parent)
    : TfrmJOVBaseMain(AOwner, ProceduresPageSettings, Parent) {}

const std::vector<TEncounterPageMaker>& EncounterPageMakers() {
    static const std::vector<TEncounterPageMaker> makers{
        {EncounterTabs::VisitType, &MakePage<TfrmVisitType, &frmVisitType>},
        {EncounterTabs::Diagnoses, [](QWidget* p) { return MakeListPage<&frmDiagnoses>(p, kDiagnoses); }},
        {EncounterTabs::Procedures, &MakePage<TfrmProcedures, &frmProcedures>},
        {EncounterTabs::Vitals, &MakePage<TfrmEncVitals, &frmEncVitals>},
        {EncounterTabs::Immunizations, [](QWidget* p) { return MakeListPage<&frmImmunizations>(p, kImmunizations); }},
        {EncounterTabs::SkinTests, [](QWidget* p) { return MakeListPage<&frmSkinTests>(p, kSkinTests); }},
        {EncounterTabs::PatientEd, [](QWidget* p) { return MakeListPage<&frmPatientEd>(p, kPatientEd); }},
        {EncounterTabs::HealthFactors, [](QWidget* p) { return MakeListPage<&frmHealthFactors>(p, kHealthFactors); }},
        {EncounterTabs::Exams, [](QWidget* p) { return MakeListPage<&frmExams>(p, kExams); }},
        {EncounterTabs::GAF, &MakePage<TfrmGAF, &frmGAF>},
    };
    return makers;
}

void ClearEncounterPageReferences() {
    frmVisitType = nullptr;
    frmEncVitals = nullptr;
    frmGAF = nullptr;
    frmProcedures = nullptr;
    frmDiagnoses = frmImmunizations = frmSkinTests = nullptr;
    frmPatientEd = frmHealthFactors = frmExams = nullptr;
}

/*
 * Lets the user choose where the patient list comes from and passes the choice on through two
 * callbacks. A click in the radio group leads to one of three modes: no second list, a long list
 * fetched in pages, or a short list loaded whole. Each mode sets FSrcType before it fills the
 * list, because that number selects what is loaded. Picking an entry, changing the date range or
 * leaving either combo can then call SetPtListTop with the number of the entry.
 */
#include "fPtSelOptns.h"

#include "PtSelRules.h"

#include "access/KW508AccessibilityRouter.h"
#include "controls/GuardedHandler.h"
#include "controls/KeyClickPanel.h"
#include "controls/QLComboBox.h"
#include "controls/QLDateRangeDlg.h"
#include "controls/QLStrings.h"
#include "data/rListPages.h"
#include "data/rPatientLists.h"

#include "common/Pieces.h"

#include <QApplication>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The order is part of the logic: an item's index is what SourceTypeOfIndex, SourceModeOfIndex and
// SourceListCaption work from, so items can't be moved here alone.
const QStringList kSourceItems = {QStringLiteral("&All"),       QStringLiteral("&Wards"),
                                  QStringLiteral("&Team/Personal"), QStringLiteral("&Specialties"),
                                  QStringLiteral("Prov&iders"), QStringLiteral("&Clinics"),
                                  QStringLiteral("Vel&to"),     QStringLiteral("No &Default")};

// True when the range needs no entry of its own. "T" with "today" gives true, as does a Start of
// one space whatever Stop holds; "T-7" with "T" gives false.
bool IsBlankOrToday(const QString& Start, const QString& Stop) {
    const auto today = [](const QString& S) {
        return S.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0 ||
               S.compare(QStringLiteral("TODAY"), Qt::CaseInsensitive) == 0;
    };
    return Start == QStringLiteral(" ") || (today(Start) && today(Stop));
}

} // namespace

TfrmPtSelOptns::TfrmPtSelOptns(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      rgPtList(new TKeyClickRadioGroup),
      gbList(new QGroupBox),
      cboList(new TQLComboBox),
      pnlDateRange(new QWidget),
      gbDateRange(new QGroupBox(QStringLiteral("List Appointments for"))),
      cboDateRange(new TQLComboBox),
      calApptRng(std::make_unique<TQLDateRangeDlg>()) {
    SetName(QStringLiteral("frmPtSelOptns"));
    rgPtList->setObjectName(QStringLiteral("rgPtList"));
    gbList->setObjectName(QStringLiteral("gbList"));
    cboList->setObjectName(QStringLiteral("cboList"));
    pnlDateRange->setObjectName(QStringLiteral("pnlDateRange"));
    gbDateRange->setObjectName(QStringLiteral("gbDateRange"));
    cboDateRange->setObjectName(QStringLiteral("cboDateRange"));

    rgPtList->SetItems(kSourceItems);
    rgPtList->setTitle(ScreenReaderFrameworkActive() ? QStringLiteral("Search C&ategories") : QString());
    rgPtList->OnClick = [this](QObject*) { rgPtListClick(); };

    cboList->SetStyle(TQLComboStyle::qlcsSimple);
    cboList->SetCaption(QStringLiteral("Patient List"));
    // Supplies one page of the long list. FSrcType is read at each call, so the same handler
    // serves providers (12) and clinics.
    cboList->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboList->ForDataUse(FSrcType == 12 ? ProviderListPage(StartFrom, Direction)
                                           : ClinicListPage(StartFrom, Direction));
    };
    cboList->OnMouseClick = [this](QObject*) { ListEntryChosen(); };
    cboList->OnKeyPause = [this](QObject*) { ListEntryChosen(); };

    cboDateRange->SetStyle(TQLComboStyle::qlcsDropDown);
    cboDateRange->SetPieces(QStringLiteral("2"));
    cboDateRange->SetCaption(gbDateRange->title());
    cboDateRange->OnClick = [this](QObject*) { DateRangeChosen(); };
    calApptRng->SetDateOnly(true);
    calApptRng->SetInstruction(QStringLiteral("Enter a date range -"));
    calApptRng->SetLabelStart(QStringLiteral("First Appointment Date"));
    calApptRng->SetLabelStop(QStringLiteral("Last Appointment Date"));
    calApptRng->SetFormat(QStringLiteral("mmm d,yy"));

    // Leaving a list counts as choosing what it shows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
        // True only when the focus goes from a widget inside the combo to one outside it, or to
        // none at all. Moves between the combo's own parts do not count.
        const auto leaves = [&](QWidget* Combo) { return Old && Combo->isAncestorOf(Old) && !(Now && Combo->isAncestorOf(Now)); };
        // Leaving the list passes its entry on each time, but the date combo counts only if its
        // index differs from the one last handled, so tabbing through it reloads nothing.
        if (leaves(cboList))
            RunGuarded(this, [this] { ListEntryChosen(); });
        else if (leaves(cboDateRange) && cboDateRange->ItemIndex() != FLastDateIndex)
            RunGuarded(this, [this] { DateRangeChosen(); });
    });

    auto* listLayout = new QVBoxLayout(gbList);
    listLayout->addWidget(cboList);
    auto* rangeBox = new QVBoxLayout(gbDateRange);
    rangeBox->addWidget(cboDateRange);
    auto* rangeLayout = new QVBoxLayout(pnlDateRange);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    rangeLayout->addWidget(gbDateRange);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rgPtList);
    layout->addWidget(gbList, 1);
    layout->addWidget(pnlDateRange);
    gbList->hide();
    pnlDateRange->hide();
}

// Defined here because the header only declares TQLDateRangeDlg, and unique_ptr needs the full
// type to delete it.
TfrmPtSelOptns::~TfrmPtSelOptns() = default;

void TfrmPtSelOptns::SetSourceType() {
    FSrcType = SourceTypeOfIndex(rgPtList->ItemIndex());
}

void TfrmPtSelOptns::rgPtListClick() {
    const int index = rgPtList->ItemIndex();
    switch (SourceModeOfIndex(index)) {
    case TSourceMode::Hide:
        radHideSrcClick();
        break;
    case TSourceMode::Long:
        radLongSrcClick();
        break;
    case TSourceMode::Short:
        radShowSrcClick();
        break;
    }
    gbList->setTitle(SourceListCaption(index));
}

void TfrmPtSelOptns::radHideSrcClick() {
    cboList->SetPieces(QStringLiteral("2"));
    SetSourceType();
    FLastTopList.clear();
    pnlDateRange->hide();
    gbList->hide();
    cboList->SetCaption(QString());
    if (SetCaptionTopProc)
        SetCaptionTopProc();
    // There is no second list to pick from, so the patient list is asked for at once, with 0 in
    // place of an entry's number.
    SetPtListTop(0);
}

void TfrmPtSelOptns::radLongSrcClick() {
    cboList->SetPieces(QStringLiteral("2"));
    SetSourceType();
    FLastTopList.clear();
    if (SetCaptionTopProc)
        SetCaptionTopProc();
    cboList->Clear();
    cboList->SetSorted(false);
    cboList->SetLongList(true);
    // Providers show two pieces of each row and have no appointments to limit; clinics get the
    // date range panel with its default.
    if (FSrcType == 12) {
        cboList->SetPieces(QStringLiteral("2,3"));
        pnlDateRange->hide();
    } else {
        gbList->show();
        SetAppointmentRangeDefault();
    }
    // Comes after FSrcType, the pieces and the long-list mode are set, since OnNeedData picks the
    // kind of page by FSrcType.
    cboList->InitLongList(QString());
    gbList->show();
    cboList->SetCaption(QString());
}

void TfrmPtSelOptns::radShowSrcClick() {
    cboList->SetPieces(QStringLiteral("2"));
    SetSourceType();
    FLastTopList.clear();
    pnlDateRange->hide();
    if (SetCaptionTopProc)
        SetCaptionTopProc();
    cboList->Clear();
    cboList->SetLongList(false);
    cboList->SetSorted(true);
    TStringList entries;
    // A type without a case leaves the entries empty, and the list is then shown with nothing in
    // it.
    switch (FSrcType) {
    case 13:
        LoadTeamList(entries);
        break;
    case 14:
        LoadSpecialtyList(entries);
        break;
    case 17:
        LoadWardList(entries);
        break;
    case 18:
        LoadPTeamList(entries);
        break;
    default:
        break;
    }
    cboList->Items().AddStrings(entries);
    gbList->show();
    cboList->SetCaption(QString());
}

void TfrmPtSelOptns::SetAppointmentRangeDefault() {
    // The ranges are loaded on first use only. Later calls keep them, together with any range the
    // user has added, and keep the current choice unless the default below replaces it.
    if (cboDateRange->Items().Count() == 0) {
        TStringList ranges;
        LoadClinicDateRanges(ranges);
        cboDateRange->Items().AddStrings(ranges);
        cboDateRange->SetItemIndex(0);
    }
    const QString range = DefaultClinicDateRange();
    const QString start = Piece(range, u'^', 1);
    const QString stop = Piece(range, u'^', 2);
    // A default of "T-7^T" gives the id "T-7;T". If no entry has that id, "T-7;T^T-7 to T" is
    // added and selected, and piece 2, "T-7 to T", is what the combo shows.
    if (!IsBlankOrToday(start, stop)) {
        const QString id = start + u';' + stop;
        if (cboDateRange->SelectByID(id) < 0) {
            cboDateRange->Items().Add(id + u'^' + start + QStringLiteral(" to ") + stop);
            cboDateRange->SelectByID(id);
        }
    }
    // Noted here so that the default does not pass for the user's own change when the focus later
    // leaves the combo.
    FLastDateIndex = cboDateRange->ItemIndex();
    pnlDateRange->show();
}

void TfrmPtSelOptns::ListEntryChosen() {
    // Without a positive number nothing is passed on, so leaving an empty list does not ask for
    // the patients of source entry 0.
    if (cboList->ItemIEN() > 0)
        SetPtListTop(cboList->ItemIEN());
}

void TfrmPtSelOptns::AskDateRange() {
    if (!calApptRng->Execute(this)) {
        // After a cancel no range is selected, rather than the entry that opened the dialog.
        cboDateRange->SetItemIndex(-1);
        return;
    }
    // The id holds the relative dates and the caption the dialog's own text for them.
    const QString id = calApptRng->RelativeStart() + u';' + calApptRng->RelativeStop();
    cboDateRange->Items().Add(id + u'^' + calApptRng->TextOfStart() + QStringLiteral(" to ") +
                              calApptRng->TextOfStop());
    cboDateRange->SelectByID(id);
}

void TfrmPtSelOptns::DateRangeChosen() {
    if (cboDateRange->ItemIndex() >= 0 && cboDateRange->ItemID().toString() == QStringLiteral("S"))
        AskDateRange();
    // Read after AskDateRange, which moves the selection to the new range or to -1.
    FLastDateIndex = cboDateRange->ItemIndex();
    if (cboList->ItemIEN() > 0)
        SetPtListTop(cboList->ItemIEN());
}

void TfrmPtSelOptns::SetPtListTop(qint64 IEN) {
    // Calling an empty std::function throws, so without a callback the choice is simply not passed
    // on.
    if (SetPtListTopProc)
        SetPtListTopProc(IEN);
}

void InitPtSelOptnsModule() {
    MarkFormClassNotDialog(QStringLiteral("TfrmPtSelOptns"));
}

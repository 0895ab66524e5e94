/*
 * Lets the user choose the provider, location and time that current work is recorded under. Open
 * copies the shared Encounter into working fields, and picks on the clinic, admission and new
 * visit tabs overwrite those same fields, so the latest handler to run decides the visit. OKClick
 * checks the result and marks the dialog as accepted. Only then does ShowVisitDialog call
 * WriteBack to store the fields in Encounter, so cancelling leaves it as it was.
 */
#include "frmEncounter.h"

#include "access/FormClassRegistry.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "common/ScreenReader.h"
#include "controls/GuardedHandler.h"
#include "controls/QLComboBox.h"
#include "controls/QLDateBox.h"
#include "controls/QLDateRangeDlg.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "controls/uQV_Utils.h"
#include "data/oQV_PtData.h"
#include "data/rEntryNames.h"
#include "data/rJOV.h"
#include "data/rListPages.h"
#include "data/rPatientLookup.h"
#include "data/rServerDate.h"
#include "data/rVisitDates.h"
#include "data/uCore.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The location box is named by the label beside it, the tabs by the window's caption.
const TFormClassRegistration EncounterClass(QStringLiteral("TfrmEncounter"),
                                            QStringLiteral("(('Component = txtLocation' 'Label = lblLocation')"
                                                           " ('Component = pgeVisit'"
                                                           " 'Text = Provider & Location for Current Activities'))"));

const QString kNoLocation = QStringLiteral("< Select a location from the tabs below.... >");
const QString kVisitFormat = QStringLiteral("mmm dd,yy hh:nn");

// A TTBDateTime is not a count of days, so the sum is done on the converted TDateTime, where one
// unit is one day and month ends roll over.
TTBDateTime AddDays(TTBDateTime Day, int Days) {
    return DateTimeToTBDateTime(TBDateTimeToDateTime(Day) + Days);
}

// Zero and negative counts both give a plain "T"; 7 with a plus sign gives "T+7".
QString Relative(int Days, QChar Sign) {
    return Days <= 0 ? QStringLiteral("T") : QStringLiteral("T") + Sign + QString::number(Days);
}

// Pieces picks the columns to display and their order. The change handlers read the raw line
// instead, so altering the columns does not affect them.
TQLListBox* NewVisitList(const char* Name, const QString& Pieces, const QString& Tabs) {
    auto* list = new TQLListBox;
    list->setObjectName(QString::fromLatin1(Name));
    list->SetPieces(Pieces);
    list->SetTabPositions(Tabs);
    return list;
}

} // namespace

// Returns an empty string when nothing is wrong. The fraction of DateTime is the time of day, so a
// whole number is a date without a time, and midnight given as a bare date is refused too.
// Location 0 with DateTime 0 yields both the location and the date/time message.
QString VisitProblems(qint64 Location, TTBDateTime DateTime) {
    QString messages;
    if (Location <= 0)
        messages = QStringLiteral("A visit location has not been selected.");
    if (DateTime > 0 && DateTime == std::floor(DateTime))
        messages += QStringLiteral("\r\nA valid time has not been entered.");
    else if (DateTime <= 0)
        messages += QStringLiteral("\r\nA valid date/time has not been entered.");
    return messages;
}

// Compares whole days, so the hour does not matter: with a limit of "7", any time on the seventh
// day from today passes and the eighth day is too far. Blank or non-numeric text counts as 0,
// which makes any day after today too far.
bool VisitTooFarAhead(TTBDateTime DateTime, TTBDateTime Today, const QString& LimitText) {
    bool number = false;
    int limit = LimitText.trimmed().toInt(&number);
    if (!number)
        limit = 0;
    return std::floor(DateTime) > AddDays(std::floor(Today), limit);
}

// From counts back and Thru counts forward, so 30 and 7 give "(T-30 thru T+7)".
QString DateRangeText(int From, int Thru) {
    return u'(' + Relative(From, u'-') + QStringLiteral(" thru ") + Relative(Thru, u'+') + u')';
}

// The controls start without a parent; the layouts and the tab widget take them in later, and from
// then on they are deleted with the form.
TfrmEncounter::TfrmEncounter(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      cboPtProvider(new TQLComboBox),
      txtLocation(new QLineEdit(kNoLocation)),
      pgeVisit(new QTabWidget),
      tabClinic(new QWidget),
      tabAdmit(new QWidget),
      tabNewVisit(new QWidget),
      lstClinic(NewVisitList("lstClinic", QStringLiteral("3,2,4"), QStringLiteral("30,50"))),
      btnDateRange(NewButton("btnDateRange", QStringLiteral("Date Range..."), nullptr)),
      lstAdmit(NewVisitList("lstAdmit", QStringLiteral("3,5,4"), QStringLiteral("20"))),
      cboNewVisit(new TQLComboBox),
      calVisitDate(new TQLDateBox),
      ckbHistorical(new QCheckBox(QStringLiteral("Historical Visit: a visit that occurred at some time in the past "
                                                 "or at some other location (possibly non-KW) but is not used for "
                                                 "workload credit."))),
      cmdOK(NewOKButton(nullptr)),
      cmdCancel(NewButton("cmdCancel", QStringLiteral("&Cancel"), nullptr)) {
    SetName(QStringLiteral("frmEncounter"));
    setWindowTitle(QStringLiteral("Provider & Location for Current Activities"));
    cboPtProvider->setObjectName(QStringLiteral("cboPtProvider"));
    tabClinic->setObjectName(QStringLiteral("tabClinic"));
    tabAdmit->setObjectName(QStringLiteral("tabAdmit"));
    tabNewVisit->setObjectName(QStringLiteral("tabNewVisit"));
    cboPtProvider->SetCaption(QStringLiteral("Encounter Provider"));
    cboPtProvider->SetLongList(true);
    cboPtProvider->SetPieces(QStringLiteral("2,3"));
    txtLocation->setObjectName(QStringLiteral("txtLocation"));
    txtLocation->setReadOnly(true);
    pgeVisit->setObjectName(QStringLiteral("pgeVisit"));
    lstAdmit->SetCaption(QStringLiteral("Hospital Admissions"));
    cboNewVisit->setObjectName(QStringLiteral("cboNewVisit"));
    cboNewVisit->SetCaption(QStringLiteral("Visit Location"));
    cboNewVisit->SetLongList(true);
    cboNewVisit->SetPieces(QStringLiteral("2"));
    calVisitDate->setObjectName(QStringLiteral("calVisitDate"));
    calVisitDate->SetCaption(QStringLiteral("Date/Time of Visit"));
    calVisitDate->SetRequireTime(true);
    ckbHistorical->setObjectName(QStringLiteral("ckbHistorical"));
    ckbHistorical->setToolTip(QStringLiteral(
        "A historical visit or encounter is a visit that occurred at some time\r\nin the past or at some other "
        "location (possibly non-KW).  Although these\r\nare not used for workload credit, they can be used for "
        "setting up the\r\nJOV reminder maintenance system, or other non-workload-related reasons."));
    ckbHistorical->setToolTipDuration(30000);

    // FFilter is read when a page is requested, so Open has to set it before it fills this box.
    cboPtProvider->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboPtProvider->ForDataUse(FFilter == 1 ? ProviderListPage(StartFrom, Direction)
                                               : PersonListPage(StartFrom, Direction));
    };
    cboNewVisit->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboNewVisit->ForDataUse(QVLocationListPage(StartFrom, Direction));
    };
    // Wraps a handler so that it runs through RunGuarded and ignores the sender. Handler is
    // captured by value because the parameter is gone by the time the event fires.
    const auto guarded = [this](std::function<void()> Handler) {
        return [this, Handler](QObject*) { RunGuarded(this, Handler); };
    };
    lstClinic->OnChange = guarded([this] { ClinicChange(); });
    lstAdmit->OnChange = guarded([this] { AdmitChange(); });
    cboNewVisit->OnChange = guarded([this] { NewVisitChange(); });
    for (TQLListBox* list : {lstClinic, lstAdmit})
        list->OnDblClick = guarded([this] { OKClick(); });
    cboNewVisit->OnDblClick = guarded([this] { OKClick(); });
    // Qt sends textEdited for edits by the user and not for setText, so filling the box from code
    // does not pass for a choice.
    connect(calVisitDate, &QLineEdit::textEdited, this, [this] {
        if (!FFromSelf)
            RunGuarded(this, [this] { NewVisitChange(); });
    });
    calVisitDate->OnDateDialogClosed = guarded([this] { NewVisitChange(); });
    // Takes the date once more when editing ends, provided a location is already selected.
    connect(calVisitDate, &QLineEdit::editingFinished, this, [this] {
        if (cboNewVisit->ItemIndex() >= 0)
            RunGuarded(this, [this] { NewVisitChange(); });
    });
    connect(ckbHistorical, &QCheckBox::clicked, this, [this] { RunGuarded(this, [this] { NewVisitChange(); }); });
    connect(pgeVisit, &QTabWidget::currentChanged, this, [this] { RunGuarded(this, [this] { TabChange(); }); });
    connect(btnDateRange, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { DateRangeClick(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { OKClick(); }); });
    // Cancel and Escape both leave FOKPressed false, and that flag is what ShowVisitDialog goes
    // by.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { SetModalResult(mrCancel); });

    // The form owns the two tabs until Open adds them: in group mode they are never added.
    for (QWidget* tab : {tabClinic, tabAdmit}) {
        tab->setParent(this);
        tab->hide();
    }
    auto* clinic = new QVBoxLayout(tabClinic);
    clinic->addWidget(lstClinic, 1);
    clinic->addWidget(btnDateRange, 0, Qt::AlignLeft);
    auto* admit = new QVBoxLayout(tabAdmit);
    admit->addWidget(lstAdmit);
    auto* newVisit = new QFormLayout(tabNewVisit);
    AddLabelledRow(newVisit, QStringLiteral("Visit &Location:"), cboNewVisit);
    AddLabelledRow(newVisit, QStringLiteral("&Date/Time of Visit:"), calVisitDate);
    newVisit->addRow(ckbHistorical);
    ckbHistorical->setStyleSheet(QString());

    auto* header = new QFormLayout;
    AddLabelledRow(header, QStringLiteral("Encounter &Provider"), cboPtProvider);
    auto* lblLocation = new QLabel(QStringLiteral("Encounter Location"));
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    header->addRow(lblLocation, txtLocation);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(pgeVisit, 1);
    layout->addLayout(buttons);
    resize(560, 420);
}

// Call once on a new dialog, before it is shown, since it adds the tabs. A DefaultLocation of 0
// means there is none, and the New Visit tab then starts from the encounter's own location.
void TfrmEncounter::Open(qint64 DefaultLocation, bool NoLocationNeeded, TTBDateTime PCDate, qint64 Filter) {
    if (DefaultLocation != 0) {
        FDefaultLocation = DefaultLocation;
        FDefaultLocationName = EntryDisplayName(DefaultLocation, 44);
    }
    if (!ForAllPatients) {
        pgeVisit->addTab(tabClinic, QStringLiteral("Clinic Appointments"));
        pgeVisit->addTab(tabAdmit, QStringLiteral("Hospital Admissions"));
    }
    {
        // In group mode this is the first tab, so adding it makes it current and would fire
        // currentChanged. TabChange would then fill the New Visit page before the encounter's
        // values below are copied, and would not refill it later because the list is no longer
        // empty.
        QSignalBlocker quiet(pgeVisit);
        pgeVisit->addTab(tabNewVisit, QStringLiteral("New Visit"));
    }
    DoNotNeedLocation = NoLocationNeeded;
    FFilter = Filter;
    FPCDate = PCDate;
    cboPtProvider->InitLongList(Encounter->ProviderName());
    cboPtProvider->SelectByIEN(Encounter->Provider());

    // The tabs work on these copies, so Encounter stays untouched until WriteBack.
    FProvider = Encounter->Provider();
    FLocation = Encounter->Location();
    FLocationName = Encounter->LocationName();
    FDateTime = Encounter->DateTime();
    FVisitCategory = Encounter->VisitCategory();
    FStandAlone = Encounter->StandAlone();
    LoadEAFLSettings(FEncFutureLimit);
    int from = 0, thru = 0;
    FetchDefaultDateRange(from, thru, false);
    FRangeText = DateRangeText(from, thru);
    const TTBDateTime today = FetchServerToday();
    // With 30 and 7 the range runs from the start of the day 30 days ago to 23:59 seven days
    // ahead; the 0.2359 keeps the whole last day inside it.
    FFromDate = AddDays(today, -from);
    FThruDate = AddDays(today, thru) + 0.2359;
    // An admission, or an encounter without a date, is shown by its location name alone.
    if (FLocationName.isEmpty())
        txtLocation->setText(kNoLocation);
    else
        ShowLocationText(FVisitCategory != u'H' && FDateTime != 0 ? FormatTBDateTime(kVisitFormat, FDateTime)
                                                                   : QString());
    FOKPressed = false;
    CLINIC_TXT = QStringLiteral("Clinic Appointments / Visits");
    UpdateClinicCaption();
    pgeVisit->setCurrentWidget(ForAllPatients ? tabNewVisit : tabClinic);
    // Called directly because setCurrentWidget sends no signal when that tab is already current,
    // and the page would then stay empty.
    TabChange();
    // With no appointments to offer, the dialog moves on to New Visit; that switch fires
    // currentChanged, which fills the page. The test needs the clinic list loaded, so it has to
    // follow TabChange.
    if (!ForAllPatients && lstClinic->Count() == 0)
        pgeVisit->setCurrentWidget(tabNewVisit);
    if (User && !User->IsProvider())
        FocusSafely(cboPtProvider);
}

// The range text must be up to date before this runs. In group mode the clinic tab was never
// added, so indexOf gives -1 and Qt ignores the tooltip.
void TfrmEncounter::UpdateClinicCaption() {
    lstClinic->SetCaption(CLINIC_TXT + QStringLiteral("  ") + FRangeText);
    pgeVisit->setTabToolTip(pgeVisit->indexOf(tabClinic), lstClinic->Caption());
}

// Loads each page when it is first viewed. An empty list is taken as not loaded yet, so a filled
// one keeps its rows between tab switches, while a patient with no visits is looked up again each
// time the tab is opened.
void TfrmEncounter::TabChange() {
    QWidget* tab = pgeVisit->currentWidget();
    btnDateRange->setEnabled(tab == tabClinic);
    if (Patient) {
        if (tab == tabClinic && lstClinic->Count() == 0) {
            TStringList visits;
            LoadPatientVisits(visits, FFromDate, FThruDate);
            lstClinic->Items().AddStrings(visits.ToQStringList());
        } else if (tab == tabAdmit && lstAdmit->Count() == 0) {
            TStringList admissions;
            LoadPatientAdmissions(admissions, CurrentPatientDFN());
            lstAdmit->Items().AddStrings(admissions.ToQStringList());
        }
    }
    // An inpatient category starts the list without a location, since the admission's ward is not
    // offered as a new visit. Otherwise the default location comes first and the encounter's own
    // location is used when there is no default.
    if (tab == tabNewVisit && cboNewVisit->ListBox().Count() == 0) {
        QSignalBlocker quiet(cboNewVisit);
        if (FVisitCategory == u'H') {
            cboNewVisit->InitLongList(QString());
        } else if (FDefaultLocation != 0) {
            cboNewVisit->InitLongList(FDefaultLocationName);
            cboNewVisit->SelectByIEN(FDefaultLocation);
        } else {
            cboNewVisit->InitLongList(FLocationName);
            if (Encounter->Location() != 0)
                cboNewVisit->SelectByIEN(FLocation);
        }
        // A known visit time is offered again; without one the box starts at NOW, so a new visit
        // needs no typed date.
        FFromSelf = true;
        if (FDateTime != 0)
            calVisitDate->SetTBDateTime(FDateTime);
        else
            calVisitDate->setText(QStringLiteral("NOW"));
        FFromSelf = false;
    }
    if (ScreenReaderActive())
        pgeVisit->setFocus();
}

void TfrmEncounter::ShowLocationText(const QString& DateText) {
    txtLocation->setText(FLocationName + QStringLiteral("  ") + DateText);
}

// Losing the selection goes back to the encounter's own values, so a visit that is no longer
// selected cannot be stored.
void TfrmEncounter::ClinicChange() {
    if (lstClinic->ItemIndex() < 0) {
        FLocation = Encounter->Location();
        FLocationName = Encounter->LocationName();
        FDateTime = Encounter->DateTime();
        FVisitCategory = Encounter->VisitCategory();
        FStandAlone = Encounter->StandAlone();
        return;
    }
    const QString line = lstClinic->Items().Get(lstClinic->ItemIndex());
    // Piece 1 packs several values split by semicolons: in "V;time;64^...^NAME" the location is
    // 64, the name comes from piece 3 of the line, and the leading V makes the visit stand-alone.
    const QString id = Piece(line, u'^', 1);
    FLocation = Piece(id, u';', 3).toLongLong();
    FDateTime = Piece(id, u';', 2).toDouble();
    FLocationName = Piece(line, u'^', 3);
    FVisitCategory = u'A';
    FStandAlone = id.startsWith(u'V');
    ShowLocationText(FormatTBDateTime(kVisitFormat, FDateTime));
}

// Here the time and location are pieces 1 and 2 of the line itself, not packed as in a clinic
// line. Without a selection the working fields keep their values.
void TfrmEncounter::AdmitChange() {
    if (lstAdmit->ItemIndex() < 0)
        return;
    const QString line = lstAdmit->Items().Get(lstAdmit->ItemIndex());
    FLocation = Piece(line, u'^', 2).toLongLong();
    FLocationName = Piece(line, u'^', 3);
    FDateTime = Piece(line, u'^', 1).toDouble();
    FVisitCategory = u'H';
    FStandAlone = false;
    ShowLocationText(FormatTBDateTime(kVisitFormat, FDateTime));
}

// Uses FLocation, so the caller must set the location first. The historical box wins over
// everything else, and without a patient the category stays unknown as "?". Stand-alone follows
// from the category, so it is worked out last.
void TfrmEncounter::CategoryRule() {
    if (ckbHistorical->isChecked())
        FVisitCategory = u'E';
    else if (Patient)
        FVisitCategory = ServiceCategoryFor(u'A', FLocation, Patient->Inpatient());
    else
        FVisitCategory = u'?';
    FStandAlone = FVisitCategory == u'A';
}

// Runs for a change of location, date or the historical box and rereads all three, so the fields
// cannot mix old and new input. Without a location it returns early, and editing the date alone
// leaves an earlier pick in place.
void TfrmEncounter::NewVisitChange() {
    if (cboNewVisit->ItemIndex() < 0)
        return;
    FLocation = cboNewVisit->ItemIEN();
    FLocationName = cboNewVisit->DisplayText(cboNewVisit->ItemIndex());
    FDateTime = calVisitDate->TBDateTime();
    CategoryRule();
    ShowLocationText(calVisitDate->text());
}

void TfrmEncounter::DateRangeClick() {
    TQLDateRangeDlg dialog;
    dialog.SetInstruction(QStringLiteral("Show appointments / visits in the date range:"));
    dialog.SetLabelStart(QStringLiteral("From"));
    dialog.SetLabelStop(QStringLiteral("Through"));
    dialog.SetDateOnly(true);
    dialog.SetFormat(QStringLiteral("mmm d,yyyy"));
    dialog.SetTBDateStart(FFromDate);
    // The dialog deals in whole days, so the 23:59 is cut off here and added back to the answer
    // below.
    dialog.SetTBDateStop(std::floor(FThruDate));
    if (!dialog.Execute(this))
        return;
    FFromDate = dialog.TBDateStart();
    FThruDate = dialog.TBDateStop() + 0.2359;
    FRangeText = u'(' + dialog.RelativeStart() + QStringLiteral(" thru ") + dialog.RelativeStop() + u')';
    UpdateClinicCaption();
    // TabChange loads only an empty list, so clearing it is what makes the new range take effect.
    // The button is enabled only on the clinic tab, so that is the page reloaded.
    lstClinic->Clear();
    TabChange();
}

// When no location is needed and none is chosen, the date check is skipped too. Once a location is
// chosen, a date with a time is required even if the location was optional.
void TfrmEncounter::OKClick() {
    if (!(DoNotNeedLocation && FLocation <= 0)) {
        if (const QString problems = VisitProblems(FLocation, FDateTime); !problems.isEmpty()) {
            ShowMessageBox(problems, QStringLiteral("Incomplete Encounter Information"), MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // A visit beyond the limit is a question, not an error: answering No returns to the dialog
    // with the choices kept.
    if (VisitTooFarAhead(FDateTime, FetchServerToday(), FEncFutureLimit) &&
        ShowMessageBox(QStringLiteral("You have selected a visit with a date in the future.  Are you sure?"),
                       QStringLiteral("Visit Is In Future"), MB_YESNO | MB_ICONWARNING) == mrNo)
        return;
    // The provider is read from its box only now, as no change handler follows it; with nothing
    // selected, 0 is stored.
    FProvider = cboPtProvider->ItemIndex() >= 0 ? cboPtProvider->ItemIEN() : 0;
    FOKPressed = true;
    SetModalResult(mrOk);
}

void TfrmEncounter::WriteBack() const {
    Encounter->SetProvider(FProvider);
    Encounter->SetLocation(FLocation);
    Encounter->SetLocationName(FLocationName);
    Encounter->SetDateTime(FDateTime);
    Encounter->SetVisitCategory(FVisitCategory);
    Encounter->SetStandAlone(FStandAlone);
}

// Returns true only if OKClick accepted the entries and the guarded block got as far as reading
// that, since ok starts out false. WriteBack must come before Free, because the chosen values live
// in the dialog.
bool ShowVisitDialog(qint64 DefaultLocation, bool DoNotNeedLocation, TTBDateTime PCDate, qint64 Filter) {
    TfrmEncounter* dialog = CreateForm<TfrmEncounter>(nullptr);
    if (TForm* main = MainForm())
        dialog->SetFontSize(main->font().pointSize());
    bool ok = false;
    RunGuarded(dialog, [&] {
        dialog->Open(DefaultLocation, DoNotNeedLocation, PCDate, Filter);
        dialog->ShowModal();
        ok = dialog->OKPressed();
        if (ok)
            dialog->WriteBack();
    });
    dialog->Free();
    return ok;
}

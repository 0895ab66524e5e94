/*
 * Builds an encounter page with one grid row per vital, showing the last recorded value and date
 * beside the boxes for a new one. The first display fills the pain list, the default units, the
 * date and the last vitals, which are kept in the shared uVitalOld. One event filter on the entry
 * controls moves the row pointer, handles Enter and starts the check of a value once its row's
 * controls are left. OK2SaveVitals decides whether the entries may be kept, and AssignVitals turns
 * them into the upload in the shared UvitalNew. FChangingFocus keeps the page's own message boxes
 * from setting off further checks.
 */
#include "fEncVitals.h"

#include "fEncounterFrame.h"
#include "fVitalsDate.h"

#include "access/FormClassRegistry.h"
#include "common/FontHelpers.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "controls/QLDateBox.h"
#include "controls/uQV_Utils.h"
#include "data/JOVData.h"
#include "data/Patient.h"
#include "data/rJOV.h"
#include "data/rVitals.h"
#include "data/uCore.h"
#include "platform/AlignLayout.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

TfrmEncVitals* frmEncVitals = nullptr;

namespace {

const TFormClassRegistration EncVitalsClass(QStringLiteral("TfrmEncVitals"),
                                            QStringLiteral("(('Component = gpVitals' 'Status = stsDefault')"
                                                           " ('Component = lblVitPointer' 'Status = stsNoValue'))"));

// Used for the last-measure dates and the missing-date question. LoadPage sizes the columns with a
// sample in this shape, so the two have to change together.
const QString kDateFormat = QStringLiteral("mmm dd,yy@hh:nn");
const QString kMissingDate = QStringLiteral("Missing Vitals Entry Date");
const QString kNotLoaded = QStringLiteral("N/A");

// The grid's columns: the pointer, then the four of the page.
enum { colPointer, colDate, colLast, colVital, colEntry, colUnit };

// The rows of the vitals, by type; the date box is row 0.
int RowOf(TVitalType Type) {
    // These numbers must agree with the order of the vital names in the constructor and with the
    // rows in FEntries. A type without a row gives -1, which callers test before indexing the
    // label lists.
    switch (Type) {
    case TVitalType::Temperature: return 1;
    case TVitalType::Pulse: return 2;
    case TVitalType::Respiration: return 3;
    case TVitalType::BloodPressure: return 4;
    case TVitalType::Height: return 5;
    case TVitalType::Weight: return 6;
    case TVitalType::Pain: return 7;
    default: return -1;
    }
}

// The date row plus seven vitals. It also sizes the label lists, whose slot 0 stays null because
// the date row has no last measure.
constexpr int kRows = 8;
constexpr int kDateTag = 11;

QLineEdit* NewEdit(const char* Name, QWidget* Parent) {
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    return edit;
}

// Typed text never becomes a new list entry, and Qt's own completer is switched off because
// CompleteUnitText does the completing. The first unit given is the default, since LoadPage
// selects index 0.
QComboBox* NewUnitCombo(const char* Name, const QStringList& Units, QWidget* Parent) {
    auto* combo = new QComboBox(Parent);
    combo->setObjectName(QLatin1String(Name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->addItems(Units);
    return combo;
}

QStringList ComboEntries(const QComboBox* Combo) {
    QStringList entries;
    for (int i = 0; i < Combo->count(); ++i)
        entries << Combo->itemText(i);
    return entries;
}

} // namespace

// Members are initialised in the order the class declares them, so gpVitals has to be declared
// before the controls and the layout that take it as parent.
TfrmEncVitals::TfrmEncVitals(TComponent* AOwner, QWidget* Parent)
    : TfrmJOVBase(AOwner, Parent),
      gpVitals(NewPanel("gpVitals", this)),
      lblVitPointer(new QLabel(QStringLiteral(">"), gpVitals)),
      txtMeasDate(new TQLDateBox(gpVitals)),
      txtMeasTemp(NewEdit("txtMeasTemp", gpVitals)),
      cboTemp(NewUnitCombo("cboTemp", {QStringLiteral("F"), QStringLiteral("C")}, gpVitals)),
      txtMeasPulse(NewEdit("txtMeasPulse", gpVitals)),
      txtMeasResp(NewEdit("txtMeasResp", gpVitals)),
      txtMeasBP(NewEdit("txtMeasBP", gpVitals)),
      txtMeasHt(NewEdit("txtMeasHt", gpVitals)),
      cboHeight(NewUnitCombo("cboHeight", {QStringLiteral("IN"), QStringLiteral("CM")}, gpVitals)),
      txtMeasWt(NewEdit("txtMeasWt", gpVitals)),
      cboWeight(NewUnitCombo("cboWeight", {QStringLiteral("LB"), QStringLiteral("KG")}, gpVitals)),
      cboPain(new QComboBox(gpVitals)),
      FGrid(new QGridLayout(gpVitals)) {
    SetName(QStringLiteral("frmEncVitals"));
    setWindowTitle(QStringLiteral("Vitals"));
    FTabName = EncounterTabs::Vitals;
    lblVitPointer->setObjectName(QStringLiteral("lblVitPointer"));
    lblVitPointer->setAccessibleName(QStringLiteral("Current vital"));
    txtMeasDate->setObjectName(QStringLiteral("txtMeasDate"));
    txtMeasDate->SetCaption(QStringLiteral("Current Vital Date "));
    cboPain->setObjectName(QStringLiteral("cboPain"));

    // Each entry holds the control, its tag and its grid row. The tag picks the vital type in
    // RefuseEntry and the column below: 7 to 9 are units, 10 is pain. A value and its unit share a
    // row, as txtMeasTemp (tag 2) and cboTemp (tag 7) share row 1. The order of the list is also
    // the tab order.
    FEntries = {
        {txtMeasDate, kDateTag, 0},  {txtMeasTemp, 2, 1},  {cboTemp, 7, 1},   {txtMeasPulse, 4, 2},
        {txtMeasResp, 3, 3},         {txtMeasBP, 1, 4},    {txtMeasHt, 5, 5}, {cboHeight, 8, 5},
        {txtMeasWt, 6, 6},           {cboWeight, 9, 6},    {cboPain, 10, 7},
    };

    const QStringList headers{QStringLiteral("Date"), QStringLiteral("Last Measure"), QStringLiteral("Vital")};
    for (int column = 0; column < headers.size(); ++column) {
        auto* header = new QLabel(headers[column], gpVitals);
        header->setObjectName(QStringLiteral("lblHeader%1").arg(column + 1));
        FGrid->addWidget(header, 0, colDate + column);
    }
    FGrid->addWidget(txtMeasDate, 0, colEntry, 1, 2);
    const QStringList vitals{QStringLiteral("Temp"),   QStringLiteral("Pulse"),  QStringLiteral("Resp"),
                             QStringLiteral("B/P"),    QStringLiteral("Height"), QStringLiteral("Weight"),
                             QStringLiteral("Pain Scale")};
    FLastDate.resize(kRows, nullptr);
    FLastMeasure.resize(kRows, nullptr);
    for (int row = 1; row < kRows; ++row) {
        FLastDate[size_t(row)] = new QLabel(kNotLoaded, gpVitals);
        FLastDate[size_t(row)]->setObjectName(QStringLiteral("lblDate%1").arg(row));
        FLastMeasure[size_t(row)] = new QLabel(kNotLoaded, gpVitals);
        FLastMeasure[size_t(row)]->setObjectName(QStringLiteral("lblLast%1").arg(row));
        auto* name = new QLabel(vitals[row - 1], gpVitals);
        name->setObjectName(QStringLiteral("lblVital%1").arg(row));
        FGrid->addWidget(FLastDate[size_t(row)], row, colDate);
        FGrid->addWidget(FLastMeasure[size_t(row)], row, colLast);
        FGrid->addWidget(name, row, colVital);
    }
    for (const TEntry& entry : FEntries) {
        // The date box is already placed, and its row 0 would index the vital names at -1.
        if (entry.Tag == kDateTag)
            continue;
        const bool unit = entry.Tag >= 7 && entry.Tag <= 9;
        FGrid->addWidget(entry.Control, entry.Row, unit ? colUnit : colEntry, 1, entry.Tag == 10 ? 2 : 1);
        // The spoken name of an entry is its vital's.
        entry.Control->setAccessibleName(vitals[entry.Row - 1] + (unit ? QStringLiteral(" unit") : QString()));
        // The name labels must be in the grid by now, because they are looked up by position. Only
        // the value control becomes the buddy; the unit would otherwise take it over, coming later
        // in the list.
        if (auto* name = qobject_cast<QLabel*>(FGrid->itemAtPosition(entry.Row, colVital)->widget()))
            if (!unit)
                name->setBuddy(entry.Control);
    }
    FGrid->addWidget(lblVitPointer, 0, colPointer);
    // The empty column and row after the last ones take the spare space, so the entries stay
    // together at the top left when the page grows.
    FGrid->setColumnStretch(colUnit + 1, 1);
    FGrid->setRowStretch(kRows, 1);
    SetAlign(gpVitals, TAlign::alClient);

    // The keyboard order is the grid's, row by row; the page's OK and Cancel follow.
    QWidget* previous = nullptr;
    for (const TEntry& entry : FEntries) {
        if (previous)
            setTabOrder(previous, entry.Control);
        previous = entry.Control;
        entry.Control->installEventFilter(this);
    }
    setTabOrder(previous, btnOK);
    setTabOrder(btnOK, btnCancel);

    // textEdited fires only for the user's typing, so text set by the program, including by
    // CompleteUnitText itself, does not come back here.
    for (QComboBox* combo : {cboTemp, cboHeight, cboWeight})
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, combo](const QString& Typed) { CompleteUnitText(combo, Typed); });
}

// The page is loaded on its first display only, so coming back to it keeps what was typed.
void TfrmEncVitals::DisplayPage() {
    TfrmJOVBase::DisplayPage();
    if (!FDataLoaded && !FChangingFocus)
        LoadPage();
}

void TfrmEncVitals::LoadPage() {
    const QScopedValueRollback loading(FLoading, true);
    FDataLoaded = true;
    QFont f = font();
    f.setPointSize(MainFontSize());
    setFont(f);
    const int rowHeight = StandardLineHeight() + FGrid->contentsMargins().top() + 2;
    for (int row = 0; row < kRows; ++row)
        FGrid->setRowMinimumHeight(row, rowHeight);
    // Wide enough for a full date and time or the heading, whichever is wider in the main font.
    const int columnWidth = std::max(MainCanvasTextWidth(QStringLiteral("Dec 30,26@23:59")) + 8,
                                     MainCanvasTextWidth(QStringLiteral("Last Measure")));
    for (int column = colDate; column <= colVital; ++column)
        FGrid->setColumnMinimumWidth(column, columnWidth);
    // The list shows the line without its carets while the whole line is kept as item data for
    // PainScore. A line "4^ - x" would show as "4 - x" and score "4".
    cboPain->clear();
    for (const QString& line : PainScaleLines())
        cboPain->addItem(QString(line).remove(u'^'), line);
    // Adding items to an empty combo box selects the first one. Without this reset HasData would
    // report a pain score nobody chose.
    cboPain->setCurrentIndex(-1);
    for (QComboBox* combo : {cboTemp, cboHeight, cboWeight})
        combo->setCurrentIndex(0);
    // A date already in the box is kept; only an empty one takes the visit's.
    if (txtMeasDate->TBDateTime() <= 0)
        txtMeasDate->SetTBDateTime(EncounterData().VisitDateTime());
    // The list is fetched only while it is empty and a patient is set, so vitals already held are
    // shown without another load.
    if (uVitalOld.Count() == 0 && Patient)
        LoadLastVitals(uVitalOld, Patient->DFN());
    ShowLastVitals();
}

// Each line carries the type code in piece 2, the value in piece 3 and the date in piece 4. Types
// without a row are skipped, a row without a line keeps "N/A", and the later of two lines for one
// type wins.
void TfrmEncVitals::ShowLastVitals() {
    for (const QString& line : uVitalOld.ToQStringList()) {
        const TVitalType type = VitalTypeOfReplyCode(Piece(line, u'^', 2));
        const int row = RowOf(type);
        if (row < 0)
            continue;
        // The server keeps F, IN and LB: no unit shows both systems.
        FLastMeasure[size_t(row)]->setText(FormatVitalValue(Piece(line, u'^', 3), type, QString()));
        FLastDate[size_t(row)]->setText(FormatTBDateTime(kDateFormat, Piece(line, u'^', 4).toDouble()));
    }
}

QLabel* TfrmEncVitals::LastMeasureLabel(TVitalType Type) const {
    const int row = RowOf(Type);
    return row < 0 ? nullptr : FLastMeasure[size_t(row)];
}

QLabel* TfrmEncVitals::LastDateLabel(TVitalType Type) const {
    const int row = RowOf(Type);
    return row < 0 ? nullptr : FLastDate[size_t(row)];
}

// The pointer leads into FEntries, so it holds only while that list is not changed; the
// constructor fills it once. Objects that are not entries give null.
const TfrmEncVitals::TEntry* TfrmEncVitals::EntryOf(const QObject* Control) const {
    for (const TEntry& entry : FEntries)
        if (entry.Control == Control)
            return &entry;
    return nullptr;
}

// A unit box leads to its value, so leaving either one checks the same entry. The date and pain
// controls give null and so get no check on leaving.
QLineEdit* TfrmEncVitals::EditOf(QWidget* Control) const {
    if (Control == cboTemp)
        return txtMeasTemp;
    if (Control == cboHeight)
        return txtMeasHt;
    if (Control == cboWeight)
        return txtMeasWt;
    for (QLineEdit* edit : {txtMeasTemp, txtMeasPulse, txtMeasResp, txtMeasBP, txtMeasHt, txtMeasWt})
        if (edit == Control)
            return edit;
    return nullptr;
}

QComboBox* TfrmEncVitals::UnitComboOf(QLineEdit* Edit) const {
    if (Edit == txtMeasTemp)
        return cboTemp;
    if (Edit == txtMeasHt)
        return cboHeight;
    if (Edit == txtMeasWt)
        return cboWeight;
    return nullptr;
}

// Moving between a value and its unit stays on one row and leaves the layout alone. A null or
// foreign control leaves the pointer where it was.
void TfrmEncVitals::SetVitPointer(QWidget* Control) {
    const TEntry* entry = EntryOf(Control);
    if (!entry || entry->Row == FPointerRow)
        return;
    FPointerRow = entry->Row;
    FGrid->removeWidget(lblVitPointer);
    FGrid->addWidget(lblVitPointer, FPointerRow, colPointer);
}

bool TfrmEncVitals::eventFilter(QObject* Watched, QEvent* Event) {
    auto* control = qobject_cast<QWidget*>(Watched);
    const TEntry* entry = EntryOf(Watched);
    if (!control || !entry)
        return TfrmJOVBase::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::FocusIn:
        SetVitPointer(control);
        break;
    case QEvent::FocusOut:
        // A box must not open while the focus is on its way: the check waits until it arrived.
        if (!FChangingFocus && EditOf(control))
            QTimer::singleShot(0, this, [this, control] { EntryLeft(control); });
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        // Return and the keypad's Enter act like Tab here, except that the pain box, the last
        // entry, goes straight to OK. The key is consumed, so it does not also reach the control.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            break;
        if (control == cboPain) {
            btnOK->setFocus();
        } else {
            focusNextChild();
            SetVitPointer(QApplication::focusWidget());
        }
        return true;
    }
    default:
        break;
    }
    return TfrmJOVBase::eventFilter(Watched, Event);
}

// Runs after the focus has settled. Going from txtMeasTemp to cboTemp checks nothing yet; going on
// from cboTemp to txtMeasPulse checks the temperature with the unit then chosen.
void TfrmEncVitals::EntryLeft(QWidget* Control) {
    if (FChangingFocus || FClosing || !isVisible())
        return;
    QLineEdit* edit = EditOf(Control);
    if (!edit)
        return;
    // Between a value and its unit the entry is not left yet.
    QWidget* now = ActiveEditorControl();
    const QComboBox* unit = UnitComboOf(edit);
    if (now && (now == edit || (unit && (now == unit || unit->isAncestorOf(now)))))
        return;
    // The height is rewritten first because the check reads the text of the box.
    if (edit == txtMeasHt)
        NormaliseHeight();
    RefuseEntry(edit);
}

bool TfrmEncVitals::RefuseEntry(QLineEdit* Edit) {
    const TEntry* entry = EntryOf(Edit);
    const TVitalType type = VitalTypeOfTag(entry ? entry->Tag : 0);
    const QComboBox* unit = UnitComboOf(Edit);
    if (!ValidateVitalEntry(type, Edit->text().trimmed(), unit ? unit->currentText() : QString(), &VitalRateCheck))
        return false;
    // The message box takes the focus from the entry, which would queue another check. The flag
    // stays set until the focus is back on the entry and is restored on return.
    const QScopedValueRollback changing(FChangingFocus, true);
    ShowMessageBox(InvalidVitalMessage(type), QStringLiteral("Invalid Vitals Value"), MB_OK | MB_ICONERROR);
    Edit->setFocus();
    SetVitPointer(Edit);
    return true;
}

// The text is set only when it differs, since setText moves the cursor to the end and drops the
// undo history.
void TfrmEncVitals::NormaliseHeight() {
    const QString height = ParseHeight(txtMeasHt->text());
    if (height != txtMeasHt->text())
        txtMeasHt->setText(height);
}

// Typed text is replaced by the list entry it completes to, and text that matches no entry is
// erased. While the list is open the choice is left to the list.
void TfrmEncVitals::CompleteUnitText(QComboBox* Combo, const QString& Typed) {
    if (FLoading || Combo->view()->isVisible())
        return;
    const int index = Combo->findText(CompleteUnit(ComboEntries(Combo), Typed));
    Combo->setCurrentIndex(index);
    if (index < 0)
        Combo->clearEditText();
}

// Units and the date do not count as data, because the page fills them in by itself.
bool TfrmEncVitals::HasData() const {
    for (const QLineEdit* edit : {txtMeasTemp, txtMeasPulse, txtMeasResp, txtMeasBP, txtMeasHt, txtMeasWt})
        if (!edit->text().isEmpty())
            return true;
    return cboPain->currentIndex() >= 0;
}

// True lets the caller go on: nothing was entered, the entries were discarded, or they passed. For
// a missing date, Yes takes the encounter date and continues with the checks below, while No leads
// to the discard question; No there as well keeps the entries and returns false.
bool TfrmEncVitals::OK2SaveVitals() {
    if (!HasData())
        return true;
    if (txtMeasDate->TBDateTime() <= 0) {
        const TTBDateTime visit = EncounterData().VisitDateTime();
        const QString question = QStringLiteral("Entered vitals information can not be saved without a Date.\r\n"
                                                "Do you wish to use the encounter date of ") +
                                 FormatTBDateTime(kDateFormat, visit) + u'?';
        if (ShowMessageBox(question, kMissingDate, MB_YESNO | MB_ICONQUESTION) == 6) {
            txtMeasDate->SetTBDateTime(visit);
        } else if (ShowMessageBox(QStringLiteral("Discard entered vitals information?"), kMissingDate,
                                  MB_YESNO | MB_ICONQUESTION) == 6) {
            CleanUp();
            return true;
        } else {
            return false;
        }
    }
    // A value refused on leaving it is still there: it is not sent.
    NormaliseHeight();
    // The loop stops at the first refused value, so one message appears and the focus stays on
    // that entry.
    for (QLineEdit* edit : {txtMeasBP, txtMeasTemp, txtMeasResp, txtMeasPulse, txtMeasHt, txtMeasWt})
        if (RefuseEntry(edit))
            return false;
    return true;
}

QString TfrmEncVitals::PainScore() const {
    const int index = cboPain->currentIndex();
    return index < 0 ? QString() : Piece(cboPain->itemData(index).toString(), u'^', 1);
}

// Values are trimmed just as RefuseEntry trims them, so the text checked is the text sent. Units
// are passed along even when their value is empty.
TVitalEntries TfrmEncVitals::Entries() const {
    TVitalEntries entries;
    entries.BP = txtMeasBP->text().trimmed();
    entries.Pain = PainScore();
    entries.WeightUnit = cboWeight->currentText();
    entries.Weight = txtMeasWt->text().trimmed();
    entries.HeightUnit = cboHeight->currentText();
    entries.Height = txtMeasHt->text().trimmed();
    entries.Pulse = txtMeasPulse->text().trimmed();
    entries.Resp = txtMeasResp->text().trimmed();
    entries.TempUnit = cboTemp->currentText();
    entries.Temp = txtMeasTemp->text().trimmed();
    return entries;
}

// False means the date was not accepted, and UvitalNew is then not rebuilt. The height is
// normalised here too, so the upload does not depend on OK2SaveVitals having run before.
bool TfrmEncVitals::AssignVitals() {
    TTBDateTime date = txtMeasDate->TBDateTime();
    if (!CheckVitalsDate(date, false))
        return false;
    NormaliseHeight();
    BuildVitalsUpload(UvitalNew, Entries(), Patient ? Patient->DFN() : QString(), EncounterFormLocation(),
                      VitalProviderIEN(), date);
    return true;
}

// Values, pain and date are emptied but the units keep their choice. FDataLoaded stays set, so the
// next display does not fill the date in again.
void TfrmEncVitals::CleanUp() {
    const QScopedValueRollback loading(FLoading, true);
    for (QLineEdit* edit : {txtMeasTemp, txtMeasPulse, txtMeasResp, txtMeasBP, txtMeasHt, txtMeasWt})
        edit->clear();
    cboPain->setCurrentIndex(-1);
    txtMeasDate->clear();
}

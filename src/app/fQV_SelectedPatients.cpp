/*
 * Shows the group's patients as rows and lets the user remove some or all of them, or sort them by
 * a column. A row pairs a caret-separated text record with a borrowed pointer to the patient's
 * data; the data itself is released through the shared group list, not by the rows. Removal and
 * sorting both gather the rows to keep, empty the list and fill it again, and rows must be gone
 * before their data is. Changes to the set of rows end in ListChanged, which updates the header
 * and the actions and then tells the owner through OnListChanged.
 */
#include "fQV_SelectedPatients.h"

#include "PtSelRules.h"

#include "access/KW508AccessibilityRouter.h"
#include "access/KW508AccessibilityManagerBase.h"
#include "access/managers/CaptionListView508Manager.h"
#include "common/ScreenReader.h"
#include "common/MessageBox.h"
#include "controls/ActionButton.h"
#include "controls/CaptionListView.h"
#include "controls/GuardedHandler.h"
#include "controls/uQV_Utils.h"
#include "data/oQV_PtData.h"
#include "platform/Application.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {

// The order must match the pieces RowRecord joins and the piece numbers given to SetPieces, since
// a column shows the piece at its own position.
const QStringList kColumns = {QStringLiteral("Patient Name"), QStringLiteral("SSN"),       QStringLiteral("Age"),
                              QStringLiteral("Sex"),          QStringLiteral("Location"),  QStringLiteral("Admission"),
                              QStringLiteral("Primary Team"), QStringLiteral("Primary Provider")};
// Counts from zero within kColumns; moving the location column means changing this too.
constexpr int kLocationColumn = 4;
const QColor kCream(255, 251, 240);

// Rows of patients with a location stand out on cream.
class TLocationRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
        QStyledItemDelegate::initStyleOption(Option, Index);
        const QString location = Index.sibling(Index.row(), kLocationColumn).data(Qt::DisplayRole).toString();
        Option->backgroundBrush = location.isEmpty() ? Option->palette.base() : QBrush(kCream);
    }
};

// Zero or a negative value stands for no admission and leaves the cell blank; otherwise the date
// alone is shown, without its time.
QString AdmissionText(TTBDateTime AdmitTime) {
    if (AdmitTime <= 0)
        return {};
    return QLocale::system().toString(DateTimeFromValue(TBDateTimeToDateTime(AdmitTime)).date(), QLocale::ShortFormat);
}

// Name is piece 1 and Location piece 5, which is column 4 counted from zero. A new field needs its
// heading in kColumns and its number in SetPieces as well.
QString RowRecord(TPatientData& Data, const QString& Location) {
    TPatient& p = Data.Patient();
    return QStringList{p.Name(),
                       p.SSN(),
                       QString::number(p.Age()),
                       QString(p.Sex()),
                       Location,
                       AdmissionText(p.AdmitTime()),
                       p.PrimaryTeam(),
                       p.PrimaryProvider()}
        .join(u'^');
}

void Speak(const QString& Text) {
    if (ScreenReaderFrameworkActive())
        ScreenReaderInstance().Speak(Text);
}

} // namespace

TfrmQV_SelectedPatients::TfrmQV_SelectedPatients(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      lvQvPtList(new TCaptionListView),
      pnlTools(new QWidget),
      lblList(new QLabel(QStringLiteral("Patients &list for quorvel/encounters"))),
      tbTools(new QWidget),
      acRemove(new QAction(QStringLiteral("&Remove"), this)),
      acRemoveAll(new QAction(QStringLiteral("Remove A&ll"), this)),
      bbRemove(new QPushButton),
      bbRemoveAll(new QPushButton) {
    SetName(QStringLiteral("frmQV_SelectedPatients"));
    lvQvPtList->setObjectName(QStringLiteral("lvQvPtList"));
    pnlTools->setObjectName(QStringLiteral("pnlTools"));
    tbTools->setObjectName(QStringLiteral("tbTools"));
    lblList->setObjectName(QStringLiteral("lblList"));
    acRemove->setObjectName(QStringLiteral("acRemove"));
    acRemoveAll->setObjectName(QStringLiteral("acRemoveAll"));
    bbRemove->setObjectName(QStringLiteral("bbRemove"));
    bbRemoveAll->setObjectName(QStringLiteral("bbRemoveAll"));
    acRemove->setToolTip(QStringLiteral("Remove patient from the list"));
    acRemove->setEnabled(false);
    acRemoveAll->setEnabled(false);
    // Button, tool bar and double-click all go through the action, so enabling or disabling it
    // governs them together.
    connect(acRemove, &QAction::triggered, this, [this] { RunGuarded(this, [this] { RemoveExecute(); }); });
    connect(acRemoveAll, &QAction::triggered, this, [this] { RunGuarded(this, [this] { RemoveAllExecute(); }); });
    FollowAction(bbRemove, acRemove);
    FollowAction(bbRemoveAll, acRemoveAll);

    lvQvPtList->SetPieces(QStringLiteral("1,2,3,4,5,6,7,8"));
    for (const QString& caption : kColumns)
        lvQvPtList->AddColumn(caption, lvQvPtList->fontMetrics().horizontalAdvance(caption) + 8);
    lvQvPtList->SetCaption(QStringLiteral("Patients list for quorvel/encounters"));
    lvQvPtList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvQvPtList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvQvPtList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvQvPtList->setRootIsDecorated(false);
    lvQvPtList->setItemDelegate(new TLocationRowDelegate(lvQvPtList));
    // Under a screen reader the list is to announce its values and item changes: that comes
    // with the managers of the standard and list controls.
    lvQvPtList->header()->setSectionsClickable(true);
    connect(lvQvPtList->header(), &QHeaderView::sectionClicked, this, &TfrmQV_SelectedPatients::SortByColumn);
    connect(lvQvPtList, &QAbstractItemView::doubleClicked, acRemove, &QAction::trigger);
    // The connection belongs to the current selection model; giving the view another model would
    // replace that object, and Remove would no longer follow the selection.
    connect(lvQvPtList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmQV_SelectedPatients::setActionStatus);
    lblList->setBuddy(lvQvPtList);

    auto* toolBar = new QHBoxLayout(tbTools);
    toolBar->setContentsMargins(0, 0, 0, 0);
    for (QAction* action : {acRemove, acRemoveAll}) {
        auto* button = new QPushButton;
        // Drops the "ac" prefix: acRemove gives btnRemove.
        button->setObjectName(QStringLiteral("btn") + action->objectName().mid(2));
        FollowAction(button, action);
        toolBar->addWidget(button);
    }
    tbTools->hide();
    auto* tools = new QHBoxLayout(pnlTools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(lblList, 1);
    tools->addWidget(tbTools);
    tools->addWidget(bbRemove);
    tools->addWidget(bbRemoveAll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlTools);
    layout->addWidget(lvQvPtList, 1);
    // With no rows yet, this hides the header and leaves both actions disabled.
    ListChanged();
}

int TfrmQV_SelectedPatients::RowCount() const {
    return lvQvPtList->Count();
}

// Pointers come in the order shown, so sorting changes it. They are borrowed and hold only until
// the patient is removed.
std::vector<TPatientData*> TfrmQV_SelectedPatients::RowData() const {
    std::vector<TPatientData*> data;
    for (int i = 0; i < lvQvPtList->Count(); ++i)
        data.push_back(static_cast<TPatientData*>(lvQvPtList->GetObj(i)));
    return data;
}

// Only ever widens: a text of 90 pixels wants 106, so a column of 80 grows and one of 120 stays.
void TfrmQV_SelectedPatients::FitColumn(int Column, const QString& Text) {
    const int wanted = lvQvPtList->fontMetrics().horizontalAdvance(Text) + 16;
    if (lvQvPtList->columnWidth(Column) < wanted)
        lvQvPtList->setColumnWidth(Column, wanted);
}

// A null patient adds no row and sends no notice. The row keeps the pointer, so aPtData must
// outlive it.
void TfrmQV_SelectedPatients::addPatientData(TPatientData* aPtData, const QString& aLocation) {
    if (!aPtData)
        return;
    const QString record = RowRecord(*aPtData, aLocation);
    lvQvPtList->Add(record, aPtData);
    // Splitting keeps empty pieces, so a patient without a location still yields a cell per column
    // and the indexes stay aligned.
    const QStringList cells = record.split(u'^');
    for (int column = 0; column < cells.size(); ++column)
        FitColumn(column, cells[column]);
    ListChanged();
}

// Appends to the rows already there, so a fresh load needs ClearRows first. OnListChanged runs
// once for each patient added, not once for the load.
void TfrmQV_SelectedPatients::loadFromList(const std::vector<std::unique_ptr<TPatientData>>& aList) {
    for (const auto& data : aList)
        addPatientData(data.get(), QStringLiteral("???"));
}

// Takes the patient out of the shared group only; his row must already be gone, as RemoveExecute
// sees to.
void TfrmQV_SelectedPatients::removePatientFromList(TPatientData* aPatient) {
    RemoveFromSelectedList(aPatient);
}

// Empties the view alone; the patients stay in the group, unlike with RemoveAllExecute.
void TfrmQV_SelectedPatients::ClearRows() {
    lvQvPtList->Clear();
    ListChanged();
}

// Both vectors run in parallel: Data needs an entry for each of Records. No notice is sent from
// here, so the caller must follow up with ListChanged or setActionStatus.
void TfrmQV_SelectedPatients::Refill(const std::vector<QString>& Records, const std::vector<TPatientData*>& Data) {
    lvQvPtList->Clear();
    for (size_t i = 0; i < Records.size(); ++i)
        lvQvPtList->Add(Records[i], Data[i]);
}

void TfrmQV_SelectedPatients::RemoveExecute() {
    const QModelIndexList selected = lvQvPtList->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        ShowMessageBox(QStringLiteral("There is no selected patient"), QStringLiteral("Warning"), MB_ICONWARNING);
        return;
    }
    // Marking rows by number makes the order of the selection irrelevant. With rows A, B, C and B
    // selected, the marks are false, true, false: A and C are kept, B is freed.
    std::vector<bool> removed(lvQvPtList->Count(), false);
    for (const QModelIndex& index : selected)
        removed[index.row()] = true;
    std::vector<QString> records;
    std::vector<TPatientData*> kept;
    std::vector<TPatientData*> freed;
    for (int i = 0; i < lvQvPtList->Count(); ++i) {
        auto* data = static_cast<TPatientData*>(lvQvPtList->GetObj(i));
        if (removed[i]) {
            freed.push_back(data);
        } else {
            records.push_back(lvQvPtList->Get(i));
            kept.push_back(data);
        }
    }
    // The rows go first, so that none shows a record being freed.
    Refill(records, kept);
    for (TPatientData* data : freed)
        removePatientFromList(data);
    // The pointers in freed may no longer be followed here; only their number is used.
    Speak(RemovedSpeech(static_cast<int>(freed.size())));
    // Comes after both the rows and the group have changed, so OnListChanged finds them in
    // agreement.
    ListChanged();
    FocusSafely(lvQvPtList);
}

void TfrmQV_SelectedPatients::RemoveAllExecute() {
    if (lvQvPtList->Count() > 0) {
        try {
            // Rows go before the records they point to, the same order as in RemoveExecute.
            lvQvPtList->Clear();
            SelectedPatients.clear();
            Speak(QStringLiteral("Selected patients list is now empty"));
        } catch (...) {
            // The error ends here, so the code below still brings header, actions and owner in
            // line with whatever rows remain.
            ShowMessageBox(ExceptionMessage(std::current_exception()), QStringLiteral("Error"), MB_ICONERROR);
        }
    }
    ListChanged();
    FocusSafely(lvQvPtList);
}

void TfrmQV_SelectedPatients::ListChanged() {
    lvQvPtList->header()->setVisible(lvQvPtList->Count() > 0);
    // Runs before the callback, so the owner's handler sees the actions in their new state.
    setActionStatus();
    if (OnListChanged)
        OnListChanged();
}

// Depends on rows, selection and visibility, so it must run again whenever one of them changes. A
// panel inside a hidden parent counts as not shown, which disables both actions.
void TfrmQV_SelectedPatients::setActionStatus() {
    const bool rows = lvQvPtList->Count() > 0;
    const bool shown = isVisible();
    acRemove->setEnabled(rows && lvQvPtList->selectionModel()->hasSelection() && shown);
    acRemoveAll->setEnabled(rows && shown);
}

void TfrmQV_SelectedPatients::SortByColumn(int Column) {
    // Settled first, because the header's arrow and the comparison below both read FsortCol and
    // FsortAscending.
    NextSortState(Column, FsortCol, FsortAscending);
    lvQvPtList->header()->setSortIndicatorShown(true);
    // The header's down arrow marks the ascending order, its up arrow the descending.
    lvQvPtList->header()->setSortIndicator(FsortCol, FsortAscending ? Qt::DescendingOrder : Qt::AscendingOrder);
    const int count = lvQvPtList->Count();
    // Row numbers are sorted rather than rows, so the model stays unchanged while its cells are
    // compared. Cells C, A, B in ascending order would give 1, 2, 0. The stable sort leaves rows
    // with equal cells in their previous order.
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    const TCaptionListModel& model = lvQvPtList->Model();
    std::stable_sort(order.begin(), order.end(), [&](int A, int B) {
        return SortsBefore(model.CellText(A, FsortCol), model.CellText(B, FsortCol), FsortAscending);
    });
    // Texts and pointers are copied out before Refill clears the list they come from.
    std::vector<QString> records;
    std::vector<TPatientData*> data;
    for (int row : order) {
        records.push_back(lvQvPtList->Get(row));
        data.push_back(static_cast<TPatientData*>(lvQvPtList->GetObj(row)));
    }
    Refill(records, data);
    // The same patients remain, so the owner is not notified; the actions are refreshed because
    // rebuilding the rows can drop the selection.
    setActionStatus();
}

void TfrmQV_SelectedPatients::AfterConstruction() {
    TfrmBase508Form::AfterConstruction();
    // Checked once, at construction; this method attaches no manager for a screen reader started
    // later.
    if (ScreenReaderActive())
        TCaptionListView508Manager::Attach(amgrMain, lvQvPtList, {TManagedType::mtValue, TManagedType::mtItemChange});
}

void TfrmQV_SelectedPatients::SetFontSize(int NewFontSize) {
    TfrmBase508Form::SetFontSize(NewFontSize);
    QFont f = font();
    f.setPointSize(NewFontSize);
    setFont(f);
    lblList->setFont(f);
    SizeButtonToCaption(bbRemove, false);
    SizeButtonToCaption(bbRemoveAll, false);
    // Widths set earlier by FitColumn are replaced by those of the headings plus 16 pixels;
    // patients added afterwards widen the columns again.
    for (int column = 0; column < kColumns.size(); ++column)
        lvQvPtList->setColumnWidth(column, MainCanvasTextWidth(kColumns[column]) + 16);
    lvQvPtList->viewport()->update();
}

// Visibility is part of what enables the actions, so showing and hiding each re-evaluate them,
// after the base class has handled the event.
void TfrmQV_SelectedPatients::showEvent(QShowEvent* Event) {
    TfrmBase508Form::showEvent(Event);
    setActionStatus();
}

void TfrmQV_SelectedPatients::hideEvent(QHideEvent* Event) {
    TfrmBase508Form::hideEvent(Event);
    setActionStatus();
}

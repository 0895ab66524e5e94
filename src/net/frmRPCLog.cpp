/*
 * Shows the logged server calls as a list, newest on top, beside the text of the selected one. The
 * constructor builds the panes, loads the entries already in the store and sets a hook; later
 * calls come in through OnRefreshRPCRequest, AddStoreEntry and addLogItem. A row carries its own
 * copy of the record, so selecting, painting and searching do not go back to the store. A change
 * of selection runs ShowSelected, which fills the record pane and enables the actions, unless
 * _Ignore holds it back during bulk changes. _LogSize is the row limit that is applied when a call
 * arrives.
 */
#include "frmRPCLog.h"

#include "LogTimeTexts.h"
#include "RPCLogRowStyle.h"
#include "RPCLogServerCalls.h"
#include "RPCLogStore.h"
#include "RPCLogWindow.h"
#include "SideBySide.h"

#include "common/MessageBox.h"
#include "common/ToolBarNames.h"
#include "platform/Exception.h"
#include "platform/Screen.h"
#include "platform/VersionResource.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum TColumn { colFlag = 0, colName = 1, colDuration = 2, colStart = 3 };
// The lines of a record hang on the row's Flag column under this role. addLogItem writes them
// there, and RecordOf and the row delegate must read the same place.
constexpr int kRecordRole = Qt::UserRole;

const QString kFlagMark = QStringLiteral("¤¤¤¤¤¤¤¤¤");

QStringList RecordOf(const QTreeWidgetItem* Item) {
    return Item->data(colFlag, kRecordRole).toStringList();
}

// The text after Prefix of the first line that begins with it.
QString TextAfter(const QStringList& Lines, const QString& Prefix, bool& Found) {
    for (const QString& line : Lines)
        if (line.startsWith(Prefix)) {
            Found = true;
            return line.mid(Prefix.size());
        }
    // Found tells a missing line from one with nothing after the prefix; the returned text is
    // empty in both cases.
    Found = false;
    return {};
}

// Rows are painted by the rules of RPCLogRowStyle, on the search text of the moment.
class TRPCLogRowDelegate : public QStyledItemDelegate {
public:
    TRPCLogRowDelegate(const QComboBox* Search, QObject* Parent) : QStyledItemDelegate(Parent), FSearch(Search) {}

protected:
    // Runs for a single cell, but takes the name and the record from the sibling columns, so that
    // a row gets the same colours across its whole width.
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
        QStyledItemDelegate::initStyleOption(Option, Index);
        const QString name = Index.siblingAtColumn(colName).data().toString();
        const QString record = Index.siblingAtColumn(colFlag).data(kRecordRole).toStringList().join(u'\n');
        QColor text, background;
        switch (RPCLogRowStyle(name, record, FSearch->currentText())) {
        case TRPCLogRowStyle::rsPlain:
            text = Option->palette.color(QPalette::WindowText);
            background = QColor(0xFF, 0xFB, 0xF0); // cream
            break;
        case TRPCLogRowStyle::rsMarker:
            text = Qt::blue;
            background = Option->palette.color(QPalette::ToolTipBase);
            break;
        case TRPCLogRowStyle::rsMatch:
            text = Qt::red;
            background = Qt::yellow;
            break;
        }
        Option->backgroundBrush = background;
        Option->palette.setColor(QPalette::Text, text);
    }

private:
    // Not owned. Its text is read at painting time, so whoever changes the search text must also
    // repaint the list.
    const QComboBox* FSearch;
};

} // namespace

TfrmRPCLog::TfrmRPCLog(TComponent* AOwner) : TForm(AOwner) {
    setWindowTitle(QStringLiteral("RPC Log"));
    setObjectName(QStringLiteral("frmRPCLog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splRPCs"));
    // The order counts: BuildMenuAndToolBar connects actions to reRecord and puts the menu and
    // tool bar into the window's layout, so the layout and the record pane must exist before it
    // runs.
    splitter->addWidget(BuildListPane());
    splitter->addWidget(BuildRecordPane());
    BuildMenuAndToolBar();
    layout->addWidget(splitter, 1);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("sbStatus"));
    lblStatus = new QLabel(statusBar);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    statusBar->addWidget(lblStatus, 1);
    sbMain = statusBar;
    layout->addWidget(statusBar);

    // Adding a row makes it current, which would run ShowSelected for each stored entry. It is
    // held back here and called once after the loop. Entries go in from the oldest, each on top of
    // the one before, so the newest ends up in row 0.
    _Ignore = true;
    for (int i = 0; i < RPCLogCount(); ++i)
        AddStoreEntry(i);
    _LogSize = RPCLogCapacity();
    ShowRowLimit(_LogSize);
    SetAfterRPCHook([this] { OnRefreshRPCRequest(); });
    _Ignore = false;
    ShowSelected();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setMinimumWidth(screen->geometry().width() / 3);
}

TfrmRPCLog::~TfrmRPCLog() {
    // The hook holds a pointer to this window; left in place, the next call would reach a
    // destroyed object.
    SetAfterRPCHook({});
}

QWidget* TfrmRPCLog::BuildListPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("pnlList"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);

    pnlSearch = new QWidget(pane);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    auto* searchRow = new QHBoxLayout(pnlSearch);
    searchRow->setContentsMargins(3, 0, 3, 0);
    auto* lblFind = new QLabel(QStringLiteral("F&ind"), pnlSearch);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    cboSearch = new QComboBox(pnlSearch);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->setEditable(true);
    // Search adds new texts to the list itself, so the box must not insert them on Enter as well.
    cboSearch->setInsertPolicy(QComboBox::NoInsert);
    lblFind->setBuddy(cboSearch);
    searchRow->addWidget(lblFind);
    searchRow->addWidget(cboSearch, 1);
    connect(cboSearch->lineEdit(), &QLineEdit::returnPressed, this, &TfrmRPCLog::Search);
    connect(cboSearch, &QComboBox::activated, this, [this] { Search(); });
    column->addWidget(pnlSearch);

    lvRPCs = new QTreeWidget(pane);
    lvRPCs->setObjectName(QStringLiteral("lvRPCs"));
    // No label beside the list: the window's caption names it.
    lvRPCs->setAccessibleName(windowTitle());
    lvRPCs->setHeaderLabels({QStringLiteral("Flag"), QStringLiteral("RPC Name"), QStringLiteral("Duration"),
                             QStringLiteral("Start")});
    // The column has no width but is still needed: it holds the record and the text that a double
    // click searches for.
    lvRPCs->setColumnWidth(colFlag, 0);
    lvRPCs->setColumnWidth(colName, 165);
    lvRPCs->setColumnWidth(colDuration, 96);
    lvRPCs->setColumnWidth(colStart, 96);
    lvRPCs->setRootIsDecorated(false);
    lvRPCs->setSelectionMode(QAbstractItemView::SingleSelection);
    lvRPCs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRPCs->setItemDelegate(new TRPCLogRowDelegate(cboSearch, lvRPCs));
    // A tree's header sends no click signal without this. Qt's own sorting stays off, because it
    // would put new rows in sorted places, while addLogItem needs them on top.
    lvRPCs->header()->setSectionsClickable(true);
    connect(lvRPCs->header(), &QHeaderView::sectionClicked, this, &TfrmRPCLog::SortByColumn);
    connect(lvRPCs, &QTreeWidget::itemSelectionChanged, this, &TfrmRPCLog::ShowSelected);
    connect(lvRPCs, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
        // The text comes from the Flag column, not from the visible name. On a flag row that is
        // the row of marks, so a double click there picks out the flags.
        cboSearch->setEditText(Item->text(colFlag).trimmed());
        lvRPCs->viewport()->update();
    });
    column->addWidget(lvRPCs, 1);
    return pane;
}

QWidget* TfrmRPCLog::BuildRecordPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("pnlRecord"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);

    pnlRecordHeader = new QWidget(pane);
    pnlRecordHeader->setObjectName(QStringLiteral("pnlRecordHeader"));
    pnlRecordHeader->installEventFilter(this);
    auto* headerRow = new QHBoxLayout(pnlRecordHeader);
    headerRow->setContentsMargins(3, 0, 3, 0);
    lblLastRecord = new QLabel(QStringLiteral("Last Record"), pnlRecordHeader);
    lblLastRecord->setObjectName(QStringLiteral("lblLastRecord"));
    lblLastRecord->installEventFilter(this);
    cbWordWrap = new QCheckBox(QStringLiteral("&Word Wrap"), pnlRecordHeader);
    cbWordWrap->setObjectName(QStringLiteral("cbWordWrap"));
    cbWordWrap->setToolTip(QStringLiteral("Wrap log text "));
    headerRow->addWidget(lblLastRecord, 1);
    headerRow->addWidget(cbWordWrap);
    column->addWidget(pnlRecordHeader);

    reRecord = new QTextEdit(pane);
    reRecord->setObjectName(QStringLiteral("reRecord"));
    reRecord->setAccessibleName(lblLastRecord->text());
    reRecord->setReadOnly(true);
    reRecord->setAcceptRichText(false);
    reRecord->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    reRecord->setLineWrapMode(QTextEdit::NoWrap);
    reRecord->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reRecord->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(cbWordWrap, &QCheckBox::toggled, this, [this](bool Wrap) {
        reRecord->setLineWrapMode(Wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        // Wrapped lines fit the width of the pane, so the bar has nothing to scroll.
        reRecord->setHorizontalScrollBarPolicy(Wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    });
    column->addWidget(reRecord, 1);
    return pane;
}

// Makes an action that belongs to the window. With a null Command it connects nothing, and the
// caller connects the action itself, as for Copy and Close.
QAction* TfrmRPCLog::AddAction(const QString& Caption, const QString& Name, const QKeySequence& Key,
                               const QString& Hint, void (TfrmRPCLog::*Command)()) {
    auto* action = new QAction(Caption, this);
    action->setObjectName(Name);
    action->setShortcut(Key);
    if (!Hint.isEmpty())
        action->setToolTip(Hint);
    // The lambda drops the checked flag that triggered sends, which the commands do not take.
    if (Command)
        connect(action, &QAction::triggered, this, [this, Command] { (this->*Command)(); });
    // Adding the action to the window makes its shortcut work while the focus is in any of the
    // window's controls.
    addAction(action);
    return action;
}

void TfrmRPCLog::BuildMenuAndToolBar() {
    actFlag = AddAction(QStringLiteral("Flag"), QStringLiteral("actFlag"), QKeySequence(Qt::CTRL | Qt::Key_F3), {},
                        &TfrmRPCLog::Flag);
    actNext = AddAction(QStringLiteral("&Next"), QStringLiteral("actNext"), QKeySequence(Qt::CTRL | Qt::Key_F5),
                        QStringLiteral("Next RPC call"), &TfrmRPCLog::doNext);
    actPrev = AddAction(QStringLiteral("&Prev"), QStringLiteral("actPrev"), QKeySequence(Qt::CTRL | Qt::Key_F4),
                        QStringLiteral("Previous RPC call"), &TfrmRPCLog::doPrev);
    actRealTime = AddAction(QStringLiteral("&Real Time"), QStringLiteral("actRealTime"),
                            QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("Test Time"), &TfrmRPCLog::RealTime);
    actSymbolTable = AddAction(QStringLiteral("Symbol Table"), QStringLiteral("actSymbolTable"),
                               QKeySequence(Qt::CTRL | Qt::Key_T), QStringLiteral("Show Server Session Symbol Table"),
                               &TfrmRPCLog::SymbolTable);
    actCopy = AddAction(QStringLiteral("&Copy"), QStringLiteral("actCopy"), QKeySequence(Qt::CTRL | Qt::Key_C), {},
                        nullptr);
    connect(actCopy, &QAction::triggered, reRecord, &QTextEdit::copy);
    actSelectAll = AddAction(QStringLiteral("Select All"), QStringLiteral("actSelectAll"),
                             QKeySequence(Qt::CTRL | Qt::Key_A), {}, nullptr);
    connect(actSelectAll, &QAction::triggered, this, [this] {
        if (reRecord->isVisible() && reRecord->isEnabled())
            reRecord->setFocus();
        reRecord->selectAll();
    });
    actClear = AddAction(QStringLiteral("Clear"), QStringLiteral("actClear"), {},
                         QStringLiteral("Remove all records from the log"), &TfrmRPCLog::Clear);
    actAlignLeft = AddAction(QStringLiteral("Align Left"), QStringLiteral("actAlignLeft"), {}, {},
                             &TfrmRPCLog::AlignLeft);
    actAlignRight = AddAction(QStringLiteral("Align Right"), QStringLiteral("actAlignRight"), {}, {},
                              &TfrmRPCLog::AlignRight);
    actSwitchToMain = AddAction(QStringLiteral("Switch to Main Form"), QStringLiteral("actSwitchToMain"),
                                QKeySequence(Qt::CTRL | Qt::Key_F1), {}, nullptr);
    connect(actSwitchToMain, &QAction::triggered, this, [] {
        if (TForm* main = MainForm()) {
            main->raise();
            main->activateWindow();
        }
    });
    actClose = AddAction(QStringLiteral("&Close"), QStringLiteral("actClose"), QKeySequence(Qt::Key_Escape), {},
                         nullptr);
    // Closing just hides the window. Its rows stay, and the hook goes on adding calls.
    connect(actClose, &QAction::triggered, this, &QWidget::hide);
    // Tested once, while the window is built, so the server calls must be supplied before that for
    // these two commands to be enabled.
    actRealTime->setEnabled(static_cast<bool>(RPCLogServerCalls().FetchServerVersion));
    actSymbolTable->setEnabled(static_cast<bool>(RPCLogServerCalls().LoadServerSymbolTable));

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mnuMain"));
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addActions({actSwitchToMain, actRealTime, actSymbolTable, actFlag, actClear, actClose});
    QMenu* edit = menu->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addActions({actCopy, actSelectAll, actAlignLeft, actAlignRight});
    menu->addAction(actPrev);
    menu->addAction(actNext);
    // The cast relies on the constructor having given the window a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menu);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbMain"));
    toolBar->addAction(actFlag);
    toolBar->addSeparator();
    toolBar->addActions({actNext, actPrev});
    toolBar->addSeparator();
    toolBar->addActions({actRealTime, actSymbolTable});
    toolBar->addSeparator();
    toolBar->addActions({actCopy, actSelectAll});
    toolBar->addSeparator();
    toolBar->addAction(actClear);
    auto* spacer = new QWidget(toolBar);
    spacer->setObjectName(QStringLiteral("pnlSpacer"));
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(spacer);
    toolBar->addActions({actAlignLeft, actAlignRight});
    NameToolBarButtons(toolBar);
    auto* lblRetained = new QLabel(QStringLiteral("&Retained"), toolBar);
    lblRetained->setObjectName(QStringLiteral("lblRetained"));
    cboLimit = new QComboBox(toolBar);
    cboLimit->setObjectName(QStringLiteral("cboLimit"));
    cboLimit->addItems({"10", "50", "100", "200", "500", "1000"});
    cboLimit->setToolTip(QStringLiteral("Max number of records in the log"));
    lblRetained->setBuddy(cboLimit);
    // activated is sent for a choice by the user and not for setCurrentIndex, so ShowRowLimit can
    // set the box without coming back here.
    connect(cboLimit, &QComboBox::activated, this, [this](int Index) { ChooseRowLimit(cboLimit->itemText(Index)); });
    toolBar->addWidget(lblRetained);
    toolBar->addWidget(cboLimit);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, toolBar);
}

void TfrmRPCLog::AddStoreEntry(int Index) {
    TStringList entry;
    LoadRPCLogEntry(entry, Index);
    // The name is the first line up to its "(": "ABC DEF (1)" gives "ABC DEF". An entry without
    // lines still gets a row, under a name that shows the failure.
    const QString name = entry.Count() == 0 ? QStringLiteral("Error....") : entry.Strings(0).section(u'(', 0, 0).trimmed();
    addLogItem(name, name, entry.ToQStringList());
}

void TfrmRPCLog::OnRefreshRPCRequest() {
    // A window that is not the registered one takes no calls.
    if (RPCLogWindow() != this)
        return;
    // The store appends, so its last entry is the call that has just ended.
    AddStoreEntry(RPCLogCount() - 1);
    enforceLimit(_LogSize);
}

// Calls, flags and command results all become rows here. The new row goes on top and becomes
// current, so the record pane follows the newest entry. Trimming to the row limit is left to the
// callers.
void TfrmRPCLog::addLogItem(const QString& aName, const QString& aSecondName, const QStringList& aValue) {
    // An entry's timing line holds a line break of its own; here it counts as two lines.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList record;
    for (const QString& line : aValue)
        record += line.split(lineBreak);
    bool found = false;
    // The flag is not tested for this search: without a "Run time:" line the duration just stays
    // empty. The next search sets it anew.
    const QString duration = TextAfter(record, QStringLiteral("Run time:"), found);
    QString start = TextAfter(record, QStringLiteral("Ran at:"), found);
    // Flags and command results have no "Ran at:" line, so they start at the present time.
    if (!found)
        start = RowStartText(QTime::currentTime());

    auto* item = new QTreeWidgetItem({aName, aSecondName, duration, start});
    // Must come before setCurrentItem, whose selection signal makes ShowSelected read the record
    // back.
    item->setData(colFlag, kRecordRole, record);
    lvRPCs->insertTopLevelItem(0, item);
    lvRPCs->setCurrentItem(item);
    // Needed even though the selection signal updates the status too, since ShowSelected returns
    // at once while _Ignore is set.
    UpdateStatus();
}

void TfrmRPCLog::enforceLimit(int aLimit) {
    // Rows leave from the bottom: with 52 rows and a limit of 50, rows 51 and 50 go.
    // takeTopLevelItem hands over the item, so it must be deleted here. A negative limit counts as
    // 0; without that the loop would not end.
    while (lvRPCs->topLevelItemCount() > std::max(aLimit, 0))
        delete lvRPCs->takeTopLevelItem(lvRPCs->topLevelItemCount() - 1);
    UpdateStatus();
}

// Newer calls are higher in the list, so the previous call is one row further down. At the last
// row, or with nothing selected, nothing happens.
void TfrmRPCLog::doPrev() {
    const int row = SelectedRow();
    if (row >= 0 && row < lvRPCs->topLevelItemCount() - 1)
        SelectRow(row + 1);
}

void TfrmRPCLog::doNext() {
    const int row = SelectedRow();
    // Row 0 has nothing newer above it, and -1 means no selection.
    if (row > 0)
        SelectRow(row - 1);
}

void TfrmRPCLog::SelectRow(int Row) {
    lvRPCs->setCurrentItem(lvRPCs->topLevelItem(Row));
}

// Gives the row number from 0, or -1 without a selection. The callers test for that -1, and
// UpdateStatus turns it into 0.
int TfrmRPCLog::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = lvRPCs->selectedItems();
    return selected.isEmpty() ? -1 : lvRPCs->indexOfTopLevelItem(selected.first());
}

void TfrmRPCLog::ShowSelected() {
    if (_Ignore)
        return;
    const int row = SelectedRow();
    const int count = lvRPCs->topLevelItemCount();
    if (row >= 0) {
        // The pane is filled only where it can be read: laying out the record of every call
        // while the window was hidden cost the program more than a group's calls themselves.
        FRecordStale = !isVisible();
        // A hidden window leaves the text out and notes it in FRecordStale; showEvent then calls
        // this method again. The label and the actions are brought up to date in either case.
        if (!FRecordStale) {
            reRecord->setPlainText(RecordOf(lvRPCs->topLevelItem(row)).join(u'\n'));
            Highlight();
        }
        // Row 0 reads "Last Record" and row 3 reads "Last Record minus 3".
        lblLastRecord->setText(row == 0 ? QStringLiteral("Last Record")
                                        : QStringLiteral("Last Record minus %1").arg(row));
        reRecord->setAccessibleName(lblLastRecord->text());
    }
    lblLastRecord->setVisible(row >= 0);
    actPrev->setEnabled(row >= 0 && row < count - 1);
    actNext->setEnabled(row > 0);
    actClear->setEnabled(count > 0);
    UpdateStatus();
}

void TfrmRPCLog::Highlight() {
    QList<QTextEdit::ExtraSelection> marks;
    const QString text = cboSearch->currentText();
    // With an empty search text the list of marks stays empty, and setting it removes the old
    // marks.
    if (!text.isEmpty()) {
        QTextCharFormat yellow;
        yellow.setBackground(Qt::yellow);
        // The search goes on after the match just found, so matches do not overlap: "aa" is marked
        // twice in "aaaa". The marks are extra selections, which leave the text and the user's own
        // selection alone.
        for (QTextCursor found = reRecord->document()->find(text); !found.isNull();
             found = reRecord->document()->find(text, found))
            marks.append({found, yellow});
    }
    reRecord->setExtraSelections(marks);
}

void TfrmRPCLog::Search() {
    const QString text = cboSearch->currentText();
    reRecord->setExtraSelections({});
    // The comparison is exact, so "abc" and "ABC" each get an entry, while a repeated search adds
    // none.
    if (!text.isEmpty() && cboSearch->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        cboSearch->addItem(text);
        cboSearch->setEditText(text);
    }
    Highlight();
    // The row colours depend on the search text, and the list does not know that it changed.
    lvRPCs->viewport()->update();
}

// A double click on the record's header or its label takes the yellow marks away. The search text
// stays, so the marks return with the next record shown or the next search. The event is still
// passed on.
bool TfrmRPCLog::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::MouseButtonDblClick && (Watched == pnlRecordHeader || Watched == lblLastRecord))
        reRecord->setExtraSelections({});
    return TForm::eventFilter(Watched, Event);
}

void TfrmRPCLog::AddFlagRow(const QString& Name) {
    // The marks go to the Flag column and Name to the visible one. The record is the time stamp
    // followed by an empty line.
    addLogItem(kFlagMark, Name, {FlagStampText(QDateTime::currentDateTime()), QString()});
}

void TfrmRPCLog::Flag() {
    AddFlagRow(kFlagMark);
}

void TfrmRPCLog::ClearLog() {
    // Emptying the list can change the selection. Held back here, ShowSelected runs once the flag
    // row is in, so a cleared log shows one row telling of the erasure. The store is not touched.
    _Ignore = true;
    lvRPCs->clear();
    _Ignore = false;
    AddFlagRow(QStringLiteral("Log Erased by User Request"));
}

void TfrmRPCLog::Clear() {
    if (ShowMessageBox(QStringLiteral("Erase Log?"), QStringLiteral("Confirm"), MB_YESNO | MB_ICONQUESTION) == mrYes)
        ClearLog();
}

void TfrmRPCLog::ChooseRowLimit(const QString& Item) {
    bool isNumber = false;
    int limit = Item.toInt(&isNumber);
    // Text that is no number falls back to the present limit.
    if (!isNumber)
        limit = _LogSize;
    // The question comes up just when rows would be lost: 60 rows and a choice of 50 ask, 50 rows
    // do not.
    if (limit < lvRPCs->topLevelItemCount() &&
        ShowMessageBox(QStringLiteral("The new size is less than the current number of records in the Log\r\n"
                                      "Extra records will be discarded\r\n\r\n"
                                      "Press \"OK\" to continue or \"Cancel\" to keep the current size"),
                       QStringLiteral("Confirmation required"), MB_OKCANCEL) != mrOk) {
        // The box already shows the refused choice, so it has to be set back.
        ShowRowLimit(_LogSize);
        UpdateStatus();
        return;
    }
    enforceLimit(limit);
    _LogSize = limit;
    // The store gets the same limit as the list, so that the two keep to one size.
    SetRPCLogCapacity(limit);
    ShowRowLimit(_LogSize);
    UpdateStatus();
}

void TfrmRPCLog::ShowRowLimit(int Limit) {
    const QString text = QString::number(Limit);
    int index = cboLimit->findText(text);
    if (index < 0) {
        // A capacity set elsewhere that the list does not offer is shown in its place in the order.
        index = 0;
        // A capacity of 300 passes 10, 50, 100 and 200 and goes in at index 4, before 500.
        while (index < cboLimit->count() && cboLimit->itemText(index).toInt() < Limit)
            ++index;
        cboLimit->insertItem(index, text);
    }
    cboLimit->setCurrentIndex(index);
}

// A failing server call is told here: the command runs inside Qt's widget code, which an
// exception must not cross.
void TfrmRPCLog::RunServerCommand(void (TfrmRPCLog::*Command)()) {
    // An exception leaves the command before its addLogItem, so a failed call gives a message and
    // no row of its own.
    try {
        (this->*Command)();
    } catch (const Exception& e) {
        ShowMessageBox(e.Message(), QStringLiteral("Error"), MB_ICONERROR);
    }
}

void TfrmRPCLog::RealTime() {
    RunServerCommand(&TfrmRPCLog::TimeServerCall);
}

void TfrmRPCLog::TimeServerCall() {
    const auto& fetch = RPCLogServerCalls().FetchServerVersion;
    if (!fetch)
        return;
    // Read before the clock starts, so that looking up the version does not count as call time.
    const QString clientVersion = ExecutableFileVersion();
    QElapsedTimer elapsed;
    elapsed.start();
    fetch(QStringLiteral("QL ZAMR GUI CHART"), clientVersion);
    // The time is taken before the message box opens; otherwise it would include the user's
    // reading. The server's answer itself is not used.
    const QString text = QStringLiteral("Lapsed time (milliseconds) = %1.").arg(elapsed.elapsed());
    const QString caption = QStringLiteral("NOTE: Strictly relative indicator");
    ShowMessageBox(text, caption, MB_OK);
    addLogItem(QStringLiteral("Reat Time"), QStringLiteral("Real Time"), {text, caption});
}

void TfrmRPCLog::SymbolTable() {
    RunServerCommand(&TfrmRPCLog::AddSymbolTable);
}

void TfrmRPCLog::AddSymbolTable() {
    const auto& load = RPCLogServerCalls().LoadServerSymbolTable;
    if (!load)
        return;
    // The table is filled first and becomes a row afterwards, so an empty table still adds a row,
    // with an empty record.
    TStringList table;
    load(table);
    addLogItem(QStringLiteral("Symbol Table"), QStringLiteral("Symbol Table"), table.ToQStringList());
}

void TfrmRPCLog::SortByColumn(int Column) {
    // The first click on a column sorts upwards and further clicks on it turn the order round: 1,
    // -1, 1. Another column starts upwards again.
    SortDirection = Column == ColumnToSort && SortDirection != 0 ? -SortDirection : 1;
    ColumnToSort = Column;
    // Remembered because taking rows out moves the current row.
    QTreeWidgetItem* selected = lvRPCs->currentItem();
    QList<QTreeWidgetItem*> rows;
    // The items are taken out rather than cleared, so their records survive. Until
    // addTopLevelItems they belong to no list.
    while (lvRPCs->topLevelItemCount() > 0)
        rows.append(lvRPCs->takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(), [this](const QTreeWidgetItem* A, const QTreeWidgetItem* B) {
        const int order = CompareText(A->text(ColumnToSort), B->text(ColumnToSort));
        // Equal texts must give false in both directions, as the sort requires a strict order.
        // They then keep their present order, which reversing a sorted list would not do.
        return SortDirection > 0 ? order < 0 : order > 0;
    });
    lvRPCs->addTopLevelItems(rows);
    if (selected)
        lvRPCs->setCurrentItem(selected);
    // The selected call may now stand in another row, which changes the label, the status and the
    // actions.
    ShowSelected();
}

void TfrmRPCLog::PlaceBesideMainForm(bool LogAtLeft) {
    // The screen under the mouse pointer is used, or the primary one when the pointer is on none.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const TSideBySide bounds = SideBySide(screen->availableGeometry(), LogAtLeft);
    // Without a main window the log still takes its third of the screen.
    if (TForm* main = MainForm())
        main->setGeometry(bounds.Main);
    setGeometry(bounds.Side);
}

void TfrmRPCLog::AlignLeft() {
    PlaceBesideMainForm(true);
}

void TfrmRPCLog::AlignRight() {
    PlaceBesideMainForm(false);
}

void TfrmRPCLog::setFontSize(int aSize) {
    QFont windowFont = font();
    windowFont.setPointSize(aSize);
    setFont(windowFont);
    // The record has a font of its own, the fixed-pitch one from BuildRecordPane, so its size is
    // changed separately and its family kept.
    QFont recordFont = reRecord->font();
    recordFont.setPointSize(aSize);
    reRecord->setFont(recordFont);
    ProcessMessages();
    const TForm* main = MainForm();
    if (!main)
        return;
    // The sizes below follow the main window's font, so without a main window they stay as they
    // were.
    const QFontMetrics metrics(main->font());
    cboLimit->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("WWW")) + 24);
    // The "&" marks the shortcut letter and is not drawn, so it must not count in the width.
    cbWordWrap->setFixedWidth(metrics.horizontalAdvance(cbWordWrap->text().remove(u'&')) + 24);
    const int w = metrics.height();
    pnlSearch->setMinimumHeight(2 * w);
    pnlRecordHeader->setMinimumHeight(2 * w);
    sbMain->setFixedHeight(w + 8);
}

void TfrmRPCLog::UpdateStatus() {
    // Rows count from 1 for the user: row 0 of 50 reads 50 and 1, and no selection reads 0.
    const int row = SelectedRow();
    lblStatus->setText(QStringLiteral("Total records: %1  Current record: %2")
                           .arg(lvRPCs->topLevelItemCount())
                           .arg(row + 1));
}

void TfrmRPCLog::showEvent(QShowEvent* Event) {
    TForm::showEvent(Event);
    _Reviewed = true;
    // Fills in the record left out while the window was hidden. Qt already counts the window as
    // visible here, so ShowSelected lays the text out this time.
    if (FRecordStale)
        ShowSelected();
    // With the focus in the list, the arrow keys step through the calls at once.
    lvRPCs->setFocus();
}

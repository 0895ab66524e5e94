#pragma once

#include "platform/Form.h"

#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The "RPC Log" window: one row per call-log entry and per entry other modules write, newest at
// the top, the selected row's record beside the list; search with highlighting, flag rows, a row
// limit, timing of one server call, the server's symbol table, and placement beside the main
// window. Rows hold their record; the window keeps the log's entries as rows from its creation.
class TfrmRPCLog : public TForm {
    Q_OBJECT
public:
    explicit TfrmRPCLog(TComponent* AOwner);
    ~TfrmRPCLog() override;

    // The window has been shown at least once.
    bool Reviewed() const { return _Reviewed; }

    // The call log's after-call hook: its newest entry becomes a row.
    void OnRefreshRPCRequest();
    // A new row at the top, selected. Its duration and start come from the record's "Run time:"
    // and "Ran at:" lines; a row without a call time starts now.
    void addLogItem(const QString& aName, const QString& aSecondName, const QStringList& aValue);
    void doPrev(); // the next older row
    void doNext(); // the next newer row
    // Every row goes and one flag row says so; the call log itself is kept.
    void ClearLog();
    // The oldest rows go until at most aLimit remain.
    void enforceLimit(int aLimit);
    void setFontSize(int aSize);

    // The commands of the menu and the tool bar.
    void Flag();
    void Clear();
    void RealTime();
    void SymbolTable();
    void ChooseRowLimit(const QString& Item);
    void Search();
    void AlignLeft();
    void AlignRight();
    void SortByColumn(int Column);

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QAction* AddAction(const QString& Caption, const QString& Name, const QKeySequence& Key, const QString& Hint,
                       void (TfrmRPCLog::*Command)());
    QWidget* BuildListPane();
    QWidget* BuildRecordPane();
    void BuildMenuAndToolBar();
    void AddStoreEntry(int Index);
    void AddFlagRow(const QString& Name);
    void SelectRow(int Row);
    int SelectedRow() const;
    void ShowSelected();
    void Highlight();
    void ShowRowLimit(int Limit);
    void UpdateStatus();
    void PlaceBesideMainForm(bool LogAtLeft);
    void RunServerCommand(void (TfrmRPCLog::*Command)());
    void TimeServerCall();
    void AddSymbolTable();

    bool _Reviewed = false;
    bool _Ignore = false;
    bool FRecordStale = false; // the selected row's record waits for the window to be shown
    int _LogSize = 0;
    int ColumnToSort = 0;
    int SortDirection = 0; // 0 until a column is sorted, then 1 or -1

    QAction* actFlag;
    QAction* actNext;
    QAction* actPrev;
    QAction* actRealTime;
    QAction* actSymbolTable;
    QAction* actCopy;
    QAction* actSelectAll;
    QAction* actClear;
    QAction* actAlignLeft;
    QAction* actAlignRight;
    QAction* actSwitchToMain;
    QAction* actClose;
    QComboBox* cboSearch;
    QComboBox* cboLimit;
    QTreeWidget* lvRPCs;
    QWidget* pnlSearch;
    QWidget* pnlRecordHeader;
    QLabel* lblLastRecord;
    QCheckBox* cbWordWrap;
    QTextEdit* reRecord;
    QWidget* sbMain;
    QLabel* lblStatus;
};

/*
 * Speaks the selected row of a caption list view as pairs of column header and cell. Attach builds
 * the manager, moves the list view's earlier manager into it and hands it to the accessibility
 * manager. From then on GetItem identifies the current row and GetValue words it, unless the form
 * has set OnGetItem or OnGetText, whose answers replace the built-in ones.
 */
#include "CaptionListView508Manager.h"

#include "KW508AccessibilityManager.h"

#include "controls/CaptionListView.h"
#include "platform/Exception.h"

TCaptionListView508Manager* TCaptionListView508Manager::Attach(TKW508AccessibilityManagerBase* AKW508AccessibilityManager,
                                                               TCaptionListView* AListView, TManagedTypes AManagedTypes) {
    if (!AKW508AccessibilityManager)
        throw Exception(QStringLiteral("AKW508AccessibilityManager not assigned"));
    if (!AListView)
        throw Exception(QStringLiteral("AListView not assigned"));
    auto manager = std::make_unique<TCaptionListView508Manager>(AListView, AManagedTypes);
    // The plain pointer is read before the move below, which leaves the unique_ptr empty.
    TCaptionListView508Manager* raw = manager.get();
    // The earlier manager has to be taken out before the new one is set in its place. Only the
    // full manager class is asked for it; with another base nothing is kept.
    if (auto* full = dynamic_cast<TKW508AccessibilityManager*>(AKW508AccessibilityManager))
        raw->FPreviousComponentManager = full->TakeComponentManager(AListView);
    AKW508AccessibilityManager->SetComponentManager(AListView, std::move(manager));
    return raw;
}

TCaptionListView508Manager::TCaptionListView508Manager(TCaptionListView* AListView, TManagedTypes AManagedTypes)
    : TKW508ComponentManager(AManagedTypes), FListView(AListView) {}

TAccessItem TCaptionListView508Manager::GetItem(QWidget* Component) {
    auto* list = dynamic_cast<TCaptionListView*>(Component);
    if (!list)
        return 0;
    if (OnGetItem)
        return OnGetItem(*this, *list);
    // The row, counted from 1 so that none is 0.
    return static_cast<TAccessItem>(list->ItemIndex() + 1);
}

QString TCaptionListView508Manager::GetValue(QWidget* Component) {
    auto* list = dynamic_cast<TCaptionListView*>(Component);
    if (!list)
        return {};
    const int row = list->ItemIndex();
    // Asked before the row is checked, so the handler also runs without a selection and must cope
    // with row -1.
    if (OnGetText)
        return OnGetText(*this, *list, row);
    if (row < 0)
        return {};
    const TCaptionListModel& model = list->Model();
    QString text;
    for (int column = 0; column < model.columnCount(); ++column) {
        QString header = model.ColumnCaption(column).trimmed();
        if (header.isEmpty())
            header = QStringLiteral("Column %1").arg(column);
        QString cell = model.CellText(row, column).trimmed();
        if (cell.isEmpty())
            cell = QStringLiteral("Empty");
        // Starting from empty text, "Status" with "Active" gives "Status Active,", and an empty
        // "Date" cell then makes it "Status Active, Date Empty,". The three texts go in by one arg
        // call, so a "%1" inside a cell stays as it is.
        text = QStringLiteral("%1 %2 %3,").arg(text, header, cell).trimmed();
    }
    return text;
}

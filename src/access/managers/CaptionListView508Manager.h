#pragma once

#include "access/KW508ComponentManager.h"

#include <functional>
#include <memory>

class TCaptionListView;
class TKW508AccessibilityManagerBase;

// Speaks the selected row of one list view: each column's header and cell. The form attaches it
// to its list view, whose accessibility item then owns it; it keeps the manager it replaced.
class TCaptionListView508Manager : public TKW508ComponentManager {
public:
    using TCaptionListViewGetItemEvent =
        std::function<TAccessItem(TCaptionListView508Manager& Sender, TCaptionListView& AListView)>;
    // Row is -1 without a selection.
    using TCaptionListViewGetTextEvent =
        std::function<QString(TCaptionListView508Manager& Sender, TCaptionListView& AListView, int Row)>;

    // Attaches itself to the list view; raises "AKW508AccessibilityManager not assigned" or
    // "AListView not assigned". Returns the manager, which the list view's item owns.
    static TCaptionListView508Manager* Attach(TKW508AccessibilityManagerBase* AKW508AccessibilityManager,
                                              TCaptionListView* AListView, TManagedTypes AManagedTypes);

    TCaptionListView508Manager(TCaptionListView* AListView, TManagedTypes AManagedTypes);

    TCaptionListView* ListView() const { return FListView; }
    TCaptionListViewGetItemEvent OnGetItem;
    TCaptionListViewGetTextEvent OnGetText;

    QString GetValue(QWidget* Component) override;
    TAccessItem GetItem(QWidget* Component) override;

private:
    TCaptionListView* FListView;
    std::unique_ptr<TKW508ComponentManager> FPreviousComponentManager;
};

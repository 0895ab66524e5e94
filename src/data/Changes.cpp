/*
 * Keeps the session's unfinished entries in three lists, which ListOf picks by kind, with a
 * running count and, for orders and encounter data, the group names in use. Add, Exist and Remove
 * all go through ListOf and end early for a kind that has no list. Documents are also tied to
 * locks on the server, so Remove and Clear unlock them besides dropping the entries.
 */
#include "Changes.h"

#include "ReplyLines.h"
#include "rPEK.h"

#include "common/Pieces.h"

#include <algorithm>
#include <exception>

TChangeItem::TChangeItem(int ItemType, const QString& ID, const QString& Text, const QString& GroupName,
                         int SignState, const QString& ParentID, qint64 User, const QString& OrderDG, bool DCOrder,
                         bool Delay)
    : SignState(SignState), User(User), OrderDG(OrderDG), DCOrder(DCOrder), Delay(Delay), FItemType(ItemType), FID(ID),
      FText(Text), FGroupName(GroupName), FParentID(ParentID) {}

TChanges::~TChanges() {
    try {
        // An exception that left a destructor would end the program at once. If unlocking raises
        // here, the members still free their entries.
        Clear();
    } catch (const std::exception&) {
        // The program is ending: the server drops the locks of a connection that goes.
    }
}

bool TChanges::IsDocument(int ItemType) {
    return ItemType == kNote || ItemType == 12 || ItemType == 15 || ItemType == 18;
}

template <typename Self>
auto TChanges::ListOf(Self& Changes, int ItemType) -> decltype(&Changes.FDocuments) {
    if (IsDocument(ItemType))
        return &Changes.FDocuments;
    if (ItemType == kOrder)
        return &Changes.FOrders;
    if (ItemType == kEncounter)
        return &Changes.FJOV;
    return nullptr;
}

void TChanges::Add(int ItemType, const QString& AnID, const QString& ItemText, const QString& GroupName,
                   int SignState, const QString& AParentID, qint64 User, const QString& OrderDG, bool DCOrder,
                   bool Delay, bool ProblemAdded) {
    // Both flags tell of the latest Add alone: a call with the default false lowers them again,
    // even for a kind without a list.
    FRefreshCoverPL = ProblemAdded;
    FRefreshProblemList = ProblemAdded;
    TItems* list = ListOf(*this, ItemType);
    if (!list)
        return;
    bool listed = false;
    for (const auto& item : *list)
        if (item->ID() == AnID) {
            item->SetText(ItemText);
            listed = true;
        }
    if (listed)
        return;
    list->push_back(std::make_unique<TChangeItem>(ItemType, AnID, ItemText, GroupName, SignState, AParentID, User,
                                                  OrderDG, DCOrder, Delay));
    // Documents have no groups. A group name is added only when it is not listed yet.
    TStringList* groups = ItemType == kOrder ? &FOrderGrp : ItemType == kEncounter ? &FJOVGrp : nullptr;
    if (groups && groups->IndexOf(GroupName) < 0)
        groups->Add(GroupName);
    ++FCount;
}

bool TChanges::Exist(int ItemType, const QString& AnID) const {
    const TItems* list = ListOf(*this, ItemType);
    if (!list)
        return false;
    for (const auto& item : *list)
        if (item->ID() == AnID)
            return true;
    return false;
}

void TChanges::Remove(int ItemType, const QString& AnID) {
    TItems* list = ListOf(*this, ItemType);
    if (!list)
        return;
    // Going backwards keeps the indexes still to be visited valid after an erase.
    for (auto i = list->size(); i-- > 0;) {
        if ((*list)[i]->ID() != AnID)
            continue;
        // The entry is taken out and the count lowered before OnRemove runs, so the handler sees
        // the list without it.
        std::unique_ptr<TChangeItem> item = std::move((*list)[i]);
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        --FCount;
        if (OnRemove)
            OnRemove(*this, std::move(item));
    }
    // A group goes once no order left carries it. Encounter group names stay until Clear.
    if (ItemType == kOrder)
        for (int g = FOrderGrp.Count(); g-- > 0;) {
            const QString group = FOrderGrp[g];
            const bool carried = std::any_of(FOrders.begin(), FOrders.end(), [&](const auto& item) {
                return CompareOrdinalText(item->GroupName(), group, true) == 0;
            });
            if (!carried)
                FOrderGrp.Delete(g);
        }
    if (IsDocument(ItemType))
        UnlockDocument(IENOf(AnID));
}

void TChanges::Clear() {
    // Unlocking needs the IDs, so it comes before the lists are emptied. OnRemove is not called
    // for these entries.
    for (const auto& item : FDocuments)
        UnlockDocument(IENOf(item->ID()));
    FDocuments.clear();
    FOrders.clear();
    FJOV.clear();
    FOrderGrp.Clear();
    FJOVGrp.Clear();
    FCount = 0;
}

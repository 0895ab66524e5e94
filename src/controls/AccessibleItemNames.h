#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

// The names a screen reader reads for the items of a list or tree view. The accessibility
// framework serves a view by filling its hook; a view without one, or an item the hook has no
// name for, is read by Qt from the item's text. Items are numbered as the framework counts them:
// a list view's row + 1; a tree's node by its 1-based position among all its nodes, in order.
class TAccessibleItemNames {
public:
    using THook = std::function<std::optional<QString>(int ChildID)>;

    virtual ~TAccessibleItemNames() = default;

    void SetAccessibleItemNameHook(THook Hook) { FHook = std::move(Hook); }
    bool HasAccessibleItemNameHook() const { return static_cast<bool>(FHook); }
    std::optional<QString> AccessibleItemName(int ChildID) const {
        return FHook ? FHook(ChildID) : std::nullopt;
    }

private:
    THook FHook;
};

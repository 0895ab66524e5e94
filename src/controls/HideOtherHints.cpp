/*
 * Swaps the tool tips of a form and its descendants for empty strings and later puts them back
 * from one static list. That list doubles as the hidden state: the form itself is always appended,
 * so the list is non-empty after a save even when the form has no children.
 */
#include "HideOtherHints.h"

#include <QApplication>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

namespace {

// Each control is kept by a guarded pointer: one freed meanwhile is skipped on restore.
using TSavedHints = QList<QPair<QPointer<QWidget>, QString>>;

TSavedHints& Saved() {
    static TSavedHints saved;
    return saved;
}

void SaveHint(TSavedHints& Saved, QWidget* Control) {
    Saved.append({QPointer<QWidget>(Control), Control->toolTip()});
    Control->setToolTip(QString());
}

} // namespace

void HideOtherHints(bool Restore, QWidget* Form) {
    TSavedHints& saved = Saved();
    if (Restore) {
        for (const auto& [control, hint] : std::as_const(saved))
            if (control)
                control->setToolTip(hint);
        saved.clear();
        return;
    }
    saved.clear();
    // The old set is already dropped here, so a save with a null form leaves nothing to restore.
    if (!Form)
        return;
    for (QWidget* control : Form->findChildren<QWidget*>())
        SaveHint(saved, control);
    SaveHint(saved, Form);
}

bool OtherHintsHidden() {
    return !Saved().isEmpty();
}

QWidget* ActivePopupWindow() {
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->isVisible())
        return popup;
    return QApplication::activeWindow();
}

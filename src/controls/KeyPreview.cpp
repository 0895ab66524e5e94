#include "KeyPreview.h"

#include "GuardedHandler.h"
#include "fBase508Form.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

struct TPendingKey {
    const QObject* Receiver = nullptr;
    const QEvent* Event = nullptr;
};

TPendingKey gPending;

class TKeyPreview : public QObject {
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress || Event != gPending.Event || Watched != gPending.Receiver)
            return false;
        gPending = {};
        auto* form = qobject_cast<TfrmBase508Form*>(static_cast<QWidget*>(Watched)->window());
        if (!form)
            return false;
        auto* key = static_cast<QKeyEvent*>(Event);
        int code = key->key();
        // The keys run commands that may fail in normal use; Qt must not see that.
        RunGuarded(form, [&] { form->FormKeyDown(code, key->modifiers()); });
        if (code != 0)
            return false;
        key->accept();
        return true;
    }
};

TKeyPreview* gPreview = nullptr;

} // namespace

void NoteKeyForPreview(QObject* Receiver, const QEvent* Event) {
    if (Event->type() == QEvent::KeyPress && Receiver->isWidgetType())
        gPending = {Receiver, Event};
}

void InstallKeyPreview() {
    if (gPreview)
        return;
    gPreview = new TKeyPreview;
    qApp->installEventFilter(gPreview);
}

void RemoveKeyPreview() {
    delete gPreview; // an event filter leaves the application's list when it is destroyed
    gPreview = nullptr;
}

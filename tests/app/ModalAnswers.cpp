/*
 * Filters the application's events for as long as an instance lives. The Show event of a matching
 * window queues a call to Answer, which runs the next answer once that window's modal loop is
 * turning; the destructor then checks that no answer is left over.
 */
#include "ModalAnswers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>

TModalAnswers::TModalAnswers(const QMetaObject& Kind, std::vector<TAnswer> Answers)
    : FKind(Kind), FAnswers(std::move(Answers)) {
    qApp->installEventFilter(this);
}

TModalAnswers::~TModalAnswers() {
    qApp->removeEventFilter(this);
    EXPECT_TRUE(FAllowUnused || FNext == FAnswers.size()) << "fewer " << FKind.className() << " windows than answers";
}

bool TModalAnswers::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::Show)
        if (auto* window = qobject_cast<TfrmBase508Form*>(FKind.cast(Watched))) {
            ++FShown;
            // Its modal loop runs by then.
            QTimer::singleShot(0, window, [this, window] { Answer(*window); });
        }
    // False lets the event go on to the window, which still has to be shown.
    return false;
}

void TModalAnswers::Answer(TfrmBase508Form& Window) {
    // FNext moves on before the answer runs, so a further window shown during that answer gets the
    // next one.
    if (FNext < FAnswers.size())
        FAnswers[FNext++](Window);
    else
        ADD_FAILURE() << "a " << FKind.className() << " window no answer was left for";
    // mrNone means the modal loop would go on, so the window is cancelled to let the waiting
    // caller return.
    if (Window.ModalResult() == mrNone) {
        ADD_FAILURE() << "the " << FKind.className() << " window is still open";
        Window.SetModalResult(mrCancel);
    }
}

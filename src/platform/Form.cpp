/*
 * Takes a form from its constructor to OnCreate, passes window messages and resizes to it, and
 * holds the main form. The constructor marks the form as loading; FinishCreation runs once the
 * whole object is built, when virtual calls reach the descendant's overrides.
 */
#include "Form.h"

#include <QPointer>

namespace {

QPointer<TForm> gMainForm;

void LoadOwned(TComponent* Owner) {
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        TComponent* c = Owner->Components(i);
        LoadOwned(c);
        // A component that has finished loading is not loaded a second time.
        if (c->Loading())
            c->Loaded();
    }
}

} // namespace

TForm::TForm(TComponent* AOwner, QWidget* Parent) : QWidget(Parent), TComponent(AOwner) {
    BeginLoading();
}

void TForm::FinishCreation() {
    // Controls and forms alike are known by their objectName.
    if (objectName().isEmpty())
        setObjectName(Name());
    LoadOwned(this);
    Loaded();
    AfterConstruction();
    if (OnCreate)
        OnCreate(this);
}

bool TForm::event(QEvent* Event) {
    if (Event->type() == TMessageEvent::EventType()) {
        // The type number is registered for TMessageEvent, which makes the cast valid; an answer
        // left in Result goes back to SendMessage.
        HandleMessage(static_cast<TMessageEvent&>(*Event));
        return true;
    }
    return QWidget::event(Event);
}

void TForm::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    if (OnResize)
        OnResize(this);
}

TForm* MainForm() {
    return gMainForm;
}

void SetMainForm(TForm* Form) {
    gMainForm = Form;
}

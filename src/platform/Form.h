#pragma once

#include "Component.h"
#include "Messages.h"

#include <QWidget>
#include <functional>
#include <utility>

// What a modal form or dialog answers: the button that closed it. 1 to 7 are also the button
// numbers of the message box.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 10,
    mrNoToAll = 11,
    mrYesToAll = 12,
};

// The class library's form: a window that owns components. Forms are made by CreateForm, which
// takes a form through its phases in this order:
//   1. the constructors build the components; the form and all it owns are loading;
//   2. Loaded runs on every component, each after the components it owns, the form last;
//   3. AfterConstruction, the steps a base form applies to whatever its descendants built;
//   4. OnCreate.
// The form's owner (a component) frees it; its parent widget, if any, only shows it.
class TForm : public QWidget, public TComponent {
    Q_OBJECT
public:
    using TFormEvent = std::function<void(TObject* Sender)>;

    explicit TForm(TComponent* AOwner, QWidget* Parent = nullptr);

    TFormEvent OnCreate;
    TFormEvent OnResize;

protected:
    virtual void AfterConstruction() {}
    // A window message sent or posted to the form.
    virtual void HandleMessage(TMessageEvent& Message) {}

    bool event(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    template <class T, class... Args>
    friend T* CreateForm(TComponent* AOwner, Args&&... args);
    void FinishCreation();
};

// Creates a form of class T owned by AOwner and runs its phases. A form whose phases fail is
// freed before the exception goes on.
template <class T, class... Args>
T* CreateForm(TComponent* AOwner, Args&&... args) {
    T* form = Create<T>(AOwner, std::forward<Args>(args)...);
    try {
        form->FinishCreation();
    } catch (...) {
        form->Free();
        throw;
    }
    return form;
}

// The application's main window; none until the program sets it, and none again once it is freed.
TForm* MainForm();
void SetMainForm(TForm* Form);

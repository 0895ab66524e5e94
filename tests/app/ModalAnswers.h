#pragma once

#include "controls/fBase508Form.h"

#include <QObject>
#include <functional>
#include <vector>

// Answers each modal window of one kind from inside its modal loop, once it is shown, with the
// next of the answers given. A window no answer is left for, or one an answer leaves open, is
// cancelled and reported, so a failing test ends instead of waiting for a user.
class TModalAnswers : public QObject {
public:
    using TAnswer = std::function<void(TfrmBase508Form& Window)>;

    // For the windows of Kind's class and of the classes derived from it.
    TModalAnswers(const QMetaObject& Kind, std::vector<TAnswer> Answers);
    ~TModalAnswers() override;

    // The windows of the kind shown so far.
    int Shown() const { return FShown; }
    // For a run the program may end before every window came: answers left over fail nothing.
    void AllowUnused() { FAllowUnused = true; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Answer(TfrmBase508Form& Window);

    const QMetaObject& FKind;
    std::vector<TAnswer> FAnswers;
    size_t FNext = 0;
    int FShown = 0;
    bool FAllowUnused = false;
};

// The same for the windows of TWindow, with answers that take one as what it is.
template <class TWindow>
class TModalWindowAnswers : public TModalAnswers {
public:
    using TAnswer = std::function<void(TWindow& Window)>;

    explicit TModalWindowAnswers(std::vector<TAnswer> Answers)
        : TModalAnswers(TWindow::staticMetaObject, ForAnyForm(std::move(Answers))) {}

private:
    static std::vector<TModalAnswers::TAnswer> ForAnyForm(std::vector<TAnswer> Answers) {
        std::vector<TModalAnswers::TAnswer> answers;
        for (TAnswer& answer : Answers)
            answers.push_back([answer = std::move(answer)](TfrmBase508Form& Window) {
                answer(static_cast<TWindow&>(Window));
            });
        return answers;
    }
};

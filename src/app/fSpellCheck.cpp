/*
 * Leads the user through the items a TTextCheckRun has flagged, one at a time, in a modal dialog.
 * The run keeps the text and the position in it; the form holds only a reference, so the run must
 * outlive the form. Change, Ignore and Ignore All hand their answer to the run and call GoOn,
 * which shows the next item or, when there is none, ends with mrOk. The constructor shows an item
 * at once, so the run must already stand on one.
 */
#include "fSpellCheck.h"

#include "TextCheckRun.h"

#include "access/FormClassRegistry.h"
#include "controls/uQV_Utils.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A list is named by its label on both paths: item views take no name from a buddy.
const TFormClassRegistration SpellCheckClass(QStringLiteral("TfrmSpellCheck"),
                                             QStringLiteral("(('Component = edtChange' 'Label = lblChange')"
                                                            " ('Component = lstSuggestions' 'Label = lblSuggestions'))"));

constexpr int FormWidth = 560;
constexpr int FormHeight = 380;

QPlainTextEdit* NewContextMemo(QWidget* Parent) {
    auto* memo = new QPlainTextEdit(Parent);
    memo->setObjectName(QStringLiteral("memContext"));
    memo->setReadOnly(true);
    memo->setTabChangesFocus(true);
    // Set after setReadOnly, which changes these flags itself; the keyboard flag lets the context
    // be read and selected without a mouse.
    memo->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    return memo;
}

} // namespace

TfrmSpellCheck::TfrmSpellCheck(TComponent* AOwner, TTextCheckRun& Run)
    : TfrmBase508Form(AOwner),
      memContext(NewContextMemo(this)),
      lblChange(new QLabel(this)),
      edtChange(new QLineEdit(this)),
      lblSuggestions(new QLabel(this)),
      lstSuggestions(new QListWidget(this)),
      cmdChange(NewButton("cmdChange", QStringLiteral("&Change"), this)),
      cmdIgnore(NewButton("cmdIgnore", QStringLiteral("&Ignore"), this)),
      cmdIgnoreAll(NewButton("cmdIgnoreAll", QStringLiteral("Ignore &All"), this)),
      cmdCancel(NewButton("cmdCancel", QStringLiteral("Cancel"), this)),
      FRun(Run) {
    SetName(QStringLiteral("frmSpellCheck"));
    setWindowTitle(Run.Spell() ? QStringLiteral("Spell Check") : QStringLiteral("Grammar Check"));
    resize(FormWidth, FormHeight);
    memContext->setAccessibleName(Run.Spell() ? QStringLiteral("Not in dictionary, in its context")
                                              : QStringLiteral("Sentence to rewrite, in its context"));
    lblChange->setObjectName(QStringLiteral("lblChange"));
    lblChange->setText(Run.Spell() ? QStringLiteral("Change &to:") : QStringLiteral("Change the sentence &to:"));
    // The buddy receives the focus for the letter marked in the label: Alt+T goes to the edit, and
    // Alt+G to the suggestions below.
    lblChange->setBuddy(edtChange);
    edtChange->setObjectName(QStringLiteral("edtChange"));
    lblSuggestions->setObjectName(QStringLiteral("lblSuggestions"));
    lblSuggestions->setText(QStringLiteral("Su&ggestions:"));
    lblSuggestions->setBuddy(lstSuggestions);
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    // A flagged sentence is rewritten by hand, so in a grammar check the list, its label and
    // Ignore All are hidden.
    lblSuggestions->setVisible(Run.Spell());
    lstSuggestions->setVisible(Run.Spell());
    cmdIgnoreAll->setVisible(Run.Spell());
    cmdChange->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(memContext, 0, 0, 1, 2);
    grid->addWidget(lblChange, 1, 0, 1, 2);
    grid->addWidget(edtChange, 2, 0, 1, 2);
    grid->addWidget(lblSuggestions, 3, 0, 1, 2);
    grid->addWidget(lstSuggestions, 4, 0);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdChange, cmdIgnore, cmdIgnoreAll, cmdCancel})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 1);

    // A chosen suggestion is copied into the edit, and Change reads only the edit, so chosen and
    // typed text take the same path.
    connect(lstSuggestions, &QListWidget::currentTextChanged, edtChange, &QLineEdit::setText);
    connect(cmdChange, &QPushButton::clicked, this, [this] {
        // The run must have the answer for the present item before GoOn moves it to the next.
        FRun.Change(edtChange->text());
        GoOn();
    });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] {
        FRun.Ignore();
        GoOn();
    });
    connect(cmdIgnoreAll, &QPushButton::clicked, this, [this] {
        FRun.IgnoreAll();
        GoOn();
    });
    // Nothing is undone here: answers already given have gone to the run, and the caller only
    // learns that the end was not reached.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    ShowFlagged();
}

void TfrmSpellCheck::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    TfrmBase508Form::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        SetModalResult(mrCancel);
        Key = 0;
    }
}

void TfrmSpellCheck::ShowFlagged() {
    // The text is fetched again for each item, because a change made before may have altered it
    // and shifted what follows.
    memContext->setPlainText(FRun.Text());
    QTextCursor flagged(memContext->document());
    // The first call sets the anchor and the second extends the selection from it. A start of 10
    // and a length of 5 select characters 10 to 14, with the cursor at 15.
    flagged.setPosition(static_cast<int>(FRun.Start()));
    flagged.setPosition(static_cast<int>(FRun.Start() + FRun.Length()), QTextCursor::KeepAnchor);
    memContext->setTextCursor(flagged);
    memContext->ensureCursorVisible();
    const QStringList suggestions = FRun.Suggestions();
    lstSuggestions->clear();
    lstSuggestions->addItems(suggestions);
    // Making row 0 current fills the edit through currentTextChanged. The list was cleared before,
    // so this counts as a change for each new item; with no suggestions there is no row to do it,
    // and the flagged text is put in directly.
    if (!suggestions.isEmpty())
        lstSuggestions->setCurrentRow(0);
    else
        edtChange->setText(FRun.Flagged());
    // The focus returns from the button just pressed, and with all the text selected, typing
    // replaces it.
    edtChange->setFocus();
    edtChange->selectAll();
}

void TfrmSpellCheck::GoOn() {
    if (FRun.Next())
        ShowFlagged();
    else
        SetModalResult(mrOk);
}

bool CheckTextInDialog(TTextCheckRun& Run) {
    TfrmSpellCheck* dialog = CreateForm<TfrmSpellCheck>(nullptr, Run);
    // GoOn sets mrOk when the run has no further item, while Cancel and Esc give false. The result
    // is kept in a variable because the form is freed before the return.
    const bool complete = dialog->ShowModal() == mrOk;
    dialog->Free();
    return complete;
}

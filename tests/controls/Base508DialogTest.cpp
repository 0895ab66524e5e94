/*
 * Checks a base dialog with a canvas above a row of OK and Cancel buttons: the result each way of
 * closing it gives, the layout, and the tab order. A small subclass adds one edit to the canvas,
 * so that keys can also be sent from inside it. The modal cases run from a table, with the answer
 * queued before the dialog opens.
 */
#include "BaseFormFixtures.h"

#include "controls/fBase508Dialog.h"

#include "support/QtPrinters.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// A dialog with one edit on its canvas.
class TfrmEditDialog : public TfrmBase508Dialog {
    Q_OBJECT
public:
    explicit TfrmEditDialog(TComponent* AOwner) : TfrmBase508Dialog(AOwner) {
        resize(300, 200);
        // The canvas is the parent, so it deletes the edit and the dialog needs no code for that.
        edit = new QLineEdit(pnlBaseCanvas);
    }
    QLineEdit* edit;
};

enum class TAnswer { Escape, EscapeInTheEdit, ClickOK, ClickCancel, CloseBox };

struct TModalCase {
    const char* Name;
    TAnswer Answer;
    TModalResult Result;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes, so it has to stay in the namespace of TModalCase.
void PrintTo(const TModalCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

const TModalCase ModalCases[] = {
    {"Esc cancels", TAnswer::Escape, mrCancel},
    {"Esc in an edit of the canvas cancels", TAnswer::EscapeInTheEdit, mrCancel},
    {"OK", TAnswer::ClickOK, mrOk},
    {"Cancel", TAnswer::ClickCancel, mrCancel},
    {"the close box cancels", TAnswer::CloseBox, mrCancel},
};

class BaseDialogAnswers : public BaseFormTest, public ::testing::WithParamInterface<TModalCase> {};

} // namespace

TEST_P(BaseDialogAnswers, EndTheModalDialogWithTheirResult) {
    const TModalCase& c = GetParam();
    const auto dialog = NewForm<TfrmEditDialog>();
    // ShowModal does not return until the dialog ends, so the answer is queued first and runs in
    // the dialog's own event loop. Capturing by reference works because c and dialog live on until
    // ShowModal has returned.
    QTimer::singleShot(0, dialog.get(), [&] {
        switch (c.Answer) {
        case TAnswer::Escape:
            QTest::keyClick(dialog->cmdOK, Qt::Key_Escape);
            break;
        case TAnswer::EscapeInTheEdit:
            QTest::keyClick(dialog->edit, Qt::Key_Escape);
            break;
        case TAnswer::ClickOK:
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            break;
        case TAnswer::ClickCancel:
            QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
            break;
        case TAnswer::CloseBox:
            dialog->close();
            break;
        }
    });
    EXPECT_EQ(dialog->ShowModal(), c.Result) << c.Name;
    EXPECT_FALSE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseDialogAnswers, ::testing::ValuesIn(ModalCases));

TEST_F(BaseFormTest, TheBaseDialogsButtonsSitAtTheBottomRightCancelLast) {
    const auto dialog = NewForm<TfrmEditDialog>();
    Activate(dialog.get());
    // With a height of 200 and a button row of 32, the row starts at 168 and the canvas takes the
    // rest. QRect::right() is left + width - 1, so the last column of a 300 wide dialog is 299,
    // and OK's right edge needs + 1 to meet Cancel's left.
    EXPECT_EQ(dialog->pnlBaseButtons->geometry(), QRect(0, 200 - 32, 300, 32));
    EXPECT_EQ(dialog->cmdCancel->geometry().right(), 299);
    EXPECT_EQ(dialog->cmdOK->geometry().right() + 1, dialog->cmdCancel->geometry().left());
    EXPECT_EQ(dialog->pnlBaseCanvas->geometry(), QRect(0, 0, 300, 200 - 32));
}

TEST_F(BaseFormTest, TheBaseDialogsTabOrderTakesTheCanvasFirstThenOKAndCancel) {
    const auto dialog = NewForm<TfrmEditDialog>();
    Activate(dialog.get());
    dialog->edit->setFocus();
    QList<QWidget*> order;
    // Three presses from the edit go to OK, to Cancel and back to the edit, which shows that no
    // other widget takes part in the cycle.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget());
    }
    EXPECT_EQ(order, (QList<QWidget*>{dialog->cmdOK, dialog->cmdCancel, dialog->edit}));
}

#include "Base508DialogTest.moc"

/*
 * Sends key presses and mouse clicks to forms derived from TfrmBase508Form and checks what comes
 * of them: a click on the default button, a move of the focus, a help request or a line in the
 * call log. Small form classes supply the controls, and two tables of cases feed the parameterized
 * tests, which build a new form for each case. The tests that send input first call Activate and
 * then set the focus, because a control holds the keyboard focus only in an active window. The
 * last test sends no input and compares the access settings that two otherwise equal form classes
 * end up with.
 */
#include "BaseFormFixtures.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityManagerBase.h"
#include "controls/HelpContext.h"
#include "net/RPCLogWindow.h"
#include "net/frmRPCLog.h"

#include "support/QtPrinters.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// An edit that has the focus, and a default button inside a frame after another button.
class TfrmDefaultButton : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmDefaultButton(TComponent* AOwner) : TfrmBase508Form(AOwner) {
        // This name comes back in the call log test, which expects "(frmDefaultButton)" after the
        // window title.
        SetName("frmDefaultButton");
        edit = new QLineEdit(this);
        other = new QPushButton("Other", this);
        auto* frame = new QWidget(this);
        // The parent is the frame and not the form, so a search among the form's direct children
        // alone would miss this button.
        defaultButton = new QPushButton("Default", frame);
        defaultButton->setDefault(true);
        // This counter is the sign that Enter got through to the edit; the cases with Ctrl held
        // expect it to stay 0.
        connect(edit, &QLineEdit::returnPressed, this, [this] { ++editEnters; });
        connect(other, &QPushButton::clicked, this, [this] { ++otherClicks; });
        connect(defaultButton, &QPushButton::clicked, this, [this] { ++defaultClicks; });
    }
    QLineEdit* edit;
    QPushButton* other;
    QPushButton* defaultButton;
    int editEnters = 0;
    int otherClicks = 0;
    int defaultClicks = 0;
};

// What is changed on the form before it is shown; Plain changes nothing.
enum class TSetUp { Plain, OtherIsDefaultButton, DefaultHidden, DefaultDisabled };

// One key press and the totals expected after it. All three counters are compared in each case, so
// a click on the wrong button fails as well as a missing one.
struct TCtrlEnterCase {
    const char* Name;
    TSetUp SetUp;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int DefaultClicks;
    int OtherClicks;
    int EditEnters;
};

// GoogleTest finds this overload through the argument's type and prints the case's name in place
// of the bytes of the struct.
void PrintTo(const TCtrlEnterCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

const TCtrlEnterCase CtrlEnterCases[] = {
    {"Ctrl+Enter clicks the default button inside a frame", TSetUp::Plain, Qt::Key_Return, Qt::ControlModifier, 1, 0,
     0},
    {"other modifiers may be held too", TSetUp::Plain, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, 1, 0,
     0},
    {"the keypad's Enter", TSetUp::Plain, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 1, 0, 0},
    {"the form's DefaultButton comes first", TSetUp::OtherIsDefaultButton, Qt::Key_Return, Qt::ControlModifier, 0, 1,
     0},
    {"a hidden default button is not clicked, and the key goes no further", TSetUp::DefaultHidden, Qt::Key_Return,
     Qt::ControlModifier, 0, 0, 0},
    {"a disabled default button is not clicked", TSetUp::DefaultDisabled, Qt::Key_Return, Qt::ControlModifier, 0, 0, 0},
    {"Enter alone is the focused control's", TSetUp::Plain, Qt::Key_Return, Qt::NoModifier, 0, 0, 1},
};

class CtrlEnter : public BaseFormTest, public ::testing::WithParamInterface<TCtrlEnterCase> {};

} // namespace

TEST_P(CtrlEnter, ClicksTheDefaultButtonBeforeTheFocusedControlSeesTheKey) {
    const TCtrlEnterCase& c = GetParam();
    const auto form = NewForm<TfrmDefaultButton>();
    // The change is made while the form is still hidden. A child hidden explicitly stays hidden
    // when its parent is shown, so DefaultHidden survives Activate.
    if (c.SetUp == TSetUp::OtherIsDefaultButton)
        form->SetDefaultButton(form->other);
    else if (c.SetUp == TSetUp::DefaultHidden)
        form->defaultButton->hide();
    else if (c.SetUp == TSetUp::DefaultDisabled)
        form->defaultButton->setEnabled(false);
    Activate(form.get());
    form->edit->setFocus();

    // The key goes to the edit itself. With Plain and Ctrl+Return the result is 1, 0, 0: the
    // default button was clicked and the edit never reported Enter, so the form took the key
    // first. Without Ctrl the same key gives 0, 0, 1.
    QTest::keyClick(form->edit, c.Key, c.Modifiers);
    EXPECT_EQ(form->defaultClicks, c.DefaultClicks) << c.Name;
    EXPECT_EQ(form->otherClicks, c.OtherClicks) << c.Name;
    EXPECT_EQ(form->editEnters, c.EditEnters) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CtrlEnter, ::testing::ValuesIn(CtrlEnterCases));

namespace {

// b1, a panel that is no tab stop holding e1, b4: the controls an arrow key moves between.
class TfrmPanels : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmPanels(TComponent* AOwner) : TfrmBase508Form(AOwner) {
        b1 = new QPushButton("b1", this);
        // A plain QWidget has no focus policy, which makes the panel no tab stop, while the edit
        // inside it is one.
        panel = new QWidget(this);
        e1 = new QLineEdit(panel);
        b4 = new QPushButton("b4", this);
        resize(200, 120);
        // The rows stand at 0, 40 and 80, each 30 high, so the panel lies between the buttons on
        // the screen as well as in the order of creation. The edit keeps its default place in the
        // panel's top left corner, where the mouse click can reach it.
        b1->setGeometry(0, 0, 80, 30);
        panel->setGeometry(0, 40, 200, 30);
        b4->setGeometry(0, 80, 80, 30);
    }
    QPushButton* b1;
    QWidget* panel;
    QLineEdit* e1;
    QPushButton* b4;
};

// The same form without the arrow navigation.
class TfrmPanelsWithoutNavigation : public TfrmPanels {
    Q_OBJECT
public:
    using TfrmPanels::TfrmPanels;

protected:
    // Clears this one flag and leaves the others as they were handed in, so the form differs from
    // its base class in the arrow keys alone.
    void UpdateAccessibilityActions(TAccessibilityActions& Actions) override {
        Actions &= ~TAccessibilityActions(TAccessibilityAction::aaFixTabStopArrowNavigationBug);
    }
};

enum class TWayIn { KeyOnB1, KeyOnB4, ClickAfterAnArrowKey };

struct TArrowCase {
    const char* Name;
    TWayIn WayIn;
    Qt::Key Key;
    const char* EndsOn;
};

void PrintTo(const TArrowCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// The edit e1 comes between b1 and b4, so ending on "b4" after Right proves that it was passed
// over. The Tab and click rows are the counterpart: the panel must stay open to every other way
// in.
const TArrowCase ArrowCases[] = {
    {"Right passes over the panel to the next tab stop", TWayIn::KeyOnB1, Qt::Key_Right, "b4"},
    {"Down too", TWayIn::KeyOnB1, Qt::Key_Down, "b4"},
    {"Left passes back to the tab stop before the panel", TWayIn::KeyOnB4, Qt::Key_Left, "b1"},
    {"Up too", TWayIn::KeyOnB4, Qt::Key_Up, "b1"},
    {"Tab goes into the panel", TWayIn::KeyOnB1, Qt::Key_Tab, "e1"},
    {"a click goes into the panel", TWayIn::ClickAfterAnArrowKey, Qt::Key_Down, "e1"},
};

class ArrowNavigation : public BaseFormTest, public ::testing::WithParamInterface<TArrowCase> {};

// Gives an empty name when nothing has the focus, so a lost focus fails the comparison instead of
// reading through a null pointer.
QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// Takes the base class by reference, so it also serves the form without navigation. FocusName
// reads these names, and a control left out here would look like no focus at all.
void NameControls(TfrmPanels& Form) {
    Form.b1->setObjectName("b1");
    Form.e1->setObjectName("e1");
    Form.b4->setObjectName("b4");
}

} // namespace

TEST_P(ArrowNavigation, PassesOverPanelsThatAreNoTabStops) {
    const TArrowCase& c = GetParam();
    const auto form = NewForm<TfrmPanels>();
    NameControls(*form);
    Activate(form.get());
    switch (c.WayIn) {
    case TWayIn::KeyOnB1:
        form->b1->setFocus();
        QTest::keyClick(form->b1, c.Key);
        break;
    case TWayIn::KeyOnB4:
        form->b4->setFocus();
        QTest::keyClick(form->b4, c.Key);
        break;
    case TWayIn::ClickAfterAnArrowKey:
        // The arrow key comes before the click to show that it leaves nothing behind that would
        // turn the later click away from e1.
        form->b1->setFocus();
        QTest::keyClick(form.get(), c.Key); // the form itself moves nothing on it
        QTest::mouseClick(form->e1, Qt::LeftButton);
        break;
    }
    // Lets waiting events run before the focus is read, so that a move made by one of them counts.
    QCoreApplication::processEvents();
    EXPECT_EQ(FocusName(), c.EndsOn) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowNavigation, ::testing::ValuesIn(ArrowCases));

TEST_F(BaseFormTest, ArrowKeysPassOverAGroupBoxMadeAtRunTime) {
    const auto form = NewForm<TfrmPanels>();
    NameControls(*form);
    // The box and its edit join the form after its constructor has ended but before it is shown.
    // Right from b4 must end on b5, created after e2, so the skipping can't depend on what the
    // constructor made.
    auto* box = new QGroupBox("Made later", form.get());
    auto* e2 = new QLineEdit(box);
    auto* b5 = new QPushButton("b5", form.get());
    b5->setObjectName("b5");
    e2->setObjectName("e2");
    Activate(form.get());
    form->b4->setFocus();
    QTest::keyClick(form->b4, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(FocusName(), "b5");
}

TEST_F(BaseFormTest, AFormMayLeaveTheArrowNavigationOut) {
    const auto form = NewForm<TfrmPanelsWithoutNavigation>();
    NameControls(*form);
    Activate(form.get());
    form->b1->setFocus();
    // The same key from the same button as in the first arrow case, which ends on b4. Here it ends
    // on e1, so the skipping does come from the action that this form removes.
    QTest::keyClick(form->b1, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(FocusName(), "e1");
}

namespace {

// A form (context 5) with a panel (17) holding an edit without a context and a button (42).
class TfrmHelp : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmHelp(TComponent* AOwner) : TfrmBase508Form(AOwner) {
        // Three different numbers, so the one in a request tells which level answered.
        SetHelpContext(this, 5);
        panel = new QWidget(this);
        SetHelpContext(panel, 17);
        edit = new QLineEdit(panel);
        button = new QPushButton("Button", this);
        SetHelpContext(button, 42);
    }
    QWidget* panel;
    QLineEdit* edit;
    QPushButton* button;
};

// A form with nothing that takes the focus.
class TfrmNoControls : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmNoControls(TComponent* AOwner) : TfrmBase508Form(AOwner) { SetHelpContext(this, 7); }
};

// Help requests as the application would get them.
class HelpRequests : public BaseFormTest {
protected:
    HelpRequests() {
        // The handler keeps a pointer to this fixture, so it must not outlive it; the destructor
        // puts an empty one in its place.
        SetApplicationHelp([this](int command, int data) { requests.append({command, data}); });
    }
    ~HelpRequests() override { SetApplicationHelp({}); }
    QList<QPair<int, int>> requests;
};

} // namespace

TEST_F(HelpRequests, F1AsksForTheFocusedControlsContext) {
    const auto form = NewForm<TfrmHelp>();
    Activate(form.get());
    form->button->setFocus();
    QTest::keyClick(form->button, Qt::Key_F1);
    form->edit->setFocus();
    // Shift is held this time, so the request must come with a modifier down too. The edit has no
    // context and the panel's 17 is nearer than the form's 5.
    QTest::keyClick(form->edit, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(requests, (QList<QPair<int, int>>{{HELP_CONTEXT, 42}, {HELP_CONTEXT, 17}}))
        << "a control without a context takes the first one up its parents";
}

TEST_F(HelpRequests, F1OnAFormWithoutAFocusedControlAsksForTheFormsContext) {
    const auto form = NewForm<TfrmNoControls>();
    Activate(form.get());
    // Stops the test if some control did get the focus, since the request would then not show the
    // case meant here.
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_EQ(requests, (QList<QPair<int, int>>{{HELP_CONTEXT, 7}}));
}

TEST_F(BaseFormTest, CtrlF2ShowsTheCallLogAndCtrlF3FlagsTheFormInIt) {
    const auto form = NewForm<TfrmDefaultButton>();
    form->setWindowTitle("Keys");
    Activate(form.get());
    form->edit->setFocus();
    QTest::keyClick(form->edit, Qt::Key_F2, Qt::ControlModifier);
    // An assertion that ends the test, so the window is used below only once it is known to exist.
    ASSERT_TRUE(RPCLogExists());
    EXPECT_TRUE(RPCLogWindow()->isVisible());

    Activate(form.get()); // the log window's own Ctrl+F3 is for when it is active
    form->edit->setFocus();
    QTest::keyClick(form->edit, Qt::Key_F3, Qt::ControlModifier);
    const auto* rows = RPCLogWindow()->findChild<QTreeWidget*>("lvRPCs");
    // The flag is expected in the topmost row and joins the marks, the window title set above and
    // the form's name in brackets.
    EXPECT_EQ(rows->topLevelItem(0)->text(1), "¤¤¤¤¤¤¤¤¤ Keys (frmDefaultButton)");
    EXPECT_EQ(form->edit->text(), QString()) << "the keys went no further";
    // Hidden so that it does not stay on the screen beside the forms of later tests.
    RPCLogWindow()->hide();
}

namespace {

class TfrmWithData : public TfrmBase508Form {
    Q_OBJECT
public:
    using TfrmBase508Form::TfrmBase508Form;
};

class TfrmWithoutData : public TfrmBase508Form {
    Q_OBJECT
public:
    using TfrmBase508Form::TfrmBase508Form;
};

// Built at namespace scope, so both classes are registered before main starts the tests. The first
// argument has to match the class name, as it is what ties the text to the form.
const TFormClassRegistration WithDataClass("TfrmWithData", "(('Component = frmWithData' 'Text = Mine'))");
const TFormClassRegistration WithoutDataClass("TfrmWithoutData", QString());

} // namespace

TEST_F(BaseFormTest, AFormReadsTheAccessSettingsOfItsMostDerivedLevelThatStoresThem) {
    // The form is a temporary that lives until the comparison is done, so amgrMain is still there
    // when its text is read. The second form gets the text of frmBase508Form, one level up.
    EXPECT_EQ(NewForm<TfrmWithData>()->amgrMain->AccessData(), "(('Component = frmWithData' 'Text = Mine'))");
    EXPECT_EQ(NewForm<TfrmWithoutData>()->amgrMain->AccessData(),
              "(('Component = frmBase508Form' 'Status = stsDefault'))");
}

#include "Base508FormTest.moc"

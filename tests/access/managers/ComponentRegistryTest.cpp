/*
 * Runs the component registry against the recording plug-in: a request for a window arrives
 * through the callback, and the answer is compared as a line of the journal. The request is a set
 * of bits, and the answer's status keeps the bits for which there was data. A fake clock drives
 * the pending check, by which newly shown controls are taken up. List tests also look at pushes,
 * the answers sent unasked when a key changes the focused row or its state.
 */
#include "AccessFixtures.h"

#include "support/FakeTimerClock.h"
#include "support/QtPrinters.h"

#include "access/managers/ComponentClasses.h"
#include "access/managers/KWGlobalComponentRegistry.h"
#include "access/managers/StandardManagers.h"
#include "controls/QLCheckBox.h"
#include "controls/QLComboBox.h"
#include "controls/QLComboControls.h"
#include "controls/QLDateCombo.h"
#include "controls/QLListBox.h"
#include "controls/QLStrings.h"
#include "controls/QLfrmDtTm.h"
#include "platform/WindowHandles.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

namespace {

// Builds the line the journal is expected to hold. The status is written in decimal, so 0x2E reads
// 46. A null text becomes NULL without quotes, while an empty one would become a pair of quotes.
// The texts are put in last, so a percent sign in them is not taken for a placeholder.
QString Line(HWND Handle, int Status, const QStringList& Texts) {
    QStringList quoted;
    for (const QString& text : Texts)
        quoted.append(text.isNull() ? QStringLiteral("NULL") : u'"' + text + u'"');
    return QStringLiteral("ComponentData(%1,%2,%3)").arg(Handle).arg(Status).arg(quoted.join(u','));
}

// A null string, which Line tells apart from an empty one.
const QString None;

// The form shown, its controls indexed by the pending check.
class Registry : public PlugInAccessTest {
protected:
    Registry() {
        form = NewForm<TfrmAccessTest>();
        form->show();
        // Lets the pending check run once, so the form's visible controls are indexed before the
        // test starts.
        clock.Advance(500);
        // Throws away what starting up has sent.
        Sent();
    }
    // The registry's timer runs on the clock, which goes first.
    ~Registry() override {
        // Members are destroyed before the base class finalizes the modules. The form and the
        // registry are therefore let go here, while the clock still exists.
        form.reset();
        FreeComponentRegistry();
    }
    TKWGlobalComponentRegistry& registry() { return *ComponentRegistry(); }

    TFakeTimerClock clock;
    TFormPtr<TfrmAccessTest> form;
};

// A check list of three, the last two checked, the first focused and asked about in full.
class ListPushes : public Registry {
protected:
    // The list is a child of the form's panel and is deleted with the form.
    ListPushes() : list(new TQLListBox(form->pnlMain)) {
        list->setObjectName(QStringLiteral("lstFruit"));
        for (const char* row : {"Apple", "Pear", "Plum"})
            list->Items().Add(QString::fromUtf8(row));
        list->SetCheckBoxes(true);
        list->SetChecked(1, true);
        list->SetChecked(2, true);
        list->SetItemIndex(0);
        list->show();
        // The list was named after it was created, so the manager looks again before the handle is
        // used.
        form->Manager().RefreshComponents();
        handle = WindowHandle(list);
    }
    // A push fills the value, the control type, the state and the item instruction, and leaves the
    // other three texts null.
    QString Push(int Status, const QString& Value, const QString& State, const QString& ItemInstructions) {
        return Line(handle, Status, {None, Value, None, QStringLiteral("Check List Box"), State, None, ItemInstructions});
    }

    TQLListBox* list;
    HWND handle = 0;
};

// A manager that says the list's item changed and then has no name for the list.
class TNamelessManager : public TKW508ComponentManager {
public:
    TNamelessManager()
        : TKW508ComponentManager({TManagedType::mtComponentName, TManagedType::mtValue, TManagedType::mtItemChange}) {}
    QString GetValue(QWidget*) override { return QStringLiteral("some value"); }
    // Differs for each row, as 0 gives 2 and 1 gives 3, so moving the focus always looks like a
    // change of item.
    TAccessItem GetItem(QWidget* Component) override {
        return static_cast<TAccessItem>(dynamic_cast<TQLListBox*>(Component)->FocusIndex() + 2);
    }
};

class TEventCounter : public QObject {
public:
    // Counts an event when it is delivered, not when it is posted.
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::User)
            ++Count;
        return QObject::event(Event);
    }
    int Count = 0;
};

} // namespace

// The two windows fail for different reasons, yet get the same answer: the no-data status and
// seven null texts. A request is never left without an answer.
TEST_F(Registry, AnswersNoDataForAnUnregisteredOrHiddenWindow) {
    QWidget loose;
    loose.show();
    Fire(&loose, 0x3F);
    form->edtName->hide();
    Fire(form->edtName, 0x3F);
    const QStringList noData(7, None);
    EXPECT_EQ(Sent(), (QStringList{Line(WindowHandle(&loose), 0x800000, noData),
                                   Line(WindowHandle(form->edtName), 0x800000, noData)}));
}

TEST_F(Registry, FindsAControlWhoseWindowWasMadeAgainAfterOneMiss) {
    form->edtName->setText(QStringLiteral("Ann"));
    form->Manager().SetAccessText(form->edtName, QStringLiteral("Name"));
    // The window handle indexed by the pending check is stale from here on; Fire asks with the new
    // one, and the first request must already succeed.
    RecreateWnd(form->edtName);
    Fire(form->edtName, 0x3);
    EXPECT_EQ(Sent(), QStringList{Line(WindowHandle(form->edtName), 0x3,
                                       {QStringLiteral("Name"), QStringLiteral("Ann"), None, None, None, None, None})});
}

TEST_F(Registry, KeepsAControlPendingUntilItIsShown) {
    auto* later = new QLineEdit(form->pnlMain);
    later->setObjectName(QStringLiteral("edtLater"));
    form->Manager().RefreshComponents();
    ASSERT_TRUE(registry().IsRegistered(later));
    // However long the control stays hidden, the check leaves it pending.
    clock.Advance(1000);
    EXPECT_TRUE(registry().IsPending(later));
    later->show();
    // Shows the exact limit: still pending at 499 ms after being shown, taken up at 500.
    clock.Advance(499);
    EXPECT_TRUE(registry().IsPending(later));
    clock.Advance(1);
    EXPECT_FALSE(registry().IsPending(later));
    later->setText(QStringLiteral("x"));
    Fire(later, 0x2);
    EXPECT_EQ(Sent(), QStringList{Line(WindowHandle(later), 0x2, {None, QStringLiteral("x"), None, None, None, None, None})});
}

TEST_F(ListPushes, ASelectionChangePushesValueStateAndEachDistinctItemInstructionOnce) {
    // The full request 0x3F comes back as 0x2E, because the list has no caption (0x1) and nothing
    // for 0x10. It also fixes which kinds of data later pushes may carry.
    Fire(list, 0x3F);
    EXPECT_EQ(Sent(), QStringList{Line(handle, 0x2E,
                                       {None, QStringLiteral("Apple"), None, QStringLiteral("Check List Box"),
                                        QStringLiteral("not checked"), None, QStringLiteral("to check press space bar")})});
    // Moves over Pear and Plum and back to Apple. Pear's instruction is new and is sent with bit
    // 0x20, giving 0x302E. Plum has the same one, so it is left out and the status is 0x300E.
    // Apple's was already sent with the first answer, so it is left out as well.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    // Each push comes with the release: the hook sees what the press left.
    EXPECT_EQ(Sent(), (QStringList{Push(0x302E, "Pear", "checked", "to clear check mark press space bar"),
                                   Push(0x300E, "Plum", "checked", None), Push(0x300E, "Pear", "checked", None),
                                   Push(0x300E, "Apple", "not checked", None)}));
    // A key that changes neither the row nor its state pushes nothing.
    QTest::keyClick(list, Qt::Key_Shift);
    EXPECT_EQ(Sent(), QStringList());
}

TEST_F(ListPushes, AfterACaptionOnlyRequestNoValueOrStateIsPushed) {
    // The plug-in has asked for the caption alone, so neither moving to another row nor toggling
    // its check mark is reported.
    Fire(list, 0x1);
    Sent();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(Sent(), QStringList());
}

TEST_F(ListPushes, APushThatFailsIsLoggedSendsNothingAndTheKeyStillReachesTheList) {
    form->Manager().SetComponentManager(list, std::make_unique<TNamelessManager>());
    Fire(list, 0x2);
    Sent();
    // Static because a message handler is a plain function pointer, so the lambda can capture
    // nothing. It is cleared since it would keep its content when the test is repeated.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& Message) { warnings.append(Message); });
    QTest::keyClick(list, Qt::Key_Down);
    qInstallMessageHandler(previous);
    EXPECT_EQ(Sent(), QStringList());
    // The focus moved although the push failed, and the application's exception handler was not
    // called: the failure ends in the log.
    EXPECT_EQ(list->FocusIndex(), 1);
    EXPECT_EQ(errors, QStringList());
    ASSERT_FALSE(warnings.isEmpty());
    EXPECT_TRUE(warnings.last().contains(QStringLiteral("ControlType nil in KW508AccessibilityManager.AddControlType")));
}

TEST_F(Registry, AStateRequestLeavesAPostedEventQueued) {
    auto* box = new TQLCheckBox(form->pnlMain);
    box->setObjectName(QStringLiteral("chkAll"));
    box->show();
    form->Manager().RefreshComponents();
    TEventCounter counter;
    // Stays in the queue unless something processes events. Answering a request must not do so, or
    // unrelated code would run in the middle of the plug-in's call.
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    // The clock was not advanced after the box was shown, so the answer does not depend on the
    // pending check.
    Fire(box, 0x8);
    EXPECT_EQ(counter.Count, 0);
    EXPECT_EQ(Sent(), QStringList{Line(WindowHandle(box), 0x8, {None, None, None, None, QStringLiteral("not checked"), None, None})});
    QCoreApplication::sendPostedEvents(&counter);
    EXPECT_EQ(counter.Count, 1);
}

TEST_F(Registry, AComboEditAnswersWithItsCombosCaption) {
    auto* combo = new TQLComboBox(form->pnlMain);
    combo->setObjectName(QStringLiteral("cboClinic"));
    combo->SetCaption(QStringLiteral("Clinic"));
    combo->show();
    form->Manager().RefreshComponents();
    clock.Advance(500);
    ASSERT_TRUE(registry().IsRegistered(&combo->EditBox()));
    // The edit inside the combo is a window of its own, and it is the one asked about. Of 0x5 only
    // the caption bit 0x1 is answered, as there is nothing for 0x4.
    Fire(&combo->EditBox(), 0x5);
    EXPECT_EQ(Sent(), QStringList{Line(WindowHandle(&combo->EditBox()), 0x1,
                                       {QStringLiteral("Clinic"), None, None, None, None, None, None})});
}

TEST_F(Registry, ADateCombosPartsAreRegisteredAndLeaveWithIt) {
    auto* date = new TQLDateCombo(form->pnlMain);
    date->setObjectName(QStringLiteral("dtcBirth"));
    date->SetIncludeMonth(true);
    date->show();
    form->Manager().RefreshComponents();
    QWidget* year = date->YearEdit();
    QWidget* month = date->MonthCombo();
    // The parts have no entries of their own in the form; they come in with the combo they belong
    // to.
    EXPECT_TRUE(registry().IsRegistered(year));
    EXPECT_TRUE(registry().IsRegistered(month));
    clock.Advance(500);
    Fire(year, 0x1);
    EXPECT_EQ(Sent(), QStringList{Line(WindowHandle(year), 0x1, {QStringLiteral("Year"), None, None, None, None, None, None})});
    delete date;
    // From here on the two pointers serve only to ask about parts that are gone.
    EXPECT_FALSE(registry().IsRegistered(year));
    EXPECT_FALSE(registry().IsRegistered(month));
}

TEST_F(Registry, ClassListsKeepTheFirstEntryOfAClassAndPreferAnExactClass) {
    TCheckBox508Manager* second = nullptr;
    {
        auto again = std::make_unique<TCheckBox508Manager>();
        // Kept for comparison only: the list takes over the object and may have dropped it as a
        // second entry for the same class.
        second = again.get();
        AddManagedClass(std::move(again));
    }
    QCheckBox plain;
    EXPECT_NE(FindManagedClass(&plain), second);
    // The plain and the derived check box each find the entry of their own class, although an
    // entry for the base class would fit both.
    EXPECT_EQ(FindManagedClass(&plain)->ClassType().Name, QStringLiteral("TCheckBox"));
    TQLCheckBox family;
    EXPECT_EQ(FindManagedClass(&family)->ClassType().Name, QStringLiteral("TQLCheckBox"));
    TQLComboCheckBoxMain* main = nullptr;
    TQLComboBox combo;
    main = &combo.MainCheckBox();
    EXPECT_EQ(FindManagedClass(main)->ClassType().Name, QStringLiteral("TQLComboCheckBoxMain"));
}

TEST_F(Registry, UnregistersAFreedControlSoItsWindowAnswersNoData) {
    // Taken before the delete, since the control cannot be asked for it afterwards.
    const HWND handle = WindowHandle(form->cmdOK);
    delete form->cmdOK;
    Fire(handle, 0x1);
    EXPECT_EQ(Sent(), QStringList{Line(handle, 0x800000, QStringList(7, None))});
}

TEST_F(Registry, TheDateDialogSpeaksItsTextTable) {
    TQLfrmDtTm dialog;
    dialog.show();
    clock.Advance(500);
    Fire(dialog.lstHour, 0x1);
    Fire(dialog.txtTime, 0x1);
    EXPECT_EQ(Sent(), (QStringList{Line(WindowHandle(dialog.lstHour), 0x1, {QStringLiteral("Hours"), None, None, None, None, None, None}),
                                   Line(WindowHandle(dialog.txtTime), 0x1, {QStringLiteral("Time selected"), None, None, None, None, None, None})}));
    // The spoken text is also set as Qt's accessible name, so both routes agree.
    EXPECT_EQ(dialog.lstHour->accessibleName(), QStringLiteral("Hours"));
}

// Uses the base fixture, because the constructor of Registry calls Sent, which clears the
// registrations from the journal.
TEST_F(PlugInAccessTest, TellsThePlugInTheRoleOfEachControlClassInOrder) {
    QStringList roles;
    for (const QString& line : plugIn.Calls(QStringLiteral("RegisterCustomBehavior")))
        if (line.startsWith(QStringLiteral("RegisterCustomBehavior(2,"))
            && (line.contains(QStringLiteral("\"ListBox\"")) || line.contains(QStringLiteral("\"TreeView\""))))
            roles.append(line.section(u',', 1, 1));
    EXPECT_EQ(roles, (QStringList{"\"TQLTreeView\"", "\"TCaptionTreeView\"", "\"TQLListBox\"", "\"TCaptionCheckListBox\"",
                                  "\"TCaptionStringGrid\"", "\"TCaptionListBox\""}));
}

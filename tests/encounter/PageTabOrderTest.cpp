// Tab from the editor's tab strip, against halvod: each page's own controls come before its
// OK/Cancel bar, so a user tabbing into a page never lands on Cancel by the second key.
#include "EditorSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fEncounterPages.h"
#include "encounter/fJOVBase.h"

#include "controls/TabSet.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

struct TReached {
    QString Tab;
    bool OnThePage = false;
    bool OnTheBar = false;
    bool BarInOrder = false;
};

bool HasOwnControls(TfrmJOVBase& Page) {
    for (QWidget* w : Page.findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && !Page.pnlBottomBar->isAncestorOf(w))
            return true;
    return false;
}

// Every tab of the window: the control Tab reaches from the strip, and whether Tab then reaches
// OK and Cancel, in that order, once past the page's own controls.
QList<TReached> WalkTabs(TfrmEncounterFrame& Frame) {
    QList<TReached> reached;
    QApplication::setActiveWindow(&Frame);
    for (const QString& tab : Frame.TabControl->Tabs()) {
        TfrmJOVBase& page = *Frame.FindPage(tab);
        if (!HasOwnControls(page))
            continue; // a page still to be built
        Frame.SwitchToPage(&page);
        Frame.TabControl->setFocus();
        QTest::keyClick(Frame.TabControl, Qt::Key_Tab);
        QWidget* first = QApplication::focusWidget();
        TReached r{tab};
        r.OnThePage = first && page.isAncestorOf(first);
        r.OnTheBar = first && page.pnlBottomBar->isAncestorOf(first);
        // From the page's first control on, the bar is the last stop: OK, then Cancel.
        QWidget* w = first;
        bool cancelFirst = false;
        for (int i = 0; i < 200 && w && page.isAncestorOf(w) && w != page.btnOK; ++i) {
            cancelFirst = cancelFirst || w == page.btnCancel;
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
        if (w == page.btnOK && !cancelFirst) {
            QTest::keyClick(w, Qt::Key_Tab);
            r.BarInOrder = QApplication::focusWidget() == page.btnCancel;
        }
        reached += r;
    }
    return reached;
}

TEST_F(EditorSession, TabFromTheStripReachesEachPagesOwnControlsBeforeItsOKAndCancel) {
    AddGroupPatient(kAlpha);
    UsePatient(kAlpha);
    QList<TReached> reached;
    TModalWindowAnswers<TfrmEncounterFrame> editor({[&reached](TfrmEncounterFrame& Frame) {
        reached = WalkTabs(Frame);
        frmVisitType->btnCancel->click();
    }});

    EditEncounter(EncounterData(), false);

    ASSERT_GE(reached.size(), 6);
    for (const TReached& r : reached) {
        SCOPED_TRACE(r.Tab.toStdString());
        EXPECT_TRUE(r.OnThePage);
        EXPECT_FALSE(r.OnTheBar);
        EXPECT_TRUE(r.BarInOrder);
    }
}

} // namespace

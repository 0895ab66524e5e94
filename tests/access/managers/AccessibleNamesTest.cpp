/*
 * Checks that Qt's own accessibility interface reports the same names as the captions the manager
 * gives. The form class is registered with one control for each caption source, and one left at
 * its default. The modules start once for the whole suite, while each test gets a fresh form, so a
 * changed label or tool tip does not reach the next test. Names are read through QAccessible, as
 * assistive software on the platform would read them.
 */
#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityRouter.h"
#include "access/managers/AccessManagersModule.h"
#include "access/managers/KW508AccessibilityManager.h"
#include "controls/fBase508Form.h"

#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// A form with one control of each caption source.
class TfrmNamesTest : public TfrmBase508Form {
    Q_OBJECT
public:
    // The button carries both a text and a tool tip that differ, so a test can tell which one its
    // name came from. txtOwn has a name set by Qt's usual means, to show that it is left alone.
    explicit TfrmNamesTest(TComponent* AOwner)
        : TfrmBase508Form(AOwner), lblName(new QLabel(QStringLiteral("Patient &name:"), this)),
          txtName(new QLineEdit(this)), txtCode(new QLineEdit(this)), btnGo(new QPushButton(QStringLiteral("Go"), this)),
          txtOwn(new QLineEdit(this)) {
        lblName->setObjectName(QStringLiteral("lblName"));
        txtName->setObjectName(QStringLiteral("txtName"));
        txtCode->setObjectName(QStringLiteral("txtCode"));
        btnGo->setObjectName(QStringLiteral("btnGo"));
        btnGo->setToolTip(QStringLiteral("Go to the patient"));
        txtOwn->setObjectName(QStringLiteral("txtOwn"));
        txtOwn->setAccessibleName(QStringLiteral("Own name"));
    }

    QLabel* const lblName;
    QLineEdit* const txtName;
    QLineEdit* const txtCode;
    QPushButton* const btnGo;
    QLineEdit* const txtOwn;
};

namespace {

// Lives at namespace scope, so it is registered before any test creates the form. Three entries
// give a source without a status; the source alone is enough to turn the default off.
const TFormClassRegistration NamesTestClass(QStringLiteral("TfrmNamesTest"),
                                            QStringLiteral("(('Component = txtName' 'Label = lblName')"
                                                           " ('Component = txtCode' 'Text = Code')"
                                                           " ('Component = btnGo' 'Property = toolTip')"
                                                           " ('Component = txtOwn' 'Status = stsDefault'))"));

// The interface belongs to Qt's cache and must not be deleted here.
QString QtName(QWidget* Control) {
    return QAccessible::queryAccessibleInterface(Control)->text(QAccessible::Name);
}

class AccessibleNames : public ::testing::Test {
protected:
    // The settings come first, so that the modules start on the temporary ones, and they are reset
    // last, after the modules and the router are finalized.
    static void SetUpTestSuite() {
        settings = std::make_unique<TempSettings>();
        InitBase508FormModule();
        InitAccessManagersModule();
    }
    static void TearDownTestSuite() {
        FinalizeAccessManagersModule();
        FinalizeBase508FormModule();
        FinalizeAccessibilityRouter();
        settings.reset();
    }

    // The form has no owner, so the destructor has to free it.
    AccessibleNames() : form(CreateForm<TfrmNamesTest>(nullptr)) { form->show(); }
    ~AccessibleNames() override { form->Free(); }

    TKW508AccessibilityManager& Manager() { return *dynamic_cast<TKW508AccessibilityManager*>(form->amgrMain); }

    // Static because the suite's set-up runs before any fixture object exists.
    static inline std::unique_ptr<TempSettings> settings;
    TfrmNamesTest* form;
};

TEST_F(AccessibleNames, AreTheCaptionsThePlugInIsGiven) {
    EXPECT_EQ(QtName(form->txtName), QStringLiteral("Patient name:")) << "the label's text without its mnemonic";
    EXPECT_EQ(QtName(form->txtCode), QStringLiteral("Code"));
    EXPECT_EQ(QtName(form->btnGo), QStringLiteral("Go to the patient"));
    EXPECT_EQ(QtName(form->txtOwn), QStringLiteral("Own name")) << "UseDefault keeps the control's own name";
    // Compares both routes for the controls with a source, so the expected texts above and the
    // manager cannot drift apart.
    for (QWidget* control : {static_cast<QWidget*>(form->txtName), static_cast<QWidget*>(form->txtCode),
                             static_cast<QWidget*>(form->btnGo)})
        EXPECT_EQ(QtName(control), Manager().GetAccessCaption(control)) << control->objectName().toStdString();
}

TEST_F(AccessibleNames, FollowTheirSourcesText) {
    // The label is edtName's source by registration, so changing the label alone must change the
    // name of the edit.
    form->lblName->setText(QStringLiteral("Group &leader:"));
    QApplication::processEvents(); // the label shows its new text
    EXPECT_EQ(QtName(form->txtName), QStringLiteral("Group leader:"));
    // Here no events are run in between: the new tool tip counts at once.
    form->btnGo->setToolTip(QStringLiteral("Go on"));
    EXPECT_EQ(QtName(form->btnGo), QStringLiteral("Go on"));
    Manager().SetAccessText(form->txtCode, QStringLiteral("Signature code"));
    EXPECT_EQ(QtName(form->txtCode), QStringLiteral("Signature code"));
}

TEST_F(AccessibleNames, ABackToDefaultControlGetsItsOwnNameBack) {
    // The borrowed text covers the name set in the form's constructor; going back to the default
    // must bring that one back, not an empty name.
    Manager().SetAccessText(form->txtOwn, QStringLiteral("Borrowed"));
    EXPECT_EQ(QtName(form->txtOwn), QStringLiteral("Borrowed"));
    Manager().SetUseDefault(form->txtOwn, true);
    EXPECT_EQ(QtName(form->txtOwn), QStringLiteral("Own name"));
    // A null label takes the source away. Unlike txtOwn, this edit never had a name of its own, so
    // nothing is left to show.
    Manager().SetAccessLabel(form->txtName, nullptr);
    EXPECT_EQ(QtName(form->txtName), QString()) << "no source left";
}

} // namespace

#include "AccessibleNamesTest.moc"

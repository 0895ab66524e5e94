// The signature code never reaches a screen reader: neither the plug-in, asked for every piece
// of every control while the code is typed, nor Qt's accessibility.
#include "ModalAnswers.h"

#include "access/managers/AccessFixtures.h"

#include "app/frmSignItem.h"
#include "platform/WindowHandles.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString Code = QStringLiteral("DEMOSIG1");

// Every text Qt's accessibility gives of the widget and its children.
QStringList QtTexts(QWidget* Widget) {
    // findChildren goes down through all levels but leaves out the widget itself, which is
    // therefore added.
    QStringList texts;
    QList<QWidget*> widgets = Widget->findChildren<QWidget*>();
    widgets.append(Widget);
    for (QWidget* w : widgets)
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w)) {
            for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                        QAccessible::Help, QAccessible::Accelerator})
                texts.append(iface->text(t));
            // Contents can come out by more than one way: the plain texts, the value and the text
            // interface. An interface is null where a control has none of that kind.
            if (QAccessibleValueInterface* value = iface->valueInterface())
                texts.append(value->currentValue().toString());
            if (QAccessibleTextInterface* text = iface->textInterface())
                texts.append(text->text(0, text->characterCount()));
        }
    return texts;
}

class SignatureMasking : public PlugInAccessTest {};

} // namespace

TEST_F(SignatureMasking, NeitherThePlugInNorQtGetsTheCodeTyped) {
    QStringList qtTexts;
    int answered = 0;
    TModalWindowAnswers<TfrmSignItem> answers({[&](TfrmSignItem& Dialog) {
        QTest::qWait(600); // the controls are indexed once shown
        Dialog.txtESCode->setFocus();
        QTest::keyClicks(Dialog.txtESCode, Code);
        // Unless the code is really in the field, its absence from the texts below would prove
        // nothing.
        ASSERT_EQ(Dialog.txtESCode->text(), Code);
        for (QWidget* control : {static_cast<QWidget*>(&Dialog), static_cast<QWidget*>(Dialog.txtESCode),
                                 static_cast<QWidget*>(Dialog.lblText), static_cast<QWidget*>(Dialog.cmdOK)})
            for (int bits : {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x7F})
                Fire(control, bits);
        // Moving the caret and leaving the field are also occasions to speak, so they are made
        // while the code is still there.
        QTest::keyClick(Dialog.txtESCode, Qt::Key_Left);
        QTest::keyClick(Dialog.txtESCode, Qt::Key_End);
        QTest::keyClick(Dialog.txtESCode, Qt::Key_Tab);
        // The texts are taken before Cancel, while the dialog's controls still exist and the field
        // is still filled.
        qtTexts = QtTexts(&Dialog);
        answered = plugIn.Calls(QStringLiteral("ComponentData")).size();
        Dialog.cmdCancel->click();
    }});
    QString code;
    AskSignatureCode(QStringLiteral("Sign the note."), QStringLiteral("Sign Note"), code);
    EXPECT_EQ(answers.Shown(), 1);
    EXPECT_GE(answered, 32);
    const QStringList sent = plugIn.Calls(QStringLiteral("ComponentData")) + plugIn.Calls(QStringLiteral("SpeakText"));
    // The eight stars stand for the eight characters typed. Finding them shows that the field's
    // value was answered at all, so that the empty results below are not due to silence.
    EXPECT_TRUE(sent.filter(QStringLiteral("\"********\"")).size() > 0) << "the value is answered as shown";
    // Case is ignored, so the code would be found in small letters too.
    EXPECT_EQ(sent.filter(Code, Qt::CaseInsensitive), QStringList());
    EXPECT_EQ(qtTexts.filter(Code, Qt::CaseInsensitive), QStringList());
}

/*
 * Provides one form that serves as both the start-up splash and the about box, filled with the
 * version values and the CRC of the program's own file. ShowSplash and ShowAbout create it through
 * EnsureAboutBox if there is none, and SetMode then adapts its border, height and button panel.
 * gAboutBox refers to the single instance; HideSplash and the end of ShowAbout clear it before
 * freeing the form, so AboutBox does not hand out a form that is going away.
 */
#include "fQV_About.h"

#include "access/FormClassRegistry.h"
#include "common/Crc32.h"
#include "common/VersionHelpers.h"
#include "controls/uQV_Utils.h"
#include "platform/AlignLayout.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const TFormClassRegistration AboutClass(QStringLiteral("TfrmAbout"), QString());

const QString SplashMode = QStringLiteral("SPLASH");
const QString AboutMode = QStringLiteral("ABOUT");

const QString AccessibilityStatement = QStringLiteral(
    "This application was built to be fully accessible under Section 508 of the Rehabilitation Act of 1973. "
    "Please report any accessibility problems to your local help desk.");

constexpr int FormWidth = 420;
constexpr int FormHeight = 320;
constexpr int ImageWidth = 72;
constexpr int ImageSize = 48;
constexpr int ButtonPanelHeight = 40;
constexpr int InfoMargin = 8;

// A QPointer turns null by itself when the form is destroyed elsewhere, and EnsureAboutBox then
// makes a new one.
QPointer<TfrmAbout> gAboutBox;

QString VersionValue(const char* Key) {
    return FileVersionValue(QCoreApplication::applicationFilePath(), QString::fromLatin1(Key));
}

QString CrcCaption() {
    const uint32_t crc = CRC32ForFile(QCoreApplication::applicationFilePath());
    // Padded with zeros to eight upper-case hex digits: a value of 0x1a2b3c reads "CRC: 001A2B3C".
    return QStringLiteral("CRC: ") + QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

// A tab stop, so that keyboard and screen-reader users reach every line of the box.
QLabel* NewValueLabel(const char* Name, const QString& Caption, QWidget* Parent) {
    auto* label = new QLabel(Parent);
    label->setObjectName(QString::fromLatin1(Name));
    label->setTextFormat(Qt::PlainText);
    label->setText(Caption);
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::StrongFocus);
    return label;
}

QLabel* NewImagePanel(QWidget* Parent) {
    auto* panel = new QLabel(Parent);
    panel->setObjectName(QStringLiteral("pnlImage"));
    // The application's icon is null when none has been set; the style's information picture then
    // takes its place.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = panel->style()->standardIcon(QStyle::SP_MessageBoxInformation);
    panel->setPixmap(icon.pixmap(ImageSize, ImageSize));
    panel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    panel->setContentsMargins(0, InfoMargin, 0, 0);
    return panel;
}

// Read-only and centred; the caret never shows, so the text reads as a notice, not an edit.
QTextEdit* NewLegalMemo(QWidget* Parent) {
    auto* memo = new QTextEdit(Parent);
    memo->setObjectName(QStringLiteral("memLegal"));
    memo->setAccessibleName(QStringLiteral("Legal notice"));
    memo->setReadOnly(true);
    memo->setAcceptRichText(false);
    // Tab moves on to the next control instead of being kept by the text, so keyboard users can
    // get past the notice to the button.
    memo->setTabChangesFocus(true);
    memo->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    memo->setCursorWidth(0);
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->document()->setDefaultTextOption(centred);
    memo->setPlainText(VersionValue("LegalCopyright") + QStringLiteral("\n\n") + AccessibilityStatement);
    memo->moveCursor(QTextCursor::End);
    return memo;
}

TfrmAbout& EnsureAboutBox() {
    // The form is made without an owner, so HideSplash and ShowAbout have to free it.
    if (!gAboutBox)
        gAboutBox = CreateForm<TfrmAbout>(nullptr);
    return *gAboutBox;
}

} // namespace

// pnlInfo and pnlBottom are the parents of members that follow them. Members are initialised in
// the order the class declares them, so both panels must be declared ahead of their contents.
TfrmAbout::TfrmAbout(TComponent* AOwner)
    : TfrmBase508Form(AOwner),
      pnlImage(NewImagePanel(this)),
      pnlInfo(NewPanel("pnlInfo", this)),
      lblCompanyName(NewValueLabel("lblCompanyName", VersionValue("CompanyName"), pnlInfo)),
      lblProductName(NewValueLabel("lblProductName", VersionValue("ProductName"), pnlInfo)),
      lblComments(NewValueLabel("lblComments", VersionValue("Comments"), pnlInfo)),
      lblInternalName(NewValueLabel("lblInternalName", VersionValue("InternalName"), pnlInfo)),
      lblOriginalFileName(NewValueLabel("lblOriginalFileName", VersionValue("OriginalFilename"), pnlInfo)),
      lblFileDescription(NewValueLabel("lblFileDescription", VersionValue("FileDescription"), pnlInfo)),
      lblCrc(NewValueLabel("lblCrc", CrcCaption(), pnlInfo)),
      memLegal(NewLegalMemo(pnlInfo)),
      pnlBottom(NewPanel("pnlBottom", this)),
      btnOK(NewOKButton(pnlBottom)) {
    SetName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Quorvel/Encounters"));
    resize(FormWidth, FormHeight);

    lblComments->setWordWrap(true);
    lblFileDescription->hide();
    auto* info = new QVBoxLayout(pnlInfo);
    info->setContentsMargins(InfoMargin, InfoMargin, InfoMargin, InfoMargin);
    for (QLabel* label : {lblCompanyName, lblProductName, lblComments, lblInternalName, lblOriginalFileName,
                          lblFileDescription, lblCrc})
        info->addWidget(label);
    info->addWidget(memLegal, 1);

    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addStretch();
    connect(btnOK, &QPushButton::clicked, this, &TfrmAbout::CloseWithOK);

    pnlImage->resize(ImageWidth, pnlImage->height());
    SetAlign(pnlImage, TAlign::alLeft);
    pnlBottom->resize(pnlBottom->width(), ButtonPanelHeight);
    SetAlign(pnlBottom, TAlign::alBottom);
    SetAlign(pnlInfo, TAlign::alClient);
}

void TfrmAbout::SetMode(const QString& Value) {
    // Needed for more than speed: a second pass in splash mode would take the button panel's
    // height off again.
    if (Value == fMode)
        return;
    fMode = Value;
    // Qt's height is that of the client area: the title bar comes and goes with the border.
    int newHeight = height();
    // With the constructor's sizes, the splash is 320 - 40 = 280 high, and a later change to the
    // about box gives 280 + 40 = 320 again. A box that was never a splash keeps its height.
    if (Value == SplashMode) {
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        newHeight -= pnlBottom->height();
        fSplashHeight = newHeight;
    } else {
        // Changing the window flags hides a window that is on screen, so the callers show the form
        // after SetMode, not before.
        setWindowFlags(Qt::Dialog);
        if (fSplashHeight > 0)
            newHeight = fSplashHeight + pnlBottom->height();
    }
    pnlBottom->setVisible(Value != SplashMode);
    // A single border: the user does not resize the box.
    setFixedSize(width(), newHeight);
}

void TfrmAbout::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    TfrmBase508Form::FormKeyDown(Key, Shift);
    // A hidden button panel marks the splash, which Escape must not close. Key is set to 0 to tell
    // the caller that the key has been used.
    if (Key == Qt::Key_Escape && !pnlBottom->isHidden()) {
        CloseWithOK();
        Key = 0;
    }
}

void TfrmAbout::CloseWithOK() {
    SetModalResult(mrOk);
    close();
}

void ShowSplash() {
    TfrmAbout& splash = EnsureAboutBox();
    splash.SetMode(SplashMode);
    splash.show();
    // Paints at once instead of waiting for the event loop, so the splash is drawn even if the
    // caller goes straight on with long work.
    splash.repaint();
    ProcessMessages();
}

void HideSplash() {
    // With no box there is nothing to hide, and only the waiting messages are processed.
    if (TfrmAbout* splash = gAboutBox) {
        gAboutBox.clear();
        splash->hide();
        splash->Free();
    }
    ProcessMessages();
}

void ShowAbout() {
    TfrmAbout& about = EnsureAboutBox();
    about.SetMode(AboutMode);
    about.ShowModal();
    // Looked up again because the form may have been destroyed while it was shown; the pointer is
    // then null and nothing is freed twice.
    if (TfrmAbout* shown = gAboutBox) {
        gAboutBox.clear();
        shown->Free();
    }
}

// Null while neither the splash nor the about box exists.
TfrmAbout* AboutBox() {
    return gAboutBox;
}

/*
 * Gives the sign-on windows a common text area, menu and handling of saved settings. The
 * constructor only builds widgets; ApplyStoredSettings must follow once the layout is complete,
 * because it measures the design size, records the defaults and then applies what the registry
 * holds. From there the shared current values drive the colours, font and place. On closing, done
 * writes back a place the user asked to have remembered.
 */
#include "SignonForm.h"

#include "KOFRichEdit.h"
#include "SignonConfiguration.h"
#include "frmErrMsg.h"

#include "broker/Calvane.h"
#include "broker/SignonCalls.h"
#include "platform/Registry.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

namespace {

const QString kSignonKey = QStringLiteral("Software\\Halvo\\Signon");

QString AppearanceScheme() {
    return RegRead(TRegRoot::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Appearance"), QStringLiteral("Current"));
}

} // namespace

// The scheme name matches in any letter case, so "Extra large" counts. A width of exactly 800 does
// not maximise by itself.
bool ShouldMaximise(const QString& AppearanceScheme, int ScreenWidth) {
    return AppearanceScheme.toUpper().contains(QStringLiteral("LARGE")) || ScreenWidth < 800;
}

// Each limit belongs to the next step up: 1024 gives 15, 1100 gives 16, and 1900 or more gives 28.
int SignonFontSizeForWidth(int ScreenWidth) {
    if (ScreenWidth < 700)
        return 9;
    if (ScreenWidth < 750)
        return 10;
    if (ScreenWidth < 900)
        return 11;
    if (ScreenWidth < 1100)
        return 15;
    if (ScreenWidth < 1200)
        return 16;
    if (ScreenWidth < 1900)
        return 19;
    return 28;
}

TSignonForm::TSignonForm(TCalvane& Broker, const QString& Caption, QWidget* Parent)
    : QDialog(Parent), FBroker(Broker), FTextArea(new TKOFRichEdit(this)), FMenuButton(new QToolButton(this)) {
    setWindowTitle(Caption);
    FTextArea->setObjectName(QStringLiteral("IntroText"));
    FMenuButton->setObjectName(QStringLiteral("btnMenu"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // This font also becomes the default one when ApplyStoredSettings reads it back from the text
    // area.
    FTextArea->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FTextArea->setAccessibleName(QStringLiteral("Introductory text"));

    FMenuButton->setText(QStringLiteral("&Menu"));
    FMenuButton->setAccessibleName(QStringLiteral("Window menu"));
    FMenuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(FMenuButton);
    menu->setObjectName(QStringLiteral("mnuSystem"));
    menu->addAction(QStringLiteral("&Properties..."), this, &TSignonForm::ShowProperties);
    menu->addAction(QStringLiteral("&About Calvane"), this, &TSignonForm::ShowAbout);
    FMenuButton->setMenu(menu);
}

void TSignonForm::ApplyStoredSettings() {
    adjustSize();
    // Taken before a stored size is applied, since ApplySettingsAndDesignGeometry returns to it.
    FDesignGeometry = QRect(QPoint(), size());
    TSignonValues& defaults = DefaultSignonValues();
    defaults.BackColor = clWindow;
    defaults.SetTextColor(clWindowText);
    defaults.SetFont(FTextArea->font());
    defaults.Width = width();
    defaults.Height = height();
    // Only now, because the reading starts from the defaults filled in above.
    TSignonConfiguration::ReadRegistrySettings();
    const TSignonValues& current = CurrentSignonValues();
    // Sizing comes before placing: centring below uses the final size.
    if (current.Size() != QStringLiteral("0"))
        resize(current.Width, current.Height);
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Centring subtracts the window's middle from the screen's: on a 1920 by 1080 area at the
    // origin, a 600 by 400 window goes to 959 - 299 = 660 and 539 - 199 = 340.
    if (current.Position() != QStringLiteral("0"))
        move(current.Left, current.Top);
    else
        move(screen.center() - rect().center());
    ApplyTextArea();
    // Runs after ApplyTextArea, which would otherwise overwrite the larger font. The new point
    // size goes to the widget only, not into the shared settings, so it is not saved as the user's
    // choice.
    if (ShouldMaximise(AppearanceScheme(), screen.width())) {
        QFont font = FTextArea->font();
        font.setPointSize(SignonFontSizeForWidth(screen.width()));
        FTextArea->setFont(font);
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TSignonForm::ApplyTextArea() {
    const TSignonValues& current = CurrentSignonValues();
    QPalette palette = FTextArea->palette();
    // A stored 0 means the window's own colour, as the settings have always read it.
    palette.setColor(QPalette::Base, current.BackColor == 0 ? ToQColor(clWindow) : ToQColor(current.BackColor));
    // Zero has no special meaning here: it is plain black text.
    palette.setColor(QPalette::Text, ToQColor(current.TextColor));
    FTextArea->setPalette(palette);
    FTextArea->setFont(current.Font);
}

// Leaves the window where it is and gives it the design size even if another size was just saved;
// a saved place is applied by ApplyStoredSettings.
void TSignonForm::ApplySettingsAndDesignGeometry() {
    ApplyTextArea();
    resize(FDesignGeometry.size());
}

void TSignonForm::LoadIntroText() {
    // An exception from the broker call passes to the caller, and the text area then keeps its old
    // content.
    FTextArea->SetLines(IntroMessage(FBroker));
}

void TSignonForm::ShowProperties() {
    TSignonConfiguration::ShowModal(*this);
    // Clears only the minimised flag, so a maximised window stays maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
}

void TSignonForm::ShowAbout() {
    TfrmErrMsg about(this);
    about.setWindowTitle(QStringLiteral("About Calvane"));
    about.SetMessage(QStringLiteral("Calvane Version is ") + FBroker.BrokerVersion());
    about.exec();
}

void TSignonForm::contextMenuEvent(QContextMenuEvent* Event) {
    // Uses the button's own menu, so both ways in offer the same commands.
    FMenuButton->menu()->exec(Event->globalPos());
}

// A remembered place ("2^...") follows the window wherever the user left it.
void TSignonForm::RememberPlace() {
    TSignonValues& current = CurrentSignonValues();
    // Only kind 2 follows the window; "0" and a fixed place of kind 1 are left as they are.
    if (current.Size().startsWith(u'2')) {
        current.SetSize(QStringLiteral("2^%1^%2").arg(width()).arg(height()));
        RegWrite(TRegRoot::HKEY_CURRENT_USER, kSignonKey, QStringLiteral("SignonSiz"), current.Size());
    }
    if (current.Position().startsWith(u'2')) {
        // y goes first, to match the order in which SetPosition reads the pair.
        current.SetPosition(QStringLiteral("2^%1^%2").arg(y()).arg(x()));
        RegWrite(TRegRoot::HKEY_CURRENT_USER, kSignonKey, QStringLiteral("SignonPos"), current.Position());
    }
}

// Accepting, rejecting and closing a dialog all come through here, so the place is recorded on
// each of them, while the window still has its geometry.
void TSignonForm::done(int Result) {
    RememberPlace();
    QDialog::done(Result);
}

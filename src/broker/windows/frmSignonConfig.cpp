/*
 * Lets the user edit a copy of the sign-on appearance settings and leaves applying them to the
 * caller. FChoice starts from the current values; the colour and font handlers write into it at
 * once, while position and size stay in their radio groups until Choice() reads them. The window
 * ends with accepted, rejected or DefaultsResult, and the caller must tell these apart before
 * using Choice(). Nothing here stores a setting.
 */
#include "frmSignonConfig.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QButtonGroup>

namespace {

// Each button's id is its index in Captions, so checkedId() can be used directly as the choice
// index. The group is a child of the box and is destroyed with it.
QButtonGroup* RadioGroup(QWidget* Parent, QBoxLayout* Into, const QString& Title, const QStringList& Captions,
                         int Checked) {
    auto* box = new QGroupBox(Title, Parent);
    // The title without its spaces makes the object name: "Window Position" gives
    // "gbWindowPosition".
    box->setObjectName(QStringLiteral("gb") + QString(Title).remove(u' '));
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < Captions.size(); ++i) {
        auto* button = new QRadioButton(Captions[i], box);
        button->setObjectName(QStringLiteral("rb%1").arg(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    // button() returns null for an id outside the list, and then no button starts out checked.
    if (QAbstractButton* checked = group->button(Checked))
        checked->setChecked(true);
    Into->addWidget(box);
    return group;
}

// Takes the number before the first "^" and forces it into 0 to 2, the ids of the three radio
// buttons. "2^10^20" gives 2 and "7" is cut to 2; empty or non-numeric text converts to 0, the
// first button.
int KindOf(const QString& Place) {
    return std::clamp(Place.section(u'^', 0, 0).toInt(), 0, 2);
}

} // namespace

TfrmSignonConfig::TfrmSignonConfig(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("frmSignonConfig"));
    setWindowTitle(QStringLiteral("Sign-on Properties"));
    const TSignonValues& current = CurrentSignonValues();
    // Starting from the current values means that whatever the user leaves alone comes back
    // unchanged from Choice().
    FChoice = {KindOf(current.Position()), KindOf(current.Size()), current.BackColor, current.TextColor, current.Font};

    auto* layout = new QVBoxLayout(this);
    FPosition = RadioGroup(this, layout, QStringLiteral("Window Position"),
                           {QStringLiteral("Center"), QStringLiteral("Current"), QStringLiteral("Remember")},
                           FChoice.PositionIndex);
    FSize = RadioGroup(this, layout, QStringLiteral("Window Size"),
                       {QStringLiteral("Normal"), QStringLiteral("Current"), QStringLiteral("Remember")},
                       FChoice.SizeIndex);

    auto* intro = new QGroupBox(QStringLiteral("Intro Text"), this);
    intro->setObjectName(QStringLiteral("gbIntroText"));
    auto* introLayout = new QVBoxLayout(intro);
    QButtonGroup* background = RadioGroup(intro, introLayout, QStringLiteral("Background Color"),
                                          {QStringLiteral("Current"), QStringLiteral("Select New")}, 0);
    FBackCurrent = static_cast<QRadioButton*>(background->button(0));
    // idClicked answers clicks only, not the initial setChecked(), so opening the window asks
    // nothing. Clicking "Select New" again while it is already checked asks once more.
    connect(background, &QButtonGroup::idClicked, this, &TfrmSignonConfig::ChooseBackground);
    auto* changeFont = new QPushButton(QStringLiteral("Change &Font"), intro);
    changeFont->setObjectName(QStringLiteral("btnChangeFont"));
    connect(changeFont, &QPushButton::clicked, this, &TfrmSignonConfig::ChooseFont);
    introLayout->addWidget(changeFont);
    layout->addWidget(intro);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // A button with the reset role triggers neither accepted nor rejected, so it needs its own
    // connection below.
    QPushButton* defaults = buttons->addButton(QStringLiteral("&Defaults"), QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The value 5 differs from QDialog's Rejected (0) and Accepted (1), so the caller can
    // recognise this ending from the result of exec().
    connect(defaults, &QPushButton::clicked, this, [this] { done(DefaultsResult); });
    layout->addWidget(buttons);
    // With the focus on Cancel, a key pressed by accident right after opening does not accept
    // anything.
    cancel->setFocus();
}

TSignonChoice TfrmSignonConfig::Choice() const {
    // Works on a copy, so the call can be repeated and leaves FChoice as it was.
    TSignonChoice choice = FChoice;
    choice.PositionIndex = FPosition->checkedId();
    choice.SizeIndex = FSize->checkedId();
    return choice;
}

// Only Yes gives true; dismissing the box with Escape counts as No.
bool TfrmSignonConfig::ConfirmReset() {
    return QMessageBox::warning(this, QStringLiteral("Warning"),
                                QStringLiteral("Are you sure you want to reset all settings to their defaults?"),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TfrmSignonConfig::ChooseBackground(int Index) {
    // Id 0 is "Current": it undoes a colour picked earlier in this window by going back to the
    // value in use.
    if (Index == 0) {
        FChoice.BackColor = CurrentSignonValues().BackColor;
        return;
    }
    if (AskConfigurationQuestion(this, QStringLiteral("Do you want to use the standard Windows Window Background Color?"))) {
        FChoice.BackColor = clWindow;
        return;
    }
    const QColor chosen = QColorDialog::getColor(ToQColor(FChoice.BackColor), this);
    // A cancelled colour dialog returns an invalid colour, and the colour held so far is kept.
    if (chosen.isValid())
        FChoice.BackColor = FromQColor(chosen);
}

void TfrmSignonConfig::ChooseFont() {
    if (AskConfigurationQuestion(this, QStringLiteral("Do you want to use the Default Font face and size?"))) {
        // Taking the default resets the text colour along with the font, whereas picking a font
        // below leaves the text colour alone.
        FChoice.Font = DefaultSignonValues().Font;
        FChoice.TextColor = DefaultSignonValues().TextColor;
        return;
    }
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, FChoice.Font, this);
    if (chosen)
        FChoice.Font = font;
}

// The buttons are custom ones, so the answer is found by comparing the clicked button with OK.
// Anything else, including closing the box with Escape, counts as NO. The comparison must be made
// while the box still exists, as it owns the buttons.
bool AskConfigurationQuestion(QWidget* Parent, const QString& Question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Configuration Selection Question"), Question,
                    QMessageBox::NoButton, Parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("NO"), QMessageBox::RejectRole);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return box.clickedButton() == ok;
}

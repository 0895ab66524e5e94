/*
 * Offers the choice between card and network name, and leaves the outcome in CloseResult, UserName
 * and Password for the caller to read once the dialog has closed. The card image and NetworkLogin
 * set their result and then accept, while Cancel rejects and leaves CloseResult as it was. Both
 * edit fields start with a prompt as their real text, so the checks compare with that text, and
 * the event filter swaps the password prompt for masked input at the first typed key.
 */
#include "KOFLoginForm.h"

#include "common/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton* Button(const QString& Text, const QString& Name, QWidget* Parent) {
    auto* button = new QPushButton(Text, Parent);
    button->setObjectName(Name);
    // Otherwise the dialog could make one of these buttons its default, and Enter in the password
    // field would press it besides running NetworkLogin.
    button->setAutoDefault(false);
    return button;
}

QLabel* Note(const QString& Text, const QString& Name, QWidget* Parent) {
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    return label;
}

} // namespace

TKOFLoginForm::TKOFLoginForm(QWidget* Parent)
    : QDialog(Parent), CardImage(new QToolButton(this)), EditUsername(new QLineEdit(UserNamePrompt, this)),
      EditPassword(new QLineEdit(PasswordPrompt, this)),
      ButtonReveal(Button(QStringLiteral("&Show"), QStringLiteral("ButtonReveal"), this)),
      ButtonSignIn(Button(QStringLiteral("&Network Login"), QStringLiteral("ButtonSignIn"), this)),
      ButtonCancelSignIn(Button(QStringLiteral("Cancel"), QStringLiteral("ButtonCancelSignIn"), this)) {
    setObjectName(QStringLiteral("KOFLoginForm"));
    setWindowTitle(QStringLiteral("Select Halvo Logon Type"));

    auto* card = new QGroupBox(QStringLiteral("Smart Card:"), this);
    card->setObjectName(QStringLiteral("PanelSmartCard"));
    CardImage->setObjectName(QStringLiteral("CardImage"));
    CardImage->setIcon(style()->standardIcon(QStyle::SP_DriveFDIcon));
    CardImage->setIconSize({64, 64});
    CardImage->setToolTip(QStringLiteral("Click to use PIV card to login"));
    CardImage->setAccessibleName(QStringLiteral("Smart card"));
    CardImage->setAccessibleDescription(QStringLiteral("Click to use PIV card to login"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->addWidget(CardImage, 0, Qt::AlignHCenter);
    cardLayout->addWidget(Note(QStringLiteral("*Click the card image for PIV logon"), QStringLiteral("LabelCardNote"), card));

    auto* network = new QGroupBox(QStringLiteral("Network ID:"), this);
    network->setObjectName(QStringLiteral("PanelNetworkId"));
    EditUsername->setObjectName(QStringLiteral("EditUsername"));
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    auto* userLabel = Note(QStringLiteral("&Username:"), QStringLiteral("LabelUsername"), network);
    auto* passwordLabel = Note(QStringLiteral("&Password:"), QStringLiteral("LabelPassword"), network);
    // Ties the label's shortcut to the field: Alt+U goes to the user name, and Alt+P below to the
    // password.
    userLabel->setBuddy(EditUsername);
    passwordLabel->setBuddy(EditPassword);
    ButtonReveal->setToolTip(QStringLiteral("Hold down to reveal password"));
    ButtonReveal->setAccessibleDescription(QStringLiteral("Hold down to reveal password"));
    auto* networkLayout = new QVBoxLayout(network);
    networkLayout->addWidget(userLabel);
    // The field was made with the dialog as its parent; adding it here moves it under the group
    // box, which then owns it.
    networkLayout->addWidget(EditUsername);
    networkLayout->addWidget(passwordLabel);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(EditPassword);
    passwordRow->addWidget(ButtonReveal);
    networkLayout->addLayout(passwordRow);
    networkLayout->addWidget(Note(QStringLiteral("*De-activated for most users"), QStringLiteral("LabelNetworkNote"), network));
    networkLayout->addWidget(Note(QStringLiteral("Example: jsmith"), QStringLiteral("LabelExample"), network));
    networkLayout->addWidget(ButtonSignIn);

    auto* panels = new QHBoxLayout;
    panels->addWidget(card);
    panels->addWidget(Note(QStringLiteral("or"), QStringLiteral("LabelOr"), this));
    panels->addWidget(network);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addWidget(ButtonCancelSignIn, 0, Qt::AlignRight);

    // Lets eventFilter see a key before the field itself does.
    EditPassword->installEventFilter(this);
    connect(EditPassword, &QLineEdit::returnPressed, this, &TKOFLoginForm::NetworkLogin);
    connect(ButtonSignIn, &QPushButton::clicked, this, &TKOFLoginForm::NetworkLogin);
    connect(CardImage, &QToolButton::clicked, this, [this] {
        // Set before accept, so that it is in place when the dialog closes and the caller looks at
        // it.
        CloseResult = QStringLiteral("PIVLogin");
        accept();
    });
    connect(ButtonCancelSignIn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonReveal, &QPushButton::pressed, this, [this] { EditPassword->setEchoMode(QLineEdit::Normal); });
    connect(ButtonReveal, &QPushButton::released, this, [this] {
        // A prompt that is still there stays readable after the button is let go; only other text
        // is masked again.
        if (EditPassword->text() != PasswordPrompt)
            EditPassword->setEchoMode(QLineEdit::Password);
    });
    // The selected prompt is replaced by the first key typed, so the user name needs no event
    // filter as the password does.
    EditUsername->selectAll();
    EditUsername->setFocus();
}

TKOFLoginForm::~TKOFLoginForm() {
    WipeFields();
}

bool TKOFLoginForm::eventFilter(QObject* Watched, QEvent* Event) {
    // Keys without text, such as the arrows or Shift, leave the prompt in place. For a letter the
    // field is emptied and masked first and the event then goes on, so that letter becomes the
    // first of the password.
    if (Watched == EditPassword && Event->type() == QEvent::KeyPress && EditPassword->text() == PasswordPrompt &&
        !static_cast<QKeyEvent*>(Event)->text().isEmpty()) {
        EditPassword->clear();
        EditPassword->setEchoMode(QLineEdit::Password);
    }
    return QDialog::eventFilter(Watched, Event);
}

void TKOFLoginForm::NetworkLogin() {
    // One untouched prompt is enough to turn the input down. An emptied field passes, and
    // NetworkLogon then sends no request for it.
    if (EditUsername->text() == UserNamePrompt || EditPassword->text() == PasswordPrompt) {
        ShowMessageBox(QStringLiteral("You must enter valid values"), QStringLiteral("Warning"), MB_ICONWARNING);
        EditUsername->setFocus();
        return;
    }
    // Both values are copied before WipeFields empties the password field. The other ways out copy
    // nothing and leave the wiping to the destructor.
    UserName = EditUsername->text();
    Password = EditPassword->text();
    WipeFields();
    CloseResult = QStringLiteral("ADLogin");
    accept();
}

// What was typed lives on in the caller's copy alone.
void TKOFLoginForm::WipeFields() {
    // The user name stays in its field.
    EditPassword->clear();
}

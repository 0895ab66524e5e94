#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;

// "Select Halvo Logon Type": the smart card on the left, the network user name and password on
// the right. The fields open holding their prompts as text; the first key in the password field
// clears its prompt and hides what follows.
class TKOFLoginForm : public QDialog {
public:
    explicit TKOFLoginForm(QWidget* Parent = nullptr);
    ~TKOFLoginForm() override;

    // "Cancel", "ADLogin" or "PIVLogin".
    QString CloseResult = QStringLiteral("Cancel");
    QString UserName;
    QString Password;

    QToolButton* CardImage;
    QLineEdit* EditUsername;
    QLineEdit* EditPassword;
    QPushButton* ButtonReveal;
    QPushButton* ButtonSignIn;
    QPushButton* ButtonCancelSignIn;

    static inline const QString UserNamePrompt = QStringLiteral("Enter your network username");
    static inline const QString PasswordPrompt = QStringLiteral("Enter your network password");

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void NetworkLogin();
    void WipeFields();
};

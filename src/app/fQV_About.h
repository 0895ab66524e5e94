#pragma once

#include "controls/fBase508Form.h"

#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;

// The about box: the executable's version information, its CRC and the legal text. At start-up
// the same window, without its title bar and button panel, is the splash screen.
class TfrmAbout : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmAbout(TComponent* AOwner);

    QLabel* const pnlImage;
    QWidget* const pnlInfo;
    QLabel* const lblCompanyName;
    QLabel* const lblProductName;
    QLabel* const lblComments;
    QLabel* const lblInternalName;
    QLabel* const lblOriginalFileName;
    QLabel* const lblFileDescription;
    QLabel* const lblCrc;
    QTextEdit* const memLegal;
    QWidget* const pnlBottom;
    QPushButton* const btnOK;

    // "SPLASH": no border, no title bar, no button panel; any other mode: a fixed-size window
    // with its title and the button panel. Acts only when the value changes.
    const QString& Mode() const { return fMode; }
    void SetMode(const QString& Value);

    // Esc closes the window, as OK does, while the button panel is shown.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
    void CloseWithOK();

    int fSplashHeight = 0; // the height in splash mode, 0 until splash mode was used
    QString fMode;
};

// The splash screen: the about box, made once, in splash mode, shown modeless and painted at
// once. The main window's creation hides and frees it.
void ShowSplash();
void HideSplash();
// The about box, shown modally and freed afterwards; the splash becomes it when it is still there.
void ShowAbout();
// The about box or splash shown, none when there is none.
TfrmAbout* AboutBox();

#pragma once

#include <QDialog>
#include <QString>

class QToolButton;
class TCalvane;
class TKOFRichEdit;

// Large screens fonts: the sign-on windows open maximised under a large appearance scheme or on
// a screen narrower than 800 pixels, with a text font that follows the screen's width.
bool ShouldMaximise(const QString& AppearanceScheme, int ScreenWidth);
int SignonFontSizeForWidth(int ScreenWidth);

// What the sign-on window and the system-use notification share: the text area with the
// server's introductory text, the settings of the "Sign-on Properties" dialog, and the two
// commands that open it and the about box. The window manager keeps its own window menu, so
// the commands sit on a small menu button and on the window's context menu.
class TSignonForm : public QDialog {
public:
    TSignonForm(TCalvane& Broker, const QString& Caption, QWidget* Parent = nullptr);

    TKOFRichEdit* TextArea() const { return FTextArea; }
    // Fills the text area from "ZEP INTRO MSG".
    void LoadIntroText();
    // After the properties dialog: the current colours and font, and the design geometry.
    void ApplySettingsAndDesignGeometry();

    void ShowProperties();
    void ShowAbout();

protected:
    // Call once the form's widgets are laid out: its size then is the design size.
    void ApplyStoredSettings();
    QToolButton* MenuButton() const { return FMenuButton; }
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void done(int Result) override;

    TCalvane& FBroker;

private:
    void ApplyTextArea();
    void RememberPlace();

    TKOFRichEdit* FTextArea;
    QToolButton* FMenuButton;
    QRect FDesignGeometry;
};

#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class TSignonForm;

// Colours as the settings store them: decimal numbers, 0x00BBGGRR, or negative for the system's
// colours (window background and window text below).
using TColor = qint32;
inline constexpr TColor clWindow = -16777211;
inline constexpr TColor clWindowText = -16777208;
QColor ToQColor(TColor Color);
TColor FromQColor(const QColor& Color);

// One complete set of the sign-on windows' settings. Position and Size are "0" (centred, design
// size) or "<kind>^<top>^<left>" and "<kind>^<width>^<height>" with kind 1 (as saved) or 2
// (remembered at every close).
class TSignonValues {
public:
    int Height = 0;
    int Width = 0;
    TColor TextColor = clWindowText;
    TColor BackColor = clWindow;
    int Top = 0;
    int Left = 0;
    QFont Font;

    const QString& Position() const { return FPosition; }
    void SetPosition(const QString& Value);
    const QString& Size() const { return FSize; }
    void SetSize(const QString& Value);
    // Font name "^" size in points.
    const QString& IntroFont() const { return FIntroFont; }
    void SetIntroFont(const QString& Value);
    // Any of "B", "I", "U", "S", in that order when written.
    const QString& IntroFontStyles() const { return FIntroFontStyles; }
    void SetIntroFontStyles(const QString& Value);
    void SetTextColor(TColor Value);
    // Takes the font and derives the intro font and style letters from it.
    void SetFont(const QFont& Value);

private:
    QString FPosition = QStringLiteral("0");
    QString FSize = QStringLiteral("0");
    QString FIntroFont;
    QString FIntroFontStyles;
};

// The settings in use and the sign-on windows' design values, shared by every sign-on window.
TSignonValues& CurrentSignonValues();
TSignonValues& DefaultSignonValues();

// What the "Sign-on Properties" dialog chose.
struct TSignonChoice {
    int PositionIndex = 0; // 0 centre, 1 current, 2 remember
    int SizeIndex = 0;     // 0 normal, 1 current, 2 remember
    TColor BackColor = clWindow;
    TColor TextColor = clWindowText;
    QFont Font;
};

// The per-user settings under HKEY_CURRENT_USER "Software\Halvo\Signon".
class TSignonConfiguration {
public:
    // The current settings become the defaults with position and size "0", then take every
    // stored value. A stored value that is not a number where one belongs is taken as absent.
    static void ReadRegistrySettings();
    // Saves the choice with the geometry of the window that opened the dialog; a setting that
    // equals its default is removed rather than stored. Then applies it to that window.
    static void Save(const TSignonChoice& Choice, const QRect& OpenerGeometry, TSignonForm* Opener);
    // Removes every stored setting and applies the defaults.
    static void ResetToDefaults(TSignonForm* Opener);
    // The dialog, opened from the sign-on window or the notification: OK saves, "&Defaults" resets.
    static void ShowModal(TSignonForm& Opener);
};

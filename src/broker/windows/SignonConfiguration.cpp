/*
 * Keeps the sign-on settings in two shared objects, the current values and the defaults, and moves
 * the current ones to and from the user's registry key. The defaults must be filled before
 * ReadRegistrySettings runs, since it starts from a copy of them. Save and ResetToDefaults change
 * both the registry and the current values, then have the opener apply them. The setters check
 * stored text, so a malformed place or font leaves the previous value standing.
 */
#include "SignonConfiguration.h"

#include "SignonForm.h"
#include "frmSignonConfig.h"

#include "broker/wire/KOFCipher.h"
#include "platform/Registry.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

const QString kSignonKey = QStringLiteral("Software\\Halvo\\Signon");
const QString kPosition = QStringLiteral("SignonPos");
const QString kSize = QStringLiteral("SignonSiz");
const QString kBackColor = QStringLiteral("IntroBackClr");
const QString kTextColor = QStringLiteral("IntroTextClr");
const QString kFont = QStringLiteral("IntroTextFont");
const QString kStyle = QStringLiteral("IntroTextStyle");

// Reads pieces 2 and 3 and leaves piece 1, the kind, to the callers. The results are written only
// when both numbers parse: "1^40^25" gives 40 and 25, while "1^40^x" changes neither.
bool ReadPair(const QString& Value, int& First, int& Second) {
    bool ok1 = false, ok2 = false;
    const int first = BrokerPiece(Value, KOFDelim, 2).toInt(&ok1);
    const int second = BrokerPiece(Value, KOFDelim, 3).toInt(&ok2);
    if (!ok1 || !ok2)
        return false;
    First = first;
    Second = second;
    return true;
}

QString Stored(const QString& Name) {
    return RegRead(TRegRoot::HKEY_CURRENT_USER, kSignonKey, Name);
}

// Writes the value, or removes it when it is the default, so that a later change of the
// default reaches the user.
void Store(const QString& Name, const QString& Value, const QString& Default) {
    if (Value == Default)
        RegDelete(TRegRoot::HKEY_CURRENT_USER, kSignonKey, Name);
    else
        RegWrite(TRegRoot::HKEY_CURRENT_USER, kSignonKey, Name, Value);
}

// Index 0 drops the numbers and gives "0"; index 2 with 40 and 25 gives "2^40^25".
QString PlaceText(int Index, int First, int Second) {
    return Index == 0 ? QStringLiteral("0") : QStringLiteral("%1^%2^%3").arg(Index).arg(First).arg(Second);
}

} // namespace

// clWindowText takes the palette's text colour and every other negative number its base colour.
// Otherwise the lowest byte is red: 255 is pure red, not blue.
QColor ToQColor(TColor Color) {
    if (Color == clWindowText)
        return QGuiApplication::palette().color(QPalette::Text);
    if (Color < 0)
        return QGuiApplication::palette().color(QPalette::Base);
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// Packs red lowest, so red 255, green 128, blue 0 becomes 33023. The result is never one of the
// negative system colours, as a QColor does not tell where it came from.
TColor FromQColor(const QColor& Color) {
    return (Color.blue() << 16) | (Color.green() << 8) | Color.red();
}

// The vertical number comes first: "2^40^25" sets Top to 40 and Left to 25. "0" is accepted
// without touching Top and Left.
void TSignonValues::SetPosition(const QString& Value) {
    if (Value != QStringLiteral("0") && !ReadPair(Value, Top, Left))
        return;
    FPosition = Value;
}

// Width comes first here. "0" leaves Width and Height as they are, which after a copy of the
// defaults is the design size.
void TSignonValues::SetSize(const QString& Value) {
    if (Value != QStringLiteral("0") && !ReadPair(Value, Width, Height))
        return;
    FSize = Value;
}

// The size is checked before anything changes, so the text and the font never disagree. Bold and
// the other styles of the font are kept.
void TSignonValues::SetIntroFont(const QString& Value) {
    bool ok = false;
    const int size = BrokerPiece(Value, KOFDelim, 2).toInt(&ok);
    if (!ok || size <= 0)
        return;
    FIntroFont = Value;
    Font.setFamily(BrokerPiece(Value, KOFDelim, 1));
    Font.setPointSize(size);
}

// The value is the full set: a style whose letter is missing is switched off. The letters are
// rebuilt in the order SetFont uses and unknown ones dropped, so "UXB" is kept as "BU".
void TSignonValues::SetIntroFontStyles(const QString& Value) {
    Font.setBold(Value.contains(u'B'));
    Font.setItalic(Value.contains(u'I'));
    Font.setUnderline(Value.contains(u'U'));
    Font.setStrikeOut(Value.contains(u'S'));
    FIntroFontStyles.clear();
    for (const QChar letter : {u'B', u'I', u'U', u'S'})
        if (Value.contains(letter))
            FIntroFontStyles += letter;
}

void TSignonValues::SetTextColor(TColor Value) {
    TextColor = Value;
}

void TSignonValues::SetFont(const QFont& Value) {
    Font = Value;
    FIntroFont = Value.family() + KOFDelim + QString::number(Value.pointSize());
    QString styles;
    if (Value.bold())
        styles += u'B';
    if (Value.italic())
        styles += u'I';
    if (Value.underline())
        styles += u'U';
    if (Value.strikeOut())
        styles += u'S';
    FIntroFontStyles = styles;
}

// Returns the one shared object, created at the first call; a reference held by a caller sees
// later changes.
TSignonValues& CurrentSignonValues() {
    static TSignonValues values;
    return values;
}

TSignonValues& DefaultSignonValues() {
    static TSignonValues values;
    return values;
}

void TSignonConfiguration::ReadRegistrySettings() {
    TSignonValues& current = CurrentSignonValues();
    // Copies the whole set, so settings removed from an earlier reading do not linger.
    current = DefaultSignonValues();
    current.SetPosition(QStringLiteral("0"));
    current.SetSize(QStringLiteral("0"));
    current.BackColor = clWindow;
    current.SetTextColor(clWindowText);
    // An absent value reads as an empty string, which toInt rejects, so the default stays.
    const auto number = [](const QString& Name, TColor& Value) {
        bool ok = false;
        const TColor stored = Stored(Name).toInt(&ok);
        if (ok)
            Value = stored;
    };
    if (!Stored(kPosition).isEmpty())
        current.SetPosition(Stored(kPosition));
    if (!Stored(kSize).isEmpty())
        current.SetSize(Stored(kSize));
    number(kBackColor, current.BackColor);
    if (!Stored(kFont).isEmpty())
        current.SetIntroFont(Stored(kFont));
    number(kTextColor, current.TextColor);
    // The setter takes an empty string as no styles at all; unchecked, an absent value would wipe
    // the default's styles.
    if (!Stored(kStyle).isEmpty())
        current.SetIntroFontStyles(Stored(kStyle));
}

void TSignonConfiguration::Save(const TSignonChoice& Choice, const QRect& OpenerGeometry, TSignonForm* Opener) {
    TSignonValues& current = CurrentSignonValues();
    const TSignonValues& defaults = DefaultSignonValues();
    current.BackColor = Choice.BackColor;
    Store(kBackColor, QString::number(Choice.BackColor), QString::number(defaults.BackColor));
    current.SetTextColor(Choice.TextColor);
    Store(kTextColor, QString::number(Choice.TextColor), QString::number(defaults.TextColor));
    // Must come before the two stores below, which save the font text and style letters it
    // derives.
    current.SetFont(Choice.Font);
    Store(kFont, current.IntroFont(), defaults.IntroFont());
    Store(kStyle, current.IntroFontStyles(), defaults.IntroFontStyles());
    // The numbers are taken from the opener before it is resized at the end, so the place saved is
    // the one the user saw.
    current.SetPosition(PlaceText(Choice.PositionIndex, OpenerGeometry.top(), OpenerGeometry.left()));
    Store(kPosition, current.Position(), QStringLiteral("0"));
    current.SetSize(PlaceText(Choice.SizeIndex, OpenerGeometry.width(), OpenerGeometry.height()));
    Store(kSize, current.Size(), QStringLiteral("0"));
    if (Opener)
        Opener->ApplySettingsAndDesignGeometry();
}

void TSignonConfiguration::ResetToDefaults(TSignonForm* Opener) {
    for (const QString& name : {kBackColor, kTextColor, kFont, kStyle, kPosition, kSize})
        RegDelete(TRegRoot::HKEY_CURRENT_USER, kSignonKey, name);
    // The copy brings back colours and font; position and size are then set to "0", whatever the
    // defaults hold.
    CurrentSignonValues() = DefaultSignonValues();
    CurrentSignonValues().SetPosition(QStringLiteral("0"));
    CurrentSignonValues().SetSize(QStringLiteral("0"));
    if (Opener)
        Opener->ApplySettingsAndDesignGeometry();
}

void TSignonConfiguration::ShowModal(TSignonForm& Opener) {
    // Read again before the dialog is built, so that the shared values match what is stored.
    ReadRegistrySettings();
    TfrmSignonConfig dialog(&Opener);
    const int result = dialog.exec();
    // Any other result, such as Cancel, writes nothing. The reset question is asked only after the
    // defaults button, as the second operand runs only then.
    if (result == QDialog::Accepted)
        Save(dialog.Choice(), Opener.geometry(), &Opener);
    else if (result == TfrmSignonConfig::DefaultsResult && dialog.ConfirmReset())
        ResetToDefaults(&Opener);
}

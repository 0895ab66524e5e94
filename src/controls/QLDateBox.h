#pragma once

#include "DateBoxCore.h"
#include "IKWDynamicProperty.h"

#include "common/AccessibleColors.h"

#include <QLineEdit>
#include <QToolButton>
#include <functional>

class QObject;

// The edit part of a date box.
class TQLDateEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// The button that opens the date dialog; its glyph is an ellipsis, black on a black scheme.
class TQLDateButton : public QToolButton {
    Q_OBJECT
public:
    explicit TQLDateButton(QWidget* Parent = nullptr);
    // "BMP_ELLIPSIS" or "BLACK_BMP_ELLIPSIS".
    QString GlyphName() const { return FGlyphName; }
    void SetBlackColorMode(bool Value);

private:
    QString FGlyphName = QStringLiteral("BMP_ELLIPSIS");
};

// The edit field for a date as the server reads it (T, T-3, NOW, T+1@14:30, 5/1/23 ...), with a
// button, or Enter, for the date/time dialog.
class TQLDateBox : public TQLDateEdit, public IKWDynamicProperty, public IQLBlackColorModeCompatible {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TQLDateBox(QWidget* Parent = nullptr);

    TTBDateTime TBDateTime() { return FCore.TBDateTime(); }
    void SetTBDateTime(TTBDateTime Value) { FCore.SetTBDateTime(Value); }
    TTBDateTime InternalTBDateTime() const { return FCore.InternalTBDateTime(); }
    bool DateOnly() const { return FCore.DateOnly(); }
    void SetDateOnly(bool Value) { FCore.SetDateOnly(Value); }
    bool RequireTime() const { return FCore.RequireTime(); }
    void SetRequireTime(bool Value) { FCore.SetRequireTime(Value); }
    QString Format() const { return FCore.Format(); }
    void SetFormat(const QString& Value) { FCore.SetFormat(Value); }
    QString RelativeTime() { return FCore.RelativeTime(); }
    void Validate(QString& ErrMsg) { FCore.Validate(ErrMsg); }
    bool IsValid() { return FCore.IsValid(); }
    TDateRange& DateRange() { return FCore.DateRange(); }
    TDateTime DateSelected() const { return FCore.DateSelected(); }
    void SetDateSelected(TDateTime Value) { FCore.SetDateSelected(Value); }

    bool TemplateField() const { return FTemplateField; }
    void SetTemplateField(bool Value);
    void SetBlackColorMode(bool Value) override;
    TQLDateButton* Button() const { return FButton; }

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool SupportsDynamicProperty(int PropertyID) const override;
    QString GetDynamicProperty(int PropertyID) const override;

    // Runs the date/time dialog on the box's value.
    void ButtonClick();

    TNotifyEvent OnDateDialogClosed;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void PlaceButton();

    TDateBoxCore FCore;
    TQLDateButton* FButton;
    bool FTemplateField = false;
    bool FBlackColorMode = false;
    QString FCaption;
};

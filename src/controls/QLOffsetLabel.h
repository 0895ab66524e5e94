#pragma once

#include <QString>
#include <QWidget>

// A label with inner offsets that sizes itself to its caption: text width + HorzOffset wide and
// text height + VertOffset high, keeping its place. The caption is plain text; "&" is shown as it is.
class TQLOffsetLabel : public QWidget {
public:
    explicit TQLOffsetLabel(QWidget* Parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int HorzOffset() const { return FHorzOffset; }
    void SetHorzOffset(int Value);
    int VertOffset() const { return FVertOffset; }
    void SetVertOffset(int Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    int TextFlags() const;
    void AdjustSizeToText();

    QString FCaption;
    int FHorzOffset = 2;
    int FVertOffset = 2;
    bool FWordWrap = false;
    bool FTransparent = false;
};

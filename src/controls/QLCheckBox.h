#pragma once

#include "CheckBoxState.h"
#include "QLCBImageIndexes.h"

#include "common/AccessibleColors.h"

#include <QCheckBox>
#include <QPointer>
#include <QString>

// The family's check box, drawn by itself: flat, black-mode, question-mark and radio glyphs, or
// pictures of an image list per state. Boxes with the same non-zero GroupIndex on one parent
// exclude each other; an associated container is enabled only while the box is checked.
class TQLCheckBox : public QCheckBox, public IQLBlackColorModeCompatible {
    Q_OBJECT
public:
    explicit TQLCheckBox(QWidget* Parent = nullptr);

    TCheckBoxState State() const;
    void SetState(TCheckBoxState Value);
    // Whether a click may give the grayed state. Code may set it either way; Qt's own tristate
    // flag follows the shown state, since Qt can show grayed only with it.
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value);
    QString StringData() const { return FStringData; }
    void SetStringData(const QString& Value) { FStringData = Value; }

    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool GrayedToChecked() const { return FGrayedToChecked; }
    void SetGrayedToChecked(bool Value) { FGrayedToChecked = Value; }
    TGrayedStyle GrayedStyle() const { return FGrayedStyle; }
    void SetGrayedStyle(TGrayedStyle Value);
    bool RadioStyle() const { return FRadioStyle; }
    void SetRadioStyle(bool Value);
    bool FocusOnBox() const { return FFocusOnBox; }
    void SetFocusOnBox(bool Value);
    bool BlackColorMode() const { return FBlackColorMode; }
    void SetBlackColorMode(bool Value) override;

    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // The caption took one line when last laid out.
    bool SingleLine() const { return FSingleLine; }

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    // Shared by the group: may every box of it be unchecked at once.
    bool AllowAllUnchecked() const { return FAllowAllUnchecked; }
    void SetAllowAllUnchecked(bool Value);

    QWidget* Associate() const { return FAssociate; }
    void SetAssociate(QWidget* Value);

    TQLCBImageIndexes& CustomImages() { return *FCustomImages; }
    TImageList* ImageList() const { return FCustomImages->Images(); }
    void SetImageList(TImageList* Value) { FCustomImages->SetImages(Value); }
    QString ImageIndexes() const { return FCustomImages->ImageIndexesText(); }
    void SetImageIndexes(const QString& Value) { FCustomImages->SetImageIndexesText(Value); }

    // The glyph this box draws now, when it draws no picture of its image list.
    TCheckBoxGlyphKind GlyphKind() const;

    QSize sizeHint() const override;

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint& Pos) const override;
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    QList<TQLCheckBox*> GroupMates() const;
    void StateChanged();
    void ShareAllowAllUnchecked();
    void UpdateAssociate();
    void AdjustSize();
    QSize GlyphSize() const;
    QRect CaptionRect() const;
    int CaptionFlags() const;

    QString FStringData;
    bool FFlat = false;
    bool FGrayedToChecked = true;
    bool FAllowGrayed = false;
    TGrayedStyle FGrayedStyle = TGrayedStyle::gsNormal;
    bool FRadioStyle = false;
    bool FFocusOnBox = false;
    bool FBlackColorMode = false;
    bool FWordWrap = false;
    bool FAutoSize = false;
    bool FSingleLine = true;
    int FGroupIndex = 0;
    bool FAllowAllUnchecked = true;
    bool FInGroupChange = false;
    QPointer<QWidget> FAssociate;
    TQLCBImageIndexes* FCustomImages;
};

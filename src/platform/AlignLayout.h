#pragma once

#include <QFlags>
#include <QPointer>
#include <QWidget>

// The class library's alignment and anchors, for any widget placed by hand in its parent.
// An aligned control takes a whole edge of what is left of its parent's contents (top and
// bottom controls first, then left and right, then the client control takes the rest), in the
// order of their positions along that edge. A control that is not aligned follows the anchored
// edges of its parent when the parent is resized: anchored left and right it stretches,
// anchored right only it moves, anchored on neither side its centre keeps its relative place;
// vertically the same. The rules hold from the moment they are set, within the parent the
// control has then.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum class TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors)

constexpr TAnchors DefaultAnchors = TAnchorKind::akLeft | TAnchorKind::akTop;

TAlign Align(const QWidget* Control);
void SetAlign(QWidget* Control, TAlign Value);
TAnchors Anchors(const QWidget* Control);
void SetAnchors(QWidget* Control, TAnchors Value);

// Whether a control holds child controls of its own that form code places (a panel, a group
// box, a form) rather than parts of itself. Plain widgets, frames, group boxes and forms do;
// a class of the control library that is a container says so with SetAcceptsControls.
bool AcceptsControls(const QWidget* Control);
void SetAcceptsControls(QWidget* Control, bool Value);

// Lays the children of Container out again now, unless a suspension holds it.
void Realign(QWidget* Container);

// While one lives, nothing moves the children of Container; when the last one ends they are
// laid out again. Scaling code resizes a form without its children following.
class TAlignSuspension {
public:
    explicit TAlignSuspension(QWidget* Container);
    ~TAlignSuspension();
    TAlignSuspension(const TAlignSuspension&) = delete;
    TAlignSuspension& operator=(const TAlignSuspension&) = delete;

private:
    QPointer<QWidget> FContainer;
};

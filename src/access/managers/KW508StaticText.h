#pragma once

#include <QFrame>
#include <QLabel>
#include <QLine>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TKW508ChainedLabel;

// The frame edges one line of a chained text draws, in its own client coordinates (its rectangle
// less one pixel at right and bottom). Own, Previous and Next are the rectangles of the line and
// of the lines before and after it, in their common parent's coordinates; a static text has no
// previous line and always draws its top edge. An edge shared with a lower next line, or with a
// higher previous one, is left to the other line, so the chain shows one outline around all.
std::vector<QLine> ChainFrameEdges(const QRect& Own, const std::optional<QRect>& Previous,
                                   const std::optional<QRect>& Next);

// A label a screen-reader user reaches with the Tab key: a borderless panel around an inner label,
// a tab stop only while a screen reader runs, with a dotted frame while focused. A text that
// continues on further lines chains labels from it: the frame goes round all of them, and the
// screen reader is given the whole chain as the static text's value. It holds only its label.
class TKW508StaticText : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString text READ Caption WRITE SetCaption)
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TKW508StaticText(QWidget* Parent = nullptr);
    ~TKW508StaticText() override;

    QString Caption() const { return FLabel->text(); }
    // A new text re-sizes the control to it.
    void SetCaption(const QString& Value);
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    // Set before the control has a parent, it stands; otherwise the screen reader decides.
    void SetTabStop(bool Value);
    Qt::Alignment Alignment() const { return FLabel->alignment(); }
    void SetAlignment(Qt::Alignment Value) { FLabel->setAlignment(Value); }

    TKW508ChainedLabel* NextLabel() const { return FNextLabel; }
    void SetNextLabel(TKW508ChainedLabel* Value);
    // The caption, then each chained label's text, one blank between each.
    QString ChainText() const;
    // Repaints the static text and every label of its chain.
    void InvalidateAll();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    bool event(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    friend class TKW508ChainedLabel;
    void DecideTabStop();
    void SizeToLabel();
    void UpdateAccessibleName();
    // Frees From and the labels after it up to, not including, Stop.
    void DeleteChain(TKW508ChainedLabel* From, TKW508ChainedLabel* Stop);
    // The label after Removed is being freed by someone: the chain ends before it.
    void NextLabelRemoved(QWidget* Previous, TKW508ChainedLabel* Removed);

    QLabel* FLabel;
    QPointer<TKW508ChainedLabel> FNextLabel;
    bool FDeletingChain = false;
    bool FInitTabStop = true;
    QString FName;
};

// A further line of a static text's text.
class TKW508ChainedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TKW508ChainedLabel(QWidget* Parent = nullptr);
    ~TKW508ChainedLabel() override;

    TKW508StaticText* StaticLabelParent() const { return FStaticLabelParent; }
    QWidget* PreviousLabel() const { return FPreviousLabel; }
    TKW508ChainedLabel* NextLabel() const { return FNextLabel; }
    // Nothing while the label is in no chain.
    void SetNextLabel(TKW508ChainedLabel* Value);
    void SetCaption(const QString& Value);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    friend class TKW508StaticText;

    QPointer<TKW508StaticText> FStaticLabelParent;
    QPointer<QWidget> FPreviousLabel;
    QPointer<TKW508ChainedLabel> FNextLabel;
};

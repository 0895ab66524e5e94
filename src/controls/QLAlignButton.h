#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

// A push button whose caption can sit left, right or centred, at the top, middle or bottom, and
// wrap over several lines.
class TQLAlignButton : public QPushButton {
public:
    explicit TQLAlignButton(QWidget* Parent = nullptr);

    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);
    Qt::Alignment Layout() const { return FLayout; }
    void SetLayout(Qt::Alignment Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    Qt::Alignment FAlignment = Qt::AlignHCenter;
    Qt::Alignment FLayout = Qt::AlignVCenter;
    bool FWordWrap = false;
};

// A speed button that tells of its resizing, and shows the focus of a key-click panel it sits on.
class TQLAlignSpeedButton : public QToolButton {
public:
    explicit TQLAlignSpeedButton(QWidget* Parent = nullptr);
    std::function<void(QObject* Sender)> OnResize;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
};

// Any control takes Align through SetAlign; the aligned edit needs nothing of its own.
using TQLAlignEdit = QLineEdit;

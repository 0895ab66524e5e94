#include "FormScaling.h"

#include "FontHelpers.h"

#include "platform/AlignLayout.h"
#include "platform/Form.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeView>
#include <utility>
#include <vector>

namespace {

// OnResize is off while the form is scaled, and runs once when it is done.
class ResizeEventHeld {
public:
    explicit ResizeEventHeld(TForm* Form) : FForm(Form), FOnResize(std::exchange(Form->OnResize, nullptr)) {}
    ~ResizeEventHeld() { FForm->OnResize = FOnResize; }
    ResizeEventHeld(const ResizeEventHeld&) = delete;
    ResizeEventHeld& operator=(const ResizeEventHeld&) = delete;
    void RunOnce() const {
        if (FOnResize)
            FOnResize(FForm);
    }

private:
    TForm* FForm;
    TForm::TFormEvent FOnResize;
};

// The direct children's alignment and anchors are cleared while it lives and set again at the
// end, so anchors take hold afresh against the new size instead of moving the children.
class ChildLayoutCleared {
public:
    explicit ChildLayoutCleared(QWidget* Form) {
        for (QWidget* child : Form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            FSaved.push_back({child, Align(child), Anchors(child)});
            SetAlign(child, TAlign::alNone);
            SetAnchors(child, {});
        }
    }
    ~ChildLayoutCleared() {
        for (const Saved& s : FSaved) {
            SetAnchors(s.child, s.anchors);
            SetAlign(s.child, s.align);
        }
    }
    ChildLayoutCleared(const ChildLayoutCleared&) = delete;
    ChildLayoutCleared& operator=(const ChildLayoutCleared&) = delete;

private:
    struct Saved {
        QWidget* child;
        TAlign align;
        TAnchors anchors;
    };
    std::vector<Saved> FSaved;
};

// A hidden widget hears of its new size only when it is shown, and forms are scaled before
// that: the children are placed at once.
void ResizeAndPlaceChildren(QWidget* Container, const QRect& Geometry) {
    Container->setGeometry(Geometry);
    Realign(Container);
}

void ScaleClientSize(TForm* Form, const QFont& OldFont, const QFont& NewFont) {
    Form->resize(ScaleWidthByFont(OldFont, NewFont, Form->width()),
                 ScaleHeightByFont(OldFont, NewFont, Form->height()));
    if (!Form->parentWidget())
        FitFormToWorkArea(Form);
    Realign(Form);
}

qreal PointSize(const QFont& Font) {
    return Font.pointSizeF() > 0 ? Font.pointSizeF() : QFontInfo(Font).pointSizeF();
}

void ApplyFontSize(TForm* Form, const QFont& OldFont, const QFont& NewFont) {
    const qreal oldSize = PointSize(OldFont);
    const qreal newSize = PointSize(NewFont);
    // A control that takes its parent's font follows the form's; only those with a font of
    // their own are set, and only when it has the size the form was designed with.
    for (QWidget* w : Form->findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QTextEdit*>(w); edit && PointSize(edit->font()) == oldSize) {
            QTextCursor all(edit->document());
            all.select(QTextCursor::Document);
            QTextCharFormat size;
            size.setFontPointSize(newSize);
            all.mergeCharFormat(size);
        }
        if (w->testAttribute(Qt::WA_SetFont) && PointSize(w->font()) == oldSize) {
            QFont font = w->font();
            font.setPointSizeF(newSize);
            w->setFont(font);
        }
    }
    QFont font = Form->font();
    font.setPointSizeF(newSize);
    Form->setFont(font);
}

bool ManagedByLayout(const QWidget* Child) {
    const QLayout* layout = Child->parentWidget() ? Child->parentWidget()->layout() : nullptr;
    return layout && layout->indexOf(Child) >= 0;
}

using TScale = int (*)(const QFont& OldFont, const QFont& NewFont, int Value);

// A distance is scaled from the side the control is anchored to: from the near edge when
// anchored there, else from the far edge of the container (Extent wide).
int ScaleFromAnchor(bool NearAnchored, int Pos, int Extent, TScale Scale, const QFont& OldFont, const QFont& NewFont) {
    return NearAnchored ? Scale(OldFont, NewFont, Pos) : Extent - Scale(OldFont, NewFont, Extent - Pos);
}

QRect ScaledPlace(const QWidget* Child, int W0, int H0, const QFont& OldFont, const QFont& NewFont) {
    const TAnchors anchors = Anchors(Child);
    const bool left = anchors & TAnchorKind::akLeft;
    const bool right = anchors & TAnchorKind::akRight;
    const bool top = anchors & TAnchorKind::akTop;
    const bool bottom = anchors & TAnchorKind::akBottom;
    const QRect g = Child->geometry();
    // Stretched between both edges, the margins are what scales.
    const int width = ScaleFromAnchor(!(left && right), g.width(), W0, ScaleWidthByFont, OldFont, NewFont);
    const int height = ScaleFromAnchor(!(top && bottom), g.height(), H0, ScaleHeightByFont, OldFont, NewFont);
    const int x = ScaleFromAnchor(left, g.x(), W0, ScaleWidthByFont, OldFont, NewFont);
    const int y = ScaleFromAnchor(top, g.y(), H0, ScaleHeightByFont, OldFont, NewFont);
    return QRect(x, y, std::max(width, 0), std::max(height, 0));
}

// Item heights of lists and combo boxes follow the font by themselves in Qt; columns and grid
// rows have sizes of their own.
void ScaleControlItems(QWidget* Control, const QFont& OldFont, const QFont& NewFont) {
    if (auto* table = qobject_cast<QTableView*>(Control)) {
        table->verticalHeader()->setDefaultSectionSize(AbsoluteFontHeight(NewFont) * 3 / 2);
    } else if (auto* tree = qobject_cast<QTreeView*>(Control)) {
        QHeaderView* header = tree->header();
        for (int i = 0; i < header->count(); ++i)
            header->resizeSection(i, ScaleWidthByFont(OldFont, NewFont, header->sectionSize(i)));
    }
}

void ScaleChildrenOf(QWidget* Container, const QFont& OldFont, const QFont& NewFont) {
    // Tab sheets and the contents of a scroll box keep their places; their children are scaled.
    if (auto* tabs = qobject_cast<QTabWidget*>(Container)) {
        for (int i = 0; i < tabs->count(); ++i)
            ScaleChildrenOf(tabs->widget(i), OldFont, NewFont);
        return;
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(Container)) {
        if (scroll->widget())
            ScaleChildrenOf(scroll->widget(), OldFont, NewFont);
        return;
    }
    const TAlignSuspension suspended(Container);
    const int w0 = Container->width();
    const int h0 = Container->height();
    for (QWidget* child : Container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        const bool container =
            AcceptsControls(child) || qobject_cast<QTabWidget*>(child) || qobject_cast<QScrollArea*>(child);
        if (!ManagedByLayout(child)) {
            const QRect place = ScaledPlace(child, w0, h0, OldFont, NewFont);
            if (container)
                ResizeAndPlaceChildren(child, place);
            else
                child->setGeometry(place);
        }
        ScaleControlItems(child, OldFont, NewFont);
        if (container)
            ScaleChildrenOf(child, OldFont, NewFont);
    }
}

QRect WorkAreaOf(const QWidget* Form) {
    const QScreen* screen = Form ? Form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void ScaleFormToFont(TForm* Form) {
    const QFont oldFont = Form->font();
    const QFont newFont = MainFont();
    const ResizeEventHeld resizeEvent(Form);
    {
        const TAlignSuspension suspended(Form);
        const ChildLayoutCleared cleared(Form);
        ScaleClientSize(Form, oldFont, newFont);
    }
    ApplyFontSize(Form, oldFont, newFont);
    resizeEvent.RunOnce();
}

void ScaleAnchoredFormToFont(TForm* Form) {
    const QFont oldFont = Form->font();
    const QFont newFont = MainFont();
    const ResizeEventHeld resizeEvent(Form);
    ScaleClientSize(Form, oldFont, newFont);
    ScaleChildrenOf(Form, oldFont, newFont);
    ApplyFontSize(Form, oldFont, newFont);
    resizeEvent.RunOnce();
}

void AdjustFormForCaptionHeight(TForm* Form) {}

QRect FitRectToArea(const QRect& Rect, const QRect& Area) {
    // One axis: move the far edge in, then the near edge, then clip both.
    const auto fit = [](int& pos, int& size, int areaPos, int areaSize) {
        if (pos + size > areaPos + areaSize)
            pos = areaPos + areaSize - size;
        if (pos < areaPos)
            pos = areaPos;
        size = std::min(size, areaPos + areaSize - pos);
    };
    int x = Rect.x(), y = Rect.y(), w = Rect.width(), h = Rect.height();
    fit(y, h, Area.y(), Area.height());
    fit(x, w, Area.x(), Area.width());
    return QRect(x, y, w, h);
}

void FitRectToWorkArea(QRect& Rect, const QWidget* Form) {
    if (const QRect area = WorkAreaOf(Form); area.isValid())
        Rect = FitRectToArea(Rect, area);
}

void FitRectToActiveFormWorkArea(QRect& Rect) {
    FitRectToWorkArea(Rect, QApplication::activeWindow());
}

void FitFormToWorkArea(QWidget* Form) {
    QRect bounds = Form->geometry();
    FitRectToWorkArea(bounds, Form);
    Form->setGeometry(bounds);
}

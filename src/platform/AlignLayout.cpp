/*
 * Keeps the children of a container in place by alignment or anchors. Both settings are dynamic
 * properties on the control, and one engine per container, made on first use, reads them back. A
 * changed alignment, a resized container, an aligned child changing size or visibility and the end
 * of a suspension lead to Arrange, which moves anchored children from their recorded places and
 * then shares out the container's edges.
 */
#include "AlignLayout.h"

#include <QChildEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr char AlignProperty[] = "TAlignLayout.Align";
constexpr char AnchorsProperty[] = "TAlignLayout.Anchors";
constexpr char AcceptsControlsProperty[] = "TAlignLayout.AcceptsControls";

// Sits on a container and places its children whenever it is resized, or an aligned child
// changes size or visibility.
class TAlignEngine : public QObject {
    Q_OBJECT
public:
    explicit TAlignEngine(QWidget* Container)
        : QObject(Container), FContainer(Container), FLastSize(Container->size()) {
        Container->installEventFilter(this);
    }

    // The empty name matches any engine, and searching direct children alone keeps a nested
    // container's engine from being taken for this one.
    static TAlignEngine* Of(QWidget* Container) {
        if (auto* engine = Container->findChild<TAlignEngine*>(QString(), Qt::FindDirectChildrenOnly))
            return engine;
        return new TAlignEngine(Container); // owned by the container
    }

    void Watch(QWidget* Child) { Child->installEventFilter(this); }

    // The anchors hold from here: the child's place now, against the container's size now.
    void Rebase(QWidget* Child) { FPlaces[Child] = Place{Child->geometry(), FContainer->size(), Child->geometry()}; }

    // Suspensions nest: with two alive, the count going from 2 to 1 moves nothing, and reaching 0
    // arranges.
    void Suspend() { ++FSuspended; }
    void Resume() {
        if (--FSuspended == 0)
            Arrange();
    }

    void Arrange();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct Place {
        QRect base;       // where the child was when its anchors last took hold
        QSize baseParent; // the container's size at that moment
        QRect placed;     // where the engine last put it; anything else means code moved it
    };

    void FollowAnchors(QWidget* Child, TAnchors Anchors);
    void AlignChildren(const std::vector<QWidget*>& Aligned);

    QWidget* FContainer;
    QHash<const QObject*, Place> FPlaces;
    QSize FLastSize; // the container's size when the children were last placed
    int FSuspended = 0;
    bool FArranging = false;
};

// Handles one axis, low and high being the anchored near and far edges; extent is changed in place
// when both hold. With the parent going from 400 to 500, both edges stretch an extent of 100 to
// 200, while high alone moves position 300 to 400. With neither, in a parent going from 400 to
// 800, position 100 and extent 50 have their centre move from 125 to 250, which gives position
// 225.
int FollowEdges(bool low, bool high, int pos, int& extent, int baseParent, int parent) {
    if (low && high) {
        extent += parent - baseParent;
        return pos;
    }
    if (high)
        return pos + parent - baseParent;
    if (low || baseParent <= 0)
        return pos;
    const double centre = (pos + extent / 2.0) * parent / baseParent;
    return static_cast<int>(std::lround(centre - extent / 2.0));
}

void TAlignEngine::FollowAnchors(QWidget* Child, TAnchors Anchors) {
    auto found = FPlaces.find(Child);
    // A geometry other than the last one placed means code moved the child, so its present place
    // becomes the base. The container may already have its new size here, hence FLastSize.
    if (found == FPlaces.end() || Child->geometry() != found->placed)
        found = FPlaces.insert(Child, Place{Child->geometry(), FLastSize, Child->geometry()});
    const QSize size = FContainer->size();
    // Starting from the base rather than the last result keeps rounding errors from adding up, and
    // a child squeezed to nothing gets its size back.
    const QRect base = found->base;
    int width = base.width();
    int height = base.height();
    const int left = FollowEdges(Anchors & TAnchorKind::akLeft, Anchors & TAnchorKind::akRight, base.left(), width,
                                 found->baseParent.width(), size.width());
    const int top = FollowEdges(Anchors & TAnchorKind::akTop, Anchors & TAnchorKind::akBottom, base.top(), height,
                                found->baseParent.height(), size.height());
    Child->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    // Read back because a minimum or maximum size may have altered the request; otherwise the next
    // pass would take the difference for a move by code.
    found->placed = Child->geometry();
}

void TAlignEngine::AlignChildren(const std::vector<QWidget*>& Aligned) {
    // client is the space still free. In 400 by 300, a top control 30 high takes 400 by 30, a left
    // one 100 wide then gets 100 by 270, and the client control the remaining 300 by 270.
    QRect client = FContainer->contentsRect();
    const auto edgeOrder = [](TAlign align, const QWidget* a, const QWidget* b) {
        switch (align) {
        case TAlign::alTop:
            return a->y() < b->y();
        // Bottom and right sort downwards, so the outermost control takes its strip first and the
        // others stack inwards.
        case TAlign::alBottom:
            return a->y() > b->y();
        case TAlign::alLeft:
            return a->x() < b->x();
        case TAlign::alRight:
            return a->x() > b->x();
        default:
            return false;
        }
    };
    for (const TAlign align :
         {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        std::vector<QWidget*> edge;
        std::copy_if(Aligned.begin(), Aligned.end(), std::back_inserter(edge),
                     [align](const QWidget* w) { return Align(w) == align; });
        std::stable_sort(edge.begin(), edge.end(),
                         [&](const QWidget* a, const QWidget* b) { return edgeOrder(align, a, b); });
        for (QWidget* w : edge) {
            const int h = std::min(w->height(), client.height());
            const int wd = std::min(w->width(), client.width());
            switch (align) {
            case TAlign::alTop:
                w->setGeometry(client.left(), client.top(), client.width(), h);
                client.setTop(client.top() + h);
                break;
            case TAlign::alBottom:
                w->setGeometry(client.left(), client.top() + client.height() - h, client.width(), h);
                client.setHeight(client.height() - h);
                break;
            case TAlign::alLeft:
                w->setGeometry(client.left(), client.top(), wd, client.height());
                client.setLeft(client.left() + wd);
                break;
            case TAlign::alRight:
                w->setGeometry(client.left() + client.width() - wd, client.top(), wd, client.height());
                client.setWidth(client.width() - wd);
                break;
            default:
                w->setGeometry(client);
                break;
            }
        }
    }
}

void TAlignEngine::Arrange() {
    // Placing a watched child sends it a resize event, which would lead back here through the
    // filter; FArranging stops that.
    if (FSuspended > 0 || FArranging)
        return;
    FArranging = true;
    std::vector<QWidget*> aligned;
    for (QObject* o : FContainer->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        const TAlign align = Align(w);
        if (align != TAlign::alNone) {
            // A hidden control gives up its strip. isHidden is false for a child merely waiting
            // for its parent to be shown, so a form can be laid out before it appears.
            if (!w->isHidden())
                aligned.push_back(w);
        } else if (const TAnchors anchors = Anchors(w); anchors != DefaultAnchors) {
            FollowAnchors(w, anchors);
        }
    }
    AlignChildren(aligned);
    FLastSize = FContainer->size();
    FArranging = false;
}

bool TAlignEngine::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FContainer) {
        if (Event->type() == QEvent::Resize)
            Arrange();
        else if (Event->type() == QEvent::ChildRemoved)
            FPlaces.remove(static_cast<QChildEvent*>(Event)->child()); // only a key: it may be half gone
    } else if (!FArranging && Watched->parent() == FContainer) {
        const auto type = Event->type();
        if ((type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)
            && Align(static_cast<QWidget*>(Watched)) != TAlign::alNone)
            Arrange();
    }
    return false;
}

// A window or a parentless control gets no engine; the setters then just store the property.
TAlignEngine* EngineOf(QWidget* Control) {
    QWidget* parent = Control->parentWidget();
    return parent && !Control->isWindow() ? TAlignEngine::Of(parent) : nullptr;
}

} // namespace

TAlign Align(const QWidget* Control) {
    const QVariant value = Control->property(AlignProperty);
    return value.isValid() ? static_cast<TAlign>(value.toInt()) : TAlign::alNone;
}

void SetAlign(QWidget* Control, TAlign Value) {
    if (Align(Control) == Value)
        return;
    Control->setProperty(AlignProperty, static_cast<int>(Value));
    if (TAlignEngine* engine = EngineOf(Control)) {
        engine->Watch(Control);
        if (Value == TAlign::alNone)
            engine->Rebase(Control);
        engine->Arrange();
    }
}

TAnchors Anchors(const QWidget* Control) {
    const QVariant value = Control->property(AnchorsProperty);
    return value.isValid() ? TAnchors::fromInt(value.toInt()) : DefaultAnchors;
}

void SetAnchors(QWidget* Control, TAnchors Value) {
    Control->setProperty(AnchorsProperty, Value.toInt());
    if (TAlignEngine* engine = EngineOf(Control))
        engine->Rebase(Control);
}

bool AcceptsControls(const QWidget* Control) {
    const QVariant value = Control->property(AcceptsControlsProperty);
    if (value.isValid())
        return value.toBool();
    // The first three must match exactly: a QLabel derives from QFrame but is no panel. Forms
    // match by inheritance, so classes derived from TForm count too.
    const QMetaObject* meta = Control->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject
           || meta == &QGroupBox::staticMetaObject || Control->inherits("TForm");
}

void SetAcceptsControls(QWidget* Control, bool Value) {
    Control->setProperty(AcceptsControlsProperty, Value);
}

void Realign(QWidget* Container) {
    TAlignEngine::Of(Container)->Arrange();
}

TAlignSuspension::TAlignSuspension(QWidget* Container) : FContainer(Container) {
    TAlignEngine::Of(FContainer)->Suspend();
}

TAlignSuspension::~TAlignSuspension() {
    // The container may be destroyed first; the QPointer is then null and there is nothing to
    // resume.
    if (FContainer)
        TAlignEngine::Of(FContainer)->Resume();
}

#include "AlignLayout.moc"

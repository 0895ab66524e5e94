#include "KW508AccessibleNames.h"

#include "KW508AccessibilityManager.h"
#include "StringProperties.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace {

const char* const kFollowerName = "kwAccessibleNameFollower";

// The text a label shows, its mnemonic's "&" left out ("&&" shows one "&").
QString WithoutMnemonic(const QString& Text) {
    QString shown;
    for (int i = 0; i < Text.size(); ++i) {
        if (Text.at(i) == u'&' && i + 1 < Text.size())
            ++i;
        else if (Text.at(i) == u'&')
            continue;
        shown += Text.at(i);
    }
    return shown;
}

// Keeps one control's accessible name on its caption source. A text shown anew is painted, and a
// control's caption or hint changes with an event of its own, so those are the moments the name
// is read again; so is the control's focus, for a source that is hidden.
class TNameFollower : public QObject {
public:
    explicit TNameFollower(QWidget* Control) : QObject(Control), FControl(Control), FOwnName(Control->accessibleName()) {
        setObjectName(QString::fromLatin1(kFollowerName));
        Control->installEventFilter(this);
    }

    void Follow(QLabel* Label, const QString& Text, const QString& Property) {
        if (FLabel && FLabel != Label)
            FLabel->removeEventFilter(this);
        FLabel = Label;
        FText = Text;
        FProperty = Property;
        if (Label)
            Label->installEventFilter(this);
        Refresh();
    }

    // The control's own name comes back, and nothing is followed.
    void Release() {
        if (FLabel)
            FLabel->removeEventFilter(this);
        FControl->removeEventFilter(this);
        FControl->setAccessibleName(FOwnName);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::Paint:
        case QEvent::Show:
        case QEvent::FocusIn:
        case QEvent::WindowTitleChange:
        case QEvent::ToolTipChange:
            Refresh();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QString Caption() const {
        if (FLabel)
            return WithoutMnemonic(FLabel->text());
        if (!FText.isEmpty())
            return FText;
        return ResolvePropertyPath(FControl, FProperty);
    }

    void Refresh() {
        const QString caption = Caption();
        if (FControl->accessibleName() != caption)
            FControl->setAccessibleName(caption);
    }

    QWidget* FControl;
    QString FOwnName;
    QPointer<QLabel> FLabel;
    QString FText;
    QString FProperty;
};

TNameFollower* FollowerOf(QWidget* Control) {
    return static_cast<TNameFollower*>(
        Control->findChild<QObject*>(QString::fromLatin1(kFollowerName), Qt::FindDirectChildrenOnly));
}

} // namespace

void FollowCaptionSource(TKW508AccessibilityItem& Item) {
    QWidget* control = Item.Component();
    if (!control)
        return;
    TNameFollower* follower = FollowerOf(control);
    const bool hasSource = Item.AccessLabel() || !Item.AccessText().isEmpty() || !Item.AccessProperty().isEmpty();
    if (Item.UseDefault() || !hasSource) {
        if (follower) {
            follower->Release();
            delete follower;
        }
        return;
    }
    if (!follower)
        follower = new TNameFollower(control);
    follower->Follow(Item.AccessLabel(), Item.AccessText(), Item.AccessProperty());
}

void InitAccessibleNames() {
    SetCaptionSourceObserver(&FollowCaptionSource);
}

/*
 * Keeps, for one form, an item per named control that says where its spoken caption comes from,
 * and answers with that caption on request. Stored settings are parsed by ReadAccessData, wait in
 * FDFMData, and reach the items when Loaded applies them and then refreshes. After that an event
 * filter notices widgets that come or go and queues a refresh, which matches the items to the
 * widget tree again. FItems owns the items and FRegistry finds them by control address, so both
 * must change together. A changed caption source travels from the item through the manager to one
 * observer shared by the whole process.
 */
#include "KW508AccessibilityManager.h"

#include "ComponentPaths.h"
#include "KWGlobalComponentRegistry.h"
#include "StringProperties.h"

#include "access/KW508AccessibilityRouter.h"
#include "controls/IKWDynamicProperty.h"
#include "controls/fBase508Form.h"
#include "controls/frm2006Compatibility.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QLabel>
#include <QTreeView>
#include <algorithm>

namespace {

// A local static is built on first use, so an observer can be set during static initialization.
// The reference lets the setter assign to it.
TCaptionSourceObserver& Observer() {
    static TCaptionSourceObserver observer;
    return observer;
}

// Compares class names through the meta-object, so derived classes match too and neither class has
// to be included here.
bool IsListView(const QWidget* Control) {
    return Control->inherits("TCaptionListView") || Control->inherits("TQLListView");
}

// The text a label shows, without the "&" that marks its mnemonic.
QString LabelCaption(const QLabel* Label) {
    // A doubled "&" stands for a literal one and is parked as \x01 while the single marks are
    // removed: "Save && &Exit" becomes "Save & Exit". Removing the marks first would lose the
    // literal one as well.
    QString text = Label->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

} // namespace

// There is one observer at a time: a new one replaces the old, and an empty function switches the
// notices off.
void SetCaptionSourceObserver(TCaptionSourceObserver Observer_) {
    Observer() = std::move(Observer_);
}

// Hears of controls added to the form's widgets (once they are whole, a moment later) and of
// controls freed.
class TKW508AccessibilityManager::TWatcher : public QObject {
public:
    explicit TWatcher(TKW508AccessibilityManager& Manager) : FManager(Manager) {}

    // An added child may still be under construction, so it is asked only whether it is a widget,
    // and the real work is put off. Returning false lets the event go on to the watched widget.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::ChildAdded || Event->type() == QEvent::ChildRemoved)
            if (static_cast<QChildEvent*>(Event)->child()->isWidgetType())
                FManager.ScheduleRefresh();
        return false;
    }

    // True from the moment a refresh is queued until it starts, so ten controls added in a row
    // cost one refresh.
    bool RefreshScheduled = false;

private:
    TKW508AccessibilityManager& FManager;
};

// -- items -----------------------------------------------------------------------------------

TKW508AccessibilityItem::TKW508AccessibilityItem(TKW508AccessibilityManager& Manager, QWidget* Component)
    : FManager(Manager), FComponent(Component) {
    // For other controls the list stays nullptr, which is what callers of AccessColumns test for.
    if (Component && IsListView(Component))
        FAccessCol = std::make_unique<TColumnList>();
}

// The counterpart of the registration in FindItem.
TKW508AccessibilityItem::~TKW508AccessibilityItem() {
    if (FComponent)
        if (TKWGlobalComponentRegistry* registry = ComponentRegistry())
            registry->UnregisterComponent(FComponent);
}

void TKW508AccessibilityItem::SourceChanged() {
    FManager.NotifySourceChanged(*this);
}

// At most one of label, property, text and default is set at any time, so each setter that sets a
// source clears the others. Passing nullptr clears only the label and does not bring the default
// back, which can leave the item without a source.
void TKW508AccessibilityItem::SetAccessLabel(QLabel* Label) {
    if (FLabel == Label)
        return;
    FLabel = Label;
    if (Label) {
        FProperty.clear();
        FText.clear();
        FDefault = false;
    }
    SourceChanged();
}

void TKW508AccessibilityItem::SetAccessProperty(const QString& Name) {
    if (FProperty == Name)
        return;
    if (!Name.isEmpty()) {
        // Checked before anything is cleared, so a refused name leaves the present source as it
        // was and nobody is notified.
        if (!FComponent || !HasStringProperty(FComponent, Name))
            return;
        FLabel = nullptr;
        FText.clear();
        FDefault = false;
    }
    FProperty = Name;
    SourceChanged();
}

void TKW508AccessibilityItem::SetAccessText(const QString& Text) {
    if (FText == Text)
        return;
    if (!Text.isEmpty()) {
        FLabel = nullptr;
        FProperty.clear();
        FDefault = false;
    }
    FText = Text;
    SourceChanged();
}

// While the default is on, the other sources are empty. Switching it off therefore finds no
// property and tries the class's default caption property; where the control lacks that one, the
// item ends up without a source.
void TKW508AccessibilityItem::SetUseDefault(bool Value) {
    if (FDefault == Value)
        return;
    FDefault = Value;
    if (Value) {
        FLabel = nullptr;
        FText.clear();
        FProperty.clear();
    } else if (FProperty.isEmpty() && FComponent) {
        // Assigned directly rather than through SetAccessProperty, so the observer hears of one
        // change and not two.
        if (const QString property = DefaultCaptionProperty(FComponent); HasStringProperty(FComponent, property))
            FProperty = property;
    }
    SourceChanged();
}

void TKW508AccessibilityItem::SetComponentManager(std::unique_ptr<TKW508ComponentManager> Manager) {
    FComponentManager = std::move(Manager);
}

std::unique_ptr<TKW508ComponentManager> TKW508AccessibilityItem::TakeComponentManager() {
    return std::move(FComponentManager);
}

// The setters do not keep the status current; call this before reading Status. The first match
// decides, so a control with a source is stsOK even if Tab cannot reach it. Without a source,
// Qt::StrongFocus contains the TabFocus bit and gives stsNoData, while Qt::ClickFocus does not and
// gives stsNoTabStop.
void TKW508AccessibilityItem::UpdateStatus() {
    using enum TKW508AccessibilityStatus;
    if (!FComponent)
        FStatus = stsNoData;
    else if (FDefault)
        FStatus = stsDefault;
    else if (FLabel || !FProperty.isEmpty() || !FText.isEmpty())
        FStatus = stsOK;
    else if (!(FComponent->focusPolicy() & Qt::TabFocus))
        FStatus = stsNoTabStop;
    else
        FStatus = stsNoData;
}

QString TKW508AccessibilityItem::ControlName() const {
    return FManager.GetComponentPath(FComponent);
}

QString TKW508AccessibilityItem::DisplayName() const {
    if (!FComponent)
        return QStringLiteral("TKW508AccessibilityItem");
    return ControlName() + QStringLiteral("  (") + QString::fromLatin1(FComponent->metaObject()->className()) + u')';
}

// -- the manager -----------------------------------------------------------------------------

TKW508AccessibilityManager::TKW508AccessibilityManager(TComponent* AOwner)
    : TKW508AccessibilityManagerBase(AOwner), FWatcher(std::make_unique<TWatcher>(*this)) {
    // Must come before the refresh, because new items register their controls there.
    EnsureComponentRegistry();
    // A form being built is described once it is whole, by Loaded.
    if (!AOwner || !AOwner->Loading())
        RefreshComponents();
}

TKW508AccessibilityManager::~TKW508AccessibilityManager() {
    // Set first: from here on FindItem makes no new items and ScheduleRefresh returns before it
    // touches the watcher.
    FDestroying = true;
    // The watcher is the event filter, the receiver of the destroyed signals and the context of
    // the queued refresh, so freeing it ends all three before the items go.
    FWatcher.reset();
    while (!FItems.empty())
        FreeItem(FItems.size() - 1);
}

QWidget* TKW508AccessibilityManager::Form() const {
    // Null when there is no owner or the owner is no widget, so callers have to test the result.
    return dynamic_cast<QWidget*>(Owner());
}

void TKW508AccessibilityManager::ReadAccessData(const QString& Data) {
    TKW508AccessibilityManagerBase::ReadAccessData(Data);
    FItems.clear();
    FRegistry.clear();
    // Only parsed here; the controls are looked up by path later, in ApplyData.
    FDFMData = ReadAccessDataText(Data);
}

void TKW508AccessibilityManager::Loaded() {
    TKW508AccessibilityManagerBase::Loaded();
    // Applied before the refresh, which keeps these items and their settings as long as the
    // control is still described, and gives the remaining controls a default item.
    ApplyData();
    if (QWidget* form = Form())
        EnsureItemExists(form);
    FDFMData.clear();
    RefreshComponents();
}

void TKW508AccessibilityManager::ApplyData() {
    QWidget* form = Form();
    if (!form)
        return;
    // A new item starts with the default on, and each setting then displaces the one before it. An
    // entry with both a label and a text ends with the text, and stsDefault, applied last, clears
    // either. Entries whose control is not found are skipped.
    for (const TDFMData& entry : FDFMData) {
        QWidget* control = FindComponentByPath(form, entry.ComponentName);
        if (!control)
            continue;
        TKW508AccessibilityItem* item = EnsureItemExists(control);
        if (auto* label = qobject_cast<QLabel*>(FindComponentByPath(form, entry.LabelName));
            label && !entry.LabelName.isEmpty())
            item->SetAccessLabel(label);
        if (!entry.PropertyName.isEmpty())
            item->SetAccessProperty(entry.PropertyName);
        if (!entry.Text.isEmpty())
            item->SetAccessText(entry.Text);
        if (entry.Status == TKW508AccessibilityStatus::stsDefault)
            item->SetUseDefault(true);
        if (TColumnList* columns = item->AccessColumns())
            for (const TDFMColumnData& column : entry.Columns)
                columns->Add(column.fColumn, column.fValue);
    }
}

QString TKW508AccessibilityManager::WriteAccessData() {
    std::vector<TDFMData> entries;
    for (const auto& item : FItems) {
        if (!item->Component())
            continue;
        // The stored status may be stale, so it is worked out again before it is written.
        item->UpdateStatus();
        TDFMData entry;
        entry.ComponentName = item->ControlName();
        if (item->AccessLabel())
            entry.LabelName = GetComponentPath(item->AccessLabel());
        entry.PropertyName = item->AccessProperty();
        entry.Text = item->AccessText();
        entry.Status = item->Status();
        if (const TColumnList* columns = item->AccessColumns())
            for (int i = 0; i < columns->Count(); ++i) {
                bool ok = false;
                const int column = columns->GetName(i).toInt(&ok);
                // A name that is no whole number is written as column -1: "12" gives 12, "Name"
                // gives -1. Without the check, toInt's 0 would pass for a real column.
                entry.Columns.push_back({ok ? column : -1, columns->GetValue(i)});
            }
        entries.push_back(std::move(entry));
    }
    return WriteAccessDataText(entries);
}

// Like the other getters that use EnsureItemExists, this can add an item, with the default on, and
// so notify the observer merely by being read.
QLabel* TKW508AccessibilityManager::GetAccessLabel(QWidget* Component) {
    TKW508AccessibilityItem* item = EnsureItemExists(Component);
    return item ? item->AccessLabel() : nullptr;
}

void TKW508AccessibilityManager::SetAccessLabel(QWidget* Component, QLabel* Label) {
    if (TKW508AccessibilityItem* item = EnsureItemExists(Component))
        item->SetAccessLabel(Label);
}

QString TKW508AccessibilityManager::GetAccessText(QWidget* Component) {
    TKW508AccessibilityItem* item = EnsureItemExists(Component);
    return item ? item->AccessText() : QString();
}

void TKW508AccessibilityManager::SetAccessText(QWidget* Component, const QString& Text) {
    if (TKW508AccessibilityItem* item = EnsureItemExists(Component))
        item->SetAccessText(Text);
}

QString TKW508AccessibilityManager::GetAccessProperty(QWidget* Component) {
    TKW508AccessibilityItem* item = EnsureItemExists(Component);
    return item ? item->AccessProperty() : QString();
}

void TKW508AccessibilityManager::SetAccessProperty(QWidget* Component, const QString& Name) {
    if (TKW508AccessibilityItem* item = EnsureItemExists(Component))
        item->SetAccessProperty(Name);
}

bool TKW508AccessibilityManager::GetUseDefault(QWidget* Component) {
    TKW508AccessibilityItem* item = EnsureItemExists(Component);
    return item && item->UseDefault();
}

void TKW508AccessibilityManager::SetUseDefault(QWidget* Component, bool Value) {
    if (TKW508AccessibilityItem* item = EnsureItemExists(Component))
        item->SetUseDefault(Value);
}

// Looks up only, and never creates an item.
TKW508ComponentManager* TKW508AccessibilityManager::GetComponentManager(QWidget* Component) const {
    const auto found = FRegistry.find(Component);
    return found == FRegistry.end() ? nullptr : found->second->ComponentManager();
}

// If no item can be had, as for a null control, the manager passed in is destroyed on return.
void TKW508AccessibilityManager::SetComponentManager(QWidget* Component,
                                                     std::unique_ptr<TKW508ComponentManager> Manager) {
    if (TKW508AccessibilityItem* item = EnsureItemExists(Component))
        item->SetComponentManager(std::move(Manager));
}

std::unique_ptr<TKW508ComponentManager> TKW508AccessibilityManager::TakeComponentManager(QWidget* Component) {
    TKW508AccessibilityItem* item = FindItem(Component, false);
    return item ? item->TakeComponentManager() : nullptr;
}

TColumnList* TKW508AccessibilityManager::GetAccessCols(QWidget* Component) {
    TKW508AccessibilityItem* item = EnsureItemExists(Component);
    return item ? item->AccessColumns() : nullptr;
}

void TKW508AccessibilityManager::SetAccessCols(QWidget* Component, const TColumnList& Columns) {
    if (TColumnList* columns = GetAccessCols(Component))
        columns->Assign(Columns);
}

QStringList TKW508AccessibilityManager::GetProperties(QWidget* Component) {
    return Component ? ClassStringProperties(Component) : QStringList();
}

// findChildren also descends into embedded forms, hence the OwnerForm test. The text keeps its "&"
// marks, unlike the caption from GetAccessCaption.
QStringList TKW508AccessibilityManager::GetLabelStrings() {
    QStringList lines;
    if (QWidget* form = Form())
        for (QLabel* label : form->findChildren<QLabel*>())
            if (IsNamedControl(label) && OwnerForm(label) == form)
                lines.append(GetComponentPath(label) + QStringLiteral("=\"") + label->text() + u'"');
    lines.sort();
    return lines;
}

QString TKW508AccessibilityManager::GetAccessCaption(QWidget* Component) {
    const TKW508AccessibilityItem* item = EnsureItemExists(Component);
    if (!item)
        return {};
    if (item->UseDefault()) {
        // With the default on, only a control that implements the interface and supports this
        // property supplies a caption; any other gives an empty string.
        const auto* dynamic = dynamic_cast<const IKWDynamicProperty*>(Component);
        return dynamic && dynamic->SupportsDynamicProperty(DynaPropAccesibilityCaption)
                   ? dynamic->GetDynamicProperty(DynaPropAccesibilityCaption)
                   : QString();
    }
    if (const QLabel* label = item->AccessLabel())
        return LabelCaption(label);
    if (!item->AccessText().isEmpty())
        return item->AccessText();
    if (!item->AccessProperty().isEmpty())
        return ResolvePropertyPath(Component, item->AccessProperty());
    return {};
}

QString TKW508AccessibilityManager::GetComponentPath(const QWidget* Control) const {
    return ::GetComponentPath(Form(), Control);
}

// Walks the tree with a stack instead of recursion. Unnamed containers are left out but searched;
// a named embedded form is listed but not entered. For a form holding panel A with an edit and
// embedded form B with an edit, all named, the result is the form, A, B and A's edit.
std::vector<QWidget*> TKW508AccessibilityManager::DescribedControls() const {
    std::vector<QWidget*> controls;
    QWidget* form = Form();
    if (!form)
        return controls;
    controls.push_back(form);
    std::vector<QWidget*> pending{form};
    while (!pending.empty()) {
        QWidget* parent = pending.back();
        pending.pop_back();
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget)
                continue;
            if (IsNamedControl(widget))
                controls.push_back(widget);
            if (!IsForm(widget))
                pending.push_back(widget);
        }
    }
    return controls;
}

void TKW508AccessibilityManager::RefreshComponents() {
    // Reset before anything else, so children that arrive from now on can queue another refresh.
    FWatcher->RefreshScheduled = false;
    if (!Form())
        return;
    std::vector<QWidget*> controls = DescribedControls();
    // Runs from the end because FreeItem closes the gap: only items already visited shift. Each
    // match is struck from the list, so what remains needs a new item. With items for form, A and
    // B and controls form, A and C, B is freed and C is left over.
    for (size_t i = FItems.size(); i-- > 0;) {
        QWidget* component = FItems[i]->Component();
        const auto found = std::find(controls.begin(), controls.end(), component);
        if (!component || found == controls.end())
            FreeItem(i);
        else
            controls.erase(found);
    }
    for (QWidget* control : controls)
        EnsureItemExists(control);
    // Containers that are no controls of their own hear of new children too.
    std::vector<QWidget*> pending{Form()};
    while (!pending.empty()) {
        QWidget* parent = pending.back();
        pending.pop_back();
        // Qt does not install the same filter twice on one object, so repeated refreshes do not
        // multiply the events. Embedded forms are not entered, so their children cause no refresh
        // here.
        parent->installEventFilter(FWatcher.get());
        for (QObject* child : parent->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !IsForm(widget))
                pending.push_back(widget);
    }
}

void TKW508AccessibilityManager::ScheduleRefresh() {
    // The exchange sets the flag and returns its old value, so only the first request gets past
    // this line.
    if (FDestroying || std::exchange(FWatcher->RefreshScheduled, true))
        return;
    // Queued, so that it runs after the new control's constructor. With the watcher as context, Qt
    // drops the call if the watcher is freed first, and the captured pointer is not used after the
    // manager is gone.
    QMetaObject::invokeMethod(FWatcher.get(), [this] { RefreshComponents(); }, Qt::QueuedConnection);
}

TKW508AccessibilityItem* TKW508AccessibilityManager::FindItem(QWidget* Component, bool CreateIfNotFound) {
    if (!Component)
        return nullptr;
    if (const auto found = FRegistry.find(Component); found != FRegistry.end())
        return found->second;
    if (!CreateIfNotFound || FDestroying)
        return nullptr;
    auto item = std::make_unique<TKW508AccessibilityItem>(*this, Component);
    TKW508AccessibilityItem* raw = item.get();
    // The item goes into both containers before SetUseDefault, which notifies the observer. If the
    // observer looks the control up, it then finds this item instead of creating a second one.
    FItems.push_back(std::move(item));
    FRegistry.emplace(Component, raw);
    raw->SetUseDefault(true);
    QObject::connect(Component, &QObject::destroyed, FWatcher.get(), [this](QObject* freed) { ControlFreed(freed); });
    if (TKWGlobalComponentRegistry* registry = ComponentRegistry())
        registry->RegisterComponent(Component, this);
    return raw;
}

// The control itself stays, so the next refresh, or a getter that ensures items, gives it a new
// item with default settings.
bool TKW508AccessibilityManager::DeleteItem(QWidget* Component) {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Component() == Component) {
            FreeItem(i);
            return true;
        }
    return false;
}

// Compares addresses and stops at the first match, since a control has one item at most. An
// unknown address is ignored.
void TKW508AccessibilityManager::ControlFreed(QObject* Control) {
    // Only a key by now: the widget is half gone.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Component() == Control) {
            FreeItem(i);
            return;
        }
}

void TKW508AccessibilityManager::FreeItem(size_t Index) {
    // Taken out of the list first and destroyed only when the function returns, so the item's
    // destructor runs when neither container holds it any more. Index must be in range.
    std::unique_ptr<TKW508AccessibilityItem> item = std::move(FItems[Index]);
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(Index));
    if (QWidget* component = item->Component()) {
        FRegistry.erase(component);
        // A control can outlive its item; without the disconnect, a later item for it would add a
        // second connection. In the manager's destructor the watcher is already gone, and its
        // connections with it.
        if (FWatcher)
            QObject::disconnect(component, &QObject::destroyed, FWatcher.get(), nullptr);
    }
}

void TKW508AccessibilityManager::NotifySourceChanged(TKW508AccessibilityItem& Item) {
    // Calling an empty std::function throws, hence the test.
    if (Observer())
        Observer()(Item);
}

// Starts with the control itself and climbs from owner form to owner form, so a control in an
// embedded form of another kind gets the manager of the form around it. The first form of either
// known kind decides: if its amgrMain is of another class, the result is nullptr and the climb
// ends.
TKW508AccessibilityManager* ManagerOfControl(const QWidget* Control) {
    for (const QWidget* w = Control; w; w = OwnerForm(w)) {
        if (const auto* form = dynamic_cast<const TfrmBase508Form*>(w))
            return dynamic_cast<TKW508AccessibilityManager*>(form->amgrMain);
        if (const auto* dialog = dynamic_cast<const Tfrm2006Compatibility*>(w))
            return dynamic_cast<TKW508AccessibilityManager*>(dialog->amgrMain);
    }
    return nullptr;
}

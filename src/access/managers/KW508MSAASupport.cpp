/*
 * Keeps one server per control that supplies accessible names for the control and its items.
 * Attach functions find or create the server and add an image event, list proc or query proc to
 * it; detach functions remove the entry and free the server once it has none left. A server hooks
 * itself into a control that implements TAccessibleItemNames, at once if visible or else at its
 * next show or hide event, and the hook leads to GetPropValue, which builds the text. The server
 * list and the shutdown flag are shared by all of these functions, and after shutdown they do
 * nothing until a reset.
 */
#include "KW508MSAASupport.h"

#include "AccessibilityException.h"
#include "ListViewItemText.h"

#include "controls/ListViewItems.h"
#include "controls/QLTreeView.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<TMSAAServer>>& Servers() {
    static std::vector<std::unique_ptr<TMSAAServer>> servers;
    return servers;
}

// While set, attaching and detaching are ignored, so late calls during program end create no new
// servers.
bool gShutDown = false;

void RemoveServer(const TMSAAServer* Server) {
    auto& servers = Servers();
    auto it = std::find_if(servers.begin(), servers.end(), [Server](const auto& s) { return s.get() == Server; });
    if (it == servers.end())
        return;
    // Out of the list before it goes, so nothing finds it half destroyed.
    std::unique_ptr<TMSAAServer> server = std::move(*it);
    servers.erase(it);
}

// The server of Component, created when it has none; the server leaves the list when its
// control is freed.
TMSAAServer& EnsureServer(QWidget* Component) {
    if (TMSAAServer* server = FindMSAAServer(Component))
        return *server;
    Servers().push_back(std::make_unique<TMSAAServer>(Component));
    return *Servers().back();
}

// The server may be freed here, so callers must not use the pointer afterwards.
void DropServerWhenEmpty(TMSAAServer* Server) {
    if (Server->EventCount() == 0)
        RemoveServer(Server);
}

// The non-empty parts, one blank between each.
QString JoinParts(const QStringList& Parts) {
    QStringList kept;
    for (const QString& part : Parts)
        if (!part.isEmpty())
            kept += part;
    return kept.join(u' ');
}

template <class T>
void AppendOnce(std::vector<T>& List, T Value) {
    // Attaching the same proc twice keeps one entry, so it adds its text once and a single detach
    // removes it. The order of first attachment is the order of the calls.
    if (std::find(List.begin(), List.end(), Value) == List.end())
        List.push_back(Value);
}

template <class T>
void EraseFirst(std::vector<T>& List, T Value) {
    auto it = std::find(List.begin(), List.end(), Value);
    if (it != List.end())
        List.erase(it);
}

} // namespace

TMSAAServer::TMSAAServer(QWidget* AComponent) : FComponent(AComponent) {
    connect(AComponent, &QObject::destroyed, this, [this] {
        // The control is gone: only its server's entry is left to remove, never the control.
        FComponent = nullptr;
        // This destroys the server whose lambda is running, so it has to be the last statement.
        // FComponent is null by now, which keeps the destructor from casting a control whose
        // derived part is already gone.
        RemoveServer(this);
    });
    if (AComponent->isVisible()) {
        AttachServer();
    } else {
        FWaitingForShow = true;
        AComponent->installEventFilter(this);
    }
}

TMSAAServer::~TMSAAServer() {
    DetachServer();
    if (FComponent && FWaitingForShow)
        FComponent->removeEventFilter(this);
}

bool TMSAAServer::eventFilter(QObject* Watched, QEvent* Event) {
    // One show or hide event is enough: the filter takes itself off and attaches. Returning false
    // lets the control handle the event as usual.
    if (FWaitingForShow && Watched == FComponent
        && (Event->type() == QEvent::Show || Event->type() == QEvent::Hide)) {
        FWaitingForShow = false;
        FComponent->removeEventFilter(this);
        AttachServer();
    }
    return false;
}

void TMSAAServer::AttachServer() {
    if (FAttached || gShutDown || !FComponent || !FComponent->parentWidget())
        return;
    // The hook captures the server's bare address, which is why DetachServer must replace it
    // before the server is freed. FAttached is set for a control without the interface too, where
    // there is simply no hook to set.
    if (auto* names = dynamic_cast<TAccessibleItemNames*>(FComponent))
        names->SetAccessibleItemNameHook([this](int ChildID) { return GetPropValue(ChildID); });
    FAttached = true;
}

void TMSAAServer::DetachServer() {
    // A control that still lives never keeps a hook into a freed server, shown or not.
    if (!FAttached || !FComponent)
        return;
    if (auto* names = dynamic_cast<TAccessibleItemNames*>(FComponent))
        names->SetAccessibleItemNameHook({});
    FAttached = false;
}

int TMSAAServer::EventCount() const {
    return static_cast<int>(FImageEvents.size() + FListProcs.size() + FProcs.size());
}

void TMSAAServer::ValidateServerType(QWidget* AComponent, TServerType AServerType) {
    if (AServerType == TServerType::stImageList && !dynamic_cast<TQLTreeView*>(AComponent)
        && !dynamic_cast<IListViewItems*>(AComponent))
        throw EKW508AccessibilityException(QStringLiteral("Unsupported Image List MSAA Label Component"));
}

void TMSAAServer::AddImageEvent(const TKW508ImageListTypes& ImageListTypes, const TKW508OnImageIndexQueryEvent& Event) {
    // There is one entry per Instance. Attaching again replaces its image list types and keeps the
    // callback given first.
    auto it = std::find_if(FImageEvents.begin(), FImageEvents.end(),
                           [&Event](const TImageEventData& d) { return d.Event.Instance == Event.Instance; });
    if (it != FImageEvents.end())
        it->ImageListTypes = ImageListTypes;
    else
        FImageEvents.push_back({ImageListTypes, Event});
    FServerTypes.insert(TServerType::stImageList);
}

void TMSAAServer::AddListProc(TKW508ListQueryProc Proc) {
    AppendOnce(FListProcs, Proc);
    FServerTypes.insert(TServerType::stList);
}

void TMSAAServer::AddProc(TKW508QueryProc Proc) {
    AppendOnce(FProcs, Proc);
    FServerTypes.insert(TServerType::stNormal);
}

// Detaching takes the kind out of the type set even when other entries of that kind remain.
void TMSAAServer::RemoveImageEvent(const void* EventInstance) {
    auto it = std::find_if(FImageEvents.begin(), FImageEvents.end(),
                           [EventInstance](const TImageEventData& d) { return d.Event.Instance == EventInstance; });
    if (it != FImageEvents.end())
        FImageEvents.erase(it);
    FServerTypes.erase(TServerType::stImageList);
}

void TMSAAServer::RemoveListProc(TKW508ListQueryProc Proc) {
    EraseFirst(FListProcs, Proc);
    FServerTypes.erase(TServerType::stList);
}

void TMSAAServer::RemoveProc(TKW508QueryProc Proc) {
    EraseFirst(FProcs, Proc);
    FServerTypes.erase(TServerType::stNormal);
}

// The first entry registered for this image list type answers alone; later entries are not asked,
// even when its text is empty.
QString TMSAAServer::GetImageLabelText(TKW508ImageListType ImageListType, int ImageIndex) const {
    for (const TImageEventData& entry : FImageEvents)
        if (entry.ImageListTypes.count(ImageListType)) {
            QString text;
            if (entry.Event.Call && FComponent)
                entry.Event.Call(FComponent, ImageIndex, ImageListType, text);
            return text;
        }
    return {};
}

// ChildID 0 means the control itself, and 1 upwards its items. No value at all means the server
// has no entry kind for that child, while an empty string means it has one that found no text.
std::optional<QString> TMSAAServer::GetPropValue(int ChildID) const {
    if (!FComponent)
        return std::nullopt;
    const bool images = FServerTypes.count(TServerType::stImageList) > 0;
    const bool lists = FServerTypes.count(TServerType::stList) > 0;
    if (ChildID == 0) {
        if (!FServerTypes.count(TServerType::stNormal))
            return std::nullopt;
        QString text;
        // The procs share one string, so each sees, and may change, what the earlier ones left.
        for (TKW508QueryProc proc : FProcs)
            proc(FComponent, text);
        return text;
    }
    if (!images && !lists)
        return std::nullopt;
    QString imagePart;
    // A tree's nodes are named here even when list procs exist. For a list view with list procs
    // the image part stays empty and the procs alone supply the row's text.
    if (images) {
        if (dynamic_cast<TQLTreeView*>(FComponent))
            imagePart = TreeNodeAccessibleName(ChildID);
        else if (!lists)
            imagePart = ListItemAccessibleName(ChildID);
    }
    QString listPart;
    // Child ids count from 1 and rows from 0, so child 3 is passed on as row 2.
    if (lists)
        for (TKW508ListQueryProc proc : FListProcs)
            proc(FComponent, ChildID - 1, listPart);
    if (!imagePart.isEmpty() && !listPart.isEmpty())
        return imagePart + u' ' + listPart;
    return imagePart + listPart;
}

QString TMSAAServer::TreeNodeAccessibleName(int ChildID) const {
    // The cast is unchecked and relies on GetPropValue, which calls this only for a tree.
    const auto* tree = static_cast<const TQLTreeView*>(FComponent);
    // An id up to the node count is a position from 1, a larger one is looked up as a node's own
    // id: with 10 nodes, 4 reads Node(3) and 250 reads NodeById(250).
    const TQLTreeNode* node = ChildID > tree->NodeCount() ? tree->NodeById(ChildID) : tree->Node(ChildID - 1);
    if (!node)
        return {};
    return JoinParts({GetImageLabelText(TKW508ImageListType::iltImages, node->ShownImageIndex()), node->Text()});
}

QString TMSAAServer::ListItemAccessibleName(int ChildID) const {
    const auto* list = dynamic_cast<const IListViewItems*>(FComponent);
    if (!list || ChildID > list->ItemCount())
        return {};
    const int index = ChildID - 1;
    // The image's caption leads, then each column caption with its value. For an image labeled
    // File, columns Name, Size and Date and a row with a.txt, 4 KB and no date, the result is
    // "File Name a.txt Size 4 KB, Date blank,". JoinParts drops an empty caption, whereas an empty
    // value is spoken as blank.
    QStringList parts{GetImageLabelText(TKW508ImageListType::iltSmallImages, list->ItemImageIndex(index))};
    if (list->ColumnCount() > 0)
        parts += list->ColumnCaption(0);
    const QString caption = list->ItemCaption(index);
    parts += caption.isEmpty() ? QStringLiteral("blank") : caption;
    for (int column = 1; column < list->ColumnCount(); ++column) {
        // A column with a width setting of -2 or less is left out, caption and value alike.
        if (list->ColumnWidthSetting(column) <= -2)
            continue;
        parts += list->ColumnCaption(column);
        // Sub-items leave out the first column, so column 1 is sub-item 0.
        const QString subItem = list->SubItem(index, column - 1);
        parts += (subItem.isEmpty() ? QStringLiteral("blank") : subItem) + u',';
    }
    return JoinParts(parts);
}

TMSAAServer* FindMSAAServer(const QWidget* Component) {
    // Only addresses are compared. The search is linear, and EnsureServer relies on it to keep one
    // server per control.
    for (const auto& server : Servers())
        if (server->GetComponent() == Component)
            return server.get();
    return nullptr;
}

int MSAAServerCount() {
    return static_cast<int>(Servers().size());
}

void AttachMSAAImageEvent(QWidget* Component, const TKW508ImageListTypes& ImageListTypes,
                          const TKW508OnImageIndexQueryEvent& Event) {
    if (!Component || gShutDown)
        return;
    // Checked before EnsureServer, so a control of the wrong class raises without leaving an empty
    // server in the list.
    TMSAAServer::ValidateServerType(Component, TServerType::stImageList);
    EnsureServer(Component).AddImageEvent(ImageListTypes, Event);
}

void DetachMSAAImageEvent(QWidget* Component, const void* EventInstance) {
    if (!Component || gShutDown)
        return;
    if (TMSAAServer* server = FindMSAAServer(Component)) {
        // The entry has to go before the count is looked at, or the server would never be found
        // empty.
        server->RemoveImageEvent(EventInstance);
        DropServerWhenEmpty(server);
    }
}

void AttachMSAAListProc(QWidget* Component, TKW508ListQueryProc Proc) {
    // No class check here: a list proc can be attached to any control.
    if (Component && !gShutDown)
        EnsureServer(Component).AddListProc(Proc);
}

void DetachMSAAListProc(QWidget* Component, TKW508ListQueryProc Proc) {
    if (!Component || gShutDown)
        return;
    if (TMSAAServer* server = FindMSAAServer(Component)) {
        server->RemoveListProc(Proc);
        DropServerWhenEmpty(server);
    }
}

void AttachMSAAQueryProc(QWidget* Component, TKW508QueryProc Proc) {
    if (Component && !gShutDown)
        EnsureServer(Component).AddProc(Proc);
}

void DetachMSAAQueryProc(QWidget* Component, TKW508QueryProc Proc) {
    if (!Component || gShutDown)
        return;
    if (TMSAAServer* server = FindMSAAServer(Component)) {
        server->RemoveProc(Proc);
        DropServerWhenEmpty(server);
    }
}

QString ListViewImageLabel(QWidget* ListView, TKW508ImageListType ImageListType, int ImageIndex) {
    // Asks the image events directly and not through the hook, so a caption is also found for a
    // list view whose server is still waiting for it to be shown.
    if (gShutDown || !dynamic_cast<IListViewItems*>(ListView))
        return {};
    const TMSAAServer* server = FindMSAAServer(ListView);
    return server ? server->GetImageLabelText(ImageListType, ImageIndex) : QString();
}

void InitMSAASupport() {
    // Starts from an empty list and clears the shutdown flag, without which every later attach
    // would be ignored.
    ResetMSAAServers();
    SetListViewImageTexts([](QWidget* ListView, int Row, int Column) {
        // The program's list views show an image in their first column only.
        const auto* list = dynamic_cast<const IListViewItems*>(ListView);
        return list && Column == 0
                   ? ListViewImageLabel(ListView, TKW508ImageListType::iltSmallImages, list->ItemImageIndex(Row))
                   : QString();
    });
}

void ShutDownMSAAServers() {
    // The text callback is taken out first, then the servers go, each removing its hook from a
    // control that still lives. The flag comes last and blocks new servers from then on.
    SetListViewImageTexts({});
    Servers().clear();
    gShutDown = true;
}

void ResetMSAAServers() {
    Servers().clear();
    gShutDown = false;
}

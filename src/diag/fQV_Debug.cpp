/*
 * Shows live inspectable objects in a tree, with the fields of the selected one as table and text.
 * ShowDebugView makes the one form, prunes and extends a module-wide list of watched objects and
 * adds each as a root. A selection or a refresh tick first drops dead nodes, then ShowDetails
 * reads the fields and hangs child nodes for object-valued ones, so the tree grows as it is
 * explored. Nodes and list hold plain pointers they do not own, so IsLive has to be asked before
 * one is read. _Ignore mutes the selection signal while code changes the tree.
 */
#include "fQV_Debug.h"

#include "common/Inspectable.h"
#include "controls/uQV_Utils.h"

#include <QAction>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role that holds a node's object pointer. The "Types" nodes never set it, so they read
// back as null.
constexpr int kObjectRole = Qt::UserRole + 1;
const QColor kCream(0xFF, 0xFB, 0xF0);

// Set by ShowDebugView and cleared by the form's destructor, so a destroyed view is simply made
// anew on the next call.
TfrmDebug* gDebugView = nullptr;

TWatchedObjectsProvider& WatchedObjectsProvider() {
    static TWatchedObjectsProvider provider;
    return provider;
}

// The module's list of watched objects, in the order they were first seen; not owned.
QList<const IInspectable*>& WatchedObjects() {
    static QList<const IInspectable*> watched;
    return watched;
}

// The pointer may belong to an object already destroyed: compare it freely, but ask IsLive before
// reading through it. It is stored as a void pointer made from an IInspectable pointer, and the
// cast back is valid only for that same type.
const IInspectable* ObjectOf(const QTreeWidgetItem* Node) {
    return Node ? static_cast<const IInspectable*>(Node->data(0, kObjectRole).value<const void*>()) : nullptr;
}

// Names are padded or cut to 25 characters. "Count" gets 20 blanks and then the separating one, so
// every value starts in column 27 and the text view lines up in its fixed font.
QString FieldLine(const QString& Name, const QString& Value) {
    return Name.leftJustified(25, QLatin1Char(' '), true) + QLatin1Char(' ') + Value;
}

void Cream(QWidget* Widget) {
    QPalette palette = Widget->palette();
    // Both colours are set because the background is fixed: a light text colour from a dark theme
    // would be unreadable on it.
    palette.setColor(QPalette::Base, kCream);
    palette.setColor(QPalette::Text, Qt::black);
    Widget->setPalette(palette);
}

} // namespace

TfrmDebug::TfrmDebug(TComponent* AOwner)
    : TfrmBase508Form(AOwner), tvObjects(new QTreeWidget), lblSelected(new QLabel), lvFields(new QTableWidget(0, 3)),
      memText(new QPlainTextEdit), sbMain(new QStatusBar), acGetTypes(new QAction(QStringLiteral("Get Types"), this)),
      acAlignLeft(new QAction(QStringLiteral("Align Left"), this)),
      acAlignRight(new QAction(QStringLiteral("Align Right"), this)),
      acViewText(new QAction(QStringLiteral("Text View"), this)),
      acAutoRefresh(new QAction(QStringLiteral("Auto Refresh"), this)), acClose(new QAction(QStringLiteral("Close"), this)) {
    setObjectName(QStringLiteral("frmDebug"));
    tvObjects->setObjectName(QStringLiteral("tvObjects"));
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    lvFields->setObjectName(QStringLiteral("lvFields"));
    memText->setObjectName(QStringLiteral("memText"));
    sbMain->setObjectName(QStringLiteral("sbMain"));
    setWindowTitle(QStringLiteral("Debug View"));
    resize(746, 525);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(silver);

    acViewText->setCheckable(true);
    acAutoRefresh->setCheckable(true);
    connect(acGetTypes, &QAction::triggered, this, [this] { GetTypes(); });
    connect(acAlignLeft, &QAction::triggered, this, [this] { DockBesideMainForm(this, TAlign::alLeft); });
    connect(acAlignRight, &QAction::triggered, this, [this] { DockBesideMainForm(this, TAlign::alRight); });
    // ShowDetails fills both views every time, so switching between them only changes which one is
    // visible.
    connect(acViewText, &QAction::toggled, this, [this](bool Text) {
        memText->setVisible(Text);
        lvFields->setVisible(!Text);
    });
    connect(acAutoRefresh, &QAction::toggled, this, [this](bool On) { On ? tmrRefresh.start() : tmrRefresh.stop(); });
    // Closing only hides the form; its tree and settings are still there at the next
    // ShowDebugView.
    connect(acClose, &QAction::triggered, this, &QWidget::hide);
    tmrRefresh.setInterval(500);
    connect(&tmrRefresh, &QTimer::timeout, this, [this] { RefreshDetails(); });

    auto* menu = new QMenuBar;
    menu->setObjectName(QStringLiteral("mnuMain"));
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(acClose);
    auto* leftBar = new QToolBar;
    leftBar->setObjectName(QStringLiteral("tbLeft"));
    leftBar->addAction(acGetTypes);
    leftBar->addSeparator();
    leftBar->addAction(acAutoRefresh);
    auto* rightBar = new QToolBar;
    rightBar->setObjectName(QStringLiteral("tbRight"));
    rightBar->addActions({acAlignLeft, acAlignRight});
    rightBar->addSeparator();
    rightBar->addAction(acGetTypes);
    rightBar->addSeparator();
    rightBar->addAction(acViewText);
    auto* topBar = new QWidget;
    topBar->setObjectName(QStringLiteral("pnlTop"));
    topBar->setFixedHeight(30);
    auto* topLayout = new QHBoxLayout(topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(leftBar);
    topLayout->addStretch(1);
    topLayout->addWidget(rightBar);

    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("pnlLeft"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* lblObjects = new QLabel(QStringLiteral("Objects"));
    lblObjects->setObjectName(QStringLiteral("lblObjects"));
    lblObjects->setBuddy(tvObjects);
    leftLayout->addWidget(lblObjects);
    leftLayout->addWidget(tvObjects);
    tvObjects->setHeaderHidden(true);
    tvObjects->setIndentation(19);
    tvObjects->setFrameShape(QFrame::NoFrame);
    tvObjects->setAccessibleName(QStringLiteral("Objects"));
    Cream(tvObjects);
    connect(tvObjects, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Node) {
        // Insertions and deletions made by code can move the current item; only changes made with
        // _Ignore down count as a selection.
        if (!_Ignore)
            NodeSelected(Node);
    });
    // A double click also reads the fields again when the node was already current, a case in
    // which currentItemChanged stays silent.
    connect(tvObjects, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Node) { NodeSelected(Node); });

    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("pnlRight"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(lblSelected);
    rightLayout->addWidget(lvFields, 1);
    rightLayout->addWidget(memText, 1);
    lvFields->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("Value")});
    lvFields->setColumnWidth(0, 80);
    lvFields->setColumnWidth(1, 180);
    lvFields->setColumnWidth(2, 230);
    lvFields->verticalHeader()->hide();
    lvFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFields->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFields->setAccessibleName(QStringLiteral("Fields"));
    memText->setReadOnly(true);
    memText->setLineWrapMode(QPlainTextEdit::NoWrap);
    memText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memText->setAccessibleName(QStringLiteral("Fields as text"));
    Cream(memText);
    memText->hide();

    auto* splitter = new QSplitter;
    splitter->setObjectName(QStringLiteral("splMain"));
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setSizes({185, 746 - 185});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menu);
    layout->addWidget(topBar);
    layout->addWidget(splitter, 1);
    layout->addWidget(sbMain);
}

// The timer stops first so that no tick meets a half-emptied form. _Ignore goes up before the tree
// is cleared, because clearing moves the current item and would otherwise call NodeSelected in the
// middle of it.
TfrmDebug::~TfrmDebug() {
    tmrRefresh.stop();
    lvFields->setRowCount(0);
    memText->clear();
    _Ignore = true;
    tvObjects->clear();
    if (gDebugView == this)
        gDebugView = nullptr;
}

void TfrmDebug::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    if (Key == Qt::Key_Escape) {
        // Key 0 tells the caller that the key has been used up.
        Key = 0;
        hide();
        return;
    }
    TfrmBase508Form::FormKeyDown(Key, Shift);
}

// An object without a plain "Name" field gives just " (Class)"; if several fields bear that name,
// the last one counts. Reading the fields may throw, which ShowDetails handles for each child.
QString TfrmDebug::DisplayText(const IInspectable& Object) {
    QString name;
    for (const TInspectedField& field : Object.InspectedFields())
        if (field.Name == QLatin1String("Name") && !field.IsObject)
            name = field.ValueText;
    return name + QStringLiteral(" (") + Object.InspectedClassName() + QLatin1Char(')');
}

// Cuts the closing bracket and appends the address: "Pump (TPump)" at address 4096 becomes "Pump
// (TPump, 4096)". Objects with equal names can so be told apart.
QString TfrmDebug::RootText(const IInspectable& Object) {
    QString text = DisplayText(Object);
    text.chop(1);
    return text + QStringLiteral(", ") + QString::number(reinterpret_cast<quintptr>(&Object)) + QLatin1Char(')');
}

// Lists each parent before its children, top to bottom. DropGoneNodes and Linked both rely on this
// order.
QList<QTreeWidgetItem*> TfrmDebug::AllNodes() const {
    QList<QTreeWidgetItem*> nodes;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* Node) {
        nodes += Node;
        for (int i = 0; i < Node->childCount(); ++i)
            walk(Node->child(i));
    };
    for (int i = 0; i < tvObjects->topLevelItemCount(); ++i)
        walk(tvObjects->topLevelItem(i));
    return nodes;
}

// Compares addresses only and reads no object, so dead nodes do no harm here. The first match in
// tree order wins.
QTreeWidgetItem* TfrmDebug::NodeOf(const IInspectable* Object) const {
    for (QTreeWidgetItem* node : AllNodes())
        if (ObjectOf(node) == Object)
            return node;
    return nullptr;
}

// Deletes nodes whose object is gone. Deleting a node takes its whole subtree with it, live
// children included. Nodes without an object, such as those under "Types", stay.
void TfrmDebug::DropGoneNodes() {
    // The former value is put back at the end, not false, so that a call from a place that has
    // already muted the signal leaves it muted.
    const bool ignore = _Ignore;
    _Ignore = true;
    const QList<QTreeWidgetItem*> nodes = AllNodes();
    // Children first, so that no node is deleted twice.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const IInspectable* object = ObjectOf(*it);
        if (object && !IInspectable::IsLive(object))
            delete *it;
    }
    _Ignore = ignore;
}

// The object must be live, since a blank name makes RootText read its fields. A new node is added
// without being selected, while a node already there becomes the current one.
void TfrmDebug::AddObject(const IInspectable* anObject, const QString& aName) {
    if (!anObject)
        return;
    DropGoneNodes();
    if (QTreeWidgetItem* node = NodeOf(anObject)) {
        tvObjects->setCurrentItem(node);
        // Called directly because setCurrentItem sends no signal when the node is already current;
        // its details are refreshed all the same.
        NodeSelected(node);
        return;
    }
    auto* node = new QTreeWidgetItem({aName.trimmed().isEmpty() ? RootText(*anObject) : aName});
    node->setData(0, kObjectRole, QVariant::fromValue(static_cast<const void*>(anObject)));
    tvObjects->setEnabled(false);
    const bool ignore = _Ignore;
    _Ignore = true;
    tvObjects->addTopLevelItem(node);
    _Ignore = ignore;
    tvObjects->setEnabled(true);
}

void TfrmDebug::NodeSelected(QTreeWidgetItem* Node) {
    DropGoneNodes();
    // DropGoneNodes may just have deleted Node. The pointer is only compared with the remaining
    // nodes, never read, and if it is not among them the tree's current item takes its place.
    if (!Node || !AllNodes().contains(Node))
        Node = tvObjects->currentItem();
    lblSelected->setText(Node ? Node->text(0) : QString());
    ShowDetails(Node);
}

void TfrmDebug::RefreshDetails() {
    DropGoneNodes();
    ShowDetails(tvObjects->currentItem());
}

void TfrmDebug::AddRow(const QString& Type, const QString& Name, const QString& Value) {
    const int row = lvFields->rowCount();
    lvFields->insertRow(row);
    lvFields->setItem(row, 0, new QTableWidgetItem(Type));
    lvFields->setItem(row, 1, new QTableWidgetItem(Name));
    lvFields->setItem(row, 2, new QTableWidgetItem(Value));
}

// Tells whether Object already hangs at Node, which stops a field pointing back to the parent from
// growing an endless chain. With children present, the search runs from the first child to the end
// of the whole tree, so a later root showing Object counts too. A childless node is checked
// against its parent only.
bool TfrmDebug::Linked(QTreeWidgetItem* Node, const IInspectable* Object) const {
    if (Node->parent() && ObjectOf(Node->parent()) == Object)
        return true;
    if (Node->childCount() == 0)
        return false;
    const QList<QTreeWidgetItem*> nodes = AllNodes();
    for (qsizetype i = nodes.indexOf(Node->child(0)); i >= 0 && i < nodes.size(); ++i)
        if (ObjectOf(nodes[i]) == Object)
            return true;
    return false;
}

// Repeated refreshes come through here for the same fields; the Linked test keeps them from adding
// the same child again.
void TfrmDebug::AddChildNode(QTreeWidgetItem* Node, const IInspectable* Object, const QString& Text) {
    if (!Object || Linked(Node, Object))
        return;
    auto* child = new QTreeWidgetItem({Text});
    child->setData(0, kObjectRole, QVariant::fromValue(static_cast<const void*>(Object)));
    const bool ignore = _Ignore;
    _Ignore = true;
    Node->addChild(child);
    _Ignore = ignore;
}

void TfrmDebug::ShowDetails(QTreeWidgetItem* Node) {
    // Both views are emptied before the checks, so a node without a live object leaves them blank.
    memText->clear();
    lvFields->setRowCount(0);
    const IInspectable* object = ObjectOf(Node);
    if (!object || !IInspectable::IsLive(object))
        return;
    // Holds back painting until all rows are in, so that the regular refresh does not draw the
    // table row by row.
    lvFields->setUpdatesEnabled(false);
    QStringList text;
    try {
        for (const TInspectedField& field : object->InspectedFields()) {
            if (!field.IsObject) {
                text += FieldLine(field.Name, field.ValueText);
                AddRow(QStringLiteral("Field"), field.Name, field.ValueText);
                continue;
            }
            // A field may still point to an object that is gone. It is then listed with an empty
            // value and gets no node.
            const IInspectable* child = IInspectable::IsLive(field.Child) ? field.Child : nullptr;
            // A child whose name cannot be read costs only its own row: the text view gets its
            // class and the reason, and the loop goes on with the next field.
            try {
                const QString value = child ? DisplayText(*child) : QString();
                if (child)
                    AddChildNode(Node, child, field.Name + value);
                text += FieldLine(field.Name, value);
                AddRow(QStringLiteral("Field"), field.Name, value);
            } catch (const std::exception& e) {
                text += child ? child->InspectedClassName() : QString();
                text += QString::fromUtf8(e.what());
            }
        }
    } catch (const std::exception& e) {
        // Reading the field list itself failed. The text view then ends with the class and the
        // reason, after whatever was collected before.
        text += QStringLiteral("ClassName <") + object->InspectedClassName() + QLatin1Char('>');
        text += QString::fromUtf8(e.what());
    }
    memText->setPlainText(text.join(QLatin1Char('\n')));
    lvFields->setUpdatesEnabled(true);
}

void TfrmDebug::GetTypes() {
    // The root is made once and kept; each later call only replaces its children.
    if (!ndTypes) {
        ndTypes = new QTreeWidgetItem({QStringLiteral("Types")});
        const bool ignore = _Ignore;
        _Ignore = true;
        tvObjects->addTopLevelItem(ndTypes);
        _Ignore = ignore;
    }
    // takeChildren detaches the nodes first, so their deletion does not change the list being
    // walked.
    qDeleteAll(ndTypes->takeChildren());
    for (const QString& type : InspectableTypes()) {
        auto* node = new QTreeWidgetItem(ndTypes, {type});
        // The signal is not muted here: each node is selected in turn, which empties the field
        // views, and the last type stays current.
        tvObjects->setCurrentItem(node);
    }
}

void SetWatchedObjectsProvider(TWatchedObjectsProvider Provider) {
    WatchedObjectsProvider() = std::move(Provider);
}

TfrmDebug* DebugView() {
    return gDebugView;
}

// Watched objects accumulate over the calls, so one that the provider no longer names stays listed
// as long as it lives. Obj is shown but not added to that list.
void ShowDebugView(const IInspectable* Obj) {
    if (!gDebugView)
        gDebugView = CreateForm<TfrmDebug>(nullptr);
    QList<const IInspectable*>& watched = WatchedObjects();
    // Dead pointers go before the provider's objects are merged in. The list compares by address,
    // and a new object may have been given the address of an old one.
    watched.erase(std::remove_if(watched.begin(), watched.end(),
                                 [](const IInspectable* Object) { return !IInspectable::IsLive(Object); }),
                  watched.end());
    if (WatchedObjectsProvider())
        for (const IInspectable* object : WatchedObjectsProvider()())
            if (object && !watched.contains(object))
                watched += object;
    // Checked again because the provider's additions have not been tested yet, and RootText reads
    // the object.
    for (const IInspectable* object : watched)
        if (IInspectable::IsLive(object))
            gDebugView->AddObject(object, gDebugView->RootText(*object));
    // Comes last, so that an Obj already in the tree ends up as the selected node rather than one
    // of the watched objects.
    if (Obj)
        gDebugView->AddObject(Obj, QString());
    gDebugView->show();
    gDebugView->raise();
}

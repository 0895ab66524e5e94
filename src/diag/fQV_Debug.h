#pragma once

#include "controls/fBase508Form.h"

#include <QList>
#include <QTimer>

class IInspectable;
class QAction;
class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The developer's view of the program's live objects: a tree of objects, opened by their
// object-valued fields, and the fields of the selected one as a table or as text. A node whose
// object has gone since is dropped before anything of it is read.
class TfrmDebug : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmDebug(TComponent* AOwner);
    ~TfrmDebug() override;

    // Selects the node that already shows anObject; otherwise adds a top-level node for it,
    // named aName or, when that is blank, by its root text.
    void AddObject(const IInspectable* anObject, const QString& aName);
    // Shows the selected node's details again, as each auto-refresh tick does.
    void RefreshDetails();
    void GetTypes();

    // "Name (Class)": the value of the object's field "Name", then its class.
    static QString DisplayText(const IInspectable& Object);
    // The display text with the object's address in decimal: "Name (Class, address)".
    static QString RootText(const IInspectable& Object);

    QTreeWidget* const tvObjects;
    QLabel* const lblSelected;
    QTableWidget* const lvFields;
    QPlainTextEdit* const memText;
    QStatusBar* const sbMain;
    QAction* const acGetTypes;
    QAction* const acAlignLeft;
    QAction* const acAlignRight;
    QAction* const acViewText;
    QAction* const acAutoRefresh;
    QAction* const acClose;
    QTimer tmrRefresh;

protected:
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
    void NodeSelected(QTreeWidgetItem* Node);
    void ShowDetails(QTreeWidgetItem* Node);
    void AddChildNode(QTreeWidgetItem* Node, const IInspectable* Object, const QString& Text);
    bool Linked(QTreeWidgetItem* Node, const IInspectable* Object) const;
    QTreeWidgetItem* NodeOf(const IInspectable* Object) const;
    QList<QTreeWidgetItem*> AllNodes() const;
    void DropGoneNodes();
    void AddRow(const QString& Type, const QString& Name, const QString& Value);

    bool _Ignore = false;
    QTreeWidgetItem* ndTypes = nullptr;
};

// The watched objects: the application says which objects of the program the view starts from.
using TWatchedObjectsProvider = std::function<QList<const IInspectable*>()>;
void SetWatchedObjectsProvider(TWatchedObjectsProvider Provider);

// The "Debug Info" action: the view, with every watched object not yet in it, and Obj when given.
void ShowDebugView(const IInspectable* Obj = nullptr);
// The view once it exists; nullptr before.
TfrmDebug* DebugView();

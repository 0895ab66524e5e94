#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <set>

class QWidget;

// The accessible names of list and tree items, given by one server per control. A server is fed
// by three kinds of source: image labels (the spoken words for the images beside items and
// nodes), list procedures (the text of a list's items) and query procedures (a name for the
// control itself). A served view answers Qt's accessible text of an item's first cell through
// its hook (controls/AccessibleItemNames.h), so a screen reader reads the names through Qt.

enum class TServerType { stImageList, stList, stNormal };
using TServerTypes = std::set<TServerType>;

enum class TKW508ImageListType { iltImages, iltLargeImages, iltOverlayImages, iltSmallImages, iltStateImages };
using TKW508ImageListTypes = std::set<TKW508ImageListType>;

using TKW508QueryProc = void (*)(QWidget* Sender, QString& Text);
using TKW508ListQueryProc = void (*)(QWidget* Sender, int ItemIndex, QString& Text);
// An image label event: the instance that answers is its identity, so attaching the same
// instance again replaces its image types.
struct TKW508OnImageIndexQueryEvent {
    const void* Instance = nullptr;
    std::function<void(QWidget* Sender, int ImageIndex, TKW508ImageListType ImageType, QString& ImageText)> Call;
};

// Image labels attach only to a tree view or a list view ("Unsupported Image List MSAA Label
// Component" otherwise); the other kinds to any control. Every routine does nothing for no
// control and once the servers are shut down.
void AttachMSAAImageEvent(QWidget* Component, const TKW508ImageListTypes& ImageListTypes,
                          const TKW508OnImageIndexQueryEvent& Event);
void DetachMSAAImageEvent(QWidget* Component, const void* EventInstance);
void AttachMSAAListProc(QWidget* Component, TKW508ListQueryProc Proc);
void DetachMSAAListProc(QWidget* Component, TKW508ListQueryProc Proc);
void AttachMSAAQueryProc(QWidget* Component, TKW508QueryProc Proc);
void DetachMSAAQueryProc(QWidget* Component, TKW508QueryProc Proc);

// The label of a list view's image through its server; empty without a server, without image
// labels, or for a control that is no list view.
QString ListViewImageLabel(QWidget* ListView, TKW508ImageListType ImageListType, int ImageIndex);

// One control's server, kept while a source is attached and the control lives.
class TMSAAServer : public QObject {
public:
    explicit TMSAAServer(QWidget* AComponent);
    ~TMSAAServer() override;

    QWidget* GetComponent() const { return FComponent; }
    const TServerTypes& GetServerType() const { return FServerTypes; }
    int EventCount() const;
    // The view's hook answers.
    bool Attached() const { return FAttached; }

    void AddImageEvent(const TKW508ImageListTypes& ImageListTypes, const TKW508OnImageIndexQueryEvent& Event);
    void AddListProc(TKW508ListQueryProc Proc);
    void AddProc(TKW508QueryProc Proc);
    void RemoveImageEvent(const void* EventInstance);
    void RemoveListProc(TKW508ListQueryProc Proc);
    void RemoveProc(TKW508QueryProc Proc);

    QString GetImageLabelText(TKW508ImageListType ImageListType, int ImageIndex) const;
    // The name of child ChildID (0: the control itself); none where the server has no name, so
    // the control's own reading stands.
    std::optional<QString> GetPropValue(int ChildID) const;

    // Image labels only for a tree view or a list view.
    static void ValidateServerType(QWidget* AComponent, TServerType AServerType);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TImageEventData {
        TKW508ImageListTypes ImageListTypes;
        TKW508OnImageIndexQueryEvent Event;
    };

    void AttachServer();
    void DetachServer();
    QString TreeNodeAccessibleName(int ChildID) const;
    QString ListItemAccessibleName(int ChildID) const;

    TServerTypes FServerTypes;
    bool FAttached = false;
    std::vector<TImageEventData> FImageEvents;
    std::vector<TKW508ListQueryProc> FListProcs;
    std::vector<TKW508QueryProc> FProcs;
    QWidget* FComponent;
    bool FWaitingForShow = false;
};

// The server of Component; nullptr for none.
TMSAAServer* FindMSAAServer(const QWidget* Component);
int MSAAServerCount();

// At the start of the run: no servers, and a list view's spoken item text names its item's image
// through the list view's server.
void InitMSAASupport();
// At the end of the run: every server goes, and every attach and detach does nothing afterwards.
void ShutDownMSAAServers();
// A fresh start for tests: no servers and not shut down.
void ResetMSAAServers();

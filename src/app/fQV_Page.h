#pragma once
#include "controls/fBase508Form.h"

#include <QList>

class QMenu;
class QWidget;

// The base of the main window's pages. A page is a borderless child of the main window's page
// panel; the main window shows one at a time and tells it when it is displayed.
class TfrmPage : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmPage(TComponent* AOwner, QWidget* Parent = nullptr);

    int CallingContext() const { return FCallingContext; }
    int PageID() const { return FPageID; }
    void SetPageID(int Value) { FPageID = Value; }
    // The first display, and the first since the last patient change.
    bool InitPage() const { return FDisplayCount == 1; }
    bool InitPatient() const { return FPatientCount == 1; }
    bool PatientViewed() const { return FPatientCount > 0; }

    virtual bool AllowContextChange(QString& WhyNot) { return true; }
    virtual void ClearPtData() { FPatientCount = 0; }
    virtual void DisplayPage();
    virtual void RequestPrint() {}
    // The parent's client area is the page's whole size.
    void SetFontSize(int NewFontSize) override;
    // Focuses the first tab stop, unless the program is about to close or has no main window
    // to show the page in.
    void FocusFirstControl();

    // The page's own menus, merged into the main window's menu bar while the page is shown.
    const QList<QMenu*>& PageMenu() const { return FPageMenu; }

protected:
    void Loaded() override;
    void closeEvent(QCloseEvent* Event) override;
    void AddPageMenu(QMenu* Menu) { FPageMenu += Menu; }

private:
    int FDisplayCount = 0;
    int FPatientCount = 0;
    int FCallingContext = 0;
    int FPageID = 0;
    QList<QMenu*> FPageMenu;
};

// The page module's start: pages are no dialogs to the screen reader.
void InitPageModule();

#pragma once

#include "controls/fBase508Form.h"

#include <QString>
#include <array>
#include <utility>

class QPushButton;
class QWidget;

// The text of a check list's TabPositions: the Count used stops of Tabs, then twenty more, each
// 32 pixels beyond the one before, counted on from the last used one (a negative stop counts on
// by -32).
QString SectionTabPositionsText(const std::array<int, 3>& Tabs, int Count);

// Every page of the encounter editor: a borderless form laid on the editor's page panel with its
// OK/Cancel bar. OK and Cancel end the editor; the editor asks each page before a tab change
// and tells it when it is displayed.
class TfrmJOVBase : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmJOVBase(TComponent* AOwner, QWidget* Parent = nullptr);

    // Makes a page of class T owned by the form that holds AParent, laid over AParent's whole
    // client area and shown.
    template <class T, class... Args>
    static T* CreateLinked(QWidget* AParent, Args&&... args) {
        T* page = CreateForm<T>(LinkedOwner(AParent), std::forward<Args>(args)...);
        page->Embed(AParent);
        return page;
    }

    QWidget* const pnlBottomBar;
    QPushButton* const btnOK;
    QPushButton* const btnCancel;

    const QString& TabName() const { return FTabName; }
    int CallingContext() const { return FCallingContext; }
    int DisplayCount() const { return FDisplayCount; }
    bool Closing() const { return FClosing; }

    void SetFontSize(int NewFontSize) override;
    virtual void btnOKClick();
    virtual void btnCancelClick();
    // Brings the page to the front and counts the display.
    virtual void DisplayPage();
    // The page may refuse the move to another tab; the base never does.
    virtual void AllowTabChange(bool& AllowChange) {}
    // Empties the page; the base has nothing to empty.
    virtual void CleanUp() {}

    void FocusFirstControl();
    QString SectionTabPositions() const;

    // The control focused in the editor, where a combo box's inner edit counts as its combo box.
    static QWidget* ActiveEditorControl();

protected:
    void Loaded() override;
    void closeEvent(QCloseEvent* Event) override;

    int FDisplayCount = 0;
    int FPatientCount = 0;
    int FCallingContext = 0;
    bool FClosing = false;
    std::array<int, 3> FSectionTabs{};
    int FSectionTabCount = 0;
    QString FTabName;

private:
    static TComponent* LinkedOwner(QWidget* AParent);
    void Embed(QWidget* AParent);
    void PutButtonBarLastInTabOrder();
};

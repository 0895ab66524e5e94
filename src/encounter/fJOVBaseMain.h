#pragma once

#include "fJOVBaseGrid.h"

#include "data/rJOVForms.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IJOVItemSink;
class QLabel;
class QLineEdit;
class QPushButton;
class TJOVItem;
class TQLListBox;
class TfrmJOVBaseMain;

// What each list page gives its base: the kind code of its item lines, the tag and caption of
// its other-item button, how many check-list tab stops it uses, its tab, caption and name, how
// many columns its grid rows show, how a new item line is completed, and the items routine.
struct TJOVListPageSettings {
    QString JOVCode;
    int OtherTag = 0;
    QString OtherCaption;
    int SectionTabCount = 0;
    QString TabName;
    QString PageCaption;
    const char* Name = "";
    int GridColumns = 1;
    void (*PrepareNewItemText)(QString& Text, int GridCount) = nullptr;
    TJOVListCodesProc ListCodes = nullptr;
    // The grid's column captions, none when empty.
    QStringList GridCaptions = {};
};

// The encounter's items of one kind copied for the grid.
using TCopyItemsMethod = std::function<void(IJOVItemSink& Dest)>;

// The list pages of the editor: the encounter form's sections (lbSection), the items of the
// chosen section to check (lbxSection), the encounter's items of the page's kind in the grid
// (each row's object is its item, owned by the page), an other-item button for items the form
// lacks, and the comment of the one selected item.
class TfrmJOVBaseMain : public TfrmJOVBaseGrid {
    Q_OBJECT
public:
    TfrmJOVBaseMain(TComponent* AOwner, const TJOVListPageSettings& Settings, QWidget* Parent = nullptr);
    ~TfrmJOVBaseMain() override;

    QWidget* const pnlMain;
    QWidget* const pnlLeft;
    QLabel* const lblSection;
    TQLListBox* const lbSection;
    QPushButton* const btnOther;
    QWidget* const pnlMainRight;
    QLabel* const lblList;
    TQLListBox* const lbxSection;
    QPushButton* const btnSelectAll;
    QPushButton* const btnRemove;
    QWidget* const pnlComments;
    QLabel* const lblComment;
    QLineEdit* const edtComment;

    const QString& JOVCode() const { return FJOVCode; }
    int OtherTag() const { return FOtherTag; }
    bool SectionPopulated() { return std::exchange(FSectionPopulated, false); }

    // The sections from AListProc, the encounter's items from ACopyProc; the first section opens.
    virtual void InitTab(const TCopyItemsMethod& ACopyProc, TListSectionsProc AListProc);
    // piece 2 of the selected section line
    QString CurrentSectionName() const;
    // The items of the grid, in row order.
    TJOVItem* GridItem(int Row) const;

    void lbSectionClick();
    virtual void lbxSectionClickCheck(int Index);
    virtual void btnOtherClick();
    virtual void btnRemoveClick();
    void btnSelectAllClick();
    void SyncSectionSelection();

    void RefreshDetailControls() override;
    virtual void RefreshGridCaptions();
    void SetFontSize(int NewFontSize) override;
    void AllowTabChange(bool& AllowChange) override;
    void CleanUp() override;

protected:
    virtual void PrepareNewItemText(QString& Text);
    void ApplySectionTabPositions();
    // A new item of the page's kind from a check-list line's parts, selected alone.
    void AddNewItem(const QString& Code, const QString& Section, const QString& Narrative);
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    // Updates of the grid nest; the details follow when the last one ends.
    class TGridUpdate {
    public:
        explicit TGridUpdate(TfrmJOVBaseMain& Page) : FPage(Page) { ++FPage.FUpdateCount; }
        ~TGridUpdate() { --FPage.FUpdateCount; }
        TGridUpdate(const TGridUpdate&) = delete;
        TGridUpdate& operator=(const TGridUpdate&) = delete;

    private:
        TfrmJOVBaseMain& FPage;
    };

    int FCommentItem = -1;
    bool FCommentChanged = false;
    int FUpdateCount = 0;
    bool FSectionPopulated = false;
    bool FUpdatingGrid = false;
    TJOVListCodesProc FJOVListCodesProc = nullptr;
    QString FJOVCode;
    int FOtherTag = 0;
    std::unique_ptr<TStringList> FProblems;

private:
    void SyncChecksWithGrid();
    // The row and its item go.
    void DeleteGridRow(int Row);
    void AddGridRow(std::unique_ptr<TJOVItem> Item);
    void WriteComment();
    void ShowInactiveCodeWarning(const TJOVItem& Item, bool ICDCode);

    void (*FPrepareNewItemText)(QString& Text, int GridCount) = nullptr;
};

// The screen reader's view of a list page's section list.
class TLBSectionManager {
public:
    explicit TLBSectionManager(TfrmJOVBaseMain& Page) : FPage(Page) {}
    // Empty when the list's own instructions hold.
    QString GetItemInstructions() const;
    QString GetState() const;

private:
    TfrmJOVBaseMain& FPage;
};

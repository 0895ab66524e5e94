#pragma once

#include "ItemRec.h"
#include "ListViewport.h"
#include "PieceDisplay.h"
#include "PieceListModel.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QObject;
class TLongListPager;
class TQLStrings;
class TStringList;

enum class TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scEndScroll };

// The behaviour of the list of piece records, without a window: rows and their records, the
// selection and the focus row, check states, searches, and the short list above the server
// rows of a long list (the paging itself is TLongListPager's). The widget forwards to it and
// shows it through IListViewport.
class TPieceListCore {
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TItemNotifyEvent = std::function<void(QObject* Sender, int Index)>;
    using TNeedDataEvent = std::function<void(QObject* Sender, const QString& StartFrom, int Direction, int InsertAt)>;
    using TSynonymCheckEvent = std::function<void(QObject* Sender, const QString& Text, bool& IsSynonym)>;

    // FocusIndex values: the first row (in a long list the top of the table) and the last row.
    static constexpr int FocusHome = static_cast<int>(0x80000002u);
    static constexpr int FocusEnd = static_cast<int>(0x90000000u);
    static constexpr int CheckGutterWidth = 15;

    explicit TPieceListCore(IListViewport& Viewport);
    virtual ~TPieceListCore();
    TPieceListCore(const TPieceListCore&) = delete;
    TPieceListCore& operator=(const TPieceListCore&) = delete;

    TPieceListModel& Model() { return FModel; }
    const TPieceListModel& Model() const { return FModel; }
    // The raw records; MItems is the same object.
    TQLStrings& Items() { return *FItems; }
    TQLStrings& MItems() { return *FItems; }
    int Count() const { return FModel.Count(); }
    // "" for an index that names no row.
    QString DisplayText(int Index) const;
    QString RawText(int Index) const;

    // Event senders name the control the form knows: the widget, or the combo box it is part of.
    void SetSender(QObject* Sender) { FSender = Sender; }
    QObject* Sender() const { return FSender; }

    // Display. A change rebuilds every row's text, keeping records and the short list.
    QString Pieces() const { return FDisplay.PiecesText(); }
    void SetPieces(const QString& Value);
    QString TabPositions() const { return FDisplay.TabPositionsText(); }
    void SetTabPositions(const QString& Value);
    bool TabPosInPixels() const { return FDisplay.TabPosInPixels(); }
    void SetTabPosInPixels(bool Value);
    QChar Delimiter() const { return FDisplay.Delimiter(); }
    void SetDelimiter(QChar Value);
    const TPieceDisplay& Display() const { return FDisplay; }
    // The widget's font decides how wide a character stop is.
    void SetListCharWidth(int Width);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool LongList() const { return FLongList; }
    void SetLongList(bool Value);
    bool CaseChanged() const { return FCaseChanged; }
    void SetCaseChanged(bool Value) { FCaseChanged = Value; }
    int LookupPiece() const { return FLookupPiece; }
    void SetLookupPiece(int Value) { FLookupPiece = Value; }
    bool CheckBoxes() const { return FCheckBoxes; }
    void SetCheckBoxes(bool Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    // A click takes a grayed row to checked (otherwise to unchecked); grayed as a click's
    // result comes only with AllowGrayed (CheckBoxState.h NextCheckState).
    bool GrayedToChecked() const { return FGrayedToChecked; }
    void SetGrayedToChecked(bool Value) { FGrayedToChecked = Value; }
    bool CheckEntireLine() const { return FCheckEntireLine; }
    void SetCheckEntireLine(bool Value) { FCheckEntireLine = Value; }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    bool ItemTipEnable() const { return FItemTipEnable; }
    void SetItemTipEnable(bool Value) { FItemTipEnable = Value; }
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool Value) { FRightClickSelect = Value; }
    bool IsPartOfComboBox() const { return FIsPartOfComboBox; }
    void SetIsPartOfComboBox(bool Value) { FIsPartOfComboBox = Value; }

    // Synonym rows (every character of SynonymChars in the row's text) stay in place unseen.
    // Long lists only: "Hide Synonyms only allowed on Long Lists".
    bool HideSynonyms() const { return FHideSynonyms; }
    void SetHideSynonyms(bool Value);
    QString SynonymChars() const { return FSynonymChars; }
    void SetSynonymChars(const QString& Value);
    bool RowHidden(int Index) const;

    // Rows as code adds them: in a long list they join the short list at its end.
    // Both answer where the row went.
    int AddRow(const QString& Raw);
    int InsertRow(int Index, const QString& Raw);
    void PutRow(int Index, const QString& Raw);
    void DeleteRow(int Index);
    void Clear();
    TObject* RowObject(int Index) const;
    void SetRowObject(int Index, TObject* Object);
    int ShortCount() const { return FWaterMark; }
    void InsertSeparator();
    void ClearTop();

    // Selection.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int FocusIndex() const { return FFocusIndex; }
    void SetFocusIndex(int Value);
    // No focus row, without moving anything (writing -1 to FocusIndex gives row 0).
    void ClearFocusRow();
    qint64 GetIEN(int Index) const;
    qint64 ItemIEN() const { return GetIEN(FItemIndex); }
    QVariant ItemID() const;
    int SelectByIEN(qint64 AnIEN);
    int SelectByID(const QString& AnID);
    int SetExactByIEN(qint64 AnIEN, const QString& AnItem);
    int VerifyUnique(int SelectIndex, const QString& Text);
    int FindItemByPrefix(const QString& S) const;
    int SearchAndSelect(const QString& S);
    bool UseExactSearch() const { return FUseExactSearch; }

    // References: "List Index Out of Bounds" for an index that names no row.
    QVariant References(int Index) const;
    void SetReferences(int Index, const QVariant& Value);
    int AddReference(const QString& Raw, const QVariant& Reference);
    void InsertReference(int Index, const QString& Raw, const QVariant& Reference);
    int IndexOfReference(const QVariant& Reference) const;

    // Check states. Reading Checked of an index that names no row gives False, CheckedState
    // gives grayed; writing one raises "List Index Out of Bounds".
    bool Checked(int Index) const;
    void SetChecked(int Index, bool Value);
    TCheckBoxState CheckedState(int Index) const;
    void SetCheckedState(int Index, TCheckBoxState Value);
    // One character a row, "0" unchecked, "1" checked, "2" grayed; "" without check boxes.
    // Written back, any other character (or none) unchecks its row.
    QString CheckedString() const;
    void SetCheckedString(const QString& Value);
    void ToggleCheck(int Index);

    // Long lists. Pages arrive through ForDataUse while OnNeedData runs.
    void ForDataUse(const QStringList& Page);
    void ForDataUse(const TStringList& Page);
    void InitLongList(const QString& S);
    void ScrollLongList(TScrollCode Code, int& ScrollPos);
    // The own scroll bar's position, 0 to 100.
    int ScrollPos() const { return FScrollPos; }

    // Input, as the widget hands it over. KeyDown answers whether the key was used.
    bool KeyDown(int Key);
    // Enter's work, also asked for by a combo box: the focus row becomes the selection.
    void SelectFocusRow();
    // A press on a row (Row may be Count, below the last row) X pixels from the row's left.
    void MouseDownOnRow(int Row, int X);
    void RightClickRow(int Row);
    // Wheel steps of a long list, upwards for positive Lines.
    void WheelLines(int Lines);
    // The click handling: OnClick, then DoChange.
    void Click();
    // The row at Y pixels from the top of the view: may equal Count (below the last row).
    int RowAtY(int Y, int RowHeight) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNeedDataEvent OnNeedData;
    TItemNotifyEvent OnClickCheck;
    TSynonymCheckEvent OnSynonymCheck;

protected:
    // Reports a change of ItemIndex once: OnChange fires for every new value.
    virtual void DoChange();
    IListViewport& Viewport() { return FViewport; }

private:
    friend class TLongListPager;
    friend class TQLStrings;

    int LargeChange() const;
    TPieceRow MakeRow(const QString& Raw) const;
    bool IsSynonymText(const QString& Text) const;
    void ApplySynonyms();
    void RebuildDisplay();
    bool IsSeparator(int Index) const;
    int SortedPlace(const QString& Display) const;
    int InsertAt(int Index, const QString& Raw);
    void RemoveAt(int Index);
    void CheckIndex(int Index) const;
    int FirstRowWithPrefix(int From, const QString& S, bool Exact) const;
    void MoveFocusByKey(int Target);
    void ScrollIntoView(int Row);

    IListViewport& FViewport;
    TPieceListModel FModel;
    std::unique_ptr<TQLStrings> FItems;
    std::unique_ptr<TLongListPager> FPager;
    QObject* FSender = nullptr;
    TPieceDisplay FDisplay;

    int FItemIndex = -1;
    int FFocusIndex = -1;
    int FLastItemIndex = -1;
    int FWaterMark = 0;
    int FScrollPos = 0;
    bool FSorted = false;
    bool FLongList = false;
    bool FCaseChanged = true;
    int FLookupPiece = 0;
    bool FCheckBoxes = false;
    bool FAllowGrayed = false;
    bool FGrayedToChecked = true;
    bool FCheckEntireLine = false;
    bool FMultiSelect = false;
    bool FHideSelection = false;
    bool FItemTipEnable = true;
    bool FRightClickSelect = false;
    bool FIsPartOfComboBox = false;
    bool FHideSynonyms = false;
    QString FSynonymChars = QStringLiteral("<>");
    bool FUseExactSearch = false;
};

/*
 * Declares the combo as a thin shell over two parts: calls about rows, records and paging go
 * straight to the inner list, while the current index, the matching and check-box mode go through
 * FCore. The core works with the widget through IComboHost and with its timer through
 * IKeyPauseTimer, so the widget supplies the edit's text, caret and drop-down. What the user does
 * comes back through public std::function members, raised with the combo as sender.
 */
#pragma once

#include "ComboCore.h"
#include "ComboHost.h"
#include "IKWDynamicProperty.h"
#include "QLListBox.h"

#include "common/AccessibleColors.h"
#include "common/ListHelpers.h"

#include <QTimer>
#include <QWidget>

class QToolButton;
class TObject;
class TQLComboCheckBoxMain;
class TQLComboEdit;
class TQLComboPanelEdit;
class TQLDropPanel;
class TQLStrings;

// The style starts as qlcsSimple; only qlcsDropDown has a button and a pop-up panel.
enum class TQLComboStyle { qlcsDropDown, qlcsSimple };
enum class TMainCheckBoxAlignment { calTop, calBottom, calLeft, calRight };

// The selection control that picks one server record by typing: an edit over a TQLListBox, the
// list always shown below it (simple style) or dropped down in a pop-up (drop-down style). The
// list's properties are the inner list's; ListBox() reaches the rest.
class TQLComboBox : public QWidget,
                    private IComboHost,
                    public IKWDynamicProperty,
                    public IQLBlackColorModeCompatible,
                    public ILineAccess {
    Q_OBJECT
public:
    // Posted on entering the combo: the focus goes on to its first (WParam 1) or last control.
    static constexpr int MsgFocusNext = 10461;
    using TNotifyEvent = TComboCore::TNotifyEvent;
    using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
    using TNeedDataEvent = TPieceListCore::TNeedDataEvent;

    explicit TQLComboBox(QWidget* Parent = nullptr);
    ~TQLComboBox() override;

    TQLListBox& ListBox() const { return *FListBox; }
    QLineEdit& EditBox() const;
    TComboCore& Core() { return FCore; }

    // Rows and records, as the inner list has them.
    TQLStrings& Items() { return FListBox->Items(); }
    TQLStrings& MItems() { return FListBox->MItems(); }
    int ItemIndex() const { return FCore.ItemIndex(); }
    void SetItemIndex(int Value) { FCore.SetItemIndex(Value); }
    qint64 ItemIEN() const { return FListBox->ItemIEN(); }
    QVariant ItemID() const { return FListBox->ItemID(); }
    qint64 GetIEN(int Index) const { return FListBox->GetIEN(Index); }
    QString DisplayText(int Index) const { return FListBox->DisplayText(Index); }
    int ShortCount() const { return FListBox->ShortCount(); }
    // This and the next two return the row the list reports and make it the current one through
    // SetItemIndex.
    int SelectByIEN(qint64 AnIEN);
    int SelectByID(const QString& AnID);
    int SetExactByIEN(qint64 AnIEN, const QString& AnItem);
    int AddReference(const QString& S, const QVariant& Reference) { return FListBox->AddReference(S, Reference); }
    void InsertReference(int Index, const QString& S, const QVariant& Reference) {
        FListBox->InsertReference(Index, S, Reference);
    }
    int IndexOfReference(const QVariant& Reference) const { return FListBox->IndexOfReference(Reference); }
    QVariant References(int Index) const { return FListBox->References(Index); }
    void SetReferences(int Index, const QVariant& Value) { FListBox->SetReferences(Index, Value); }
    bool Checked(int Index) const { return FListBox->Checked(Index); }
    // Goes through the core, which supplies the edit's text in check-box mode; reading a check
    // needs only the list.
    void SetChecked(int Index, bool Value) { FCore.SetChecked(Index, Value); }
    QString CheckedString() const { return FListBox->CheckedString(); }
    void SetCheckedString(const QString& Value) { FListBox->SetCheckedString(Value); }
    void ForDataUse(const QStringList& Page) { FListBox->ForDataUse(Page); }
    void ForDataUse(const TStringList& Page) { FListBox->ForDataUse(Page); }
    void InitLongList(const QString& S) { FListBox->InitLongList(S); }
    void InsertSeparator() { FListBox->InsertSeparator(); }
    void ClearTop() { FListBox->ClearTop(); }
    // Empties the list and the edit.
    void Clear();

    // The inner list's display and paging.
    QString Pieces() const { return FListBox->Pieces(); }
    void SetPieces(const QString& Value) { FListBox->SetPieces(Value); }
    QString TabPositions() const { return FListBox->TabPositions(); }
    void SetTabPositions(const QString& Value) { FListBox->SetTabPositions(Value); }
    bool TabPosInPixels() const { return FListBox->TabPosInPixels(); }
    void SetTabPosInPixels(bool Value) { FListBox->SetTabPosInPixels(Value); }
    QChar Delimiter() const { return FListBox->Delimiter(); }
    void SetDelimiter(QChar Value) { FListBox->SetDelimiter(Value); }
    bool LongList() const { return FListBox->LongList(); }
    // Must be set for OnNeedData to be raised; it also makes DropDownRows ignore the item count.
    void SetLongList(bool Value) { FListBox->SetLongList(Value); }
    bool Sorted() const { return FListBox->Sorted(); }
    void SetSorted(bool Value) { FListBox->SetSorted(Value); }
    bool CaseChanged() const { return FListBox->CaseChanged(); }
    void SetCaseChanged(bool Value) { FListBox->SetCaseChanged(Value); }
    int LookupPiece() const { return FListBox->LookupPiece(); }
    void SetLookupPiece(int Value) { FListBox->SetLookupPiece(Value); }
    bool HideSynonyms() const { return FListBox->HideSynonyms(); }
    void SetHideSynonyms(bool Value) { FListBox->SetHideSynonyms(Value); }
    QString SynonymChars() const { return FListBox->SynonymChars(); }
    void SetSynonymChars(const QString& Value) { FListBox->SetSynonymChars(Value); }
    bool ItemTipEnable() const { return FListBox->ItemTipEnable(); }
    void SetItemTipEnable(bool Value) { FListBox->SetItemTipEnable(Value); }
    QColor ItemTipColor() const { return FListBox->ItemTipColor(); }
    void SetItemTipColor(const QColor& Value) { FListBox->SetItemTipColor(Value); }
    bool CheckEntireLine() const { return FListBox->CheckEntireLine(); }
    void SetCheckEntireLine(bool Value) { FListBox->SetCheckEntireLine(Value); }
    bool FlatCheckBoxes() const { return FListBox->FlatCheckBoxes(); }
    // Applies to the main check box as well as to the list.
    void SetFlatCheckBoxes(bool Value);
    QString Caption() const { return FListBox->Caption(); }
    // The list holds the caption; the setter also gives it to the combo and the edit as their
    // accessible name.
    void SetCaption(const QString& Value);

    // The edit.
    QString Text() const;
    // Matched against the list as if typed.
    void SetText(const QString& Value);
    void SetTextAutoComplete(const QString& TextToMatch) { FCore.SetTextAutoComplete(TextToMatch); }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    int MaxLength() const;
    void SetMaxLength(int Value);
    int SelStart() const;
    // Drops a selection, since moving the cursor this way in QLineEdit clears it.
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    QString SelText() const;
    void SelectAll();

    // Own properties.
    TQLComboStyle Style() const { return FStyle; }
    // Closes an open drop-down first, then moves the list between the combo and the pop-up; the
    // list object and its rows stay the same.
    void SetStyle(TQLComboStyle Value);
    bool DroppedDown() const override { return FDroppedDown; }
    // Does nothing in simple style or when the value is already in force, so OnDropDown and
    // OnDropDownClose come once per real change.
    void SetDroppedDown(bool Value) override;
    int DropDownCount() const { return FDropDownCount; }
    // Values below 1 are ignored. For a plain list the count is an upper limit, as fewer items
    // give fewer rows.
    void SetDropDownCount(int Value);
    bool CheckBoxes() const { return FCore.CheckBoxes(); }
    // Closes the drop-down and swaps the edit between a direct child and one inside FEditPanel.
    void SetCheckBoxes(bool Value);
    bool ListItemsOnly() const { return FCore.ListItemsOnly(); }
    void SetListItemsOnly(bool Value);
    int CharsNeedMatch() const { return FCore.CharsNeedMatch(); }
    void SetCharsNeedMatch(int Value) { FCore.SetCharsNeedMatch(Value); }
    bool UniqueAutoComplete() const { return FCore.UniqueAutoComplete(); }
    void SetUniqueAutoComplete(bool Value) { FCore.SetUniqueAutoComplete(Value); }
    bool SetItemIndexOnChange() const { return FCore.SetItemIndexOnChange(); }
    void SetSetItemIndexOnChange(bool Value) { FCore.SetSetItemIndexOnChange(Value); }
    int TimerInterval() const { return FCore.TimerInterval(); }
    void SetTimerInterval(int Value) { FCore.SetTimerInterval(Value); }
    QColor CheckBoxEditColor() const { return FCheckBoxEditColor; }
    void SetCheckBoxEditColor(const QColor& Value);
    bool TemplateField() const { return FTemplateField; }
    // True forces the drop-down style and takes away the edit's frame and extra height.
    void SetTemplateField(bool Value);
    bool BlackColorMode() const { return FBlackColorMode; }
    void SetBlackColorMode(bool Value) override;

    // The main check box.
    TQLComboCheckBoxMain& MainCheckBox() const { return *FMainCheckBox; }
    TMainCheckBoxAlignment MainCheckBoxAlignment() const { return FMainCheckBoxAlignment; }
    // "Alignment not implemented" for a value outside the four sides.
    void SetMainCheckBoxAlignment(TMainCheckBoxAlignment Value);
    bool MainCheckBoxVisible() const;
    void SetMainCheckBoxVisible(bool Value);
    bool MainCheckBoxChecked() const;
    void SetMainCheckBoxChecked(bool Value);
    QString MainCheckBoxCaption() const;
    void SetMainCheckBoxCaption(const QString& Value);

    // An object the owner hangs on the combo; freed with it while OwnsData.
    TObject* Data() const { return FData; }
    // Stores the pointer only: an object set earlier is not freed here, and the destructor deletes
    // just the one held then, if OwnsData is true.
    void SetData(TObject* Value) { FData = Value; }
    bool OwnsData() const { return FOwnsData; }
    void SetOwnsData(bool Value) { FOwnsData = Value; }

    // True for DynaPropAccesibilityCaption alone, whose value the list supplies.
    bool SupportsDynamicProperty(int PropertyID) const override;
    QString GetDynamicProperty(int PropertyID) const override;
    QString ClassName() const override { return QStringLiteral("TQLComboBox"); }
    QStringList Lines() const override { return FListBox->Lines(); }
    void SetLines(const QStringList& Lines) override { FListBox->SetLines(Lines); }

    // The drop-down's rows and height: a long list shows at least 3 rows.
    int DropDownRows() const;
    // Null in simple style, and a new object after each return to drop-down style, so do not keep
    // it across SetStyle.
    TQLDropPanel* DropPanel() const { return FDropPanel; }
    // The key-pause timer, for tests that end the pause without waiting.
    QTimer& KeyPauseTimer() { return FKeyTimer.Timer; }

    // Assigning it rebuilds the edit's text of check-box mode at once.
    void SetOnCheckedText(TComboCore::TCheckedTextEvent Value);

    // Each handler is tested before its call, so any of them may stay unassigned.
    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnKeyPause;
    TComboCore::TKeyEvent OnKeyDown;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnDropDownClose;
    // Raised from the list's mouse-up before the drop-down closes, so the handler still finds it
    // open.
    TNotifyEvent OnMouseClick;
    TNotifyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNeedDataEvent OnNeedData;
    TNotifyEvent OnMainCheckboxClick;

protected:
    bool event(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    // The helper controls are friends so that they can reach the private handlers below, such as
    // EditKeyDown and DropPanelHidden.
    friend class TQLComboEdit;
    friend class TQLDropPanel;
    friend class TQLComboCheckBoxMain;

    // IComboHost
    QString EditText() const override;
    // Writes the edit without it counting as typing; the public SetText does count.
    void SetEditText(const QString& Text) override;
    int CaretPosition() const override;
    void SetCaretPosition(int Position) override;
    void SelectEditText(int Start, int Length) override;
    void SelectAllEditText() override;
    void FocusEdit() override;
    // LayoutControls uses FDropBtn without a null test whenever this is true, so FStyle and the
    // button must change together, as SetStyle does.
    bool DropDownStyle() const override { return FStyle == TQLComboStyle::qlcsDropDown; }

    // Gives the core a timer without tying it to QTimer. Start on a running timer begins the wait
    // anew, so a pause counts from the last start; the constructor makes it single-shot, so each
    // start ends in at most one timeout.
    struct TKeyTimer : IKeyPauseTimer {
        QTimer Timer;
        void Start(int Milliseconds) override { Timer.start(Milliseconds); }
        void Stop() override { Timer.stop(); }
        bool Active() const override { return Timer.isActive(); }
    };

    void EditKeyDown(QKeyEvent* Event, bool& Used);
    void EditKeyUp();
    void EditKeyPress(QKeyEvent* Event, bool& Used);
    void EditFocusOut(QWidget* NewFocus);
    void EditTextChanged();
    void DropPanelHidden();
    void ListMouseUp();
    void LayoutControls();
    void PlaceMainCheckBox(QRect& Area);
    void UpdateTabOrder();
    void PlaceDropPanel();
    void ApplyEditLook();

    // Child of the combo in simple style and of FDropPanel in drop-down style.
    TQLListBox* FListBox;
    // Child of the combo, or of FEditPanel while in check-box mode; layout code must place
    // whichever of the two is outermost.
    TQLComboEdit* FEditBox;
    TQLComboPanelEdit* FEditPanel = nullptr;
    QWidget* FMainCheckPanel;
    TQLComboCheckBoxMain* FMainCheckBox;
    QToolButton* FDropBtn = nullptr;
    TQLDropPanel* FDropPanel = nullptr;
    TKeyTimer FKeyTimer;
    // Declared after the list and the timer because its constructor takes references to both;
    // members are built in this order and destroyed in reverse, so the core goes before the timer.
    TComboCore FCore;

    TQLComboStyle FStyle = TQLComboStyle::qlcsSimple;
    TMainCheckBoxAlignment FMainCheckBoxAlignment = TMainCheckBoxAlignment::calTop;
    // Changes just before OnDropDown and just before OnDropDownClose, so both handlers see the
    // state being entered.
    bool FDroppedDown = false;
    bool FFromSelf = false;
    bool FAutoSelect = true;
    int FDropDownCount = 8;
    // Starts as the palette's Button color, taken in the constructor; a later palette change does
    // not alter it.
    QColor FCheckBoxEditColor;
    bool FTemplateField = false;
    bool FBlackColorMode = false;
    bool FLayingOut = false;
    TObject* FData = nullptr;
    bool FOwnsData = true;
};

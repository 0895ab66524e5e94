#pragma once

#include "fJOVBaseMain.h"

#include <QString>

class QLabel;
class QLineEdit;
class QSpinBox;
class QSplitter;
class TJOVProc;
class TQLComboBox;
class TQLListBox;

// The settings the procedures page gives its list page base.
extern const TJOVListPageSettings ProceduresPageSettings;

// The "&Procedures" page: the selected procedures get a quantity, a provider and modifiers at
// once; the details show a value only where the selected rows agree. A procedure added in this
// run needs a provider before the editor closes.
class TfrmProcedures : public TfrmJOVBaseMain {
    Q_OBJECT
public:
    explicit TfrmProcedures(TComponent* AOwner, QWidget* Parent = nullptr);

    QLabel* const lblProvider;
    TQLComboBox* const cboProvider;
    QWidget* const pnlQuantity;
    QLabel* const lblProcQty;
    QLineEdit* const txtProcQty;
    QSpinBox* const spnProcQty;
    QSplitter* const splRight;
    QWidget* const pnlModifiers;
    QLabel* const lblMod;
    TQLListBox* const lbMods;

    // The base's, then every procedure loaded with the encounter is marked as such.
    void InitTab(const TCopyItemsMethod& ACopyProc, TListSectionsProc AListProc) override;
    // False, with a warning and the row selected, for the first procedure of this run without
    // a provider.
    bool OK2SaveProcedures();
    // The modifiers common to the selected procedures (or the current check-list line's).
    void UpdateModifierList();
    void UpdateModifierChecks();
    bool ModsReadOnly() const { return FModsReadOnly; }

    void RefreshDetailControls() override;
    void SetFontSize(int NewFontSize) override;
    void CleanUp() override;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TJOVProc* GridProc(int Row) const;
    void lbxSectionClickCheck(int Index);
    void txtProcQtyChange();
    void spnProcQtyChange(int Value);
    void ApplyQuantity(int Value);
    void cboProviderChange();
    void cboProviderNeedData(const QString& StartFrom, int Direction);
    void lbModsClickCheck(int Index);
    void ShowProvider(qint64 IEN);
    void FormResize();

    bool FCheckingCode = false;
    bool FCheckingMods = false;
    QString FLastCPTCodes = QStringLiteral("undefined");
    bool FModsReadOnly = false;
    bool FProviderChanging = false;
    bool FSettingQuantity = false;
    QString FModsROChecked;
};

/*
 * Shows the provider, place and time of a group visit and carries them between the controls and
 * the global Encounter. Init fills the lists and must run before the panel is used; after that the
 * combo boxes fetch further pages on request. Values go back only through setEncounter, which
 * isComplete calls before it judges. focusIncomplete looks at Encounter and not at the controls,
 * so one of those two has to come first.
 */
#include "fQV_GroupEncounter.h"

#include "common/MessageBox.h"
#include "controls/GuardedHandler.h"
#include "controls/QLComboBox.h"
#include "controls/QLDateBox.h"
#include "controls/uQV_Utils.h"
#include "data/rJOV.h"
#include "data/rListPages.h"
#include "data/rServerDate.h"
#include "data/uCore.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmQV_GroupEncounter::TfrmQV_GroupEncounter(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      gb(new QGroupBox(QStringLiteral("Group Encounter"))),
      lblProvider(new QLabel(QStringLiteral("Encounter Provider:"))),
      cboPtProvider(new TQLComboBox),
      lblLocation(new QLabel(QStringLiteral("Group Visit Location:"))),
      cboNewVisit(new TQLComboBox),
      lblDateTime(new QLabel(QStringLiteral("Group Visit Date/Time:"))),
      dtVisit(new TQLDateBox) {
    SetName(QStringLiteral("frmQV_GroupEncounter"));
    gb->setObjectName(QStringLiteral("gb"));
    lblProvider->setObjectName(QStringLiteral("lblProvider"));
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    lblDateTime->setObjectName(QStringLiteral("lblDateTime"));
    cboPtProvider->setObjectName(QStringLiteral("cboPtProvider"));
    cboNewVisit->setObjectName(QStringLiteral("cboNewVisit"));
    cboPtProvider->SetStyle(TQLComboStyle::qlcsDropDown);
    cboPtProvider->SetLongList(true);
    cboPtProvider->SetPieces(QStringLiteral("2,3"));
    cboPtProvider->setToolTip(QStringLiteral("Group Encounter provider"));
    cboPtProvider->SetCaption(lblProvider->text());
    cboNewVisit->SetStyle(TQLComboStyle::qlcsDropDown);
    cboNewVisit->SetLongList(true);
    cboNewVisit->SetPieces(QStringLiteral("2"));
    cboNewVisit->SetCaption(lblLocation->text());
    lblProvider->setBuddy(cboPtProvider);
    lblLocation->setBuddy(cboNewVisit);
    dtVisit->setObjectName(QStringLiteral("dtVisit"));
    dtVisit->SetDateOnly(false);
    dtVisit->SetRequireTime(true);
    dtVisit->SetCaption(QStringLiteral("Group Visit Date/Time. Use Ellipsis button to open calendar."));
    lblDateTime->setBuddy(dtVisit);
    // The check asks the server for its time and can fail, so the signal handler runs it under
    // RunGuarded instead of letting an exception pass through Qt.
    connect(dtVisit, &QLineEdit::editingFinished, this, [this] { RunGuarded(this, [this] { VisitTimeChanged(); }); });
    dtVisit->OnDateDialogClosed = [this](QObject*) { VisitTimeChanged(); };
    cboPtProvider->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboPtProvider->ForDataUse(ProviderListPage(StartFrom, Direction));
    };
    cboNewVisit->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboNewVisit->ForDataUse(QVLocationListPage(StartFrom, Direction));
    };

    // The minimum is the edit's own preferred height plus 4 pixels. getHeight uses it too, taking
    // the larger of this value and the combo box's size hint.
    for (TQLComboBox* combo : {cboPtProvider, cboNewVisit})
        combo->setMinimumHeight(combo->EditBox().sizeHint().height() + 4);
    auto* box = new QVBoxLayout(gb);
    box->addWidget(lblProvider);
    box->addWidget(cboPtProvider);
    box->addWidget(lblLocation);
    box->addWidget(cboNewVisit);
    box->addWidget(lblDateTime);
    box->addWidget(dtVisit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gb);
    // The panel starts hidden and appears only when its user shows it.
    hide();
}

// Each list is loaded before an entry is selected in it. The location is passed with its name as
// well as its number. The provider list opens at the user's own name, and the visit time is reset
// to the server's present time on every call.
void TfrmQV_GroupEncounter::Init() {
    cboNewVisit->InitLongList(QString());
    if (Encounter && Encounter->Location() > 0)
        cboNewVisit->SetExactByIEN(Encounter->Location(), Encounter->LocationName());
    cboPtProvider->InitLongList(User ? User->Name() : QString());
    if (Encounter && Encounter->Provider() > 0)
        cboPtProvider->SelectByIEN(Encounter->Provider());
    dtVisit->SetTBDateTime(FetchServerNow());
}

// Both leaving the edit and closing the calendar lead here, possibly for one change. A second call
// stays silent, because the time put in by the first is not later than the server's newer one. An
// unset time of 0 also passes.
void TfrmQV_GroupEncounter::VisitTimeChanged() {
    const TTBDateTime now = FetchServerNow();
    if (dtVisit->TBDateTime() <= now)
        return;
    ShowMessageDialog(QStringLiteral("Future date/time is not allowed"), QStringLiteral("Warning"),
                      TMsgDlgType::mtWarning, std::nullopt, {TMsgDlgBtn::mbOK});
    dtVisit->SetTBDateTime(now);
}

void TfrmQV_GroupEncounter::setEncounter() {
    if (!Encounter)
        return;
    // Emptied text counts as no location, even if the list still has an entry selected.
    if (cboNewVisit->Text().trimmed().isEmpty())
        cboNewVisit->SetItemIndex(-1);
    // Without a selection the number and the name are cleared together, so an earlier location
    // cannot survive and isComplete returns false.
    if (cboNewVisit->ItemIndex() < 0) {
        Encounter->SetLocation(0);
        Encounter->SetLocationName(QString());
    } else {
        Encounter->SetLocation(cboNewVisit->ItemIEN());
        Encounter->SetLocationName(cboNewVisit->Text());
        // The group visit is an outpatient one, whatever the patients' own status.
        Encounter->SetVisitCategory(ServiceCategoryFor(u'A', Encounter->Location(), false));
    }
    // Unlike the location, an unset time or provider leaves the encounter's earlier value in
    // place.
    if (dtVisit->TBDateTime() > 0)
        Encounter->SetDateTime(dtVisit->TBDateTime());
    const qint64 provider = cboPtProvider->ItemIEN();
    if (provider > 0 && provider != Encounter->Provider())
        Encounter->SetProvider(provider);
}

bool TfrmQV_GroupEncounter::isComplete() {
    setEncounter();
    return Encounter && Encounter->Location() > 0 && Encounter->Provider() > 0 && Encounter->DateTime() > 0;
}

// Goes to the first gap in the order in which the controls stand on the panel: provider, location,
// time. With nothing missing the focus stays where it is.
void TfrmQV_GroupEncounter::focusIncomplete() {
    if (!Encounter)
        return;
    // A combo box takes the focus in its edit.
    if (Encounter->Provider() <= 0)
        FocusSafely(&cboPtProvider->EditBox());
    else if (Encounter->Location() <= 0)
        FocusSafely(&cboNewVisit->EditBox());
    else if (Encounter->DateTime() <= 0)
        FocusSafely(dtVisit);
}

// Adds up size hints rather than actual sizes, so it can answer before the panel has been laid
// out. With labels of 15, inputs of 24, a line height of 16 and no margins, this gives 117 + 16 +
// 6 = 139.
int TfrmQV_GroupEncounter::getHeight() const {
    int height = 0;
    for (QWidget* control : {static_cast<QWidget*>(lblProvider), static_cast<QWidget*>(cboPtProvider),
                             static_cast<QWidget*>(lblLocation), static_cast<QWidget*>(cboNewVisit),
                             static_cast<QWidget*>(lblDateTime), static_cast<QWidget*>(dtVisit)}) {
        const QMargins m = control->contentsMargins();
        height += qMax(control->sizeHint().height(), control->minimumHeight()) + m.top() + m.bottom();
    }
    const QMargins box = gb->contentsMargins();
    return height + box.top() + box.bottom() + StandardLineHeight() + 6;
}

/*
 * Holds one patient's demographics in two forms, a grid of labels and the plain text of a memo,
 * and the constructor decides which of them is visible. SetLastDFN skips the DFN already shown,
 * clears the panel for an empty one and otherwise calls ShowDemog, which loads the record and
 * fills both forms. FLastDFN ties these together: ShowDemog sets it and ClearDemographics empties
 * it. While the screen reader framework is active, the memo's text is spoken after a load and when
 * the memo gets the focus.
 */
#include "fPtSelDemog.h"

#include "access/FormClassRegistry.h"
#include "access/KW508AccessibilityRouter.h"
#include "common/ScreenReader.h"
#include "controls/uQV_Utils.h"
#include "data/rPatientLookup.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Must stand above the registration that builds its text from it: objects at namespace scope in
// one file are initialised in the order they are written.
const QString kDemographicsSpeech = QStringLiteral("Selected Patient Demographics");

// Neither a label, the panel nor the window has a caption for the memo: it is named by the
// heading spoken before its text.
const TFormClassRegistration PtSelDemogClass(QStringLiteral("TfrmPtSelDemog"),
                                             QStringLiteral("(('Component = Memo' 'Text = ") + kDemographicsSpeech
                                                 + QStringLiteral("'))"));

QLabel* PlainLabel(const char* Name, const QString& Caption = {}) {
    auto* label = new QLabel(Caption);
    label->setObjectName(QString::fromLatin1(Name));
    // Names and values come from the server: never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The pair is shown only with a value.
void ShowLabelPair(QLabel* Caption, QLabel* Value, const QString& Text) {
    Value->setText(Text);
    Caption->setVisible(!Text.isEmpty());
    Value->setVisible(!Text.isEmpty());
}

} // namespace

// The widgets start without a parent. Placing them in the grid, the scroll area and the layout
// makes them children of this form, which then deletes them.
TfrmPtSelDemog::TfrmPtSelDemog(TComponent* AOwner, QWidget* Parent)
    : TfrmBase508Form(AOwner, Parent),
      sbDemog(new QScrollArea),
      lblPtName(PlainLabel("lblPtName")),
      lblSSN(PlainLabel("lblSSN", QStringLiteral("SSN:"))),
      lblPtSSN(PlainLabel("lblPtSSN")),
      lblDOB(PlainLabel("lblDOB", QStringLiteral("DOB:"))),
      lblPtDOB(PlainLabel("lblPtDOB")),
      lblSex(PlainLabel("lblSex", QStringLiteral("Sex:"))),
      lblPtSex(PlainLabel("lblPtSex")),
      lblVet(PlainLabel("lblVet")),
      lblPtVet(PlainLabel("lblPtVet")),
      lblSC(PlainLabel("lblSC", QStringLiteral("Service:"))),
      lblPtSC(PlainLabel("lblPtSC")),
      lblLocation(PlainLabel("lblLocation", QStringLiteral("Location:"))),
      lblPtLocation(PlainLabel("lblPtLocation")),
      lblRoomBed(PlainLabel("lblRoomBed", QStringLiteral("Room-Bed:"))),
      lblPtRoomBed(PlainLabel("lblPtRoomBed")),
      lblCombatVet(PlainLabel("lblCombatVet")),
      Memo(new QPlainTextEdit),
      mnuShowCV(new QAction(QStringLiteral("Show CV Data"), this)) {
    SetName(QStringLiteral("frmPtSelDemog"));
    sbDemog->setObjectName(QStringLiteral("sbDemog"));
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->installEventFilter(this);
    // Nothing in the program shows the combat-veteran line: the item only keeps its own check.
    mnuShowCV->setCheckable(true);
    mnuShowCV->setChecked(true);
    lblPtName->setContextMenuPolicy(Qt::ActionsContextMenu);
    lblPtName->addAction(mnuShowCV);

    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("gpDemog"));
    auto* cells = new QGridLayout(grid);
    cells->addWidget(lblPtName, 0, 0, 1, 2);
    const QList<QPair<QLabel*, QLabel*>> pairs = {{lblSSN, lblPtSSN}, {lblDOB, lblPtDOB},         {lblSex, lblPtSex},
                                                  {lblVet, lblPtVet}, {lblSC, lblPtSC},           {lblLocation, lblPtLocation},
                                                  {lblRoomBed, lblPtRoomBed}};
    // Row 0 holds the name, the seven pairs take rows 1 to 7 and the combat-veteran line row 8.
    // Row 9 stays empty and takes up the spare height, which keeps the others together at the top.
    int row = 1;
    for (const auto& [caption, value] : pairs) {
        cells->addWidget(caption, row, 0);
        cells->addWidget(value, row++, 1);
    }
    cells->addWidget(lblCombatVet, row++, 0, 1, 2);
    cells->setRowStretch(row, 1);
    cells->setColumnStretch(1, 1);
    sbDemog->setWidget(grid);
    sbDemog->setWidgetResizable(true);
    sbDemog->setFrameShape(QFrame::NoFrame);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sbDemog);
    layout->addWidget(Memo);
    // The view is chosen here once, when the form is made; ShowDemog hides the grid again if the
    // framework is active at that time.
    const bool reader = ScreenReaderActive();
    sbDemog->setVisible(!reader);
    Memo->setVisible(reader);
    ClearDemographics();
}

QList<QLabel*> TfrmPtSelDemog::ValueLabels() const {
    return {lblSSN, lblPtSSN, lblDOB, lblPtDOB, lblSex, lblPtSex, lblVet, lblPtVet,
            lblSC,  lblPtSC,  lblLocation, lblPtLocation, lblRoomBed, lblPtRoomBed};
}

void TfrmPtSelDemog::SetLastDFN(const QString& Value) {
    // Choosing the same patient again costs no second load. A direct call of ShowDemog has no such
    // check and loads each time.
    if (Value == FLastDFN)
        return;
    if (Value.isEmpty())
        ClearDemographics();
    else
        ShowDemog(Value);
}

void TfrmPtSelDemog::ShowDemog(const QString& ItemID) {
    FLastDFN = ItemID;
    // ClearDemographics hides these labels, so they are all shown again first. ShowLabelPair then
    // hides the veteran and service pairs if they have no value.
    for (QLabel* label : ValueLabels())
        label->show();
    TPtIDInfo info;
    LoadPatientIdInfo(ItemID, info);
    QStringList lines{QStringLiteral("Name: ") + info.Name, QStringLiteral("SSN: ") + info.SSN + u'.',
                      QStringLiteral("DOB: ") + info.DOB + u'.'};
    // Text decides whether the line is added. It is passed apart from Line because Line carries a
    // caption or a full stop and so is never empty: a Room-Bed of "12-A" adds "Room-Bed: 12-A.",
    // an empty one adds nothing.
    const auto addIf = [&lines](const QString& Text, const QString& Line) {
        if (!Text.isEmpty())
            lines += Line;
    };
    addIf(info.Sex, info.Sex + u'.');
    addIf(info.Vet, info.Vet + u'.');
    addIf(info.SCSts, info.SCSts + u'.');
    addIf(info.Location, QStringLiteral("Location: ") + info.Location + u'.');
    addIf(info.RoomBed, QStringLiteral("Room-Bed: ") + info.RoomBed + u'.');
    Memo->setPlainText(lines.join(u'\n'));

    lblPtName->setText(info.Name);
    lblPtSSN->setText(info.SSN);
    lblPtDOB->setText(info.DOB);
    // A record with a blank name shows no sex in the grid.
    lblPtSex->setText(info.Name.trimmed().isEmpty() ? QString() : info.Sex);
    ShowLabelPair(lblVet, lblPtVet, info.Vet);
    ShowLabelPair(lblSC, lblPtSC, info.SCSts);
    lblPtLocation->setText(info.Location);
    lblPtRoomBed->setText(info.RoomBed);
    lblCombatVet->clear();
    ScrollToTop();
    // The text is spoken from here because a load does not move the focus to the memo, so the
    // event filter would not speak it.
    if (ScreenReaderFrameworkActive()) {
        sbDemog->hide();
        Memo->setFocusPolicy(Qt::StrongFocus);
        Memo->moveCursor(QTextCursor::Start);
        ScreenReaderInstance().Speak(kDemographicsSpeech + u' ' + Memo->toPlainText());
    }
}

void TfrmPtSelDemog::ClearDemographics() {
    // With the DFN forgotten, choosing the same patient after a clear loads him again instead of
    // being skipped by SetLastDFN.
    FLastDFN.clear();
    Memo->clear();
    lblPtName->setText(QStringLiteral("No patient selected"));
    for (QLabel* label : ValueLabels())
        label->hide();
    lblCombatVet->clear();
}

// Only listens to the memo: each event goes on to the base class, whether or not something was
// spoken.
bool TfrmPtSelDemog::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Memo && ScreenReaderFrameworkActive()) {
        if (Event->type() == QEvent::FocusIn) {
            ScreenReaderInstance().Speak(kDemographicsSpeech + u' ' + Memo->toPlainText());
        } else if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            // The filter runs before the memo handles the key, so this is the caret's place before
            // the move. "End of Data" is therefore spoken on the key press that finds the caret
            // already at the end, not on the one that brings it there.
            const QTextCursor cursor = Memo->textCursor();
            if ((key == Qt::Key_Down || key == Qt::Key_Right) && cursor.atEnd())
                ScreenReaderInstance().Speak(QStringLiteral("End of Data"));
            else if ((key == Qt::Key_Up || key == Qt::Key_Left) && cursor.atStart())
                ScreenReaderInstance().Speak(QStringLiteral("Start of Data"));
        }
    }
    return TfrmBase508Form::eventFilter(Watched, Event);
}

void TfrmPtSelDemog::ScrollToTop() {
    sbDemog->verticalScrollBar()->setValue(0);
}

void TfrmPtSelDemog::resizeEvent(QResizeEvent* Event) {
    TfrmBase508Form::resizeEvent(Event);
    ScrollToTop();
}

void TfrmPtSelDemog::showEvent(QShowEvent* Event) {
    TfrmBase508Form::showEvent(Event);
    lblCombatVet->clear();
}

void TfrmPtSelDemog::SetFontSize(int NewFontSize) {
    TfrmBase508Form::SetFontSize(NewFontSize);
    QFont f = font();
    f.setPointSize(NewFontSize);
    setFont(f);
    lblPtName->setFont(f);
    const QMargins margins = lblRoomBed->contentsMargins();
    // The cast relies on the constructor giving the scrolled widget a QGridLayout; another kind of
    // layout there must be matched here.
    auto* cells = static_cast<QGridLayout*>(sbDemog->widget()->layout());
    // "Room-Bed:" sets the least width of the caption column: its text width, its own left and
    // right margins and 4 pixels more.
    cells->setColumnMinimumWidth(0, MainCanvasTextWidth(lblRoomBed->text()) + margins.left() + margins.right() + 4);
    // The last row is left out, since it is the empty one that stretches. With a line height of
    // 16, rows 0 to 8 become at least 22 high.
    for (int row = 0; row < cells->rowCount() - 1; ++row)
        cells->setRowMinimumHeight(row, StandardLineHeight() + 6);
}

void InitPtSelDemogModule() {
    MarkFormClassNotDialog(QStringLiteral("TfrmPtSelDemog"));
}

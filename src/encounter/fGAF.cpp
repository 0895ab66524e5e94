/*
 * Shows a patient's latest GAF scores and takes one new score with its date and the person who
 * determined it. The scroll bar holds the score; the edit and the bar write to each other, with
 * FChanging stopping the echo. Server data is fetched at the first display, not in the
 * constructor. CheckEntry corrects the date and the person, and runs when the person combo is
 * left, when the tab changes and before GetGAFScore hands the entry over for saving.
 */
#include "fGAF.h"

#include "fEncounterFrame.h"

#include "access/FormClassRegistry.h"
#include "common/MessageBox.h"
#include "common/Pieces.h"
#include "controls/CaptionListView.h"
#include "controls/QLComboBox.h"
#include "controls/QLDateBox.h"
#include "controls/uQV_Utils.h"
#include "data/JOVProviderList.h"
#include "data/Patient.h"
#include "data/User.h"
#include "data/rJOV.h"
#include "data/rJOVCodeSets.h"
#include "data/rListPages.h"
#include "data/uCore.h"
#include "platform/AlignLayout.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

TfrmGAF* frmGAF = nullptr;

namespace {

const TFormClassRegistration GAFClass(QStringLiteral("TfrmGAF"),
                                      QStringLiteral("(('Component = lstCaptionList' 'Status = stsDefault')"
                                                     " ('Component = gpMain' 'Status = stsDefault'))"));

const QString kNoScores = QStringLiteral("No GAF scores found.");
constexpr int kPastScores = 3;
constexpr int kMaxScore = 100;

QLabel* NewLabel(const char* Name, const QString& Text, QWidget* Parent) {
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(QLatin1String(Name));
    return label;
}

} // namespace

QStringList PastGAFScoreRows(const QStringList& Reply) {
    QStringList rows;
    // A reply that does not start with the [DATA] line yields no rows, which LoadPastScores shows
    // as "no scores".
    if (Reply.isEmpty() || Reply.first() != QStringLiteral("[DATA]"))
        return rows;
    for (qsizetype i = 1; i < Reply.size(); ++i) {
        const QString& line = Reply[i];
        // Picks pieces 5, 2, 7 and 8 and cuts the date at its @. For example, a^D@T^b^c^62^d^P^N
        // becomes 62^D^P^N. A date without @ stays whole.
        rows << Piece(line, u'^', 5) + u'^' + Piece(line, u'^', 2).section(u'@', 0, 0) + u'^' + Piece(line, u'^', 7) +
                    u'^' + Piece(line, u'^', 8);
    }
    return rows;
}

TfrmGAF::TfrmGAF(TComponent* AOwner, QWidget* Parent)
    : TfrmJOVBaseGrid(AOwner, Parent),
      lblGAF(NewLabel("lblGAF", QStringLiteral("Most recent Global Assessment of Functioning (GAF) scores:"), this)),
      lblEntry(NewLabel("lblEntry", QStringLiteral("Global Assessment of Functioning (GAF) score entry:"), this)),
      gpMain(NewPanel("gpMain", this)),
      lblScore(NewLabel("lblScore", QStringLiteral("Score:"), gpMain)),
      edtScore(new QLineEdit(QStringLiteral("0"), gpMain)),
      udScore(new QScrollBar(Qt::Vertical, gpMain)),
      lblDate(NewLabel("lblDate", QStringLiteral("Date Determined:"), gpMain)),
      dteGAF(new TQLDateBox(gpMain)),
      lblDeterminedBy(NewLabel("lblDeterminedBy", QStringLiteral("Determined By:"), gpMain)),
      cboGAFProvider(new TQLComboBox(gpMain)),
      btnURL(NewButton("btnURL", QStringLiteral("Reference Information"), pnlBottomBar)) {
    SetName(QStringLiteral("frmGAF"));
    setWindowTitle(QStringLiteral("frmGAF"));
    FTabName = EncounterTabs::GAF;

    lstCaptionList->SetCaption(QStringLiteral("Most recent Global Assessment of Functioning (GAF) scores"));
    // The four pieces are those PastGAFScoreRows puts together, in the order of the columns added
    // below.
    lstCaptionList->SetPieces(QStringLiteral("1,2,3,4"));
    lstCaptionList->AddColumn(QStringLiteral("GAF Score"), 120);
    lstCaptionList->AddColumn(QStringLiteral("Date Determined"), 110);
    lstCaptionList->AddColumn(QStringLiteral("Determined By"), 100);
    lstCaptionList->AddColumn(QStringLiteral("Comment"), 240);
    lblGAF->setBuddy(lstCaptionList);
    pnlGridRight->setVisible(false);
    pnlGridBottom->setVisible(false);

    edtScore->setObjectName(QStringLiteral("edtScore"));
    udScore->setObjectName(QStringLiteral("udScore"));
    udScore->setRange(0, kMaxScore);
    // Up is more, as on an up-down.
    udScore->setInvertedAppearance(true);
    udScore->setInvertedControls(false);
    udScore->setFocusPolicy(Qt::NoFocus);
    udScore->setAccessibleName(QStringLiteral("Score"));
    lblScore->setBuddy(edtScore);
    dteGAF->setObjectName(QStringLiteral("dteGAF"));
    dteGAF->SetDateOnly(true);
    dteGAF->SetCaption(QStringLiteral("Date Determined"));
    lblDate->setBuddy(dteGAF);
    cboGAFProvider->setObjectName(QStringLiteral("cboGAFProvider"));
    cboGAFProvider->SetStyle(TQLComboStyle::qlcsSimple);
    cboGAFProvider->SetLongList(true);
    cboGAFProvider->SetPieces(QStringLiteral("2,3"));
    cboGAFProvider->SetCaption(QStringLiteral("Determined By"));
    lblDeterminedBy->setBuddy(cboGAFProvider);
    btnURL->setToolTip(QStringLiteral("GAF Scale Rating Form"));
    btnURL->setVisible(false);

    auto* grid = new QGridLayout(gpMain);
    grid->addWidget(lblScore, 0, 0);
    grid->addWidget(edtScore, 0, 1);
    grid->addWidget(udScore, 0, 2);
    grid->addWidget(lblDate, 1, 0);
    grid->addWidget(dteGAF, 1, 1, 1, 2);
    grid->addWidget(lblDeterminedBy, 2, 0, Qt::AlignTop);
    grid->addWidget(cboGAFProvider, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    gpMain->resize(width(), 180);
    SetAlign(lblGAF, TAlign::alTop);
    SetAlign(gpMain, TAlign::alBottom);
    SetAlign(lblEntry, TAlign::alBottom);
    SetAlign(btnURL, TAlign::alLeft);

    setTabOrder(lstCaptionList, edtScore);
    setTabOrder(edtScore, dteGAF);
    setTabOrder(dteGAF, cboGAFProvider);
    setTabOrder(cboGAFProvider, btnURL);
    setTabOrder(btnURL, btnOK);
    setTabOrder(btnOK, btnCancel);

    edtScore->installEventFilter(this);
    connect(edtScore, &QLineEdit::textChanged, this, [this] { edtScoreChange(); });
    // The bar only writes the edit's text; textChanged then runs edtScoreChange. While that method
    // itself is setting the bar, FChanging keeps this handler from writing back.
    connect(udScore, &QScrollBar::valueChanged, this, [this](int Value) {
        if (!FChanging)
            edtScore->setText(QString::number(Value));
    });
    // The long list is fetched in portions: the combo asks for more from a name and a direction,
    // and gets one page of persons.
    cboGAFProvider->OnNeedData = [this](QObject*, const QString& StartFrom, int Direction, int) {
        cboGAFProvider->ForDataUse(PersonListPage(StartFrom, Direction));
    };
    // The check waits until the focus has left the combo: no box while the focus moves.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
        const auto inCombo = [this](QWidget* W) {
            return W && (W == cboGAFProvider || cboGAFProvider->isAncestorOf(W));
        };
        // Moving between the combo's own child widgets is not an exit. A null Now, as when the
        // application loses the focus, does count as one.
        if (inCombo(Old) && !inCombo(Now))
            QTimer::singleShot(0, this, [this] { cboGAFProviderExit(); });
    });
    connect(btnURL, &QPushButton::clicked, this, [this] { NavigateToURL(FURL); });
}

void TfrmGAF::DisplayPage() {
    TfrmJOVBaseGrid::DisplayPage();
    // The page is made in every run, also where it is not offered: it asks the server only
    // once it is shown.
    if (!FLoaded)
        Init();
}

// Runs once, from the first DisplayPage. FLoaded is set before the server calls, so showing the
// page again does not repeat them.
void TfrmGAF::Init() {
    FLoaded = true;
    GAFReferenceURL(FURL);
    btnURL->setVisible(User && User->WebAccess() && IsWebAddress(FURL));
    LoadPastScores();
    cboGAFProvider->InitLongList(Encounter ? Encounter->ProviderName() : QString());
    // Fills in a corrected date and person silently, so the page does not open with a warning.
    CheckEntry(false);
    SizeButtonToCaption(btnURL, false);
    FitControlToText(lblScore, 16);
    FitControlToText(lblDate, 16);
    FitControlToText(lblDeterminedBy, 16);
    // The cast relies on the constructor having given gpMain a QGridLayout.
    auto* grid = static_cast<QGridLayout*>(gpMain->layout());
    grid->setRowMinimumHeight(0, StandardLineHeight() + 4);
    grid->setRowMinimumHeight(1, StandardLineHeight() + 4);
}

void TfrmGAF::LoadPastScores() {
    const QStringList rows = PastGAFScoreRows(LoadPastGAFScores(kPastScores));
    lstCaptionList->Clear();
    // The notice is an ordinary row in column 0, so the header is hidden and the column widened to
    // fit the text. The branch with scores has to undo both.
    if (rows.isEmpty()) {
        lstCaptionList->Add(kNoScores);
        lstCaptionList->header()->setVisible(false);
        lstCaptionList->setColumnWidth(0, MainCanvasTextWidth(kNoScores) + 16);
        return;
    }
    for (const QString& row : rows)
        lstCaptionList->Add(row);
    lstCaptionList->header()->setVisible(true);
    lstCaptionList->setColumnWidth(0, 120);
}

bool TfrmGAF::eventFilter(QObject* Watched, QEvent* Event) {
    // Up and Down step the score from the keyboard, as the up-down does.
    if (Watched == edtScore && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The bar limits the value to 0 to 100, so Up at 100 changes nothing. A real change
            // reaches the edit through valueChanged.
            udScore->setValue(Score() + (key == Qt::Key_Up ? 1 : -1));
            // The key is used up here and does not go on to the line edit.
            return true;
        }
    }
    return TfrmJOVBaseGrid::eventFilter(Watched, Event);
}

int TfrmGAF::Score() const {
    return udScore->value();
}

// Brings the typed text to a whole number from 0 to 100 and copies it to the bar. "07" becomes 7,
// while "abc", an empty text and "150" become 0: a number too large is not cut down to 100.
void TfrmGAF::edtScoreChange() {
    if (FChanging)
        return;
    // setText and setValue below signal at once; the flag makes both handlers ignore that, and it
    // is restored on leaving the method.
    const QScopedValueRollback changing(FChanging, true);
    bool isNumber = false;
    int value = edtScore->text().trimmed().toInt(&isNumber);
    if (!isNumber)
        value = udScore->minimum();
    if (value < 0 || value > kMaxScore)
        value = 0;
    udScore->setValue(value);
    const QString text = QString::number(value);
    if (edtScore->text() != text)
        edtScore->setText(text);
    // Rewriting the text can move the cursor, so it is put at the end, where the next digit is
    // expected. Typing 5 after "0" gives "05", then "5", and a following 2 gives "52".
    edtScore->setCursorPosition(int(text.size()));
}

// 0 stands for nobody chosen; CheckEntry and GetGAFScore both test for it.
qint64 TfrmGAF::ChosenPerson() const {
    return cboGAFProvider->ItemIndex() < 0 ? 0 : cboGAFProvider->ItemIEN();
}

void TfrmGAF::cboGAFProviderExit() {
    // CheckEntry's message box takes the focus itself, and FChecking keeps that from starting a
    // second check. A closing or hidden page is not checked either.
    if (FChecking || FClosing || !isVisible())
        return;
    CheckEntry(true);
}

bool TfrmGAF::CheckEntry(bool ShowMessages) {
    const QScopedValueRollback checking(FChecking, true);
    QString message;
    const TTBDateTime entered = dteGAF->TBDateTime();
    TTBDateTime date = entered;
    // The date and the message go in as variables the call can change. The box is written only
    // when the date came back different.
    ValidateGAFDate(date, message);
    if (date != entered)
        dteGAF->SetTBDateTime(date);
    // With nobody chosen, the encounter's provider is taken if there is one. Otherwise the person
    // stays empty and the message only states the requirement.
    if (ChosenPerson() == 0) {
        if (!message.isEmpty())
            message += QStringLiteral("\r\n");
        message += QStringLiteral("A determining party is required to enter a GAF score.");
        const qint64 provider = EncounterProviders().JOVProvider();
        if (provider != 0) {
            const QString name = EncounterProviders().JOVProviderName();
            message += QStringLiteral("  Determined By changed to ") + name + u'.';
            // A negative result means the provider is not among the loaded lines. The list is then
            // started again at the name, and the choice repeated.
            if (cboGAFProvider->SelectByIEN(provider) < 0) {
                cboGAFProvider->InitLongList(name);
                cboGAFProvider->SelectByIEN(provider);
            }
        }
    }
    if (ShowMessages && !message.isEmpty())
        ShowMessageBox(message, QStringLiteral("Invalid GAF Data"), MB_OK | MB_ICONWARNING);
    // Without a score the result is false even when something was corrected and reported, so an
    // unused page does not hold the user back.
    return Score() > 0 && !message.isEmpty();
}

void TfrmGAF::AllowTabChange(bool& AllowChange) {
    // A correction refuses the tab change once, so that the user can look at it. The next attempt
    // passes if the corrected date and person now satisfy the check.
    AllowChange = !CheckEntry(true);
}

void TfrmGAF::GetGAFScore(int& Score, TTBDateTime& Date, qint64& Staff) {
    Score = this->Score();
    // The check comes before the date and person are read, because it may replace them. With score
    // 0 there is nothing to save and no message.
    if (Score > 0)
        CheckEntry(true);
    Date = dteGAF->TBDateTime();
    Staff = ChosenPerson();
    const TTBDateTime died = Patient ? Patient->DateDied() : 0;
    // A death date of 0 sets no limit; otherwise the score may be dated no later than it. One
    // failed condition zeroes all three results, so a caller never gets half an entry.
    const bool valid = Score >= 1 && Score <= kMaxScore && Date > 0 && Staff != 0 && (died <= 0 || Date <= died);
    if (!valid) {
        Score = 0;
        Date = 0;
        Staff = 0;
    }
}

void TfrmGAF::CleanUp() {
    lstCaptionList->Clear();
    // Clearing triggers edtScoreChange, which puts "0" back and sets the bar to 0, so the score is
    // reset as well.
    edtScore->clear();
    dteGAF->clear();
    cboGAFProvider->Clear();
}

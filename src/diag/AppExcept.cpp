/*
 * Builds and sizes the error dialog and decides how it is run. The caller sets OnWaitForReport and
 * later hands over the report through SetDetails; the details stay hidden until the link calls
 * ShowDetails, which waits for the report first and then fits the dialog to its text.
 * PresentAppExcept runs the dialog through a replaceable presenter, or modally when none is set.
 */
#include "AppExcept.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

TAppExceptPresenter& Presenter() {
    static TAppExceptPresenter presenter;
    return presenter;
}

} // namespace

// The child widgets are made without a parent here; the layouts put in place further down hand
// them to the dialog, which then deletes them. A widget left out of every layout would have no
// owner.
TAppExcept::TAppExcept(QWidget* AOwner, const QString& Message, bool WithEmail, const QString& CustomCaption,
                       std::function<void()> CustomClick)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblHeading(new QLabel(QStringLiteral("The application has encountered a problem. We are sorry for the inconvenience."))),
      lblMessage(new QLabel(Message)),
      lblClickHere(new QLabel(QStringLiteral("<a href=\"#details\">Click here</a> to see what data the error log contains"))),
      memDetails(new QPlainTextEdit), btnLogToFile(new QPushButton(QStringLiteral("Log to file"))),
      btnClose(new QPushButton(QStringLiteral("Close"))), btnLogToEmail(new QPushButton(QStringLiteral("Log to email"))),
      btnCustom(new QPushButton(CustomCaption)) {
    setWindowTitle(QStringLiteral("Error Dialog"));
    setObjectName(QStringLiteral("AppExcept"));
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblClickHere->setObjectName(QStringLiteral("lblClickHere"));
    memDetails->setObjectName(QStringLiteral("memDetails"));
    btnLogToFile->setObjectName(QStringLiteral("btnLogToFile"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnLogToEmail->setObjectName(QStringLiteral("btnLogToEmail"));
    btnCustom->setObjectName(QStringLiteral("btnCustom"));
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("pnlHeader"));
    // A plain child widget does not paint its palette's Window colour unless it fills its
    // background. Both colours are set, so the heading stays black on white under a dark theme.
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(white);
    auto* headerLayout = new QHBoxLayout(header);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    headerLayout->addWidget(icon);
    QFont larger = lblHeading->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.25);
    lblHeading->setFont(larger);
    lblHeading->setWordWrap(true);
    headerLayout->addWidget(lblHeading, 1);

    lblMessage->setWordWrap(true);
    // Plain text keeps a message that contains markup, such as "<b>", from being rendered as
    // formatting.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblClickHere->setTextFormat(Qt::RichText);
    lblClickHere->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblClickHere->setFocusPolicy(Qt::StrongFocus);
    lblClickHere->setAccessibleName(QStringLiteral("Click here to see what data the error log contains"));
    // The label opens no links by itself, so "#details" is just a name and the signal does the
    // work.
    connect(lblClickHere, &QLabel::linkActivated, this, [this] { ShowDetails(); });

    memDetails->setReadOnly(true);
    memDetails->setLineWrapMode(QPlainTextEdit::NoWrap);
    memDetails->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memDetails->setAccessibleName(QStringLiteral("Error log"));
    memDetails->hide();

    auto* buttons = new QGridLayout;
    btnLogToFile->hide();
    btnLogToFile->setEnabled(false);
    btnLogToEmail->setVisible(WithEmail);
    btnCustom->setVisible(static_cast<bool>(CustomClick));
    // The handler runs with the dialog still open: unlike Close and "Log to email", this button
    // sets no modal result.
    if (CustomClick)
        connect(btnCustom, &QPushButton::clicked, this, [CustomClick] { CustomClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrClose); });
    connect(btnLogToEmail, &QPushButton::clicked, this, [this] {
        WaitForReport();
        done(mrNo);
    });
    // Hidden buttons take no room in the row.
    int column = 0;
    for (QPushButton* button : {btnLogToFile, btnClose, btnLogToEmail, btnCustom})
        buttons->addWidget(button, 0, column++);
    btnClose->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(lblMessage);
    layout->addWidget(lblClickHere);
    layout->addWidget(memDetails, 1);
    layout->addLayout(buttons);
    // The dialog takes its limits from the layout, so a larger minimum height set in
    // FitDetailsHeight makes the whole dialog grow.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

void TAppExcept::WaitForReport() {
    if (OnWaitForReport)
        OnWaitForReport();
}

void TAppExcept::SetDetails(const QStringList& Lines) {
    memDetails->setPlainText(Lines.join(QLatin1Char('\n')));
    FitDetailsHeight();
}

void TAppExcept::ShowDetails() {
    // The wait comes first because the widths below are measured on the report's text, which
    // arrives through SetDetails meanwhile.
    WaitForReport();
    const QFontMetrics metrics(memDetails->font());
    int longest = 0;
    for (const QString& line : memDetails->toPlainText().split(QLatin1Char('\n')))
        longest = qMax(longest, metrics.horizontalAdvance(line));
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // This comes to longest + 100. At a width of 500, a longest line of 700 asks for 800, while
    // one of 380 asks for 480 and changes nothing. When the desktop is not wider than the result,
    // the width stays and the unwrapped text scrolls sideways.
    const int wider = width() + (longest - width() + 100);
    if (wider > width() && wider < desktop.width())
        resize(wider, qMin(height(), desktop.height()));
    memDetails->show();
    FitDetailsHeight();
}

void TAppExcept::FitDetailsHeight() {
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics(memDetails->font());
    const int lines = memDetails->document()->blockCount();
    // Two spare lines are added: 20 lines at a font height of 15 and 10 points give 22 * 18 + 10 -
    // 4 = 402 pixels.
    const int byLines = (lines + 2) * (3 + metrics.height()) + memDetails->font().pointSize() - 4;
    // The room below the top of the details, less the button row and a margin: 1040 - (300 + 25 +
    // 30) = 685. Low on the screen this can fall below zero, hence the qMax in the next step.
    const int byScreen = work.height() - (memDetails->mapToGlobal(QPoint(0, 0)).y() + btnClose->height() + 30);
    memDetails->setMinimumHeight(qMax(0, qMin(byLines, byScreen)));
}

// Hands back the former presenter, so that a caller can put it in again afterwards.
TAppExceptPresenter SetAppExceptPresenter(TAppExceptPresenter NewPresenter) {
    TAppExceptPresenter old = std::move(Presenter());
    Presenter() = std::move(NewPresenter);
    return old;
}

int PresentAppExcept(TAppExcept& Dialog) {
    // The modal result is the value given to done(), 8 or 7; Escape rejects the dialog and yields
    // 0, which matches neither button.
    return Presenter() ? Presenter()(Dialog) : Dialog.exec();
}

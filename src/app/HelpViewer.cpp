/*
 * Shows HTML help in one reusable window and keeps its links within the help's folder. A request
 * passes through ShowHelpTopic, which checks the file and makes the window if needed, then
 * ShowTopic, which records the folder and loads the page at the context's anchor. Link clicks take
 * another path: the browser only reports them, and FollowLink loads the target if IsHelpPage
 * accepts it. That check uses the recorded folder, so ShowTopic has to come first.
 */
#include "HelpViewer.h"

#include "access/FormClassRegistry.h"
#include "common/MessageBox.h"
#include "platform/AlignLayout.h"
#include "platform/Application.h"

#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>

namespace {

const TFormClassRegistration HelpViewerClass(QStringLiteral("TfrmHelpViewer"), QString());

constexpr int FormWidth = 640;
constexpr int FormHeight = 480;

// Turns null by itself when the window is destroyed, so the next request makes a new one instead
// of using a dead pointer.
QPointer<TfrmHelpViewer> gHelpViewer;

QTextBrowser* NewHelpBrowser(QWidget* Parent) {
    auto* browser = new QTextBrowser(Parent);
    browser->setObjectName(QStringLiteral("brwHelp"));
    browser->setAccessibleName(QStringLiteral("Help topic"));
    // Every link comes to FollowLink, which keeps the help inside its own files.
    browser->setOpenLinks(false);
    return browser;
}

// Anchor names sit in the character format of text fragments, so the fragments of each block are
// searched until one holds Name.
bool HasAnchor(const QTextDocument* Document, const QString& Name) {
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorNames().contains(Name))
                return true;
    return false;
}

} // namespace

TfrmHelpViewer::TfrmHelpViewer(TComponent* AOwner) : TfrmBase508Form(AOwner), brwHelp(NewHelpBrowser(this)) {
    SetName(QStringLiteral("frmHelpViewer"));
    setWindowTitle(ApplicationTitle() + QStringLiteral(" Help"));
    setAccessibleName(windowTitle());
    resize(FormWidth, FormHeight);
    SetAlign(brwHelp, TAlign::alClient);
    connect(brwHelp, &QTextBrowser::anchorClicked, this, &TfrmHelpViewer::FollowLink);
}

void TfrmHelpViewer::ShowTopic(const QString& HelpFile, int Context) {
    const QFileInfo file(HelpFile);
    // Empty when the file does not exist, in which case IsHelpPage accepts no other page.
    FHelpFolder = file.canonicalPath();
    QUrl topic = QUrl::fromLocalFile(file.absoluteFilePath());
    topic.setFragment(HelpContextAnchor(Context));
    brwHelp->setSource(topic);
    // The browser scrolls only to an anchor it finds, and stays where it was otherwise.
    if (!HasAnchor(brwHelp->document(), topic.fragment()))
        brwHelp->verticalScrollBar()->setValue(0);
}

void TfrmHelpViewer::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    TfrmBase508Form::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        close();
    } else if (Key == Qt::Key_Left && (Shift & Qt::AltModifier)) {
        brwHelp->backward();
    } else {
        return;
    }
    // Marks the key as handled; other keys have returned above and keep their value for the
    // caller.
    Key = 0;
}

void TfrmHelpViewer::FollowLink(const QUrl& Link) {
    // A relative link such as "#context-3" or "b.htm" is completed from the page now shown.
    const QUrl target = brwHelp->source().resolved(Link);
    if (IsHelpPage(target))
        brwHelp->setSource(target);
}

// An anchor in the page shown, or an HTML page in the help's folder once ".." and symbolic
// links are resolved.
bool TfrmHelpViewer::IsHelpPage(const QUrl& Target) const {
    if (!Target.isLocalFile())
        return false;
    if (Target.adjusted(QUrl::RemoveFragment) == brwHelp->source().adjusted(QUrl::RemoveFragment))
        return true;
    const QFileInfo page(QFileInfo(Target.toLocalFile()).canonicalFilePath());
    const QString suffix = page.suffix().toLower();
    // The added slash makes the folder name match whole: with /help recorded, /help2/a.htm is
    // refused. A missing file has an empty canonical path and is refused too.
    return !FHelpFolder.isEmpty() && page.filePath().startsWith(FHelpFolder + u'/') &&
           (suffix == QLatin1String("htm") || suffix == QLatin1String("html"));
}

QString HelpContextAnchor(int Context) {
    return QStringLiteral("context-%1").arg(Context);
}

void ShowHelpTopic(const QString& HelpFile, int Context) {
    if (HelpFile.isEmpty())
        return;
    if (const QFileInfo file(HelpFile); !file.isFile() || !file.isReadable()) {
        ShowMessageBox(QStringLiteral("The help file \"%1\" cannot be opened.").arg(HelpFile), QStringLiteral("Help"),
                       MB_OK | MB_ICONERROR);
        return;
    }
    if (!gHelpViewer)
        gHelpViewer = CreateForm<TfrmHelpViewer>(nullptr);
    TfrmHelpViewer& viewer = *gHelpViewer;
    viewer.ShowTopic(HelpFile, Context);
    viewer.show();
    viewer.raise();
    viewer.activateWindow();
}

TfrmHelpViewer* HelpViewer() {
    return gHelpViewer;
}

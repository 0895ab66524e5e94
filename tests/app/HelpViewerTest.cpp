/*
 * Drives the help window through ShowHelpTopic and checks which page and which place in it the
 * browser then shows. One group of tests uses the help file from the source tree, another a small
 * tree of pages written for each test, where the page titles tell whether a link was followed.
 * Links are followed by emitting the browser's own signal, so no mouse position is needed.
 * HelpViewer() hands out the single window, which the fixture frees after each test so that the
 * next one starts without it.
 */
#include "app/HelpViewer.h"

#include "common/MessageBox.h"

#include "controls/BaseFormFixtures.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

namespace {

// The help file the program ships, from the source tree. Not from __FILE__: a compiler cache may
// make that path relative to the build folder.
const QString ShippedHelpFile = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../help/ZAMRQV.htm");

// Names are the places a link can lead to, without '#'; Links are the targets as written, with it.
struct TAnchors {
    QStringList Names;
    QStringList Links;
};

// Walks the text fragments of each block, since anchors are kept as character formats. A name or
// link that spans several fragments is listed more than once, so the counts are upper bounds.
TAnchors AnchorsOf(const QTextDocument* Document) {
    TAnchors anchors;
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A format can be an anchor by its name alone, with no target, which is why the
            // address is also checked before it is listed as a link.
            const QTextCharFormat format = it.fragment().charFormat();
            anchors.Names += format.anchorNames();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                anchors.Links += format.anchorHref();
        }
    return anchors;
}

class HelpViewerTest : public BaseFormTest {
protected:
    void SetUp() override { ASSERT_TRUE(QFileInfo(ShippedHelpFile).isFile()) << ShippedHelpFile.toStdString(); }
    // Closing with Esc only hides the window, and after a missing help file there is none, hence
    // the check.
    void TearDown() override {
        if (TfrmHelpViewer* viewer = HelpViewer())
            viewer->Free();
    }
};

} // namespace

TEST_F(HelpViewerTest, ContextThreeOpensTheContentsOfTheShippedHelp) {
    ShowHelpTopic(ShippedHelpFile, 3);
    TfrmHelpViewer* viewer = HelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    // The context number becomes the fragment: 3 leads to "context-3".
    EXPECT_EQ(viewer->brwHelp->source().fragment(), "context-3");
    EXPECT_EQ(viewer->brwHelp->documentTitle(), "Quorvel Help");
    EXPECT_TRUE(viewer->brwHelp->isReadOnly());
    EXPECT_FALSE(viewer->brwHelp->accessibleName().isEmpty());

    // Every link of the help leads to a topic in it.
    const TAnchors anchors = AnchorsOf(viewer->brwHelp->document());
    EXPECT_TRUE(anchors.Names.contains("context-3"));
    // Keeps the loop below from passing on an empty list.
    EXPECT_GE(anchors.Links.size(), 7);
    for (const QString& link : anchors.Links) {
        EXPECT_TRUE(link.startsWith(u'#')) << link.toStdString();
        // mid(1) drops the '#', so "#keyboard" is looked up as "keyboard".
        EXPECT_TRUE(anchors.Names.contains(link.mid(1))) << link.toStdString();
    }

    // A second request for the same topic must reuse the window, not open another.
    ShowHelpTopic(ShippedHelpFile, 3);
    EXPECT_EQ(HelpViewer(), viewer); // one window
}

TEST_F(HelpViewerTest, AContextWithoutATopicShowsTheTopOfTheFile) {
    ShowHelpTopic(ShippedHelpFile, 3);
    TfrmHelpViewer* viewer = HelpViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->brwHelp->scrollToAnchor("about");
    // Makes sure the view has really moved down; otherwise the 0 expected at the end would prove
    // nothing.
    ASSERT_GT(viewer->brwHelp->verticalScrollBar()->value(), 0);

    // No topic has this number, so the view must return to the top and not stay where it was
    // scrolled to.
    ShowHelpTopic(ShippedHelpFile, 4711);
    EXPECT_EQ(viewer->brwHelp->verticalScrollBar()->value(), 0);
}

namespace {

struct TLinkCase {
    const char* Link;
    const char* Fragment; // where the browser is afterwards
};

// A link within the help moves the browser; the web and mail links must leave it at the topic it
// was opened on.
const TLinkCase LinkCases[] = {
    {"#keyboard", "keyboard"},
    {"https://example.org/help", "context-3"},
    {"mailto:helpdesk@example.org", "context-3"},
};

class HelpLinks : public HelpViewerTest, public ::testing::WithParamInterface<TLinkCase> {};

} // namespace

TEST_P(HelpLinks, StayInsideTheHelpAndAltLeftGoesBack) {
    const TLinkCase& c = GetParam();
    ShowHelpTopic(ShippedHelpFile, 3);
    TfrmHelpViewer* viewer = HelpViewer();
    ASSERT_NE(viewer, nullptr);
    const QUrl contents = viewer->brwHelp->source();

    // Emitted directly, which runs the window's handling of a click without having to find the
    // link on the screen.
    emit viewer->brwHelp->anchorClicked(QUrl(QString::fromLatin1(c.Link)));
    EXPECT_EQ(viewer->brwHelp->source().fragment(), c.Fragment);
    // Without their fragments the two addresses differ only if another file was loaded.
    EXPECT_EQ(viewer->brwHelp->source().adjusted(QUrl::RemoveFragment), contents.adjusted(QUrl::RemoveFragment));

    // After "#keyboard" this steps back through the history to the contents. After a refused link
    // the browser is already there and must stay there.
    QTest::keyClick(viewer->brwHelp, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(viewer->brwHelp->source().fragment(), "context-3");
}

INSTANTIATE_TEST_SUITE_P(HelpViewer, HelpLinks, ::testing::ValuesIn(LinkCases));

namespace {

struct TLocalLinkCase {
    const char* Link; // from the help file, help/ZAMRQV.htm
    const char* Title; // of the page shown afterwards
};

void PrintTo(const TLocalLinkCase& Case, std::ostream* Os) {
    *Os << Case.Link;
}

// Only HTML pages in the help's folder are followed, however the link reaches them: the help
// may come from a share whose pages point anywhere.
const TLocalLinkCase LocalLinkCases[] = {
    {"inside.html", "Inside"},
    {"topics/deeper.htm", "Deeper"},
    {"topics/../inside.html", "Inside"},
    {"../outside.htm", "Help"},
    {"escape.htm", "Help"}, // a symbolic link to ../outside.htm
    {"notes.txt", "Help"},
    {"missing.htm", "Help"},
    {"file:///etc/passwd", "Help"},
};

class HelpLocalLinks : public HelpViewerTest, public ::testing::WithParamInterface<TLocalLinkCase> {
protected:
    void SetUp() override {
        HelpViewerTest::SetUp();
        ASSERT_TRUE(root.isValid());
        // The folders come first, since opening a file for writing does not create them.
        ASSERT_TRUE(QDir(root.path()).mkpath("help/topics"));
        WritePage("help/ZAMRQV.htm", "Help");
        WritePage("help/inside.html", "Inside");
        WritePage("help/topics/deeper.htm", "Deeper");
        // Holds HTML with a title of its own, so if it were opened the title would become "Notes";
        // only its suffix sets it apart from the pages.
        WritePage("help/notes.txt", "Notes");
        WritePage("outside.htm", "Outside");
        // The link's own path lies in the help folder but its target does not, so a check of the
        // path as written would let it through; the link must be resolved first.
        ASSERT_TRUE(QFile::link(root.filePath("outside.htm"), root.filePath("help/escape.htm")));
    }

    void WritePage(const QString& Name, const QString& Title) {
        QFile page(root.filePath(Name));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        // One arg() call replaces both places marked %1, so the title also appears as the body
        // text.
        page.write(QStringLiteral("<html><head><title>%1</title></head><body><p>%1</p></body></html>")
                       .arg(Title)
                       .toUtf8());
    }

    // The help lies in a subfolder of it, so that ../outside.htm is a real page which could be
    // opened, not just a missing one.
    QTemporaryDir root;
};

} // namespace

TEST_P(HelpLocalLinks, AreFollowedOnlyToPagesInTheHelpsFolder) {
    const TLocalLinkCase& c = GetParam();
    ShowHelpTopic(root.filePath("help/ZAMRQV.htm"), 3);
    TfrmHelpViewer* viewer = HelpViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->brwHelp->documentTitle(), "Help");

    emit viewer->brwHelp->anchorClicked(QUrl(QString::fromLatin1(c.Link)));
    // "topics/../inside.html" comes down to help/inside.html and is followed. A refused or missing
    // target must leave the first page, titled "Help", in place and not an empty one.
    EXPECT_EQ(viewer->brwHelp->documentTitle(), c.Title);
}

INSTANTIATE_TEST_SUITE_P(HelpViewer, HelpLocalLinks, ::testing::ValuesIn(LocalLinkCases));

TEST_F(HelpViewerTest, EscClosesTheWindow) {
    ShowHelpTopic(ShippedHelpFile, 3);
    TfrmHelpViewer* viewer = HelpViewer();
    ASSERT_NE(viewer, nullptr);
    // Sent to the browser, not to the window, so the key has to work while the text has the focus.
    QTest::keyClick(viewer->brwHelp, Qt::Key_Escape);
    EXPECT_FALSE(viewer->isVisible());
}

TEST_F(HelpViewerTest, NoHelpFileShowsNothingAndAMissingOneIsReported) {
    QStringList boxes;
    const TMessageDialogPresenter previous = SetMessageDialogPresenter([&](TMessageDialog& Box) {
        boxes.append(Box.Message());
        return int(mrOk);
    });
    ShowHelpTopic(QString(), 3);
    EXPECT_TRUE(boxes.isEmpty());
    ShowHelpTopic(QStringLiteral("/no/such/folder/ZAMRQV.htm"), 3);
    // Put back before the ASSERT, which may leave the test early; the presenter refers to the
    // local list and must not outlive it.
    SetMessageDialogPresenter(previous);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains("/no/such/folder/ZAMRQV.htm")) << boxes.first().toStdString();
    // The failure is reported without leaving an empty window behind.
    EXPECT_EQ(HelpViewer(), nullptr);
}

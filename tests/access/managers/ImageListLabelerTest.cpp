/*
 * Checks the labeler that gives spoken names to the images of trees and list views, and the rules
 * for where accessibility components may be placed. The fixture sets up a form with a tree and a
 * labeler and forces the screen reader decision, so no real screen reader is needed. A labeler
 * attaches its servers only after Loaded, so tests either add a component first and then load, or
 * load first to have image indexes checked. Results are read as Qt sees them, from the MSAA
 * servers, or from the labels themselves.
 */
#include "access/RecordingPlugIn.h"

#include "access/KW508AccessibilityManagerBase.h"
#include "access/KW508AccessibilityRouter.h"
#include "access/KW508ScreenReaderDLLLinker.h"
#include "access/managers/KW508Classes.h"
#include "access/managers/KW508ImageListLabeler.h"
#include "access/managers/KW508MSAASupport.h"
#include "common/ScreenReader.h"
#include "controls/QLTreeView.h"
#include "platform/DataModule.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/Registry.h"

#include "support/QtPrinters.h"
#include "support/TempSettings.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A missing child gives an empty string, so it looks the same as a child without a name.
QString QtName(QWidget* View, int Child) {
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(View)->child(Child);
    return cell ? cell->text(QAccessible::Name) : QString();
}

// Only the number of images matters to these tests; the pixmaps are never drawn on.
void AddImages(TImageList& Images, int Count) {
    for (int i = 0; i < Count; ++i)
        Images.Add(QPixmap(16, 16));
}

// A form with a tree, a labeler on it, and the screen reader served through the recording plug-in.
class ImageListLabeler : public ::testing::Test {
protected:
    // The folder is registered and holds the plug-in before the decision for a screen reader is
    // set, so that it is in place when the framework first looks for it.
    ImageListLabeler() {
        RegWrite(TRegRoot::HKEY_LOCAL_MACHINE, SharedFilesKey, SharedFilesValue, shared.path());
        TRecordingPlugIn::Install(shared.path());
        SetScreenReaderDecision(true);
        ResetMSAAServers();
        tree = new TQLTreeView(&form);
        labeler = Create<TKW508ImageListLabeler>(&form);
    }
    // This body runs before the members are destroyed, so the labeler is freed while the tree and
    // the images it may refer to still exist. The decision goes back to undecided for the next
    // test.
    ~ImageListLabeler() override {
        labeler->Free();
        ResetMSAAServers();
        FinalizeAccessibilityRouter();
        SetScreenReaderDecision(std::nullopt);
    }

    // Its form is built: the labeler is active and checks its indexes.
    void Built() { labeler->Loaded(); }

    // Declared first, so that the temporary settings are in place before the constructor writes to
    // the registry and are destroyed last.
    TempSettings settings;
    QTemporaryDir shared;
    TRecordingPlugIn plugIn;
    TForm form{nullptr};
    TImageList images;
    // The form owns the tree. The labeler is freed by hand in the destructor.
    TQLTreeView* tree;
    TKW508ImageListLabeler* labeler;
};

TEST_F(ImageListLabeler, WithoutImageListGivesTheNodesTheirTextOnly) {
    // An inactive framework would attach nothing at all, and the zero count below would then prove
    // nothing.
    ASSERT_TRUE(ScreenReaderFrameworkActive());
    tree->AddChild(nullptr, QStringLiteral("Vitals"))->SetImageIndex(0);
    form.show();
    labeler->AddLabeledComponent(tree);
    EXPECT_EQ(MSAAServerCount(), 0) << "inactive until its form is built";
    labeler->Loaded();
    ASSERT_NE(FindMSAAServer(tree), nullptr);
    // The node has image index 0, but without an image list no label is put before its text.
    EXPECT_EQ(FindMSAAServer(tree)->GetPropValue(1), QStringLiteral("Vitals"));
}

TEST_F(ImageListLabeler, SpeaksTheShownImageOfEachNodeAndDetachesWhenFreed) {
    ASSERT_TRUE(ScreenReaderFrameworkActive());
    AddImages(images, 2);
    tree->SetImages(&images);
    TQLTreeNode* folder = tree->AddChild(nullptr, QStringLiteral("Vitals"));
    folder->SetImageIndex(0);
    folder->SetSelectedIndex(1);
    // Setting the list makes one label per image, which is why labels 0 and 1 can be given
    // captions without AddLabel.
    labeler->SetImageList(&images);
    labeler->Labels(0).SetCaption(QStringLiteral("closed"));
    labeler->Labels(1).SetCaption(QStringLiteral("open"));
    labeler->AddLabeledComponent(tree);
    form.show();
    labeler->Loaded();
    // Qt counts the tree's one header cell first, hidden or not: node r is child r + 1.
    EXPECT_EQ(QtName(tree, 1), QStringLiteral("closed Vitals"));
    // Selecting the node switches it from image 0 to its selected image 1, so the label changes
    // from "closed" to "open".
    tree->setCurrentItem(folder);
    EXPECT_EQ(QtName(tree, 1), QStringLiteral("open Vitals"));
    // The argument is the position among the labeled components. Removing the tree frees its
    // server, and Qt reads the plain node text again.
    labeler->DeleteLabeledComponent(0);
    EXPECT_EQ(MSAAServerCount(), 0);
    EXPECT_EQ(QtName(tree, 1), QStringLiteral("Vitals"));
}

TEST_F(ImageListLabeler, WithoutAScreenReaderAttachesNothing) {
    // The fixture has already decided for a screen reader, so the router is shut down before the
    // decision is turned round.
    FinalizeAccessibilityRouter();
    SetScreenReaderDecision(false);
    labeler->AddLabeledComponent(tree);
    labeler->Loaded();
    EXPECT_EQ(MSAAServerCount(), 0);
}

TEST_F(ImageListLabeler, TakesOnlyTreesAndListViews) {
    try {
        labeler->AddLabeledComponent(&form);
        // Reached only if no exception came; FAIL then records the failure and leaves the test.
        FAIL() << "taken";
    } catch (const EKW508AccessibilityException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid component class used in TKW508ImageListComponent"));
    }
}

TEST_F(ImageListLabeler, AnImageListAddsALabelForEachIndexNoneHas) {
    labeler->BeginLoading(); // as while its form is read: the indexes stand as given
    labeler->AddLabel().SetImageIndex(1);
    labeler->AddLabel().SetImageIndex(3);
    int changes = 0;
    // Connected after the two labels were added, so only changes made by setting the image list
    // are counted.
    labeler->OnChange = [&changes](TObject*) { ++changes; };
    AddImages(images, 5);
    labeler->SetImageList(&images);
    std::vector<int> indexes;
    for (int i = 0; i < labeler->LabelCount(); ++i)
        indexes.push_back(labeler->Labels(i).ImageIndex());
    // Indexes 1 and 3 are taken, so labels for 0, 2 and 4 are added behind them. The three
    // additions raise a single change event.
    EXPECT_EQ(indexes, (std::vector<int>{1, 3, 0, 2, 4}));
    EXPECT_EQ(changes, 1);
}

TEST_F(ImageListLabeler, AnImageListThatShrinksUnmarksTheLabelsBeyondIt) {
    Built();
    AddImages(images, 3);
    labeler->SetImageList(&images);
    int changes = 0;
    labeler->OnChange = [&changes](TObject*) { ++changes; };
    images.Clear();
    EXPECT_EQ(labeler->Labels(0).ImageIndex(), -1) << "re-validated in order until one changes";
    EXPECT_EQ(labeler->Labels(1).ImageIndex(), 1);
    EXPECT_EQ(changes, 1);
}

enum class TIndexKind { Image, Overlay };

// Kind picks the index that is set to Value. The other index is expected to keep its starting
// value, 2 for the image or 3 for the overlay.
struct TLabelCase {
    const char* Name;
    TIndexKind Kind;
    int Value;
    int ImageIndex;
    int OverlayIndex;
};

// From a label of image 2 and overlay 3, with five images.
const TLabelCase LabelCases[] = {
    {"an image index beyond the images", TIndexKind::Image, 7, -1, 3},
    {"an image index of the images", TIndexKind::Image, 4, 4, 3},
    {"overlay 16 is refused", TIndexKind::Overlay, 16, 2, 3},
    {"overlay -1 is refused", TIndexKind::Overlay, -1, 2, 3},
    {"overlay 15 is taken", TIndexKind::Overlay, 15, 2, 15},
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LabelIndexes : public ImageListLabeler, public ::testing::WithParamInterface<TLabelCase> {};

// The two indexes treat a bad value differently: image index 7 of five images becomes -1, while
// overlay 16 is ignored and the old 3 stays.
TEST_P(LabelIndexes, AreKeptToTheImagesAndTheSixteenOverlays) {
    const TLabelCase& c = GetParam();
    Built();
    AddImages(images, 5);
    labeler->SetImageList(&images);
    // Five images give labels 0 to 4, so this label already has image index 2.
    TKW508ImageListLabel& label = labeler->Labels(2);
    label.SetOverlayIndex(3);
    if (c.Kind == TIndexKind::Image)
        label.SetImageIndex(c.Value);
    else
        label.SetOverlayIndex(c.Value);
    EXPECT_EQ(label.ImageIndex(), c.ImageIndex) << c.Name;
    EXPECT_EQ(label.OverlayIndex(), c.OverlayIndex) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelIndexes, ::testing::ValuesIn(LabelCases));

TEST_F(ImageListLabeler, WithoutImageListNoImageIndexIsTaken) {
    Built();
    TKW508ImageListLabel& label = labeler->AddLabel();
    // Without a list there are no images, so even index 0 is out of range.
    label.SetImageIndex(0);
    EXPECT_EQ(label.ImageIndex(), -1);
}

TEST_F(ImageListLabeler, ARemoteLabelerSpeaksForIt) {
    TKW508ImageListLabeler* remote = Create<TKW508ImageListLabeler>(&form);
    AddImages(images, 2);
    remote->SetImageList(&images);
    remote->Labels(1).SetCaption(QStringLiteral("Signed"));
    // Gives the labeler a list and labels of its own first, so that the next call has something to
    // drop.
    labeler->SetImageList(&images);
    labeler->SetRemoteLabeler(remote);
    EXPECT_EQ(labeler->LabelCount(), 0);
    EXPECT_EQ(labeler->ImageList(), nullptr);
    QString text;
    labeler->ImageIndexQuery(tree, 1, TKW508ImageListType::iltImages, text);
    // The labeler has no labels left, so this caption can only come from the remote one.
    EXPECT_EQ(text, QStringLiteral("Signed"));
    // Freeing the remote labeler clears the reference to it, so the labeler is not left with a
    // dangling pointer.
    remote->Free();
    EXPECT_EQ(labeler->RemoteLabeler(), nullptr);
}

class TTestManager : public TKW508AccessibilityManagerBase {
public:
    using TKW508AccessibilityManagerBase::TKW508AccessibilityManagerBase;
};

// The order is that of the owners array in the placement test, which is indexed by these values.
// Change both together.
enum class TOwnerKind { None, DataModule, Form, FormWithManager, Other };

struct TPlacementCase {
    const char* ClassName;
    TOwnerKind Owner;
    bool AllowDataModule;
    bool RequireManager;
    QString Error; // empty: accepted
};

// Error texts are compared in full. On a form that already has a manager, a component that
// requires one is accepted, while another manager is refused.
const TPlacementCase PlacementCases[] = {
    {"TKW508ImageListLabeler", TOwnerKind::None, true, true,
     "Cannot create a TKW508ImageListLabeler component without an owner"},
    {"TKW508AccessibilityManager", TOwnerKind::DataModule, false, false,
     "You may not place a TKW508AccessibilityManager component on a TdmTest"},
    {"TKW508ImageListLabeler", TOwnerKind::DataModule, true, true, ""},
    {"TKW508AccessibilityManager", TOwnerKind::FormWithManager, false, false,
     "TForm alread has a TKW508AccessibilityManager component"},
    {"TKW508ComponentAccessibility", TOwnerKind::FormWithManager, false, true, ""},
    {"TKW508AccessibilityManager", TOwnerKind::Form, false, false, ""},
    {"TKW508ComponentAccessibility", TOwnerKind::Other, false, true,
     "TKW508ComponentAccessibility component can only be added to a Form"},
    {"TKW508ImageListLabeler", TOwnerKind::Other, true, true,
     "TKW508ImageListLabeler component can only be added to a Form or a Data Module"},
};

class Placement : public ::testing::TestWithParam<TPlacementCase> {};

TEST_P(Placement, NeedsAFormWithOneManager) {
    const TPlacementCase& c = GetParam();
    TDataModule dataModule(nullptr, QStringLiteral("TdmTest"));
    TForm form(nullptr);
    TComponent other(nullptr);
    // Owned by form, this makes it the form with a manager; emptyForm stays without one.
    TTestManager formManager(&form);
    TForm emptyForm(nullptr);
    const TComponent* owners[] = {nullptr, &dataModule, &emptyForm, &form, &other};
    TComponent component(nullptr);
    // Stays null when nothing is thrown. QString treats null and empty as equal, so it matches the
    // empty Error of an accepted case.
    QString error;
    try {
        CheckComponentPlacement(QString::fromLatin1(c.ClassName), &component, owners[static_cast<int>(c.Owner)],
                                c.AllowDataModule, c.RequireManager);
    } catch (const EKW508AccessibilityException& e) {
        error = e.Message();
    }
    EXPECT_EQ(error, c.Error) << c.ClassName;
}

INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::ValuesIn(PlacementCases));

TEST(ImageListLabelerPlacement, ALabelerWithoutOwnerIsNeverMade) {
    // The constructor itself throws, so no labeler exists afterwards and nothing needs freeing.
    EXPECT_THROW(TKW508ImageListLabeler(nullptr), EKW508AccessibilityException);
}

} // namespace

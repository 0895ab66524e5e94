// The pickers of items the encounter form does not list, against halvod's item types.
#include "EditorSession.h"

#include "encounter/fEncounterFrame.h"
#include "encounter/fHFSearch.h"
#include "encounter/fJOVOther.h"

#include "access/managers/KW508ImageListLabeler.h"
#include "controls/QLComboBox.h"
#include "controls/QLStrings.h"
#include "controls/QLTreeView.h"
#include "data/uCore.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Each picker is a modal dialog, so its answer object is set up before the Pick call, and the
// location is chosen before that because it decides which items are left out.
class Pickers : public EditorSession {
protected:
    // Indents a node that has a parent by two spaces, so one flat list shows both the order and
    // which factors lie under a category.
    static QStringList Tree(const TQLTreeView& View) {
        QStringList nodes;
        for (int i = 0; i < View.NodeCount(); ++i) {
            const TQLTreeNode* node = View.Node(i);
            nodes += (node->Parent() ? QStringLiteral("  ") : QString()) + node->Text();
        }
        return nodes;
    }
    // The location is set first, then the visit is told to use the encounter and copied. The visit
    // itself ends with this function, so only what was copied lasts.
    static void AtLocation(qint64 Location) {
        TJOVData visit;
        Encounter->SetLocation(Location);
        visit.SetUseEncounter(true);
        visit.CopyJOVData(EncounterData());
    }
};

TEST_F(Pickers, HealthFactorsUnderTheirCategoriesFollowTheListAndKeepTheChoice) {
    AtLocation(kTherapyClinic);
    QStringList tree;
    QString code;
    {
        TModalWindowAnswers<TfrmHFSearch> first({[&tree](TfrmHFSearch& Dialog) {
            tree = Tree(*Dialog.tvSearch);
            ASSERT_GE(Dialog.cbxSearch->SelectByID("4012"), 0);
            // Called directly after the selection so that the tree and category label follow the
            // list.
            Dialog.cbxSearchChange();
            EXPECT_EQ(static_cast<TQLTreeNode*>(Dialog.tvSearch->currentItem())->Text(), QStringLiteral("NEVER SMOKER"));
            EXPECT_EQ(Dialog.lblCat->text(), QStringLiteral("Category: TOBACCO USE"));
            // The opened category's folder is spoken; its factors show no image.
            QString folder;
            TKW508ImageListLabeler& labeler = *Dialog.imgLblHealthFactors;
            EXPECT_TRUE(labeler.LabeledComponents(0).ImageListTypes().count(TKW508ImageListType::iltImages));
            labeler.ImageIndexQuery(Dialog.tvSearch, Dialog.tvSearch->Node(0)->ShownImageIndex(),
                                    TKW508ImageListType::iltImages, folder);
            EXPECT_EQ(folder, QStringLiteral("Open Folder"));
            EXPECT_EQ(Dialog.tvSearch->Node(1)->ShownImageIndex(), -1);
            // A category is no choice.
            Dialog.tvSearch->setCurrentItem(Dialog.tvSearch->Node(0));
            // The link also works from tree to list: making a category current clears the list's
            // choice, and OK goes off with it.
            EXPECT_EQ(Dialog.cbxSearch->ItemIndex(), -1);
            EXPECT_FALSE(Dialog.cmdOK->isEnabled());
            // Node 0 is the category and node 1 CURRENT SMOKER, so node 2 is NEVER SMOKER, the
            // factor returned below.
            Dialog.tvSearch->setCurrentItem(Dialog.tvSearch->Node(2));
            EXPECT_TRUE(Dialog.cmdOK->isEnabled());
            Dialog.cmdOK->click();
        }});
        PickOtherHealthFactor(code);
    }
    // The alcohol category is excluded at the group therapy clinic, and its factors with it.
    EXPECT_EQ(tree, (QStringList{"TOBACCO USE", "  CURRENT SMOKER", "  NEVER SMOKER"}));
    EXPECT_EQ(code, QStringLiteral("4012^NEVER SMOKER"));

    {
        TModalWindowAnswers<TfrmHFSearch> again({[](TfrmHFSearch& Dialog) {
            // The second opening starts on the factor chosen in the first, without any default
            // being passed in.
            EXPECT_EQ(Dialog.cbxSearch->Items().Get(Dialog.cbxSearch->ItemIndex()), QStringLiteral("4012^NEVER SMOKER"));
            Dialog.cmdCancel->click();
        }});
        PickOtherHealthFactor(code);
    }
    // The string held the earlier choice before this call, so cancelling must have cleared it.
    EXPECT_TRUE(code.isEmpty());

    // Another location's exclusions: its list is loaded afresh.
    AtLocation(kMentalHealthClinic);
    TModalWindowAnswers<TfrmHFSearch> elsewhere({[&tree](TfrmHFSearch& Dialog) {
        tree = Tree(*Dialog.tvSearch);
        Dialog.cmdCancel->click();
    }});
    PickOtherHealthFactor(code);
    // The category missing at the therapy clinic appears here, so a list kept from the earlier
    // location would fail.
    EXPECT_TRUE(tree.contains("ALCOHOL USE")) << tree.join('|').toStdString();
}

TEST_F(Pickers, OtherItemsLeaveOutTheLocationsExclusions) {
    AtLocation(kTherapyClinic);
    QStringList items;
    QString caption;
    TModalWindowAnswers<TfrmJOVOther> dialog({[&](TfrmJOVOther& Dialog) {
        caption = Dialog.windowTitle();
        items = Dialog.cboOther->Items().ToQStringList();
        // OK stays off until an item is chosen; the next lines select the first one and run the
        // change handler.
        EXPECT_FALSE(Dialog.cmdOK->isEnabled());
        Dialog.cboOther->SetItemIndex(0);
        Dialog.cboOther->OnChange(Dialog.cboOther);
        Dialog.cmdOK->click();
    }});
    QString code;
    PickOtherJOVItem(code, 20);
    EXPECT_EQ(caption, QStringLiteral("Other Immunizations"));
    EXPECT_FALSE(items.contains("1014^TETANUS"));
    // The picker returns the chosen list line unchanged, code and name together.
    EXPECT_EQ(code, items.value(0));
}

} // namespace

/*
 * Checks that one wait popup at a time exists: a further message reuses it, and hiding it or
 * freeing its owner makes WaitPopup() return null.
 */
#include "BaseFormFixtures.h"

#include "controls/fQV_Wait.h"

#include <QLabel>

TEST_F(BaseFormTest, TheWaitPopupShowsEachMessageInTheOnePopup) {
    TComponent owner(nullptr);
    ShowWaitPopup("Saving", &owner);
    TfrmQV_Wait* popup = WaitPopup();
    ASSERT_NE(popup, nullptr);
    const int shortWidth = popup->width();
    // The second call names no owner, yet the same popup takes the message and widens to fit it.
    ShowWaitPopup("Saving the encounters of every patient", nullptr);
    EXPECT_EQ(WaitPopup(), popup);
    EXPECT_EQ(popup->lblMessage->text(), "Saving the encounters of every patient");
    EXPECT_GT(popup->width(), shortWidth);
    EXPECT_TRUE(popup->isVisible());

    HideWaitPopup();
    EXPECT_EQ(WaitPopup(), nullptr);
    HideWaitPopup(); // none left: nothing happens
}

TEST_F(BaseFormTest, TheWaitPopupIsGoneWithItsOwner) {
    auto* owner = new TComponent(nullptr);
    ShowWaitPopup("Loading", owner);
    ASSERT_NE(WaitPopup(), nullptr);
    owner->Free(); // as when a call raised before the popup was hidden
    EXPECT_EQ(WaitPopup(), nullptr);
    HideWaitPopup();
    // A new popup can be shown after the owner took the old one away.
    ShowWaitPopup("Loading again", nullptr);
    ASSERT_NE(WaitPopup(), nullptr);
    EXPECT_EQ(WaitPopup()->lblMessage->text(), "Loading again");
    HideWaitPopup();
}

/*
 * Checks who is told, and in what order, when components are created, freed or deleted, and how
 * the loading state passes from an owner. Small TComponent subclasses write what happens to a
 * vector held by the test, so destructors and notices can be compared as one list. Plain delete
 * and Free() differ: with Free() the owner's side hears of the component while it is still intact.
 */
#include "platform/Component.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Probe : TComponent {
    Probe(TComponent* owner, std::vector<QString>& log, QString name) : TComponent(owner), log(log) {
        SetName(std::move(name));
    }
    ~Probe() override { log.push_back("free " + Name()); }
    void Notification(TComponent* c, TOperation op) override {
        if (op == TOperation::opRemove)
            log.push_back(Name() + " told of " + c->Name());
    }
    std::vector<QString>& log;
};

} // namespace

TEST(Component, OwnerFreesItsComponentsLastFirst) {
    std::vector<QString> log;
    {
        Probe owner(nullptr, log, "owner");
        new Probe(&owner, log, "a");
        auto* b = new Probe(&owner, log, "b");
        EXPECT_EQ(owner.ComponentCount(), 2);
        delete b;
        EXPECT_EQ(owner.ComponentCount(), 1);
        new Probe(&owner, log, "c");
    }
    // b was deleted by hand. The owner's own destructor body runs next, and its base then frees
    // the rest in reverse order of creation: c, then a.
    EXPECT_EQ(log, (std::vector<QString>{"free b", "free owner", "free c", "free a"}));
}

TEST(Component, FreeNotificationTellsTheOtherSideOnce) {
    std::vector<QString> log;
    auto watcher = std::make_unique<Probe>(nullptr, log, "watcher");
    {
        Probe watched(nullptr, log, "watched");
        watched.FreeNotification(watcher.get());
    }
    // The notice follows the line from Probe's destructor, so it is sent from the base destructor,
    // when only the TComponent part is left.
    EXPECT_EQ(log, (std::vector<QString>{"free watched", "watcher told of watched"}));
    log.clear();
    watcher.reset(); // nothing left to tell
    EXPECT_EQ(log, (std::vector<QString>{"free watcher"}));
}

namespace {

// Records what it is told, and checks that the component it hears of is still whole.
struct Listener : TComponent {
    Listener(TComponent* owner, std::vector<QString>& log) : TComponent(owner), log(log) {}
    void Notification(TComponent* c, TOperation op) override {
        // The cast succeeds only while the Probe part exists; inside the TComponent constructor or
        // destructor it would give null.
        const bool whole = dynamic_cast<Probe*>(c) != nullptr;
        log.push_back(QString(op == TOperation::opInsert ? "insert " : "remove ") + c->Name()
                      + (whole ? "" : " (not whole)"));
        TComponent::Notification(c, op);
    }
    std::vector<QString>& log;
};

} // namespace

TEST(Component, CreateAndFreeTellTheOwnerAndWhatItOwnsWhileTheComponentIsWhole) {
    std::vector<QString> log;
    std::vector<QString> ignored;
    TComponent form(nullptr);
    auto* manager = new Listener(&form, log); // owned by the form, as its accessibility manager
    // The button logs to a separate vector, which leaves only the listener's entries in log.
    Probe* button = Create<Probe>(&form, ignored, "button");
    button->Free();
    EXPECT_EQ(log, (std::vector<QString>{"insert button", "remove button"}));
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), manager);
}

TEST(Component, FreeMarksTheWholeTreeDestroyingBeforeAnyoneIsTold) {
    std::vector<bool> seen;
    TComponent form(nullptr);
    auto* panel = new TComponent(&form);
    auto* inner = new TComponent(panel);
    struct Watcher : TComponent {
        Watcher(std::vector<bool>& seen, TComponent* inner) : TComponent(nullptr), seen(seen), inner(inner) {}
        // Reads the flag of inner, a child of panel, at the moment the notice about panel arrives.
        void Notification(TComponent* c, TOperation) override { seen.push_back(inner->Destroying()); }
        std::vector<bool>& seen;
        TComponent* inner;
    } watcher(seen, inner);
    panel->FreeNotification(&watcher);
    panel->Free();
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(form.Destroying());
}

TEST(Component, ComponentsCreatedWhileTheOwnerLoadsAreLoading) {
    TComponent form(nullptr);
    form.BeginLoading();
    // Takes the loading state from form at construction and keeps it, since form.Loaded() does not
    // clear it here. As a local declared after form it is also destroyed first, so form never
    // deletes it.
    TComponent early(&form);
    form.Loaded();
    TComponent late(&form);
    EXPECT_TRUE(early.Loading());
    EXPECT_FALSE(late.Loading());
}

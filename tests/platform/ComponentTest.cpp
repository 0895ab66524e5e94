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
    EXPECT_EQ(log, (std::vector<QString>{"free b", "free owner", "free c", "free a"}));
}

TEST(Component, FreeNotificationTellsTheOtherSideOnce) {
    std::vector<QString> log;
    auto watcher = std::make_unique<Probe>(nullptr, log, "watcher");
    {
        Probe watched(nullptr, log, "watched");
        watched.FreeNotification(watcher.get());
    }
    EXPECT_EQ(log, (std::vector<QString>{"free watched", "watcher told of watched"}));
    log.clear();
    watcher.reset(); // nothing left to tell
    EXPECT_EQ(log, (std::vector<QString>{"free watcher"}));
}

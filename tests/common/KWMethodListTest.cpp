/*
 * Checks a list of bound methods, in which code and object together identify an entry, and a
 * component that passes free notifications on to a callback. The list tests add, look up, call and
 * remove handlers that work on a shared status value.
 */
#include "common/KWMethodList.h"
#include "common/KWNotificationEventComponent.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Handler {
    int calls = 0;
    void Handle(int& status) {
        ++calls;
        status += 1;
    }
    void Other(int& status) { status *= 10; }
};

using THandlerList = TKWMethodList<void(int&)>;

} // namespace

TEST(KWMethodList, FindsMethodsByCodeAndObjectOnly) {
    Handler a, b;
    THandlerList list;
    list.Add(MethodOf<&Handler::Handle>(&a));
    list.Add(MethodOf<&Handler::Handle>(&b));
    list.Add(MethodOf<&Handler::Other>(&a));
    // The same code and object as the first entry, so nothing is added and the count stays at 3.
    list.Add(MethodOf<&Handler::Handle>(&a));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(MethodOf<&Handler::Other>(&a)), 2);

    int status = 0;
    for (int i = 0; i < list.Count(); ++i)
        list.Methods(i)(status);
    // In list order, the two Handle calls take 0 to 1 and then 2, and Other multiplies that by 10.
    EXPECT_EQ(status, 20); // later handlers see what earlier ones left

    list.Remove(MethodOf<&Handler::Handle>(&b));
    // Removing index 1 closes the gap, so Other moves from 2 to 1.
    EXPECT_EQ(list.IndexOf(MethodOf<&Handler::Other>(&a)), 1);
}

TEST(KWMethodList, AMethodWithoutAnObjectIsNeverFoundSoItIsKeptTwice) {
    const auto unbound = MethodOf<&Handler::Handle>(nullptr);
    THandlerList list;
    list.Add(unbound);
    list.Add(unbound);
    list.Add(THandlerList::TMethodType()); // no code: nothing to call
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOf(unbound), -1);
    list.Remove(unbound);
    EXPECT_EQ(list.Count(), 2);
    list.Delete(0);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(KWNotificationEventComponent, HandsFreeNotificationsToItsEvent) {
    QStringList told;
    TKWNotificationEventComponent watcher(nullptr, [&](TComponent* c, TOperation op) {
        told.append((op == TOperation::opRemove ? "removed " : "inserted ") + c->Name());
    });
    auto* control = new TComponent(nullptr);
    control->SetName("edit");
    // Registers the watcher with the control, so that freeing the control calls the lambda while
    // its name can still be read.
    control->FreeNotification(&watcher);
    control->Free();
    EXPECT_EQ(told, QStringList{"removed edit"});
}

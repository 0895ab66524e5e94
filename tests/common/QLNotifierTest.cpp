/*
 * Exercises an ordered list of callbacks and the reference-counted notifier that tells its
 * subscribers about a change, batching, vetoing and delivering as it goes. Callbacks write to gLog
 * when they are told, and the tests compare that log, or a counter, with the expected order. The
 * log is shared by the whole file, so the fixture empties it before each test. A subscriber is
 * bound by its address and has to outlive any notification that can still reach it.
 */
#include "common/QLNotifier.h"

#include "platform/Exception.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QStringList gLog;

void LoggingProc(TObject*) {
    gLog.append("proc");
}

void OtherProc(TObject*) {
    gLog.append("other proc");
}

// The name is logged before whenTold runs, so a callback that removes subscribers or drops the
// notifier still leaves its own entry. Events from two Method() calls on one object compare equal,
// which is how a second Add or a Remove recognises it.
struct Subscriber {
    explicit Subscriber(QString name, std::function<void()> whenTold = {})
        : name(std::move(name)), whenTold(std::move(whenTold)) {}
    QString name;
    std::function<void()> whenTold;
    void Changed(TObject* sender) {
        gLog.append(name);
        if (whenTold)
            whenTold();
    }
    TNotifyEvent Method() { return MethodOf<&Subscriber::Changed>(this); }
};

class NotifierTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    TObject owner;
};

} // namespace

TEST_F(NotifierTest, ListHoldsEachSubscriberOnceInOrderOfArrival) {
    Subscriber a{"a"}, b{"b"};
    TQLNotifyList list;
    list.Add(a.Method());
    list.Add(&LoggingProc);
    list.Add(b.Method());
    // The repeated a and LoggingProc are already held and the two empty callbacks are not stored,
    // so seven calls leave a, LoggingProc and b at 0, 1 and 2.
    list.Add(a.Method());
    list.Add(&LoggingProc);
    list.Add(TNotifyEvent());
    list.Add(static_cast<TNotifyProc>(nullptr));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.IsProc(1));
    EXPECT_FALSE(list.IsProc(2));
    EXPECT_EQ(list.IndexOf(b.Method()), 2);
    EXPECT_EQ(list.IndexOf(&OtherProc), -1);
    EXPECT_EQ(list.IndexOf(TNotifyEvent()), -1);

    list.Notify(&owner);
    EXPECT_EQ(gLog, (QStringList{"a", "proc", "b"}));

    // Removing a moves LoggingProc to 0 and b to 1. SetProcs then puts a plain function in b's
    // place, so index 2 is past the end for Delete.
    list.Remove(a.Method());
    list.SetProcs(1, &OtherProc);
    EXPECT_EQ(list.Procs(0), &LoggingProc);
    EXPECT_FALSE(list.Items(0));
    EXPECT_THROW(list.Delete(2), Exception);
}

TEST_F(NotifierTest, UpdatesBatchNotificationsIntoOne) {
    struct Case {
        int begins;
        std::vector<bool> ends; // DoNotify of each EndUpdate
        int told;
    };
    const Case cases[] = {
        {2, {true, true}, 1},  // told once, at the second EndUpdate
        {1, {false}, 0},       // the last level without DoNotify tells nobody
        {0, {true}, 0},        // EndUpdate without BeginUpdate does nothing
        {1, {true, true}, 1},  // nor does one too many
    };
    for (const Case& c : cases) {
        IQLNotifier notifier = TQLNotifier::Create(&owner);
        int told = 0;
        Subscriber s{"s", [&] { ++told; }};
        notifier->NotifyWhenChanged(s.Method());
        for (int i = 0; i < c.begins; ++i)
            notifier->BeginUpdate();
        // Without BeginUpdate nothing would hold this call back, and it would be counted before
        // the lone EndUpdate is tried.
        if (c.begins > 0)
            notifier->Notify(); // held back while the update runs
        for (const bool doNotify : c.ends)
            notifier->EndUpdate(doNotify);
        EXPECT_EQ(told, c.told) << c.begins;
        // A level left above 0 would hold this call back too, and told would stay at c.told.
        notifier->Notify();
        EXPECT_EQ(told, c.told + 1) << "the update level is back to 0";
    }
}

TEST_F(NotifierTest, TheVetoIsAskedOnlyWhenSomeoneListensAndCanSilenceEveryone) {
    IQLNotifier notifier = TQLNotifier::Create(&owner);
    QList<TObject*> asked;
    bool allow = false;
    notifier->OnNotify = [&](TObject* sender, bool& canNotify) {
        asked.append(sender);
        canNotify = allow;
    };
    notifier->Notify();
    EXPECT_TRUE(asked.isEmpty());

    notifier->NotifyWhenChanged(&LoggingProc);
    notifier->Notify();
    EXPECT_EQ(asked, QList<TObject*>{&owner});
    EXPECT_TRUE(gLog.isEmpty());
    allow = true;
    TObject other;
    // An explicit sender takes the place of the owner, which is what the veto saw when Notify had
    // no argument.
    notifier->Notify(&other);
    EXPECT_EQ(asked.last(), &other);
    EXPECT_EQ(gLog, QStringList{"proc"});
}

TEST_F(NotifierTest, ASubscriberLeavingDuringANotificationIsNotToldAgainNorAreOthersSkipped) {
    IQLNotifier notifier = TQLNotifier::Create(&owner);
    Subscriber a{"a"}, b{"b"}, c{"c"};
    // In the first round a removes itself, which must not make the loop skip b, and b removes c
    // before its turn comes. The second round finds only b.
    a.whenTold = [&] { notifier->RemoveNotify(a.Method()); };
    b.whenTold = [&] { notifier->RemoveNotify(c.Method()); };
    notifier->NotifyWhenChanged(a.Method());
    notifier->NotifyWhenChanged(b.Method());
    notifier->NotifyWhenChanged(c.Method());
    notifier->Notify();
    EXPECT_EQ(gLog, (QStringList{"a", "b"}));
    gLog.clear();
    notifier->Notify();
    EXPECT_EQ(gLog, QStringList{"b"});
}

TEST_F(NotifierTest, ASubscriberMayDropTheLastReferenceWhileBeingTold) {
    IQLNotifier notifier = TQLNotifier::Create(&owner);
    std::weak_ptr<TQLNotifier> watch = notifier;
    Subscriber a{"a"}, b{"b"};
    a.whenTold = [&] { notifier.reset(); };
    // The shared pointer is null once a has been told, so the calls go through a raw one. The
    // notifier has to stay alive until b is told as well, and the expired weak pointer then shows
    // that it was freed when Notify ended. After that raw must not be used.
    TQLNotifier* raw = notifier.get();
    raw->NotifyWhenChanged(a.Method());
    raw->NotifyWhenChanged(b.Method());
    raw->Notify();
    EXPECT_EQ(gLog, (QStringList{"a", "b"}));
    EXPECT_TRUE(watch.expired());
}

TEST_F(NotifierTest, NotifyMethodServesAsAnotherObjectsChangeEvent) {
    IQLNotifier notifier = TQLNotifier::Create(&owner);
    notifier->NotifyWhenChanged(&LoggingProc);
    const TNotifyEvent event = notifier->NotifyMethod();
    // Equal events let a list that already holds this notifier's method find it again.
    EXPECT_EQ(event, notifier->NotifyMethod());
    event(&owner);
    EXPECT_EQ(gLog, QStringList{"proc"});
}

#pragma once

#include "support/HalvodProcess.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class TCalvane;
class TfrmQVEncounter;
class TfrmQVMainFrame;

// What the walks through the whole program share: the demo data they start from, the program
// run in-process against halvod in its own process, the selection of the group and its notes,
// and a second sign-on that reads what halvod holds.

inline const QString kSignatureCode = QStringLiteral("DEMOSIG1"); // the demo provider's
constexpr qint64 kUser = 10001;
// Found by "Last 4" with the initial, in this order: Alpha, then Alfa with a last four of her own.
inline const QString kFirst = QStringLiteral("Z1001"), kSecond = QStringLiteral("Z1002");
constexpr qint64 kFirstDFN = 100001, kSecondDFN = 100002;

// The entry of Entries whose Key is Value, and its index in At; throws when the demo seed lacks it.
QJsonObject EditedEntry(const QJsonArray& Entries, const QString& Key, qint64 Value, int& At);

// The demo data with what a road needs and the demo leaves as it is: each patient found by his
// own last four, the first without an open consult, no title question, the encounter asked for
// at every note of the location, whose default provider is the user.
void RoadSeed(QJsonObject& Seed, qint64 Location);
QJsonObject DemoSeed();

// The class of every window shown besides the main one, in order. A window of the program's own
// forms the road does not expect is cancelled, so that a failing road ends.
class TWindowsShown : public QObject {
public:
    explicit TWindowsShown(QStringList Expected);
    ~TWindowsShown() override;
    QStringList Shown;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QStringList FExpected;
};

// On the shown main window: the patients added by their last four (both road patients unless
// named), the location found by LocationStart chosen and the group note page opened; throws
// when it does not open.
TfrmQVEncounter& OpenGroupNotePage(TfrmQVMainFrame& Main, const QString& LocationStart, qint64 Location,
                                   const QStringList& Last4s = {kFirst, kSecond});
// The same, and the notes created.
TfrmQVEncounter& OpenGroupNotes(TfrmQVMainFrame& Main, const QString& LocationStart, qint64 Location,
                                const QStringList& Last4s = {kFirst, kSecond});

// A click on the patient's row of the group note page's list, as the user chooses him alone.
void ClickPatientRow(TfrmQVEncounter& Page, int Row);

struct TRoad {
    int Status = -1;
    // Caption + ": " + text of every message box shown.
    QStringList Boxes;
    QStringList Windows;
};

// The program run in-process against Server, signed on as the demo provider: Walk runs on its
// main window once shown, then the program is exited. A message box is answered by its caption
// from Answers, with OK otherwise; a window not of the classes Expected is cancelled.
TRoad RunTheProgram(const HalvodProcess& Server, const std::function<void(TfrmQVMainFrame&)>& Walk,
                    const std::map<QString, int>& Answers, const QStringList& Expected);

// The reply lines of a call with literal parameters.
QStringList Reply(TCalvane& Broker, const QString& RPCName, const QStringList& Literals = {});
// The first reply line of a call without parameters.
QString CallOn(TCalvane& Broker, const QString& RPCName);

#pragma once

#include "common/TabulonDates.h"

#include <QChar>
#include <QString>

// The calls that fill the user, the patient and the encounter (User.h, Patient.h,
// Encounter.h).

// "QLWU USERINFO" read piece by piece; TUser derives the rest.
struct TUserInfo {
    qint64 DUZ = 0;
    QString Name;
    int UserClass = 0;
    bool CanSignOrders = false;
    bool IsProvider = false;
    int OrderRole = 0;
    bool NoOrdering = false;
    int DTIME = 300;
    int CountDown = 10;
    bool EnableVerify = false;
    bool NotifyAppsWM = false;
    int PtMsgHang = 5;
    QString Domain;
    qint64 Service = 0;
    int AutoSave = 180;
    int InitialTab = 1;
    bool UseLastTab = false;
    bool EnableActOneStep = false;
    bool WebAccess = false;
    QString IsRPL;
    QString RPLList;
    bool HasCorTabs = false;
    bool HasRptTab = false;
    bool IsReportsOnly = false;
    bool ToolsRptEdit = true;
    bool DisableHold = false;
    bool GECStatusCheck = false;
    QString StationNumber;
    bool IsProductionAccount = false;
    QString JobNumber;
    bool EvaluateRemCoverSheetOnDialogFinish = false;
};
// With the restricted-list and reports-only flags derived; WebAccess means only that the server
// grants it (TUser also needs a way to open web addresses).
void LoadUserInfo(TUserInfo& Info);
QString FetchDefaultPrinter(qint64 UserIEN, qint64 Location);
// May the user write group notes at all: the start-up check.
bool IsQVUserAuthorized();

// "QLWPT SELECT". A call that could not be made leaves every field as for an empty reply.
struct TPtSelect {
    QString Name;
    QString ICN;
    QString SSN;
    TTBDateTime DOB = -1;
    int Age = 0;
    QChar Sex = u'U';
    qint64 LocationIEN = 0;
    QString Location; // the ward; not empty for an inpatient
    QString RoomBed;
    qint64 SpecialtyIEN = 0;
    QString SpecialtySvc;
    QString CWAD;
    bool Restricted = false;
    TTBDateTime AdmitTime = -1;
    bool ServiceConnected = false;
    int SCPercent = 0;
    QString WardService;
    QString PrimaryTeam;
    QString PrimaryProvider;
    QString MHTC;
    QString Attending;
    QString Associate;
    QString InProvider;
};
void SelectPatient(const QString& DFN, TPtSelect& Info);

struct TEncounterText {
    QString LocationName;
    QString LocationAbbr;
    QString RoomBed;
    QString ProviderName;
};
void LoadEncounterText(const QString& DFN, qint64 Location, qint64 Provider, TEncounterText& Text);

// The ICD-10 implementation date; 1 October 2014 when the server names none. A reply the server
// cannot read as a date raises EConvertError.
TTBDateTime FetchICD10Date();

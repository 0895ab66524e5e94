#pragma once

#include "common/Inspectable.h"
#include "rCoreObjects.h"

#include "platform/Component.h"

#include <QString>

// The signed-on user, as "QLWU USERINFO" describes him; read once, when created.
class TUser : public TObject, public IInspectable {
public:
    TUser();
    // What the debug view shows of it.
    QString InspectedClassName() const override;
    QList<TInspectedField> InspectedFields() const override;

    qint64 DUZ() const { return FInfo.DUZ; }
    const QString& Name() const { return FInfo.Name; }
    int UserClass() const { return FInfo.UserClass; }
    bool CanSignOrders() const { return FInfo.CanSignOrders; }
    bool IsProvider() const { return FInfo.IsProvider; }
    int OrderRole() const { return FInfo.OrderRole; }
    bool NoOrdering() const { return FInfo.NoOrdering; }
    bool EnableVerify() const { return FInfo.EnableVerify; }
    bool EnableActOneStep() const { return FInfo.EnableActOneStep; }
    // Seconds of inactivity before the program closes, and of its closing count-down.
    int DTIME() const { return FInfo.DTIME; }
    int CountDown() const { return FInfo.CountDown; }
    const QString& CurrentPrinter() const { return FCurrentPrinter; }
    bool NotifyAppsWM() const { return FInfo.NotifyAppsWM; }
    const QString& Domain() const { return FInfo.Domain; }
    int PtMsgHang() const { return FInfo.PtMsgHang; }
    qint64 Service() const { return FInfo.Service; }
    int AutoSave() const { return FInfo.AutoSave; }
    int InitialTab() const { return FInfo.InitialTab; }
    bool UseLastTab() const { return FInfo.UseLastTab; }
    bool WebAccess() const { return FInfo.WebAccess; }
    // "1" when the user may only see the patients of his restricted list, RPLList.
    const QString& IsRPL() const { return FInfo.IsRPL; }
    const QString& RPLList() const { return FInfo.RPLList; }
    bool HasCorTabs() const { return FInfo.HasCorTabs; }
    bool HasRptTab() const { return FInfo.HasRptTab; }
    bool IsReportsOnly() const { return FInfo.IsReportsOnly; }
    bool ToolsRptEdit() const { return FInfo.ToolsRptEdit; }
    bool DisableHold() const { return FInfo.DisableHold; }
    bool GECStatus() const { return FInfo.GECStatusCheck; }
    const QString& StationNumber() const { return FInfo.StationNumber; }
    bool IsProductionAccount() const { return FInfo.IsProductionAccount; }
    const QString& JobNumber() const { return FInfo.JobNumber; }

private:
    TUserInfo FInfo;
    QString FCurrentPrinter;
};

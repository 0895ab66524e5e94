/*
 * Loads the user first, since the printer call needs his DUZ.
 */
#include "User.h"

#include "uCore.h"

TUser::TUser() {
    LoadUserInfo(FInfo);
    FInfo.WebAccess = FInfo.WebAccess && URLOpenerLoaded();
    FCurrentPrinter = FetchDefaultPrinter(FInfo.DUZ, 0);
}

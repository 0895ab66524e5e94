#include "ClinicalHandlers.h"

#include "ConsultHandlers.h"
#include "DebugReportHandlers.h"
#include "DocumentHandlers.h"
#include "NoteTitleHandlers.h"
#include "PatientHandlers.h"
#include "PatientListHandlers.h"
#include "SensitiveRecordHandlers.h"
#include "SigningHandlers.h"
#include "UserInfoHandlers.h"

void RegisterClinicalHandlers(RpcDispatcher& dispatcher) {
    RegisterUserInfoHandlers(dispatcher);
    RegisterPatientHandlers(dispatcher);
    RegisterPatientListHandlers(dispatcher);
    RegisterSensitiveRecordHandlers(dispatcher);
    RegisterNoteTitleHandlers(dispatcher);
    RegisterDocumentHandlers(dispatcher);
    RegisterSigningHandlers(dispatcher);
    RegisterConsultHandlers(dispatcher);
    RegisterDebugReportHandlers(dispatcher);
}

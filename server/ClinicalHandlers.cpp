/*
 * Passes the one dispatcher to the registration function of each clinical handler group in turn,
 * so that a single call at start-up makes their procedures known.
 */
#include "ClinicalHandlers.h"

#include "ConsultHandlers.h"
#include "DebugReportHandlers.h"
#include "DocumentHandlers.h"
#include "EncounterFormHandlers.h"
#include "EncounterHandlers.h"
#include "NoteLinkHandlers.h"
#include "NoteTitleHandlers.h"
#include "PatientHandlers.h"
#include "PatientListHandlers.h"
#include "ProblemEditHandlers.h"
#include "SensitiveRecordHandlers.h"
#include "SigningHandlers.h"
#include "UserInfoHandlers.h"
#include "VisitHandlers.h"
#include "VitalsHandlers.h"

// A new handler group needs its header included above and a call here; without the call its
// procedures are not registered through this function. The dispatcher is only passed on, and
// nothing is returned or checked between the calls.
void RegisterClinicalHandlers(RpcDispatcher& dispatcher) {
    RegisterUserInfoHandlers(dispatcher);
    RegisterPatientHandlers(dispatcher);
    RegisterPatientListHandlers(dispatcher);
    RegisterSensitiveRecordHandlers(dispatcher);
    RegisterNoteTitleHandlers(dispatcher);
    RegisterDocumentHandlers(dispatcher);
    RegisterSigningHandlers(dispatcher);
    RegisterConsultHandlers(dispatcher);
    RegisterVisitHandlers(dispatcher);
    RegisterEncounterFormHandlers(dispatcher);
    RegisterEncounterHandlers(dispatcher);
    RegisterNoteLinkHandlers(dispatcher);
    RegisterProblemEditHandlers(dispatcher);
    RegisterVitalsHandlers(dispatcher);
    RegisterDebugReportHandlers(dispatcher);
}

/*
 * Keeps each behaviour meant for the plug-in as one encoded text in FCustomBehaviors, which serves
 * both to drop repeats and to replay everything in a full pass. The registering methods end in
 * SendCustomBehavior, which stores the text first and then, depending on FDataHasBeenRegistered,
 * starts the pass or sends the new entry alone. Requests from the plug-in enter at
 * HandleDataRequest, where one bit tells a key mapping from a call for window data.
 * FTrying2Register stops a pass from starting inside another.
 */
#include "MasterScreenReader.h"

#include "CustomBehaviorText.h"
#include "FormClassRegistry.h"
#include "ScreenReaderExceptions.h"

#include "platform/Exception.h"

#include <QScopedValueRollback>

namespace {

// The behaviour types of the plug-in, named after what sends them. A class behaviour goes as 2,
// then 5; an MSAA class as 4, then 3, which alone marks a form class that is no dialog.
enum TBehaviorType {
    btDictionaryChange = 1,
    btClassBehavior = 2,
    btClassName = 3,
    btMSAAClass = 4,
    btClassBehaviorSecond = 5,
    btKeyMapping = 6,
    btKeyDescription = 7,
    btRegistrationMarker = 8,
};

constexpr int KeyMappingRequest = 0x100000;
// Clears just the request bit from a 24-bit value: 0x100003 leaves key number 3.
constexpr int KeyNumberMask = 0xEFFFFF;

const QString DialogRole = QStringLiteral("Dialog");

// Stored texts go out with every part as a text, empty ones too.
bool SendStored(const QString& Text) {
    const TCustomBehavior behavior = DecodeCustomBehavior(Text);
    return SRRegisterCustomBehavior(behavior.BehaviorType, behavior.Before, behavior.After);
}

} // namespace

TMasterScreenReader::TMasterScreenReader(TRegistrationContext& Context) : FContext(Context) {}

TMasterScreenReader::~TMasterScreenReader() {
    SRShutDown();
}

void TMasterScreenReader::RegisterCustomClassBehavior(const QString& Before, const QString& After) {
    SendCustomBehavior(Before, After, btClassBehavior);
    SendCustomBehavior(Before, After, btClassBehaviorSecond);
}

void TMasterScreenReader::RegisterClassAsMSAA(const QString& ClassName) {
    SendCustomBehavior(ClassName, QString(), btMSAAClass);
    SendCustomBehavior(ClassName, QString(), btClassName);
}

void TMasterScreenReader::AddComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) {
    FEventHandlers.Add(Event);
}

void TMasterScreenReader::RemoveComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) {
    FEventHandlers.Remove(Event);
}

void TMasterScreenReader::Speak(const QString& Text) {
    if (SpeakTextBound() && !Text.isEmpty())
        SRSpeakText(Text);
}

void TMasterScreenReader::RegisterDictionaryChange(const QString& Before, const QString& After) {
    SendCustomBehavior(Before, After, btDictionaryChange);
}

void TMasterScreenReader::RegisterCustomKeyMapping(const QString& Key, const TKeyMapProcedure& Proc,
                                                   const QString& ShortDescription, const QString& LongDescription) {
    // Procedures are only ever appended, so a key's number is its position counted from 1 and
    // stays valid. The second mapping sends "2" as its After text, and its descriptions go under
    // "short2" and "long2".
    FKeyProc.push_back(Proc);
    const QString number = QString::number(FKeyProc.size());
    SendCustomBehavior(Key, number, btKeyMapping);
    for (const auto& [prefix, description] :
         {std::pair{QStringLiteral("short"), ShortDescription}, std::pair{QStringLiteral("long"), LongDescription}}) {
        // The limit covers the whole "short1=..." text, so the first mapping's short description
        // has 7 characters fewer to use. The key mapping itself has already been registered when
        // this is raised.
        if ((prefix + number + u'=' + description).size() > MaxBehaviorPartLength)
            throw Exception(QStringLiteral("Key Mapping description for %1 exceeds 255 characters").arg(Key));
        SendCustomBehavior(prefix + number, description, btKeyDescription);
    }
}

void TMasterScreenReader::MarkFormClassNotDialog(const QString& ClassName) {
    SendCustomBehavior(ClassName, QString(), btClassName);
}

void TMasterScreenReader::SendCustomBehavior(const QString& Before, const QString& After, int BehaviorType) {
    const QString text = EncodeCustomBehavior({BehaviorType, Before, After});
    // The encoded text includes the type, so one class name under types 2 and 5 makes two entries,
    // while "TEdit" and "tedit" under the same type make one.
    if (FCustomBehaviors.contains(text, Qt::CaseInsensitive))
        return;
    FCustomBehaviors.append(text);
    // Until a pass has gone through, the next pass sends it with everything else kept.
    if (!FDataHasBeenRegistered)
        RegisterAllBehaviors();
    else
        SRRegisterCustomBehavior(BehaviorType, Before, After.isEmpty() ? std::nullopt : std::optional(After));
}

// Only stores and never sends: the pass sends the returned texts itself, ahead of the rest of the
// list.
QString TMasterScreenReader::Remember(const TCustomBehavior& Behavior) {
    const QString text = EncodeCustomBehavior(Behavior);
    if (!FCustomBehaviors.contains(text, Qt::CaseInsensitive))
        FCustomBehaviors.append(text);
    return text;
}

// Gives two texts, types 2 and 5, for each registered form class not marked otherwise. The name is
// lowered for the lookup because NotDialogClasses holds lower case.
QStringList TMasterScreenReader::RegisterDialogForms() {
    QStringList texts;
    for (const QString& name : RegisteredFormClasses())
        if (!FContext.NotDialogClasses.contains(name.toLower()))
            for (const int type : {btClassBehavior, btClassBehaviorSecond})
                texts.append(Remember({type, name, DialogRole}));
    return texts;
}

void TMasterScreenReader::RegisterAllBehaviors() {
    // A registration made while a pass runs comes back here through SendCustomBehavior. It can
    // return at once, since its text is already in the list that the running pass is walking.
    if (FTrying2Register)
        return;
    const QScopedValueRollback trying(FTrying2Register, true);
    if (!FContext.ApplicationInitialized) {
        FContext.PassPutOff = true;
        return;
    }
    try {
        // The plug-in learns every form class before anything refers to them.
        QStringList first = RegisterDialogForms();
        first.append(Remember({btRegistrationMarker, QString(), QString()}));
        for (const QString& text : first)
            if (!SendStored(text))
                return;
        // By index: what the plug-in's calls lead to registering meanwhile goes in this pass too.
        for (qsizetype i = 0; i < FCustomBehaviors.size(); ++i)
            if (const QString text = FCustomBehaviors[i];
                !first.contains(text, Qt::CaseInsensitive) && !SendStored(text))
                return;
        // Reached only when every send succeeded. After a refusal or an exception the flag stays
        // false, and the next new behaviour starts the whole pass again from the forms.
        FDataHasBeenRegistered = true;
    } catch (...) {
        HandleSRException(std::current_exception());
    }
}

void TMasterScreenReader::HandleDataRequest(KWHWND WindowHandle, int DataRequest) {
    if (DataRequest & KeyMappingRequest) {
        const int number = DataRequest & KeyNumberMask;
        // Number 0 and numbers beyond the list are ignored; 0x100002 runs FKeyProc[1].
        if (number != 0 && number - 1 < static_cast<int>(FKeyProc.size())) {
            // The copy keeps the procedure alive if a push_back moves the vector's elements while
            // it runs.
            const TKeyMapProcedure proc = FKeyProc[number - 1]; // it may map further keys
            proc();
        }
        return;
    }
    TComponentDataAnswer answer;
    // The status starts as the request bits. The handlers then run in order on this one answer, so
    // each sees what earlier ones filled in, and it is sent even when there are no handlers.
    answer.DataStatus = DataRequest;
    for (int i = 0; i < FEventHandlers.Count(); ++i)
        FEventHandlers.Methods(i)(WindowHandle, answer);
    SRComponentData(WindowHandle, answer);
}

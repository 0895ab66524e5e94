#pragma once

#include <QString>
#include <functional>

class TJOVData;
class TJOVProviderList;

// What the encounter data reaches above its layer: the encounter editor, its primary-provider
// question and whether the main window is closing. The editor and the application fill them at
// start-up; tests script them. An empty hook does what a user who cannot be asked would: the
// editor does not run, no provider is chosen, the main window is not closing.
struct TJOVEditorHooks {
    // EditEncounter: True when the user confirmed and the encounter was saved.
    std::function<bool(TJOVData& JOVData, bool GroupMode)> EditEncounter;
    // EnsurePrimaryProvider: True when there is still no primary provider.
    std::function<bool(TJOVProviderList& Providers, TJOVData& JOVData, const QString& PatientName)>
        EnsurePrimaryProvider;
    std::function<bool()> MainFormClosing;
};

TJOVEditorHooks& JOVEditorHooks();

#pragma once

#include "AccessibilityException.h"

#include <QString>

class TComponent;

// The rules the framework's components apply when they are created: each needs an owner, a form
// (or, where allowed, a data module), and a form carries one accessibility manager only. A broken
// rule raises EKW508AccessibilityException, which aborts the creation. ComponentClassName is the
// class of the component being created; a manager is required only while a form is designed,
// which never happens here.
void CheckComponentPlacement(const QString& ComponentClassName, const TComponent* Component,
                             const TComponent* Owner, bool AllowDataModule, bool RequireManager);

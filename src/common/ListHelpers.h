#pragma once

#include "platform/Exception.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>
#include <memory>

// How QuickCopy reaches the lines of a memo, rich edit, list or combo box without knowing the
// control: the control implements it. A rich edit reads and writes plain text here whatever its
// mode, and after SetLines puts its caret at the end of the text.
class ILineAccess {
public:
    enum class TLineKind {
        lkLines,
        // The lines object of a rich edit: refused, so that callers pass the control itself.
        lkRichEditLines,
        // An object that holds no lines QuickCopy knows, e.g. from a resolver of any control.
        lkUnsupported,
    };

    virtual ~ILineAccess() = default;
    virtual QString ClassName() const = 0;
    virtual TLineKind LineKind() const { return TLineKind::lkLines; }
    virtual QStringList Lines() const = 0;
    virtual void SetLines(const QStringList& Lines) = 0;
};

class QuickCopyError : public Exception {
public:
    using Exception::Exception;
};

// Both lists must exist; Dest ends with exactly the lines of Src.
void AssignLines(const TStringList& Src, TStringList& Dest);
// An empty Src leaves Dest untouched, without change events.
void AppendLines(const TStringList& Src, TStringList& Dest);
void InvertList(TStringList& List);

// Copies every line of From over the lines of To; attached objects are not copied. Throws
// QuickCopyError, before anything is copied, when either side is refused. True when done.
bool QuickCopy(const TStringList& From, TStringList& To);
bool QuickCopy(const TStringList& From, ILineAccess& To);
bool QuickCopy(const ILineAccess& From, TStringList& To);
bool QuickCopy(const ILineAccess& From, ILineAccess& To);

// With FreeObjects, the objects the lines carry are freed last to first, then the list; List is
// left null. A null List is left alone.
void FreeListWithObjects(std::unique_ptr<TStringList>& List, bool FreeObjects);
void FreeObjectList(std::unique_ptr<TStringList>& List);

// halvod's reading of an encounter save list ("QLWJOV SAVE") on whatever lines a client sends.
//
// What must hold: the list is refused with a procedure fault or read whole; a list read names
// its patient, a date and a one-letter category, and every item carries pieces 2 to 9 and a code.
#include "FuzzSupport.h"

#include "RpcFault.h"
#include "VisitSaveList.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const QStringList lines = text.split(u'\n');
    try {
        const VisitSaveList list = ReadVisitSaveList(lines);
        FUZZ_CHECK_MSG(list.HasDfn && !list.Date.isEmpty() && list.Category.size() == 1, Visible(text));
        for (const SavedItem& item : list.Items)
            FUZZ_CHECK_MSG(item.Pieces.size() == 8 && !item.Code().isEmpty(), Visible(text));
        FUZZ_CHECK_MSG(list.Providers.size() + list.Items.size() <= lines.size(), Visible(text));
    } catch (const RpcFault& refused) {
        FUZZ_CHECK_MSG(!refused.Message().isEmpty(), Visible(text));
    }
    return 0;
}

// halvod's reading of an encounter save list ("QLWJOV SAVE") on whatever lines a client sends.
//
// What must hold: the list is refused with a procedure fault or read whole; a list read names
// its patient, a date and a one-letter category, and every item carries pieces 2 to 9 and a code;
// a list written back from what was read reads as the same fields.
#include "FuzzSupport.h"

#include "RpcFault.h"
#include "VisitSaveList.h"

#include <QStringList>

namespace {

// The save list a client would send for what was read: one line per field, items numbered in
// order, a "COM" line for each comment.
QStringList WrittenBack(const VisitSaveList& List) {
    QStringList lines{QStringLiteral("HDR^") + (List.Inpatient ? "1" : "0"), "VST^DT^" + List.Date,
                      "VST^PT^" + QString::number(List.Dfn), "VST^HL^" + QString::number(List.Location),
                      "VST^VC^" + List.Category};
    if (List.Parent)
        lines += "VST^PR^" + QString::number(*List.Parent);
    if (List.OutsideLocation)
        lines += "VST^OL^" + *List.OutsideLocation;
    for (auto answer = List.Answers.cbegin(); answer != List.Answers.cend(); ++answer) {
        const QString tag = answer.key() == QStringLiteral("shad") ? QStringLiteral("SHD") : answer.key().toUpper();
        lines += QStringLiteral("VST^%1^%2").arg(tag).arg(answer.value());
    }
    for (const SavedProvider& provider : List.Providers)
        lines += QStringLiteral("PRV%1^%2^^^^%3")
                     .arg(provider.Delete ? "-" : "")
                     .arg(provider.Ien)
                     .arg(provider.Primary ? "1" : "");
    for (int i = 0; i < List.Items.size(); ++i) {
        const SavedItem& item = List.Items[i];
        const QString number = QString::number(i + 1);
        lines += item.Kind + (item.Delete ? "-^" : "+^") + item.Pieces.join(u'^') + u'^' + number;
        if (item.Comment)
            lines += "COM^" + number + u'^' + *item.Comment;
    }
    return lines;
}

bool SameFields(const VisitSaveList& A, const VisitSaveList& B) {
    const auto sameProviders = [&] {
        for (int i = 0; i < A.Providers.size(); ++i)
            if (A.Providers[i].Ien != B.Providers[i].Ien || A.Providers[i].Delete != B.Providers[i].Delete ||
                A.Providers[i].Primary != B.Providers[i].Primary)
                return false;
        return true;
    };
    const auto sameItems = [&] {
        for (int i = 0; i < A.Items.size(); ++i)
            if (A.Items[i].Kind != B.Items[i].Kind || A.Items[i].Delete != B.Items[i].Delete ||
                A.Items[i].Pieces != B.Items[i].Pieces || A.Items[i].Comment != B.Items[i].Comment)
                return false;
        return true;
    };
    return A.HasDfn == B.HasDfn && A.Dfn == B.Dfn && A.Location == B.Location && A.Date == B.Date &&
           A.Category == B.Category && A.Inpatient == B.Inpatient && A.Parent == B.Parent &&
           A.OutsideLocation == B.OutsideLocation && A.Answers == B.Answers &&
           A.Providers.size() == B.Providers.size() && A.Items.size() == B.Items.size() && sameProviders() &&
           sameItems();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const QStringList lines = text.split(u'\n');
    try {
        const VisitSaveList list = ReadVisitSaveList(lines);
        FUZZ_CHECK_MSG(list.HasDfn && !list.Date.isEmpty() && list.Category.size() == 1, Visible(text));
        for (const SavedItem& item : list.Items)
            FUZZ_CHECK_MSG(item.Pieces.size() == 8 && !item.Code().isEmpty(), Visible(text));
        FUZZ_CHECK_MSG(list.Providers.size() + list.Items.size() <= lines.size(), Visible(text));
        const QStringList written = WrittenBack(list);
        try {
            FUZZ_CHECK_MSG(SameFields(ReadVisitSaveList(written), list), Visible(written.join(u'\n')));
        } catch (const RpcFault& refused) {
            FuzzFail(__FILE__, __LINE__, "the list written back is refused",
                     refused.Message() + "\n" + Visible(written.join(u'\n')));
        }
    } catch (const RpcFault& refused) {
        FUZZ_CHECK_MSG(!refused.Message().isEmpty(), Visible(text));
    }
    return 0;
}

/*
 * Builds the text spoken for one list view row by walking its columns and collecting a header and
 * a cell field for each. The declared column widths decide which columns are spoken. Picture texts
 * come from a single function shared by the whole program, which is called again for each spoken
 * cell and may be absent.
 */
#include "ListViewItemText.h"

#include "KW508AccessibilityManager.h"

#include "controls/CaptionListView.h"

#include <QStringList>

namespace {

// A local static is built on first use, so the function can be installed even while other static
// objects are still being set up.
TListViewImageTexts& ImageTexts() {
    static TListViewImageTexts texts;
    return texts;
}

int DeclaredWidth(const TCaptionListView& List, int Column) {
    return List.isColumnHidden(Column) ? 0 : List.ColumnWidthSetting(Column);
}

QString Joined(const QString& First, const QString& Second) {
    if (First.isEmpty())
        return Second;
    return Second.isEmpty() ? First : First + u' ' + Second;
}

} // namespace

void SetListViewImageTexts(TListViewImageTexts Texts) {
    ImageTexts() = std::move(Texts);
}

void GetListViewItemText(QWidget* ListView, int Row, QString& Text) {
    Text.clear();
    auto* list = dynamic_cast<TCaptionListView*>(ListView);
    if (!list || Row < 0 || Row >= list->Count())
        return;
    const TCaptionListModel& model = list->Model();
    TKW508AccessibilityManager* manager = ManagerOfControl(list);
    const TColumnList* columns = manager ? manager->GetAccessCols(list) : nullptr;
    const auto blank = [&](int Column) { return columns && columns->GetColumn(Column); };
    const auto image = [&](int Column) { return ImageTexts() ? ImageTexts()(list, Row, Column) : QString(); };
    const auto cell = [&](int Column) {
        const QString text = model.CellText(Row, Column);
        return text.isEmpty() && blank(Column) ? QStringLiteral("blank") : text;
    };
    const auto header = [&](int Column) {
        const QString caption = model.ColumnCaption(Column);
        return caption.isEmpty() ? QStringLiteral("blank header") : caption;
    };
    QStringList fields;
    const int columnCount = model.columnCount();
    // A list without columns gets width 1, so its item is still spoken, but without a header.
    const int first = columnCount > 0 ? DeclaredWidth(*list, 0) : 1;
    if (first != 0 && first >= -3) {
        if (columnCount > 0)
            fields << header(0);
        fields << Joined(image(0), cell(0));
    }
    for (int column = 1; column < columnCount; ++column) {
        const int width = DeclaredWidth(*list, column);
        if (width == 0 || width == -2 || width < -3)
            continue;
        fields << header(column) << Joined(image(column), cell(column));
    }
    // Cells with neither text nor picture go before the commas are added: headers Name and Date
    // with cells "Smith" and empty give "Name, Smith, Date,".
    fields.removeAll(QString());
    for (QString& field : fields)
        field += u',';
    Text = fields.join(u' ');
}

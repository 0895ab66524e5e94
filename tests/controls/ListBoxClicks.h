#pragma once

#include "controls/QLListBox.h"

#include <QTest>

// A click in the check-box gutter of a row, as the user checks a line.
inline void ClickCheck(TQLListBox& List, int Row) {
    const QRect rect = List.visualRect(List.Model().index(Row));
    QTest::mouseClick(List.viewport(), Qt::LeftButton, {}, QPoint(5, rect.center().y()));
}

// A click on the text of a row, as the user chooses a line.
inline void ClickRow(TQLListBox& List, int Row) {
    QTest::mouseClick(List.viewport(), Qt::LeftButton, {}, List.visualRect(List.Model().index(Row)).center());
}

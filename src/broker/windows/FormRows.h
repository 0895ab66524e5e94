#pragma once

#include <QFormLayout>
#include <QLabel>
#include <QString>

// Names the labels a form layout made for its rows from their captions: "cap" and the caption's
// letters and digits ("Port Number:" gives capPortNumber).
inline void NameRowLabels(QFormLayout* Rows) {
    for (int row = 0; row < Rows->rowCount(); ++row)
        if (QLayoutItem* item = Rows->itemAt(row, QFormLayout::LabelRole))
            if (auto* label = qobject_cast<QLabel*>(item->widget()); label && label->objectName().isEmpty()) {
                QString name = QStringLiteral("cap");
                for (const QChar c : label->text())
                    if (c.isLetterOrNumber())
                        name += c;
                label->setObjectName(name);
            }
}

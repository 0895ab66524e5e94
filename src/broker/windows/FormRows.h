#pragma once

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QString>

// "btn" and the caption's letters and digits ("&OK" gives btnOK).
inline QString CaptionName(const QString& Prefix, const QString& Caption) {
    QString name = Prefix;
    for (const QChar c : Caption)
        if (c.isLetterOrNumber())
            name += c;
    return name;
}

// Names the buttons a button box made from their captions ("&OK" gives btnOK).
inline void NameButtons(QDialogButtonBox* Buttons) {
    for (QAbstractButton* button : Buttons->buttons())
        if (button->objectName().isEmpty())
            button->setObjectName(CaptionName(QStringLiteral("btn"), button->text()));
}

// Names the labels a form layout made for its rows from their captions: "cap" and the caption's
// letters and digits ("Port Number:" gives capPortNumber).
inline void NameRowLabels(QFormLayout* Rows) {
    for (int row = 0; row < Rows->rowCount(); ++row)
        if (QLayoutItem* item = Rows->itemAt(row, QFormLayout::LabelRole))
            if (auto* label = qobject_cast<QLabel*>(item->widget()); label && label->objectName().isEmpty())
                label->setObjectName(CaptionName(QStringLiteral("cap"), label->text()));
}

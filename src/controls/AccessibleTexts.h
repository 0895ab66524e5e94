#pragma once

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

// The texts a form's accessibility manager gives its controls, by control name. Until the
// manager reads its table they are the controls' Qt accessible names.
using TAccessibleTexts = std::vector<std::pair<QString, QString>>;

inline void ApplyAccessibleTexts(QWidget* Form, const TAccessibleTexts& Texts) {
    for (const auto& [name, text] : Texts)
        if (auto* control = Form->findChild<QWidget*>(name))
            control->setAccessibleName(text);
}

/*
 * Orders two list subscripts by splitting them at unquoted commas and comparing the components
 * pairwise, where the first pair that differs decides. A component remembers whether a quote
 * occurred in it, because the quotes themselves are dropped from its text.
 */
#include "SubscriptOrder.h"

#include "platform/StringList.h"

#include <QList>
#include <QRegularExpression>
#include <optional>

namespace {

struct Component {
    QString Text;
    bool Quoted = false;
};

// Commas inside quotes belong to the component; a doubled quote inside quotes is one quote.
QList<Component> Components(const QString& subscript) {
    // Starting with one component means an empty subscript gives one empty text rather than no
    // component.
    QList<Component> parts(1);
    bool inQuotes = false;
    for (qsizetype i = 0; i < subscript.size(); ++i) {
        const QChar c = subscript[i];
        // This test must come before the plain quote: "A""B" gives A"B, while closing and
        // reopening the quotes would lose the inner one.
        if (c == u'"' && inQuotes && i + 1 < subscript.size() && subscript[i + 1] == u'"') {
            parts.back().Text += c;
            ++i;
        } else if (c == u'"') {
            inQuotes = !inQuotes;
            parts.back().Quoted = true;
        } else if (c == u',' && !inQuotes) {
            parts.append(Component());
        } else {
            parts.back().Text += c;
        }
    }
    return parts;
}

// Plain decimal numbers only: "1e3", "inf" or " 2" stay text.
std::optional<double> Number(const Component& component) {
    static const QRegularExpression decimal(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    // A quoted "10" stays text, so it sorts after a bare 11.
    if (component.Quoted || !decimal.match(component.Text).hasMatch())
        return std::nullopt;
    return component.Text.toDouble();
}

int CompareComponents(const Component& a, const Component& b) {
    const std::optional<double> x = Number(a);
    const std::optional<double> y = Number(b);
    if (x && y)
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    if (x || y)
        return x ? -1 : 1;
    return CompareText(a.Text, b.Text);
}

} // namespace

int CompareSubscripts(const QString& a, const QString& b) {
    const QList<Component> x = Components(a);
    const QList<Component> y = Components(b);
    for (qsizetype i = 0; i < x.size() && i < y.size(); ++i)
        if (const int order = CompareComponents(x[i], y[i]); order != 0)
            return order;
    // When the shared components tie, the shorter subscript comes first: 1 before 1,0.
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

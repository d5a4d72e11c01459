#include "run/LayoutNames.h"

#include <QStringView>

namespace {

// Characters that change what a layout's line means around a name: quotes
// (typographic ones count as double quotes), the brackets of labels, frames,
// expressions and counts (guillemets are read as square brackets), "|"
// that joins two labels and ":" that cuts a label's elements.
constexpr char16_t kMeaningful[] = u"\"\u201C\u201D[]\u00AB\u00BB{}()<>|:";

QString CodeOf(QChar c)
{
    return QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

} // namespace

QString LayoutNameRefusal(const QString& name)
{
    const auto refused = [&name](const QString& why) {
        return QStringLiteral("The name <") + name + QStringLiteral("> cannot be used in a layout: ") + why;
    };
    if (name.trimmed().isEmpty())
        return refused(QStringLiteral("it is empty"));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029))
            return refused(QStringLiteral("it holds a line break"));
        if (c.category() == QChar::Other_Control)
            return refused(QStringLiteral("it holds the control character ") + CodeOf(c));
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || c == QChar::ReplacementCharacter || c.isNonCharacter())
            return refused(QStringLiteral("it is not valid text (") + CodeOf(c) + QLatin1Char(')'));
        if (QStringView(kMeaningful).contains(c))
            return refused(QStringLiteral("it holds the character ") + c);
    }
    return QString();
}

QString LayoutFrameName(const QString& name)
{
    QString frame = name;
    for (QChar& c : frame)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.')
            c = u'_';
    return frame;
}

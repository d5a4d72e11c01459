/*
 * Lookups in both directions and a listing, all made by walking the same colour table from its
 * first row. The comparisons are exact, and a lookup that matches no row returns a null string.
 */
#include "toolkit/NamedColors.h"

QString NamedColorValue(const QString& name)
{
    for (const TDefaultColor& row : NamedColorTable())
        if (name == QStringView(row.Name))
            return QString::fromLatin1(row.Value);
    return QString();
}

QString NamedColorName(const QString& hex)
{
    for (const TDefaultColor& row : NamedColorTable())
        if (hex == QLatin1String(row.Value))
            return QString::fromUtf16(row.Name);
    return QString();
}

QStringList NamedColorLabelLines()
{
    QStringList lines;
    // One more than the rows, for the empty line that closes the list.
    lines.reserve(qsizetype(NamedColorTable().size()) + 1);
    for (const TDefaultColor& row : NamedColorTable())
        lines.append(QLatin1Char('[') + QString::fromUtf16(row.Name) + QStringLiteral("]=")
                     + QLatin1String(row.Value));
    lines.append(QString());
    return lines;
}

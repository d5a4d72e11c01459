/*
 * Both functions cut a text into lines and each line at its first "=", then number the "|" values
 * from 1. One collects the numbers of values that differ between two texts and the other keeps the
 * values whose numbers are in a range, so the result of the first can serve as the range of the
 * second.
 */
#include "toolkit/LabelPositions.h"

#include "toolkit/CardRange.h"

#include <QSet>
#include <QStringList>

QString ChangedPositions(const QString& a, const QString& b)
{
    const QStringList linesA = a.split(u'\n');
    QStringList changed;
    for (const QString& lineB : b.split(u'\n')) {
        const qsizetype equals = lineB.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString name = lineB.left(equals);
        const QStringList valuesB = lineB.mid(equals + 1).split(u'|');
        for (const QString& lineA : linesA) {
            const qsizetype equalsA = lineA.indexOf(u'=');
            if (equalsA < 0 || !lineA.startsWith(name))
                continue;
            const QStringList valuesA = lineA.mid(equalsA + 1).split(u'|');
            // The shorter old list repeats: for "x=1|2|3" against "x=1|2", n = 2 meets old value
            // 0, "3" differs from "1", and position 3 is noted. A split gives at least one item
            // even for an empty text, so the modulo never divides by zero.
            for (qsizetype n = 0; n < valuesB.size(); ++n)
                if (valuesB[n] != valuesA[n % valuesA.size()])
                    changed << QString::number(n + 1);
        }
    }
    return changed.isEmpty() ? QString() : CompactRange(changed.join(u','));
}

QString KeepPositions(const QString& text, const QString& range)
{
    // With an empty range the set stays empty and no value is kept. An item that is no number
    // becomes 0, which matches no position.
    QSet<int> kept;
    if (!range.isEmpty())
        for (const QString& item : ExpandRange(range, true))
            kept.insert(item.toInt());
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringList values = line.mid(equals + 1).split(u'|');
        QStringList chosen;
        for (qsizetype n = 0; n < values.size(); ++n)
            if (kept.contains(int(n + 1)))
                chosen << values[n];
        line = line.left(equals + 1) + chosen.join(u'|');
    }
    return lines.join(u'\n');
}

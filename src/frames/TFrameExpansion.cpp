/*
 * Keeps the rows of multi-frame references and turns a marked line into one copy per matching row.
 * MakeFrameMarker supplies the text for the line, AddRow files rows under it, MarkerIn finds it
 * again and LineCopies fills it in.
 */
#include "frames/TFrameExpansion.h"

#include "frames/NameMask.h"

void TFrameExpansion::Clear()
{
    m_rows.clear();
    m_keys.clear();
    m_byMarker.clear();
    m_markers.clear();
    m_markerCounter = kFirstMarkerCounter;
}

QString TFrameExpansion::MakeFrameMarker(const QString& text)
{
    // With the counter at 2, "1,2" becomes "1  ,  2". qMax covers a negative counter passed to
    // SetMarkerCounter.
    const QString pad(qMax(m_markerCounter, 0), QLatin1Char(' '));
    QString marker = text;
    marker.replace(QLatin1Char(','), pad + QLatin1Char(',') + pad);
    ++m_markerCounter;
    return marker;
}

void TFrameExpansion::AddRow(const TFrameExpansionRow& row)
{
    // The separator keeps the joined parts apart, so "a" with "bc" and "ab" with "c" give
    // different keys.
    const QChar unit(0x1F);
    const QString key = row.Marker + unit + row.Coords + unit + row.FrameName;
    if (m_keys.contains(key))
        return;
    m_keys.insert(key);
    auto it = m_byMarker.find(row.Marker);
    if (it == m_byMarker.end()) {
        it = m_byMarker.insert(row.Marker, {});
        m_markers.append(row.Marker);
    }
    // The size before the append is the index the new row is about to get.
    it->append(int(m_rows.size()));
    m_rows.append(row);
}

QString TFrameExpansion::MarkerIn(const QString& line) const
{
    // Markers are tried in the order they were added, so the earliest added wins, not the leftmost
    // in the line.
    for (const QString& marker : m_markers)
        if (!marker.isEmpty() && line.contains(marker))
            return marker;
    return QString();
}

QStringList TFrameExpansion::LineCopies(const QString& line, const QString& marker, QChar frameNameChar,
                                        const std::function<QString(const QString&)>& expandForCard) const
{
    QStringList copies;
    const auto it = m_byMarker.constFind(marker);
    if (it == m_byMarker.constEnd())
        return copies;
    // Rows of one reference share their expression: expand it once.
    QString lastExpression;
    QString expanded;
    for (int i : *it) {
        const TFrameExpansionRow& row = m_rows[i];
        if (!row.Expression.isEmpty()) {
            if (row.Expression != lastExpression) {
                lastExpression = row.Expression;
                expanded = expandForCard ? expandForCard(row.Expression).toUpper() : row.Expression;
            }
            const bool wildcard = expanded.contains(QLatin1Char('*')) || expanded.contains(QLatin1Char('?'));
            if (wildcard ? !MatchesMask(row.FrameName, expanded) : expanded != row.FrameName)
                continue;
        }
        // The marker is replaced first: if it held the frame-name character, replacing that
        // earlier would change the marker and it would no longer be found.
        QString copy = line;
        copy.replace(marker, row.Coords);
        if (!frameNameChar.isNull())
            copy.replace(frameNameChar, row.FrameName);
        copies.append(copy);
    }
    return copies;
}

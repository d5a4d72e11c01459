// The frame expansion table of a deck: a reference that selects several
// frames leaves a marker in its line (the first frame's coordinates with
// blanks around the commas, distinct for every marker) and one row per
// further frame, from which the build repeats the line once per frame.
// Rows are kept in the order they were added, without repeating a
// (marker, coordinates, frame name) triple.
#pragma once

#include <QChar>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

struct TFrameExpansionRow {
    QString Marker;     // the text left in the line
    QString Coords;     // x,y,w,h of one selected frame
    QString Expression; // the braced reference, upper-cased; empty when the row is always drawn
    QString FrameName;  // upper-cased
    QString FirstItem;  // the evaluation's first result with its name suffix
};

class TFrameExpansion {
public:
    static constexpr int kFirstMarkerCounter = 2;

    // No rows, the marker counter back to its start.
    void Clear();

    // The text with every "," widened to n blanks, ",", n blanks (n the
    // marker counter, which then grows by one): the line still reads as
    // the coordinates, and no two markers are equal.
    QString MakeFrameMarker(const QString& text);
    int MarkerCounter() const { return m_markerCounter; }
    void SetMarkerCounter(int counter) { m_markerCounter = counter; }

    // Appends the row unless one with the same marker, coordinates and
    // frame name is there.
    void AddRow(const TFrameExpansionRow& row);
    const QList<TFrameExpansionRow>& Rows() const { return m_rows; }
    int Count() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.isEmpty(); }

    // The distinct markers in the order of their first rows.
    QStringList Markers() const { return m_markers; }
    // The first marker the line holds; empty when none.
    QString MarkerIn(const QString& line) const;

    // The copies of a line holding the marker for one card: one per row of
    // the marker whose expression is empty or, expanded for the card by
    // expandForCard, names the row's frame (a file mask when it holds "*"
    // or "?"). In each copy the marker becomes the row's coordinates and
    // the frame-name character the row's frame name.
    QStringList LineCopies(const QString& line, const QString& marker, QChar frameNameChar,
                           const std::function<QString(const QString&)>& expandForCard) const;

private:
    QList<TFrameExpansionRow> m_rows;
    QSet<QString> m_keys;                 // marker, coordinates and frame name of every row
    QHash<QString, QList<int>> m_byMarker; // rows of each marker, in order
    QStringList m_markers;
    int m_markerCounter = kFirstMarkerCounter;
};

// Plans of the directives that fill cards with copies of other cards:
// COPYCARD (source cards onto destination cards), DUPLEX (fronts on one
// page, their backs mirrored on the next) and FOLD (fronts and backs on one
// page, mirrored around the fold line). The build owns the tables and the
// counters; a planner only writes the entries it plans, skipping positions
// outside the tables. Position 0 is card 1.
//
// Every planner sets message to its first problem, or empties it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <span>
#include <vector>

// text read as an integer; otherwise 0, and, when message is still empty,
// line + ": integer value is not valid <" + text + ">".
int ParseIntOrReport(const QString& text, int line, QString& message);

// COPYCARD: every card k of the table that the destination range names gets
// the source card at the same index of the source range (the sources cycle;
// the first place of k counts) and the turn switch (the F flag). An empty
// source range plans nothing.
void PlanCopyCards(int line, const QString& destination, const QString& source, QString& message, bool turn,
                   std::span<quint8> turnTable, std::span<qint32> copyTable);

// DUPLEX: each front (copies times) at the next position, its back (unless
// it reads 0) in the mirrored column of the same row on the following page,
// whose positions are skipped once the front page is full. positions gets
// the filled positions as "first-last" (1-based), empty when none.
void PlanDuplex(int line, const QString& fronts, const QString& backs, QString& message, int& pageCounter,
                int& columnCounter, QString& positions, std::span<qint32> copyTable, int& nextPosition, int copies,
                int columns, int rows);

// FOLD: fronts fill the upper half of the page (horizontal fold) or its left
// half (vertical), each back in the mirrored row or column of the other half.
// With the horizontal fold the backs are turned, or the fronts instead with
// turnFronts (the R flag). Needs an even number of rows (horizontal) or
// columns (vertical). Counters below 1 start at 1.
void PlanFold(bool horizontal, bool turnFronts, int line, QString& message, int& rowCounter, int& columnCounter,
              QString& positions, std::span<quint8> turnTable, std::span<qint32> copyTable, int& nextPosition,
              int copies, int columns, int rows, const QString& backs, const QString& fronts);

// The card each position receives after the plans, chains followed: when
// card k's source is itself a copy, k gets that copy's source, and so on to
// a card that copies nothing (or itself, or a card outside the table). A
// loop of copies gives each of its cards the card before it on the loop,
// and a chain that runs into a loop ends at the card before the one it
// enters by. 0 where a position receives nothing; linear in the table.
std::vector<qint32> ResolveCopySources(std::span<const qint32> copyTable);

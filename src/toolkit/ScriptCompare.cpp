/*
 * Compares two lists of lines through case-folded keys and walks both from the end to the start,
 * reporting each difference in the original spelling. Lists of equal length are paired by
 * position, so a differing pair is a modification; otherwise a table of longest common subsequence
 * lengths decides between insertion and removal. The table has to be filled before the walk, which
 * only reads it.
 */
#include "toolkit/ScriptCompare.h"

#include "toolkit/TextOps.h"

#include <vector>

namespace {

QString quoted(const QString& line)
{
    return QLatin1Char('"') + line + QLatin1Char('"');
}

} // namespace

void CompareScripts(const QStringList& oldLines, const QStringList& newLines, QStringList& output,
                    bool codes, bool listUnchanged)
{
    const int n = int(oldLines.size());
    const int m = int(newLines.size());
    QStringList oldKey, newKey;
    oldKey.reserve(n);
    newKey.reserve(m);
    for (const QString& line : oldLines)
        oldKey.append(line.toCaseFolded());
    for (const QString& line : newLines)
        newKey.append(line.toCaseFolded());

    // The common tail is walked first and unchanged whatever the table says,
    // so the table only covers what precedes it. Scripts of equal length
    // never consult the table at all.
    int tail = 0;
    while (tail < n && tail < m && oldKey[n - 1 - tail] == newKey[m - 1 - tail])
        ++tail;
    const bool sameCount = n == m;
    const int rows = n - tail, cols = m - tail;
    std::vector<int> table;
    // The size_t casts keep the product from overflowing int, which two scripts of 50,000 unlike
    // lines would otherwise do.
    if (!sameCount)
        table.assign(size_t(rows + 1) * size_t(cols + 1), 0);
    // L may be called only when the counts differ, since the table is empty otherwise, and only
    // with i up to rows and j up to cols.
    auto L = [&](int i, int j) -> int& { return table[size_t(i) * size_t(cols + 1) + size_t(j)]; };
    if (!sameCount) {
        // L(i, j) is the number of lines the first i old and first j new lines can keep in common;
        // row 0 and column 0 stay 0.
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j)
                L(i, j) = oldKey[i - 1] == newKey[j - 1] ? L(i - 1, j - 1) + 1
                                                         : std::max(L(i - 1, j), L(i, j - 1));
    }

    const QChar bar(QLatin1Char('|'));
    QStringList unchanged;
    std::vector<QString> reversedUnchanged;
    int i = n, j = m;
    while (i >= 1 || j > 0) {
        if (i >= 1 && j >= 1 && oldKey[i - 1] == newKey[j - 1]) {
            reversedUnchanged.push_back(oldLines[i - 1]);
            --i;
            --j;
        } else if (i >= 1 && j >= 1 && sameCount) {
            output.append(codes ? QStringLiteral("MOD|") + oldLines[i - 1] + bar + newLines[j - 1] + bar
                                      + QString::number(i)
                                : QStringLiteral("Line ") + QString::number(i) + QStringLiteral(" modified: ")
                                      + quoted(oldLines[i - 1]) + QStringLiteral(" ==> ")
                                      + quoted(newLines[j - 1]));
            --i;
            // With equal counts i and j fall together and reach 0 together, so the branches below
            // are not entered.
            --j;
        } else if (i < 1 || (j > 0 && L(i - 1, j) < L(i, j - 1))) {
            // The tests on i and j come first to keep L away from negative indices. On a tie the
            // line is reported as removed. For old a, b and new a, L(1, 1) = 1 is not below L(2,
            // 0) = 0, giving "REM|b|2".
            output.append(codes ? QStringLiteral("ADD|") + newLines[j - 1] + bar + QString::number(j)
                                : QStringLiteral("Line ") + quoted(newLines[j - 1])
                                      + QStringLiteral(" inserted (") + QString::number(j) + QLatin1Char(')'));
            --j;
        } else {
            output.append(codes ? QStringLiteral("REM|") + oldLines[i - 1] + bar + QString::number(i)
                                : QStringLiteral("Line ") + quoted(oldLines[i - 1])
                                      + QStringLiteral(" removed (") + QString::number(i) + QLatin1Char(')'));
            --i;
        }
    }
    if (listUnchanged && !reversedUnchanged.empty()) {
        // The walk collected these lines from the end, so they are turned back into script order;
        // their spelling is the old script's.
        for (auto it = reversedUnchanged.rbegin(); it != reversedUnchanged.rend(); ++it)
            unchanged.append(*it);
        // prepend puts this entry ahead of everything in output, including entries the caller
        // already had there.
        output.prepend((codes ? QStringLiteral("UNC|") : QStringLiteral("Not changed: "))
                       + ListCommaText(unchanged));
    }
}

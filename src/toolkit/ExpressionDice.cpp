/*
 * Rolls the dice of a counter and turns their faces into one text. Roll fills x and y into the
 * counter's texts, settles how many dice to throw and how to combine them, picks faces through
 * pickFace, drops what is not kept and joins or calculates the rest in rolling order. The count
 * and braced faces go back through Eval, so they share the counters, random source and work budget
 * of the running evaluation. A broken limit throws Failure, which RollDice turns into an empty
 * text with a message.
 */
#include "toolkit/CardRange.h"
#include "toolkit/Expression.h"
#include "toolkit/ExpressionEvaluation.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// faceAt(i) gives face i of count faces.
template <class FaceAt>
QString pickFace(int count, const FaceAt& faceAt, TRandom& random, int openDepth)
{
    if (count < 1)
        return {};
    QString face = faceAt(random.Below(count));
    const bool up = face.endsWith(QLatin1String(">>"));
    if (up || face.endsWith(QLatin1String("<<"))) {
        // Wraps the face so that Eval adds the further roll: "6>>" followed by a 3 becomes
        // "{6+{3}}", which is 9. Each open face adds two brace levels, so the longest chain nests
        // 128 deep, below kMaxExpressionDepth.
        face.chop(2);
        // An open face rolls again; a chain this long only comes from faces
        // that are all open, so it simply ends there.
        if (openDepth < kMaxOpenFaces)
            face = QLatin1Char('{') + face + (up ? u'+' : u'-') + QLatin1Char('{')
                + pickFace(count, faceAt, random, openDepth + 1) + QStringLiteral("}}");
    }
    return face;
}

bool isTextCombination(QChar c)
{
    return c == kPound || c == u'^';
}

} // namespace

QString PickRandomFace(const QStringList& faces, TRandom& random)
{
    return pickFace(int(faces.size()), [&faces](int i) { return faces[i]; }, random, 0);
}

QString ExpressionEvaluation::Roll(int k, int x, int y)
{
    const TarCounter& counter = m_counters.IntCounters[size_t(k)];
    // The texts are copied before the first Eval, because evaluating the count or a face can
    // advance counters.
    const QString faceText = SubstituteXY(counter.DiceFaces, x, y);
    const QString countText = SubstituteXY(counter.DiceCount, x, y);
    QString flags = SubstituteXY(counter.DiceFlags, x, y);
    const int rerolls = counter.Rerolls;

    // The combination: + sum, * product, - subtraction, # absolute
    // difference, £ concatenation, ^ concatenation without repeats.
    QChar combination;
    // Only the first character names the combination; the rest is a keep count and its direction.
    // "+2-" with 5, 3 and 6 sums the two lowest to 8, while a lone "-" means subtraction, not keep
    // lowest.
    if (!flags.isEmpty() && (QStringView(u"+*-#^").contains(flags.front()) || flags.front() == kPound)) {
        combination = flags.front();
        flags.remove(0, 1);
    }

    qint64 dice = RoundHalfEven(Eval(countText));
    if (dice <= 0)
        dice = 1;
    if (dice > kMaxDice)
        throw Failure{QStringLiteral("Too many dice")};

    // Faces are taken from the range text one at a time, so a die with a
    // million faces costs no more than one with six.
    QString error;
    const int faceCount = RangeCount(faceText, &error);
    if (!error.isEmpty())
        throw Failure{error};
    if (faceCount < 1)
        throw Failure{QStringLiteral("Invalid dice faces <") + faceText + QLatin1Char('>')};
    constexpr int kListedFaces = 4096;
    const QStringList listed = faceCount <= kListedFaces ? ExpandRange(faceText, true) : QStringList();
    const auto faceAt = [&](int i) { return listed.isEmpty() ? ExpandRangeEntry(faceText, true, i) : listed[i]; };

    bool keepUpper = true;
    if (flags.endsWith(u'+')) {
        flags.chop(1);
    } else if (flags.endsWith(u'-')) {
        keepUpper = false;
        flags.chop(1);
    }
    int keep = int(dice);
    TryStrToInt(flags, keep);

    QStringList results;
    for (qint64 d = 0; d < dice; ++d) {
        QString face = pickFace(faceCount, faceAt, m_random, 0);
        int left = rerolls;
        // The mark is cut off before the reroll allowance is tested, so the last permitted pick
        // counts with its bare value: with no rerolls "1**" gives 1.
        while (face.endsWith(QLatin1String("**"))) {
            face.chop(2);
            if (left <= 0)
                break;
            --left;
            Spend(100 + face.size()); // every pick costs, so endless rerolls end
            face = pickFace(faceCount, faceAt, m_random, 0);
        }
        if (face.contains(u'{') && face.contains(u'}'))
            face = ExpressionNumberText(Eval(face));
        Spend(face.size());
        results.append(face);
    }
    if (combination.isNull()) {
        int dummy = 0;
        // Without a combination flag, a single face that is no integer makes the whole roll text:
        // 3 and "Red" give "3Red".
        const bool integers = std::all_of(results.cbegin(), results.cend(),
                                          [&](const QString& r) { return TryStrToInt(r, dummy); });
        combination = integers ? u'+' : kPound;
    }
    const bool text = isTextCombination(combination);

    std::vector<double> values(size_t(results.size()), 0.0);
    if (!text) {
        for (qsizetype i = 0; i < results.size(); ++i) {
            if (!TryDotStrToFloat(results[i], values[size_t(i)]))
                throw Failure{QStringLiteral("Invalid dice result <") + results[i] + QLatin1Char('>')};
        }
    }

    // Drop the first lowest (or highest) results until keep remain.
    const qsizetype drop = results.size() - std::max(keep, 0);
    // A keep count above the number of dice makes drop negative, so nothing goes; a count of 0 or
    // less drops everything, leaving 0 or an empty text.
    std::vector<bool> dropped(size_t(results.size()), false);
    if (drop > 0) {
        std::vector<qsizetype> order(size_t(results.size()));
        std::iota(order.begin(), order.end(), 0);
        const auto compare = [&](qsizetype a, qsizetype b) {
            if (text)
                return QString::compare(results[a], results[b]);
            const double va = values[size_t(a)];
            const double vb = values[size_t(b)];
            return va < vb ? -1 : va > vb ? 1 : 0;
        };
        // The results to drop come first, and the stable order leaves equal ones as rolled, so the
        // earlier of two ties goes. That decides what remains for order-dependent combinations
        // such as "-".
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int c = compare(a, b);
            return keepUpper ? c < 0 : c > 0;
        });
        for (qsizetype i = 0; i < drop; ++i)
            dropped[size_t(order[size_t(i)])] = true;
    }

    QString joined;
    QSet<QString> taken;
    double total = 0;
    bool first = true;
    for (qsizetype i = 0; i < results.size(); ++i) {
        if (dropped[size_t(i)])
            continue;
        const double v = values[size_t(i)];
        if (combination == kPound) {
            joined += results[i];
        } else if (combination == u'^') {
            if (!taken.contains(results[i])) {
                taken.insert(results[i]);
                joined += results[i];
            }
        } else if (first) {
            // The first kept die seeds the total, since a product started from 0 would stay 0.
            // With "#", the results 5, 2, 4 give |5-2| = 3, then |3-4| = 1.
            total = v;
        } else if (combination == u'+') {
            total += v;
        } else if (combination == u'*') {
            total *= v;
        } else if (combination == u'-') {
            total -= v;
        } else {
            total = std::fabs(total - v);
        }
        first = false;
    }
    return text ? joined : ExpressionNumberText(total);
}

QString RollDice(int counter, int x, int y, TarCounters& counters, QChar cardChar, QChar frameChar,
                 TRandom& random, QString* error)
{
    // An unknown counter gives an empty text and leaves error untouched; only a failed roll sets
    // it.
    if (counter < 0 || counter >= int(counters.IntCounters.size()))
        return {};
    ExpressionEvaluation e(counters, cardChar, frameChar, random);
    return ExpressionEvaluation::Guarded(error, counters.IntCounters[size_t(counter)].DiceFaces, QString(),
                                         [&] { return e.Roll(counter, x, y); });
}

#include "toolkit/TRandom.h"

int TRandom::Below(int n)
{
    if (n < 1)
        return 0;
    // Rejecting the top remainder keeps every value equally likely; the
    // arithmetic is our own so the sequence is the same with every library.
    const quint64 range = quint64(1) << 32;
    const quint64 limit = range - range % quint64(n);
    quint64 r = Next();
    while (r >= limit)
        r = Next();
    return int(r % quint64(n));
}

quint64 TRandom::Below64(quint64 n)
{
    if (n == 0)
        return 0;
    if (n <= quint64(1) << 31)
        return quint64(Below(int(n)));
    const quint64 limit = ~quint64(0) - (~quint64(0) % n + 1) % n;
    quint64 r = (quint64(Next()) << 32) | Next();
    while (r > limit)
        r = (quint64(Next()) << 32) | Next();
    return r % n;
}

double TRandom::Real()
{
    const quint64 high = Next() >> 5; // 27 bits
    const quint64 low = Next() >> 6;  // 26 bits
    return double((high << 26) | low) / double(quint64(1) << 53);
}

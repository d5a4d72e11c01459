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

double TRandom::Real()
{
    const quint64 high = Next() >> 5; // 27 bits
    const quint64 low = Next() >> 6;  // 26 bits
    return double((high << 26) | low) / double(quint64(1) << 53);
}

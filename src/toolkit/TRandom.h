// The random generator a deck owns: seeded explicitly, so that a seed
// repeats its cards, and never shared between decks or threads.
#pragma once

#include <QtGlobal>

#include <random>

class TRandom {
public:
    explicit TRandom(quint32 seed = 0) : m_engine(seed), m_seed(seed) {}

    void Seed(quint32 seed)
    {
        m_engine.seed(seed);
        m_seed = seed;
    }
    // The seed the generator was last started from.
    quint32 CurrentSeed() const { return m_seed; }
    // The next 32 random bits.
    quint32 Next()
    {
        ++m_draws;
        return quint32(m_engine());
    }
    // How many times Next was called since the generator was made.
    quint64 Draws() const { return m_draws; }
    // As many calls of Next, their values left unused: a generator copied
    // before a card that draws n numbers, moved on by n, is where the
    // generator that drew them is.
    void Skip(quint64 n)
    {
        m_engine.discard(n);
        m_draws += n;
    }
    // Uniform in 0 .. n - 1; 0 when n is below 1.
    int Below(int n);
    // Uniform in 0 .. n - 1 for counts beyond the int range; 0 when n is 0.
    quint64 Below64(quint64 n);
    // Uniform in [0, 1).
    double Real();

private:
    std::mt19937 m_engine;
    quint32 m_seed;
    quint64 m_draws = 0;
};

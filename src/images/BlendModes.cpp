#include "images/BlendModes.h"

namespace {

// x div 255 for 0 <= x <= 65025 (every product of two bytes), without a
// division; in 16 bits, so the compiler packs eight or sixteen to a register.
constexpr quint16 Div255(quint16 x) { return quint16((x + 1 + (x >> 8)) >> 8); }

// The byte rule with the weights read from an array, or one weight for all
// (uniform: weights points to a single byte). One plain loop over the bytes
// whose branches are mere selections, so that the compiler runs it on
// sixteen bytes at a time: |f - b| * w fits 16 bits, and its quotient is
// added to or taken from b by the sign of f - b (truncation towards zero).
template <bool Uniform>
void SolidBytes(quint8* __restrict canvas, const quint8* __restrict source, const quint8* __restrict weights,
                int count)
{
    const quint8 weight = weights[0];
    for (int i = 0; i < count; ++i) {
        const quint8 f = source[i];
        const quint8 b = canvas[i];
        const quint8 d = quint8(f > b ? f - b : b - f);
        const quint8 q = quint8(Div255(quint16(d * (Uniform ? weight : weights[i]))));
        canvas[i] = quint8(f > b ? b + q : b - q);
    }
}

} // namespace

void BlendSolidBytes(quint8* canvas, const quint8* source, const quint8* weights, int count)
{
    SolidBytes<false>(canvas, source, weights, count);
}

void BlendSolidBytesUniform(quint8* canvas, const quint8* source, quint8 weight, int count)
{
    SolidBytes<true>(canvas, source, &weight, count);
}

void SolidWeights(quint32* __restrict weights, const quint32* __restrict source, int level, int count)
{
    const auto scale = quint16(level);
    for (int i = 0; i < count; ++i)
        weights[i] = quint32(Div255(quint16((source[i] >> 24) * scale))) * 0x01010101u;
}

TCombineFunction CombineHandler(int mode)
{
    TCombineFunction handler = nullptr;
    WithCombine(mode, [&handler](auto combine) { handler = +combine; });
    return handler;
}

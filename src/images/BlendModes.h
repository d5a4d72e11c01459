// The blend modes of pictures (IMAGEFILTER): SOLID blends by alpha, the
// other fifteen combine the source pixel F with the destination pixel B
// channel by channel, the alpha byte like the colour bytes, and ignore the
// picture's master level. Pixels are 32-bit ARGB words (alpha on top).
// Integer divisions truncate; T(x, y) is x * y / 255 rounded.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

enum TBlendMode : quint8 {
    kBlendSolid, kBlendAdd, kBlendSub, kBlendMod, kBlendDiv, kBlendDarken, kBlendLighten, kBlendScreen,
    kBlendDodge, kBlendBurn, kBlendDifference, kBlendExclusion, kBlendAverage, kBlendScale, kBlendBlendAdd,
    kBlendBlendMod
};
inline constexpr int kBlendModeCount = 16;

namespace blend_detail {

template <class Op>
constexpr quint32 PerChannel(quint32 f, quint32 b, Op op)
{
    quint32 result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= quint32(std::clamp(op(int((f >> shift) & 0xFF), int((b >> shift) & 0xFF)), 0, 255)) << shift;
    return result;
}

constexpr int T(int x, int y) { return (x * y + 127) / 255; }

} // namespace blend_detail

// SOLID: b + (f - b) * w / 255 with w = Fa * level / 255 (level 0..255).
constexpr quint32 BlendSolid(quint32 f, quint32 b, int level)
{
    const int w = int(f >> 24) * level / 255;
    return blend_detail::PerChannel(f, b, [w](int fc, int bc) { return bc + (fc - bc) * w / 255; });
}

constexpr quint32 CombineAdd(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) { return std::min(fc + bc, 255); });
}
// Source minus destination.
constexpr quint32 CombineSub(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) { return std::max(fc - bc, 0); });
}
constexpr quint32 CombineMod(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) { return fc * bc / 256; });
}
constexpr quint32 CombineDiv(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) { return fc == 0 ? 255 : std::min(bc * 256 / fc, 255); });
}
constexpr quint32 CombineDarken(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) { return std::min(fc, bc); });
}
constexpr quint32 CombineLighten(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) { return std::max(fc, bc); });
}
constexpr quint32 CombineScreen(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) { return fc + bc - fc * bc / 255; });
}
constexpr quint32 CombineDodge(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) {
        if (fc == 0)
            return 0;
        if (bc == 255)
            return 255;
        return std::min(fc * 255 / (255 - bc), 255);
    });
}
constexpr quint32 CombineBurn(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) {
        if (fc == 255)
            return 255;
        if (bc == 0)
            return 0;
        return 255 - std::min((255 - fc) * 255 / bc, 255);
    });
}
constexpr quint32 CombineDifference(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) { return fc > bc ? fc - bc : bc - fc; });
}
constexpr quint32 CombineExclusion(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) { return fc + bc - fc * bc / 128; });
}
constexpr quint32 CombineAverage(quint32 f, quint32 b)
{
    return blend_detail::PerChannel(f, b, [](int fc, int bc) { return (fc + bc) / 2; });
}
// Each source channel times the whole destination word, kept to 32 bits,
// divided by 256 and capped at 255.
constexpr quint32 CombineScale(quint32 f, quint32 b)
{
    quint32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const quint32 product = ((f >> shift) & 0xFF) * b; // wraps to the low 32 bits
        result |= std::min<quint32>(product / 256, 255) << shift;
    }
    return result;
}
// T(Fa, min(f + b, 255)) + T(255 - Fa, b).
constexpr quint32 CombineBlendAdd(quint32 f, quint32 b)
{
    const int fa = int(f >> 24);
    return blend_detail::PerChannel(f, b, [fa](int fc, int bc) {
        return blend_detail::T(fa, std::min(fc + bc, 255)) + blend_detail::T(255 - fa, bc);
    });
}
// T(Fa, (f * b + 128) div 256) + T(255 - Fa, b).
constexpr quint32 CombineBlendMod(quint32 f, quint32 b)
{
    const int fa = int(f >> 24);
    return blend_detail::PerChannel(f, b, [fa](int fc, int bc) {
        return blend_detail::T(fa, (fc * bc + 128) / 256) + blend_detail::T(255 - fa, bc);
    });
}

// SOLID on bytes of opaque pixels: every byte b of canvas becomes
// b + trunc((f - b) * w / 255) with f the byte of source and w the byte of
// weights at the same place (a pixel's w repeated on its four bytes). The
// arrays do not overlap.
void BlendSolidBytes(quint8* canvas, const quint8* source, const quint8* weights, int count);
// The same with one weight for every byte.
void BlendSolidBytesUniform(quint8* canvas, const quint8* source, quint8 weight, int count);
// The SOLID weight of every pixel of a row, w = Fa * level / 255 (level
// 0..255), repeated on the four bytes of its word as BlendSolidBytes reads it.
void SolidWeights(quint32* weights, const quint32* source, int level, int count);

using TCombineFunction = quint32 (*)(quint32 f, quint32 b);

// The combination of modes 1..15; nullptr for SOLID and unknown modes.
TCombineFunction CombineHandler(int mode);

// Calls visit(combine) with the combination of the mode as a callable that
// the compiler can inline (SOLID and unknown modes excluded); false when the
// mode has none.
template <class Visit>
bool WithCombine(int mode, Visit&& visit)
{
    switch (mode) {
    case kBlendAdd: visit([](quint32 f, quint32 b) { return CombineAdd(f, b); }); return true;
    case kBlendSub: visit([](quint32 f, quint32 b) { return CombineSub(f, b); }); return true;
    case kBlendMod: visit([](quint32 f, quint32 b) { return CombineMod(f, b); }); return true;
    case kBlendDiv: visit([](quint32 f, quint32 b) { return CombineDiv(f, b); }); return true;
    case kBlendDarken: visit([](quint32 f, quint32 b) { return CombineDarken(f, b); }); return true;
    case kBlendLighten: visit([](quint32 f, quint32 b) { return CombineLighten(f, b); }); return true;
    case kBlendScreen: visit([](quint32 f, quint32 b) { return CombineScreen(f, b); }); return true;
    case kBlendDodge: visit([](quint32 f, quint32 b) { return CombineDodge(f, b); }); return true;
    case kBlendBurn: visit([](quint32 f, quint32 b) { return CombineBurn(f, b); }); return true;
    case kBlendDifference: visit([](quint32 f, quint32 b) { return CombineDifference(f, b); }); return true;
    case kBlendExclusion: visit([](quint32 f, quint32 b) { return CombineExclusion(f, b); }); return true;
    case kBlendAverage: visit([](quint32 f, quint32 b) { return CombineAverage(f, b); }); return true;
    case kBlendScale: visit([](quint32 f, quint32 b) { return CombineScale(f, b); }); return true;
    case kBlendBlendAdd: visit([](quint32 f, quint32 b) { return CombineBlendAdd(f, b); }); return true;
    case kBlendBlendMod: visit([](quint32 f, quint32 b) { return CombineBlendMod(f, b); }); return true;
    default: return false;
    }
}

// The store's codec as it stood before the current form, built from the
// project's history (bench/CMakeLists.txt): the other side of
// PackingBeforeAfter.
#pragma once

#include <QByteArray>
#include <QImage>

namespace CardCodecBefore {

QByteArray Encode(const QImage& card);
QByteArray EncodeOpaque(const QImage& card);
QImage Decode(const QByteArray& bytes);
bool IsEncoded(const QByteArray& bytes);

} // namespace CardCodecBefore

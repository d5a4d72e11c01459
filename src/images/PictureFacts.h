// What the first bytes of a picture file tell without decoding it: its real
// type, its resolution and its EXIF orientation. The readers work on the
// file's bytes, so the picture loader reads each file once.
#pragma once

#include <QByteArray>
#include <QString>

// ".tif", ".webp", ".bmp", ".png", ".jpg" or ".gif" from the signature of
// the bytes; empty for anything else.
QString PictureTypeOfBytes(const QByteArray& head);

// Equal extensions; ".jpg" also takes ".jpeg" and ".tif" ".tiff".
bool PictureExtMatches(const QString& extension, const QString& expected);

// The horizontal resolution in dots per inch: the BMP header, the PNG pHYs
// chunk (pixels per metre) or the JPEG JFIF density, else the EXIF
// XResolution of a JPEG or TIFF; 0 when none is given. type is the
// extension the bytes are read as.
int PictureDpiOfBytes(const QByteArray& bytes, const QString& type);

// The EXIF Orientation tag as a turn (0, 90, 180 or 270 degrees clockwise)
// and mirrors: 2 mirror H, 3 180, 4 mirror V, 5 90 and mirror H, 6 90,
// 7 270 and mirror H, 8 270, anything else nothing. False when the bytes
// (a JPEG or a TIFF) carry no EXIF data.
struct TExifOrientation {
    int Angle = 0;
    bool MirrorH = false;
    bool MirrorV = false;
};
bool PictureExifOrientation(const QByteArray& bytes, TExifOrientation& orientation);

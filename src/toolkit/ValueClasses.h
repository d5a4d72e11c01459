// The small value objects kept with the items of string lists (the item
// text is the key, the object carries the values) or in object lists.
// They are plain copyable values: a list holds them by value, so copying a
// list copies them and clearing it frees them. Fields are public; assigning
// a field is its setter.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>

// A counter.
struct TObjInt {
    int Value = 0;

    TObjInt() = default;
    explicit TObjInt(int value) : Value(value) {}
    void Inc() { ++Value; }
    void Add(int n) { Value += n; }
    void SetValue(int value) { Value = value; }
};

// A pair of integers (first and last line of a block, a count and a colour).
struct TObjIntDuo {
    int First = 0;
    int Second = 0;

    TObjIntDuo() = default;
    TObjIntDuo(int first, int second) : First(first), Second(second) {}
    void IncFirst() { ++First; }
    void SetFirst(int value) { First = value; }
    void SetSecond(int value) { Second = value; }
};

// A second text per item.
struct TObjString {
    QString Value;

    TObjString() = default;
    explicit TObjString(const QString& value) : Value(value) {}
    void SetValue(const QString& value) { Value = value; }
};

struct TObjStringDuo {
    QString First;
    QString Second;

    TObjStringDuo() = default;
    TObjStringDuo(const QString& first, const QString& second) : First(first), Second(second) {}
};

struct TObjStringInt {
    QString Text;
    int Value = 0;

    TObjStringInt() = default;
    TObjStringInt(const QString& text, int value) : Text(text), Value(value) {}
};

struct TObjFloat {
    double Value = 0.0;

    TObjFloat() = default;
    explicit TObjFloat(double value) : Value(value) {}
    void SetValue(double value) { Value = value; }
};

struct TObjIntFloat {
    int Number = 0;
    double Value = 0.0;

    TObjIntFloat() = default;
    TObjIntFloat(int number, double value) : Number(number), Value(value) {}
};

struct TObjFloatDuo {
    double First = 0.0;
    double Second = 0.0;

    TObjFloatDuo() = default;
    TObjFloatDuo(double first, double second) : First(first), Second(second) {}
};

struct TObjIntBool {
    int Number = 0;
    bool Flag = false;

    TObjIntBool() = default;
    TObjIntBool(int number, bool flag) : Number(number), Flag(flag) {}
};

// A 32-bit checksum (the CRC-32 of a placeholder picture as written).
struct TObjDWord {
    quint32 Value = 0;

    TObjDWord() = default;
    explicit TObjDWord(quint32 value) : Value(value) {}
};

// Six texts, four flags and a use count: one HTMLKEY definition (replacement,
// replace character, font tag, "from" and "to" sequences, the cards it was
// used on; case-sensitive, regular expression, single line, font on the found
// text only), or one entry of the Screentop export.
struct TObjStrBool {
    QString Str1, Str2, Str3, Str4, Str5, Str6;
    bool Flag1 = false, Flag2 = false, Flag3 = false, Flag4 = false;
    int Count = 0;

    TObjStrBool() = default;
    TObjStrBool(const QString& s1, const QString& s2, const QString& s3, const QString& s4,
                const QString& s5, const QString& s6, bool f1, bool f2, bool f3, bool f4, int count)
        : Str1(s1), Str2(s2), Str3(s3), Str4(s4), Str5(s5), Str6(s6),
          Flag1(f1), Flag2(f2), Flag3(f3), Flag4(f4), Count(count) {}
    void AddCount(int n) { Count += n; }
    // The sixth text collects entries separated by ",".
    void AppendText(const QString& text)
    {
        if (Str6.isEmpty())
            Str6 = text;
        else
            Str6 += QLatin1Char(',') + text;
    }
};

// One PAGESHAPE line: position and size in page units, colour, page range.
struct TObjShape {
    double Top = 0.0;
    double Left = 0.0;
    double Height = 0.0;
    double Width = 0.0;
    TColor Colour = 0;
    QString Text;

    void SetPosition(double left, double top) { Left = left; Top = top; }
};

// Font style bits of TObjText.Style.
enum : quint8 { kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4, kStyleStrikeOut = 8 };

// One PAGETEXT line with the PAGEFONT settings current at that line.
struct TObjText {
    double Top = 0.0;
    double Left = 0.0;
    double Height = 0.0;
    double Width = 0.0;
    TColor Colour = 0;
    QString Text;
    int Size = 0;
    QString FontName;
    quint8 Style = 0;
    int Angle = 0;

    void SetPosition(double left, double top) { Left = left; Top = top; }
    void SetSize(double width, double height) { Width = width; Height = height; }
};

// One SAVEPDF line. Compression: 0 none, 1 low, 2 default, 3 maximum.
struct TPDFData {
    bool Jpeg = false;
    bool Scaled = false;
    bool PdfA = false;
    bool Cmyk = false;
    QString Profile;
    quint8 Compression = 2;
    bool Open = false;
};

// One MODULEPDF line: a form field placed on a page of a PDF file. Position
// and size in screen pixels; FieldType 0 is a text field, 1 a check box.
struct TModulePDF {
    double Top = 0.0;
    double Left = 0.0;
    double Height = 0.0;
    double Width = 0.0;
    int Page = 0;
    int FieldType = 0;
    QString ResultFile;
    QString SourceFile;
    QString DefaultText;
    QString Alignment;
    bool Multiline = false;
    bool Transparent = false;
    QString FontName;
    int FontSize = 0;
    TColor FontColour = 0;
    TColor BackColour = 0;
};

// The snap sums of one frame: expression texts, "0" until something stacks.
struct TSnapData {
    QString Top = QStringLiteral("0");
    QString Left = QStringLiteral("0");
    QString Right = QStringLiteral("0");
    QString Bottom = QStringLiteral("0");
};

// One SECTION of the sections window: its O flag (DisableOthers), its N flag
// (NoCycle) and how many times the cycle build builds it.
struct TSectData {
    bool DisableOthers = false;
    bool NoCycle = false;
    int Loop = 1;

    TSectData() = default;
    TSectData(bool noCycle, bool disableOthers, int loop)
        : DisableOthers(disableOthers), NoCycle(noCycle), Loop(loop) {}
};

// A rectangle with a number (icon rectangles, packing).
struct TRectData {
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;
    int Value = 0;

    TRectData() = default;
    explicit TRectData(int value) : Value(value) {}
    void SetRect(const TRect& r)
    {
        Left = r.Left;
        Top = r.Top;
        Width = r.Width();
        Height = r.Height();
    }
};

// One picture, or one free area, of the page packing of a picture folder.
struct TImageData {
    int Height = 0;
    int Width = 0;
    int Page = 0;
    int Top = 0;
    int Left = 0;
    QString FileName;

    TImageData() = default;
    TImageData(const QString& fileName, int left, int top, int width, int height, int page)
        : Height(height), Width(width), Page(page), Top(top), Left(left), FileName(fileName) {}
    void SetLeft(int value) { Left = value; }
    void SetTop(int value) { Top = value; }
};

// One GRADIENTS band: its origin point, angle, compression and rotation.
struct TObjBand {
    double Angle = 0.0;
    double Compression = 0.0;
    double Rotation = 0.0;
    QPoint Point;

    TObjBand() = default;
    TObjBand(QPoint point, double angle, double compression, double rotation)
        : Angle(angle), Compression(compression), Rotation(rotation), Point(point) {}
};

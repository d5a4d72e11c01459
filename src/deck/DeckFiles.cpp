#include "deck/DeckFiles.h"

#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueClasses.h"

QString TDeckFiles::GetStoreSave(int index) const
{
    return index >= 0 && index < StoreSaveFiles.Count() ? StoreSaveFiles[index] : QString();
}

QString PrecomputedSizesText(const TStringListD& sizes)
{
    const QString crLf = QStringLiteral("\r\n");
    QString text;
    for (int i = 0; i < sizes.Count(); ++i) {
        // A key over several lines could not be read back in its place.
        if (sizes[i].contains(QLatin1Char('\n')) || sizes[i].contains(QLatin1Char('\r')))
            continue;
        const TObjFloatDuo* pair = sizes.ObjectAs<TObjFloatDuo>(i);
        const TObjFloatDuo values = pair ? *pair : TObjFloatDuo();
        text += sizes[i] + crLf + FloatToStr(values.First) + crLf + FloatToStr(values.Second) + crLf;
    }
    return text;
}

void ReadPrecomputedSizes(const QStringList& lines, TStringListD& sizes)
{
    sizes.Clear();
    for (int i = 0; i + 2 < lines.size(); i += 3) {
        double first = 0;
        double second = 0;
        if (!TryDotStrToFloat(lines[i + 1], first))
            first = 0;
        if (!TryDotStrToFloat(lines[i + 2], second))
            second = 0;
        sizes.AddObject(lines[i], TObjFloatDuo(first, second));
    }
}

// A frame list with the context a deck would give it, for the frame tests.
#pragma once

#include "frames/TFrameContext.h"
#include "frames/TListFrame.h"
#include "toolkit/Expression.h"
#include "toolkit/TRandom.h"
#include "toolkit/TarCounters.h"

#include <QString>
#include <QStringList>

#include <memory>

// Owns all that an evaluation needs, so a test can set counters or labels, evaluate and then look
// at the error.
struct FrameDeck {
    TListFrame Frames;
    // The fixed seed makes random picks the same in every run.
    TRandom Random{12345};
    TarCounters Counters = MakeEmptyCounters();
    TLabelList Labels;
    QString Error;

    // The deck's special characters: card number, frame number, frame name, new line.
    static inline const QString kSpecialChars = QStringLiteral(u"\u00A7\u00B0\u00B5\u00B6");

    // The context points to this deck's labels and error text, so it must not outlive the deck.
    TFrameContext Context()
    {
        return TFrameContext{Random, Counters, kSpecialChars, QChar(0x00A7), QChar(0x00B0), &Labels, &Error};
    }

    void Define(const QString& name, const QString& x, const QString& y, const QString& w, const QString& h,
                const QString& group = QString())
    {
        Frames.Add(std::make_unique<TFrame>(name, x, y, w, h, group));
    }
    // Frames prefix1 .. prefixN, each 1 wide, side by side.
    void DefineRow(const QString& prefix, int count)
    {
        for (int i = 1; i <= count; ++i)
            Define(prefix + QString::number(i), QString::number(i), QStringLiteral("0"), QStringLiteral("1"),
                   QStringLiteral("1"));
    }

    // Not const, as a consuming reference takes frames off the list.
    QStringList Evaluate(const QString& reference, bool withNames = false)
    {
        return Frames.Evaluate(reference, withNames, Context());
    }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& f : Frames)
            names.append(f->Name);
        return names;
    }
    QStringList SelectedNames(const QString& pattern)
    {
        QStringList names;
        // The indexes are looked up in the list right after the selection, before anything can
        // move the frames.
        for (int i : Frames.SelectFrames(pattern, Context()))
            names.append(Frames.Get(i)->Name);
        return names;
    }
    double Value(const QString& expression)
    {
        // New counters for each call keep the deck's own ones out of the calculation, but random
        // numbers still come from the deck's generator.
        TarCounters counters = MakeEmptyCounters();
        return EvalExpr(expression, QChar(0x00A7), QChar(0x00B0), counters, Random);
    }
};

// A frame-function host on a test frame list that records what the deck
// would be asked: the frames defined, the labels set and the messages.
#pragma once

#include "FrameTestSupport.h"

#include "frames/FrameReferences.h"
#include "frames/functions/FrameFunctions.h"

// Definitions, renames and deletions act on the live Deck.Frames as well as being open to
// inspection, so an expression evaluated later through the same host sees their effect. Report and
// Fail both set Failed, but Fail leaves no entry in Messages.
struct RecordingHost : TFrameFunctionHost {
    FrameDeck Deck;
    QStringList Defined;  // "<name>=coords" with "+" when added beside others, "!" when replacing
    QStringList Messages;
    QStringList Labels; // "[LABEL]=value" as each was set
    bool Failed = false;

    double ParseX(const QString& text) override { return Deck.Value(text); }
    double ParseY(const QString& text) override { return Deck.Value(text); }
    QString ExpandBraces(const QString& text) override
    {
        // Only text wholly inside braces is evaluated: "{4}" hands "4" to the deck, while "4" or
        // "a{4}" comes back unchanged. The result is written with QString::number's default of six
        // significant digits.
        return IsBracedText(text) ? QString::number(Deck.Value(text.mid(1, text.size() - 2))) : text;
    }
    void DefineFrame(const QString& nameText, const QString& coords, bool allowDuplicate,
                     const QString& group) override
    {
        // Logged before parsing, so the entry keeps the raw texts. Name "<a>", coords "1,2,3,4",
        // duplicates allowed and no group give "<a>+1,2,3,4@".
        Defined.append(nameText + (allowDuplicate ? u'+' : u'!') + coords + u'@' + group);
        const TFrameDefinition d = ParseFrameDefinition(nameText, coords);
        Deck.Frames.AddFrame(d.Name, d.X, d.Y, d.W, d.H, allowDuplicate, group);
    }
    void DeleteFrames(const QString& name) override { Deck.Frames.DeleteFrames(name); }
    void RenameFrames(const QString& oldName, const QString& newName) override
    {
        Deck.Frames.RenameFrames(oldName, newName);
    }
    void SetLabelValue(const QString& label, const QString& value) override { Labels.append(label + u'=' + value); }
    TListFrame& Frames() override { return Deck.Frames; }
    TFrameContext FrameContext() override { return Deck.Context(); }
    int Dpi() override { return DeckDpi; }
    double UnitsPerInch() override { return UnitsInInch; }
    QString Folder() override { return WorkFolder; }
    QString ZipFolder() override { return QString(); }
    TColor ParseColor(const QString& text) override
    {
        bool ok = false;
        const uint rgb = QString(text).remove(u'#').toUInt(&ok, 16);
        // TColor holds red in the low byte, so red and blue swap ends while green stays: "#FF8000"
        // becomes 0x0080FF. Text that is not hex parses as 0, which is black.
        return TColor(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    }
    quint32 DrawSeed() override { return Deck.Random.Next(); }
    int DeckDpi = 300;
    double UnitsInInch = 2.54;
    QString WorkFolder;
    void Report(const QString& message) override
    {
        Messages.append(message);
        Failed = true;
    }
    void Fail() override { Failed = true; }

    static bool IsBracedText(const QString& text)
    {
        return text.size() >= 2 && text.startsWith(u'{') && text.endsWith(u'}');
    }
    QString Eval(const QString& value, const QString& label = QStringLiteral("[BOX]"))
    {
        return EvalFrameFunctions(*this, label, value);
    }
};

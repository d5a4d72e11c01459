// What the link editors ask of the main window: its build actions, the card
// range, the deck's modified mark and the user's answers. Tests give their
// own; the main window gives its actions and dialogs.
#pragma once

#include <QString>

#include <functional>

struct TLinkEditorHost {
    std::function<void()> Validate;
    std::function<void()> Build;
    std::function<void()> ValidateAndBuild;
    // The card store moves to the card; the build range is that card alone.
    std::function<void(int card)> SetRange;
    // The current deck's script marked as modified when it is not already.
    std::function<void()> MarkDeckModified;
    // Yes/No; without an answer the question counts as No.
    std::function<bool(const QString& question)> AskYesNo;
    std::function<void(const QString& text)> Message;
    std::function<void(const QString& line)> Log;
    // The outside rich-text editor's path (the editor_rtf setting).
    std::function<QString()> EditorRtf;

    bool Ask(const QString& question) const { return AskYesNo && AskYesNo(question); }
    void Tell(const QString& text) const
    {
        if (Message)
            Message(text);
    }
    void Note(const QString& line) const
    {
        if (Log)
            Log(line);
    }
};

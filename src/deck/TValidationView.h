// What a validation asks of the main window: the caret and bookmarks of the
// deck's script editor, the "Label error" action, the seed list of the log
// window, the preview rectangle and the open linked-data editors.
// The GUI derives from it and installs its implementation in the host; this
// base is the headless stand-in and keeps what it is given, so batch mode and
// tests read the same data. Every call passes the deck of the editor tab.
#pragma once

#include "shell/THost.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class TDeck;

class TValidationView : public THostWindow {
public:
    static constexpr int BookmarkCount = 10;
    static constexpr int LinkBookmark = 3;   // the first LINK line
    static constexpr int VisualBookmark = 4; // the first VISUAL block
    struct Bookmark {
        int Line = 0; // 1-based; 0: not set
        int Column = 0;
    };

    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TValidationView>(); }

    // Focus on the editor; with moveCaret the caret goes to line (1-based),
    // column 1.
    virtual void GoToErrorLine(const TDeck* /*deck*/, int line, bool moveCaret)
    {
        m_focused = true;
        if (moveCaret)
            m_caretLine = line;
    }

    // Bookmarks 0..9 of the deck's editor.
    virtual bool BookmarkSet(const TDeck* /*deck*/, int n) const { return Valid(n) && m_bookmarks[size_t(n)].Line > 0; }
    virtual void SetBookmark(const TDeck* /*deck*/, int n, int line, int column)
    {
        if (Valid(n))
            m_bookmarks[size_t(n)] = {line, column};
    }
    virtual void ClearBookmarks(const TDeck* /*deck*/) { m_bookmarks.fill({}); }

    virtual void EnableLabelErrorAction(bool enabled) { m_labelErrorEnabled = enabled; }
    // "SEED " + seed, or "SEEDRANGE (" + n + ") " + seed, for the log window.
    virtual void AddSeedLine(const QString& line) { m_seedLines << line; }
    virtual void HidePreviewRectangle(const TDeck* /*deck*/) {}
    // Saves the deck's linked-data editors that hold changes.
    virtual void SaveLinkEditors(const TDeck* /*deck*/) {}
    // LINKAUTO: the timer that validates again when a linked file changes.
    virtual void SetLinkTimer(bool /*on*/) {}
    // A file (a kept on-line sheet) the main window deletes when it closes.
    virtual void DeleteAtExit(const QString& /*file*/) {}
    // The "Link first" and "Link dis." boxes: LINK reads only the first data
    // row; with "Link dis." the labels show the field names.
    virtual bool LinkFirstRowOnly() const { return false; }
    virtual bool LinkShowsNames() const { return false; }
    // The direct data editor's file, sheet and LINKMULTI field, as the LINK
    // pass found them (an empty file: none).
    virtual void SetDirectLink(const TDeck* /*deck*/, const QString& file, const QString& sheet)
    {
        m_directFile = file;
        m_directSheet = sheet;
    }
    virtual void SetDirectMultiField(const TDeck* /*deck*/, const QString& field) { m_directMultiField = field; }

    // What the stand-in was given.
    Bookmark BookmarkAt(int n) const { return Valid(n) ? m_bookmarks[size_t(n)] : Bookmark{}; }
    int CaretLine() const { return m_caretLine; }
    bool Focused() const { return m_focused; }
    bool LabelErrorEnabled() const { return m_labelErrorEnabled; }
    const QStringList& SeedLines() const { return m_seedLines; }
    QString DirectFile() const { return m_directFile; }
    QString DirectSheet() const { return m_directSheet; }
    QString DirectMultiField() const { return m_directMultiField; }

private:
    static bool Valid(int n) { return n >= 0 && n < BookmarkCount; }

    std::array<Bookmark, BookmarkCount> m_bookmarks{};
    int m_caretLine = 0;
    bool m_focused = false;
    bool m_labelErrorEnabled = false;
    QStringList m_seedLines;
    QString m_directFile;
    QString m_directSheet;
    QString m_directMultiField;
};

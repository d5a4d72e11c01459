// The placeholders window: the pictures the script names that did not exist
// (the validation put placeholders in their place), to be replaced by a
// chosen picture or by an empty white one. Only files inside the deck's
// folder are written.
#pragma once

#include "deck/TPlaceholdersView.h"

#include <QWidget>

#include <functional>

class QListWidget;

class TfrmPlaceholders : public QWidget, public TPlaceholdersView {
    Q_OBJECT
public:
    explicit TfrmPlaceholders(QWidget* parent = nullptr);
    ~TfrmPlaceholders() override;

    // Asks for a picture with a filter ("Bitmaps (*.bmp)|*.bmp"); empty
    // when cancelled.
    std::function<QString(const QString& filter)> ChooseImage;
    std::function<void(const QString&)> Message;

    void Hide() override;
    void ShowPlaceholders(TDeck* deck, const QStringList& names) override;

    void ClearFiles();
    void SetDeck(TDeck* deck) { m_deck = deck; }
    void AddFile(const QString& name);
    // "Select image...", double click.
    void SelectImage();
    // "Create empty image".
    void CreateEmpty();
    // "All": every line gets its empty image, from the last up.
    void CreateAll();

    QListWidget& List() { return *m_list; }

private:
    bool InsideDeckFolder(const QString& name) const;
    void RemoveSelected(const QString& name);

    QListWidget* m_list = nullptr;
    TDeck* m_deck = nullptr;
};

// The picture dialog's filter for a missing file's extension; empty (no
// dialog) for an extension without one.
QString PlaceholderFilter(const QString& fileName);

// "Select a card": the cards of a deck as pictures to choose one from. A
// double click on a card chooses it and closes the window; closing it
// otherwise chooses nothing.
#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;

class TfrmCardList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCardList(QWidget* parent = nullptr);
    ~TfrmCardList() override;

    // The pictures' size: 200 wide, as high as the cards' proportions say.
    void SetIconSize(const QSize& size);
    // An item captioned "Card " and the number padded with zeros to width.
    void AddCard(const QImage& picture, int card, int width);
    // The chosen card as eight digits; empty when none was chosen.
    const QString& Selection() const { return m_selection; }
    QListWidget& List() { return *lvCards; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ItemDoubleClicked(QListWidgetItem* item);

    QListWidget* lvCards = nullptr;
    QString m_selection;
};

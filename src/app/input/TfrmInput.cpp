/*
 * Shows the script's inputs as rows of controls and gives the edited values back to the INPUT
 * pass. The line edit of a row holds its value: radio buttons, list, slider and pickers write into
 * the edit, and its change signal brings the control back in step and starts a preview.
 * StoreValues copies the edits into m_values, which the preview and the caller read. Rows, panels,
 * edits and controls share one index, so the rows must be set before BuildControls, and that
 * before the dialog runs. The view class at the end performs this sequence for the main window.
 */
#include "app/input/TfrmInput.h"

#include "app/FormPlacementIO.h"
#include "app/TfrmMain.h"
#include "deck/InputAnswers.h"
#include "deck/TDeck.h"
#include "editors/TfrmGradient.h"
#include "editors/TfrmLabel.h"
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "platform/TempFiles.h"
#include "shell/THost.h"
#include "toolkit/LabelList.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Pixels per row. Up to three radio buttons are stacked in it, each 50 / 3 = 16 high.
constexpr int kPanelHeight = 50;

// Blanks around the number are accepted. On failure, which includes empty text, value keeps what
// it held, so callers test the result before using it.
bool ReadInteger(const QString& text, int& value)
{
    bool ok = false;
    const int read = text.trimmed().toInt(&ok);
    if (ok)
        value = read;
    return ok;
}

// The item equal to the value or whose value part is; the last when several
// are, -1 when none. Case-sensitive for the starting value, not for typing.
int MatchingItem(const QStringList& items, const QString& text, Qt::CaseSensitivity cs, bool last)
{
    int found = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].compare(text, cs) == 0 || InputItemValue(items[i]).compare(text, cs) == 0) {
            found = i;
            if (!last)
                break;
        }
    }
    return found;
}

QString DefaultOpenFile(QWidget* parent, const QString& proposed, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), proposed, filter);
}

} // namespace

TfrmInput::TfrmInput(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(QStringLiteral("Input data"));
    setMinimumSize(462, 462);
    resize(500, 500);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sbxInputs = new QScrollArea(this);
    sbxInputs->setObjectName(QStringLiteral("sbxInputs"));
    sbxInputs->setWidgetResizable(true);
    m_rowsBox = new QWidget(sbxInputs);
    auto* rows = new QVBoxLayout(m_rowsBox);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // This stretch stays the last item of the layout and keeps the rows at the top; AddInputPanel
    // inserts in front of it.
    rows->addStretch(1);
    sbxInputs->setWidget(m_rowsBox);
    layout->addWidget(sbxInputs, 1);

    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(8, 6, 8, 6);
    auto* btnConfirm = new QPushButton(QStringLiteral("Confirm"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnConfirm->setDefault(true);
    auto* btnConfirmBuild = new QPushButton(QStringLiteral("Confirm + Build"), this);
    btnConfirmBuild->setObjectName(QStringLiteral("btnConfirmBuild"));
    auto* btnLoad = new QPushButton(QStringLiteral("Load..."), this);
    btnLoad->setObjectName(QStringLiteral("btnLoad"));
    auto* btnSave = new QPushButton(QStringLiteral("Save..."), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnConfirm, btnConfirmBuild, btnLoad, btnSave})
        bottom->addWidget(button);
    bottom->addStretch(1);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    connect(btnConfirm, &QPushButton::clicked, this, [this] { Confirm(false); });
    connect(btnConfirmBuild, &QPushButton::clicked, this, [this] { Confirm(true); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CancelInput(); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { LoadClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });

    // Default choosers, each replaceable through Pickers(). The code that calls them takes an
    // empty result as "leave the edit alone".
    m_pickers.OpenFile = [this](const QString& proposed) { return DefaultOpenFile(this, proposed, QString()); };
    m_pickers.OpenPicture = [this](const QString& proposed) {
        return DefaultOpenFile(this, proposed,
                               QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.svg)"));
    };
    m_pickers.PickColor = [this](const QString& start) {
        const QColor colour = QColorDialog::getColor(QColor(start), this);
        // A cancelled colour dialog returns an invalid colour, which becomes the empty answer; a
        // chosen one is written like "#FF8000".
        return colour.isValid() ? colour.name().toUpper() : QString();
    };
    m_pickers.PickGradient = [this](const QString& start) {
        // The deck's GRADIENTS settings shape the preview, as in the build.
        TfrmGradient builder(m_deck ? static_cast<const TDeckGradients&>(m_deck->Run) : TDeckGradients(), this);
        // The chooser is looked up when the builder asks for a colour, so a replaced PickColor
        // also serves the gradient dialog.
        builder.PickColor = [this](const QString& colour) {
            return m_pickers.PickColor ? m_pickers.PickColor(colour) : QString();
        };
        if (!start.isEmpty())
            builder.SetGradient(start);
        builder.exec();
        return builder.Result();
    };
    m_pickers.PickLabel = [this](const QStringList& names, const QStringList& values) {
        TfrmLabel picker(this);
        picker.SetItems(names, values, false, false);
        picker.exec();
        return picker.Result();
    };
    const QString iniFilter = QStringLiteral("Ini files (*.ini);;All files (*)");
    m_pickers.OpenIni = [this, iniFilter](const QString& proposed) {
        return QFileDialog::getOpenFileName(this, QString(), proposed, iniFilter);
    };
    m_pickers.SaveIni = [this, iniFilter](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed, iniFilter);
    };

    LoadFormPlacement(*this, QStringLiteral("form_inp"), 500, 500, false);
    // Every wheel turn of the program comes here while the dialog exists.
    qApp->installEventFilter(this);
}

TfrmInput::~TfrmInput()
{
    // Taken off first, so that no event of the program enters the filter while the dialog is being
    // torn down.
    qApp->removeEventFilter(this);
    SaveFormPlacement(*this, QStringLiteral("form_inp"));
}

void TfrmInput::SetPreview(std::function<bool()> wanted, std::function<void()> buildCard)
{
    // Without a wanted function the preview counts as wanted; without a buildCard function there
    // is no preview.
    m_previewWanted = std::move(wanted);
    m_buildCard = std::move(buildCard);
}

QWidget* TfrmInput::AddInputPanel()
{
    auto* panel = new QWidget(m_rowsBox);
    panel->setFixedHeight(kPanelHeight);
    panel->setMinimumWidth(560);
    auto* rows = static_cast<QVBoxLayout*>(m_rowsBox->layout());
    // The last item is the stretch, so count() - 1 puts the panel after the earlier rows and
    // before it.
    rows->insertWidget(rows->count() - 1, panel);
    m_panels.push_back(panel);
    return panel;
}

void TfrmInput::BuildControls()
{
    // StoreValues assigns by index and does not grow the list, so it gets one entry per row here.
    // Call this once per dialog, after SetRows: panels, edits and controls are appended, and a
    // row's panel must exist before its controls.
    m_values.clear();
    for (const TInputRow& row : m_rows)
        m_values << row.Value;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        AddInputPanel();
        AddInputControl(i, m_rows[size_t(i)]);
    }
}

void TfrmInput::AddInputControl(int position, const TInputRow& row)
{
    // Each row gets a label and an edit, then the first kind that applies: choices, a list, a
    // slider when both bounds are given, or else the flag buttons. A row with choices therefore
    // ignores its list, bounds and flags.
    QWidget* panel = m_panels[size_t(position)];
    auto* label = new QLabel(row.Prompt, panel);
    label->adjustSize();
    label->move(10, (kPanelHeight - label->height()) / 2);
    // The edit shows the answer as EditedAnswer gives it; StoredAnswer turns the text back when it
    // is stored or saved.
    auto* edit = new QLineEdit(EditedAnswer(row.Value), panel);
    edit->setObjectName(QStringLiteral("edValue") + QString::number(position));
    // StoreValues reads this position back to find the value that belongs to the edit.
    edit->setProperty("tag", position);
    const int editHeight = edit->sizeHint().height();
    edit->setGeometry(160, (kPanelHeight - editHeight) / 2, 160, editHeight);
    m_edits.push_back(edit);
    m_controls.emplace_back();
    // The reference holds only until the next row is appended, since the vector may move its
    // elements. The handlers below therefore capture the position and index m_controls again.
    TRowControls& controls = m_controls.back();

    if (!row.Choices.isEmpty()) {
        controls.Items = row.Choices.split(QLatin1Char('|'));
        const int count = int(controls.Items.size());
        // Three buttons per column at most, spread evenly. Four items give (4 + 2) / 3 = 2 columns
        // and (4 + 1) / 2 = 2 per column, a two by two grid; seven give 3 columns of up to 3, and
        // the item with index 4 lands in the middle of the second column.
        const int columns = (count + 2) / 3;
        const int perColumn = (count + columns - 1) / columns;
        auto* box = new QWidget(panel);
        box->setObjectName(QStringLiteral("rgValue") + QString::number(position));
        box->setGeometry(360, 0, 80 * columns, kPanelHeight);
        auto* group = new QButtonGroup(box);
        const int itemHeight = kPanelHeight / qMax(1, perColumn);
        for (int i = 0; i < count; ++i) {
            auto* radio = new QRadioButton(controls.Items[i], box);
            radio->setGeometry(80 * (i / perColumn), itemHeight * (i % perColumn), 80, itemHeight);
            group->addButton(radio, i);
        }
        // A starting value that matches no item leaves every button unchecked, and the edit keeps
        // its text.
        const int chosen = MatchingItem(controls.Items, edit->text(), Qt::CaseSensitive, true);
        if (chosen >= 0)
            group->button(chosen)->setChecked(true);
        controls.Radios = group;
        controls.RadioBox = box;
        // idClicked comes from a click and not from setChecked, so the update in EditChanged does
        // not come back here. The text set here does go through EditChanged.
        connect(group, &QButtonGroup::idClicked, this, [this, position](int id) {
            m_edits[size_t(position)]->setText(InputItemValue(m_controls[size_t(position)].Items.value(id)));
        });
    } else if (!row.List.isEmpty()) {
        controls.Items = row.List.split(QLatin1Char('|'));
        auto* list = new QComboBox(panel);
        list->setObjectName(QStringLiteral("cbValue") + QString::number(position));
        list->addItems(controls.Items);
        const int height = list->sizeHint().height();
        list->setGeometry(360, (kPanelHeight - height) / 2, 160, height);
        // With no match the index is -1, which shows the list with nothing selected.
        list->setCurrentIndex(MatchingItem(controls.Items, edit->text(), Qt::CaseSensitive, true));
        controls.List = list;
        // activated is sent for a choice by the user and not for setCurrentIndex, so following the
        // edit does not write into it again.
        connect(list, &QComboBox::activated, this, [this, position](int index) {
            m_edits[size_t(position)]->setText(InputItemValue(m_controls[size_t(position)].Items.value(index)));
        });
    } else if (!row.Minimum.isEmpty() && !row.Maximum.isEmpty()) {
        auto* track = new QSlider(Qt::Horizontal, panel);
        track->setObjectName(QStringLiteral("tbValue") + QString::number(position));
        track->setGeometry(360, 0, 192, kPanelHeight);
        int number = 0;
        // A bound that is not an integer leaves the slider's own default, 0 to 99, on that side.
        if (ReadInteger(row.Minimum, number))
            track->setMinimum(number);
        if (ReadInteger(row.Maximum, number))
            track->setMaximum(number);
        // setValue clamps: a starting "250" with a maximum of 100 puts the handle at 100.
        if (ReadInteger(edit->text(), number))
            track->setValue(number);
        controls.Track = track;
        // Connected after the starting position is set. Earlier, a clamped start would overwrite
        // the edit, turning the "250" above into "100".
        connect(track, &QSlider::valueChanged, this,
                [this, position](int value) { m_edits[size_t(position)]->setText(QString::number(value)); });
    } else {
        AddFlagButtons(panel, edit, row.Flags);
    }

    // Typing, the row's control, a picker and Load... all change the text and so meet in
    // EditChanged, which finds the row's control through m_controls.
    connect(edit, &QLineEdit::textChanged, this, [this, position] { EditChanged(position); });
}

void TfrmInput::AddFlagButtons(QWidget* panel, QLineEdit* edit, const QString& flags)
{
    struct TFlagButton {
        QChar Flag;
        const char* Caption;
        // A pointer to the member of TPickers, not a copy of the function, so the table can be
        // static while each dialog has its own choosers.
        std::function<QString(const QString&)> TfrmInput::TPickers::*Picker;
    };
    static const TFlagButton kButtons[] = {
        {QLatin1Char('F'), "Browse...", &TPickers::OpenFile},
        {QLatin1Char('G'), "Browse...", &TPickers::OpenPicture},
        {QLatin1Char('C'), "Pick a color", &TPickers::PickColor},
        {QLatin1Char('R'), "Pick a gradient", &TPickers::PickGradient},
    };
    // Letters that already have a button. Repeats are skipped and letters outside the table add
    // nothing: "FFC" gives a button for F at x = 360 and one for C at 480.
    QString seen;
    int k = 0;
    for (const QChar flag : flags) {
        if (seen.contains(flag))
            continue;
        for (const TFlagButton& kind : kButtons) {
            if (kind.Flag != flag)
                continue;
            seen += flag;
            auto* button = new QPushButton(QLatin1String(kind.Caption), panel);
            button->setObjectName(QStringLiteral("btnFlag") + flag);
            button->setGeometry(360 + 120 * k, edit->y(), 100, edit->height());
            ++k;
            const auto picker = kind.Picker;
            // The chooser is read from m_pickers at the click, so one replaced after the rows were
            // built is used. It starts from the edit's current text.
            connect(button, &QPushButton::clicked, this, [this, edit, picker] {
                const auto& choose = m_pickers.*picker;
                const QString chosen = choose ? choose(edit->text()) : QString();
                if (!chosen.isEmpty())
                    edit->setText(chosen);
            });
        }
    }
}

void TfrmInput::EditChanged(int position)
{
    const TRowControls& controls = m_controls[size_t(position)];
    const QString text = m_edits[size_t(position)]->text();
    if (controls.Radios) {
        // While typing, case is ignored and the first match wins, so "red" selects an item "Red".
        const int found = MatchingItem(controls.Items, text, Qt::CaseInsensitive, false);
        // No item chosen is a state the group allows only while not exclusive.
        controls.Radios->setExclusive(false);
        // When found is -1 no id equals it, and all the buttons are cleared.
        for (QAbstractButton* radio : controls.Radios->buttons())
            radio->setChecked(controls.Radios->id(radio) == found);
        controls.Radios->setExclusive(true);
    } else if (controls.List) {
        controls.List->setCurrentIndex(MatchingItem(controls.Items, text, Qt::CaseInsensitive, false));
    } else if (controls.Track) {
        int number = 0;
        // Text that is not an integer or lies outside the bounds leaves the handle where it is:
        // with bounds 0 to 10, "15" does not move it to 10.
        if (ReadInteger(text, number) && number >= controls.Track->minimum() && number <= controls.Track->maximum()) {
            // Without the blocker valueChanged would rewrite the edit during typing: "05" would at
            // once become "5".
            const QSignalBlocker blocker(controls.Track);
            controls.Track->setValue(number);
        }
    }
    if (m_deck)
        PreviewCard();
}

void TfrmInput::StoreValues()
{
    // The target comes from the edit's tag. The m_values list is only as long as BuildControls
    // made it, hence the range check.
    for (QLineEdit* edit : m_edits) {
        const int position = edit->property("tag").toInt();
        if (position >= 0 && position < m_values.size())
            m_values[position] = StoredAnswer(edit->text());
    }
}

bool TfrmInput::SaveAnswers(const QString& file)
{
    QStringList names;
    QStringList values;
    // Reads the edits directly, so saving to a file leaves m_values as it was.
    for (size_t i = 0; i < m_edits.size(); ++i) {
        names << m_rows[i].Label;
        values << StoredAnswer(m_edits[i]->text());
    }
    QString error;
    if (WriteAnswers(file, names, values, &error))
        return true;
    ShowMessage(error);
    return false;
}

bool TfrmInput::LoadAnswers(const QString& file)
{
    // Checked before anything is read, so a refused file leaves the edits untouched.
    const QString refusal = AnswersFileRefusal(file);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return false;
    }
    const TIniFile ini(file);
    // An edit whose text really changes sends its signal, so a load can run one preview per
    // changed row, with the later rows still holding their old text.
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(EditedAnswer(ini.ReadString(AnswersSection(), m_rows[i].Label, QString())));
    return true;
}

void TfrmInput::PreviewCard()
{
    // Needs a deck and a build function, and asks m_previewWanted anew on each call, so that
    // switching the option takes effect while the dialog is open.
    if (!m_deck || !m_buildCard || (m_previewWanted && !m_previewWanted()))
        return;
    // Only the last extension is dropped: a script "cards.v2.txt" gives "cards.v2.ini" in the
    // temporary place, and a deck without a script name gives "deck.ini".
    const QString script = QFileInfo(m_deck->Script().FileName).completeBaseName();
    const QString temporary = TempPath((script.isEmpty() ? QStringLiteral("deck") : script) + QStringLiteral(".ini"));
    // The preview overwrites m_values even if the user cancels later, so the values count as
    // answers only when Confirmed() is true.
    StoreValues();
    QStringList names;
    QStringList values;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        names << m_rows[i].Label;
        values << m_values.value(int(i));
    }
    WriteAnswers(temporary, names, values);
    // The deck points at the temporary answers just for this call. The build has to read them
    // before m_buildCard returns, because the path is cleared right after it.
    m_deck->Window.InputIniFile = temporary;
    m_buildCard();
    m_deck->Window.InputIniFile.clear();
}

void TfrmInput::Confirm(bool build)
{
    // The values and both flags must be in place before accept() ends the modal loop, since the
    // caller reads them as soon as exec() returns.
    StoreValues();
    m_confirmed = true;
    m_build = build;
    accept();
}

void TfrmInput::CancelInput()
{
    // Closing the dialog in another way gives the same result, as both flags start out false.
    m_confirmed = false;
    m_build = false;
    reject();
}

void TfrmInput::LoadClick()
{
    const QString file = m_pickers.OpenIni ? m_pickers.OpenIni(m_answersFile) : QString();
    if (file.isEmpty())
        return;
    // The path is remembered after a successful load only, and is then proposed by the next
    // Load... or Save...
    if (LoadAnswers(file))
        m_answersFile = file;
}

void TfrmInput::SaveClick()
{
    const QString file = m_pickers.SaveIni ? m_pickers.SaveIni(m_answersFile) : QString();
    if (file.isEmpty())
        return;
    if (SaveAnswers(file))
        m_answersFile = file;
}

void TfrmInput::WheelTurn(QWidget* focus, int delta, bool ctrl)
{
    // An optional minus sign, digits and an optional "%", and nothing else: "12%" turned forward
    // becomes "13%", while "1.5" does not match and the rows scroll instead.
    static const QRegularExpression number(QStringLiteral("^(-?\\d+)(%?)$"));
    auto* edit = qobject_cast<QLineEdit*>(focus);
    if (ctrl && edit) {
        const QRegularExpressionMatch match = number.match(edit->text());
        if (match.hasMatch()) {
            bool ok = false;
            const qlonglong value = match.captured(1).toLongLong(&ok);
            // One step per event, whatever the size of delta. A number too long for 64 bits stays
            // as it is, yet the turn is still used up and does not scroll.
            if (ok && delta != 0)
                edit->setText(QString::number(value + (delta > 0 ? 1 : -1)) + match.captured(2));
            return;
        }
    }
    QScrollBar* bar = sbxInputs->verticalScrollBar();
    // Turning forward gives a positive delta and moves towards the top. One notch of 120 scrolls
    // 120 pixels, a little over two rows of 50; the bar keeps the value within its range.
    bar->setValue(bar->value() - delta);
}

bool TfrmInput::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application, so a wheel turn over any widget ends here. Returning
    // true keeps it from the widget under the pointer: a list or slider does not change its value
    // when the user means to scroll.
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        WheelTurn(QApplication::focusWidget(), wheel->angleDelta().y(),
                  wheel->modifiers().testFlag(Qt::ControlModifier));
        return true;
    }
    // A double click on a value edit offers the deck's labels, as the
    // preview that runs first leaves them.
    if (event->type() == QEvent::MouseButtonDblClick && m_deck) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Double clicks of the whole program pass through too, so the edit must be one of this
        // dialog's value edits.
        if (edit && std::find(m_edits.begin(), m_edits.end(), edit) != m_edits.end()) {
            // Run before the labels are copied, since the build it starts may change them. When no
            // preview is wanted, the labels are offered as they stand.
            PreviewCard();
            QStringList names;
            QStringList values;
            for (const TLabel& label : m_deck->Run.Labels) {
                names << label.Name;
                values << label.Value;
            }
            const QString chosen = m_pickers.PickLabel ? m_pickers.PickLabel(names, values) : QString();
            if (!chosen.isEmpty())
                edit->setText(chosen);
            // The event ends here, so the edit does not also select the word under the pointer.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmInput::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once the dialog's own loop runs: a preview pumps messages, and a
    // button pressed meanwhile must find the loop it ends.
    QTimer::singleShot(0, this, &TfrmInput::PreviewCard);
}

void TfrmInput::ShowMessage(const QString& text)
{
    // The constructor sets no Message function, so messages go to the host unless a caller
    // supplies one.
    if (m_pickers.Message)
        m_pickers.Message(text);
    else
        CurrentHost().ShowMessage(text);
}

namespace {

// The INPUT pass's dialog in the main window.
class TMainInputView : public TInputDialogView {
public:
    // The window is held by reference and must outlive this view.
    explicit TMainInputView(TfrmMain& main) : m_main(main) {}

    bool CanShow() const override { return true; }
    bool Execute(const std::vector<TInputRow>& rows, const QString& answersFile, TDeck* deck,
                 std::vector<TInputAnswer>& answers, bool& buildAfter) override
    {
        // The dialog lives for this one call. The rows, the deck and the preview are set before
        // BuildControls, and exec() blocks until the user confirms or cancels.
        TfrmInput dialog(&m_main);
        dialog.SetRows(rows);
        dialog.SetAnswersFile(answersFile);
        dialog.SetDeck(deck);
        TfrmMain& main = m_main;
        // The box is found by its caption, so a changed caption would switch the preview off. The
        // function is called again for each preview and sees the current state of the box.
        dialog.SetPreview(
            [&main] {
                // The main window's "Auto build" box, and no card being built.
                for (const QCheckBox* box : main.findChildren<QCheckBox*>())
                    if (box->text() == QLatin1String("Auto build"))
                        return box->isChecked() && !main.SingleCard();
                return false;
            },
            [&main] { main.Action(QStringLiteral("actBuildCard"))->trigger(); });
        dialog.BuildControls();
        dialog.exec();
        // Set on both ways out; after a cancel it is false.
        buildAfter = dialog.BuildAfter();
        if (!dialog.Confirmed())
            return false;
        // The caller's list is replaced only after a confirmation. Each answer joins the row's
        // label and line index with the value at the same position.
        answers.clear();
        for (size_t i = 0; i < rows.size(); ++i)
            answers.push_back({rows[i].Label, dialog.Values().value(int(i)), rows[i].LineIndex});
        return true;
    }

private:
    TfrmMain& m_main;
};

} // namespace

void InstallInputDialog(TfrmMain& main, THost& host)
{
    // The view is handed over as a unique_ptr and registered under its interface,
    // TInputDialogView.
    host.InstallWindow<TInputDialogView>(std::make_unique<TMainInputView>(main));
}

/*
 * Builds the configuration dialog and gives its controls one interface by setting key. The
 * constructor creates five tabs; the Add helpers make each control, store it under its key in the
 * map for its kind and append the key to m_keys. Value and SetValue then find the control by that
 * key, so callers can load and store settings without knowing the widgets. Work outside the dialog
 * goes through m_hooks, and a button whose hook is empty is disabled. OK and Cancel record the
 * outcome in m_confirmed before they close the dialog.
 */
#include "app/setup/TfrmSetup.h"

#include "app/MainWindowSettings.h"
#include "app/PlatformGlue.h"
#include "platform/OutsideProgram.h"
#include "shell/ScriptExtension.h"
#include "shell/TMainSettings.h"

#include <Qsci/qsciscintilla.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>
#include <utility>

// The position of a key is the colour's index everywhere in this dialog: in kColorLabels,
// m_colours and DefaultColors(). color_copy_bgg has to stay last, because btnReverseClick leaves
// out the last entry by its position.
const char* const kSetupColorKeys[16] = {
    "color_front", "color_back", "color_high", "color_structure", "color_err_front", "color_err_back",
    "color_text", "color_number", "color_keyword", "color_comment", "color_bracket_front", "color_bracket_back",
    "color_gutter_text", "color_gutter_start", "color_gutter_end", "color_copy_bgg"};

namespace {

// Same order as kSetupColorKeys; a label moved alone would name the wrong colour.
const char* const kColorLabels[16] = {
    "Editor text color", "Editor background color", "Editor highlighter color", "Editor structures color",
    "Editor text error", "Editor background error", "Editor string color", "Editor number color",
    "Editor keyword color", "Editor comment color", "Brackets text", "Brackets match", "Gutter text color",
    "Gutter color start", "Gutter color end", "Copy to BGG"};

// A colour value keeps red in its low byte.
QColor setupQColor(int value)
{
    // 0x8C4628 gives red 0x28 (40), green 0x46 (70) and blue 0x8C (140).
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QString setupColourText(int value)
{
    // The text has red first, the value has red last: 0x8C4628 becomes "#28468C". setupColourValue
    // turns it back.
    return setupQColor(value).name(QColor::HexRgb).toUpper();
}

int setupColourValue(const QString& text)
{
    // "#28468C" gives 0x8C4628. QColor also reads colour names such as "red". Text it can't read
    // gives -1, which no colour can be, since the largest is 0xFFFFFF.
    const QColor colour(text.trimmed());
    return colour.isValid() ? colour.red() | (colour.green() << 8) | (colour.blue() << 16) : -1;
}

// Blanks and control characters at both ends go.
QString trimControls(const QString& line)
{
    qsizetype first = 0;
    qsizetype last = line.size();
    // Everything up to code 32 goes, so tabs and a carriage return left at the line's end are
    // removed too. On a line of blanks first reaches last, and the result is empty.
    while (first < last && line.at(first).unicode() <= 32)
        ++first;
    while (last > first && line.at(last - 1).unicode() <= 32)
        --last;
    return line.mid(first, last - first);
}

} // namespace

// The editor may be null; the two buttons that convert comment marks are then disabled. The tabs
// must be built before the SetValue call below, because SetValue finds controls only in the maps
// the tabs fill.
TfrmSetup::TfrmSetup(const TSetupHooks& hooks, QsciScintilla* editor, QWidget* parent)
    : QDialog(parent), m_hooks(hooks), m_editor(editor)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Configuration"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcSetup"));
    layout->addWidget(m_tabs);
    // The order of these calls sets the order of the tabs and also that of the keys in Keys().
    CreateMainTab();
    CreateLanguageTab();
    CreateInterfaceTab();
    CreatePathsTab();
    CreateEditorTab();

    auto* bottom = new QHBoxLayout();
    QPushButton* ok = AddButton(this, "btnOK", QStringLiteral("OK"), [this] { btnOKClick(); });
    ok->setDefault(true);
    AddButton(this, "btnCancel", QStringLiteral("Cancel"), [this] { btnCancelClick(); });
    // The hook is passed on as it is: AddButton connects it when set and disables the button when
    // it is empty.
    AddButton(this, "btnShortcutsSave", QStringLiteral("Save keys"), m_hooks.SaveKeys);
    AddButton(this, "btnTestKeys", QStringLiteral("Test keys"), m_hooks.TestKeys);
    // The buttons are fetched by object name, so a name here has to match the one given to
    // AddButton above. A name that doesn't match yields a null pointer for addWidget.
    for (const char* name : {"btnOK", "btnCancel", "btnShortcutsSave", "btnTestKeys"})
        bottom->addWidget(findChild<QPushButton*>(QLatin1String(name)));
    layout->addLayout(bottom);

    // FormCreate: the last session is reloaded unless the settings say
    // otherwise; the first tab is "Main".
    SetValue(QStringLiteral("last_work"), true);
    UpdateInlineCaption();
    m_tabs->setCurrentIndex(0);
    setFixedSize(412, 636);
}

TfrmSetup::~TfrmSetup() = default;

// ---- Building the tabs ----

QWidget* TfrmSetup::AddTab(const QString& caption)
{
    // A tab holds more rows than the fixed dialog shows: it scrolls.
    auto* scroll = new QScrollArea(m_tabs);
    // The page follows the width of the scroll area instead of keeping its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("ts") + caption);
    // The Create...Tab methods cast page->layout() to QVBoxLayout without a check, so the page
    // must get exactly this kind of layout.
    new QVBoxLayout(page);
    scroll->setWidget(page);
    m_tabs->addTab(scroll, caption);
    return page;
}

// The layout must already be installed on a widget, because parentWidget() supplies the parent.
// The key must be new: a second insert would replace the first box in m_checks, leave that box
// unreachable by key and list the key twice.
QCheckBox* TfrmSetup::AddCheck(QVBoxLayout* layout, const char* name, const char* key, const QString& caption)
{
    auto* box = new QCheckBox(caption, layout->parentWidget());
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box);
    m_checks.insert(QLatin1String(key), box);
    m_keys << QLatin1String(key);
    return box;
}

// N is deduced from the array, so rows can be added to a table without keeping a count. The rows
// appear on the tab in table order.
template <std::size_t N>
void TfrmSetup::AddChecks(QVBoxLayout* layout, const TSetupCheckRow (&rows)[N])
{
    for (const TSetupCheckRow& row : rows)
        AddCheck(layout, row.Name, row.Key, QLatin1String(row.Caption));
}

// Shows the items as radio buttons and registers the group, not the single buttons. With a null
// key the group is shown but can't be reached through Value or SetValue. The caption is used as
// given, so the caller doubles an "&" there; in the items it is doubled here.
QGroupBox* TfrmSetup::AddRadio(QVBoxLayout* layout, const char* name, const char* key, const QString& caption,
                               const QStringList& items)
{
    auto* box = new QGroupBox(caption, layout->parentWidget());
    box->setObjectName(QLatin1String(name));
    auto* group = new QButtonGroup(box);
    auto* inner = new QVBoxLayout(box);
    inner->setSpacing(0);
    for (qsizetype k = 0; k < items.size(); ++k) {
        auto* button = new QRadioButton(items.at(k), box);
        // The items are shown as they stand: no mnemonic.
        button->setText(QString(items.at(k)).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The id is the item's position, so the setting's value is the index: for def_ext, 0 is
        // ".txt" and 1 is ".qlr". Reordering the items would change what stored settings mean.
        group->addButton(button, int(k));
        inner->addWidget(button);
    }
    layout->addWidget(box);
    if (key) {
        m_radios.insert(QLatin1String(key), {box, group});
        m_keys << QLatin1String(key);
    }
    return box;
}

// The range also applies to values set by code: SetValue with 0 on a box of 1..99 leaves 1 in it.
QSpinBox* TfrmSetup::AddSpin(QVBoxLayout* layout, const char* name, const char* key, const QString& caption,
                             int minimum, int maximum)
{
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(caption, layout->parentWidget());
    auto* spin = new QSpinBox(layout->parentWidget());
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    label->setBuddy(spin);
    row->addWidget(label);
    row->addWidget(spin);
    row->addStretch(1);
    layout->addLayout(row);
    m_spins.insert(QLatin1String(key), spin);
    m_keys << QLatin1String(key);
    return spin;
}

// Buttons are made here so that a missing hook is treated the same way throughout: the button
// stays visible but disabled. The name is copied into a QString, so callers may pass the data of a
// temporary QByteArray.
QPushButton* TfrmSetup::AddButton(QWidget* parent, const char* name, const QString& caption,
                                  const std::function<void()>& hook)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default otherwise, and Enter on a focused one would press it
    // instead of OK.
    button->setAutoDefault(false);
    if (hook)
        connect(button, &QPushButton::clicked, this, hook);
    else
        button->setEnabled(false);
    return button;
}

// Adds a label, a line edit and the buttons "Set Default" and "Browse...". The object names of the
// buttons come from the edit's name: edtInkscapeExe gives edtInkscapeExeDefault and
// edtInkscapeExeBrowse.
void TfrmSetup::AddPathRow(QVBoxLayout* layout, const char* name, const char* key, const QString& caption,
                           const std::function<void()>& setDefault)
{
    QWidget* page = layout->parentWidget();
    layout->addWidget(new QLabel(caption, page));
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(name));
    layout->addWidget(edit);
    m_edits.insert(QLatin1String(key), edit);
    m_keys << QLatin1String(key);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(AddButton(page, (QByteArray(name) + "Default").constData(), QStringLiteral("Set Default"),
                                 setDefault));
    std::function<void()> browse;
    // The lambda is built only when the hook exists. A lambda around an empty hook would itself
    // count as set: AddButton would enable the button, and a click would throw
    // std::bad_function_call.
    if (m_hooks.BrowseProgram) {
        browse = [this, edit] {
            const QString chosen = m_hooks.BrowseProgram(edit->text());
            // An empty answer keeps the path already entered.
            if (!chosen.isEmpty())
                edit->setText(chosen);
        };
    }
    buttons->addWidget(AddButton(page, (QByteArray(name) + "Browse").constData(), QStringLiteral("Browse..."), browse));
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

void TfrmSetup::AddMemoRow(QVBoxLayout* layout, const char* name, const char* key, const QString& caption,
                           const QString& defaultText)
{
    QWidget* page = layout->parentWidget();
    layout->addWidget(new QLabel(caption, page));
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QLatin1String(name));
    memo->setFixedHeight(70);
    layout->addWidget(memo);
    m_memos.insert(QLatin1String(key), memo);
    m_keys << QLatin1String(key);
    auto* buttons = new QHBoxLayout();
    // The default text is captured by value, because the parameter is gone when the button is
    // clicked.
    buttons->addWidget(AddButton(page, (QByteArray(name) + "Default").constData(), QStringLiteral("Set Default"),
                                 [memo, defaultText] { memo->setPlainText(defaultText); }));
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

// Besides adding its controls, this tab connects those that depend on each other: the register
// button follows def_ext, and the custom character field and the in-line caption follow def_rem.
// The handlers use btnRegister, edtCommentChar and cbCommentInline, so these members are set
// before the signals are connected.
void TfrmSetup::CreateMainTab()
{
    QWidget* page = AddTab(QStringLiteral("Main"));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    AddRadio(layout, "rgDeckLocation", "dbtype", QStringLiteral("Deck file location"),
             {QStringLiteral("on disk (slow, for large decks)"), QStringLiteral("on RAM (fast, for small decks)"),
              QStringLiteral("on an external database")});
    layout->addWidget(new QLabel(QStringLiteral("If you change this setting, you must restart the program"), page));
    AddRadio(layout, "rgVBButtons", "vbbuttons", QStringLiteral("Validate && Build buttons"),
             {QStringLiteral("Two buttons"), QStringLiteral("One button")});

    QGroupBox* defExt = AddRadio(layout, "rgDefExt", "def_ext", QStringLiteral("Default for deck file's extension"),
                                 {QStringLiteral(".txt"), QStringLiteral(".qlr")});
    std::function<void()> registerHook;
    // The hook's result is a text, which Tell passes on. The wrapper exists only with the hook, so
    // that the button is disabled without it.
    if (m_hooks.RegisterExtension)
        registerHook = [this] { Tell(m_hooks.RegisterExtension()); };
    btnRegister = AddButton(defExt, "btnRegister", QStringLiteral("Register extension"), registerHook);
    defExt->layout()->addWidget(btnRegister);
    // No extension is chosen yet, and the handler below runs only on a change, so the starting
    // state is set by hand.
    btnRegister->setVisible(false);
    // rgDefExtClick: the registration is offered only for ".qlr".
    connect(m_radios.value(QStringLiteral("def_ext")).Group, &QButtonGroup::idToggled, this,
            [this](int, bool) { btnRegister->setVisible(Value(QStringLiteral("def_ext")).toInt() == 1); });

    QGroupBox* comment = AddRadio(layout, "rgCommentChar", "def_rem", QStringLiteral("Default comment char"),
                                  {QStringLiteral("'"), QStringLiteral(";"), QStringLiteral("Custom")});
    edtCommentChar = new QLineEdit(comment);
    edtCommentChar->setObjectName(QStringLiteral("edtCommentChar"));
    // Matches the starting state without a choice; the field opens only for item 2, "Custom".
    edtCommentChar->setEnabled(false);
    comment->layout()->addWidget(edtCommentChar);
    // Registered by hand, since this field is not made by AddPathRow. Its key follows def_rem in
    // m_keys.
    m_edits.insert(QStringLiteral("cust_rem"), edtCommentChar);
    m_keys << QStringLiteral("cust_rem");
    // The caption stays empty here because UpdateInlineCaption writes it from the chosen
    // character.
    cbCommentInline = AddCheck(layout, "cbCommentInline", "inline_comment", QString());
    // A change of choice emits idToggled twice, for the item left and the item taken. The handler
    // therefore ignores the arguments and reads the group's present value.
    connect(m_radios.value(QStringLiteral("def_rem")).Group, &QButtonGroup::idToggled, this, [this](int, bool) {
        edtCommentChar->setEnabled(Value(QStringLiteral("def_rem")).toInt() == 2);
        UpdateInlineCaption();
    });
    connect(edtCommentChar, &QLineEdit::textChanged, this, [this] { UpdateInlineCaption(); });
    auto* convert = new QHBoxLayout();
    // Turns a handler into a hook, or into an empty one when there is no editor, which makes
    // AddButton disable the button.
    const auto conversionHook = [this](void (TfrmSetup::*handler)()) -> std::function<void()> {
        if (!m_editor)
            return {};
        return [this, handler] { (this->*handler)(); };
    };
    for (QPushButton* button :
         {AddButton(page, "btnComm1to2", QStringLiteral("Convert ' to ;"), conversionHook(&TfrmSetup::btnComm1to2Click)),
          AddButton(page, "btnComm2to1", QStringLiteral("Convert ; to '"), conversionHook(&TfrmSetup::btnComm2to1Click))}) {
        button->setToolTip(QStringLiteral("Using these characters the comments are color-coded"));
        convert->addWidget(button);
    }
    convert->addStretch(1);
    layout->addLayout(convert);

    AddSpin(layout, "speHandleSizeVS", "handle_size_vs", QStringLiteral("Handle size (visual editor)"), 0, 32);
    AddSpin(layout, "speHandleSizeTB", "handle_size_tb", QStringLiteral("Handle size (table)"), 0, 32);
    AddCheck(layout, "cbImgButtons", "img_buttons", QStringLiteral("Buttons/list images in visual editor"));
    AddRadio(layout, "rgEnableBatch", "enable_batch", QStringLiteral("BATCH directive"),
             {QStringLiteral("Disabled"), QStringLiteral("Enabled (with confirmation)"), QStringLiteral("Enabled")});
    AddRadio(layout, "rgHTMLEngine", "html_engine", QStringLiteral("HTML Engine default"),
             {QStringLiteral("Internal (old) - flag I"), QStringLiteral("Internal (new) - flag A"),
              QStringLiteral("Explorer - flag E"), QStringLiteral("Chrome - flag K")});
    AddRadio(layout, "rgHTMLEngineA", "html_engine_a", QStringLiteral("HTML int. new graphics library"),
             {QStringLiteral("GDI+"), QStringLiteral("GDI"), QStringLiteral("OpenGL")});
    QSpinBox* multiStep = AddSpin(layout, "speMultiStep", "font_multi_step", QStringLiteral("Font adjust multiple"), 0,
                                  kMaxFontMultiStep);
    multiStep->setToolTip(QStringLiteral("In HTMLFONTSTEP directive"));
    QSpinBox* frames = AddSpin(layout, "speFramesInc", "frame_inception", QStringLiteral("Frame recursion (min. 1)"), 0,
                               kMaxFrameInception);
    // speMultiStepChange, speFramesIncChange: below 1 becomes 1 at once.
    for (QSpinBox* spin : {multiStep, frames}) {
        // The range starts at 0, so a stored 0 is accepted first and then raised here. setValue(1)
        // calls this handler once more with 1, and it ends there.
        connect(spin, &QSpinBox::valueChanged, this, [spin](int value) {
            if (value < 1)
                spin->setValue(1);
        });
        // A new spin box stands at 0, a value the handler would not let stay, so it is raised by
        // hand.
        spin->setValue(1);
    }
    AddSpin(layout, "speRandomSeed", "random_seed", QStringLiteral("Random seed (0 = none)"), 0, INT_MAX);
    AddRadio(layout, "rgTagPanel", "tag_panel", QStringLiteral("Tag list panel"),
             {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Hidden")});
    QSpinBox* tagWidth = AddSpin(layout, "speTagWid", "panel_tag_width", QStringLiteral("Width:"), 0, 2000);
    AddRadio(layout, "rgCustomPanel", "custom_panel", QStringLiteral("Custom button panel"),
             {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Hidden")});
    QSpinBox* customWidth = AddSpin(layout, "speCustomWid", "panel_custom_width", QStringLiteral("Width:"), 0, 2000);
    // speTagWidDblClick, speCustomWidDblClick.
    for (const auto& [spin, value] : {std::pair{tagWidth, 120}, std::pair{customWidth, 100}}) {
        // A double-click sets these widths: 120 for the tag panel, 100 for the custom panel. The
        // map gives eventFilter the value for the object that was clicked.
        m_doubleClickValues.insert(spin, value);
        spin->installEventFilter(this);
        // The mouse events over the number go to the line edit inside the spin box, so the filter
        // has to watch it too.
        for (QLineEdit* edit : spin->findChildren<QLineEdit*>()) {
            m_doubleClickValues.insert(edit, value);
            edit->installEventFilter(this);
        }
    }
    auto* ie = new QHBoxLayout();
    // Nothing to switch on here: the HTML engines need no browser mode.
    ie->addWidget(AddButton(page, "btnEnableIE11", QStringLiteral("Enable Internet Explorer 11 for HTMLTEXT"),
                            [this] { Tell(QStringLiteral("IE11 enabled.")); }));
    ie->addWidget(AddButton(page, "btnIE11verify", QStringLiteral("Verify"), [this] {
        Tell(IsIe11Enabled() ? QStringLiteral("IE11 enabled.") : QStringLiteral("IE11 not enabled."));
    }));
    ie->addStretch(1);
    layout->addLayout(ie);
    layout->addStretch(1);
}

void TfrmSetup::CreateLanguageTab()
{
    QWidget* page = AddTab(QStringLiteral("Language"));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // Each row holds object name, key and caption. The key has to match the name of the setting
    // exactly, since Value and SetValue look it up as written.
    const TSetupCheckRow rows[] = {
        {"cbFastRotate", "fast_rotate", "Use fast rotation library (Windows only)"},
        {"cbAutoCounters", "auto_counters", "Enable auto increment/auto decrement of counters"},
        {"cbFlagNpng", "flag_n_png", "Use the N flag with png image files"},
        {"cbFlagNhtml", "flag_n_html", "Use the N flag with HTMLTEXT"},
        {"cbBaserangeON", "baserange_on", "Default ON for BASERANGE"},
        {"cbHTMLShadowOld", "html_shadow_old", "Use older factor for shadows and outlines in HTML"},
        {"cbHTMLImgMarOld", "html_imgmar_old", "Use older margins in HTMLIMAGE"},
        {"cbResetHTMLx", "reset_htmlx", "Reset HTMLKEY/HTMLIMAGE on each card"},
        {"cbHTMLExpSingle", "html_exp_single", "Use { and } as expression delimiters in HTMLTEXT"},
        {"cbHTMLNo2Font", "html_no_2_font", "Do not use the 2nd font when it is the same as the 1st"},
        {"cbFactorizeDisp", "factorize_disp", "Factorize values in DISPLAY"},
        {"cbValidateIf", "validate_if", "Perform validation inside condition structures"},
        {"cbAreaCardOld", "area_card_old", "Positioning of cards on page, old method"},
        {"cbIconRoundOld", "icon_rounding_old", "Rounding in icon placement, old method"},
    };
    AddChecks(layout, rows);
    layout->addStretch(1);
}

// The check boxes come in three tables because a spin box and buttons stand between them on the
// tab. The method then links "all tabs" to the auto-save box, which works only after the tables
// have registered both keys.
void TfrmSetup::CreateInterfaceTab()
{
    QWidget* page = AddTab(QStringLiteral("Interface"));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->setSpacing(2);
    // A tick stores what the key says, not what the object name suggests: cbShowScript ticked sets
    // no_show_script, so the script is not shown.
    const TSetupCheckRow rows[] = {
        {"cbLastWork", "last_work", "Reload last working session on startup"},
        {"cbCheckVer", "checkver", "Check at startup for a new program version (online)"},
        {"cbCheckMatch", "checkmatchpare", "Check for matching parenthesis on \"Validate deck\""},
        {"cbAutoSave", "autosave", "Auto-save script on \"Build deck\""},
        {"cbAutoSaveTabs", "autosavetabs", "all tabs"},
        {"cbShowScript", "no_show_script", "Do not show script after validation"},
        {"cbWriteLog", "writelog", "Write log to file <Quillor.log>"},
        {"cbPDFOpen", "pdf_open", "Open PDF after creation"},
        {"cbUseTemp", "usetemp", "Use %TEMP% folder for HTML/RTF work files"},
        {"cbDPILow", "dpi_low", "DPI = 75 for \"Auto build\" feature"},
        {"cbPlaceholders", "use_placeholders", "Use placeholders for missing image files"},
        {"cbLabelholders", "use_labelholders", "Use placeholders for missing labels"},
        {"cbStopErrors", "stop_errors", "Stop build when errors are found in the script"},
        {"cbShowHint", "show_hint", "Always shows syntax/log panel"},
        {"cbEditorTab", "editor_tab", "Use tabs in editor"},
    };
    AddChecks(layout, rows);
    AddSpin(layout, "speSpacesTab", "spaces_tab", QStringLiteral("Spaces:"), 1, 99);
    AddCheck(layout, "cbShowPreview", "data_preview", QStringLiteral("Show label/color/image preview"));
    // Without the ResetPreviewWidths hook the button is disabled.
    QPushButton* widths = AddButton(page, "btnWidPreDefault", QStringLiteral("Default"), m_hooks.ResetPreviewWidths);
    widths->setToolTip(QStringLiteral("Set the default width for label/color/image preview"));
    layout->addWidget(widths, 0, Qt::AlignLeft);
    const TSetupCheckRow more[] = {
        {"cbFontAutoLoad", "font_autoload", "Load font files in program's folder at start"},
        {"cbCacheImg", "cache_img", "Cache images"},
        {"cbNewTabNewOpen", "new_tab_new_open", "Create a new tab for New and Open commands"},
        {"cbAutocomplete", "auto_complete", "Editor auto complete (based on previous lines)"},
        {"cbAutoClosing", "auto_closing", "Automatic addition of closing parenthesis"},
        {"cbPasteModeAlt", "paste_mode_alt", "Use alternative paste mode"},
        {"cbRightClickAlt", "right_click_alt", "Use alternative right-click menu"},
        {"cbSaveLinkStates", "save_link_states", "Keep the states of 'link first' and 'link dis.' checkboxes"},
        {"cbBeepBuild", "beep_build", "Play a sound when build is done"},
        {"cbJustOne", "just_one", "Run only one instance"},
        {"cbKeepImagecreate", "keep_imagecreate", "Keep images made with IMAGECREATE"},
        {"cbHintsEnabled", "hints_enabled", "Enable hints"},
    };
    AddChecks(layout, more);
    std::function<void()> resetHints;
    if (m_hooks.ResetHints) {
        resetHints = [this] {
            const QString question = QStringLiteral("Do you want to set all the hints as not viewed?");
            // The hints are reset only after a yes; when there is no AskYesNo hook, that counts as
            // a no.
            if (m_hooks.AskYesNo && m_hooks.AskYesNo(question))
                m_hooks.ResetHints();
        };
    }
    layout->addWidget(AddButton(page, "btnHintsReset", QStringLiteral("Reset"), resetHints), 0, Qt::AlignLeft);
    const TSetupCheckRow last[] = {
        {"cbStoreAdjust", "store_adjust", "Store results for FJ flags in HTMLTEXT"},
        {"cbIntermediate", "save_intermediate", "During validation save all intermediate files to disk"},
        {"cbLightBuild", "light_build", "Enable light build option"},
        {"cbShowPreRec", "show_preview_rect", "Show preview rectangle on card preview"},
        {"cbShowCardHint", "show_card_hint", "Show coordinates and directive on card preview"},
    };
    AddChecks(layout, last);
    // cbAutoSaveClick: "all tabs" only with auto-save.
    cbAutoSaveTabs = m_checks.value(QStringLiteral("autosavetabs"));
    cbAutoSaveTabs->setContentsMargins(20, 0, 0, 0);
    // Auto-save starts unticked, and toggled is emitted only on a change, so the starting state is
    // set by hand. Disabling the box keeps its tick: turning auto-save off and on again brings the
    // old choice back.
    cbAutoSaveTabs->setEnabled(false);
    connect(m_checks.value(QStringLiteral("autosave")), &QCheckBox::toggled, cbAutoSaveTabs, &QCheckBox::setEnabled);
    layout->addStretch(1);
}

// Each program has a path row, and Ghostscript and Chromium also have a memo for their command
// line. "Set Default" finds the path in one of three ways: by the program registered for RTF
// files, by a search for the program's name, or from ChromePath().
void TfrmSetup::CreatePathsTab()
{
    QWidget* page = AddTab(QStringLiteral("Paths"));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    AddPathRow(layout, "edtEditorRTF", "editor_rtf", QStringLiteral("Editor RTF"), [this] {
        // Both MIME types are passed because RTF files are known under either one.
        const QString program = DefaultProgramFor({QStringLiteral("text/rtf"), QStringLiteral("application/rtf")});
        if (program.isEmpty())
            Tell(QStringLiteral("File not found."));
        else
            SetValue(QStringLiteral("editor_rtf"), program);
    });
    // Only the looked-up name is fixed here; SetDefaultProgram does the search and reports a miss.
    AddPathRow(layout, "edtInkscapeExe", "inkscape_exe", QStringLiteral("Inkscape (inkscape)"),
               [this] { SetDefaultProgram("inkscape_exe", QStringLiteral("inkscape")); });
    AddCheck(layout, "cboInkscapeOld", "inkscape_old", QStringLiteral("Use old version of Inkscape"));
    AddPathRow(layout, "edtGhostscriptExe", "pdf_convert_exe", QStringLiteral("Ghostscript (gs)"),
               [this] { SetDefaultProgram("pdf_convert_exe", QStringLiteral("gs")); });
    AddMemoRow(layout, "memGhostscriptCmd", "gscript_cmd", QStringLiteral("GScript cmd"),
               TMainWindowSettings::DefaultGhostscriptCommand());
    AddPathRow(layout, "edtChromeExe", "chrome_exe", QStringLiteral("Chromium (chromium)"),
               [this] { SetValue(QStringLiteral("chrome_exe"), ChromePath()); });
    AddMemoRow(layout, "memChromeCmd", "chrome_cmd", QStringLiteral("Chromium cmd"),
               TMainWindowSettings::DefaultChromeCommand());
    layout->addStretch(1);
}

void TfrmSetup::CreateEditorTab()
{
    QWidget* page = AddTab(QStringLiteral("Editor"));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* grid = new QGridLayout();
    grid->setVerticalSpacing(2);
    // The loop index is the colour's index, while the object names count from 1: index 0 has
    // shColor1, btnColor1 and the key color_front, index 15 has shColor16 and color_copy_bgg.
    for (int i = 0; i < 16; ++i) {
        auto* label = new QLabel(QLatin1String(kColorLabels[i]), page);
        auto* swatch = new QLabel(page);
        swatch->setObjectName(QStringLiteral("shColor") + QString::number(i + 1));
        // The size must be fixed before SetColour runs, which makes its pixmap as large as the
        // swatch is at that moment.
        swatch->setFixedSize(60, 18);
        swatch->setFrameShape(QFrame::Box);
        std::function<void()> choose;
        // ChooseColour calls PickColor without testing it, so the button is connected only when
        // that hook exists.
        if (m_hooks.PickColor)
            choose = [this, i] { ChooseColour(i); };
        QPushButton* button = AddButton(page, (QByteArray("btnColor") + QByteArray::number(i + 1)).constData(),
                                        QStringLiteral("Choose..."), choose);
        grid->addWidget(label, i, 0);
        grid->addWidget(swatch, i, 1);
        grid->addWidget(button, i, 2);
        // The swatch has to be stored before SetColour, which draws through the stored pointer.
        // The 0 is replaced at once by the default colour.
        m_colours[i] = {swatch, 0};
        m_keys << QLatin1String(kSetupColorKeys[i]);
        SetColour(i, DefaultColors()[i]);
    }
    layout->addLayout(grid);
    auto* colours = new QHBoxLayout();
    colours->addWidget(AddButton(page, "btnReverse", QStringLiteral("Reverse"), [this] { btnReverseClick(); }));
    colours->addWidget(AddButton(page, "btnDefaultColor", QStringLiteral("Default"), [this] { btnDefaultColorClick(); }));
    colours->addStretch(1);
    layout->addLayout(colours);
    AddSpin(layout, "speFontSize", "font_size", QStringLiteral("Editor text size"), 1, 72);
    AddSpin(layout, "speBtnTxtSize", "button_size", QStringLiteral("Button text size"), 1, 72);
    auto* sizes = new QHBoxLayout();
    sizes->addWidget(AddButton(page, "btnDefaultSize", QStringLiteral("Default"), [this] { btnDefaultSizeClick(); }));
    sizes->addWidget(AddButton(page, "btnEditorSave", QStringLiteral("Save keys (editor)"), m_hooks.SaveEditorKeys));
    sizes->addStretch(1);
    layout->addLayout(sizes);
    layout->addStretch(1);
}

// ---- Values by key ----

QStringList TfrmSetup::Keys() const
{
    // The keys come in the order in which the tabs registered their controls. A caller that sets
    // values in this order sets def_rem before cust_rem.
    return m_keys;
}

// Looks through the maps by kind of control. A pointer map returns null for a key it doesn't hold,
// so the search simply moves on. The type of the result follows the control: bool for a check box,
// int for a radio group, spin box or colour, text for a field or memo. An unknown key gives an
// invalid QVariant.
QVariant TfrmSetup::Value(const QString& key) const
{
    if (QCheckBox* box = m_checks.value(key))
        return box->isChecked();
    // The radio map holds a pair of pointers and not one pointer to test, hence contains(). With
    // no item chosen, checkedId() is -1.
    if (m_radios.contains(key))
        return m_radios.value(key).Group->checkedId();
    if (QSpinBox* spin = m_spins.value(key))
        return spin->value();
    if (QLineEdit* edit = m_edits.value(key))
        return edit->text();
    if (QPlainTextEdit* memo = m_memos.value(key))
        return memo->toPlainText();
    for (int i = 0; i < 16; ++i)
        if (key == QLatin1String(kSetupColorKeys[i]))
            return m_colours[i].Value;
    return {};
}

// The counterpart of Value. It changes the controls themselves, so their signals run as after a
// user's change and dependent controls follow: setting def_rem to 2 also opens the custom
// character field. An unknown key is ignored.
void TfrmSetup::SetValue(const QString& key, const QVariant& value)
{
    if (QCheckBox* box = m_checks.value(key)) {
        box->setChecked(value.toBool());
    } else if (m_radios.contains(key)) {
        QButtonGroup* group = m_radios.value(key).Group;
        // An index without an item clears the choice: 5 for def_ext finds no button, and Value
        // returns -1 afterwards. A value that is no number converts to 0 and picks the first item.
        if (QAbstractButton* button = group->button(value.toInt())) {
            button->setChecked(true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            // No item chosen.
            group->setExclusive(false);
            // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
            // just around this call.
            checked->setChecked(false);
            group->setExclusive(true);
        }
    } else if (QSpinBox* spin = m_spins.value(key)) {
        // A value outside the range is moved to the nearest bound.
        spin->setValue(value.toInt());
    } else if (QLineEdit* edit = m_edits.value(key)) {
        edit->setText(value.toString());
    } else if (QPlainTextEdit* memo = m_memos.value(key)) {
        memo->setPlainText(value.toString());
    } else {
        for (int i = 0; i < 16; ++i)
            if (key == QLatin1String(kSetupColorKeys[i]))
                SetColour(i, value.toInt());
    }
}

// ---- Handlers ----

QString TfrmSetup::InlineCommentCaption() const
{
    return cbCommentInline->text();
}

// Builds the caption from the chosen comment character, doubled: with ";" chosen it ends in ";;".
// For the custom choice only the first character counts, so "#x" gives "##", and an empty field
// leaves the mark out. A custom "&" becomes "&&&&" in the text, which Qt shows as "&&".
void TfrmSetup::UpdateInlineCaption()
{
    QString mark;
    switch (Value(QStringLiteral("def_rem")).toInt()) {
    case 0: mark = QStringLiteral("'"); break;
    case 1: mark = QStringLiteral(";"); break;
    case 2: mark = edtCommentChar->text().left(1); break;
    default: mark = QStringLiteral("?"); break;
    }
    // Shown as it stands, without mnemonic.
    cbCommentInline->setText(QStringLiteral("Use in-line comment marked by ")
                             + mark.repeated(2).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

// Closes the dialog only with usable input. A custom comment character that is chosen but left
// empty brings a message, and the dialog stays open with m_confirmed unchanged.
void TfrmSetup::btnOKClick()
{
    if (Value(QStringLiteral("def_rem")).toInt() == 2) {
        if (edtCommentChar->text().isEmpty()) {
            Tell(QStringLiteral("You must choose a character for custom comment char"));
            return;
        }
    }
    // Later code may count on at most one character in cust_rem. The cut is made even when another
    // comment character is chosen, because the field is a setting of its own.
    if (edtCommentChar->text().size() > 1)
        edtCommentChar->setText(edtCommentChar->text().left(1));
    // Set before accept(), so that code run by the closing of the dialog already sees the outcome.
    m_confirmed = true;
    accept();
}

void TfrmSetup::btnCancelClick()
{
    m_confirmed = false;
    reject();
}

// Exchanges the mark only on lines that begin with it, apart from leading blanks and control
// characters. From ' to ;, the line "  'a 'b" becomes "  ;a 'b", while "x 'c" stays as it is. One
// character replaces one, so the lengths and the line ends are kept. The changed pointer may be
// null.
QString TfrmSetup::ConvertCommentMarks(const QString& text, QChar from, QChar to, bool* changed)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    bool any = false;
    for (QString& line : lines) {
        if (!trimControls(line).startsWith(from))
            continue;
        // Only blanks and control characters stand before the mark, so the first match is the mark
        // itself, and later ones in the line are left alone.
        line[line.indexOf(from)] = to;
        any = true;
    }
    if (changed)
        *changed = any;
    return lines.join(QLatin1Char('\n'));
}

// Works on the whole text of the editor, and at once: closing the dialog with Cancel does not take
// the conversion back, but one undo in the editor does.
void TfrmSetup::ConvertComments(QChar from, QChar to)
{
    if (!m_editor)
        return;
    bool changed = false;
    const QString converted = ConvertCommentMarks(m_editor->text(), from, to, &changed);
    // Leaving here keeps the undo list and the modified state untouched when no line begins with
    // the mark.
    if (!changed)
        return;
    // One undo step; the editor's change marks the script modified.
    int line = 0;
    int index = 0;
    // Replacing the whole text moves the cursor. The saved position still fits afterwards, because
    // the conversion changes neither the number of lines nor their lengths.
    m_editor->getCursorPosition(&line, &index);
    m_editor->beginUndoAction();
    m_editor->selectAll();
    m_editor->replaceSelectedText(converted);
    m_editor->endUndoAction();
    m_editor->setCursorPosition(line, index);
    m_editor->setModified(true);
}

// Converting back with the other button need not restore the text: the lines "'a" and ";b" become
// ";a" and ";b", and then "'a" and "'b".
void TfrmSetup::btnComm1to2Click()
{
    ConvertComments(QLatin1Char('\''), QLatin1Char(';'));
}

void TfrmSetup::btnComm2to1Click()
{
    ConvertComments(QLatin1Char(';'), QLatin1Char('\''));
}

const int* TfrmSetup::DefaultColors()
{
    // Built at the first call and kept until the program ends, so the returned pointer stays
    // valid. Callers read 16 values through it, in the order of kSetupColorKeys.
    static const TMainWindowSettings defaults;
    return defaults.Colors;
}

// Keeps the stored value, the swatch and its tooltip in step, so colours should be changed only
// through here. The index must be 0..15; it is not checked.
void TfrmSetup::SetColour(int index, int value)
{
    m_colours[index].Value = value;
    QPixmap fill(m_colours[index].Swatch->size());
    fill.fill(setupQColor(value));
    m_colours[index].Swatch->setPixmap(fill);
    m_colours[index].Swatch->setToolTip(setupColourText(value));
}

void TfrmSetup::ChooseColour(int index)
{
    // The picker gets and returns text, as in "#28468C". A cancelled choice is empty and
    // unreadable text gives -1; both leave the colour alone. The test below is >= 0 because black
    // is 0.
    const QString chosen = m_hooks.PickColor(setupColourText(m_colours[index].Value));
    const int value = chosen.isEmpty() ? -1 : setupColourValue(chosen);
    if (value >= 0)
        SetColour(index, value);
}

void TfrmSetup::btnDefaultColorClick()
{
    for (int i = 0; i < 16; ++i)
        SetColour(i, DefaultColors()[i]);
}

// The exclusive or inverts each of the three colour bytes: 0x8C4628 becomes 0x73B9D7. A second
// click brings the first colours back.
void TfrmSetup::btnReverseClick()
{
    // "Copy to BGG" keeps its colour.
    for (int i = 0; i < 15; ++i)
        SetColour(i, m_colours[i].Value ^ 0xFFFFFF);
}

void TfrmSetup::btnDefaultSizeClick()
{
    // Set by key, so both names have to match those given to AddSpin; a wrong key would change
    // nothing and give no message.
    SetValue(QStringLiteral("font_size"), 10);
    SetValue(QStringLiteral("button_size"), 8);
}

// Searches for the program by name and fills the field of that key. When nothing is found, the
// user is told the name and the path already entered stays.
void TfrmSetup::SetDefaultProgram(const char* key, const QString& program)
{
    const QString found = FindOnPath(program);
    if (found.isEmpty())
        Tell(QStringLiteral("File not found: ") + program);
    else
        SetValue(QLatin1String(key), found);
}

void TfrmSetup::Tell(const QString& text)
{
    // Without a Message hook the texts are dropped, so the handlers can call Tell unconditionally.
    if (m_hooks.Message)
        m_hooks.Message(text);
}

// Handles only double-clicks on the two width boxes, that is, on objects in m_doubleClickValues;
// other events go to QDialog.
bool TfrmSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && m_doubleClickValues.contains(watched)) {
        QObject* spin = watched;
        // The click may have hit the inner line edit, so the search climbs through the parents to
        // the spin box. A double-click on the number in speTagWid ends there and sets 120.
        while (spin && !qobject_cast<QSpinBox*>(spin))
            spin = spin->parent();
        if (auto* box = qobject_cast<QSpinBox*>(spin))
            box->setValue(m_doubleClickValues.value(watched));
        // The event ends here, so the line edit doesn't also select the word under the mouse.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

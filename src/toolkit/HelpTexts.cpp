/*
 * Produces HTML help pages by resource name, from a small set of fixed texts and from the command
 * catalogue. A topic first goes through HelpResourceName, and the result selects either a file
 * name or, through BuiltInHelpText, a generated page. That lookup tries fixed texts, then
 * directives, then functions, and the first match wins. HelpResources lists names in the same
 * resource form, so its entries can be handed straight to the lookup. Catalogue text is
 * HTML-escaped as it enters a page, while the fixed texts already contain markup.
 */
#include "toolkit/HelpTexts.h"

#include "toolkit/Catalogue.h"
#include "toolkit/CatalogueTables.h"

#include <QList>
#include <QPair>

namespace {

QString HelpEscaped(QStringView text)
{
    return text.toString().toHtmlEscaped();
}

// What a directive's flags do here beyond their legend.
struct TDirectiveNote {
    const char* Directive;
    const char* Text;
};
const TDirectiveNote kDirectiveNotes[] = {
    {"HTMLTEXT",
     "Z, X and Q (Use RAM) are accepted and change nothing: engine E's browser always reads the document "
     "from a file of the program's own temporary folder, and the pages come out the same. With Y that file is "
     "kept."},
};

// Assembles the page from catalogue rows that share the directive's id: the keyword row gives the
// name and the parameter slots, the flags row gives the legend. Sections for flags and notes
// appear only when there is something to show.
QString HelpOfDirective(int id)
{
    const TKeyword& row = KeywordRow(id);
    QString html = QStringLiteral("<h2>") + HelpEscaped(row.Name) + QStringLiteral("</h2>\n<p><code>")
                   + CommandSyntax(id).toHtmlEscaped() + QStringLiteral("</code></p>\n");
    html += QStringLiteral("<p>Parameters in braces are optional.</p>\n<table border=\"1\" cellpadding=\"3\">\n"
                           "<tr><th>#</th><th>Parameter</th><th>Default</th></tr>\n");
    int number = 0;
    // Template 0 marks an unused slot. Numbering counts only the used ones, so if slots 0 and 2
    // are filled the table shows them as 1 and 2.
    for (int slot = 0; slot < KeywordSlots; ++slot) {
        const quint16 templ = row.Templates[slot];
        if (templ == 0)
            continue;
        const TParaDefault& parameter = ParaDefaultRow(templ);
        QStringList defaults;
        // At most four default values are read, whatever ValueCount says.
        for (int v = 0; v < parameter.ValueCount && v < 4; ++v)
            defaults << parameter.Defaults[v].toString();
        html += QStringLiteral("<tr><td>") + QString::number(++number) + QStringLiteral("</td><td>")
                + HelpEscaped(parameter.Description) + QStringLiteral("</td><td>")
                + defaults.join(QStringLiteral(", ")).toHtmlEscaped() + QStringLiteral("</td></tr>\n");
    }
    html += QStringLiteral("</table>\n");
    const TKeyword_flags& flags = KeywordFlagsRow(id);
    // The legend packs its entries into one text separated by "|"; empty entries are dropped, so a
    // doubled or trailing bar adds no blank list item.
    if (flags.FlagsParam != 0 && !flags.Legend.isEmpty()) {
        html += QStringLiteral("<p>Flags:</p>\n<ul>\n");
        for (const QString& item : flags.Legend.toString().split(QLatin1Char('|'), Qt::SkipEmptyParts))
            html += QStringLiteral("<li>") + item.toHtmlEscaped() + QStringLiteral("</li>\n");
        html += QStringLiteral("</ul>\n");
    }
    // Names are compared case-sensitively, so a note's Directive must be spelled exactly as in the
    // catalogue.
    for (const TDirectiveNote& note : kDirectiveNotes)
        if (row.Name == QLatin1String(note.Directive))
            html += QStringLiteral("<p>") + QString::fromUtf8(note.Text).toHtmlEscaped() + QStringLiteral("</p>\n");
    return html;
}

// The parameters a function's syntax names between its parentheses, each
// with whether it may be left out (from the first "{" on).
QList<QPair<QString, bool>> FunctionParameters(QStringView syntax)
{
    QList<QPair<QString, bool>> parameters;
    // Taking the first "(" and the last ")" keeps inner parentheses as part of a parameter's name.
    // Without a proper pair the list stays empty, and the page then says there are no parameters.
    const qsizetype open = syntax.indexOf(u'(');
    const qsizetype close = syntax.lastIndexOf(u')');
    if (open < 0 || close <= open)
        return parameters;
    // This is never reset, because a closing brace is merely skipped. In "F(a,b{,c},d)" a and b
    // are required, while c and also d count as optional.
    bool optional = false;
    QString name;
    // Stores the name gathered so far and clears it for the next one. Blank names are dropped,
    // since "{," ends a name twice in a row and would otherwise add an empty parameter.
    const auto take = [&] {
        name.remove(u'"');
        if (!name.trimmed().isEmpty())
            parameters.append({name.trimmed(), optional});
        name.clear();
    };
    for (const QChar c : syntax.mid(open + 1, close - open - 1)) {
        if (c == u'{') {
            take();
            optional = true;
        } else if (c == u',') {
            take();
        } else if (c != u'}') {
            name += c;
        }
    }
    // The last parameter has no comma after it, so it has to be stored here.
    take();
    return parameters;
}

QString HelpOfFunction(int row)
{
    const TFunction& function = FunctionRow(row);
    QString html = QStringLiteral("<h2>") + HelpEscaped(function.Name) + QStringLiteral("</h2>\n<p><code>")
                   + HelpEscaped(function.Syntax) + QStringLiteral("</code></p>\n")
                   + QStringLiteral("<p>An inline function: written in a label's value (<code>[label]=")
                   + HelpEscaped(function.Name)
                   + QStringLiteral("(...)</code>) or in a directive's parameter, it is replaced by its result "
                                    "when the script is validated or the card built. A parameter may be a "
                                    "sequence (elements joined by <code>|</code>): the result then has an element "
                                    "for each. A result that holds a blank, a comma or a semicolon comes back in "
                                    "double quotes.</p>\n");
    // Parameter names come from the syntax text alone, so this table, unlike the one for
    // directives, has no defaults to show.
    const QList<QPair<QString, bool>> parameters = FunctionParameters(function.Syntax);
    if (parameters.isEmpty())
        return html + QStringLiteral("<p>No parameters.</p>\n");
    html += QStringLiteral("<table border=\"1\" cellpadding=\"3\">\n<tr><th>#</th><th>Parameter</th><th></th></tr>\n");
    for (int k = 0; k < parameters.size(); ++k)
        html += QStringLiteral("<tr><td>") + QString::number(k + 1) + QStringLiteral("</td><td>")
                + parameters[k].first.toHtmlEscaped() + QStringLiteral("</td><td>")
                + (parameters[k].second ? QStringLiteral("optional") : QStringLiteral("required"))
                + QStringLiteral("</td></tr>\n");
    return html + QStringLiteral("</table>\n");
}

// The topics that are no catalogue name.
struct THelpFixedText {
    const char* Resource;
    const char* Html;
};
// Keys are resource names as HelpResourceName returns them, hence "ENDX" and not "END". The texts
// are inserted unescaped, so literal special characters in them must be written as HTML entities.
const THelpFixedText kFixedHelp[] = {
    {"EDITOR",
     "<h2>Script editor</h2>\n"
     "<p>Each line of a deck script is a directive (<code>NAME=parameters</code>), a label definition "
     "(<code>[name]=values</code>), a comment or a block keyword.</p>\n"
     "<ul>\n<li>F1: help of the directive or function of the caret line</li>\n"
     "<li>F2 / F3: the directive wizard on the caret line</li>\n"
     "<li>Ctrl+R / Ctrl+U / Ctrl+Q: add, remove or toggle comments</li>\n"
     "<li>Shift+Ctrl+D: duplicate line or block; Ctrl+Y: delete line or block</li>\n"
     "<li>Shift+F3: case change; Ctrl+F12 / Shift+Ctrl+F12: parameter defaults</li>\n"
     "<li>F11 / Ctrl+F11: next or previous installed font</li>\n"
     "<li>Ctrl+F, Ctrl+L, Ctrl+P, Ctrl+H: find, next, previous, replace; Ctrl+G: go to line</li>\n"
     "<li>Ctrl+M / Shift+Ctrl+M: undo and redo</li>\n</ul>\n"
     "<p>The syntax line under the editor shows the parameters of the caret line, the one under the caret "
     "in bold and the optional ones in italics.</p>\n"},
    {"MACRO",
     "<h2>MACRO</h2>\n<p><code>MACRO=name</code> starts a macro and <code>END</code> closes it. A line "
     "<code>name=parameters</code> calls the macro: its lines are used in place of the call, with the "
     "parameters given.</p>\n"},
    {"ENDX", "<h2>END</h2>\n<p>Closes the block a <code>MACRO</code> line opened.</p>\n"},
};

} // namespace

QString HelpResourceName(const QString& topic)
{
    const QString name = topic.trimmed().toUpper();
    // The suffix has counterparts that must change with it: the "ENDX" key of the fixed texts, and
    // the step in BuiltInHelpText that turns "UNITX" back into "UNIT". As an example, " end "
    // gives "ENDX".
    if (name == QLatin1String("UNIT") || name == QLatin1String("END"))
        return name + QLatin1Char('X');
    return name;
}

QString HelpFileName(const QString& resource)
{
    return resource + QStringLiteral(".html");
}

QString BuiltInHelpText(const QString& resource)
{
    // Fixed texts come first, so the MACRO page is the hand-written one even if the catalogue also
    // knows that name.
    for (const THelpFixedText& help : kFixedHelp) {
        if (resource == QLatin1String(help.Resource))
            return QString::fromUtf8(help.Html);
    }
    // The catalogue is searched by the plain name, so the suffix is taken off again before the
    // lookup.
    const QString name = resource == QLatin1String("UNITX") ? QStringLiteral("UNIT") : resource;
    if (const int id = CommandId(name); id > 0)
        return HelpOfDirective(id);
    // Function rows are counted from 1. If several rows share a name, the first one supplies the
    // page.
    for (int row = 1; row <= FunctionCount; ++row) {
        if (FunctionRow(row).Name.compare(name, Qt::CaseInsensitive) == 0)
            return HelpOfFunction(row);
    }
    return {};
}

QStringList HelpResources()
{
    QStringList resources{QStringLiteral("EDITOR"), QStringLiteral("MACRO"), QStringLiteral("ENDX")};
    QStringList names;
    // Passing through HelpResourceName gives UNIT and END their suffix, so that they match the
    // form used for lookups and for the fixed entries.
    for (int id = 1; id <= KeywordCount; ++id)
        names << HelpResourceName(KeywordRow(id).Name.toString());
    // Directives and functions are sorted separately, which keeps them as two alphabetical groups
    // after the fixed entries.
    names.sort();
    QStringList functions;
    for (int row = 1; row <= FunctionCount; ++row)
        functions << FunctionRow(row).Name.toString().toUpper();
    functions.sort();
    // Works on the whole list, but sorting first has already put equal names side by side.
    functions.removeDuplicates();
    // The check skips names already placed, such as a directive MACRO; the loop for functions
    // likewise leaves out those that share a directive's name.
    for (const QString& name : std::as_const(names)) {
        if (!resources.contains(name))
            resources << name;
    }
    for (const QString& name : std::as_const(functions)) {
        if (!resources.contains(name))
            resources << name;
    }
    return resources;
}
